// The add-drawing dialog: a DXF file the user picks, or the drawing the
// editor handed over under a typed name; answers in frmSelect::Tag.
#pragma once

#include <QWidget>

namespace Kaltrin {
class frmSelect;
}  // namespace Kaltrin
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Kaltrin {
class frmAddFile : public QWidget {
  Q_OBJECT
 public:
  explicit frmAddFile(frmSelect* owner);
  // Shows the dialog modally over the selection window.
  static void Run(frmSelect* owner);

  QRadioButton *optDxf, *optAdd;
  QLabel* lblName;
  QLineEdit* txtName;
  QPushButton *OKButton, *CancelButton;

  void OKButton_Click();
  void CancelButton_Click();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ChooseAdd(bool add);
  frmSelect* owner_;
};
}  // namespace Kaltrin
