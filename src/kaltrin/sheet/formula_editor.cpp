// The formula editor of the formula tab: the kind and row choice, the
// keyboard filter, the keypad, the reference and box buttons, and 確定.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "kaltrin/shell/sheet_helpers.h"
#include "kaltrin/sheet/formula_keys.h"
#include "kaltrin/sheet/frm_calculate.h"
#include "kaltrin/sheet/sheet_controls.h"
#include "platform/list_controls.h"

namespace Kaltrin {
namespace {

// Picture3's right edge in twips of its frame: box buttons left of it stand on the figure.
constexpr double PictureRight = 240 + 7815;

// Qt does not let the checked button of an exclusive group be unchecked, so exclusiveness is
// lifted for the moment.
void Unchoose(QRadioButton* o) {
  o->setAutoExclusive(false);
  o->setChecked(false);
  o->setAutoExclusive(true);
}

}  // namespace

void frmCalculate::ConnectEditor() {
  for (int i = 0; i < 2; ++i)
    connect(optCalType[i], &QRadioButton::clicked, this, [this, i] { optCalType_Click(i); });
  for (int k = 0; k < 19; ++k) connect(optName[k], &QRadioButton::clicked, this, [this, k] { optName_Click(k); });
  for (int e = 0; e < 24; ++e) connect(cmdKey[e], &QPushButton::clicked, this, [this, e] { cmdKey_Click(e); });
  for (int k = 0; k < 20; ++k) connect(cmdCal[k], &QPushButton::clicked, this, [this, k] { cmdCal_Click(k); });
  for (int n = 1; n <= 30; ++n) connect(cmdTxt[n], &QPushButton::clicked, this, [this, n] { cmdTxt_Click(n); });
  connect(cmdWrite, &QPushButton::clicked, this, [this] { cmdWrite_Click(); });
  // Letters are brought to the case the formulas use before the test, so A is entered as a and l
  // as L, while b is refused.
  txtCal->onKeyPress = [](QChar& c) {
    if (c == 'A') c = 'a';
    else if (c == 'N') c = 'n';
    else if (c == 'l') c = 'L';
    return QString("0123456789./*-+^()= anL").contains(c);
  };
  txtCal->onKeyDown = [this](int key) {
    if (key == 27) txtCal->clear();
  };
  txtCal->onGotFocus = [this] { txtCal->end(false); };
  // Only enables. Emptying the text leaves the button as it was, and code that fills the box but
  // wants the button off must disable it after setText.
  connect(txtCal, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!text.isEmpty()) cmdWrite->setEnabled(true);
  });
}

