// The add-drawing dialog.
#include "kaltrin/shell/frm_add_file.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/app_path.h"
#include "common/path_util.h"
#include "kaltrin/shell/dialog_window.h"
#include "kaltrin/shell/frm_select.h"
#include "platform/clock.h"
#include "platform/message_box.h"

namespace Kaltrin {
// Asks how a drawing is to be added and leaves the answer as a string in the owner's Tag:
// "DXF_AddData" for a file still to be picked, "CANCEL", or the typed name for the drawing waiting
// as Dxf\AddData.dxf. Run shows the window modally, showEvent offers the second choice once it
// finds that drawing, and the button handlers write Tag before closing. A close by the title bar
// runs neither handler, so the caller has to clear Tag first and take an empty one as no answer.
frmAddFile::frmAddFile(frmSelect* owner) : owner_(owner) {
  setObjectName("frmAddFile");
  setWindowTitle("図面の追加");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new QGridLayout(this);
  auto* frame = new QGroupBox("図面の追加方法", this);
  auto* fl = new QVBoxLayout(frame);
  optDxf = new QRadioButton("DXFﾌｧｲﾙの読み込み", frame);
  optAdd = new QRadioButton("編集中の図面を追加", frame);
  optDxf->setChecked(true);
  optAdd->setEnabled(false);
  fl->addWidget(optDxf);
  fl->addWidget(optAdd);
  grid->addWidget(frame, 0, 0, 1, 2);
  lblName = new QLabel("名称:", this);
  txtName = new QLineEdit("構造物名称を入力", this);
  txtName->setObjectName("txtName");
  lblName->setEnabled(false);
  txtName->setEnabled(false);
  txtName->installEventFilter(this);
  grid->addWidget(lblName, 1, 0);
  grid->addWidget(txtName, 1, 1);
  OKButton = new QPushButton("OK", this);
  CancelButton = new QPushButton("ｷｬﾝｾﾙ", this);
  grid->addWidget(OKButton, 2, 0);
  grid->addWidget(CancelButton, 2, 1);
  connect(optAdd, &QRadioButton::toggled, this, [this](bool on) { ChooseAdd(on); });
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
  Module1::EnterPressesButtons(this, OKButton);
}

void frmAddFile::Run(frmSelect* owner) { platform::ShowModal(new frmAddFile(owner)); }

void frmAddFile::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Module1::CentreOnScreen(this);
  OKButton->setFocus();
  if (pathutil::FileExists(AppPath + "Dxf\\AddData.dxf")) {
    optAdd->setEnabled(true);
    optAdd->setChecked(true);
    // setChecked emits toggled only on a change, so this direct call covers a repeated show with
    // the option already checked. It also moves the focus from OK to the name box.
    ChooseAdd(true);
  }
}

void frmAddFile::ChooseAdd(bool add) {
  lblName->setEnabled(add);
  txtName->setEnabled(add);
  if (add) {
    txtName->setFocus();
    if (!txtName->text().isEmpty()) txtName->selectAll();
  }
}

bool frmAddFile::eventFilter(QObject* watched, QEvent* e) {
  if (watched == txtName && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OKButton->setFocus();
      // Consumed here, so Enter moves on to OK instead of reaching the line edit.
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void frmAddFile::OKButton_Click() {
  if (optDxf->isChecked()) {
    owner_->Tag = "DXF_AddData";
    close();
    return;
  }
  if (txtName->text().isEmpty()) {
    platform::MsgBox("構造物名称を入力してください。", platform::mb::Exclamation, "構造物の追加");
    return;
  }
  // Only emptiness is checked here; frmSelect::AddFrom decides whether the name is valid.
  owner_->Tag = txtName->text();
  close();
}

void frmAddFile::CancelButton_Click() {
  owner_->Tag = "CANCEL";
  close();
}
}  // namespace Kaltrin
