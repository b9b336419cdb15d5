/*
 * Takes a circle's centre and radius as typed numbers and adds the circle to the drawing. The
 * centre boxes are preset from the rubber band's first point when the command stands at step 1.
 * The draw button stores the figure, moves that point to the typed centre and sets the command
 * back to step 0, while the window stays open.
 */
#include "tessaly/dialogs/frm_num_circle.h"

#include "tessaly/store/cad_state.h"
#include "tessaly/store/canvas_ui.h"

namespace Tessaly {
using dlg::Keys;
using dlg::TextBox;

frmNumCircle::frmNumCircle(QWidget* parent) : NumericForm(parent, "frmNumCircle", "数値入力-円", "NumCircle") {
  txtX1 = new TextBox("txtX1", "0", Keys::Coordinate, this);
  txtY1 = new TextBox("txtY1", "0", Keys::Coordinate, this);
  txtR = new TextBox("txtR", "0", Keys::Decimal, this);
  Arrange({Frame("絶対座標", {{"中心点X ：", txtX1}, {"中心点Y ：", txtY1}, {"半径 ：", txtR}})});
  EnterChain({txtX1, txtY1, txtR, OKButton});
  for (TextBox* b : {txtX1, txtY1, txtR}) RoundOnLeave(b);
  Form_Load();
}

void frmNumCircle::Form_Load() {
  PlaceWindow();
  if (Cad::Ui().MainWindow()) {
    keptPrompt_ = Cad::Ui().Prompt();
    Cad::Ui().SetPrompt("'円'  数値を入力して下さい。");
  }
}

void frmNumCircle::Form_FirstPaint() {
  if (Cad::Cmd.CmdStep == 1) {
    txtX1->setText(dlg::SingleText(Cad::Bands.RubberBand.X1));
    txtY1->setText(dlg::SingleText(Cad::Bands.RubberBand.Y1));
  }
  // Before a centre is clicked the centre is typed first as well.
  txtX1->setFocus();
}

void frmNumCircle::OKButton_Click() {
  if (txtR->Value() == 0) {
    Refuse("半径を 0以上にしてください。", windowTitle(), txtR);
    return;
  }
  const float x = dlg::ToSingle(txtX1->Value()), y = dlg::ToSingle(txtY1->Value());
  const float r = dlg::ToSingle(txtR->Value());
  AddAndDraw(x, y, r, 0, 0, 0);
  Cad::Bands.RubberBand.X1 = x;
  Cad::Bands.RubberBand.Y1 = y;
  // With both bands off and the step at 0, the next circle can be typed at once or started afresh
  // on the canvas.
  Cad::Bands.LineBandOn = 0;
  Cad::Bands.CircleBandOn = 0;
  Cad::Cmd.CmdStep = 0;
  txtX1->setFocus();
}

void frmNumCircle::Form_Unload() {
  NumericForm::Form_Unload();
  Cad::Bands.BandRadius = 0;
  // The prompt kept at load belongs to the step at that time; after a draw the step is 0 and the
  // canvas waits for a new centre instead.
  Cad::Ui().SetPrompt(Cad::Cmd.CmdStep != 0 ? keptPrompt_ : QString("'円'  中心点を指示して下さい。"));
}
}  // namespace Tessaly