// Shows the editor's state from the chosen kind and row. Everything starts disabled and is opened
// again step by step, so it can be called after any change of choice.
void frmCalculate::RefreshFormulaEditor() {
  lblCalName->setText("算式：");
  txtCal->setEnabled(false);
  sheet::SetBackColor(txtCal, SheetColor::ButtonFace);
  lblUnitT2->setEnabled(false);
  cmbUnit->setEnabled(false);
  const bool nameKind = optCalType[0]->isChecked(), boxKind = optCalType[1]->isChecked();
  // With no kind chosen, as after cmdMove_Click, the whole editor is closed and the keypad hidden.
  if (!nameKind && !boxKind) {
    fraName[2]->setEnabled(false);
    cmdWrite->setEnabled(false);
    for (int k = 0; k < 19; ++k) optName[k]->setEnabled(false);
    for (int k = 0; k < 20; ++k) cmdCal[k]->setEnabled(false);
    for (QLabel* l : lblLength) l->setEnabled(false);
    for (QPushButton* key : cmdKey) key->hide();
    DragBox = 0;
    return;
  }
  for (QPushButton* key : cmdKey) key->show();
  fraName[2]->setEnabled(nameKind);
  for (int k = 0; k < 19; ++k) optName[k]->setEnabled(nameKind);
  for (int k = 0; k < 20; ++k) cmdCal[k]->setEnabled(nameKind);
  for (QLabel* l : lblLength) l->setEnabled(nameKind);
  if (nameKind) {
    cmdWrite->setEnabled(false);
    for (int k = 0; k < 18; ++k) {
      if (!sheet::OwnEnabled(optName[k]) || !optName[k]->isChecked()) continue;
      const auto& row = NameRows[k];
      lblCalName->setText("算式：(" + QString::fromStdString(row.Name) + ")");
      txtCal->setEnabled(true);
      sheet::SetBackColor(txtCal, SheetColor::Window);
      txtCal->setText(QString::fromStdString(row.Formula));
      // Comes after setText, whose textChanged handler may already have enabled the button; a row
      // without a formula starts with it off.
      cmdWrite->setEnabled(!row.Formula.empty());
      lblUnitT2->setEnabled(true);
      cmbUnit->setEnabled(true);
      // A row without a unit takes the one the list now shows. Otherwise the list follows the row,
      // and a unit that FindUnit does not find leaves the list as it is.
      if (row.Unit.empty()) Sheet.SetRowUnit(k, cmbUnit->currentText().toStdString());
      else if (const int i = FindUnit(QString::fromStdString(row.Unit)); i >= 0) cmbUnit->setCurrentIndex(i);
      break;
    }
    // The last choice has no formula: the text box keeps its disabled state from the top and only
    // the unit can be changed, shown from the first length.
    if (sheet::OwnVisible(optName[18]) && optName[18]->isChecked()) {
      cmdWrite->setEnabled(false);
      txtCal->clear();
      lblUnitT2->setEnabled(true);
      cmbUnit->setEnabled(true);
      if (const int i = FindUnit(QString::fromStdString(Lengths[0].Unit)); i >= 0) cmbUnit->setCurrentIndex(i);
    }
  } else {
    txtCal->setEnabled(true);
    sheet::SetBackColor(txtCal, SheetColor::Window);
  }
  for (int n = 1; n <= 30; ++n) {
    // Only boxes standing on the figure can be referred to. The limit is 240 + 7815 = 8055 twips:
    // a left edge at 8055 still counts, one at 8056 does not.
    cmdTxt[n]->setEnabled(cmdTxt[n]->property("LeftTw").toDouble() <= PictureRight);
    // A press must act as a click that enters the box in the formula; cmdMove_Click turns dragging
    // on.
    cmdTxt[n]->DragAutomatic = false;
  }
  DragBox = 0;
}

void frmCalculate::optCalType_Click(int) {
  txtCal->clear();
  cmdWrite->setEnabled(false);
  RefreshFormulaEditor();
}

void frmCalculate::optName_Click(int) {
  RefreshFormulaEditor();
  // The box stays disabled for the length choice, which then gets no focus.
  if (txtCal->isEnabled()) txtCal->setFocus();
}

namespace {

// Clicking a button takes the focus from the text box; this returns it with the cursor at the end
// and nothing selected, so typing goes on there.
void FocusAtEnd(QLineEdit* box) {
  box->setFocus();
  box->end(false);
}

}  // namespace

void frmCalculate::cmdKey_Click(int e) {
  if (!sheet::OwnEnabled(txtCal)) {
    Beep();
    return;
  }
  const QString key = cmdKey[e]->text(), t = txtCal->text();
  const bool boxKind = optCalType[1]->isChecked();
  if (key == "BS") {
    txtCal->setText(FormulaKeys::Backspace(t, boxKind));
  } else if (key == "AC") {
    txtCal->clear();
    // Clearing does not enable the button through textChanged, yet an emptied formula must be
    // confirmable: that is how cmdWrite_Click removes a box's formula.
    if (!t.isEmpty()) cmdWrite->setEnabled(true);
  } else if (FormulaKeys::KeyAccepted(t, key, boxKind)) {
    txtCal->setText(t + key);
  } else {
    Beep();
  }
  FocusAtEnd(txtCal);
}

