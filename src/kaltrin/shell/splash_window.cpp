// The about box.
#include "kaltrin/shell/splash_window.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "common/app_path.h"
#include "kaltrin/shell/dialog_window.h"
#include "platform/app_paths.h"
#include "platform/clock.h"

namespace Kaltrin {
namespace {

// The product's logo in the program folder; none when it is not installed.
QPixmap ProductLogo() {
  // The first name that yields a picture wins; a file that exists but cannot be decoded falls
  // through to the next.
  for (const char* name : {"Support\\Logo32.bmp", "Support\\LogoTessaly.bmp"}) {
    const QString path = platform::ResolvePath(QString::fromStdString(AppPath) + name);
    if (QFileInfo(path).isFile()) {
      QPixmap logo(path);
      if (!logo.isNull()) return logo;
    }
  }
  return {};
}

}  // namespace

// Each arg fills the lowest marker left, giving "Version 3.70.0".
QString KaltrinVersionText() { return QString("Version %1.%2.%3").arg(3).arg(70).arg(0); }

frmSplash::frmSplash() {
  setObjectName("frmSplash");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
  // Closing the window also frees it, so Run keeps no pointer and the window must be created with
  // new.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new QGridLayout(this);
  picLogo = new QLabel(this);
  picLogo->setObjectName("picLogo");
  // Without a logo the label is hidden, so it takes no room in the grid.
  if (const QPixmap logo = ProductLogo(); !logo.isNull()) picLogo->setPixmap(logo);
  else picLogo->hide();
  // The logo spans the three rows of column 0, beside the name, the version and the button.
  grid->addWidget(picLogo, 0, 0, 3, 1, Qt::AlignTop);
  auto* title = new QLabel("製品名：", this);
  lblProductName = new QLabel("vovodozivur", this);
  for (QLabel* l : {title, lblProductName}) l->setStyleSheet("color: blue; font-weight: bold");
  lblVersion = new QLabel(KaltrinVersionText(), this);
  cmdOK = new QPushButton("OK", this);
  grid->addWidget(title, 0, 1);
  grid->addWidget(lblProductName, 0, 2);
  grid->addWidget(lblVersion, 1, 2);
  grid->addWidget(cmdOK, 2, 2);
  // Sized for its texts, whatever the font.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  connect(cmdOK, &QPushButton::clicked, this, [this] { close(); });
  Module1::EnterPressesButtons(this, cmdOK);
}

void frmSplash::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Centred on showing rather than in the constructor, because the size follows from the layout
  // and its texts.
  Module1::CentreOnScreen(this);
}

void frmSplash::Run() { platform::ShowModal(new frmSplash); }
}  // namespace Kaltrin
