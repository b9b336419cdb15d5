// The number boxes a1 to a30: their inputs over the quantity tab's figure,
// their buttons on the formula tab coloured by formula type, the typed
// values and the Enter that recomputes the boxes and walks on.
#include <QLabel>
#include <QTabWidget>

#include "kaltrin/sheet/frm_calculate.h"
#include "kaltrin/sheet/sheet_controls.h"
#include "kaltrin/sheet/sheet_values.h"
#include "platform/twips.h"

namespace Kaltrin {
using sheet::InputOverhang;
using sheet::NumberText;

unsigned frmCalculate::BoxColor(int formulaType) {
  return formulaType == 1 ? SheetColor::Assignment : formulaType == 2 ? SheetColor::Calculation : SheetColor::ButtonFace;
}

void frmCalculate::ConnectBoxes() {
  for (int n = 1; n <= 30; ++n) {
    sheet::TextBox* box = txtBtn[n];
    // Seven typed characters at most; a longer result set by the sheet shows whole.
    box->onKeyPress = [box](QChar& c) {
      if (box->text().size() - box->selectedText().size() >= 7) return false;
      if (c.isDigit() && c.unicode() < 128) return true;
      return c == '.' && !box->text().contains('.');
    };
    box->onKeyDown = [this, n](int key) { txtBtn_KeyDown(n, key); };
    box->onGotFocus = [box] { box->selectAll(); };
    box->onClick = [box] { box->selectAll(); };
    box->onMouseDown = [this, n] { LastClickedBox = static_cast<std::int16_t>(n); };
    box->onLostFocus = [this, n] { txtBtn_LostFocus(n); };
  }
}

void frmCalculate::ShowQuantityBoxes() { LayBoxInputs(1); }

void frmCalculate::LayBoxInputs(double zoom) {
  for (int n = 1; n <= 30; ++n) {
    const SheetBox& b = Boxes[n];
    sheet::TextBox* input = txtBtn[n];
    input->move(platform::TwipsToPx((b.Left - InputOverhang) / zoom), platform::TwipsToPx(b.Top / zoom));
    if (!b.Used) {
      input->clear();
      input->hide();
      continue;
    }
    input->show();
    input->raise();
    input->setEnabled(b.FormulaType == 0);
    input->setText(NumberText(b.FormulaType == 0 ? b.Value : b.Result));
  }
}

void frmCalculate::ShowFormulaBoxes() {
  for (int n = 1; n <= 30; ++n) {
    const SheetBox& b = Boxes[n];
    txtBtn[n]->setVisible(b.Used != 0);
    PlaceButton(n, b.Left, b.Top);
    sheet::SetBackColor(cmdTxt[n], BoxColor(b.FormulaType));
    const bool formula = !b.Formula.empty();
    txtBtn[n]->setEnabled(!formula);
    txtBtn[n]->setText(NumberText(formula ? b.Result : b.Value));
  }
}

void frmCalculate::StoreBoxValues() {
  for (int n = 1; n <= 30; ++n)
    if (Boxes[n].Used) Sheet.SetBoxValue(n, sheet::TextValue(txtBtn[n]->text()));
}

void frmCalculate::txtBtn_LostFocus(int n) { Sheet.SetBoxValue(n, sheet::TextValue(txtBtn[n]->text())); }

void frmCalculate::txtBtn_KeyDown(int n, int key) {
  if (key == 27) {
    txtBtn[n]->clear();
    return;
  }
  if (key != 13) return;
  EvaluateBoxFormulas();
  lblCalculate->setText(MakeDisplayFormula(-1));
  UpdateAnswer();
  Sheet.MarkSheetChanged();
  // On from the next box, round to a1, until the box the user clicked.
  for (int i = 1; i <= 30; ++i) {
    const int m = (n + i - 1) % 30 + 1;
    if (m == LastClickedBox) break;
    if (sheet::OwnVisible(txtBtn[m]) && txtBtn[m]->isEnabled()) {
      txtBtn[m]->setFocus();
      return;
    }
  }
  SSTab1->setFocus();
}

// 0 left, 1 right, 2 centre: the typed numbers, the boxes' inputs and the quantity alike.
void frmCalculate::SetAlignment(int alignment) {
  const Qt::Alignment a = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  Alignment = alignment;
  for (sheet::TextBox* box : txtNum) box->setAlignment(a | Qt::AlignVCenter);
  for (int n = 1; n <= 30; ++n) txtBtn[n]->setAlignment(a | Qt::AlignVCenter);
  lblAns->setAlignment(a | Qt::AlignVCenter);
}
}  // namespace Kaltrin
