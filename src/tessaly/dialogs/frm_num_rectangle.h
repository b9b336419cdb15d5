// The numeric input of an axis-parallel rectangle: base point, signed width
// and height.
#pragma once

#include "tessaly/dialogs/numeric_input.h"

namespace Tessaly {
class frmNumRectangle : public NumericForm {
  Q_OBJECT
 public:
  explicit frmNumRectangle(QWidget* parent = nullptr);
  void Form_Load();
  void OKButton_Click() override;

  dlg::TextBox *txtX1, *txtY1, *txtLengX, *txtLengY;

 protected:
  void Form_FirstPaint() override;
  void Form_Unload() override;
};
}  // namespace Tessaly
