// The name rows and the two lengths on the quantity, name setup and formula
// tabs: filling the tabs from the records, the check boxes, the typed
// numbers with their Enter walk, the decimals and the row choice.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "kaltrin/sheet/frm_calculate.h"
#include "kaltrin/sheet/sheet_controls.h"
#include "kaltrin/sheet/sheet_values.h"
#include "platform/list_controls.h"

namespace Kaltrin {
namespace {

// Record texts are std::string; fromStdString reads them as UTF-8, so Japanese names come through
// whole.
QString Q(const std::string& s) { return QString::fromStdString(s); }


// Digits and one point; the point is refused while the text holds one.
bool NumberKey(const QLineEdit* box, QChar c) {
  // isDigit also accepts full-width digits such as U+FF13; the limit of 128 keeps only 0 to 9.
  if (c.isDigit() && c.unicode() < 128) return true;
  return c == '.' && !box->text().contains('.');
}

// The own flag is used for visibility, but isEnabled also takes in a disabled parent, which would
// refuse the focus.
bool CanTakeFocus(const QWidget* w) { return sheet::OwnVisible(w) && w->isEnabled(); }

}  // namespace

// The position in the list is itself the result, so the order of cmbDigit's entries matters; with
// nothing chosen it is -1.
int frmCalculate::Digits() const { return cmbDigit->currentIndex(); }

void frmCalculate::ConnectNameRows() {
  for (int k = 0; k < 20; ++k) {
    // clicked comes from the user only, so the setChecked calls in ShowNameSetupTab do not run the
    // handler and do not mark the sheet changed.
    connect(chkName[k], &QCheckBox::clicked, this, [this, k] { chkName_Click(k); });
    // Only the 18 name rows switch number entry on and off; indexes 18 and 19 are the two lengths.
    if (k < 18) connect(chkNum[k], &QCheckBox::clicked, this, [this, k] { chkNum_Click(k); });
    sheet::TextBox* box = txtNum[k];
    box->onKeyPress = [box](QChar& c) { return NumberKey(box, c); };
    box->onKeyDown = [this, k](int key) { txtNum_KeyDown(k, key); };
    box->onGotFocus = [box] { box->selectAll(); };
    // A mouse press sets the cursor and drops the selection made on focus, so the release selects
    // the whole text again.
    box->onClick = [box] { box->selectAll(); };
    box->onLostFocus = [this, k] { txtNum_LostFocus(k); };
  }
  for (int k = 0; k < 18; ++k)
    connect(optCalName[k], &QRadioButton::clicked, this, [this, k] { optCalName_Click(k); });
  cmbDigit->onClick = [this] { cmbDigit_Click(); };
}

// Fills the tab from NameRows and Lengths. The formula and unit labels are emptied first, so they
// stay blank when no shown row is chosen at the end.
void frmCalculate::ShowQuantityTab() {
  lblCalculate->clear();
  lblUnitT0->clear();
  lblAns->clear();
  for (int k = 0; k < 18; ++k) {
    const auto& row = NameRows[k];
    if (row.Shown == 1) {
      optCalName[k]->setText(Q(row.Name));
      optCalName[k]->show();
      cmbAmass[k]->show();
      SelectMaterial(k, Q(row.Material));
      // The box gets its text even when the row takes no number; only its visibility depends on
      // IsNumeric.
      txtNum[k]->setVisible(row.IsNumeric == 1);
      txtNum[k]->setText(FormatQuantity(sheet::NumberText(row.Number)));
    } else {
      optCalName[k]->hide();
      cmbAmass[k]->hide();
      txtNum[k]->hide();
      txtNum[k]->clear();
    }
  }
  for (int j = 0; j < 2; ++j) {
    const auto& length = Lengths[j];
    if (length.Shown == 1) {
      lblName[j]->setText(Q(length.Name));
      lblName[j]->show();
      // The lengths follow the rows in txtNum: length 0 is txtNum[18] and length 1 is txtNum[19].
      txtNum[18 + j]->setText(FormatQuantity(sheet::NumberText(length.Value)));
      txtNum[18 + j]->show();
      if (j == 0) lblLunit->setText(Q(length.Unit));
    } else {
      lblName[j]->hide();
      txtNum[18 + j]->hide();
      txtNum[18 + j]->clear();
      if (j == 0) lblLunit->clear();
    }
  }
  ShowQuantityBoxes();
  for (int k = 0; k < 18; ++k) {
    // A hidden button can still be checked, so both are tested. The own flag serves here because
    // it does not depend on the tab page being on top.
    if (sheet::OwnVisible(optCalName[k]) && optCalName[k]->isChecked()) {
      lblCalculate->setText(MakeDisplayFormula(k));
      lblUnitT0->setText(Q(NameRows[k].Unit));
      break;
    }
  }
  DrawPicture(1, 0.9);
}

void frmCalculate::ShowNameSetupTab() {
  for (int k = 0; k < 20; ++k) {
    const bool shown = k < 18 ? NameRows[k].Shown == 1 : Lengths[k - 18].Shown == 1;
    chkName[k]->setChecked(shown);
    cmbName[k]->setEnabled(shown);
    SelectName(k, Q(k < 18 ? NameRows[k].Name : Lengths[k - 18].Name));
    // Lengths have no number switch to fill, so indexes 18 and 19 stop here.
    if (k >= 18) continue;
    chkNum[k]->setEnabled(shown);
    chkNum[k]->setChecked(NameRows[k].IsNumeric == 1);
    lblNum[k]->setVisible(NameRows[k].IsNumeric == 1);
  }
  DrawPicture(2, 0.9);
}

void frmCalculate::ShowFormulaTab() {
  for (int k = 0; k < 18; ++k) {
    const auto& row = NameRows[k];
    const bool shown = row.Shown == 1;
    optName[k]->setVisible(shown);
    if (shown) optName[k]->setText(Q(row.Name));
    // A row can be put into a formula only if it is shown and holds a number; a shown length needs
    // no such test.
    cmdCal[k]->setVisible(shown && row.IsNumeric == 1);
  }
  for (int j = 0; j < 2; ++j) {
    lblLength[j]->setText(Q(Lengths[j].Name));
    const bool shown = Lengths[j].Shown == 1;
    lblLength[j]->setVisible(shown);
    cmdCal[18 + j]->setVisible(shown);
    if (j == 0) optName[18]->setVisible(shown);
  }
  ShowFormulaBoxes();
  DrawPicture(3, 0.9);
}

// Changes the record and this tab's controls only; the quantity and formula tabs show the choice
// when they are next filled.
void frmCalculate::chkName_Click(int k) {
  Sheet.MarkSheetChanged();
  const bool on = chkName[k]->isChecked();
  cmbName[k]->setEnabled(on);
  sheet::SetBackColor(cmbName[k], on ? SheetColor::Window : SheetColor::ButtonFace);
  if (k < 18) {
    chkNum[k]->setEnabled(on);
    sheet::SetBackColor(lblNum[k], on ? SheetColor::Window : SheetColor::ButtonFace);
    Sheet.SetRowShown(k, on);
  } else {
    Sheet.SetLengthShown(k - 18, on);
  }
}

void frmCalculate::chkNum_Click(int k) {
  Sheet.MarkSheetChanged();
  lblNum[k]->setVisible(chkNum[k]->isChecked());
  Sheet.SetRowNumeric(k, chkNum[k]->isChecked());
}

// Esc empties only the text; the record is written when the focus leaves. Enter updates the
// formula and answer, then moves on.
void frmCalculate::txtNum_KeyDown(int k, int key) {
  if (key == 27) {
    txtNum[k]->clear();
    return;
  }
  if (key != 13) return;
  lblCalculate->setText(MakeDisplayFormula(-1));
  UpdateAnswer();
  Sheet.MarkSheetChanged();
  // From k = 4 the walk tries 5 to 19, so the lengths come after the rows, then a1 to a30, then
  // the tab strip. It does not go back to earlier rows.
  for (int i = k + 1; i < 20; ++i) {
    if (CanTakeFocus(txtNum[i])) {
      txtNum[i]->setFocus();
      return;
    }
  }
  for (int n = 1; n <= 30; ++n) {
    if (CanTakeFocus(txtBtn[n])) {
      txtBtn[n]->setFocus();
      return;
    }
  }
  SSTab1->setFocus();
}

void frmCalculate::txtNum_LostFocus(int k) {
  // The value is read from the formatted text, so the record and the box agree.
  const QString text = FormatQuantity(txtNum[k]->text());
  txtNum[k]->setText(text);
  const double value = sheet::TextValue(text);
  if (k < 18) Sheet.SetRowNumber(k, value);
  else Sheet.SetLengthValue(k - 18, value);
}

void frmCalculate::cmbDigit_Click() {
  Sheet.MarkSheetChanged();
  // Works on the shown texts and leaves the records alone, since setText does not run the focus
  // handler. An empty answer stays empty.
  for (sheet::TextBox* box : txtNum)
    if (sheet::OwnVisible(box)) box->setText(FormatQuantity(box->text()));
  if (!lblAns->text().isEmpty()) lblAns->setText(FormatQuantity(lblAns->text()));
}

void frmCalculate::optCalName_Click(int k) {
  lblCalculate->setText(MakeDisplayFormula(k));
  UpdateAnswer();
  lblUnitT0->setText(Q(NameRows[k].Unit));
}
}  // namespace Kaltrin
