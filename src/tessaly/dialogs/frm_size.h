// The output size dialog: the drawing and text sizes in percent at which a
// handed-back quantity sheet is placed (Param/KtRatio, Param/FontRatio).
#pragma once

#include "tessaly/dialogs/dialog_form.h"

namespace Tessaly {
class frmSize : public dlg::DialogForm {
  Q_OBJECT
 public:
  // The answer goes into `tag` (the main window's Tag): "OK" or "Cancel".
  explicit frmSize(QString* tag, QWidget* parent = nullptr);
  void Form_Load();
  void OKButton_Click() override;
  void CancelButton_Click() override;

  dlg::TextBox* txtZumen;
  dlg::TextBox* txtFont;

 private:
  // False after the range warning with the focus back in the box.
  bool CheckRange(dlg::TextBox* box);
  QString* tag_;
};
}  // namespace Tessaly
