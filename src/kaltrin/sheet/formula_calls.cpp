// The sheet's calls of the formula language over what its controls show:
// quantities and display forms of the name rows, the box recomputation,
// the formula types and the checks before a formula is registered.
#include <QLabel>
#include <QRadioButton>

#include "kaltrin/formula/formula.h"
#include "kaltrin/formula/formula_checks.h"
#include "kaltrin/sheet/frm_calculate.h"
#include "kaltrin/sheet/sheet_controls.h"
#include "kaltrin/sheet/sheet_values.h"
#include "platform/message_box.h"

namespace Kaltrin {
namespace F = Kaltrin::Formula;

namespace {

// Takes the texts as shown, without converting them. Boxes count from 1 on the form and from 0
// here, so txtBtn[1] fills BoxTexts[0]; txtNum[18] and txtNum[19] are the two lengths after the 18
// rows.
F::FormulaInputs Inputs(const frmCalculate& w) {
  F::FormulaInputs in;
  for (int n = 1; n <= 30; ++n) in.BoxTexts[n - 1] = w.txtBtn[n]->text().toStdString();
  for (int k = 0; k < 18; ++k) in.RowTexts[k] = w.txtNum[k]->text().toStdString();
  for (int j = 0; j < 2; ++j) in.LengthTexts[j] = w.txtNum[18 + j]->text().toStdString();
  return in;
}

// What the checks may refer to: which boxes are used and their formulas, which rows are numeric
// and which lengths are shown. No quantities are passed.
F::SheetShape Shape(const frmCalculate& w) {
  F::SheetShape s;
  for (int n = 1; n <= 30; ++n) s.Boxes[n - 1] = {w.Boxes[n].Used != 0, w.Boxes[n].Formula};
  for (int k = 0; k < 18; ++k) s.RowNumeric[k] = w.NameRows[k].IsNumeric == 1;
  for (int j = 0; j < 2; ++j) s.LengthShown[j] = w.Lengths[j].Shown == 1;
  return s;
}

// The row chosen on the quantity tab, -1 for none.
int ChosenRow(const frmCalculate& w) {
  // A hidden button may still be checked, so visibility is tested as well.
  for (int k = 0; k < 18; ++k)
    if (sheet::OwnVisible(w.optCalName[k]) && w.optCalName[k]->isChecked()) return k;
  return -1;
}

// An empty warning means that the check passed; otherwise the user sees the warning and the caller
// gets false.
bool Passes(const std::string& warning) {
  if (warning.empty()) return true;
  platform::MsgBox(QString::fromStdString(warning), platform::mb::OKOnly | platform::mb::Exclamation,
                   F::FormulaErrorTitle);
  return false;
}

}  // namespace

Kaltrin::Formula::FormulaInputs frmCalculate::ShownInputs() const { return Inputs(*this); }

QString frmCalculate::FormatQuantity(const QString& text) const {
  return QString::fromStdString(F::FormatQuantity(text.toStdString(), Digits()));
}

QString frmCalculate::MakeDisplayFormula(int k) {
  // A negative k asks for the chosen row. ChosenRow may itself return -1, hence the second test
  // before NameRows is indexed.
  if (k < 0) k = ChosenRow(*this);
  if (k < 0 || NameRows[k].Formula.empty()) return QString();
  return QString::fromStdString(F::MakeDisplayFormula(NameRows[k].Formula, Inputs(*this)));
}

QString frmCalculate::EvaluateNameFormula(int k) {
  return QString::fromStdString(F::EvaluateNameFormula(NameRows[k].Formula, Inputs(*this)));
}

void frmCalculate::UpdateAnswer() {
  // Cleared first, so the answer stays blank when no row is chosen.
  lblAns->clear();
  const int k = ChosenRow(*this);
  if (k < 0) return;
  lblAns->setText(FormatQuantity(QString::fromStdString(F::EvaluateNameFormula(NameRows[k].Formula, Inputs(*this)))));
}

void frmCalculate::EvaluateBoxFormulas() {
  std::array<bool, 30> placed{};
  for (int n = 1; n <= 30; ++n) placed[n - 1] = sheet::OwnVisible(txtBtn[n]);
  F::FormulaInputs in = Inputs(*this);
  // The new texts are read from the inputs after the call, and only the boxes whose numbers it
  // returns are rewritten.
  for (int n : Sheet.EvaluateBoxFormulas(placed, in)) txtBtn[n]->setText(QString::fromStdString(in.BoxTexts[n - 1]));
}

int frmCalculate::BoxFormulaType(const QString& text) const {
  QString bare = text;
  // Blanks do not affect the type: "a1 = 2" is judged as "a1=2".
  bare.remove(' ');
  return F::BoxFormulaType(bare.toStdString());
}

bool frmCalculate::CheckNameFormula(const QString& text) {
  return Passes(F::CheckNameFormula(text.toStdString(), Shape(*this)));
}

bool frmCalculate::CheckBoxFormula(const QString& text) { return Passes(F::CheckBoxFormula(text.toStdString())); }

bool frmCalculate::CheckBoxReferences(const QString& text) {
  return Passes(F::CheckBoxReferences(text.toStdString(), Shape(*this)));
}
}  // namespace Kaltrin
