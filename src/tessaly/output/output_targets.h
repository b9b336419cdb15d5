// The devices behind the output target codes: the surfaces of the canvas,
// the open dialog's preview, the as-built sketch and the printer, and the
// metafile control. A target whose device is not there draws nothing.
#pragma once

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace platform {
class Surface;
namespace com {
class Dispatch;
}
}  // namespace platform

namespace Tessaly {
namespace Cad {

// The output target codes every drawing routine is given; the numbers are
// the ones the drawing routines have always passed.
namespace OutputTarget {
enum : i16 { Canvas = 1, Preview = 2, Sketch = 3, Metafile = 5, MetafileTexts = 6, Printer = 7, Dxf = 8 };
}

// The canvas, the preview, the sketch and the printer; null for any other
// code or while the window (the print job) is not there. The owner sets its
// surface and clears it before the surface goes.
platform::Surface* TargetSurface(i16 target);
void SetTargetSurface(i16 target, platform::Surface* surface);

// The control on the metafile host window, for the two metafile targets;
// set by the host window while it is loaded.
platform::com::Dispatch* MetafileControl();
void SetMetafileControl(platform::com::Dispatch* control);

// World units per pixel of the as-built sketch picture, set by the as-built
// tool before it draws a sketch.
extern float SketchUnitsPerPixel;

// No devices (tests).
void ResetOutputTargets();

}  // namespace Cad
}  // namespace Tessaly
