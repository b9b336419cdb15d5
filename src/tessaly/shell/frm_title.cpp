/*
 * Shows a borderless picture window and holds the caller in an event loop until a timer ends it.
 * The flag loaded_ carries the state: Form_Load sets it and starts the timer, Timer1_Timer clears
 * it, ShowModal waits on it and closeEvent refuses to close while it is set. ShowModal returns
 * with the window hidden, not destroyed.
 */
#include "tessaly/shell/frm_title.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>

#include "common/app_path.h"
#include "tessaly/store/app_globals.h"
#include "platform/app_paths.h"
#include "tessaly/dialogs/edition.h"
#include "platform/twips.h"

namespace Tessaly {
using platform::TwipsRect;
using platform::TwipsToPx;

frmTITLE::frmTITLE(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
  setObjectName("frmTITLE");
  setFixedSize(TwipsToPx(9555), TwipsToPx(6225));
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(0, 0, width(), height());
  Image1->setScaledContents(true);
  lblVersion = new QLabel("Version ", this);
  lblVersion->setObjectName("lblVersion");
  lblVersion->setAttribute(Qt::WA_TranslucentBackground);
  QFont f = EditionFont(12, true);
  lblVersion->setFont(f);
  lblVersion->move(TwipsToPx(4680), TwipsToPx(4680));
  Timer1.onTimer = [this] { Timer1_Timer(); };
}

void frmTITLE::Form_Load() {
  const Edition* e = FindEdition(QString::fromStdString(EditionName));
  if (e) {
    const QString path = platform::ResolvePath(QString::fromStdString(AppPath) + e->titlePicture);
    if (QFile::exists(path)) Image1->setPixmap(QPixmap(path));
    if (EditionName == "Tessaly") lblVersion->move(TwipsToPx(4680), TwipsToPx(4980));
  }
  lblVersion->setText(QString("Version ") + kProgramVersion);
  lblVersion->adjustSize();
  // Has to be set before ShowModal starts waiting, or the wait would end at once.
  loaded_ = true;
  Timer1.SetEnabled(true);
}

void frmTITLE::Timer1_Timer() {
  // Stopping the timer here makes it fire once per showing.
  Timer1.SetEnabled(false);
  loaded_ = false;
  hide();
}

void frmTITLE::ShowModal() {
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
  Form_Load();
  setWindowModality(Qt::ApplicationModal);
  show();
  platform::PumpEventsUntil([this] { return !loaded_; });
  Timer1.SetEnabled(false);
  hide();
}

// Only the timer closes the title screen.
void frmTITLE::closeEvent(QCloseEvent* e) {
  if (loaded_) e->ignore();
  else e->accept();
}

// Keeps Escape from QDialog's own handler, which would hide the window without a close event while
// ShowModal went on waiting.
void frmTITLE::keyPressEvent(QKeyEvent* e) { e->ignore(); }
}  // namespace Tessaly
