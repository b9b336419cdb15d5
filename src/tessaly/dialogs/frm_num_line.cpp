/*
 * Enters a line, or the next segment of a polyline, by numbers. The end point is held in three
 * forms, and leaving a box recomputes the other forms from the one just typed. The draw button
 * reads the absolute boxes, then turns the end point into the next start point, so that figures
 * can be chained without closing the window. The rubber band's first point brings the start in at
 * first paint and takes the new one out after each draw.
 */
#include "tessaly/dialogs/frm_num_line.h"

#include <cmath>

#include "common/cad_shared.h"
#include "tessaly/store/cad_state.h"
#include "common/calsub.h"
#include "tessaly/store/canvas_ui.h"

namespace Tessaly {
using dlg::Keys;
using dlg::TextBox;

// Index 0 belongs to the line window, index 1 to the polyline window.
NumLineForm::Group NumLineForm::returnGroup_[2] = {Group::None, Group::None};

namespace {

constexpr double kPi = 3.14159265358979;

float SingleValue(const TextBox* box) { return dlg::ToSingle(box->Value()); }
QString Rounded3(float v) { return dlg::SingleText(CalSub::RoundDecimal(v, 3)); }
QString Rounded3(double v) { return dlg::DoubleText(CalSub::RoundDecimal(v, 3)); }

}  // namespace

NumLineForm::NumLineForm(QWidget* parent, bool polyline)
    : NumericForm(parent, polyline ? "frmNumPolyLine" : "frmNumLine",
                  polyline ? "数値入力-連続線" : "数値入力-直線", polyline ? "NumPolyLine" : "NumLine"),
      polyline_(polyline) {
  auto box = [this](const char* name, Keys keys) { return new TextBox(name, "0", keys, this); };
  txtX1 = box("txtX1", Keys::Coordinate);
  txtY1 = box("txtY1", Keys::Coordinate);
  txtX2 = box("txtX2", Keys::Coordinate);
  txtY2 = box("txtY2", Keys::Coordinate);
  txtX3 = box("txtX3", Keys::Coordinate);
  txtY3 = box("txtY3", Keys::Coordinate);
  txtAngle = box("txtAngle", Keys::Decimal);
  txtLeng = box("txtLeng", Keys::Decimal);

  const QString x2 = polyline ? "X ：" : "2点目X ：", y2 = polyline ? "Y ：" : "2点目Y ：";
  QLabel* absolute[4];
  QLabel* relative[2];
  QGroupBox* fAbsolute =
      Frame("絶対座標", {{"1点目X ：", txtX1}, {"1点目Y ：", txtY1}, {x2, txtX2}, {y2, txtY2}}, absolute);
  QGroupBox* fRelative = Frame("相対座標", {{x2, txtX3}, {y2, txtY3}}, relative);
  QGroupBox* fAngle = Frame("角度/長さ", {{"角度°：", txtAngle}, {"長 さ   ：", txtLeng}});
  // The labels come back in the order in which the rows were given to Frame.
  lblX1 = absolute[0], lblY1 = absolute[1], lblX2 = absolute[2], lblY2 = absolute[3];
  lblX3 = relative[0], lblY3 = relative[1];
  Arrange({fAbsolute, fRelative, fAngle});
  if (polyline) {
    // The segment starts where the polyline is: no start point to type.
    for (QWidget* w : {static_cast<QWidget*>(txtX1), static_cast<QWidget*>(txtY1)}) {
      // Hidden, the two boxes still hold the start point, which the calculations below go on
      // reading.
      w->setVisible(false);
      w->setEnabled(false);
    }
    lblX1->setVisible(false);
    lblY1->setVisible(false);
  }

  const int kind = polyline ? 1 : 0;
  // `kind` is captured by value because the handlers run long after the constructor has returned.
  auto toOK = [kind](Group g) { return [g, kind] { returnGroup_[kind] = g; }; };
  EnterChain({txtX1, txtY1, txtX2, txtY2});
  OnEnter(txtY2, OKButton, toOK(Group::Absolute));
  OnEnter(txtX3, txtY3);
  OnEnter(txtY3, OKButton, toOK(Group::Relative));
  // Enter in the angle box already notes Angle although it leads to the length box; Enter there
  // overwrites the note with Length.
  OnEnter(txtAngle, txtLeng, toOK(Group::Angle));
  OnEnter(txtLeng, OKButton, toOK(Group::Length));
  for (TextBox* b : {txtX1, txtY1, txtX2, txtY2, txtX3, txtY3}) OnLeave(b, [this, b] { LeavePoint(b); });
  for (TextBox* b : {txtAngle, txtLeng}) OnLeave(b, [this, b] { LeaveAngleOrLength(b); });
  Form_Load();
}

void NumLineForm::Form_Load() {
  PlaceWindow();
  if (Cad::Ui().MainWindow()) {
    keptPrompt_ = Cad::Ui().Prompt();
    Cad::Ui().SetPrompt(polyline_ ? "'連続線'  数値を入力して下さい。" : "'直線'  数値を入力して下さい。");
  }
}

void NumLineForm::Form_FirstPaint() {
  if (!polyline_ && Cad::Cmd.CmdStep != 1) {
    // No start point yet: it is typed first.
    txtX1->setFocus();
    return;
  }
  // The end point begins on the start point, which agrees with the zeros that the offset, angle
  // and length boxes were created with.
  const QString x = dlg::SingleText(Cad::Bands.RubberBand.X1), y = dlg::SingleText(Cad::Bands.RubberBand.Y1);
  txtX1->setText(x);
  txtX2->setText(x);
  txtY1->setText(y);
  txtY2->setText(y);
  txtX3->setFocus();
}

// Rounds the box being left and carries its value across on the same axis. A new start leaves the
// end where it is and changes the offset: with end X 15, a start X of 4 gives offset 11. A new
// offset moves the end: start X 4 with offset 6 gives end X 10.
void NumLineForm::LeavePoint(TextBox* box) {
  const float v = CalSub::RoundDecimal(SingleValue(box), 3);
  box->setText(dlg::SingleText(v));
  if (box == txtX1) txtX3->setText(dlg::SingleText(SingleValue(txtX2) - v));
  else if (box == txtY1) txtY3->setText(dlg::SingleText(SingleValue(txtY2) - v));
  else if (box == txtX2) txtX3->setText(dlg::SingleText(v - SingleValue(txtX1)));
  else if (box == txtY2) txtY3->setText(dlg::SingleText(v - SingleValue(txtY1)));
  else if (box == txtX3) txtX2->setText(dlg::SingleText(SingleValue(txtX1) + v));
  else if (box == txtY3) txtY2->setText(dlg::SingleText(SingleValue(txtY1) + v));
  // Comes last because it reads the absolute end point, which an offset box has only just changed.
  UpdateAngleLength();
}

void NumLineForm::LeaveAngleOrLength(TextBox* box) {
  // 360 itself is accepted. On a refusal the early return leaves the end point and the offset as
  // they were.
  if (box == txtAngle && box->Value() > 360) {
    box->clear();
    Refuse("0 ～ 360 の間の数値を入力してください。", "数値入力", box);
    return;
  }
  box->setText(Rounded3(box->Value()));
  // The order matters: UpdateRelative subtracts the start from the end point that
  // EndFromAngleLength has just written.
  EndFromAngleLength();
  UpdateRelative();
}

// Goes from the start point by the length in the direction of the angle: start 10, 20 with angle
// 90 and length 5 gives 10, 25. Rounding to 3 decimals also drops the tiny remainder that the
// cosine of 90 degrees leaves.
void NumLineForm::EndFromAngleLength() {
  const double a = txtAngle->Value() * kPi / 180;
  const double length = txtLeng->Value();
  txtX2->setText(Rounded3(txtX1->Value() + length * std::cos(a)));
  txtY2->setText(Rounded3(txtY1->Value() + length * std::sin(a)));
}

void NumLineForm::UpdateRelative() {
  txtX3->setText(Rounded3(SingleValue(txtX2) - SingleValue(txtX1)));
  txtY3->setText(Rounded3(SingleValue(txtY2) - SingleValue(txtY1)));
}

// The absolute boxes must be current before this call, since both results come from them. Offsets
// of 3 and 4 give length 5.
void NumLineForm::UpdateAngleLength() {
  const float dx = SingleValue(txtX2) - SingleValue(txtX1);
  const float dy = SingleValue(txtY2) - SingleValue(txtY1);
  txtAngle->setText(dlg::SingleText(Cad::AngleDeg(dx, dy, 3)));
  txtLeng->setText(Rounded3(std::hypot(static_cast<double>(dx), static_cast<double>(dy))));
}

void NumLineForm::OKButton_Click() {
  // The leave handlers keep the length in step with the two points, so 0 means that they coincide
  // and there is nothing to draw.
  if (txtLeng->Value() == 0) {
    Warn("長さを 0以上にしてください。", windowTitle());
    return;
  }
  const float x1 = SingleValue(txtX1), y1 = SingleValue(txtY1);
  const float x2 = SingleValue(txtX2), y2 = SingleValue(txtY2);
  if (polyline_) {
    ++Cad::Cmd.CmdStep;
    // Raised before the add: if PolySegNo was 2, this segment is handed over with number 3.
    ++Cad::Cmd.PolySegNo;
    AddAndDraw(x1, y1, x2, y2, Cad::Cmd.PolySegNo, 0);
  } else {
    AddAndDraw(x1, y1, x2, y2, 0, 0);
  }
  // Both ends of the band move to the new end point, so the next figure starts there with no
  // length.
  Cad::Bands.RubberBand.X1 = Cad::Bands.RubberBand.X2 = x2;
  Cad::Bands.RubberBand.Y1 = Cad::Bands.RubberBand.Y2 = y2;
  // The end boxes keep their text, so start and end now coincide and the zeros set below fit them.
  txtX1->setText(txtX2->text());
  txtY1->setText(txtY2->text());
  for (TextBox* b : {txtX3, txtY3, txtAngle, txtLeng}) b->setText("0");
  // A reference, so that the reset to None below reaches the static array. A later press that was
  // not reached by Enter then finds None and leaves the focus alone.
  Group& group = returnGroup_[polyline_ ? 1 : 0];
  TextBox* back = group == Group::Absolute ? txtX2
                  : group == Group::Relative ? txtX3
                  : group == Group::Angle    ? txtAngle
                  : group == Group::Length   ? txtLeng
                                             : nullptr;
  group = Group::None;
  if (back) back->setFocus();
}

void NumLineForm::Form_Unload() {
  NumericForm::Form_Unload();
  Cad::Ui().SetPrompt(keptPrompt_);
}
}  // namespace Tessaly
