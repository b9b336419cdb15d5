// The as-built window's files: the data file written from and read into the
// window, its save and read commands, and the editor's three name lists.
#include <QApplication>

#include "common/app_path.h"
#include "common/path_util.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "tessaly/asbuilt/list_files.h"
#include "tessaly/dialogs/frm_dekigata.h"
#include "tessaly/dialogs/frm_dekigata_parts.h"

namespace Tessaly {
using deki::Std;
using deki::Utf;

namespace {

const char* const kFilter = "出来形管理ﾌｧｲﾙ (*.dat)|*.DAT";

// Items are appended to what the list already holds, so a second call would double them. A
// negative index leaves the selection to the combo box.
void Fill(QComboBox* c, const std::vector<std::string>& items, int index) {
  for (const std::string& item : items) c->addItem(Utf(item));
  if (index >= 0) c->setCurrentIndex(index);
}

}  // namespace

Dekigata::ChartHeader frmDekigata::Header() const {
  Dekigata::ChartHeader h;
  h.FormIndex = static_cast<Dekigata::i16>(FormIndex());
  h.Heading = Std(txtHTitle->text());
  for (int i = 0; i < Dekigata::TitleRows; ++i) {
    h.TitleLabels[i] = Std(Combo1[i]->currentText());
    // Combo2 has no element 0, so the first row's value comes from txtConst.
    h.TitleValues[i] = Std(i == 0 ? txtConst->text() : Combo2[i]->currentText());
  }
  // True unless optCal[0] is checked; LoadDataFile turns it back into optCal[1] for true and
  // optCal[0] for false.
  h.MeasuredMinusDesign = !optCal[0]->isChecked();
  h.DigitFormat = Std(DigitFormat);
  return h;
}

Dekigata::ChartCounts frmDekigata::Counts() const {
  Dekigata::ChartCounts c;
  c.SheetCount = static_cast<Dekigata::i16>(SheetCount);
  // Row counts leave out the caption row: a grid of 21 rows is stored as 20.
  c.SpecRows = static_cast<Dekigata::i16>(SpecRows());
  c.StationRows = static_cast<Dekigata::i16>(StationRows());
  return c;
}

bool frmDekigata::SaveDataFile(const QString& target) {
  return Dekigata::SaveDataFile(Std(target), Header(), Data, Counts());
}

bool frmDekigata::LoadDataFile(const QString& path) {
  Dekigata::DecodedChart read;
  // Any other result returns before a control is touched. The heading and titles in the header are
  // not applied here; cmdRead_Click calls RestoreTitles after a successful load.
  if (Dekigata::LoadDataFile(Std(path), Data, read) != Dekigata::ReadResult::Read) return false;
  const Dekigata::ChartHeader& h = read.Header;
  cmbLayout->setCurrentIndex(h.FormIndex);
  optCal[h.MeasuredMinusDesign ? 1 : 0]->setChecked(true);
  DigitFormat = Utf(h.DigitFormat);
  SelectDigitItem();
  const bool ready = Ready;
  // Ready is down while both sheet tabs go back to the first sheet. Its earlier value is put back
  // instead of true, so a load run before the window is ready does not mark it ready.
  Ready = false;
  SSTab2->setCurrentIndex(0);
  SSTab3->setCurrentIndex(0);
  Ready = ready;
  ShowSketchChoice();
  SetupSpecGrid(read.Counts.SpecRows);
  // A file with no station rows still gives the grid row 1. The grids get their sizes before the
  // fills below.
  SetupStationGrid(read.Counts.StationRows > 0 ? read.Counts.StationRows : 1);
  SetupHeaderGrid();
  FillSpecGrid();
  FillStationGrid();
  return true;
}

// The data file dialog: the last file chosen, else the program folder's "出来形" folder.
QString frmDekigata::ChooseDataFile(bool save, const char* title) {
  platform::FileDialogRequest request;
  request.save = save;
  request.title = QString::fromUtf8(title);
  request.filter = kFilter;
  // AppPath has to end in a separator, as the folder name is joined straight on.
  request.fileName = txtFname->text().isEmpty() ? Utf(AppPath) + "出来形\\*.dat" : txtFname->text();
  return platform::FileDialogs().Run(request);
}

void frmDekigata::cmdSave_Click() {
  const QString chosen = ChooseDataFile(true, "DAT 形式のファイル保存");
  if (chosen.isEmpty()) return;
  // The next dialog, for saving or reading, starts from this name.
  txtFname->setText(chosen);
  SaveNameLists();
  SaveDataFile(chosen);
}

void frmDekigata::cmdRead_Click() {
  const QString chosen = ChooseDataFile(false, "DAT 形式のファイル読み込み");
  if (chosen.isEmpty()) return;
  txtFname->setText(chosen);
  if (!pathutil::FileExists(Std(chosen))) {
    platform::MsgBox("ﾌｧｲﾙ[" + chosen + "]が見つかりません。",
                     platform::mb::OKOnly | platform::mb::Exclamation | platform::mb::SetForeground, "読み込み");
    return;
  }
  // Override cursors stack, so a return added before the restore would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (LoadDataFile(chosen)) RestoreTitles();
  QApplication::restoreOverrideCursor();
}

void frmDekigata::LoadNameLists() {
  const Dekigata::NameLists lists = Dekigata::LoadNameLists();
  Fill(cmbSymbol, lists.Symbols, lists.SymbolIndex);
  Fill(cmbSpecName, lists.SpecNames, lists.SpecNameIndex);
  Fill(cmbUnit, lists.Units, lists.UnitIndex);
}

void frmDekigata::SaveNameLists() {
  Dekigata::NameLists lists;
  // Only the items are handed over, not which one is selected.
  lists.Symbols = deki::Items(cmbSymbol);
  lists.SpecNames = deki::Items(cmbSpecName);
  lists.Units = deki::Items(cmbUnit);
  Dekigata::SaveNameLists(lists);
}
}  // namespace Tessaly
