// The control's dispatch interface: members by dispatch identifier and by
// name, and the saving and loading of its properties in a host's bag.
#include "lumaret/lumaret_control.h"
#include "lumaret/lumaret_errors.h"
#include "platform/twips.h"

namespace lumaret {

using namespace platform::com;
namespace Emr = metafile::Emr;

namespace {

// Built once, on the first lookup, and shared by later ones. A member reachable by name needs both
// an entry here and a case in Member; an entry without a case resolves to an identifier that
// Member answers with NoMember.
const MemberNames& Names() {
  static const MemberNames names{
      {"StartDraw", DispId::StartDraw}, {"EndDraw", DispId::EndDraw}, {"Play", DispId::Play},
      {"PlayGetRect", DispId::PlayGetRect}, {"PlayX1", DispId::PlayX1}, {"PlayY1", DispId::PlayY1},
      {"PlayX2", DispId::PlayX2}, {"PlayY2", DispId::PlayY2}, {"Copy", DispId::Copy}, {"Save", DispId::Save},
      {"DrawLine", DispId::DrawLine}, {"DrawLineTo", DispId::DrawLineTo}, {"DrawMoveTo", DispId::DrawMoveTo},
      {"DrawRectangle", DispId::DrawRectangle}, {"DrawRoundRect", DispId::DrawRoundRect},
      {"DrawText", DispId::DrawText}, {"DrawMarker", DispId::DrawMarker}, {"DrawMarkers", DispId::DrawMarkers},
      {"DrawEllipse", DispId::DrawEllipse}, {"DrawPolyline", DispId::DrawPolyline},
      {"DrawPolylineTo", DispId::DrawPolylineTo}, {"DrawPolygon", DispId::DrawPolygon},
      {"ClearData", DispId::ClearData}, {"AddData", DispId::AddData}, {"InsertData", DispId::InsertData},
      {"RemoveData", DispId::RemoveData}, {"DataX", DispId::DataX}, {"DataY", DispId::DataY},
      {"DataCount", DispId::DataCount}, {"ForeColor", DispId::ForeColor}, {"FillColor", DispId::FillColor},
      {"BackColor", DispId::BackColor}, {"DrawStyle", DispId::DrawStyle}, {"DrawMode", DispId::DrawMode},
      {"FillStyle", DispId::FillStyle}, {"DrawWidth", DispId::DrawWidth}, {"BeginGroup", DispId::BeginGroup},
      {"EndGroup", DispId::EndGroup}, {"PixelsToX", DispId::PixelsToX}, {"PixelsToY", DispId::PixelsToY},
      {"IsotropicX", DispId::IsotropicX}, {"IsotropicY", DispId::IsotropicY},
      {"BorderStyle", DispId::BorderStyle}, {"Appearance", DispId::Appearance}, {"Font", DispId::Font},
      {"FontTransparent", DispId::FontTransparent}, {"TextAlign", DispId::TextAlign}, {"hdc", DispId::hdc},
      {"ChangeFont", DispId::ChangeFont}, {"EPSFileName", DispId::EPSFileName},
      {"AppendDraw", DispId::AppendDraw}, {"ChangeScale", DispId::ChangeScale},
      {"CopyBitmap", DispId::CopyBitmap}, {"Load", DispId::Load}, {"DrawPicture", DispId::DrawPicture},
      {"SaveBitmap", DispId::SaveBitmap}, {"DrawCircle", DispId::DrawCircle}, {"DrawArc", DispId::DrawArc},
      {"DrawChord", DispId::DrawChord}, {"DrawArcTo", DispId::DrawArcTo}, {"DrawPie", DispId::DrawPie},
      {"DrawPolyBezier", DispId::DrawPolyBezier}, {"DrawPolyBezierTo", DispId::DrawPolyBezierTo},
      {"Enabled", DispId::Enabled}, {"TextWidth", DispId::TextWidth}, {"TextHeight", DispId::TextHeight},
      {"PixelsFromX", DispId::PixelsFromX}, {"PixelsFromY", DispId::PixelsFromY},
      {"PolyFillWinding", DispId::PolyFillWinding}, {"TextUseCP", DispId::TextUseCP},
      {"BeginPath", DispId::BeginPath}, {"EndPath", DispId::EndPath}, {"StrokePath", DispId::StrokePath},
      {"StrokeAndFillPath", DispId::StrokeAndFillPath}, {"FillPath", DispId::FillPath},
      {"CloseFigure", DispId::CloseFigure}, {"FlattenPath", DispId::FlattenPath},
      {"SelectClipPath", DispId::SelectClipPath}, {"Version", DispId::Version},
      {"FillStyleBitmap", DispId::FillStyleBitmap}, {"FloodFillBorder", DispId::FloodFillBorder},
      {"FloodFillSurface", DispId::FloodFillSurface}, {"DataClear", DispId::DataClear},
      {"DrawPixel", DispId::DrawPixel}, {"ScaleLeft", DispId::ScaleLeft}, {"ScaleWidth", DispId::ScaleWidth},
      {"ScaleTop", DispId::ScaleTop}, {"ScaleHeight", DispId::ScaleHeight},
      {"FontRotation", DispId::FontRotation}, {"BackFill", DispId::BackFill},
      {"OLEDragMode", DispId::OLEDragMode}, {"OLEDropMode", DispId::OLEDropMode}, {"OLEDrag", DispId::OLEDrag},
      {"ScaleMode", DispId::ScaleMode}, {"Left", DispId::Left}, {"Top", DispId::Top},
      {"Width", DispId::Width}, {"Height", DispId::Height}};
  return names;
}

// Returned by Member when a call carries fewer arguments than the case needs, before the drawing
// or file member is entered.
Error MissingArgument() { return {449, QStringLiteral("Argument not optional")}; }
Error NoMember() { return {ErrorNumber::MemberNotFound, QStringLiteral("Object doesn't support this property or method")}; }

// Pairs of a property: let/set and get under one identifier.
enum class Access { Method, Get, Put };

}  // namespace

int Lumaret::GetIdOfName(const QString& name) const { return Names().Find(name); }

// The pointer comes back untyped, so the caller must cast it to exactly the type that belongs to
// iid. The explicit cast for the property bag matters: a base subobject can lie at another address
// than the control itself, and a plain this turned into void* would lose that offset. The
// connection point is a field of the control and lives no longer than it.
void* Lumaret::QueryInterface(Iid iid) {
  switch (iid) {
    case Iid::Widget: return window_.data();
    case Iid::ConnectionPoint: return &events_;
    case Iid::PersistPropertyBag: return static_cast<PersistPropertyBag*>(this);
    default: return nullptr;
  }
}

Variant Lumaret::Invoke(int dispid, InvokeKind kind, const std::vector<Variant>& args) {
  return InvokeThroughEx(dispid, kind, args);
}

Error Lumaret::InvokeEx(int id, InvokeKind kind, std::vector<Variant>& a, Variant& r) {
  // An Error tests true when it holds a failure, so !e reads as success here and in the rest of
  // the code.
  Error e = Member(id, kind, a, r);
  // A failed write of the EPS file fails the member that wrote.
  if (!e) e = eps_.TakeError();
  // A member may have filled its result before the EPS check turned up a failure; clearing it here
  // means a caller gets either an error or a value, not both.
  if (e) r = Variant();
  return e;
}

// Each case checks the argument count, converts the Variants and hands over to the member that
// does the work, or reads and writes a field through one of the lambdas below. The result starts
// empty, so a case that sets nothing returns an empty Variant.
Error Lumaret::Member(int id, InvokeKind kind, std::vector<Variant>& a, Variant& r) {
  r = Variant();
  // Any kind other than a method call or a get counts as a put, so both ways of assigning a
  // property take the same route.
  const Access access = kind == InvokeKind::Method        ? Access::Method
                        : kind == InvokeKind::PropertyGet ? Access::Get
                                                          : Access::Put;
  // An optional argument counts as absent both when the list is too short and when an empty
  // Variant holds its place. f then supplies the default, 0 unless the case names another.
  auto has = [&](std::size_t i) { return i < a.size() && !a[i].isEmpty(); };
  auto f = [&](std::size_t i, float d = 0) { return has(i) ? a[i].toSingle() : d; };
  // Counts positions only. An empty Variant in a required place passes this test and is then read
  // by f as 0, so DrawLine with (1, empty, 3, 4) starts at y = 0.
  auto need = [&](std::size_t n) { return a.size() >= n; };
  // In a put the new value comes last, after any index: DataX(2) = 5 arrives as {2, 5}, with the
  // index in a[0] and the value here. A property without an index finds its value in the same way.
  const Variant value = a.empty() ? Variant() : a.back();
  // Properties held as plain fields.
  auto boolProp = [&](bool& field, void (Lumaret::*sync)()) -> Error {
    if (access == Access::Get) return r = field, Error{};
    if (access != Access::Put || a.empty()) return NoMember();
    field = value.toBool();
    if (sync) (this->*sync)();
    return {};
  };
  // Serves any 32-bit property that has no range check, so TextAlign and OLEDragMode use it as
  // well as the colours.
  auto colorProp = [&](std::int32_t& field, void (Lumaret::*sync)()) -> Error {
    if (access == Access::Get) return r = field, Error{};
    if (access != Access::Put || a.empty()) return NoMember();
    field = value.toInt();
    if (sync) (this->*sync)();
    return {};
  };
  // SetWindowShort gets the limits low and high together with the value. Normally a refused value
  // is reported and sync is skipped; with ignoreErrors the refusal is dropped, the put reports
  // success and sync runs regardless.
  auto shortProp = [&](std::int16_t& field, int low, int high, void (Lumaret::*sync)(), bool ignoreErrors) -> Error {
    if (access == Access::Get) return r = std::int32_t(field), Error{};
    if (access != Access::Put || a.empty()) return NoMember();
    Error e = SetWindowShort(field, value, low, high);
    if (ignoreErrors) e = {};
    if (!e && sync) (this->*sync)();
    else if (ignoreErrors && sync) (this->*sync)();
    return e;
  };
  // Refuses puts and method calls alike; the value is computed by the caller even when the access
  // is then refused.
  auto readOnly = [&](const Variant& v) -> Error {
    if (access != Access::Get) return NoMember();
    r = v;
    return {};
  };
  // A get needs no window, since the callers pass 0 pixels when there is none. A put does need
  // one: the apply lambdas use window_ without testing it, so this check has to come before they
  // run.
  auto twips = [&](int current, auto apply) -> Error {
    if (access == Access::Get) return r = float(platform::PxToTwips(current)), Error{};
    if (access != Access::Put || a.empty() || !window_) return NoMember();
    apply(platform::TwipsToPx(value.toDouble()));
    return {};
  };

  switch (id) {
    // Recording and user units.
    case DispId::StartDraw:
    case DispId::AppendDraw: {
      if (!need(4)) return MissingArgument();
      // The factor is optional and defaults to 1. An explicit 0 is not replaced by the default and
      // reaches StartDraw or AppendDraw as 0.
      const float factor = f(4, 1);
      return id == DispId::StartDraw ? StartDraw(f(0), f(1), f(2), f(3), factor)
                                     : AppendDraw(f(0), f(1), f(2), f(3), factor);
    }
    case DispId::EndDraw: return EndDraw();
    case DispId::ChangeScale:
      if (!need(4)) return MissingArgument();
      return ChangeScale(f(0), f(1), f(2), f(3));

    // Playback, clipboard and files.
    case DispId::Play: Play(has(0) ? a[0] : Variant()); return {};
    // Without an argument, an empty Variant goes on to PlayGetRect, which has to choose the target
    // itself; Play is called in the same way.
    case DispId::PlayGetRect: PlayGetRect(has(0) ? a[0] : Variant()); return {};
    case DispId::PlayX1: case DispId::PlayY1: case DispId::PlayX2: case DispId::PlayY2: {
      // The four identifiers share one array in the order x1, y1, x2, y2, so PlayX2 reads and
      // writes playRect_[2].
      const int i = id == DispId::PlayX1 ? 0 : id == DispId::PlayY1 ? 1 : id == DispId::PlayX2 ? 2 : 3;
      if (access == Access::Get) return r = playRect_[i], Error{};
      if (a.empty()) return MissingArgument();
      playRect_[i] = value.toInt();
      return {};
    }
    case DispId::Copy: Copy(); return {};
    case DispId::CopyBitmap: CopyBitmap(); return {};
    case DispId::Save: if (!need(1)) return MissingArgument(); return SaveFile(a[0].toString());
    case DispId::SaveBitmap: if (!need(1)) return MissingArgument(); return SaveBitmap(a[0].toString());
    case DispId::Load: if (!need(1)) return MissingArgument(); return LoadFile(a[0].toString());
    case DispId::DrawPicture:
      if (!need(5)) return MissingArgument();
      // The last two arguments are optional and stay Variants, so that DrawPicture can tell an
      // omitted one from a 0.
      return DrawPicture(a[0], f(1), f(2), f(3), f(4), has(5) ? a[5] : Variant(), has(6) ? a[6] : Variant());

    // Lines and shapes.
    case DispId::DrawLine: if (!need(4)) return MissingArgument(); return DrawLine(f(0), f(1), f(2), f(3));
    case DispId::DrawLineTo: if (!need(2)) return MissingArgument(); return DrawLineTo(f(0), f(1));
    case DispId::DrawMoveTo: if (!need(2)) return MissingArgument(); return DrawMoveTo(f(0), f(1));
    case DispId::DrawRectangle:
      if (!need(4)) return MissingArgument();
      // Rectangle and ellipse take the same box and differ only in the record kind handed to
      // DrawBox.
      return DrawBox(Emr::Rectangle, f(0), f(1), f(2), f(3));
    case DispId::DrawEllipse:
      if (!need(4)) return MissingArgument();
      return DrawBox(Emr::Ellipse, f(0), f(1), f(2), f(3));
    case DispId::DrawRoundRect:
      if (!need(6)) return MissingArgument();
      return DrawRoundRect(f(0), f(1), f(2), f(3), f(4), f(5));
    case DispId::DrawCircle:
      if (!need(3)) return MissingArgument();
      // Only centre and radius are required. With both angles omitted they are 0 and 0, which
      // DrawCircle takes as a full ellipse; the ratio defaults to 1, and the pie flag is false
      // unless given.
      return DrawCircle(f(0), f(1), f(2), f(3), f(4), f(5, 1), has(6) && a[6].toBool());
    case DispId::DrawArc: case DispId::DrawChord: case DispId::DrawArcTo: case DispId::DrawPie: {
      if (!need(8)) return MissingArgument();
      // The case label admits just four identifiers, so whatever is not Arc, Chord or ArcTo must
      // be DrawPie.
      const std::uint32_t kind = id == DispId::DrawArc ? Emr::Arc : id == DispId::DrawChord ? Emr::Chord
                                 : id == DispId::DrawArcTo ? Emr::ArcTo : Emr::Pie;
      return DrawArcFamily(kind, f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7));
    }
    // An omitted colour is passed as an empty Variant, which DrawPixel replaces with the fore
    // colour.
    case DispId::DrawPixel: if (!need(2)) return MissingArgument(); return DrawPixel(f(0), f(1), has(2) ? a[2] : Variant());
    case DispId::FloodFillBorder: case DispId::FloodFillSurface:
      if (!need(3)) return MissingArgument();
      // The two members differ only in the mode: fill up to a border of the given colour, or fill
      // the surface that has that colour.
      return FloodFill(f(0), f(1), a[2].toInt(),
                       id == DispId::FloodFillBorder ? metafile::Gdi::FloodFillBorder : metafile::Gdi::FloodFillSurface);

    // Texts and markers.
    case DispId::DrawText: if (!need(3)) return MissingArgument(); return DrawText(f(0), f(1), a[2].toString());
    case DispId::DrawMarker: if (!need(4)) return MissingArgument(); return DrawMarker(f(0), f(1), f(2), a[3].toInt());
    case DispId::DrawMarkers: if (!need(2)) return MissingArgument(); return DrawMarkers(f(0), a[1].toInt());

    // Point lists and the figures over them.
    case DispId::ClearData: ClearData(); return {};
    // Takes the argument list whole, so no count is checked here, unlike the neighbouring cases.
    case DispId::AddData: return AddData(a);
    case DispId::InsertData: if (!need(3)) return MissingArgument(); InsertData(a[0].toInt(), f(1), f(2)); return {};
    case DispId::RemoveData: if (!need(1)) return MissingArgument(); RemoveData(a[0].toInt()); return {};
    case DispId::DataX: case DispId::DataY: {
      // The x and y coordinates live in two parallel lists. Writing through DataX or DataY
      // replaces one coordinate in place and never changes the length of a list.
      std::vector<float>& list = id == DispId::DataX ? pointX_ : pointY_;
      if (a.empty()) return MissingArgument();
      const std::int32_t index = a[0].toInt();
      // The index counts from 0. The sign is tested before the cast, because -1 turned into an
      // unsigned size would become a huge number. An index outside the list is not an error: a get
      // returns 0 and a put is ignored.
      const bool inside = index >= 0 && std::size_t(index) < list.size();
      if (access == Access::Get) return r = inside ? list[std::size_t(index)] : 0.0f, Error{};
      if (a.size() < 2) return MissingArgument();
      if (inside) list[std::size_t(index)] = value.toSingle();
      return {};
    }
    // The count is taken from the x list alone, so it is the number of points only while both
    // lists have the same length.
    case DispId::DataCount: return readOnly(std::int32_t(pointX_.size()));
    case DispId::DrawPolyline: return DrawPointList(Emr::Polyline);
    case DispId::DrawPolylineTo: return DrawPointList(Emr::PolylineTo);
    case DispId::DrawPolyBezier: return DrawPointList(Emr::PolyBezier);
    case DispId::DrawPolyBezierTo: return DrawPointList(Emr::PolyBezierTo);
    case DispId::DrawPolygon: return DrawPointList(Emr::Polygon);

    // Paths.
    case DispId::BeginPath: BeginPath(); return {};
    case DispId::EndPath: EndPath(); return {};
    case DispId::CloseFigure: CloseFigure(); return {};
    case DispId::FlattenPath: FlattenPath(); return {};
    case DispId::StrokePath: return PathOperation(Stroke);
    case DispId::FillPath: return PathOperation(Fill);
    // The operations are bit flags, so one call can do both on the same path. Stroking and then
    // filling in separate calls is a different thing in a metafile, where an operation uses up the
    // path.
    case DispId::StrokeAndFillPath: return PathOperation(Stroke | Fill);
    case DispId::SelectClipPath: if (!need(1)) return MissingArgument(); return SelectClipPath(a[0].toInt());

    // Groups, unit conversions and text extents.
    case DispId::BeginGroup: WriteGroupComment(metafile::kCommentBeginGroup); return {};
    case DispId::EndGroup: WriteGroupComment(metafile::kCommentEndGroup); return {};
    case DispId::PixelsFromX: case DispId::PixelsFromY: {
      if (!need(1)) return MissingArgument();
      std::int32_t px = 0;
      // This conversion can fail, so the number comes back through a pointer and becomes the
      // result only on success. PixelsToX and PixelsToY return their value directly and have no
      // failure to pass on.
      Error e = id == DispId::PixelsFromX ? PixelsFromX(f(0), &px) : PixelsFromY(f(0), &px);
      if (!e) r = px;
      return e;
    }
    case DispId::PixelsToX: if (!need(1)) return MissingArgument(); r = PixelsToX(a[0].toInt()); return {};
    case DispId::PixelsToY: if (!need(1)) return MissingArgument(); r = PixelsToY(a[0].toInt()); return {};
    case DispId::IsotropicX: if (!need(1)) return MissingArgument(); r = IsotropicX(f(0)); return {};
    case DispId::IsotropicY: if (!need(1)) return MissingArgument(); r = IsotropicY(f(0)); return {};
    case DispId::TextWidth: case DispId::TextHeight: {
      if (!need(1)) return MissingArgument();
      float extent = 0;
      // The flag selects which extent is measured: true for the width, false for the height.
      Error e = TextExtent(a[0].toString(), id == DispId::TextWidth, &extent);
      if (!e) r = extent;
      return e;
    }
    case DispId::OLEDrag: StartOleDrag(); return {};

    // Properties.
    case DispId::ForeColor: return colorProp(foreColor_, &Lumaret::SyncPen);
    case DispId::FillColor: return colorProp(fillColor_, &Lumaret::SyncBrush);
    case DispId::BackColor: {
      Error e = colorProp(backColor_, &Lumaret::SyncBackColor);
      // A get or a refused put causes no repaint. Without a recorded picture or a window none is
      // asked for either. update() only schedules the repaint, so several changes in a row can
      // share one.
      if (!e && access == Access::Put && !picture_.isEmpty() && window_) window_->update();
      return e;
    }
    case DispId::Enabled: {
      Error e = boolProp(enabled_, nullptr);
      // Runs after a get as well, where it only repeats the state the field already holds.
      if (window_) window_->setEnabled(enabled_);
      return e;
    }
    case DispId::DrawStyle: return shortProp(drawStyle_, 0, 6, &Lumaret::SyncPen, false);
    case DispId::DrawMode: return shortProp(drawMode_, 1, 16, &Lumaret::SyncDrawMode, false);
    case DispId::FillStyle: return shortProp(fillStyle_, 0, 7, &Lumaret::SyncBrush, false);
    // The one drawing property here that passes true for ignoreErrors: a width outside 1 to 32767
    // does not fail the call, and SyncPen still runs.
    case DispId::DrawWidth: return shortProp(drawWidth_, 1, 32767, &Lumaret::SyncPen, true);
    case DispId::BorderStyle: return shortProp(borderStyle_, 0, 1, nullptr, false);
    case DispId::Appearance: {
      // The back colour is put aside and restored, so that changing the appearance leaves it as it
      // was, whatever storing the new value does.
      const std::int32_t back = backColor_;
      Error e = shortProp(appearance_, 0, 1, nullptr, false);
      backColor_ = back;
      return e;
    }
    case DispId::OLEDropMode: {
      Error e = shortProp(oleDropMode_, 0, 1, nullptr, true);
      // Called after every access, successful or not, so the window's drop behaviour is brought in
      // line with the field each time.
      ApplyOleDropMode();
      return e;
    }
    case DispId::ScaleMode: return shortProp(scaleMode_, 0, 7, nullptr, false);
    case DispId::FontTransparent: return boolProp(fontTransparent_, &Lumaret::SyncBackMode);
    case DispId::PolyFillWinding: return boolProp(polyFillWinding_, &Lumaret::SyncPolyFillMode);
    case DispId::TextUseCP: return boolProp(textUseCP_, &Lumaret::SyncTextAlign);
    case DispId::DataClear: return boolProp(dataClear_, nullptr);
    case DispId::BackFill: return boolProp(backFill_, nullptr);
    case DispId::TextAlign: return colorProp(textAlign_, &Lumaret::SyncTextAlign);
    case DispId::OLEDragMode: return colorProp(oleDragMode_, nullptr);
    case DispId::FontRotation:
      if (access == Access::Get) return r = fontRotation_, Error{};
      if (a.empty()) return MissingArgument();
      SetFontRotation(value.toDouble());
      return {};
    case DispId::Font:
      // Hands out the control's own font, not a copy, so both sides hold the same object. Save
      // clones it instead.
      if (access == Access::Get) return r = std::static_pointer_cast<Dispatch>(font_), Error{};
      if (a.empty()) return MissingArgument();
      return SetFont(value);
    case DispId::FillStyleBitmap: {
      if (access == Access::Get) return r = std::static_pointer_cast<Dispatch>(fillStyleBitmap_), Error{};
      if (a.empty()) return MissingArgument();
      auto object = value.toObject();
      Picture* pic = Query<Picture>(object.get());
      // This form of shared_ptr points at the Picture but shares ownership with the object it was
      // found in, so the object stays alive as long as the brush uses it. A value that offers no
      // Picture clears the bitmap. The field must be set before SyncBrush, which takes no
      // argument.
      fillStyleBitmap_ = pic ? std::shared_ptr<Picture>(object, pic) : nullptr;
      SyncBrush();
      return {};
    }
    case DispId::EPSFileName:
      if (access == Access::Get) return r = epsFileName_, Error{};
      if (a.empty()) return MissingArgument();
      // Only stores the name; nothing is opened or written at this point.
      epsFileName_ = value.toString();
      return {};
    case DispId::Version:
      if (access == Access::Get) r = QStringLiteral("2.4");
      return {};  // a let is taken and ignored
    case DispId::ScaleLeft: return readOnly(scaleLeft_);
    case DispId::ScaleTop: return readOnly(scaleTop_);
    case DispId::ScaleWidth: return readOnly(scaleWidth_);
    case DispId::ScaleHeight: return readOnly(scaleHeight_);
    // Not a device handle: the number just tells whether a recording is in progress, 1 for yes and
    // 0 for no. The access kind is not examined.
    case DispId::hdc: r = std::int32_t(recording_ ? 1 : 0); return {};
    // Like AddData, receives the whole list and so has to check its own arguments.
    case DispId::ChangeFont: return ChangeFont(a);

    // The host's placement of the control, in twips.
    case DispId::Left: return twips(window_ ? window_->x() : 0, [this](int px) { window_->move(px, window_->y()); });
    // Only one coordinate is replaced and the other is read back from the window, so Left and Top
    // can be set in either order.
    case DispId::Top: return twips(window_ ? window_->y() : 0, [this](int px) { window_->move(window_->x(), px); });
    case DispId::Width:
      // A negative width is raised to 0 before the resize, so a put of -100 twips makes the window
      // 0 wide and keeps its height. Height does the same.
      return twips(window_ ? window_->width() : 0, [this](int px) { window_->resize(std::max(0, px), window_->height()); });
    case DispId::Height:
      return twips(window_ ? window_->height() : 0, [this](int px) { window_->resize(window_->width(), std::max(0, px)); });

    // Reached by identifiers without a case, whatever the access kind.
    default: return NoMember();
  }
}

