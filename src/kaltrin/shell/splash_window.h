// Kaltrin's about box: the product name and the program's version.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

class frmSplash : public QWidget {
  Q_OBJECT
 public:
  frmSplash();
  static void Run();
  QLabel *lblProductName, *lblVersion;
  QPushButton* cmdOK;
};

// "Version major.minor.revision".
QString KaltrinVersionText();
