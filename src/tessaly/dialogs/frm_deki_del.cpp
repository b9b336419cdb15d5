/*
 * Asks how much to delete and hands the answer back through the caller's own string. The
 * constructor reads the subject from that string to word the question and to decide which options
 * are offered; a button then overwrites it with the answer, so the subject is lost. AskDeleteScope
 * runs the exchange and turns an interrupted wait into a refusal if the window still exists.
 */
#include "tessaly/dialogs/frm_deki_del.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/clock.h"
#include "platform/settings.h"

namespace Tessaly {
// tag is kept by reference, not copied, so the caller's string must outlive the dialog.
frmDekiDel::frmDekiDel(QWidget* parent, QString& tag)
    : DialogForm(parent, "frmDekiDel", QString::fromUtf8("削除"), true), tag_(tag) {
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  setWindowFlag(Qt::WindowSystemMenuHint, false);
  auto* frame = new QGroupBox(QString::fromUtf8("削除ｵﾌﾟｼｮﾝ"), this);
  auto* options = new QVBoxLayout(frame);
  const char* captions[] = {"一部削除（(&S)", "すべて削除(&A)", "すべてのｼｰﾄ削除(&D)"};
  for (int i = 0; i < 3; ++i) {
    optDel[i] = new QRadioButton(QString::fromUtf8(captions[i]), frame);
    optDel[i]->setObjectName(QString("optDel%1").arg(i));
    options->addWidget(optDel[i]);
  }
  optDel[2]->setVisible(false);
  auto* question = new QWidget(this);
  auto* row = new QHBoxLayout(question);
  auto* icon = new QLabel(question);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  lblMessage = new QLabel(question);
  lblMessage->setObjectName("lblMessage");
  row->addWidget(icon);
  row->addWidget(lblMessage, 1);
  MakeButtons(QString::fromUtf8("はい（&Y)"), QString::fromUtf8("いいえ(&N)"));
  StackWithButtons({frame, question});
  Form_Load();
}

void frmDekiDel::Form_Load() {
  Choose(platform::GetSettingNumber("Dekigata", "optDel") != 0 ? 1 : 0);
  bool allSheets = false;
  if (tag_ == "GRID CELL1" || tag_ == "GRID CELL2") {
    lblMessage->setText(QString::fromUtf8("セルのデータを削除しますか。"));
    allSheets = true;
    // With DelRow at 0 the second grid cannot be deleted in part. The choice moves to "all" as
    // well, since a disabled button would otherwise stay selected.
    if (tag_ == "GRID CELL2" && platform::GetSettingNumber("Dekigata", "DelRow") == 0) {
      optDel[0]->setEnabled(false);
      Choose(1);
    }
  } else if (tag_ == QString::fromUtf8("記号") || tag_ == QString::fromUtf8("規格名") ||
             tag_ == QString::fromUtf8("単位")) {
    lblMessage->setText(QString::fromUtf8("「") + tag_ + QString::fromUtf8("」のデータを削除しますか。"));
  } else {
    lblMessage->setText(QString::fromUtf8("「") + tag_ + QString::fromUtf8("」のリストを削除しますか。"));
  }
  // Hidden at design: only the grids have sheets to clear.
  optDel[2]->setVisible(allSheets);
}

void frmDekiDel::Form_FirstPaint() {
  CenterOnScreen();
  OKButton->setFocus();
}

void frmDekiDel::Choose(int option) {
  if (!optDel[option]->isChecked()) optDel[option]->setChecked(true);
}

void frmDekiDel::OKButton_Click() {
  const char* answers[] = {"SINGLE", "ALL", "ALLSHEET"};
  for (int i = 0; i < 3; ++i)
    if (optDel[i]->isChecked()) tag_ = answers[i];
  Unload();
}

void frmDekiDel::CancelButton_Click() {
  tag_ = "NO";
  Unload();
}

void frmDekiDel::Form_Unload() {
  // Only part or all is remembered: after "all sheets" a "1" is stored, so the next dialog starts
  // on "all".
  platform::SaveSetting("Dekigata", "optDel", optDel[0]->isChecked() ? "0" : "1");
}

void frmDekiDel::HandleShortcutKey(int keyCode) {
  // isHidden looks at the button's own flag, so the answer does not depend on the window being on
  // screen. Key A needs no such test, as nothing here hides or disables that option.
  auto offered = [this](int i) { return !optDel[i]->isHidden() && optDel[i]->isEnabled(); };
  switch (keyCode) {
    case Qt::Key_A: Choose(1); break;
    case Qt::Key_D: if (offered(2)) Choose(2); break;
    case Qt::Key_S: if (offered(0)) Choose(0); break;
    case Qt::Key_N: CancelButton_Click(); break;
    case Qt::Key_Y: OKButton_Click(); break;
    default: break;
  }
}

void frmDekiDel::closeEvent(QCloseEvent* e) {
  // Its own unload hides it; the title bar has no close box to end it otherwise.
  if (Unloaded()) e->accept();
  else e->ignore();
}

void frmDekiDel::keyPressEvent(QKeyEvent* e) {
  HandleShortcutKey(e->key());
  DialogForm::keyPressEvent(e);
}

void AskDeleteScope(QWidget* parent, QString& tag) {
  // The guarded pointer turns null if the window is destroyed during the modal wait, for instance
  // along with its parent; nothing is then touched or deleted twice.
  QPointer<frmDekiDel> window = new frmDekiDel(parent, tag);
  platform::ShowModal(window);
  if (window) {
    // A wait cut short (the program closing) answers as いいえ.
    if (!window->Unloaded()) window->CancelButton_Click();
    delete window.data();
  }
}
}  // namespace Tessaly
