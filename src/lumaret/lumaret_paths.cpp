// The path bracket of the recording and the operations on its path:
// stroke, fill, both, and the clipping region. With EPS output on, the same
// figures go into the control's own path, which each operation reads back
// and writes as PostScript path operators.
#include <QString>

#include "lumaret/lumaret_control.h"
#include "lumaret/lumaret_errors.h"

namespace lumaret {

using namespace platform::com;
namespace Gdi = metafile::Gdi;
namespace PathType = metafile::PathType;

void Lumaret::BeginPath() {
  if (!recording_) return;
  recording_->BeginPath();
  if (!EpsOn()) return;
  pathDc_.Begin();
  pathOpen_ = true;
}

void Lumaret::EndPath() {
  if (!recording_) return;
  recording_->EndPath();
  if (!EpsOn()) return;
  pathDc_.End();
  pathOpen_ = false;
}

void Lumaret::CloseFigure() {
  if (!recording_) return;
  recording_->CloseFigure();
  if (EpsOn()) pathDc_.CloseFigure();
}

void Lumaret::FlattenPath() {
  if (!recording_) return;
  recording_->FlattenPath();
  if (EpsOn()) pathDc_.Flatten();
}

Error Lumaret::PathOperation(int operations, std::int32_t mode) {
  if (!recording_) return {};
  if (operations == Stroke) recording_->StrokePath();
  else if (operations == Fill) recording_->FillPath();
  else recording_->StrokeAndFillPath();
  return EpsOn() ? EpsReplayPath(operations, mode) : Error{};
}

Error Lumaret::SelectClipPath(std::int32_t mode) {
  if (!recording_) return {};
  if (mode != 0) recording_->SelectClipPath(std::uint32_t(mode));
  else recording_->RemoveClip();
  if (!EpsOn()) return {};
  if (mode != 0) return EpsReplayPath(Clip, mode);
  eps_.Write("initclip");
  return {};
}

Error Lumaret::EpsReplayPath(int operations, std::int32_t mode) {
  // The path is read without being consumed: a second operation gets it again.
  const int n = pathDc_.Count();
  if (n < 0) return {ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range")};
  if (n == 0) return {};
  const std::vector<metafile::PathPoint>& pts = pathDc_.Points();
  std::vector<metafile::PointL> at(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) at[i] = EpsOfDevice({pts[i].x, pts[i].y});
  EpsFlush();
  eps_.Write("newpath");
  strokePending_ = true;
  for (std::size_t i = 0; i < pts.size();) {
    const std::uint8_t kind = pts[i].type & ~PathType::CloseFigure;
    if (kind == PathType::BezierTo) {
      if (i + 2 >= pts.size()) break;
      eps_.Write(at[i].x, at[i].y, at[i + 1].x, at[i + 1].y, at[i + 2].x, at[i + 2].y, "curveto");
      if (pts[i + 2].type & PathType::CloseFigure) eps_.Write("closepath");
      i += 3;
      continue;
    }
    if (kind == PathType::MoveTo) eps_.Write(at[i].x, at[i].y, "moveto");
    else if (kind == PathType::LineTo) eps_.Write(at[i].x, at[i].y, "lineto");
    if (kind == PathType::LineTo && (pts[i].type & PathType::CloseFigure)) eps_.Write("closepath");
    ++i;
  }
  const char* clip = polyFillWinding_ ? "clip" : "eoclip";
  if ((operations & Clip) && mode == Gdi::RgnAnd) eps_.Write(clip);
  if ((operations & Clip) && mode == Gdi::RgnCopy) {
    eps_.Write("initclip");
    eps_.Write(clip);
  }
  if (operations & Fill) EpsFill();
  if ((operations & Stroke) && drawStyle_ != 5) eps_.Write("stroke");
  strokePending_ = false;
  return {};
}

}  // namespace lumaret
