// The control's point list and the figures drawn over it: polylines,
// Bézier chains and polygons, continued from the current position or not.
#include <QString>

#include <cfloat>
#include <cmath>

#include "lumaret/lumaret_control.h"
#include "lumaret/lumaret_errors.h"

namespace lumaret {

using namespace platform::com;
namespace Emr = metafile::Emr;

namespace {

Error TypeMismatch() { return {ErrorNumber::TypeMismatch, QStringLiteral("Type mismatch")}; }

// A value as a single the way the caller's conversion takes it: a text must
// be a number, an object is no number at all.
Error ToSingle(const Variant& v, float* out) {
  double d = 0;
  switch (v.type()) {
    case Variant::Type::Object: return TypeMismatch();
    case Variant::Type::String: {
      bool ok = false;
      d = v.toString().trimmed().toDouble(&ok);
      if (!ok) return TypeMismatch();
      break;
    }
    default: d = v.toDouble();
  }
  if (!(std::abs(d) <= FLT_MAX)) return Overflow();
  *out = static_cast<float>(d);
  return {};
}

}  // namespace

void Lumaret::ClearData() {
  pointX_.clear();
  pointY_.clear();
  pointX_.shrink_to_fit();
  pointY_.shrink_to_fit();
}

void Lumaret::GrowPoints() {
  // Room for a hundred more points at a time; removing never shrinks it.
  if (pointX_.size() % 100 == 0) {
    pointX_.reserve(pointX_.size() + 100);
    pointY_.reserve(pointY_.size() + 100);
  }
}

Error Lumaret::AddData(const std::vector<Variant>& values) {
  // Pairs from the first argument on; an odd last one is left over.
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
    float x = 0, y = 0;
    if (Error e = ToSingle(values[i], &x)) return e;
    if (Error e = ToSingle(values[i + 1], &y)) return e;
    GrowPoints();
    pointX_.push_back(x);
    pointY_.push_back(y);
  }
  return {};
}

void Lumaret::InsertData(std::int32_t index, float x, float y) {
  if (index < 0 || std::size_t(index) >= pointX_.size()) return;  // not even at the end
  GrowPoints();
  pointX_.insert(pointX_.begin() + index, x);
  pointY_.insert(pointY_.begin() + index, y);
}

void Lumaret::RemoveData(std::int32_t index) {
  if (index < 0 || std::size_t(index) >= pointX_.size()) return;
  pointX_.erase(pointX_.begin() + index);
  pointY_.erase(pointY_.begin() + index);
}

Error Lumaret::DrawPointList(std::uint32_t kind) {
  if (!recording_) return {};
  const std::size_t n = pointX_.size();
  if ((kind == Emr::PolyBezier && n % 3 != 1) || (kind == Emr::PolyBezierTo && n % 3 != 0))
    return {ErrorNumber::WrongArguments, QStringLiteral("Wrong number of arguments or invalid property assignment")};
  if (n == 0) return {ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range")};
  std::vector<metafile::PointL> pts(n), eps(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (Error e = Device(pointX_[i], pointY_[i], &pts[i])) return e;
    if (Error e = EpsPoint(pointX_[i], pointY_[i], &eps[i])) return e;
  }
  const metafile::PointL from = recording_->Current();
  switch (kind) {
    case Emr::Polyline: recording_->Polyline(pts); break;
    case Emr::PolylineTo: recording_->PolylineTo(pts); break;
    case Emr::PolyBezier: recording_->PolyBezier(pts); break;
    case Emr::PolyBezierTo: recording_->PolyBezierTo(pts); break;
    default: recording_->Polygon(pts); break;
  }
  if (EpsOn() && pathOpen_) {
    pathDc_.SetCurrent(from);
    switch (kind) {
      case Emr::Polyline: pathDc_.Polyline(pts); break;
      case Emr::PolylineTo: pathDc_.PolylineTo(pts); break;
      case Emr::PolyBezier: pathDc_.PolyBezier(pts); break;
      case Emr::PolyBezierTo: pathDc_.PolyBezierTo(pts); break;
      default: pathDc_.Polygon(pts); break;
    }
  } else if (EpsOn()) {
    auto curves = [&](std::size_t first) {
      for (std::size_t i = first; i + 2 < n; i += 3)
        eps_.Write(eps[i].x, eps[i].y, eps[i + 1].x, eps[i + 1].y, eps[i + 2].x, eps[i + 2].y, "curveto");
    };
    switch (kind) {
      case Emr::Polyline:
        EpsOpenPath();
        for (std::size_t i = 0; i < n; ++i) eps_.Write(eps[i].x, eps[i].y, i == 0 ? "moveto" : "lineto");
        break;
      case Emr::PolylineTo:
        EpsContinueFrom(from);
        for (const metafile::PointL& p : eps) eps_.Write(p.x, p.y, "lineto");
        break;
      case Emr::PolyBezier:
        EpsOpenPath();
        eps_.Write(eps[0].x, eps[0].y, "moveto");
        curves(1);
        break;
      case Emr::PolyBezierTo:
        EpsContinueFrom(from);
        curves(0);
        break;
      default: EpsPolygon(eps); break;
    }
  }
  if (dataClear_) ClearData();
  return {};
}

}  // namespace lumaret
