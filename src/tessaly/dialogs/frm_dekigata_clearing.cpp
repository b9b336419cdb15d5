// The as-built window's three clear buttons: the question through the
// delete dialog and what its answer empties of the grids, arrays and lists.
#include "tessaly/asbuilt/clearing.h"
#include "tessaly/dialogs/frm_dekigata.h"
#include "tessaly/dialogs/frm_dekigata_parts.h"
#include "tessaly/dialogs/frm_deki_del.h"

namespace Tessaly {
using deki::Std;

namespace {

// "SINGLE" removes the selected item (item 0 then selected), "ALL" every item.
void ClearList(QComboBox* list, const QString& answer) {
  if (answer == "SINGLE") {
    const int k = list->currentIndex();
    // In an editable list the text can differ from the selected item, so the item goes only while
    // the box still shows it.
    if (k < 0 || list->itemText(k) != list->currentText()) return;
    list->removeItem(k);
    if (list->count() > 0) list->setCurrentIndex(0);
  } else if (answer == "ALL") {
    list->clear();
  }
}

// The grid's data rows emptied and numbered again, their colours gone.
void EmptyRows(platform::TextGrid* g) {
  const int rows = g->rowCount();
  // Cutting down to the caption row drops the data rows, and growing back to the same count keeps
  // SpecRows() and StationRows() unchanged.
  g->SetRows(1);
  g->SetRows(rows);
  for (int r = 1; r < rows; ++r) g->SetFixedText(r, 0, QString::number(r));
}

}  // namespace

void frmDekigata::cmdDel_Click(int index) {
  if (index == 1) {
    const char* subjects[] = {"GRID CELL1", "記号", "規格名", "単位"};
    Tag = QString::fromUtf8(subjects[std::clamp(DeleteSubject, 0, 3)]);
    // Kept apart from Tag, which goes into the dialog as the subject and comes back as the answer.
    // The clamp turns an out-of-range subject such as 5 into 3, the unit list.
    const int subject = std::clamp(DeleteSubject, 0, 3);
    AskDeleteScope(this, Tag);
    if (subject == 0) {
      const int s = Sheet(), r = CurrentSpecRow();
      if (Tag == "SINGLE" && r > 0)
        for (int c = 1; c <= 4; ++c) SetSpecCell(r, c, 0, QString(), false);
      if (Tag == "ALL" || Tag == "ALLSHEET") EmptyRows(MSFlexGrid1);
      const bool boxes = Dekigata::ApplyClearAnswer(Data, Dekigata::ClearPage::Specs, Std(Tag), s, r, SpecRows());
      if (Tag == "ALL" || Tag == "ALLSHEET") {
        // The label's Change runs only on a different row, so going through 0 makes row 1 current
        // anew even when it already was.
        SetSpecRowLabel("0");
        SetSpecRowLabel("1");
      }
      if (boxes)
        for (dlg::TextBox* b : {txtName, txtUp, txtDn}) b->clear();
    } else {
      ClearList(subject == 1 ? cmbSymbol : subject == 2 ? cmbSpecName : cmbUnit, Tag);
    }
  } else {
    Tag = "GRID CELL2";
    deki::Save("DelRow", lblRowD->text());
    AskDeleteScope(this, Tag);
    // Stations have their own sheet tabs, so the sheet comes from SSTab3 and not from Sheet(),
    // which reads SSTab2.
    const int s = SSTab3->currentIndex(), r = CurrentStationRow();
    if (Tag == "SINGLE" && r > 0)
      for (int c = 1; c < MSFlexGrid2->columnCount(); ++c) SetStationCell(r, c, 0, QString(), false);
    if (Tag == "ALL" || Tag == "ALLSHEET") EmptyRows(MSFlexGrid2);
    const bool boxes = Dekigata::ApplyClearAnswer(Data, Dekigata::ClearPage::Stations, Std(Tag), s, r, SpecRows());
    if (Tag == "ALL" || Tag == "ALLSHEET") {
      SetStationRowLabel("0");
      SetStationRowLabel("1");
    }
    if (boxes) {
      for (dlg::TextBox* b : {txtSokuten, txtPlan, txtSurvey}) b->clear();
      lblGap->clear();
    }
  }
  Tag.clear();
}

void frmDekigata::cmdDelete_Click() {
  Tag.clear();
  QComboBox* list = TitleCombo(DeleteSubject);
  if (list) Tag = list->currentText();
  // This also stops a null list, since Tag then stays empty, so ClearList below gets a real combo
  // box.
  if (Tag.isEmpty()) {
    Warn("削除項目が見つかりません。", windowTitle());
    return;
  }
  AskDeleteScope(this, Tag);
  ClearList(list, Tag);
  Tag.clear();
}
}  // namespace Tessaly
