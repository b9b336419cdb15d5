/*
 * Takes a rectangle as a base point with width and height and adds it by two opposite corners. The
 * base point is preset from the rubber band once the command has left step 0, and the window stays
 * open after a draw. Closing gives up a rectangle begun on the canvas: the box band goes off, the
 * step returns to 0 and the prompt asks for the first corner again.
 */
#include "tessaly/dialogs/frm_num_rectangle.h"

#include <utility>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/canvas_ui.h"

namespace Tessaly {
using dlg::Keys;
using dlg::TextBox;

frmNumRectangle::frmNumRectangle(QWidget* parent)
    : NumericForm(parent, "frmNumRectangle", "数値入力-矩形", "NumRectangle") {
  txtX1 = new TextBox("txtX1", "0", Keys::Coordinate, this);
  txtY1 = new TextBox("txtY1", "0", Keys::Coordinate, this);
  txtLengX = new TextBox("txtLengX", "0", Keys::Coordinate, this);
  txtLengY = new TextBox("txtLengY", "0", Keys::Coordinate, this);
  Arrange({Frame("絶対座標", {{"基点X ：", txtX1}, {"基点Y ：", txtY1}}),
           Frame("長さ", {{"横幅：", txtLengX}, {"縦幅：", txtLengY}})});
  EnterChain({txtX1, txtY1, txtLengX, txtLengY, OKButton});
  for (TextBox* b : {txtX1, txtY1, txtLengX, txtLengY}) RoundOnLeave(b);
  Form_Load();
}

void frmNumRectangle::Form_Load() {
  PlaceWindow();
  Cad::Ui().SetPrompt("'矩形'  数値を入力して下さい。");
}

void frmNumRectangle::Form_FirstPaint() {
  if (Cad::Cmd.CmdStep != 0) {
    txtX1->setText(dlg::SingleText(Cad::Bands.RubberBand.X1));
    txtY1->setText(dlg::SingleText(Cad::Bands.RubberBand.Y1));
  }
  txtX1->setFocus();
}

void frmNumRectangle::OKButton_Click() {
  if (txtLengX->Value() == 0) {
    Refuse("横幅を 0以上にしてください。", windowTitle(), txtLengX);
    return;
  }
  if (txtLengY->Value() == 0) {
    Refuse("縦幅を 0以上にしてください。", windowTitle(), txtLengY);
    return;
  }
  float x1 = dlg::ToSingle(txtX1->Value()), y1 = dlg::ToSingle(txtY1->Value());
  float x2 = x1 + dlg::ToSingle(txtLengX->Value());
  float y2 = y1 + dlg::ToSingle(txtLengY->Value());
  // Each axis is sorted by itself, so a negative length extends the other way: base X 10 with
  // width -4 gives x1 6 and x2 10.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  AddAndDraw(x1, y1, x2, y2, 0, 0);
  txtX1->setFocus();
}

void frmNumRectangle::Form_Unload() {
  NumericForm::Form_Unload();
  Cad::Bands.BoxBandOn = 0;
  Cad::Cmd.CmdStep = 0;
  Cad::Ui().SetPrompt("'矩形'  始点のコーナーを指示して下さい。");
}
}  // namespace Tessaly
