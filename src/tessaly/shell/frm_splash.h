// The about box: edition logo, name and program version.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace Tessaly {
class frmSplash : public QDialog {
  Q_OBJECT
 public:
  explicit frmSplash(QWidget* parent = nullptr);
  void Form_Load();
  void ShowModal();

  QLabel* picLogo;
  QLabel* lblProductName[2];
  QLabel* lblVersion;
  QPushButton* Command1;
};
}  // namespace Tessaly
