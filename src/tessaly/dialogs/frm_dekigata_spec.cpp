// The as-built window's spec editor: the name, limit and unit boxes with
// their Enter chain and commits, the symbol and spec-name lists, picking a
// spec row and the lists' focus handling.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "tessaly/asbuilt/list_files.h"
#include "tessaly/asbuilt/number_rules.h"
#include "tessaly/asbuilt/spec_editing.h"
#include "tessaly/asbuilt/station_editing.h"
#include "tessaly/dialogs/frm_dekigata.h"
#include "tessaly/dialogs/frm_dekigata_parts.h"

namespace Tessaly {
using deki::Std;
using deki::Utf;

namespace {

// Edits one spec row at a time through the name, limit and unit boxes, with the row label as the
// current row. A changed label loads the row from Data; leaving a box passes its text to
// SpecRules, and the result goes to the grid. Enter sets EnterCommit before it moves the focus, so
// the leave handler can tell a commit from a plain exit, and the next box clears it. The window's
// eventFilter does the same for the lists, and also handles letter shortcuts, numeric typing and
// the subject of the delete button.
const char* const kNameMissing = "[規格名+記号] または、文字を入力してください。";

// The numeric boxes' filter on top of the box's own.
void NumericFilter(dlg::TextBox* box, QObject* owner) {
  box->installEventFilter(owner);
  box->keys = dlg::Keys::Any;
  // Text from an input method does not arrive as key presses, so it would get past the filter in
  // eventFilter.
  box->setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool IsEnter(QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  const int k = static_cast<QKeyEvent*>(e)->key();
  return k == Qt::Key_Return || k == Qt::Key_Enter;
}

}  // namespace

// An unchanged label does nothing; a caller that needs the same row loaded again has to pass
// through another label first.
void frmDekigata::SetSpecRowLabel(const QString& text) {
  if (lblRowS->text() == text) return;
  lblRowS->setText(text);
  SpecRowChanged();
}

void frmDekigata::SpecRowChanged() {
  if (!Ready) return;
  const int r = CurrentSpecRow();
  const int s = Sheet();
  // Has to come before HighlightedSpecRow is overwritten below, since it finds the old row there.
  UnhighlightSpecRow();
  if (r > 0) {
    MSFlexGrid1->SetRowBackColor(r, 1, SpecColumnCount, deki::CurrentRow);
    txtName->setText(Utf(Data.SpecData(s, r, 1)));
    txtUp->setText(Utf(Data.SpecData(s, r, 2)));
    txtDn->setText(Utf(Data.SpecData(s, r, 3)));
    const QString unit = Utf(Data.SpecData(s, r, 4));
    // A unit missing from the list leaves the list as it was; PickSpecCell adds such a unit
    // instead.
    const int found = unit.isEmpty() ? -1 : cmbUnit->findText(unit, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) cmbUnit->setCurrentIndex(found);
  }
  HighlightedSpecRow = r;
  for (QWidget* w : std::initializer_list<QWidget*>{fraKName, fraDatain1, cmdDel[1]}) w->setEnabled(r != 0);
  for (dlg::TextBox* b : {txtName, txtUp, txtDn}) {
    b->setBackgroundRole(r != 0 ? QPalette::Base : QPalette::Button);
    if (r == 0) b->clear();
  }
}

void frmDekigata::PickSpecCell(int row, int column) {
  // Specs are filled without gaps: a click on row 4 is ignored while row 3 has no name.
  if (row > 1 && SpecCell(row - 1, 1).isEmpty()) return;
  if (row <= 0) return;
  SetSpecRowLabel(QString::number(row));
  // The boxes are filled here too, because SetSpecRowLabel loads nothing when the clicked row is
  // already current.
  txtName->setText(SpecCell(row, 1));
  txtUp->setText(SpecCell(row, 2));
  txtDn->setText(SpecCell(row, 3));
  const QString unit = SpecCell(row, 4);
  if (!unit.isEmpty()) {
    int found = cmbUnit->findText(unit, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found < 0) {
      cmbUnit->addItem(unit);
      found = cmbUnit->count() - 1;
    }
    cmbUnit->setCurrentIndex(found);
  }
  // A row without a name starts at the name box, whichever column was clicked.
  if (txtName->text().isEmpty()) {
    txtName->setFocus();
    return;
  }
  switch (column) {
    case 1: txtName->setFocus(); break;
    case 2: txtUp->setFocus(); break;
    case 3: txtDn->setFocus(); break;
    case 4: cmbUnit->setFocus(); break;
    default: break;
  }
}

void frmDekigata::WireSpecEditor() {
  MSFlexGrid1->onMouseDown = [this](int row, int column) { PickSpecCell(row, column); };
  MSFlexGrid1->installEventFilter(this);
  NumericFilter(txtUp, this);
  NumericFilter(txtDn, this);

  txtName->onGotFocus = [this] {
    EnterCommit = false;
    DeleteSubject = 0;
  };
  txtName->onEnter = [this] {
    EnterCommit = true;
    txtUp->setFocus();
  };
  OnLeave(txtName, [this] { LeaveName(); });
  for (dlg::TextBox* b : {txtUp, txtDn}) {
    b->onGotFocus = [this] {
      NameTest();
      EnterCommit = false;
      DeleteSubject = 0;
    };
  }
  txtUp->onEnter = [this] {
    EnterCommit = true;
    txtDn->setFocus();
  };
  txtDn->onEnter = [this] {
    EnterCommit = true;
    cmbUnit->setFocus();
  };
  OnLeave(txtUp, [this] { LeaveLimit(txtUp, 2); });
  OnLeave(txtDn, [this] { LeaveLimit(txtDn, 3); });

  for (QComboBox* c : {cmbUnit, cmbSymbol, cmbSpecName}) c->installEventFilter(this);
  connect(cmbUnit, &QComboBox::activated, this, [this] {
    if (!Ready) return;
    const int r = CurrentSpecRow();
    // Only the grid shows the choice at this point; LeaveUnit passes the unit to the spec rules.
    if (r != 0 && cmbUnit->currentIndex() >= 0) SetSpecCell(r, 4, 0, cmbUnit->currentText(), false);
  });
}

void frmDekigata::NameTest() {
  if (!txtName->text().isEmpty()) return;
  Refuse(QString::fromUtf8(kNameMissing), "規格名", txtName);
}

void frmDekigata::LeaveName() {
  const int r = CurrentSpecRow();
  if (r == 0) {
    txtName->clear();
    return;
  }
  const QString t = txtName->text();
  // The rules decide from the text and EnterCommit whether the cell is to show the new name.
  if (SpecRules().LeaveText(r, 1, Std(t), EnterCommit)) SetSpecCell(r, 1, 0, t, false);
}

// Built anew for each use, so it works on the sheet that is current at that moment.
Dekigata::SpecEditor frmDekigata::SpecRules() { return Dekigata::SpecEditor{&Data, Sheet()}; }

// Both limits go to the rules whichever box was left, so they can be judged together. A refusal
// writes nothing to the grid and names the lower limit box as the one to correct.
void frmDekigata::LeaveLimit(dlg::TextBox* box, int column) {
  const int r = CurrentSpecRow();
  if (r == 0) {
    box->clear();
    return;
  }
  const Dekigata::SpecEditor::Limit l = SpecRules().LeaveLimit(r, column, Std(txtUp->text()), Std(txtDn->text()), EnterCommit);
  if (l.Refused) {
    EnterCommit = false;
    Refuse(Utf(l.Message), "下限値", txtDn);
    txtDn->selectAll();
    return;
  }
  if (box->text() != Utf(l.Box)) box->setText(Utf(l.Box));
  SetSpecCell(r, column, 0, Utf(l.Shown), false);
}

// With Enter the unit is stored and the editor goes on to the next row's name, or to the tab bar
// after the last row. Without Enter the rules say whether the cell is emptied; if not, a text
// outside the list gives way to the item selected at focus.
void frmDekigata::LeaveUnit() {
  const int r = CurrentSpecRow();
  if (r == 0) return;
  const QString t = cmbUnit->currentText();
  auto backToFocusItem = [this] {
    if (cmbUnit->findText(cmbUnit->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
      cmbUnit->setCurrentIndex(ListIndexAtFocus);
      if (ListIndexAtFocus < 0) cmbUnit->setEditText(QString());
    }
  };
  if (EnterCommit) {
    SpecRules().LeaveText(r, 4, Std(t), true);
    SetSpecCell(r, 4, 0, t, false);
    backToFocusItem();
    EnterCommit = false;
    if (r >= SpecRows()) {
      SSTab1->tabBar()->setFocus();
    } else {
      // This loads the next row into the boxes, so the name box already holds the new row's name
      // when it gets the focus.
      SetSpecRowLabel(QString::number(r + 1));
      txtName->setFocus();
    }
    return;
  }
  if (SpecRules().LeaveText(r, 4, Std(t), false)) {
    SetSpecCell(r, 4, 0, QString(), false);
    return;
  }
  backToFocusItem();
}

// Makes the typed text an item of the list and selects it; empty text changes nothing. A sorted
// list is rebuilt, and the text is then looked up again because its place depends on the sort.
void frmDekigata::EnterInList(QComboBox* list, bool sorted) {
  const QString t = list->currentText();
  if (t.isEmpty() || list->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
    if (!t.isEmpty()) list->setCurrentIndex(list->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive));
    return;
  }
  if (!sorted) {
    list->addItem(t);
    list->setCurrentIndex(list->count() - 1);
    return;
  }
  std::vector<std::string> items;
  for (int k = 0; k < list->count(); ++k) items.push_back(Std(list->itemText(k)));
  items.push_back(Std(t));
  Dekigata::SortSymbols(items);
  list->clear();
  for (const std::string& item : items) list->addItem(Utf(item));
  list->setCurrentIndex(list->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

bool frmDekigata::eventFilter(QObject* watched, QEvent* e) {
  // Letter shortcuts from the controls that pass their keys on.
  if (e->type() == QEvent::KeyPress && watched != txtUp && watched != txtDn && watched != txtPlan &&
      watched != txtSurvey) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (watched == txtMaxNoD || watched == CancelButton || watched == cmbLayout || watched == cmdDel[1] ||
        watched == cmdDel[2] || watched == cmdExcel || watched == cmdRead || watched == cmdSave ||
        watched == MSFlexGrid2 || watched == optCal[0] || watched == optCal[1] || watched == SSTab1->tabBar() ||
        watched == UpDown2) {
      if (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) {
        HandleShortcutKey(k->key());
        // The maximum row box still gets the letter after the shortcut; for the other controls the
        // key ends here.
        if (watched != txtMaxNoD) return true;
      }
    }
  }
  // The numeric filter of the limit and value boxes.
  if (e->type() == QEvent::KeyPress && (watched == txtUp || watched == txtDn || watched == txtPlan || watched == txtSurvey)) {
    auto* k = static_cast<QKeyEvent*>(e);
    const QString typed = k->text();
    // Control characters and Ctrl or Alt combinations skip the filter, so Backspace and copying
    // keep working.
    if (typed.size() == 1 && typed[0].unicode() >= 0x20 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      auto* box = static_cast<dlg::TextBox*>(watched);
      const char c = typed[0].unicode() < 0x80 ? static_cast<char>(typed[0].unicode()) : '\0';
      // The typed character replaces the selection, so the filter looks at what stays.
      const QString text = box->text();
      const int start = box->hasSelectedText() ? box->selectionStart() : -1;
      const int length = box->hasSelectedText() ? int(Std(box->selectedText()).size()) : 0;
      // Start and length are counted in UTF-8 bytes, as the rule works on a std::string: in 12.5
      // with 2. selected they are 1 and 2.
      const std::string outside =
          Dekigata::TextOutsideSelection(Std(text), start < 0 ? -1 : int(Std(text.left(start)).size()), length);
      if (!Dekigata::NumericKeyPasses(outside, c)) return true;
    }
  }
  // A press in the design box gives it the focus before the press itself arrives.
  if (watched == txtPlan && (e->type() == QEvent::MouseButtonPress ||
                             (e->type() == QEvent::FocusIn &&
                              static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)))
    PlanClicked = true;
  // A double click copies the station name from the row above, so row 1 has nothing to copy.
  if (watched == txtSokuten && e->type() == QEvent::MouseButtonDblClick && CurrentStationRow() >= 2)
    txtSokuten->setText(StationCell(CurrentStationRow() - 1, 1));
  auto* combo = qobject_cast<QComboBox*>(watched);
  if (combo && IsEnter(e)) {
    for (int i = 0; i < Dekigata::TitleRows; ++i) {
      if (combo == Combo1[i]) {
        TitleComboEnter(i, false);
        return true;
      }
      if (i > 0 && combo == Combo2[i]) {
        TitleComboEnter(i, true);
        return true;
      }
    }
    if (combo == cmbUnit) {
      EnterInList(cmbUnit, false);
      EnterCommit = true;
      // Moving the focus runs the leave handling below, and LeaveUnit then carries the focus on to
      // its final place.
      SSTab1->tabBar()->setFocus();
      return true;
    }
    if (combo == cmbSymbol || combo == cmbSpecName) {
      EnterInList(combo, combo == cmbSymbol);
      // For the spec name, the focus move that follows replaces this text with name and symbol
      // together.
      txtName->setText(combo->currentText());
      if (combo == cmbSymbol) cmbSpecName->setFocus();
      else txtName->setFocus();
      return true;
    }
  }
  if (combo == cmbUnit && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    cmbUnit->setEditText(QString());
    return true;
  }
  if (e->type() == QEvent::FocusIn) {
    if (combo) {
      comboWithFocus_ = combo;
      for (int i = 0; i < Dekigata::TitleRows; ++i) {
        if (combo == Combo1[i] || combo == Combo2[i]) {
          // First lists give their row and second lists row + 10, so Combo2[3] gives 13. The
          // number alone does not identify a list, as cmbUnit below also uses 3.
          DeleteSubject = combo == Combo1[i] ? i : i + 10;
          cmdDelete->setEnabled(true);
        }
      }
      if (combo == cmbUnit) {
        NameTest();
        EnterCommit = false;
        DeleteSubject = 3;
      }
      if (combo == cmbSymbol) DeleteSubject = 1;
      if (combo == cmbSpecName) DeleteSubject = 2;
      // Kept for leaving the list, when unlisted text goes back to this item, and for DigitChosen
      // to detect a change.
      ListIndexAtFocus = combo->currentIndex();
      if (combo->lineEdit()) combo->lineEdit()->selectAll();
    }
    if (watched == MSFlexGrid1 || watched == UpDown2) DeleteSubject = 0;
  }
  // Only a list that had the focus is left (a focus turned back on its way does not count).
  if (e->type() == QEvent::FocusOut && combo && combo == comboWithFocus_) {
    comboWithFocus_ = nullptr;
  } else if (e->type() == QEvent::FocusOut) {
    combo = nullptr;
  }
  if (e->type() == QEvent::FocusOut && (combo == cmbUnit || combo == cmbSymbol || combo == cmbSpecName)) {
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    QWidget* to = QApplication::focusWidget();
    const bool inside = !to || to == this || isAncestorOf(to);
    // Opening the drop-down, switching windows, closing the form or moving to another window does
    // not count as leaving, so a half-typed entry is not committed or reset. No focus widget at
    // all does count.
    if (!Unloaded() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && inside) {
      if (combo == cmbUnit) {
        LeaveUnit();
      } else {
        if (combo->findText(combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
          combo->setCurrentIndex(ListIndexAtFocus);
        // The symbol list puts the symbol alone into the name box, while the spec-name list joins
        // both: Width and W give Width W.
        if (combo == cmbSymbol) txtName->setText(combo->currentText());
        else txtName->setText(cmbSpecName->currentText() + " " + cmbSymbol->currentText());
      }
    }
  }
  return DialogForm::eventFilter(watched, e);
}
}  // namespace Tessaly
