// The metafile drawing control Lumaret: records drawing calls in user units
// into an enhanced metafile (and, while an EPS file name is set, into an EPS
// file beside it), shows, plays, copies, saves and loads it, and raises the
// mouse, key and drag events of its window. Hosts reach it only through its
// dispatch interface (class LumaretControl.Lumaret).
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "platform/com_objects.h"
#include "platform/metafile/emf_writer.h"
#include "platform/metafile/gdi_path.h"
#include "lumaret/lumaret_eps.h"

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
  friend class LumaretWindow;

  // The members by identifier, before the EPS file's write errors join in.
  Error Member(int dispid, platform::com::InvokeKind kind, std::vector<Variant>& args, Variant& result);

  // Recording and user units.
  Error StartDraw(float x1, float y1, float x2, float y2, float scaleFactor);
  Error EndDraw();
  Error AppendDraw(float x1, float y1, float x2, float y2, float scaleFactor);
  Error ChangeScale(float x1, float y1, float x2, float y2);
  // The user rectangle onto the given pixels; division by zero for an empty one.
  Error StoreMapping(float x1, float y1, float x2, float y2, const metafile::RectL& pixels);
  void OpenRecording(const metafile::RectL& pixels);
  Error UserToPixelX(double x, std::int32_t* out) const;
  Error UserToPixelY(double y, std::int32_t* out) const;
  Error Device(double x, double y, metafile::PointL* out) const;
  Error DeviceBox(double x1, double y1, double x2, double y2, metafile::RectL* out) const;
  // The two corners of a box through one of the point mappings.
  using PointMapping = Error (Lumaret::*)(double x, double y, metafile::PointL* out) const;
  Error BoxOf(PointMapping point, double x1, double y1, double x2, double y2, metafile::RectL* out) const;
  Error PixelsFromX(double x, std::int32_t* out) const;
  Error PixelsFromY(double y, std::int32_t* out) const;
  // Groups, unit conversions and text extents.
  void WriteGroupComment(std::uint32_t type);
  float PixelsToX(std::int32_t pixels) const;
  float PixelsToY(std::int32_t pixels) const;
  float IsotropicX(float y) const;
  float IsotropicY(float x) const;
  Error TextExtent(const QString& text, bool width, float* out) const;
  // Window pixels in the unit of ScaleMode, along x or y.
  double WindowUnits(double pixels, bool alongX) const;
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
  std::uint32_t PathTextAlign() const;

  // The point list and the figures drawn over it.
  void ClearData();
  Error AddData(const std::vector<Variant>& values);
  void InsertData(std::int32_t index, float x, float y);
  void RemoveData(std::int32_t index);
  void GrowPoints();
  Error DrawPointList(std::uint32_t kind);

  // Paths.
  void BeginPath();
  void EndPath();
  void CloseFigure();
  void FlattenPath();
  enum PathOperation { Stroke = 1, Fill = 2, Clip = 4 };
  Error PathOperation(int operations, std::int32_t mode = 0);
  Error SelectClipPath(std::int32_t mode);
  Error EpsReplayPath(int operations, std::int32_t mode);

  // EPS output.
  bool EpsOn() const { return eps_.IsOpen(); }
  Error UserToEpsY(double y, std::int32_t* out) const;
  Error EpsPoint(double x, double y, metafile::PointL* out) const;
  Error EpsBox(double x1, double y1, double x2, double y2, metafile::RectL* out) const;
  metafile::PointL EpsOfDevice(metafile::PointL p) const;
  void EpsOpenFile();
  Error EpsHeader(float x1, float y1, float x2, float y2);
  Error EpsBackground(float x1, float y1, float x2, float y2);
  Error EpsEnd();
  void EpsFlush();
  void EpsOpenPath();
  void EpsContinueFrom(metafile::PointL deviceFrom);
  void EpsSetColor(std::int32_t color);
  void EpsPen();
  void EpsFill();
  void EpsFillAndStroke();
  void EpsFont();
  double EpsFontSize() const;
  void EpsBoxPath(const metafile::RectL& box);
  void EpsRectangle(const metafile::RectL& box);
  void EpsPolygon(const std::vector<metafile::PointL>& points);
  enum class ArcKind { Open, Chord, Pie };
  void EpsArc(const metafile::RectL& box, metafile::PointL start, metafile::PointL end, bool continued, ArcKind kind);
  void EpsCurves(const std::vector<QPointF>& points, int segments, float cx, float cy);
  void EpsEllipse(const metafile::RectL& box);
  void EpsRoundRect(metafile::RectL box, std::int32_t w, std::int32_t h);
  Error EpsText(float x, float y, const QString& text);

  // Events of the window and drag and drop.
  void StartOleDrag();
  void ApplyOleDropMode();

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
  // Kept in double precision so that the EPS sizes carry no rounding noise.
  double pixelsPerPointX_ = 0, pixelsPerPointY_ = 0;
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
  // EPS output: the file, whether line drawing still owes its stroke (and
  // under which pen style it was drawn), whether a path bracket is open, and
  // the state last written.
  EpsFile eps_;
  bool strokePending_ = false, pathOpen_ = false;
  std::int32_t strokeStyle_ = 0;
  struct {
    std::int32_t lineWidth = -1, drawStyle = -1, color = -1;
    QByteArray fontLine;
  } epsCache_;
  // The path the EPS output reads back, drawn beside the recording's.
  metafile::GdiPath pathDc_;
  bool dragPending_ = false;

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
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // Raises a mouse event with the button, the shift state and the position
  // in the window's unit.
  void RaiseMouse(int event, int button, Qt::KeyboardModifiers modifiers, QPointF position);
  // Raises a drag-over or drop event and answers the drop with the effect
  // the host leaves.
  void RaiseDrop(QDropEvent* e, int state);

  Lumaret* control_;
  bool pressed_ = false;
  std::shared_ptr<platform::com::DataObject> dropData_;  // what is being dragged over the window
  QPointF dropPosition_;
};

}  // namespace lumaret
