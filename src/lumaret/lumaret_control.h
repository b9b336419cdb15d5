// The metafile drawing control Lumaret: records drawing calls in user units
// into an enhanced metafile, shows, plays, copies, saves and loads it. Hosts
// reach it only through its dispatch interface (class LumaretControl.Lumaret).
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "com_objects.h"
#include "emf_writer.h"

namespace lumaret {

using platform::com::Error;
using platform::com::Variant;

class LumaretWindow;

// Identity of the library and the class.
inline constexpr const char* kProgId = "LumaretControl.Lumaret";
inline constexpr const char* kClassId = "{6E1B3A52-2C4D-4F7A-9B18-4C55A0D3E701}";
inline constexpr const char* kTypeLibId = "{6E1B3A52-2C4D-4F7A-9B18-4C55A0D3E700}";
inline constexpr const char* kTypeLibVersion = "1.1";

class Lumaret : public platform::com::Dispatch, public platform::com::PersistPropertyBag {
 public:
  Lumaret();
  ~Lumaret() override;
  Lumaret(const Lumaret&) = delete;
  Lumaret& operator=(const Lumaret&) = delete;

  // Live instances, for the library's DllCanUnloadNow.
  static int Instances();

  Variant Invoke(int dispid, platform::com::InvokeKind kind, const std::vector<Variant>& args) override;
  Error InvokeEx(int dispid, platform::com::InvokeKind kind, std::vector<Variant>& args, Variant& result) override;
  int GetIdOfName(const QString& name) const override;
  void* QueryInterface(platform::com::Iid iid) override;

  void InitNew() override;
  Error Load(platform::com::PropertyBag& bag) override;
  Error Save(platform::com::PropertyBag& bag) override;

  // Called by the window.
  void PaintPicture(QPainter& painter, const QRect& client) const;
  void RaiseEvent(int dispid, std::vector<Variant>& args) { events_.Fire(dispid, args); }

 private:
  friend class Dispatcher;

  // Recording and user units.
  Error StartDraw(float x1, float y1, float x2, float y2, float scaleFactor);
  void EndDraw();
  Error AppendDraw(float x1, float y1, float x2, float y2, float scaleFactor);
  Error ChangeScale(float x1, float y1, float x2, float y2);
  // The user rectangle onto the given pixels; division by zero for an empty one.
  Error StoreMapping(float x1, float y1, float x2, float y2, const metafile::RectL& pixels);
  void OpenRecording(const metafile::RectL& pixels);
  Error UserToPixelX(double x, std::int32_t* out) const;
  Error UserToPixelY(double y, std::int32_t* out) const;
  Error Device(double x, double y, metafile::PointL* out) const;
  Error DeviceBox(double x1, double y1, double x2, double y2, metafile::RectL* out) const;
  Error PixelsFromX(double x, std::int32_t* out) const;
  Error PixelsFromY(double y, std::int32_t* out) const;
  QSize ClientSize() const;
  metafile::RectL ScaledClient(double factor) const;
  void CloseRecording();
  void SyncPen();
  void SyncBrush();
  void SyncFont();
  void SyncBackColor();
  void SyncBackMode();
  void SyncPolyFillMode();
  void SyncDrawMode();
  void SyncTextAlign();
  void SyncAll();
  void RestoreObjects();
  void Select(std::uint32_t handle, std::uint32_t stock, std::uint32_t& saved, std::uint32_t& current);
  metafile::LogFont RecordingFont() const;

  // Line and shape primitives, texts and markers.
  Error DrawLine(float x1, float y1, float x2, float y2);
  Error DrawLineTo(float x, float y);
  Error DrawMoveTo(float x, float y);
  Error DrawBox(std::uint32_t kind, float x1, float y1, float x2, float y2);
  Error DrawRoundRect(float x1, float y1, float x2, float y2, float x3, float y3);
  Error DrawCircle(float x, float y, float radius, float arcStart, float arcEnd, float ratio, bool pie);
  Error DrawArcFamily(std::uint32_t kind, float x1, float y1, float x2, float y2, float xr1, float yr1, float xr2,
                      float yr2);
  Error DrawPixel(float x, float y, const Variant& color);
  Error FloodFill(float x, float y, std::int32_t color, std::uint32_t mode);
  Error DrawText(float x, float y, const QString& text);
  Error DrawMarker(float x, float y, float sizeX, std::int32_t type);
  Error DrawMarkers(float sizeX, std::int32_t type);
  Error DrawPointsPolygon(const std::vector<float>& xs, const std::vector<float>& ys);

  // Playback, clipboard and picture files.
  void Play(const Variant& target);
  void PlayGetRect(const Variant& window);
  void Copy();
  void CopyBitmap();
  Error SaveFile(const QString& fileName);
  Error SaveBitmap(const QString& fileName);
  Error LoadFile(const QString& fileName);
  Error DrawPicture(const Variant& picture, float x1, float y1, float x2, float y2, const Variant& rop,
                    const Variant& stretchMode);
  QImage PictureImage(QSize size) const;

  // Properties.
  Error SetWindowShort(std::int16_t& field, const Variant& v, int low, int high);
  void SetFontRotation(double v);
  Error SetFont(const Variant& v);
  Error ChangeFont(std::vector<Variant>& args);
  void AttachFont(std::shared_ptr<platform::com::Font> font);
  metafile::ColorRef Translate(std::int32_t oleColor) const;
  std::shared_ptr<platform::com::Font> WindowFont() const;

  QPointer<LumaretWindow> window_;
  platform::com::ConnectionPoint events_;

  // The control's own state.
  QString epsFileName_;
  QByteArray picture_;                                 // the finished picture; empty for none
  std::unique_ptr<metafile::EmfWriter> recording_;     // open while recording
  float scaleLeft_ = 0, scaleTop_ = 0, scaleBottom_ = 0, scaleWidth_ = 0, scaleHeight_ = 0;
  float pixelsPerUnitX_ = 0, pixelsPerUnitY_ = 0, scaleFactor_ = 0;
  float pixelsPerPointX_ = 0, pixelsPerPointY_ = 0;
  metafile::RectL frameRect_;
  std::int32_t playRect_[4] = {0, 0, 0, 0};
  std::int32_t textAlign_ = 0;
  bool polyFillWinding_ = false, dataClear_ = false, textUseCP_ = false, backFill_ = false;
  float fontRotation_ = 0;
  std::int32_t oleDragMode_ = 0;
  std::shared_ptr<platform::com::Picture> fillStyleBitmap_;
  bool fontChangeSuppressed_ = false;
  std::uint32_t savedPen_ = 0, savedBrush_ = 0, savedFont_ = 0;
  std::uint32_t currentPen_ = 0, currentBrush_ = 0, currentFont_ = 0;
  std::shared_ptr<platform::com::Font> font_;
  int fontCookie_ = 0;
  // The point list the point-list primitives and markers draw from.
  std::vector<float> pointX_, pointY_;

  // The window's properties.
  std::int32_t foreColor_ = 0, fillColor_ = 0, backColor_ = 0xFFFFFF;
  std::int16_t drawStyle_ = 0, drawMode_ = 13, fillStyle_ = 1, drawWidth_ = 1;
  std::int16_t borderStyle_ = 1, appearance_ = 1, oleDropMode_ = 0, scaleMode_ = 1;
  bool enabled_ = true, fontTransparent_ = true;
};

// The control's window, placed by the host on its own window.
class LumaretWindow : public QWidget {
 public:
  explicit LumaretWindow(Lumaret* control);
  void Detach() { control_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  Lumaret* control_;
  bool pressed_ = false;
};

}  // namespace lumaret
