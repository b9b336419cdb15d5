// The name, material and unit combos: their sorted lists, choosing or
// adding a text, and the focus, click, Enter and leave rules by which a
// typed text becomes an entry or an emptied one removes it.
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "kaltrin/sheet/frm_calculate.h"
#include "kaltrin/sheet/sheet_controls.h"
#include "kaltrin/store/pick_lists.h"
#include "platform/list_controls.h"
#include "platform/message_box.h"

namespace Kaltrin {
namespace {

// Enter and leaving on a combo's edit line.
class ComboEvents : public QObject {
 public:
  // The parent is the combo being watched, so the filter is deleted together with it.
  ComboEvents(QObject* parent, std::function<void()> enter, std::function<void()> leave)
      : QObject(parent), enter_(std::move(enter)), leave_(std::move(leave)) {}

 protected:
  // Watches the combo itself, which receives its edit line's keys as that line's focus proxy.
  // Enter is swallowed so the combo's own Enter handling does not run as well.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        enter_();
        return true;
      }
    } else if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason &&
               qobject_cast<QComboBox*>(watched)) {
      // A combo being destroyed with the focus on it (the sheet closing)
      // is no combo any more: nothing is taken from it.
      leave_();
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void()> enter_, leave_;
};

// The match is case-sensitive, unlike the sort order; an empty text is never an entry and gives
// -1.
int FindExact(const QComboBox* combo, const QString& text) {
  if (text.isEmpty()) return -1;
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemText(i) == text) return i;
  return -1;
}

// The lists are sorted: a new entry goes where it belongs.
int AddSorted(QComboBox* combo, const QString& text) {
  // Equal texts are passed over, so a variant in case goes after its twin: adding "ALPHA" to
  // "Alpha", "beta" returns 1. Duplicates are not checked; the caller looks first.
  int at = 0;
  while (at < combo->count() && QString::compare(combo->itemText(at), text, Qt::CaseInsensitive) <= 0) ++at;
  combo->insertItem(at, text);
  return at;
}

// An empty text leaves the selection as it was. An entry added here is not reported through
// MarkListChanged, unlike one typed by the user.
void SelectOrAdd(QComboBox* combo, const QString& text) {
  if (text.isEmpty()) return;
  int i = FindExact(combo, text);
  if (i < 0) i = AddSorted(combo, text);
  combo->setCurrentIndex(i);
}

}  // namespace

int frmCalculate::FindMaterial(int k, const QString& text) const { return FindExact(cmbAmass[k], text); }
int frmCalculate::FindName(int k, const QString& text) const { return FindExact(cmbName[k], text); }
int frmCalculate::FindUnit(const QString& text) const { return FindExact(cmbUnit, text); }
void frmCalculate::SelectMaterial(int k, const QString& text) { SelectOrAdd(cmbAmass[k], text); }
void frmCalculate::SelectName(int k, const QString& text) {
  // A row without a name shows none, not the list's first entry.
  if (text.isEmpty()) {
    cmbName[k]->setCurrentIndex(-1);
    cmbName[k]->setEditText(QString());
  }
  SelectOrAdd(cmbName[k], text);
}

// Builds one table of the 39 combos, then gives each the same focus, click, Enter and leave
// handling; only the store step and the list differ.
void frmCalculate::ConnectCombos() {
  // store writes the chosen text to the records. setsSheet tells whether adding or removing an
  // entry also marks the sheet changed, which it does not for units.
  struct Combo {
    platform::ComboBox* box;
    std::function<void(const QString&)> store;
    Kaltrin::PickList list;
    bool setsSheet;
  };
  std::vector<Combo> combos;
  for (int k = 0; k < 20; ++k)
    combos.push_back({cmbName[k],
                      [this, k](const QString& t) {
                        if (k < 18) Sheet.SetRowName(k, t.toStdString());
                        else Sheet.SetLengthName(k - 18, t.toStdString());
                      },
                      Kaltrin::PickList::Names, true});
  for (int k = 0; k < 18; ++k)
    combos.push_back({cmbAmass[k], [this, k](const QString& t) { Sheet.SetRowMaterial(k, t.toStdString()); },
                      Kaltrin::PickList::Materials, true});
  combos.push_back({cmbUnit,
                    [this](const QString& t) {
                      // The unit goes to whichever row button is checked on the formula tab, or to
                      // the first length for button 18; with none checked nothing is stored.
                      for (int k = 0; k < 18; ++k)
                        if (optName[k]->isChecked()) Sheet.SetRowUnit(k, t.toStdString());
                      if (optName[18]->isChecked()) Sheet.SetLengthUnit(0, t.toStdString());
                    },
                    Kaltrin::PickList::Units, false});

  for (const Combo& c : combos) {
    platform::ComboBox* box = c.box;
    // The table dies when this method returns, so the handlers capture copies of its fields.
    auto store = c.store;
    const Kaltrin::PickList list = c.list;
    const bool setsSheet = c.setsSheet;
    auto takeFocusValues = [this, box] {
      // One index and one text serve all the combos, so they describe the combo that last took the
      // focus or was clicked.
      ComboIndexAtFocus = static_cast<std::int16_t>(box->currentIndex());
      ComboTextAtFocus = box->currentText();
    };
    box->onGotFocus = takeFocusValues;
    box->onClick = [this, box, store, takeFocusValues] {
      Sheet.MarkSheetChanged();
      // Choosing the same entry again stores nothing. The remembered values are then renewed, so a
      // second choice is compared with the first.
      if (box->currentIndex() != ComboIndexAtFocus) store(box->currentText());
      takeFocusValues();
    };
    // Enter settles the list only: a new text is inserted, a known one selected, an emptied one
    // removed. The record is written by leave.
    auto enter = [this, box, list, setsSheet] {
      const QString text = box->currentText();
      if (!text.isEmpty()) {
        const int i = FindExact(box, text);
        if (i < 0) {
          box->setCurrentIndex(AddSorted(box, text));
          Sheet.MarkListChanged(list);
          if (setsSheet) Sheet.MarkSheetChanged();
        } else {
          box->setCurrentIndex(i);
        }
      } else if (!ComboTextAtFocus.isEmpty() && ComboIndexAtFocus >= 0 && ComboIndexAtFocus < box->count()) {
        // The edit line is empty by now, so the entry to remove is known only by its index at
        // focus; the range test guards against a list that has since become shorter.
        box->removeItem(ComboIndexAtFocus);
        box->setCurrentIndex(-1);
        Sheet.MarkListChanged(list);
        if (setsSheet) Sheet.MarkSheetChanged();
      }
      // Moving the focus away makes the combo lose it, which runs leave and so stores the text.
      SSTab1->setFocus();
    };
    // A typed text that is no entry was never chosen: leaving takes the first entry.
    auto leave = [box, store] {
      const int i = FindExact(box, box->currentText());
      if (i >= 0) box->setCurrentIndex(i);
      else if (box->count() > 0) box->setCurrentIndex(0);
      // With an empty list there is no first entry to fall back on, and the typed text is stored
      // as it stands.
      store(box->currentText());
    };
    box->installEventFilter(new ComboEvents(box, enter, leave));
  }
}

