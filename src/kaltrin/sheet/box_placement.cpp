// Placing the number boxes on the formula tab's figure: the position mode,
// dragging a box button onto the figure or back to its palette cell, and
// aligning the placed boxes to the grid of half and quarter buttons.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "kaltrin/sheet/frm_calculate.h"
#include "kaltrin/sheet/sheet_controls.h"
#include "platform/twips.h"

namespace Kaltrin {
namespace {

// Picture3 and the palette in twips of the frame, as the frame lays them out.
constexpr double PictureLeft = 240, PictureTop = 360, PictureWidth = 7815, PictureHeight = 5895;
constexpr double ButtonWidth = 480, ButtonHeight = 230;

double ButtonLeft(const QWidget* b) { return b->property("LeftTw").toDouble(); }
double ButtonTop(const QWidget* b) { return b->property("TopTw").toDouble(); }

bool TouchesPicture(double left, double top) {
  return PictureLeft <= left + ButtonWidth && PictureTop <= top + ButtonHeight && left <= PictureLeft + PictureWidth &&
         top <= PictureTop + PictureHeight;
}

// The grid step: whole steps, a remainder above one half rounding up.
double Align(double position, double step) {
  const double q = position / step;
  double n = std::floor(q);
  if (q - n > 0.5) n += 1;
  return std::floor(step * n + 0.5);
}

}  // namespace

void frmCalculate::PlaceButton(int n, double left, double top) {
  cmdTxt[n]->setProperty("LeftTw", left);
  cmdTxt[n]->setProperty("TopTw", top);
  cmdTxt[n]->move(platform::TwipsToPx(left), platform::TwipsToPx(top));
}

void frmCalculate::ConnectPlacement() {
  for (int n = 1; n <= 30; ++n) {
    sheet::DragButton* b = cmdTxt[n];
    PlaceButton(n, Boxes[n].Left, Boxes[n].Top);
    b->onDragStart = [this, n](QPoint grab) {
      PointX = static_cast<float>(platform::PxToTwips(grab.x()));
      PointY = static_cast<float>(platform::PxToTwips(grab.y()));
      Sheet.MarkSheetChanged();
      if (DragBox == 0) DragBox = static_cast<std::int16_t>(n);
    };
    b->onDrop = [this](QPoint global) {
      const QPoint inFrame = fraCmdPos->mapFromGlobal(global);
      QWidget* target = fraCmdPos->childAt(inFrame);
      if (target == Picture3) {
        const QPoint p = Picture3->mapFromGlobal(global);
        DropOnPicture(platform::PxToTwips(p.x()), platform::PxToTwips(p.y()));
        return;
      }
      for (int t = 1; t <= 30; ++t) {
        if (target != cmdTxt[t]) continue;
        const QPoint p = cmdTxt[t]->mapFromGlobal(global);
        DropOnButton(t, platform::PxToTwips(p.x()), platform::PxToTwips(p.y()));
        return;
      }
      if (!target && fraCmdPos->rect().contains(inFrame)) {
        ReturnToPalette(DragBox);
        return;
      }
      // Dropped anywhere else: the drag ends and the next one starts afresh.
      DragBox = 0;
    };
  }
  connect(cmdMove, &QPushButton::clicked, this, [this] { cmdMove_Click(); });
  connect(cmdGrid, &QPushButton::clicked, this, [this] { cmdGrid_Click(); });
}

void frmCalculate::cmdMove_Click() {
  txtCal->clear();
  for (QRadioButton* o : optCalType) {
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
  }
  RefreshFormulaEditor();
  for (int n = 1; n <= 30; ++n) {
    cmdTxt[n]->setEnabled(true);
    cmdTxt[n]->DragAutomatic = true;
  }
  DragBox = 0;
}

void frmCalculate::DropOnPicture(double x, double y) {
  Sheet.MarkSheetChanged();
  const int k = DragBox;
  if (k < 1 || k > 30) return;
  const double left = PictureLeft + x - PointX, top = PictureTop + y - PointY;
  Sheet.PlaceBox(k, static_cast<float>(left), static_cast<float>(top));
  DragBox = 0;
}

void frmCalculate::DropOnButton(int t, double x, double y) {
  Sheet.MarkSheetChanged();
  const int k = DragBox;
  if (k < 1 || k > 30) return;
  const double left = ButtonLeft(cmdTxt[t]) + x - PointX, top = ButtonTop(cmdTxt[t]) + y - PointY;
  PlaceButton(k, left, top);
  // The target's rectangle as it stands now: the new place when it is the dragged one.
  if (TouchesPicture(ButtonLeft(cmdTxt[t]), ButtonTop(cmdTxt[t]))) {
    Sheet.PlaceBox(k, static_cast<float>(left), static_cast<float>(top));
  } else {
    ReturnToPalette(k);
  }
  DragBox = 0;
}

void frmCalculate::ReturnToPalette(int k) {
  Sheet.MarkSheetChanged();
  if (k < 1 || k > 30) return;
  Sheet.ReturnBoxToPalette(k);
  DragBox = 0;
}

void frmCalculate::cmdGrid_Click() {
  const double sx = ButtonWidth / 4, sy = ButtonHeight / 2;
  for (int k = 1; k <= 30; ++k) {
    if (!Boxes[k].Used) continue;
    const double left = Align(ButtonLeft(cmdTxt[k]), sx), top = Align(ButtonTop(cmdTxt[k]), sy);
    Sheet.MoveBox(k, static_cast<float>(left), static_cast<float>(top));
  }
  Sheet.MarkSheetChanged();
}
}  // namespace Kaltrin
