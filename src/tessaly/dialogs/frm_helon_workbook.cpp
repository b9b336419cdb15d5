// The development tool window's workbook buttons: the export of the lists,
// the choice of a workbook, its import into the lists and the drawing from it.
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "tessaly/development/development_workbook.h"
#include "tessaly/development/list_file.h"
#include "tessaly/development/workbook_import.h"
#include "tessaly/dialogs/frm_helon.h"

namespace Tessaly {
// Connects the workbook controls to their handlers. Both export buttons run the same export, and
// the open tab, not the button, decides which list is written.
void frmHelon::WireWorkbookButtons() {
  cmdExcel->setToolTip(QString::fromUtf8("一覧表のﾃﾞｰﾀをｴｸｾﾙへ出力します"));
  txtFname->setToolTip(QString::fromUtf8("ｴｸｾﾙのﾃﾞｰﾀﾌｧｲﾙ名を指定します"));
  cmdGetXls->setToolTip(QString::fromUtf8("ｴｸｾﾙのﾃﾞｰﾀを「一覧表」へ読み込みます"));
  cmdDrawTab3->setToolTip(QString::fromUtf8("ｴｸｾﾙのﾃﾞｰﾀからﾍﾛﾝ図を作成します"));
  connect(cmdExcel, &QPushButton::clicked, this, [this] { ExportToExcel(); });
  connect(cmdExcelS, &QPushButton::clicked, this, [this] { ExportToExcel(); });
  connect(cmdBib1, &QPushButton::clicked, this, [this] { cmdBib1_Click(); });
  connect(cmdGetXls, &QPushButton::clicked, this, [this] { cmdGetXls_Click(); });
  connect(cmdDrawTab3, &QPushButton::clicked, this, [this] { cmdDrawTab3_Click(); });
  txtFname->installEventFilter(this);
  // Enter in the file name only moves to the import button, so the lists are not replaced until
  // that button is pressed.
  txtFname->onEnter = [this] { cmdGetXls->setFocus(); };
}

// Tab 1 exports the planned list and any other tab the measured one. A failure comes back as text,
// so the hidden window is shown again either way.
void frmHelon::ExportToExcel() {
  Message->clear();
  hide();
  const auto kind = SSTab1->currentIndex() == 1 ? Helon::WorkbookKind::Planned : Helon::WorkbookKind::Measured;
  std::string error;
  Helon::ExportToExcel(session.Grids, kind, session.Units, error);
  if (!error.empty()) Message->setText(QString::fromStdString(error));
  show();
}

void frmHelon::cmdBib1_Click() {
  Message->clear();
  platform::FileDialogRequest request;
  request.title = QString::fromUtf8("Mocrosoft Excel ﾌｧｲﾙ を選択");
  request.filter = QString::fromUtf8("Mocrosoft Excel ワークシート(*.xlsx)|*.xlsx");
  // Children of a hidden window are never visible, so the test below uses isHidden, which tells
  // whether the button itself was hidden.
  hide();
  txtFname->setText(platform::FileDialogs().Run(request));
  // The notice names the drawing button; without it there is nothing to press.
  if (!cmdDrawTab3->isHidden()) Message->setText(QString::fromUtf8("[作図実行] ボタンを押してください。"));
  show();
}

void frmHelon::cmdGetXls_Click() {
  SSTab1->setCurrentIndex(1);
  // Set before the import, so the drawing button offers to save the list even after an import that
  // failed.
  ListModified = true;
  Message->clear();
  SetRowLabel("0");
  SetMeasuredRowLabel("0");
  platform::SaveSetting("Helon", "xlsFilename", txtFname->text());
  // On failure the row count and the entry boxes keep their values, though the tab, the row labels
  // and the stored file name have already changed.
  if (!Helon::ImportWorkbook(txtFname->text().toStdString(), session.Grids)) return;
  const int n = session.Grids.FigureCount();
  txtMaxNo->setText(QString::number(n));
  AppliedMaxRow = n;
  // The spinner takes the new count silently, so its change handlers do not run for a number
  // already applied.
  UpDown1->blockSignals(true);
  UpDown1->setValue(n);
  UpDown1->blockSignals(false);
  for (dlg::TextBox* box : {txtCon, txtSide, txtMove, txtL1, txtL2, txtL3, txtL4}) box->clear();
  for (dlg::TextBox* box : txtSL) box->clear();
  Message->clear();
  SSTab1->setCurrentIndex(1);
}

void frmHelon::cmdDrawTab3_Click() {
  Message->clear();
  if (ListModified && platform::MsgBox(QString::fromUtf8("一覧表のデータが変更されています、保存しますか。"),
                                       platform::mb::YesNo | platform::mb::Question | platform::mb::SetForeground,
                                       QString::fromUtf8("ﾃﾞｰﾀの保存")) == platform::mb::Yes)
    SaveFigureList();
  // Cleared whatever the answer, so after a No the next press draws without asking again.
  ListModified = false;
  platform::SaveSetting("Helon", "xlsFilename", txtFname->text());
  TakeKnownPoints();
  const int drawn = Helon::DrawFromWorkbook(session, txtFname->text().toStdString());
  Message->setText(QString::fromStdString(session.Message));
  // A negative result keeps the window open with the message on show; zero or more closes it.
  if (drawn < 0) return;
  close();
}
}  // namespace Tessaly
