// The late-bound calls of the output routines on the metafile control, and
// the colour rule of paper devices.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/com_dispatch.h"
#include "tessaly/output/output_targets.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// Lines and texts in pure white are recorded and printed black: they go on paper.
inline std::uint32_t PaperColor(std::uint32_t rgb) { return rgb == 0xFFFFFFu ? 0 : rgb; }

namespace metafile {

using platform::com::Variant;
namespace DispId = platform::com::DispId;

inline Variant Call(int dispid, std::initializer_list<Variant> args = {}) {
  return platform::com::CallMethod(MetafileControl(), dispid, std::vector<Variant>(args));
}

inline void ForeColor(std::uint32_t rgb) {
  platform::com::PutProperty(MetafileControl(), DispId::ForeColor, Variant(static_cast<std::int32_t>(rgb)));
}

}  // namespace metafile
}  // namespace Cad
}  // namespace Tessaly
