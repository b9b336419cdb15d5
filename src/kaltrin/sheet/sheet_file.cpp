// The sheet window and its structure file: the sheet read whole at load,
// the sheet section and the figure texts saved back whole by the save sequence.
#include <QCheckBox>

#include "kaltrin/shell/sheet_helpers.h"
#include "kaltrin/sheet/frm_calculate.h"
#include "kaltrin/sheet/sheet_controls.h"
#include "kaltrin/sheet/sheet_values.h"
#include "platform/app_paths.h"
#include "platform/list_controls.h"

namespace Kaltrin {
namespace {

std::string NativePath(const QString& path) { return platform::ResolvePath(path).toStdString(); }


}  // namespace

bool frmCalculate::ReadStructureFile() { return Sheet.ReadSheet(NativePath(SheetPath())); }

// Reads the controls back into the records. Row names and materials are not read here, since their
// combos store them on choice or leaving.
void frmCalculate::TakeShownValues() {
  for (int k = 0; k < 18; ++k) {
    Sheet.SetRowShown(k, chkName[k]->isChecked());
    // A row that is not shown keeps its old number and numeric flag.
    if (!chkName[k]->isChecked()) continue;
    Sheet.SetRowNumeric(k, chkNum[k]->isChecked());
    // A row without number entry is stored as 0, whatever its hidden box holds.
    Sheet.SetRowNumber(k, chkNum[k]->isChecked() ? sheet::TextValue(txtNum[k]->text()) : 0);
  }
  for (int j = 0; j < 2; ++j) {
    Sheet.SetLengthShown(j, chkName[18 + j]->isChecked());
    Sheet.SetLengthName(j, cmbName[18 + j]->currentText().toStdString());
    Sheet.SetLengthValue(j, sheet::TextValue(txtNum[18 + j]->text()));
  }
}

bool frmCalculate::WriteStructureFile() {
  // An unchanged sheet is saved from its records, without a round trip through the displayed
  // texts.
  if (SheetModified) TakeShownValues();
  return Sheet.Save(NativePath(SheetPath()));
}

void frmCalculate::LoadFigureTexts() {
  auto& s = Picture4->surface();
  Module1::FitPictureScale(s, FigureHead.MinX, FigureHead.MinY, FigureHead.MaxX, FigureHead.MaxY, 0.9);
  // A surface without width gives 0 instead of a division by zero.
  EditWorldPerPixel = s.PixelWidth() > 0 ? s.ScaleWidth / s.PixelWidth() : 0;
  Sheet.ReadTexts(NativePath(SheetPath()));
  // Slots count from 1; the first one marked End closes the list.
  for (int i = 1; i <= 100 && FigureTexts[i].State != TextSlotState::End; ++i) {
    // The box is worked out on a copy, and only its two sizes go back through Sheet.
    FigureTextSlot estimate = FigureTexts[i];
    SetTextBox(estimate);
    Sheet.SetTextBox(i, estimate.BoxX, estimate.BoxY);
  }
}
}  // namespace Kaltrin