// --- Persistence ---------------------------------------------------------------

Error Lumaret::Save(PropertyBag& bag) {
  // The third argument, where there is one, is the property's default. Where Load falls back to a
  // fixed value, such as false for BackFill or 0 for FontRotation, the two must agree, so change
  // them together.
  bag.Write("Appearance", std::int16_t(appearance_), std::int16_t(1));
  bag.Write("BorderStyle", std::int16_t(borderStyle_), std::int16_t(1));
  bag.Write("BackColor", backColor_);
  bag.Write("BackFill", backFill_, false);
  bag.Write("Enabled", enabled_);
  bag.Write("ForeColor", foreColor_, std::int32_t(0));
  bag.Write("FillColor", fillColor_, std::int32_t(0));
  bag.Write("DrawStyle", std::int16_t(drawStyle_), std::int16_t(0));
  bag.Write("DrawMode", std::int16_t(drawMode_), std::int16_t(13));
  bag.Write("FillStyle", std::int16_t(fillStyle_), std::int16_t(1));
  bag.Write("DrawWidth", std::int16_t(drawWidth_), std::int16_t(1));
  bag.Write("FontTransparent", fontTransparent_, true);
  bag.Write("OLEDropMode", std::int16_t(oleDropMode_), std::int16_t(0));
  bag.Write("OLEDragMode", oleDragMode_, std::int32_t(0));
  // The bag receives a clone, so later changes to the control's font do not reach what was saved.
  // Without a font an empty Variant is written, and Load then attaches the window's font.
  bag.Write("Font", font_ ? Variant(std::static_pointer_cast<Dispatch>(font_->Clone())) : Variant());
  bag.Write("FontRotation", fontRotation_, 0.0f);
  // Written only when a bitmap is set, and shared rather than cloned. Load reads a missing entry
  // as no bitmap.
  if (fillStyleBitmap_) bag.Write("FillStyleBitmap", std::static_pointer_cast<Dispatch>(fillStyleBitmap_));
  bag.Write("TextAlign", textAlign_, std::int32_t(0));
  bag.Write("TextUseCP", textUseCP_, false);
  bag.Write("PolyFillWinding", polyFillWinding_, false);
  bag.Write("DataClear", dataClear_);
  bag.Write("ScaleMode", std::int16_t(scaleMode_), std::int16_t(1));
  bag.Write("EPSFileName", epsFileName_, QString());
  return {};
}

