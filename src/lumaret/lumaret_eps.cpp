// The EPS side of a recording: the file with its header and end, the
// graphics state it mirrors (line width, dash, colour, font), the pending
// stroke of line drawing, and the PostScript forms of closed shapes, arcs,
// ellipses and texts.
#include "lumaret/lumaret_eps.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

#include "common/cp932.h"
#include "platform/metafile/gdi_path.h"
#include "lumaret/lumaret_control.h"
#include "lumaret/lumaret_errors.h"
#include "platform/message_box.h"

namespace lumaret {

using namespace platform::com;

// --- Number and text forms ---------------------------------------------------

namespace {

// PostScript has no literal for infinity or not-a-number, so such values go out as 0 and the line
// still parses.
QByteArray Shortest(double v, int digits) {
  if (!std::isfinite(v)) return "0";
  if (v == 0) return "0";  // never "-0"
  return QByteArray::number(v, 'g', digits);
}

QByteArray Cp932(const QString& text) { return QByteArray::fromStdString(cp932::FromUtf8(text.toStdString())); }

}  // namespace

QByteArray EpsInt(std::int64_t v) { return QByteArray::number(qlonglong(v)); }
// Seven digits hide what widening adds: 0.1f becomes 0.100000001490116 as a double but still
// prints as 0.1.
QByteArray EpsSingle(float v) { return Shortest(double(v), 7); }
QByteArray EpsDouble(double v) { return Shortest(v, 15); }

QByteArray EpsSize(double v) {
  if (!std::isfinite(v)) v = 0;
  QByteArray s = QByteArray::number(std::round(v * 100) / 100, 'f', 2);
  if (s.endsWith('0')) s.chop(1);
  if (s.startsWith("0.")) s.remove(0, 1);
  else if (s.startsWith("-0.")) s.remove(1, 1);
  return s;
}

QByteArray EpsString(const QString& text) {
  QByteArray out("(");
  for (char c : Cp932(text)) {
    // The backslash goes in front and the byte itself follows below, so 表 (95 5C) is written as 95
    // 5C 5C.
    if (c == '\\' || c == '(' || c == ')') out += '\\';
    if (c == '\t') out += "\\t";
    else out += c;
  }
  return out + ')';
}

QByteArray EpsFontName(const QString& name) {
  const QByteArray bytes = Cp932(name);
  // A name like "MS Gothic" goes out as (MS Gothic) cvn, because /MS Gothic would be read as the
  // name /MS and a second token. An empty name takes the string form too.
  const bool plain = !bytes.isEmpty() && std::none_of(bytes.begin(), bytes.end(), [](char c) {
    return QByteArrayView(" \t\r\n\f()<>[]{}/%").contains(c) || c == '\0';
  });
  return plain ? "/" + bytes : EpsString(name) + " cvn";
}

// --- The file ----------------------------------------------------------------

bool EpsFile::Open(const QString& fileName) {
  // A file still open is dropped without being committed. If this open fails, file_ stays null and
  // later writes are silently ignored.
  Discard();
  failed_ = reported_ = false;
  if (fileName.isEmpty()) return false;
  auto f = std::make_unique<QSaveFile>(fileName);
  // Unbuffered, so that a write that fails shows in the result of that very write, where WriteLine
  // looks for it.
  if (!f->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  file_ = std::move(f);
  return true;
}

void EpsFile::WriteLine(const QByteArray& line) {
  if (!file_ || failed_) return;  // nothing is retried after a failure
  const QByteArray l = line + "\r\n";
  if (file_->write(l) != l.size()) failed_ = true;
}

// Hands a failure out once, but leaves failed_ set, so that later lines are still skipped and
// Close still refuses to commit.
Error EpsFile::TakeError() {
  if (!failed_ || reported_) return {};
  reported_ = true;
  return {ErrorNumber::DeviceIo, QStringLiteral("Device I/O error: ") + (file_ ? file_->fileName() : QString())};
}

Error EpsFile::Close() {
  if (!file_) return {};
  const QString name = file_->fileName();
  // After a failed write commit is not even tried; destroying the QSaveFile then discards the
  // temporary file. The name was copied beforehand because the error needs it after the reset.
  const bool ok = !failed_ && file_->commit();
  file_.reset();
  failed_ = reported_ = false;
  return ok ? Error{} : FileAccess(name);
}

// --- Coordinates -----------------------------------------------------------------

Error Lumaret::UserToEpsY(double y, std::int32_t* out) const {
  // EPS coordinates grow upward, so y is measured from the bottom of the scale: with scaleBottom_
  // 100 and 2 pixels a unit, y = 30 gives (100 - 30) * 2 = 140.
  return RoundToLong((double(scaleBottom_) - y) * double(pixelsPerUnitY_), out);
}

Error Lumaret::EpsPoint(double x, double y, metafile::PointL* out) const {
  if (Error e = UserToPixelX(x, &out->x)) return e;
  return UserToEpsY(y, &out->y);
}

Error Lumaret::EpsBox(double x1, double y1, double x2, double y2, metafile::RectL* out) const {
  return BoxOf(&Lumaret::EpsPoint, x1, y1, x2, y2, out);
}

metafile::PointL Lumaret::EpsOfDevice(metafile::PointL p) const {
  // The device grid turned upward over the height of the user rectangle.
  const double height = (double(scaleBottom_) - double(scaleTop_)) * double(pixelsPerUnitY_);
  // RoundToLong writes its result only on success, so y needs a starting value. With a height of
  // 200 pixels, device row 30 becomes 170.
  std::int32_t y = 0;
  RoundToLong(height - p.y, &y);
  return {p.x, y};
}

// --- File start and end ----------------------------------------------------------

void Lumaret::EpsOpenFile() {
  // A failed open is shown to the user but not returned; the caller carries on, and every line
  // written meanwhile goes nowhere.
  if (eps_.Open(epsFileName_)) return;
  platform::MsgBox(QStringLiteral("EPSFile: ") + epsFileName_ + QStringLiteral("\r\nは作成できません。"),
                   platform::mb::OKOnly | platform::mb::Exclamation, QStringLiteral("LumaretControl"));
}

Error Lumaret::EpsHeader(float x1, float y1, float x2, float y2) {
  metafile::PointL a, b;
  // Both corners are converted before the first line is written, so an error here leaves no
  // half-written header.
  if (Error e = Device(x1, y1, &a)) return e;
  if (Error e = Device(x2, y2, &b)) return e;
  eps_.Write("%!PS-Adobe-3.0 EPSF-3.0");
  eps_.Write("%%BoundingBox:", a.x, a.y, b.x, b.y);
  eps_.Write("%%Creator: Lumaret Control");
  // Both procedures take a string at the current point, step back by its width (the second by half
  // of it) and show it: a text 40 wide starts 40 or 20 to the left. EpsText calls them by these
  // names.
  eps_.Write("/lumaretshowright {dup stringwidth neg exch neg exch rmoveto show} bind def");
  eps_.Write("/lumaretshowcenter {dup stringwidth neg exch neg 2 div exch rmoveto show} bind def");
  return {};
}

Error Lumaret::EpsBackground(float x1, float y1, float x2, float y2) {
  metafile::RectL box;
  if (Error e = EpsBox(x1, y1, x2, y2, &box)) return e;
  // The colour is set inside gsave and grestore, so epsCache_.color still matches the page
  // afterwards; otherwise EpsPen could skip a colour that is no longer in force.
  eps_.Write("gsave");
  EpsSetColor(backColor_);
  EpsBoxPath(box);
  eps_.Write("closepath fill");
  eps_.Write("grestore");
  return {};
}

Error Lumaret::EpsEnd() {
  // The order matters: the last lines must be stroked while the file is open, and TakeError must
  // run before Close, which clears the failure flags. A write error goes before the error of
  // closing.
  EpsFlush();
  const Error written = eps_.TakeError();
  const Error closed = eps_.Close();
  return written ? written : closed;
}

// --- State writers -----------------------------------------------------------------

void Lumaret::EpsFlush() {
  if (!strokePending_) return;
  // Lines drawn with the invisible pen leave nothing on the page.
  eps_.Write(strokeStyle_ == 5 ? "newpath" : "stroke");
  strokePending_ = false;
}

void Lumaret::EpsOpenPath() {
  // Successive lines share one path until something flushes it, so a pending path is simply kept.
  if (strokePending_) return;
  eps_.Write("newpath");
  strokePending_ = true;
  // The style is kept with the path because EpsPen flushes when drawStyle_ already holds the new
  // value; the old lines must end by the style they were drawn in.
  strokeStyle_ = drawStyle_;
}

void Lumaret::EpsContinueFrom(metafile::PointL from) {
  if (strokePending_) return;
  // No path to continue: the figure starts where the recording stood.
  EpsOpenPath();
  const metafile::PointL at = EpsOfDevice(from);
  eps_.Write(at.x, at.y, "moveto");
}

void Lumaret::EpsSetColor(std::int32_t color) {
  const metafile::ColorRef c = Translate(color);
  // The lowest byte is red and the third is blue, each scaled to 0..1: 0x0000FF is written as 1 0
  // 0 setrgbcolor.
  eps_.Write((c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0, "setrgbcolor");
}

void Lumaret::EpsPen() {
  // Forgetting the cached values makes the comparisons below write the pen state again.
  if (savedPen_ == 0) epsCache_.lineWidth = epsCache_.drawStyle = epsCache_.color = -1;
  if (drawWidth_ != epsCache_.lineWidth) {
    // PostScript's stroke uses the width, colour and dash in force when it runs, so pending lines
    // are stroked before each change. When nothing differs, the path just goes on growing.
    EpsFlush();
    epsCache_.lineWidth = drawWidth_;
    // The width goes in points while coordinates stay in pixels.
    eps_.Write(EpsSize(pixelsPerPointX_ ? drawWidth_ / pixelsPerPointX_ : 0), "setlinewidth");
  }
  if (foreColor_ != epsCache_.color) {
    EpsFlush();
    epsCache_.color = foreColor_;
    EpsSetColor(foreColor_);
  }
  if (drawStyle_ != epsCache_.drawStyle) {
    EpsFlush();
    // The style is remembered even when it writes no dash, so going from invisible back to solid
    // counts as a change and sets the dash again.
    epsCache_.drawStyle = drawStyle_;
    static const char* const dashes[] = {"[] 0 setdash", "[18 6] 0 setdash", "[3 3] 0 setdash",
                                         "[12 6 3 6] 0 setdash", "[12 3 3 3 3 3] 0 setdash"};
    // Inside solid is solid; the invisible pen keeps the pattern in force.
    if (drawStyle_ >= 0 && drawStyle_ <= 4) eps_.Write(dashes[drawStyle_]);
    else if (drawStyle_ == 6) eps_.Write(dashes[0]);
  }
}

void Lumaret::EpsFill() {
  // Hatches and patterns fill nothing in EPS.
  if (fillStyle_ != 0) return;
  // The gsave keeps the path as well as the colour: fill clears the current path, and grestore
  // brings it back for the stroke that follows.
  eps_.Write("gsave");
  EpsSetColor(fillColor_);
  // In a five-pointed star drawn in one line, fill paints the middle too, while eofill leaves it
  // empty.
  eps_.Write(polyFillWinding_ ? "fill" : "eofill");
  eps_.Write("grestore");
}

void Lumaret::EpsFillAndStroke() {
  EpsFill();
  if (drawStyle_ != 5) eps_.Write("stroke");
  // The figure is finished here. Left pending, it would be stroked a second time by the next
  // EpsFlush; with the invisible pen the path stays until the next newpath drops it.
  strokePending_ = false;
}

// Points times pixels per point times the scale: the default of 9 points at 2 pixels a point and a
// scale of 1 gives 18.
double Lumaret::EpsFontSize() const {
  // The font's size in recording pixels.
  return (font_ ? font_->Size() : 9) * pixelsPerPointY_ * double(scaleFactor_);
}

void Lumaret::EpsFont() {
  if (savedFont_ == 0) epsCache_.fontLine.clear();
  const QString face = font_ ? font_->Name() : QString();
  QString list = face == QLatin1String("Arial")             ? QStringLiteral("Helvetica|Helvetica-Bold|Helvetica-Oblique|Helvetica-BoldOblique")
                 : face == QLatin1String("Courier New")     ? QStringLiteral("Courier|Courier-Bold|Courier-Oblique|Courier-BoldOblique")
                 : face == QLatin1String("Symbol")          ? QStringLiteral("Symbol|Symbol|Symbol|Symbol")
                                                            : QStringLiteral("Times-Roman|Times-Bold|Times-Italic|Times-BoldItalic");
  std::vector<Variant> args{face, list};
  // The host may put its own list into the second argument, so it is read back after the event.
  // The event is raised on every call, even when the font line turns out unchanged.
  RaiseEvent(EventId::EPSFontChanged, args);
  list = args.size() > 1 ? args[1].toString() : QString();
  const bool bold = font_ && font_->Bold(), italic = font_ && font_->Italic();
  // Bold counts 1 and italic 2, which is the order of the list: Arial in bold italic is entry 3,
  // Helvetica-BoldOblique.
  const int style = (bold ? 1 : 0) + (italic ? 2 : 0);
  QString name;
  if (!list.isEmpty()) {
    const QStringList entries = list.split(QLatin1Char('|'));
    // A list without an entry for the style gives its plain face.
    name = style < entries.size() ? entries[style] : QString();
    if (name.isEmpty()) name = entries.front();
    if (name.isEmpty()) name = face;
  } else {
    static const char* const suffixes[] = {"", "-Bold", "-Italic", "-BoldItalic"};
    // An empty list from the host means the face itself is used, with a suffix for the style.
    name = face + QLatin1String(suffixes[style]);
  }
  const double size = EpsFontSize();
  const QByteArray line = EpsFontName(name) + ' ' + EpsSize(size) + " selectfont";
  // Comparing the finished line covers name and size at once, so selectfont is written only when
  // one of them changes.
  if (line == epsCache_.fontLine) return;
  epsCache_.fontLine = line;
  eps_.Write(line);
}

// --- Shapes ------------------------------------------------------------------------

void Lumaret::EpsBoxPath(const metafile::RectL& b) {
  // The corners in the order of the box's arguments.
  eps_.Write("newpath");
  eps_.Write(b.left, b.top, "moveto");
  eps_.Write(b.right, b.top, "lineto");
  eps_.Write(b.right, b.bottom, "lineto");
  eps_.Write(b.left, b.bottom, "lineto");
}

void Lumaret::EpsRectangle(const metafile::RectL& b) {
  // Pending lines must be stroked first, because the newpath of the box would throw them away.
  EpsFlush();
  EpsBoxPath(b);
  eps_.Write("closepath");
  EpsFillAndStroke();
}

void Lumaret::EpsPolygon(const std::vector<metafile::PointL>& pts) {
  EpsFlush();
  eps_.Write("newpath");
  for (std::size_t i = 0; i < pts.size(); ++i) eps_.Write(pts[i].x, pts[i].y, i == 0 ? "moveto" : "lineto");
  eps_.Write("closepath");
  EpsFillAndStroke();
}

namespace {

constexpr float kPi = 3.141592f;
constexpr float kTurn = 6.283184f;

// The angle of the vector (x, y), π written as 3.141592.
float ArcAngle(float y, float x) {
  // atan alone covers the right half plane; on the left half a turn is added or taken off: for
  // (-1, 1), -0.785 + 3.142 gives 2.356. The zero vector gives 0.
  if (x > 0) return std::atan(y / x);
  if (x < 0) return y == 0 ? kPi : std::atan(y / x) + (y > 0 ? kPi : -kPi);
  return y == 0 ? 0.0f : (y > 0 ? kPi / 2 : -kPi / 2);
}

// On-curve points and Bézier handles of an elliptic arc of n segments from
// a1 of the given sweep, relative to the centre: P(3m) on the curve, P(3m-1)
// and P(3m+1) its handles.
std::vector<QPointF> ArcPoints(float rx, float ry, float a1, float sweep, int n) {
  const float half = sweep / n / 2;
  // The handle length for a segment, as a share of the radius: a segment of 45 degrees has half =
  // 22.5 degrees and k = 0.2652. The sweep must not be 0, or this divides by zero.
  const float k = (1 - std::cos(half)) * 4 / (3 * std::sin(half));
  // The last point gets a handle after it as well, hence 3n + 2 places; with n = 8 the curve ends
  // at P(24), and P(25) is never drawn.
  std::vector<QPointF> p(3 * std::size_t(n) + 2);
  for (int m = 0; m <= n; ++m) {
    const float t = a1 + 2 * m * half;
    const float x = rx * std::cos(t), y = ry * std::sin(t);
    const float hx = k * rx * std::sin(t), hy = -k * ry * std::cos(t);
    p[3 * m] = QPointF(x, y);
    if (m >= 1) p[3 * m - 1] = QPointF(x + hx, y + hy);
    p[3 * m + 1] = QPointF(x - hx, y - hy);
  }
  return p;
}

}  // namespace

void Lumaret::EpsCurves(const std::vector<QPointF>& p, int n, float cx, float cy) {
  auto x = [&](int j) { return float(p[j].x() + cx); };
  auto y = [&](int j) { return float(p[j].y() + cy); };
  // Each curveto takes two handles and the next point on the curve. P(0) is not written here, so
  // the current point must already stand there.
  for (int i = 1; i <= 3 * n - 2; i += 3) eps_.Write(x(i), y(i), x(i + 1), y(i + 1), x(i + 2), y(i + 2), "curveto");
}

void Lumaret::EpsArc(const metafile::RectL& b, metafile::PointL s, metafile::PointL e, bool continued, ArcKind kind) {
  // The right and bottom edges lie outside the figure, hence the 1 taken off: a box from 0 to 101
  // has its centre at 50 and a radius of 50.
  const float cx = (b.left + b.right - 1) / 2.0f, cy = (b.top + b.bottom - 1) / 2.0f;
  const float rx = (std::abs(b.right - b.left) - 1) / 2.0f, ry = (std::abs(b.bottom - b.top) - 1) / 2.0f;
  // A flat box has no stretch to undo.
  const float stretch = ry != 0 ? std::abs(rx / ry) : 1.0f;
  // Stretching y turns the ellipse into a circle, so the angles are the ellipse's own parameter.
  // With radii 100 and 50, a radial through (100, 50) becomes (100, 100), or 45 degrees, and the
  // ellipse point there, (70.7, 35.4), lies on that radial.
  const float a1 = ArcAngle(stretch * (s.y - cy), s.x - cx), a2 = ArcAngle(stretch * (e.y - cy), e.x - cx);
  float sweep = a2 - a1;
  if (sweep < 0) sweep += kTurn;
  // Both radials on one ray: the whole ellipse, as the metafile draws it.
  if (sweep == 0) sweep = kTurn;
  // About one segment for each 45 degrees: 90 degrees takes 2 and 270 takes 6. A sweep that rounds
  // to none still gets 2.
  int n = static_cast<int>(std::nearbyint(sweep / (kTurn / 8)));
  if (n < 1) n = 2;
  if (n > 8) n = 8;
  std::vector<QPointF> p = ArcPoints(rx, ry, a1, sweep, n);
  p[3 * std::size_t(n)] = QPointF(rx * std::cos(a1 + sweep), ry * std::sin(a1 + sweep));
  const double sx = rx * std::cos(a1) + cx, sy = ry * std::sin(a1) + cy;
  if (continued) {
    // The caller has a path pending: the arc's start joins it by a line.
    eps_.Write(sx, sy, "lineto");
  } else {
    // A closed figure must not share its path with pending lines, or they would be filled and
    // closed with it. An open arc just adds to the pending path.
    if (kind != ArcKind::Open) EpsFlush();
    EpsOpenPath();
    eps_.Write(sx, sy, "moveto");
  }
  EpsCurves(p, n, cx, cy);
  strokePending_ = true;
  if (kind == ArcKind::Open) return;
  // A pie runs through the centre; for the other closed kind, closepath joins the arc's end
  // straight to its start.
  if (kind == ArcKind::Pie) eps_.Write(cx, cy, "lineto");
  eps_.Write("closepath");
  EpsFillAndStroke();
}

void Lumaret::EpsEllipse(const metafile::RectL& b) {
  const float cx = (b.left + b.right - 1) / 2.0f, cy = (b.top + b.bottom - 1) / 2.0f;
  const float rx = (std::abs(b.right - b.left) - 1) / 2.0f, ry = (std::abs(b.bottom - b.top) - 1) / 2.0f;
  std::vector<QPointF> p = ArcPoints(rx, ry, 0, 16 * 0.392699f, 8);
  // The end is set to the start exactly, since the rounded cosine and sine of a full turn could
  // miss it slightly.
  p[24] = p[0];
  EpsFlush();
  eps_.Write("newpath");
  eps_.Write(float(p[0].x() + cx), float(p[0].y() + cy), "moveto");
  EpsCurves(p, 8, cx, cy);
  eps_.Write("closepath");
  EpsFillAndStroke();
}

void Lumaret::EpsRoundRect(metafile::RectL b, std::int32_t w, std::int32_t h) {
  if (b.left > b.right) std::swap(b.left, b.right);
  if (b.top > b.bottom) std::swap(b.top, b.bottom);
  w = std::abs(w), h = std::abs(h);
  // Corners larger than the box draw nothing, and pending lines stay pending.
  if (w > b.right - b.left || h > b.bottom - b.top) return;
  EpsFlush();
  auto R = [](double v) { return static_cast<std::int32_t>(std::nearbyint(v)); };
  const std::int32_t x1 = b.left, y1 = b.top, x2 = b.right, y2 = b.bottom;
  // Only the first arc opens a path; the others join by a line, which draws the straight sides.
  // For a box 0, 0, 100, 60 with corners of 20, this arc runs from (90, 0) to (100, 10) and the
  // next starts at (100, 50).
  EpsArc({x2 - w, y1, x2, y1 + h}, {R(x2 - w / 2.0), y1}, {x2, R(y1 + h / 2.0)}, false, ArcKind::Open);
  EpsArc({x2 - w, y2 - h, x2, y2}, {x2, R(y2 - h / 2.0)}, {R(x2 - w / 2.0), y2}, true, ArcKind::Open);
  EpsArc({x1, y2 - h, x1 + w, y2}, {R(x1 + w / 2.0), y2}, {x1, R(y2 - h / 2.0)}, true, ArcKind::Open);
  EpsArc({x1, y1, x1 + w, y1 + h}, {x1, R(y1 + h / 2.0)}, {R(x1 + w / 2.0), y1}, true, ArcKind::Open);
  eps_.Write("closepath");
  EpsFillAndStroke();
}

// --- Texts -------------------------------------------------------------------------

Error Lumaret::EpsText(float x, float y, const QString& text) {
  const metafile::LogFont lf = RecordingFont();
  // At least 1, because the ascent and descent are divided by it below.
  const double em = std::max(1, std::abs(lf.height));
  const QFontMetrics metrics(metafile::FontOfLogFont(lf, em));
  if (!textUseCP_) {
    metafile::PointL at;
    if (Error e = EpsPoint(x, y, &at)) return e;
    EpsFlush();
    eps_.Write("newpath");
    eps_.Write(at.x, at.y, "moveto");
  } else if (strokePending_) {
    // The text starts where the lines end; they are stroked first.
    eps_.Write(strokeStyle_ == 5 ? "currentpoint newpath moveto" : "currentpoint stroke moveto");
  } else {
    // Without a current point yet the text starts where the recording stands.
    const metafile::PointL at = EpsOfDevice(recording_->Current());
    // If currentpoint fails, stopped yields true and the moveto runs; otherwise the two
    // coordinates it pushed are popped again.
    eps_.Write("{currentpoint} stopped {", at.x, at.y, "moveto} {pop pop} ifelse");
  }
  if (fontRotation_ != 0) {
    eps_.Write("gsave");
    eps_.Write(fontRotation_, "rotate");
  }
  const double size = EpsFontSize();
  // The em height: the cell height less its internal leading.
  switch (textAlign_ / 8) {
    // The quotient picks the vertical alignment: 0 lowers the text by its ascent, 1 raises it by
    // its descent, others leave it on the baseline. The remainder picks the horizontal one, so 14
    // is 1 and 6: bottom, centred.
    case 0: eps_.Write("0", -size * metrics.ascent() / em, "rmoveto"); break;
    case 1: eps_.Write("0", size * metrics.descent() / em, "rmoveto"); break;
    default: break;
  }
  switch (textAlign_ % 8) {
    case 0: eps_.Write(EpsString(text) + " show"); break;
    case 2: eps_.Write(EpsString(text) + " lumaretshowright"); break;
    case 6: eps_.Write(EpsString(text) + " lumaretshowcenter"); break;
    default: break;
  }
  // This also puts the current point back to where it stood before the rotated text.
  if (fontRotation_ != 0) eps_.Write("grestore");
  strokePending_ = false;
  return {};
}

}  // namespace lumaret
