// Kaltrin's about box: the product logo, the product name and the
// program's version.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace Kaltrin {
class frmSplash : public QWidget {
  Q_OBJECT
 public:
  frmSplash();
  static void Run();
  QLabel *picLogo, *lblProductName, *lblVersion;
  QPushButton* cmdOK;

 protected:
  void showEvent(QShowEvent* e) override;
};

// "Version major.minor.revision".
QString KaltrinVersionText();
}  // namespace Kaltrin
