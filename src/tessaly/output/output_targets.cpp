/*
 * Holds the process-wide devices that drawing code looks up by target code. The setters store bare
 * pointers and take no ownership, so each owner must clear its own entry, and reset only forgets
 * the devices without closing them.
 */
#include "tessaly/output/output_targets.h"

#include <array>
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

// Indexed by the target code itself: nine slots admit 0 to 8, though HasSurface lets only 1, 2, 3
// and 7 be used.
std::array<platform::Surface*, 9> surfaces{};
platform::com::Dispatch* metafileControl = nullptr;

bool HasSurface(i16 target) {
  return target == OutputTarget::Canvas || target == OutputTarget::Preview || target == OutputTarget::Sketch ||
         target == OutputTarget::Printer;
}

}  // namespace

float SketchUnitsPerPixel = 1;

platform::Surface* TargetSurface(i16 target) { return HasSurface(target) ? surfaces[std::size_t(target)] : nullptr; }

void SetTargetSurface(i16 target, platform::Surface* surface) {
  if (HasSurface(target)) surfaces[std::size_t(target)] = surface;
}

platform::com::Dispatch* MetafileControl() { return metafileControl; }
void SetMetafileControl(platform::com::Dispatch* control) { metafileControl = control; }

void ResetOutputTargets() {
  surfaces.fill(nullptr);
  metafileControl = nullptr;
  SketchUnitsPerPixel = 1;
}

}  // namespace Cad
}  // namespace Tessaly
