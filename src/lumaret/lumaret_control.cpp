// The control's state, its recording in user units, the synchronisation
// of pen, brush, font and modes with the recording, groups and the
// conversions between user units and pixels.
#include "lumaret/lumaret_control.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

#include <cmath>
#include <limits>

#include "platform/metafile/font_faces.h"
#include "platform/metafile/emf_player.h"
#include "lumaret/lumaret_errors.h"

namespace lumaret {

using namespace platform::com;
namespace Gdi = metafile::Gdi;
namespace Stock = metafile::Stock;

namespace {
// Maps a user rectangle onto window pixels, opens a metafile recording over it and keeps the
// recording's drawing state equal to the control's properties. StartDraw and AppendDraw store the
// mapping, open the recording and then call SyncAll. The Sync methods do nothing without a
// recording, so a property set earlier takes effect when the next one opens. The saved and current
// handles track which objects are selected, so that replaced ones can be deleted. Closing a
// recording turns it into picture_, which painting plays.
int liveInstances = 0;
}

int Lumaret::Instances() { return liveInstances; }

Lumaret::Lumaret() {
  ++liveInstances;
  window_ = new LumaretWindow(this);
  window_->resize(100, 100);
  // Comes after the window is made, because the control's first font is copied from it.
  InitNew();
}

Lumaret::~Lumaret() {
  --liveInstances;
  // Termination: a recording is closed into the picture, which then goes;
  // so does the EPS file of a recording never ended.
  CloseRecording();
  picture_.clear();
  eps_.Discard();
  // The host may share the font and keep it longer than the control, and the font's callback holds
  // this.
  if (font_) font_->Disconnect(fontCookie_);
  // The pointer is null if the window has already been destroyed, so it is not deleted twice.
  // Detach comes first so that a late paint finds no control.
  if (window_) {
    window_->Detach();
    delete window_.data();
  }
}

void Lumaret::InitNew() {
  AttachFont(WindowFont());
  scaleMode_ = 3;
}

std::shared_ptr<Font> Lumaret::WindowFont() const {
  const QFont f = window_ ? window_->font() : QApplication::font();
  // Qt reports a point size of -1 for a font sized in pixels; 9 points stand in then.
  return Font::Create(f.family(), f.pointSizeF() > 0 ? f.pointSizeF() : 9, f.bold(), f.italic());
}

QSize Lumaret::ClientSize() const { return window_ ? window_->size() : QSize(0, 0); }

metafile::RectL Lumaret::ScaledClient(double factor) const {
  const QSize s = ClientSize();
  return {0, 0, ClampToLong(factor * s.width()), ClampToLong(factor * s.height())};
}

metafile::ColorRef Lumaret::Translate(std::int32_t ole) const {
  const std::uint32_t v = static_cast<std::uint32_t>(ole);
  // With the top bit clear the value is already a colour with red in its low byte; the remaining
  // high bits are dropped.
  if (!(v & 0x80000000u)) return v & 0xFFFFFF;
  // A system colour: its index is the low byte.
  const QPalette pal = window_ ? window_->palette() : QApplication::palette();
  QColor c;
  switch (v & 0xFF) {
    case 5: c = pal.color(QPalette::Base); break;                        // window
    case 8: case 18: case 9: case 23: c = pal.color(QPalette::Text); break;  // window, button, caption, tip text
    case 15: c = pal.color(QPalette::Button); break;                     // button face
    case 13: c = pal.color(QPalette::Highlight); break;
    case 14: c = pal.color(QPalette::HighlightedText); break;
    case 16: c = pal.color(QPalette::Mid); break;
    case 17: c = pal.color(QPalette::PlaceholderText); break;
    case 20: c = pal.color(QPalette::Light); break;
    case 21: c = pal.color(QPalette::Dark); break;
    default: c = Qt::black;
  }
  // Red goes lowest: red 255, green 128, blue 0 gives 0x0080FF.
  return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

// --- Mapping --------------------------------------------------------------

Error Lumaret::UserToPixelX(double x, std::int32_t* out) const {
  // With a left edge of 10 and 4 pixels per unit, x = 12.5 falls on pixel 10.
  return RoundToLong((x - double(scaleLeft_)) * double(pixelsPerUnitX_), out);
}

Error Lumaret::UserToPixelY(double y, std::int32_t* out) const {
  // The factor is negative when y points up: from 100 at the top to 0 at the bottom of 200 pixels
  // it is -2, and y = 25 falls on (25 - 100) * -2 = 150.
  return RoundToLong((y - double(scaleTop_)) * double(pixelsPerUnitY_), out);
}

// If y fails, x may already be written, so the point counts only when no error comes back.
Error Lumaret::Device(double x, double y, metafile::PointL* out) const {
  if (Error e = UserToPixelX(x, &out->x)) return e;
  return UserToPixelY(y, &out->y);
}

Error Lumaret::DeviceBox(double x1, double y1, double x2, double y2, metafile::RectL* out) const {
  return BoxOf(&Lumaret::Device, x1, y1, x2, y2, out);
}

// The corners keep the caller's order, so left may exceed right and top may exceed bottom. A
// caller that needs them sorted does it itself, as StartDraw does for the background.
Error Lumaret::BoxOf(PointMapping point, double x1, double y1, double x2, double y2, metafile::RectL* out) const {
  metafile::PointL a, b;
  if (Error e = (this->*point)(x1, y1, &a)) return e;
  if (Error e = (this->*point)(x2, y2, &b)) return e;
  *out = {a.x, a.y, b.x, b.y};
  return {};
}

Error Lumaret::PixelsFromX(double x, std::int32_t* out) const {
  // This converts a length, so no origin is subtracted. At 8 pixels per unit and a scale factor of
  // 2, 3 units give 12 pixels. A zero factor gives 0 instead of a division by zero.
  if (scaleFactor_ == 0) return *out = 0, Error{};
  return RoundToLong(x * double(pixelsPerUnitX_) / double(scaleFactor_), out);
}

Error Lumaret::PixelsFromY(double y, std::int32_t* out) const {
  if (scaleFactor_ == 0) return *out = 0, Error{};
  return RoundToLong(y * double(pixelsPerUnitY_) / double(scaleFactor_), out);
}

// The conversions work in pixels of the window at scale 1: the scale
// factor inside the pixels per unit is divided out again.
float Lumaret::PixelsToX(std::int32_t pixels) const {
  // The reverse of PixelsFromX, without its rounding: 12 pixels at factor 2 and 8 pixels per unit
  // give 3 units.
  return pixelsPerUnitX_ == 0 ? 0.0f : static_cast<float>(double(scaleFactor_) * pixels / double(pixelsPerUnitX_));
}

float Lumaret::PixelsToY(std::int32_t pixels) const {
  return pixelsPerUnitY_ == 0 ? 0.0f : static_cast<float>(double(scaleFactor_) * pixels / double(pixelsPerUnitY_));
}

// The length along x that covers as many pixels as y does along its own axis: 10 units at 4 pixels
// each are 40 pixels, or 5 units at 8 pixels each. The sign flips when just one axis is reversed.
float Lumaret::IsotropicX(float y) const {
  return pixelsPerUnitX_ == 0 ? 0.0f : static_cast<float>(double(y) / double(pixelsPerUnitX_) * double(pixelsPerUnitY_));
}

float Lumaret::IsotropicY(float x) const {
  return pixelsPerUnitY_ == 0 ? 0.0f : static_cast<float>(double(x) / double(pixelsPerUnitY_) * double(pixelsPerUnitX_));
}

double Lumaret::WindowUnits(double px, bool alongX) const {
  const double dpi = window_ ? (alongX ? window_->logicalDpiX() : window_->logicalDpiY()) : 96;
  // An inch has 1440 twips. At 96 dpi, 96 pixels are 1440 twips: 72 points, 12 characters across
  // or 6 down. The user mapping plays no part here.
  const double twips = px * 1440 / dpi;
  switch (scaleMode_) {
    case 2: return twips / 20;                    // points
    case 3: return px;                            // pixels
    case 4: return twips / (alongX ? 120 : 240);  // characters
    case 5: return twips / 1440;                  // inches
    case 6: return twips / 1440 * 25.4;           // millimetres
    case 7: return twips / 1440 * 2.54;           // centimetres
    default: return twips;                        // twips, and a user scale of its own
  }
}

Error Lumaret::TextExtent(const QString& text, bool width, float* out) const {
  // Measured with the control's font at its own size, not the recording's.
  QFont f = font_ ? font_->ToQFont(font_->Size()) : QApplication::font();
  if (font_) f.setFamilies(metafile::PaperFamilies(f.family()));  // as the recording places it
  const QFontMetricsF fm(f, window_.data());
  const QStringList lines = text.split(QLatin1Char('\n'));
  double extent = 0;
  if (width) {
    // A text of several lines is as wide as its widest line, as high as all.
    for (const QString& line : lines) extent = std::max(extent, fm.horizontalAdvance(QString(line).remove(QLatin1Char('\r'))));
  } else {
    // Empty lines count: a text ending in a line feed is one line higher, and an empty text is one
    // line high with no width.
    extent = fm.height() * lines.size();
  }
  // The window's own unit back in pixels: the pixels measured.
  std::int32_t px = 0;
  if (Error e = RoundToLong(extent, &px)) return e;
  *out = width ? PixelsToX(px) : PixelsToY(px);
  return {};
}

void Lumaret::WriteGroupComment(std::uint32_t type) {
  if (!recording_) return;
  metafile::ByteSink b;
  b.U32(metafile::kGdiCommentId);
  b.U32(type);
  if (type == metafile::kCommentBeginGroup) {
    // The frame of the recording in 0.01 mm, and no description.
    b.I32(frameRect_.left), b.I32(frameRect_.top), b.I32(frameRect_.right), b.I32(frameRect_.bottom);
    b.U32(0);
  }
  // The bytes are taken with their length, so zeros inside the comment do not cut it short.
  recording_->Comment(QByteArray::fromStdString(b.s));
}

// --- Recording -------------------------------------------------------------

void Lumaret::CloseRecording() {
  if (!recording_) return;
  picture_ = recording_->Finish();
  recording_.reset();
  // The handles belong to the recording just finished and mean nothing in the next one.
  currentPen_ = currentBrush_ = currentFont_ = 0;
}

Error Lumaret::StartDraw(float x1, float y1, float x2, float y2, float scaleFactor) {
  // An unfinished recording is closed with its objects put back, so that
  // nothing it created is left behind; its EPS file is dropped, like its
  // picture, and an old file of that name stays as it was.
  if (recording_) {
    RestoreObjects();
    CloseRecording();
  }
  picture_.clear();
  eps_.Discard();
  pathDc_.Abort();
  pathOpen_ = strokePending_ = false;
  scaleFactor_ = scaleFactor;
  frameRect_ = ScaledClient(scaleFactor);
  scaleBottom_ = y2;
  // An empty rectangle ends the call here, with the previous picture gone and no recording open.
  if (Error e = StoreMapping(x1, y1, x2, y2, frameRect_)) return e;
  const double dpiX = window_ ? window_->logicalDpiX() : 96, dpiY = window_ ? window_->logicalDpiY() : 96;
  pixelsPerPointX_ = dpiX / 72;
  pixelsPerPointY_ = dpiY / 72;

  OpenRecording(frameRect_);
  // Whether the file opened is seen only through EpsOn; if it did not, the drawing goes on as a
  // metafile alone.
  if (!epsFileName_.isEmpty()) EpsOpenFile();
  if (EpsOn())
    if (Error e = EpsHeader(x1, y1, x2, y2)) return e;

  if (backFill_) {
    metafile::RectL box;
    if (Error e = DeviceBox(x1, y1, x2, y2, &box)) return e;
    const std::uint32_t brush = recording_->CreateBrush(Gdi::BsSolid, Translate(backColor_), 0);
    recording_->SelectObject(brush);
    recording_->SelectObject(Stock::NullPen);
    // The corners are sorted because either axis may be reversed. The extra pixel is needed
    // because GDI leaves out the right and bottom edges when the pen is null.
    recording_->Rectangle({std::min(box.left, box.right), std::min(box.top, box.bottom),
                           std::max(box.left, box.right) + 1, std::max(box.top, box.bottom) + 1});
    // The stock objects go back before the brush is deleted, since a selected object must not be
    // deleted. Select also relies on them being in place when it first runs.
    recording_->SelectObject(Stock::WhiteBrush);
    recording_->SelectObject(Stock::BlackPen);
    recording_->DeleteObject(brush);
    if (EpsOn())
      if (Error e = EpsBackground(x1, y1, x2, y2)) return e;
  }
  // Zero tells Select that the stock objects are still selected, so the first one it replaces is
  // remembered and not deleted.
  savedPen_ = savedBrush_ = savedFont_ = 0;
  SyncAll();
  return {};
}

Error Lumaret::EndDraw() {
  Error e;
  if (recording_) {
    RestoreObjects();
    CloseRecording();
    // An EPS error is returned, but the picture is already finished and the window is still
    // repainted.
    if (EpsOn()) e = EpsEnd();
  }
  if (window_) window_->update();
  return e;
}

Error Lumaret::AppendDraw(float x1, float y1, float x2, float y2, float scaleFactor) {
  // An open recording becomes the picture, and so the base of the new one.
  if (recording_) CloseRecording();
  scaleFactor_ = scaleFactor;
  // Kept apart from frameRect_, which OpenRecording turns into hundredths of a millimetre, while
  // the old picture is placed in pixels.
  const metafile::RectL play = ScaledClient(scaleFactor);
  frameRect_ = play;
  // An empty rectangle leaves the old picture in place, unlike in StartDraw.
  if (Error e = StoreMapping(x1, y1, x2, y2, play)) return e;
  OpenRecording(play);
  if (!picture_.isEmpty()) {
    // The old picture goes in first, as an image of the new pixel frame.
    const QImage old = PictureImage(QSize(std::max(1, play.right), std::max(1, play.bottom)));
    recording_->StretchDIBits(play, old, Gdi::SrcCopy);
    picture_.clear();
  }
  // The objects of the closed recording are gone with it.
  savedPen_ = savedBrush_ = savedFont_ = 0;
  SyncAll();
  return {};
}

Error Lumaret::ChangeScale(float x1, float y1, float x2, float y2) {
  // Only the mapping changes: what is already recorded stays where it is, and later calls use the
  // new units.
  return StoreMapping(x1, y1, x2, y2, ScaledClient(scaleFactor_));
}

// On 400 pixels, x from 10 to 110 gives 4 pixels per unit. An empty width stops it after
// scaleLeft_ is stored, with the factors and sizes still the old ones.
Error Lumaret::StoreMapping(float x1, float y1, float x2, float y2, const metafile::RectL& pixels) {
  scaleLeft_ = x1;
  if (x2 == x1) return DivisionByZero();
  pixelsPerUnitX_ = static_cast<float>(pixels.right / (double(x2) - x1));
  scaleTop_ = y1;
  if (y2 == y1) return DivisionByZero();
  pixelsPerUnitY_ = static_cast<float>(pixels.bottom / (double(y2) - y1));
  scaleWidth_ = x2 - x1;
  scaleHeight_ = y2 - y1;
  return {};
}

void Lumaret::OpenRecording(const metafile::RectL& pixels) {
  // The frame in 0.01 mm of the screen, the reference device, from its size
  // in whole millimetres as the device reports it.
  const metafile::ReferenceDevice ref = metafile::ScreenReferenceDevice();
  // A 1920-pixel screen 480 mm wide makes 100 pixels 2500 units, or 25 mm. StartDraw passes
  // frameRect_ itself as pixels, so pixels must not be read after this assignment.
  frameRect_ = {0, 0, ClampToLong(ref.MillimetersX() * 100.0 / ref.pixelsX * pixels.right),
                ClampToLong(ref.MillimetersY() * 100.0 / ref.pixelsY * pixels.bottom)};
  recording_ = std::make_unique<metafile::EmfWriter>(frameRect_, ref, QStringLiteral("Lumaret Control"));
}

// --- Synchronisation -------------------------------------------------------

void Lumaret::Select(std::uint32_t handle, std::uint32_t stock, std::uint32_t& saved, std::uint32_t& current) {
  // The new object is selected before the old one is deleted, as GDI requires. A first call with
  // handle 1 stores the stock object in saved; a second with handle 2 deletes 1 and leaves saved
  // alone.
  recording_->SelectObject(handle);
  if (saved == 0) saved = stock;  // the recording's own object came out
  else if (current) recording_->DeleteObject(current);
  current = handle;
}

void Lumaret::SyncAll() {
  SyncPen();
  SyncBrush();
  SyncFont();
  SyncBackColor();
  SyncBackMode();
  SyncPolyFillMode();
  SyncDrawMode();
  SyncTextAlign();
}

void Lumaret::SyncPen() {
  if (!recording_) return;
  if (EpsOn()) EpsPen();
  const std::uint32_t pen = recording_->CreatePen(std::uint32_t(drawStyle_), drawWidth_, Translate(foreColor_));
  Select(pen, Stock::BlackPen, savedPen_, currentPen_);
  // GDI text takes its colour from here and not from the pen, so both have to follow foreColor_.
  recording_->SetTextColor(Translate(foreColor_));
}

void Lumaret::SyncBrush() {
  if (!recording_) return;
  std::uint32_t brush = 0;
  // A usable bitmap wins over every fill style except 1, which means no fill. A zero handle after
  // this falls through to the plain styles.
  if (fillStyleBitmap_ && fillStyle_ != 1 && fillStyleBitmap_->type() == Picture::Bitmap &&
      !fillStyleBitmap_->image().isNull())
    brush = recording_->CreatePatternBrush(fillStyleBitmap_->image());
  if (!brush) {
    const metafile::ColorRef c = Translate(fillColor_);
    // Hatch numbers start at 0 with fill style 2, so style 7 gives hatch 5.
    if (fillStyle_ == 0) brush = recording_->CreateBrush(Gdi::BsSolid, c, 0);
    else if (fillStyle_ == 1) brush = recording_->CreateBrush(Gdi::BsNull, c, 0);
    else brush = recording_->CreateBrush(Gdi::BsHatched, c, std::uint32_t(fillStyle_ - 2));
  }
  Select(brush, Stock::WhiteBrush, savedBrush_, currentBrush_);
}

metafile::LogFont Lumaret::RecordingFont() const {
  metafile::LogFont lf;
  const double dpiY = window_ ? window_->logicalDpiY() : 96;
  const double points = (font_ ? font_->Size() : 9) * double(scaleFactor_);
  // GDI reads a negative height as the character height without internal leading. 9 points at
  // scale factor 2 and 96 dpi give -24.
  lf.height = -static_cast<std::int32_t>(std::lround(points * dpiY / 72));
  // The angle is in tenths of a degree, rounded down: 45.25 degrees give 452.
  lf.escapement = static_cast<std::int32_t>(std::floor(double(fontRotation_) * 10));
  lf.weight = font_ ? font_->Weight() : 400;
  lf.italic = font_ && font_->Italic();
  lf.underline = font_ && font_->Underline();
  lf.strikeOut = font_ && font_->Strikethrough();
  lf.charSet = static_cast<std::uint8_t>(font_ ? font_->Charset() : 1);
  // A face name has 32 places in GDI, and the last is for the closing zero.
  const std::u16string name = (font_ ? font_->Name() : QString()).left(31).toStdU16String();
  for (std::size_t i = 0; i < name.size(); ++i) lf.faceName[i] = name[i];
  return lf;
}

void Lumaret::SyncFont() {
  if (!recording_) return;
  if (EpsOn()) EpsFont();
  const std::uint32_t font = recording_->CreateFont(RecordingFont());
  Select(font, Stock::SystemFont, savedFont_, currentFont_);
}

void Lumaret::SyncBackColor() {
  if (recording_) recording_->SetBkColor(Translate(backColor_));
}

void Lumaret::SyncBackMode() {
  if (recording_) recording_->SetBkMode(fontTransparent_ ? Gdi::Transparent : Gdi::Opaque);
}

void Lumaret::SyncPolyFillMode() {
  if (recording_) recording_->SetPolyFillMode(polyFillWinding_ ? Gdi::Winding : Gdi::Alternate);
}

void Lumaret::SyncDrawMode() {
  if (recording_) recording_->SetRop2(std::uint32_t(drawMode_));
}

std::uint32_t Lumaret::PathTextAlign() const {
  // The flag is added, not or-ed, so textAlign_ must not already contain it.
  return std::uint32_t(textAlign_) + (textUseCP_ ? std::uint32_t(Gdi::TaUpdateCp) : 0u);
}

void Lumaret::SyncTextAlign() {
  // The path's device context takes the same flags when its text is drawn.
  if (recording_) recording_->SetTextAlign(PathTextAlign());
}

void Lumaret::RestoreObjects() {
  if (!recording_) return;
  auto restore = [this](std::uint32_t& saved, std::uint32_t& current) {
    // The stock object goes back in before the created one is deleted. A zero saved means nothing
    // was selected, so a second call records nothing.
    if (saved) {
      recording_->SelectObject(saved);
      if (current) recording_->DeleteObject(current);
    }
    saved = current = 0;
  };
  restore(savedPen_, currentPen_);
  restore(savedBrush_, currentBrush_);
  restore(savedFont_, currentFont_);
}

// --- Fonts and properties --------------------------------------------------

void Lumaret::AttachFont(std::shared_ptr<Font> font) {
  // The cookie is valid only on the old font, so this comes before font_ changes. Otherwise
  // changes to a font the host still holds would go on reaching SyncFont.
  if (font_) font_->Disconnect(fontCookie_);
  font_ = std::move(font);
  fontCookie_ = 0;
  if (font_)
    fontCookie_ = font_->Connect([this](int) {
      if (!fontChangeSuppressed_) SyncFont();
    });
}

Error Lumaret::SetFont(const Variant& v) {
  auto object = v.toObject();
  // f does not own the font; the shared pointer made from object and f keeps it alive. Anything
  // that is not a font is refused and the old font stays.
  Font* f = Query<Font>(object.get());
  if (!f) return InvalidValue();
  // The font object is shared with the caller: it is the control's font.
  AttachFont(std::shared_ptr<Font>(object, f));
  SyncFont();
  return {};
}

Error Lumaret::ChangeFont(std::vector<Variant>& args) {
  // Without this, each property put could call SyncFont through the font's callback and record
  // another font; one call at the end is enough.
  fontChangeSuppressed_ = true;
  Error err;
  static const int ids[] = {FontDispId::Name, FontDispId::Size, FontDispId::Bold, FontDispId::Italic};
  for (std::size_t i = 0; i < 4 && i < args.size() && !err; ++i) {
    // An empty argument leaves its property as it is.
    if (args[i].isEmpty() || !font_) continue;
    std::vector<Variant> put{args[i]};
    Variant ignored;
    err = font_->InvokeEx(ids[i], InvokeKind::PropertyPut, put, ignored);
  }
  // Cleared before an error is returned, or later changes to the font would no longer reach the
  // recording.
  fontChangeSuppressed_ = false;
  if (err) return err;
  SyncFont();
  return {};
}

void Lumaret::SetFontRotation(double v) {
  if (!std::isfinite(v)) v = 0;  // no step brings a non-number into range
  if (v < 0 || v >= 360) {
    // The remainder keeps the sign: 725 gives 5, and -90 stays -90 until 360 makes it 270. A tiny
    // negative angle can round to exactly 360 in that addition, hence the second test.
    v = std::fmod(v, 360.0);
    if (v < 0) v += 360;
    if (v >= 360) v = 0;
  }
  fontRotation_ = static_cast<float>(v);
  // Narrowing to float can round a value just below 360 up to it.
  if (fontRotation_ >= 360) fontRotation_ = 0;
  SyncFont();
}

Error Lumaret::SetWindowShort(std::int16_t& field, const Variant& v, int low, int high) {
  const double d = v.toDouble();
  // Written as a negation so that a NaN fails too. The bounds are those that still round into 16
  // bits: -32768.5 becomes -32768, while 32767.5 would become 32768.
  if (!(d >= -32768.5 && d < 32767.5)) return Overflow();
  // Halves round to the even number in the default mode: 2.5 gives 2 and 3.5 gives 4. The field
  // changes only after the range check.
  const int n = static_cast<int>(std::nearbyint(d));
  if (n < low || n > high) return InvalidValue();
  field = static_cast<std::int16_t>(n);
  return {};
}

// --- The window --------------------------------------------------------------

void Lumaret::PaintPicture(QPainter& painter, const QRect& client) const {
  painter.fillRect(client, QColor::fromRgb(Translate(backColor_) & 0xFF, (Translate(backColor_) >> 8) & 0xFF,
                                           (Translate(backColor_) >> 16) & 0xFF));
  // The picture is stretched to the client area whatever size it was recorded at. Drawing still
  // being recorded does not show until it is closed.
  if (!picture_.isEmpty()) metafile::PlayEmf(painter, picture_, QRectF(client));
}

LumaretWindow::LumaretWindow(Lumaret* control) : control_(control) {
  setMouseTracking(true);  // moves without a button raise MouseMove too
  // The window takes the focus by click and by Tab; without it no key events arrive.
  setFocusPolicy(Qt::StrongFocus);
}

void LumaretWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (control_) control_->PaintPicture(p, rect());
}

}  // namespace lumaret
