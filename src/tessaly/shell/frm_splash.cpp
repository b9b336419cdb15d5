/*
 * Builds the about dialog once with placeholder texts, then fills in the edition's name, logo and
 * program version each time it is shown. Positions are given in twips and converted to pixels.
 * ShowModal runs Form_Load before the modal loop, so a change of EditionName between two showings
 * is picked up.
 */
#include "tessaly/shell/frm_splash.h"

#include <QFile>
#include <QFrame>
#include <QPainter>

#include "common/app_path.h"
#include "tessaly/store/app_globals.h"
#include "platform/app_paths.h"
#include "platform/clock.h"
#include "tessaly/dialogs/edition.h"
#include "platform/twips.h"

namespace Tessaly {
using platform::TwipsRect;
using platform::TwipsToPx;

namespace {

// The etched rule: a grey line with a white one of two pixels on it.
class EtchedRule : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // The order of the two lines matters: the two-pixel white pen centred on y = 1 covers rows 0 and
  // 1, and the grey line then repaints row 0, leaving grey above white. Drawn the other way round,
  // the white would hide the grey.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.drawLine(0, 1, width(), 1);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawLine(0, 0, width(), 0);
  }
};

}  // namespace

frmSplash::frmSplash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmSplash");
  setWindowTitle("のﾊﾞｰｼﾞｮﾝ情報");
  setFixedSize(TwipsToPx(7950), TwipsToPx(4935));
  auto* frame = new QFrame(this);
  frame->setObjectName("fraMainFrame");
  frame->setFrameShape(QFrame::Box);
  frame->setGeometry(TwipsRect(120, 0, 7740, 4830));

  picLogo = new QLabel(frame);
  picLogo->setObjectName("picLogo");
  picLogo->setGeometry(TwipsRect(390, 720, 600, 600));

  lblProductName[1] = new QLabel("製品名：", frame);
  lblProductName[1]->setFont(EditionFont(14.25, true));
  lblProductName[1]->setStyleSheet("color: rgb(0,0,255)");
  lblProductName[1]->move(TwipsToPx(1200), TwipsToPx(400));
  lblProductName[1]->adjustSize();

  lblProductName[0] = new QLabel("CAD", frame);
  QFont name = EditionFont(21.75, true);
  name.setFamilies({"Vineta BT", "DejaVu Serif", "Noto Serif CJK JP", "Serif"});
  lblProductName[0]->setFont(name);
  lblProductName[0]->setStyleSheet("color: rgb(0,128,0)");
  lblProductName[0]->move(TwipsToPx(1080), TwipsToPx(720));

  lblVersion = new QLabel("ﾊﾞｰｼﾞｮﾝ ： ", frame);
  lblVersion->setFont(EditionFont(12, true));
  lblVersion->move(TwipsToPx(4320), TwipsToPx(1320));

  auto* rule = new EtchedRule(frame);
  rule->setGeometry(TwipsToPx(360), TwipsToPx(3720), TwipsToPx(7080 - 360), 3);

  Command1 = new QPushButton("OK", frame);
  Command1->setObjectName("Command1");
  Command1->setGeometry(TwipsRect(5520, 4200, 1215, 375));
  Command1->setDefault(true);
  connect(Command1, &QPushButton::clicked, this, [this] { accept(); });
}

void frmSplash::Form_Load() {
  setWindowTitle(QString::fromStdString(EditionName) + "のﾊﾞｰｼﾞｮﾝ情報");
  // Drops the picture of an earlier showing, so an edition that is unknown, names no logo or lacks
  // its file shows none.
  picLogo->clear();
  if (const Edition* e = FindEdition(QString::fromStdString(EditionName)); e && *e->logo) {
    const QString path = platform::ResolvePath(QString::fromStdString(AppPath) + "Support\\" + e->logo);
    if (QFile::exists(path)) {
      QPixmap logo(path);
      picLogo->setPixmap(logo);
      // The label was laid out at 600 by 600 twips and would cut off a larger picture.
      picLogo->resize(logo.size());
    }
  }
  lblProductName[0]->setText(QString::fromStdString(EditionName));
  // The constructor leaves this label unsized, and a label does not grow with its text, so a long
  // name would be clipped.
  lblProductName[0]->adjustSize();
  lblVersion->setText(QString("ﾊﾞｰｼﾞｮﾝ ： ") + kProgramVersion);
  lblVersion->adjustSize();
}

void frmSplash::ShowModal() {
  Form_Load();
  platform::ShowModal(this);
}
}  // namespace Tessaly
