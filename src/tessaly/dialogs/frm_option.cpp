/*
 * Shows the background colour and the choice of application on two tabs and keeps them in the
 * settings. Form_Load checks radio buttons, and their toggled signals run the same handlers as a
 * click, which set the picture, ChosenBack and the enabled boxes. The constructor must therefore
 * make its connections before it calls Form_Load. The OK button saves the choices and applies a
 * changed colour, while the current tab is stored at unload.
 */
#include "tessaly/dialogs/frm_option.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "tessaly/store/cad_state.h"
#include "tessaly/output/canvas.h"
#include "platform/file_dialog.h"
#include "tessaly/store/canvas_ui.h"
#include "tessaly/engine/property_combos.h"
#include "platform/settings.h"

namespace Tessaly {
MonitorPicture::MonitorPicture(QWidget* parent) : QWidget(parent) {
  setObjectName("imgBack");
  // The painting uses fixed coordinates within 160 by 140, so the layout must not stretch the
  // widget.
  setFixedSize(160, 140);
}

// In the picture's own coordinates. The white area and the black cover picColor both take their
// place from here, which keeps them on top of each other.
QRect MonitorPicture::CanvasRect() const { return QRect(34, 36, 92, 52); }

void MonitorPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Stand and case.
  p.setPen(QColor(64, 64, 64));
  p.setBrush(QColor(192, 192, 192));
  p.drawRect(60, 112, 40, 10);
  p.drawRect(40, 122, 80, 8);
  p.drawRoundedRect(10, 8, 140, 104, 6, 6);
  // The screen with the editor's window: title bar, toolbar, canvas.
  p.setBrush(QColor(0, 128, 128));
  p.drawRect(20, 16, 120, 88);
  p.setBrush(QColor(212, 208, 200));
  p.drawRect(26, 20, 108, 78);
  p.setBrush(QColor(0, 0, 128));
  p.drawRect(26, 20, 108, 8);
  p.setBrush(Qt::white);
  // An outlined rectangle covers one pixel more than its size to the right and below, so 91 by 51
  // is passed to fill the 92 by 52 area.
  p.drawRect(CanvasRect().adjusted(0, 0, -1, -1));
  p.setPen(QColor(0, 0, 0));
  // Both sample figures lie inside the canvas area, so picColor hides them when it is shown.
  p.drawLine(44, 76, 80, 48);
  p.drawEllipse(QPoint(100, 62), 12, 12);
}

frmOption::frmOption(QWidget* parent) : DialogForm(parent, "frmOption", "オプション", false) {
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName("SSTab1");

  // Created without a parent; addTab hands the page to the tab widget, which owns it from then on.
  auto* view = new QWidget;
  auto* back = new QGroupBox("背景の色", view);
  auto* backRow = new QHBoxLayout(back);
  auto* choices = new QVBoxLayout;
  // Radio buttons with the same parent exclude each other, so this pair works apart from the pair
  // on the second tab.
  optWhite = new QRadioButton("白　色(&W)", back);
  optWhite->setObjectName("optWhite");
  optBlack = new QRadioButton("黒　色(&B)", back);
  optBlack->setObjectName("optBlack");
  choices->addWidget(optWhite);
  choices->addWidget(optBlack);
  choices->addStretch();
  imgBack = new MonitorPicture(back);
  // As a child of the picture it is painted above it, and showing or hiding it is all that the
  // colour change needs.
  picColor = new QFrame(imgBack);
  picColor->setObjectName("picColor");
  picColor->setGeometry(imgBack->CanvasRect());
  // Without this the frame would not fill itself with the black set in its palette.
  picColor->setAutoFillBackground(true);
  QPalette black = picColor->palette();
  black.setColor(QPalette::Window, Qt::black);
  picColor->setPalette(black);
  picColor->setVisible(false);
  backRow->addLayout(choices);
  backRow->addWidget(imgBack);
  (new QVBoxLayout(view))->addWidget(back);
  SSTab1->addTab(view, "表示");

  auto* open = new QWidget;
  auto* app = new QGroupBox("アプリケーションを開く", open);
  auto* grid = new QGridLayout(app);
  optApp[0] = new QRadioButton("関連付けられたアプリケーションを開く", app);
  optApp[1] = new QRadioButton("指定されたアプリケーションを開く", app);
  txtAppName = new dlg::TextBox("txtAppName", "", dlg::Keys::Any, app);
  txtAppFile = new dlg::TextBox("txtAppFile", "", dlg::Keys::Any, app);
  cmdFileBib = new QPushButton("参照(&B)...", app);
  cmdFileBib->setObjectName("cmdFileBib");
  // Push buttons in a QDialog can be pressed by Enter; this keeps the browse button from taking
  // that key.
  cmdFileBib->setAutoDefault(false);
  for (int i = 0; i < 2; ++i) {
    optApp[i]->setObjectName(QString("optApp%1").arg(i));
    // toggled is emitted for the button going off as well; taking only the one going on runs the
    // handler once for a change.
    connect(optApp[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) optApp_Click(i);
    });
  }
  for (dlg::TextBox* t : {txtAppName, txtAppFile}) {
    t->escClears = true;
    t->setMinimumWidth(260);
  }
  grid->addWidget(optApp[0], 0, 0, 1, 3);
  grid->addWidget(optApp[1], 1, 0, 1, 3);
  grid->addWidget(new QLabel("アプリケーション名:", app), 2, 0);
  grid->addWidget(txtAppName, 2, 1, 1, 2);
  grid->addWidget(new QLabel("ファイル名:", app), 3, 0);
  grid->addWidget(txtAppFile, 3, 1);
  grid->addWidget(cmdFileBib, 3, 2);
  (new QVBoxLayout(open))->addWidget(app);
  SSTab1->addTab(open, "開く");

  MakeButtons("OK", "ｷｬﾝｾﾙ");
  StackWithButtons({SSTab1});

  connect(optWhite, &QRadioButton::toggled, this, [this](bool on) {
    if (on) optWhite_Click();
  });
  connect(optBlack, &QRadioButton::toggled, this, [this](bool on) {
    if (on) optBlack_Click();
  });
  connect(cmdFileBib, &QPushButton::clicked, this, [this] { cmdFileBib_Click(); });
  txtAppName->onEnter = [this] {
    if (txtAppFile->isEnabled()) txtAppFile->setFocus();
  };
  OnEnter(txtAppFile, OKButton);
  Form_Load();
}