namespace {

std::vector<std::string> Items(const QComboBox* combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
  return items;
}

// Each item is placed by AddSorted, so the order in the source does not matter, but repeated items
// are kept.
void AddAll(QComboBox* combo, const std::vector<std::string>& items) {
  for (const auto& item : items) AddSorted(combo, QString::fromStdString(item));
}

}  // namespace

// Expects empty combos, because the entries are added to what is there without a search for
// duplicates.
void frmCalculate::LoadNameLists() {
  const Kaltrin::NameLists lists = Kaltrin::LoadNameLists();
  for (int n = 0; n < Kaltrin::NameListCount; ++n) AddAll(cmbName[n], lists[n]);
}

void frmCalculate::LoadMaterialLists() {
  // The list depends on the row's name, so NameRows must be read before this runs.
  for (int k = 0; k < 18; ++k) {
    cmbAmass[k]->clear();
    AddAll(cmbAmass[k], Kaltrin::LoadMaterialList(NameRows[k].Name));
    // Filling an empty combo selects its first entry; that is undone so no material seems chosen
    // until SelectMaterial sets the record's.
    cmbAmass[k]->setCurrentIndex(-1);
  }
}

void frmCalculate::LoadUnitList() {
  AddAll(cmbUnit, Kaltrin::LoadUnitList());
  if (cmbUnit->count() > 0) cmbUnit->setCurrentIndex(0);
}

// A list that could not be written stays changed, and the user is told which file.
bool frmCalculate::ListSaved(const Kaltrin::ListWriteFailure& failed, Kaltrin::PickList list) {
  // A failure holds the file's name. MarkListSaved is reached only on success, so a later save
  // tries this list again.
  if (failed) {
    platform::MsgBox(QString::fromUtf8(Kaltrin::ExchangeWriteFailedText) + "\r\n" + QString::fromStdString(*failed),
                     platform::mb::Exclamation, QString::fromUtf8("データの保存"));
    return false;
  }
  Sheet.MarkListSaved(list);
  return true;
}

bool frmCalculate::SaveNameLists() {
  // An unchanged list counts as saved, so false means only that a write failed.
  if (!NameListsModified) return true;
  Kaltrin::NameLists lists;
  for (int n = 0; n < Kaltrin::NameListCount; ++n) lists[n] = Items(cmbName[n]);
  return ListSaved(Kaltrin::SaveNameLists(lists), Kaltrin::PickList::Names);
}

// Row names and visibility come from the quantity tab's buttons, so that tab must have been
// filled. All 18 rows are passed, hidden ones with their flag false.
bool frmCalculate::SaveMaterialLists() {
  if (!MaterialListsModified) return true;
  std::vector<Kaltrin::MaterialRow> rows;
  for (int k = 0; k < 18; ++k)
    rows.push_back({sheet::OwnVisible(optCalName[k]), optCalName[k]->text().toStdString(), Items(cmbAmass[k])});
  return ListSaved(Kaltrin::SaveMaterialLists(rows), Kaltrin::PickList::Materials);
}

bool frmCalculate::SaveUnitList() {
  if (!UnitListModified) return true;
  return ListSaved(Kaltrin::SaveUnitList(Items(cmbUnit)), Kaltrin::PickList::Units);
}
}  // namespace Kaltrin
