// The grid dialog: the snap steps and the grid spacing in x and y (section
// Scale); OK puts them into the engine and repaints a shown grid.
#pragma once

#include "tessaly/dialogs/dialog_form.h"

namespace Tessaly {
class frmDlgGrid : public dlg::DialogForm {
  Q_OBJECT
 public:
  explicit frmDlgGrid(QWidget* parent = nullptr);
  void Form_Load();
  void OKButton_Click() override;
  // False, after the warning with the box emptied and focused, for a step
  // the snap and the grid cannot walk.
  bool CheckStep(dlg::TextBox* box);

  dlg::TextBox* txtSnapX;
  dlg::TextBox* txtSnapY;
  dlg::TextBox* txtGridX;
  dlg::TextBox* txtGridY;

 protected:
  void Form_FirstPaint() override {}
};

// True when `extent` (0: not known) would hold more than a million steps.
bool StepTooSmall(float step, float extent);
}  // namespace Tessaly
