// The text style dialog: font, style and height that new texts start with,
// and the size at which texts go into DXF files (section Font).
#pragma once

#include "tessaly/dialogs/dialog_form.h"
#include "tessaly/dialogs/font_style_frame.h"

namespace Tessaly {
// The font frame's controls are the dialog's own (cmbFontName, cmbFontStyle, txtSize).
class frmDlgFont : public dlg::DialogForm, public FontStyleFrame {
  Q_OBJECT
 public:
  explicit frmDlgFont(QWidget* parent = nullptr);
  void Form_Load();
  void OKButton_Click() override;
  void txtOut_LostFocus();

  dlg::TextBox* txtOut;
};
}  // namespace Tessaly
