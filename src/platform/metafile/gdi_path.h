// The path of a device context as the graphics device builds it between
// BeginPath and EndPath: figures in device points, curves as Bézier groups,
// each point with its type and the close mark, read back whole. Also the
// outline of a text, shared by the path and the metafile player.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>

#include <cstdint>
#include <vector>

#include "platform/metafile/emf_records.h"

namespace metafile {

// Point types of a path read back: the close mark is added to the last
// point of a closed figure (3 a line with close, 5 a Bézier end with close).
namespace PathType {
inline constexpr std::uint8_t CloseFigure = 1, LineTo = 2, BezierTo = 4, MoveTo = 6;
}

struct PathPoint {
  std::int32_t x = 0, y = 0;
  std::uint8_t type = PathType::MoveTo;
  bool operator==(const PathPoint&) const = default;
};

class GdiPath {
 public:
  // A new bracket discards whatever path was there; End closes it and keeps
  // the path until the next Begin (or Abort).
  void Begin();
  void End();
  void Abort();
  bool IsOpen() const { return state_ == State::Open; }

  // The points of the closed path; -1 while there is none (no bracket yet,
  // or a bracket still open), as the device's read-back answers.
  int Count() const { return state_ == State::Closed ? int(points_.size()) : -1; }
  const std::vector<PathPoint>& Points() const { return points_; }

  // The current position follows every figure, also outside a bracket.
  PointL Current() const { return current_; }
  void SetCurrent(PointL p);

  // Figures; outside an open bracket only the current position moves.
  void MoveTo(PointL p);
  void LineTo(PointL p);
  void Rectangle(const RectL& box);
  void Ellipse(const RectL& box);
  void RoundRect(const RectL& box, std::int32_t cornerW, std::int32_t cornerH);
  // The arc family: kind is Emr::Arc, Emr::ArcTo, Emr::Chord or Emr::Pie.
  void Arc(std::uint32_t kind, const RectL& box, PointL start, PointL end);
  void Polyline(const std::vector<PointL>& pts);
  void PolylineTo(const std::vector<PointL>& pts);
  void PolyBezier(const std::vector<PointL>& pts);
  void PolyBezierTo(const std::vector<PointL>& pts);
  void Polygon(const std::vector<PointL>& pts);
  // A figure given as a painter path in device points (a text's outline):
  // every subpath becomes a closed figure.
  void AddOutline(const QPainterPath& outline);
  void CloseFigure();
  // Every Bézier group becomes a run of lines.
  void Flatten();

  // The path as a painter path, for filling and clipping.
  QPainterPath ToPainterPath() const;

 private:
  enum class State { None, Open, Closed };
  void StartFigure();
  void Add(double x, double y, std::uint8_t type);
  void AddArc(double cx, double cy, double rx, double ry, double from, double sweep);

  State state_ = State::None;
  std::vector<PathPoint> points_;
  PointL current_;
  bool figureOpen_ = false;  // the last figure may be continued from current_
};

// A coordinate to the nearest device unit, held within the range of one
// (the nearer end for one beyond it, the lower end for no number).
std::int32_t DeviceUnit(double v);

// The em height of a logical font record in its logical units (a cell
// height holds the internal leading as well; no height is 12).
double EmOfLogFont(const LogFont& font);

// The font of a logical font record at the given em height in pixels.
QFont FontOfLogFont(const LogFont& font, double emPixels);

// The outline of a text drawn at a reference point as the device draws it:
// align holds the text-alignment flags (left, right or centre; top, bottom
// or baseline), escapement is in tenths of a degree counter-clockwise, the
// coordinates are those of the reference point (y downward).
QPainterPath TextOutline(const QFont& pixelFont, const QString& text, QPointF at, std::uint32_t align,
                         double escapement);
// Where a text of the given width starts from its reference point under
// those alignment flags (y downward, before the escapement turns it).
QPointF TextOffset(const QFontMetricsF& metrics, double width, std::uint32_t align);

}  // namespace metafile
