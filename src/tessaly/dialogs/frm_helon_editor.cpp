// The development tool's row editor: the entry boxes of the planned and the
// measured list, their Enter chains and focus-loss steps, the row labels,
// the row check and the end of a row.
#include <QKeyEvent>
#include <QTabBar>

#include <cmath>

#include "tessaly/dialogs/frm_helon.h"

namespace Tessaly {
namespace {

const QString kKnown = QString::fromUtf8(Helon::KnownPointLabel);
const QColor kCurrentRow(255, 255, 192);
const QColor kCurrentCopy(192, 255, 255);
const char* const kEntryError = "接続番号入力エラー";
const char* const kSideError = "接続辺入力エラー";

int Whole(const QString& text) { return dlg::WholeValue(text); }
QString Plain(double v) { return dlg::DoubleText(v); }

// Row 0 and rows outside the grid are skipped, so callers can pass 0 for "no row". An invalid
// colour such as QColor() sets an empty brush, which takes the highlight off again.
void Paint(QTableWidget* g, int row, int first, int last, const QColor& colour) {
  if (row <= 0 || row >= g->rowCount()) return;
  for (int c = first; c <= last; ++c)
    if (QTableWidgetItem* item = g->item(row, c)) item->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
}

}  // namespace

void frmHelon::EnableBox(QWidget* box, bool on) { box->setEnabled(on); }

void frmHelon::WirePlannedBoxes() {
  // Every box: the common focus gain, and a focus loss that marks a change,
  // runs the box's own step and ends the Enter commit.
  auto common = [this](dlg::TextBox* box, std::function<void()> before, std::function<void()> leave) {
    // A box with its own entry step must set ValueAtFocus in that step, because the plain
    // assignment is skipped for it and the focus loss compares against that value. EnterCommit
    // starts false here, so a box left without Enter counts as unconfirmed.
    box->onGotFocus = [this, box, before] {
      Message->clear();
      EnterCommit = false;
      if (before) before();
      else ValueAtFocus = box->Value();
    };
    OnLeave(box, [this, box, leave] {
      // The comparison comes before the box's own step, which may rewrite the text.
      if (box->Value() != ValueAtFocus) ListModified = true;
      leave();
      EnterCommit = false;
    });
  };
  common(txtCon, [this] {
    // The box offers the row just before, so row 5 shows 4 and row 1 shows 0. A known-point label
    // becomes 0, which LeaveCon turns back into the label.
    txtCon->setText(txtCon->text() == kKnown ? QString("0") : QString::number(CurrentRow() - 1));
    ValueAtFocus = txtCon->Value();
    if (session.Grids.PlannedValue(CurrentRow(), 1).Given) {
      const auto kind = Helon::PlannedFigureKind(session.Grids, CurrentRow());
      if (kind == Helon::Trapezoid) optFig4->setChecked(true);
      else if (kind == Helon::Triangle) optFig3->setChecked(true);
    }
  }, [this] { LeaveCon(); });
  txtCon->onEnter = [this] {
    // The side box is enabled before the target is chosen, since the choice tests isEnabled. A 0
    // skips the side box, and in row 1, where the move box is disabled too, the chain goes
    // straight to the first length.
    const int c = Whole(txtCon->text());
    if (c > 0 && CurrentRow() > 1) EnableBox(txtSide, true);
    // The flag has to be set before setFocus, because the focus loss that setFocus brings about
    // reads it to tell a confirmed entry from a mere departure.
    EnterCommit = true;
    if (c != 0 && txtSide->isEnabled()) txtSide->setFocus();
    else if (txtMove->isEnabled()) txtMove->setFocus();
    else txtL1->setFocus();
  };

  common(txtSide, [this] {
    // The value is taken before the default goes in, so confirming an offered 3 over an empty box
    // counts as a change, from 0 to 3.
    ValueAtFocus = txtSide->Value();
    if (txtSide->Value() == 0) txtSide->setText(dlg::Value(LastSide) != 0 ? LastSide : QString("3"));
  }, [this] { LeaveSide(); });
  txtSide->onEnter = [this] {
    EnterCommit = true;
    txtMove->setFocus();
  };

  common(txtMove, [this] {
    MoveTextAtFocus = txtMove->text();
    ValueAtFocus = txtMove->Value();
    if (txtMove->Value() == 0) txtMove->setText("0");
  }, [this] {
    if (txtMove->Value() == 0) txtMove->setText("0");
    SetPlannedCell(-1, 3, txtMove->text());
  });
  // EnterCommit is not needed here: leaving the move box stores column 3 in the same way with or
  // without Enter.
  txtMove->onEnter = [this] { txtL1->setFocus(); };
  txtMove->installEventFilter(this);

  common(txtL1, nullptr, [this] { LeaveSideBox(txtL1, 4); });
  txtL1->onEnter = [this] {
    // An empty, zero or negative first side stops the chain here. The other length boxes let Enter
    // pass and leave the judgement to CheckPlannedRow.
    if (txtL1->Value() > 0) {
      EnterCommit = true;
      txtL2->setFocus();
      return;
    }
    Refuse("0 以上の数値を入力してください。", "数値入力エラー", txtL1);
    txtL1->clear();
  };
  common(txtL2, nullptr, [this] { LeaveSideBox(txtL2, 5); });
  txtL2->onEnter = [this] {
    EnterCommit = true;
    txtL3->setFocus();
  };
  common(txtL3, [this] {
    ValueAtFocus = txtL3->Value();
    LastDrawnRow = 0;
  }, [this] { LeaveSideBox(txtL3, 6); });
  txtL3->onEnter = [this] {
    EnterCommit = true;
    // Moving the focus to the tab bar makes the last box lose it with EnterCommit set, and that is
    // what ends the row in LeaveSideBox. For a triangle the third side is the last one.
    if (optFig3->isChecked()) SSTab1->tabBar()->setFocus();
    else txtL4->setFocus();
  };
  common(txtL4, [this] {
    ValueAtFocus = txtL4->Value();
    LastDrawnRow = 0;
  }, [this] { LeaveSideBox(txtL4, 7); });
  txtL4->onEnter = [this] {
    // Enter replaces an empty box by the text of its numeric value. Leaving the box in another way
    // keeps it empty, which CheckPlannedRow counts differently from a zero.
    if (txtL4->text() != "0") txtL4->setText(Plain(txtL4->Value()));
    EnterCommit = true;
    SSTab1->tabBar()->setFocus();
  };
}

bool frmHelon::eventFilter(QObject* watched, QEvent* e) {
  // A "-" typed over the move distance it showed on entry replaces it.
  if (watched == txtMove && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Clearing happens before the key is passed on, so "-" typed over 12 lands in an empty box and
    // gives "-" instead of "12-".
    if (k->text() == "-" && !MoveTextAtFocus.isEmpty()) txtMove->clear();
    // The first key that yields text, or Escape, uses up the remembered entry text, so a later "-"
    // no longer clears the box. Arrow keys yield no text and leave it in place.
    if (!k->text().isEmpty() || k->key() == Qt::Key_Escape) MoveTextAtFocus.clear();
  }
  if (watched == txtFname && e->type() == QEvent::MouseButtonRelease) Message->clear();
  return DialogForm::eventFilter(watched, e);
}

void frmHelon::LeaveCon() {
  const int cur = CurrentRow();
  // The number is read before the box may be overwritten with the known-point label; the rest of
  // the method works with this copy.
  const int c = Whole(txtCon->text());
  if (c == 0) {
    txtCon->setText(kKnown);
    txtSide->setText(kKnown);
    EnableBox(txtSide, false);
  }
  if (EnterCommit) {
    if (c == 0) {
      SetPlannedCell(-1, 2, kKnown);
      TakeKnownPoints();
      Helon::StoreKnownPointsInRow(session.Grids, cur, session.Boxes, false);
    } else if (cur > 1) {
      EnableBox(txtSide, true);
    }
    // A figure can connect only to an earlier row, so row 5 accepts up to 4. The early return
    // leaves column 1 of the list as it was.
    if (c >= cur) {
      txtCon->clear();
      EnterCommit = false;
      Refuse(QString("0 ～ %1の数値を入力してください。").arg(cur - 1), kEntryError, txtCon);
      return;
    }
  }
  SetPlannedCell(-1, 1, txtCon->text());
  const int s = Whole(txtSide->text());
  // Sides 1 to 4 of a row lie in columns 4 to 7, hence the offset of 3. Connecting to side 3 of
  // row 2 copies cell (2, 6) into this row's first side.
  if (c != 0 && s >= 1 && s <= 3) session.Grids.SetPlannedCell(cur, 4, session.Grids.PlannedAt(c, s + 3));
}

void frmHelon::LeaveSide() {
  if (Whole(txtCon->text()) == 0) return;
  const int c = Whole(txtCon->text());
  const int s = Whole(txtSide->text());
  if (!EnterCommit) {
    // A changed side counts only when confirmed with Enter.
    txtSide->setText(QString::number(static_cast<int>(std::nearbyint(ValueAtFocus))));
  } else if (s < 1 || s > 4) {
    txtSide->clear();
    EnterCommit = false;
    Refuse("「接続辺」は1～4の数値を入力してください。", kSideError, txtSide);
    // A side of length 0 in the connected row offers nothing to build on, as with the zero side of
    // a trapezoid.
    return;
  } else if (session.Grids.PlannedValue(c, s + 3).Number == 0) {
    txtSide->clear();
    EnterCommit = false;
    Refuse(QString("「接続辺」%1 は使用できません、他の番号を入力してください。").arg(s), kSideError, txtSide);
    return;
  } else {
    LastSide = txtSide->text();
  }
  SetPlannedCell(-1, 2, txtSide->text());
  const int side = Whole(txtSide->text());
  if (CurrentRow() > 1 && side >= 1 && side <= 4) {
    session.Grids.SetPlannedCell(CurrentRow(), 4, session.Grids.PlannedAt(c, side + 3));
    txtL1->setText(PlannedCell(-1, 4));
  }
}

// The text is stored on each focus loss, but the further steps need Enter. Sides 1 and 2 pass
// their lengths on to connected rows. The last side, 3 for a triangle and 4 for a trapezoid, also
// checks the row and commits it if it is accepted.
void frmHelon::LeaveSideBox(dlg::TextBox* box, int column) {
  // 辺４ keeps its text as typed, so that an empty one stays empty.
  if (box != txtL4) box->setText(Plain(box->Value()));
  SetPlannedCell(-1, column, box->text());
  if (!EnterCommit) return;
  if (box == txtL1 || box == txtL2) {
    PropagateSides();
    return;
  }
  if (box == txtL3 && !optFig3->isChecked()) return;
  PropagateSides();
  // Only a triangle gets here with the third box, since the trapezoid has returned above. Its
  // fourth side is emptied in the list.
  if (box == txtL3) SetPlannedCell(-1, 7, "");
  if (!CheckPlannedRow()) CommitPlannedRow();
}

// Rows that connect to the current one with a move distance of 0 take the connected side as their
// own first side. If row 3 connects to side 2 of row 1, editing row 1 writes the text of txtL2
// into cell (3, 4). Rows with a move keep their length, and the change goes no further than direct
// connections.
void frmHelon::PropagateSides() {
  const int cur = CurrentRow();
  dlg::TextBox* const sides[4] = {txtL1, txtL2, txtL3, txtL4};
  const auto& g = session.Grids;
  for (int k = 1; k <= MaxRowNumber(); ++k) {
    if (g.PlannedValue(k, 3).Number != 0 || g.PlannedValue(k, 1).Whole() != cur) continue;
    const int s = g.PlannedValue(k, 2).Whole();
    if (s >= 1 && s <= 4) SetPlannedCell(k, 4, sides[s - 1]->text());
  }
}

// The first failing test names the faulty item. Row 1 skips the connection tests. One empty side
// is allowed, so a triangle of 3, 4, 5 with an empty fourth box passes with one empty and three
// positive sides.
bool frmHelon::CheckPlannedRow() {
  const int cur = CurrentRow();
  QString item;
  const double c = txtCon->Value(), s = txtSide->Value();
  dlg::TextBox* const sides[4] = {txtL1, txtL2, txtL3, txtL4};
  int empty = 0, positive = 0;
  for (dlg::TextBox* b : sides) {
    empty += b->text().isEmpty();
    positive += b->Value() > 0;
  }
  if (cur > 1 && (c < 0 || c > Whole(txtMaxNo->text()))) item = "接続番号";
  else if (cur > 1 && (c != 0 ? (s < 1 || s > 4) : (s < 0 || s > 4))) item = "接続辺";
  else if (txtL1->Value() == 0) item = "辺１";
  else if (empty > 1) item = optFig3->isChecked() ? "辺１～３" : "辺１～４";
  // A trapezoid is entered with one of its sides at 0.
  else if (positive == 4) item = "辺１～４";
  if (item.isEmpty()) return false;
  Refuse("「" + item + "」に誤りがあります、正しい数値を入力してください。", kEntryError, nullptr);
  return true;
}

void frmHelon::CommitPlannedRow() {
  // The row number is kept here because SetRowLabel below changes what CurrentRow returns.
  const int a = CurrentRow();
  if (session.Grids.PlannedValue(a, 1).Whole() != 0)
    Helon::StoreKnownPointsInRow(session.Grids, a, session.Boxes, true);
  const int b = MaxRowNumber();
  bool drawn = false;
  if (optSingle->isChecked()) {
    TakeKnownPoints();
    drawn = Helon::DrawButton(session, true, a);
    LastDrawnRow = drawn ? a : 0;
    cmdUndo->setEnabled(drawn);
    Message->setText(QString::fromStdString(session.Message));
  }
  // In single-draw mode a failed drawing keeps the row, so that it can be corrected; otherwise the
  // editor moves on. With 10 rows, 9 leads to 10 and 10 leads to 0, which empties and disables the
  // boxes.
  if (!optSingle->isChecked() || drawn) SetRowLabel(QString::number(a < b ? a + 1 : 0));
  if (CurrentRow() == 0) SSTab1->tabBar()->setFocus();
  else FocusFirstOpen();
}

void frmHelon::FocusFirstOpen() {
  for (dlg::TextBox* b : {txtCon, txtSide, txtMove, txtL1})
    if (b->isEnabled()) {
      b->setFocus();
      return;
    }
}

void frmHelon::SetRowLabel(const QString& text) {
  // An unchanged label does not reload the boxes, which is why SelectPlannedRow loads them itself.
  if (lblRow->text() == text) return;
  lblRow->setText(text);
  PlannedRowChanged();
}

void frmHelon::LoadPlannedBoxes(int row) {
  dlg::TextBox* const boxes[7] = {txtCon, txtSide, txtMove, txtL1, txtL2, txtL3, txtL4};
  for (int c = 1; c <= 7; ++c) boxes[c - 1]->setText(PlannedCell(row, c));
}

void frmHelon::PlannedRowChanged() {
  const int r = CurrentRow();
  if (HighlightedRow != 0) Paint(MSFlexGrid1, HighlightedRow, 1, 12, QColor());
  if (r > 0) {
    Paint(MSFlexGrid1, r, 1, 12, kCurrentRow);
    // Loading must come before the boxes are enabled below, because the state of the side box
    // depends on the text just put into txtCon.
    LoadPlannedBoxes(r);
  }
  HighlightedRow = r;
  dlg::TextBox* const boxes[7] = {txtCon, txtSide, txtMove, txtL1, txtL2, txtL3, txtL4};
  if (r == 0) {
    for (dlg::TextBox* b : boxes) {
      EnableBox(b, false);
      b->clear();
    }
    return;
  }
  for (dlg::TextBox* b : {txtL1, txtL2, txtL3, txtL4}) EnableBox(b, true);
  if (optFig3->isChecked()) EnableBox(txtL4, false);
  EnableBox(txtCon, true);
  // Row 1 has no earlier row to connect to, and a known-point row has no connected side; in both
  // cases the side box stays closed.
  EnableBox(txtSide, r != 1 && txtCon->text() != kKnown);
  EnableBox(txtMove, r != 1);
}

void frmHelon::KindChosen() {
  if (optFig3->isChecked()) {
    EnableBox(txtL4, false);
    txtL4->clear();
    // The fourth side is removed from the list as well, so switching back to the trapezoid finds
    // an empty cell.
    SetPlannedCell(-1, 7, "");
  } else {
    EnableBox(txtL4, true);
    txtL4->setText(PlannedCell(-1, 7));
  }
}

void frmHelon::SelectPlannedRow(int row, int column) {
  // Rows are filled in order: row 4 can be chosen once row 3 has a connection entry.
  if (row > 1 && !session.Grids.PlannedValue(row - 1, 1).Given) return;
  SetRowLabel(QString::number(row));
  LoadPlannedBoxes(row);
  const auto kind = Helon::PlannedFigureKind(session.Grids, row);
  if (kind == Helon::Triangle && !optFig3->isChecked()) optFig3->setChecked(true);
  if (kind == Helon::Trapezoid && !optFig4->isChecked()) optFig4->setChecked(true);
  // Takes the first enabled box in the given order, so a click on the move column of row 1 ends up
  // in txtL1.
  auto first = [](std::initializer_list<dlg::TextBox*> order) {
    for (dlg::TextBox* b : order)
      if (b->isEnabled()) {
        b->setFocus();
        return;
      }
  };
  switch (column) {
    case 1: first({txtCon, txtL1}); break;
    case 2:
      if (txtSide->text() != kKnown) first({txtSide, txtMove, txtL1});
      break;
    case 3: first({txtMove, txtL1}); break;
    case 4: txtL1->setFocus(); break;
    case 5: txtL2->setFocus(); break;
    case 6: txtL3->setFocus(); break;
    case 7: first({txtL4, txtL3}); break;
    case 9: case 10: case 11: case 12:
      if (session.Grids.PlannedValue(row, column).Given) {
        // Both fields are set before the tab changes, because the tab widget sends its change
        // signal from within setCurrentIndex.
        KnownPointRow = row;
        ConfirmKnownPoints = true;
        SSTab1->setCurrentIndex(0);
      }
      break;
    default: break;
  }
}

// --- the measured list ---

void frmHelon::WireMeasuredBoxes() {
  for (int i = 0; i < 4; ++i) {
    dlg::TextBox* box = txtSL[i];
    box->onGotFocus = [this, box] {
      Message->clear();
      EnterCommit = false;
      ValueAtFocus = box->Value();
    };
    OnLeave(box, [this, box, i] {
      if (box->Value() != ValueAtFocus) ListModified = true;
      LeaveMeasuredBox(i + 1);
      EnterCommit = false;
    });
    box->onEnter = [this, box, i] {
      if (!(box->Value() > 0)) box->clear();
      EnterCommit = true;
      if (i == 3 || (i == 2 && optFigS3->isChecked())) SSTab1->tabBar()->setFocus();
      else txtSL[i + 1]->setFocus();
    };
  }
}

// Figure f occupies two grid rows, the measured one at 2f - 1 and the planned copy at 2f; figure 3
// has rows 5 and 6. The number n counts from 1, like the columns.
void frmHelon::LeaveMeasuredBox(int n) {
  const int f = CurrentFigure();
  if (f <= 0) return;
  dlg::TextBox* box = txtSL[n - 1];
  // A measured side stays only where the planned figure has that side.
  if (session.Grids.MeasuredValue(2 * f, n).Number != 0 && !box->text().isEmpty()) box->setText(Plain(box->Value()));
  else box->clear();
  SetMeasuredCell(2 * f - 1, n, box->text());
  if (!EnterCommit) return;
  if (n == 3 && optFigS3->isChecked()) {
    SetMeasuredCell(2 * f - 1, 4, "");
    CommitMeasuredRow();
  } else if (n == 4) {
    CommitMeasuredRow();
  }
}

void frmHelon::CommitMeasuredRow() {
  const int a = CurrentFigure();
  // Row 0 is left out of the count and each figure takes two rows, so 21 rows make 10 figures.
  const int b = (session.Grids.MeasuredRowCount() - 1) / 2;
  bool drawn = false;
  if (optSingleS->isChecked()) {
    TakeKnownPoints();
    drawn = Helon::DrawOneFigure(session, true, a) != 0;
    Message->setText(QString::fromStdString(session.Message));
  }
  if (!optSingleS->isChecked() || drawn) SetMeasuredRowLabel(QString::number(a < b ? a + 1 : 0));
  if (CurrentFigure() == 0) SSTab1->tabBar()->setFocus();
  else if (txtSL[0]->isEnabled()) txtSL[0]->setFocus();
}

void frmHelon::SetMeasuredRowLabel(const QString& text) {
  if (lblSRow->text() == text) return;
  lblSRow->setText(text);
  MeasuredRowChanged();
}

void frmHelon::MeasuredRowChanged() {
  const int f = CurrentFigure();
  const int r = 2 * f - 1;
  if (HighlightedMeasuredRow != 0) {
    Paint(MSFlexGrid2, HighlightedMeasuredRow, 1, 4, QColor());
    Paint(MSFlexGrid2, HighlightedMeasuredRow + 1, 1, 4, QColor());
  }
  // Without a figure r is -1, which is stored as 0 to mean that nothing is highlighted.
  HighlightedMeasuredRow = r > 0 ? r : 0;
  if (f <= 0) {
    for (dlg::TextBox* b : txtSL) {
      EnableBox(b, false);
      b->clear();
    }
    return;
  }
  Paint(MSFlexGrid2, r, 1, 4, kCurrentRow);
  Paint(MSFlexGrid2, r + 1, 1, 4, kCurrentCopy);
  for (int i = 0; i < 4; ++i) {
    txtSL[i]->setText(MeasuredCell(r, i + 1));
    EnableBox(txtSL[i], true);
  }
  // The kind is judged from the planned copy, and whatever is not a trapezoid is treated as a
  // triangle. The option must be set before the test below, which closes the fourth box by it.
  const auto kind = Helon::MeasuredFigureKind(session.Grids, r + 1);
  (kind == Helon::Trapezoid ? optFigS4 : optFigS3)->setChecked(true);
  if (optFigS3->isChecked()) {
    SetMeasuredCell(r, 4, "");
    txtSL[3]->clear();
    EnableBox(txtSL[3], false);
  }
}

void frmHelon::SelectMeasuredRow(int gridRow, int column) {
  // Both rows of a figure give the same number: row 5 gives 3.0 and row 6 gives 3.5, cut to 3. Row
  // 0 gives 0 and is turned away.
  const int f = static_cast<int>(gridRow / 2.0 + 0.5);
  if (f <= 0 || !session.Grids.MeasuredValue(2 * f, 1).Given) return;
  SetMeasuredRowLabel(QString::number(f));
  for (int i = 0; i < 4; ++i) txtSL[i]->setText(MeasuredCell(2 * f - 1, i + 1));
  dlg::TextBox* target = nullptr;
  bool fallback = false;
  if (column >= 1 && column <= 3) target = txtSL[column - 1];
  else if (column == 4) {
    // A triangle's closed fourth box passes the focus to the third. The flag then keeps the fourth
    // column's planned value from being offered there.
    fallback = !txtSL[3]->isEnabled();
    target = fallback ? txtSL[2] : txtSL[3];
  }
  if (!target) return;
  // A click on the planned copy offers its value to an empty box.
  if (gridRow % 2 == 0 && !fallback && target->text().isEmpty()) target->setText(MeasuredCell(2 * f, column));
  target->setFocus();
}
}  // namespace Tessaly
