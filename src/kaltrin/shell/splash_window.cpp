// The about box.
#include "kaltrin/shell/splash_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/clock.h"

QString KaltrinVersionText() { return QString("Version %1.%2.%3").arg(3).arg(70).arg(0); }

frmSplash::frmSplash() {
  setObjectName("frmSplash");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new QGridLayout(this);
  auto* title = new QLabel("製品名：", this);
  lblProductName = new QLabel("vovodozivur", this);
  for (QLabel* l : {title, lblProductName}) l->setStyleSheet("color: blue; font-weight: bold");
  lblVersion = new QLabel(KaltrinVersionText(), this);
  cmdOK = new QPushButton("OK", this);
  grid->addWidget(title, 0, 0);
  grid->addWidget(lblProductName, 0, 1);
  grid->addWidget(lblVersion, 1, 1);
  grid->addWidget(cmdOK, 2, 1);
  connect(cmdOK, &QPushButton::clicked, this, [this] { close(); });
}

void frmSplash::Run() { platform::ShowModal(new frmSplash); }