Error Lumaret::Load(PropertyBag& bag) {
  // The current field is the fallback for a missing entry. The value is read as a double so that
  // the 16-bit range can be tested before the cast: 40000 leaves the field unchanged, while 2.7 is
  // stored as 2.
  auto readShort = [&](const char* key, std::int16_t& field) {
    const double d = bag.Read(key, std::int32_t(field)).toDouble();
    if (d >= -32768 && d <= 32767) field = static_cast<std::int16_t>(d);
  };
  readShort("Appearance", appearance_);
  readShort("BorderStyle", borderStyle_);
  backColor_ = bag.Read("BackColor", backColor_).toInt();
  enabled_ = bag.Read("Enabled", enabled_).toBool();
  foreColor_ = bag.Read("ForeColor", foreColor_).toInt();
  fillColor_ = bag.Read("FillColor", fillColor_).toInt();
  readShort("DrawStyle", drawStyle_);
  readShort("DrawMode", drawMode_);
  readShort("FillStyle", fillStyle_);
  readShort("DrawWidth", drawWidth_);
  // From here on most missing entries are set to a fixed default instead of keeping the current
  // value, so loading a sparse bag resets them.
  fontTransparent_ = bag.Read("FontTransparent", true).toBool();
  oleDropMode_ = static_cast<std::int16_t>(bag.Read("OLEDropMode", std::int32_t(0)).toInt());
  oleDragMode_ = bag.Read("OLEDragMode", std::int32_t(0)).toInt();
  textAlign_ = bag.Read("TextAlign", std::int32_t(0)).toInt();
  textUseCP_ = bag.Read("TextUseCP", false).toBool();
  polyFillWinding_ = bag.Read("PolyFillWinding", false).toBool();
  dataClear_ = bag.Read("DataClear", false).toBool();
  // This local keeps the object alive while the raw pointer found by Query is used. Cloning gives
  // the control a font of its own, apart from the one in the bag.
  const auto fontObject = bag.Read("Font", Variant()).toObject();
  if (Font* f = Query<Font>(fontObject.get())) AttachFont(f->Clone());
  else AttachFont(WindowFont());
  fontRotation_ = bag.Read("FontRotation", 0.0f).toSingle();
  backFill_ = bag.Read("BackFill", false).toBool();
  const auto bitmap = bag.Read("FillStyleBitmap", Variant()).toObject();
  Picture* pic = Query<Picture>(bitmap.get());
  // As in the put of FillStyleBitmap, the pointer shares ownership with the object read from the
  // bag, which therefore outlives the local variable.
  fillStyleBitmap_ = pic ? std::shared_ptr<Picture>(bitmap, pic) : nullptr;
  readShort("ScaleMode", scaleMode_);
  epsFileName_ = bag.Read("EPSFileName", QString()).toString();
  // Properties can be loaded before a window exists, in which case only the field is set.
  if (window_) window_->setEnabled(enabled_);
  // The fields above were assigned directly, so the drop mode still has to be applied. Load itself
  // calls none of the Sync members.
  ApplyOleDropMode();
  return {};
}

}  // namespace lumaret
