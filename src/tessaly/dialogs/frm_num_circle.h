// The numeric input of a circle: centre and radius.
#pragma once

#include "tessaly/dialogs/numeric_input.h"

namespace Tessaly {
class frmNumCircle : public NumericForm {
  Q_OBJECT
 public:
  explicit frmNumCircle(QWidget* parent = nullptr);
  void Form_Load();
  void OKButton_Click() override;

  dlg::TextBox *txtX1, *txtY1, *txtR;

 protected:
  void Form_FirstPaint() override;
  void Form_Unload() override;

 private:
  QString keptPrompt_;
};
}  // namespace Tessaly