void frmOption::Form_Load() {
  // Only the second tab has a number of its own; anything else shows the first.
  SSTab1->setCurrentIndex(dlg::WholeValue(platform::GetSetting("Dialog", "DlgOption")) == 1 ? 1 : 0);
  // Kept as read, not normalised. An empty or unknown value shows as white, but it differs from
  // the ChosenBack that the check sets to "White", so OK then applies the colour even if nothing
  // was clicked.
  LoadedBack = platform::GetSetting("Color", "BackColor");
  (LoadedBack == "Black" ? optBlack : optWhite)->setChecked(true);
  txtAppName->setText(platform::GetSetting("Dialog", "DxfAppName"));
  txtAppFile->setText(platform::GetSetting("Dialog", "DxfRunFile"));
  // Only 1 selects the named application; other values fall back to the associated one.
  const int run = dlg::WholeValue(platform::GetSetting("Dialog", "DxfRunOpt")) == 1 ? 1 : 0;
  // On a new form neither button is checked yet, so this does emit toggled, and optApp_Click sets
  // the enabled state of the boxes.
  optApp[run]->setChecked(true);
  CenterOnScreen();
}

void frmOption::optWhite_Click() {
  picColor->setVisible(false);
  ChosenBack = "White";
}

void frmOption::optBlack_Click() {
  picColor->setVisible(true);
  ChosenBack = "Black";
}

// With index 0 the boxes are disabled but keep their text. OK saves it under either choice, so a
// later switch finds the old names again.
void frmOption::optApp_Click(int index) {
  for (QWidget* w : {static_cast<QWidget*>(txtAppName), static_cast<QWidget*>(txtAppFile),
                     static_cast<QWidget*>(cmdFileBib)})
    w->setEnabled(index == 1);
}

void frmOption::cmdFileBib_Click() {
  platform::FileDialogRequest request;
  request.title = "ファイル名を指定";
  // Programs here carry no extension, so every file can be chosen as well.
  request.filter = "アプリケーション (*.exe)|*.exe|すべてのファイル (*)|*";
  request.fileName = txtAppFile->text();
  const QString chosen = platform::FileDialogs().Run(request);
  // An empty answer leaves the file name as it was.
  if (!chosen.isEmpty()) txtAppFile->setText(chosen);
}

void frmOption::OKButton_Click() {
  // An unchanged background is not applied again.
  if (ChosenBack != LoadedBack) {
    Cad::ChooseBackColor(optWhite->isChecked() ? "White" : "Black");
  }
  platform::SaveSettings({{"Dialog", "DxfAppName", txtAppName->text()},
                          {"Dialog", "DxfRunFile", txtAppFile->text()},
                          {"Dialog", "DxfRunOpt", optApp[0]->isChecked() ? "0" : "1"}});
  Unload();
}

void frmOption::Form_Unload() {
  platform::SaveSetting("Dialog", "DlgOption", QString::number(SSTab1->currentIndex()));
}
}  // namespace Tessaly
