// Keeps the canvas's draw mode, persistence, style and width for the life of
// a drawing routine, so nested routines each give back what they found.
#pragma once

#include "platform/surface.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

class CanvasStateGuard {
 public:
  explicit CanvasStateGuard(platform::Surface& s)
      : s_(s), mode_(s.DrawMode), autoRedraw_(s.AutoRedraw), style_(s.DrawStyle), width_(s.DrawWidth) {}
  ~CanvasStateGuard() {
    s_.DrawMode = mode_;
    s_.AutoRedraw = autoRedraw_;
    s_.DrawStyle = style_;
    s_.DrawWidth = width_;
  }
  CanvasStateGuard(const CanvasStateGuard&) = delete;
  CanvasStateGuard& operator=(const CanvasStateGuard&) = delete;

 private:
  platform::Surface& s_;
  int mode_;
  bool autoRedraw_;
  int style_;
  int width_;
};

}  // namespace Cad
}  // namespace Tessaly