void frmCalculate::cmdCal_Click(int k) {
  if (!sheet::OwnEnabled(txtCal)) {
    Beep();
    return;
  }
  if (FormulaKeys::ReferenceAccepted(txtCal->text())) txtCal->setText(txtCal->text() + cmdCal[k]->text());
  else Beep();
  FocusAtEnd(txtCal);
}

void frmCalculate::cmdTxt_Click(int n) {
  if (!sheet::OwnEnabled(txtCal)) {
    Beep();
    return;
  }
  const QString t = txtCal->text();
  if (optCalType[1]->isChecked()) {
    const SheetBox& box = Boxes[n];
    if (t.isEmpty()) {
      // On an empty line a box with a formula of type 1 or 2 loads it and is remembered for
      // clearing. Any other box begins a new definition, so box 5 gives "a5=".
      if (box.FormulaType == 1 || box.FormulaType == 2) {
        txtCal->setText(QString::fromStdString(box.Formula));
        LoadedBoxFormula = static_cast<std::int16_t>(n);
      } else {
        txtCal->setText(QString("a%1=").arg(n));
      }
      FocusAtEnd(txtCal);
      return;
    }
    const int eq = t.indexOf('=');
    // The part before the equals sign names the box being defined, "a5 " for "a5=a1+"; without an
    // equals sign it is the whole text. A box whose name occurs there is refused, so a formula
    // cannot refer to its own box.
    const QString head = (eq < 0 ? t : t.left(eq)) + " ";
    if (head.contains(QString::fromStdString(box.Name)) || box.FormulaType == 2) {
      Beep();
      FocusAtEnd(txtCal);
      return;
    }
  }
  if (FormulaKeys::ReferenceAccepted(t)) txtCal->setText(t + cmdTxt[n]->text());
  else Beep();
  FocusAtEnd(txtCal);
}

void frmCalculate::cmdWrite_Click() {
  Sheet.MarkSheetChanged();
  // Only half-width blanks are trimmed and dropped; a full-width one is part of the text.
  const std::string typed = txtCal->text().toStdString();
  // Two forms are needed: " a1 = 2 " gives t1 "a1 = 2", which is stored for a box, and t0 "a1=2",
  // used for the empty test and the reference check.
  const QString t1 = QString::fromStdString(Module1::TrimLeadingBlanks(Module1::TrimTrailingBlanks(typed)));
  const QString t0 = QString::fromStdString(Module1::StripBlanks(t1.toStdString()));
  if (optCalType[0]->isChecked()) {
    // If the check fails, the text and the chosen row stay as they are for correction.
    if (CheckNameFormula(t1)) {
      for (int k = 0; k < 18; ++k) {
        if (!optName[k]->isChecked()) continue;
        Sheet.SetRowFormula(k, txtCal->text().toStdString(), cmbUnit->currentText().toStdString());
        txtCal->clear();
        // Unchecked before the refresh, which would otherwise find the row still chosen and load
        // its formula again.
        Unchoose(optName[k]);
        RefreshFormulaEditor();
        break;
      }
    }
  } else if (optCalType[1]->isChecked()) {
    // Confirming an empty line removes the formula of the box it was loaded from; with no box
    // loaded nothing is removed.
    if (t0.isEmpty() && LoadedBoxFormula >= 1) {
      Sheet.ClearBoxFormula(LoadedBoxFormula);
      cmdWrite->setEnabled(false);
    } else if (!t0.isEmpty() && CheckBoxReferences(t0) && CheckBoxFormula(t1)) {
      // Counts down so that the longer number is tried first: "a12=..." also starts with "a1" and
      // would go to box 1 if counted up.
      for (int n = 30; n >= 1; --n) {
        if (!t1.startsWith(QString("a%1").arg(n))) continue;
        Sheet.SetBoxFormula(n, t1.toStdString(), static_cast<std::int16_t>(BoxFormulaType(t1)));
        txtCal->clear();
        cmdWrite->setEnabled(false);
        break;
      }
    }
  }
  // Forgotten after each press, so a later empty line cannot clear a box loaded for an earlier
  // one.
  LoadedBoxFormula = 0;
}
}  // namespace Kaltrin
