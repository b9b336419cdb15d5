// The dimension style dialog: font, style and height of the dimension value,
// arrowhead size, extension-line overshoot and decimals (section Dimension);
// OK puts them into the engine and redraws the open drawing.
#pragma once

#include "tessaly/dialogs/dialog_form.h"
#include "tessaly/dialogs/font_style_frame.h"

namespace Tessaly {
// The font frame's controls are the dialog's own (cmbFontName, cmbFontStyle, txtSize).
class frmDlgDim : public dlg::DialogForm, public FontStyleFrame {
  Q_OBJECT
 public:
  explicit frmDlgDim(QWidget* parent = nullptr);
  void Form_Load();
  void OKButton_Click() override;

  dlg::TextBox* txtArrow;
  dlg::TextBox* txtAddline;
  QComboBox* cmbDigit;
};
}  // namespace Tessaly
