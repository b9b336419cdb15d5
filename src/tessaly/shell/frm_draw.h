// The drawing window: the one canvas of the open drawing, shown as the main
// window's child, with its load, save question, unload and keys.
#pragma once

#include <QLabel>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "common/records.h"
#include "platform/surface.h"

class QMdiSubWindow;
namespace Tessaly {
class frmDraw;
frmDraw* ShowDrawWindow(const QString& caption);

class frmDraw : public QWidget {
  Q_OBJECT
 public:
  explicit frmDraw(QWidget* parent = nullptr);
  ~frmDraw() override;

  platform::Surface& surface() { return *surface_; }
  QMdiSubWindow* subWindow() const { return sub_; }

  // The caption: the drawing's full path ("Draw1.kzc" for a new one).
  QString Caption() const;
  void SetCaption(const QString& caption);

  void Form_Load();
  // The save question; false keeps the window open.
  bool Form_QueryUnload();
  void Form_Unload();
  void Form_KeyDown(int keyCode);
  // Button 1 left, 2 right, 4 middle; x, y in world units.
  void Form_MouseDown(int button, int shift, float x, float y);
  void Form_MouseMove(int button, int shift, float x, float y);
  void Form_MouseUp(int button, int shift, float x, float y);
  void TimerMouseDown_Timer();
  // A wheel turn over the canvas; 120 a notch, + away from the user.
  void Wheel(int delta);
  // Point filters: ortho to the command's reference point, grid snap.
  void ApplyOrtho(float& x, float& y) const;
  void SnapToGrid(float& x, float& y) const;
  // Object snap ("MOVE" or "DOWN"); true when it found a snap point.
  bool SnapToObject(float& x, float& y, const char* mode);
  void Form_DblClick();
  void EnableDrawingUI(bool enabled);

  // Asks, and closes the window when the answer allows it; false when the
  // window stays open.
  bool CloseDrawing();

  // Form variables shared by the event handlers.
  i16 ButtonDown = 0;
  float ZoomX1 = 0, ZoomY1 = 0, ZoomX2 = 0, ZoomY2 = 0;
  std::array<i16, 3> HitEntity{};
  std::array<i16, 2> HitText{};
  std::array<float, 201> CandX{}, CandY{};
  i16 CandCount = 0;
  i16 SnapPointNo = 0;

  // Object snap, hit tests, window selection, band read-outs and the
  // derived points of dimensions; they work in CandX/CandY from point 1.
  i16 SnapPointMarkNo = 0;  // number of the point carrying the snap marker (SnapPointNo: the taken one)
  float BestDist = 0, Aperture = 0;
  float LastLength = 0;  // the length the read-outs showed last
  // Under the pick point (16 pixels right of and below x, y): HitEntity[0]
  // (HitEntity[2] the outline segment), HitText[0]. "MOVE" passes over
  // selected items, "DOWN" takes all. True only when another item than the
  // one in the hover colour (element 1) was found and is now shown in it.
  bool HitTestEntity(float x, float y, const char* mode);
  bool HitTestText(float x, float y, const char* mode);
  // The screen cursor 16 pixels right and down, onto the pick point.
  void NudgeCursor();
  // Orders the corners in place and marks the entities and texts wholly inside.
  void SelectInWindow(float& x1, float& y1, float& x2, float& y2);
  // The marking alone, corners in order, nothing drawn: the texts it marked, in order.
  std::vector<i16> MarkInWindow(float left, float bottom, float right, float top);
  // The number of marked entities and texts into the main window's lblSelectNum.
  void CountSelection();
  // Angle and length, width and height, radius or axis of the figure drawn
  // from (x1, y1) to (x2, y2), into the main window's lblNum1 and lblNum2.
  void ShowBandReadouts(float x1, float y1, float x2, float y2);
  // A dimension of measured points 1, 2 and offset point 3: its outline
  // (measured point, the dimension line's two ends, measured point) into
  // points 1 to 4; its snap points 3 to 6 (the dimension line's ends, the
  // extension lines' outer ends).
  void 寸法線座標_線(float x1, float y1, float x2, float y2, float x3, float y3);
  void 寸法線座標_点(float x1, float y1, float x2, float y2, float x3, float y3);

  platform::Timer TimerMouseDown{500};
  QLabel* PicMove;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void DrawCommandStep(float x, float y);
  void MoveBands(float x, float y);
  void MovePlacement(float x, float y);
  // The zoom window, pan and centre clicks; true when the click was theirs.
  bool ViewPick(float x, float y);
  // The editing commands' clicks and moves by their pick phase.
  void EditingLeftClick(float x, float y);
  void EditingRightClick(float x, float y);
  void EditingMove(float x, float y);
  friend frmDraw* ShowDrawWindow(const QString& caption);
  std::unique_ptr<platform::Surface> surface_;
  QMdiSubWindow* sub_ = nullptr;
  QString caption_ = "Draw1.kzc";
  bool unloaded_ = false;
  int wheelRemainder_ = 0;
};

// The one drawing window while a drawing is open; null otherwise.
extern frmDraw* DrawForm;

// Creates, loads and shows the drawing window in the main window (the
// store is filled and the caption set by the caller).
frmDraw* ShowDrawWindow(const QString& caption);
}  // namespace Tessaly
