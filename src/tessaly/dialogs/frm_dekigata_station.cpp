// The as-built window's station editor: the station, design and measured
// boxes with their tests and commits, the difference, the moves to the next
// spec and station, picking cells and the calculation method.
#include <QHeaderView>
#include <QScrollBar>

#include "tessaly/asbuilt/number_rules.h"
#include "tessaly/asbuilt/station_editing.h"
#include "tessaly/asbuilt/station_moves.h"
#include "tessaly/dialogs/frm_dekigata.h"
#include "tessaly/dialogs/frm_dekigata_parts.h"

namespace Tessaly {
using deki::Std;
using deki::Utf;

namespace {

const char* const kStationMissing = "測点名を入力してください。";
const char* const kSpecUnnamed = "[規格値]名が入力されていません。";

}  // namespace

// Builds a fresh rules object on each call, so the sheet tab, digit format and method are read at
// that moment. Data goes in by pointer, so what the rules store lands in the window's own data.
Dekigata::StationEditor frmDekigata::StationRules() {
  Dekigata::StationEditor e;
  e.Data = &Data;
  e.Sheet = SSTab3->currentIndex();
  e.DigitFormat = Std(DigitFormat);
  e.MeasuredMinusDesign = !optCal[0]->isChecked();
  return e;
}

// Fills the four fields from the stored data rather than from the grid's text, so unsaved typing
// in a box is overwritten.
void frmDekigata::ShowBoxes(int row, int spec) {
  const Dekigata::StationBoxes b = StationRules().Boxes(row, spec);
  txtSokuten->setText(Utf(b.Station));
  txtPlan->setText(Utf(b.Design));
  txtSurvey->setText(Utf(b.Measured));
  lblGap->setText(Utf(b.Gap));
}

// The flag must be formed just as in StationRules, or this result and the stored differences would
// disagree.
double frmDekigata::CalcDifference(double design, double measured) const {
  return Dekigata::CalcDifference(design, measured, !optCal[0]->isChecked());
}

// An unchanged label returns early, so picking another cell of the same row does not refill the
// whole grid.
void frmDekigata::SetStationRowLabel(const QString& text) {
  if (lblRowD->text() == text) return;
  lblRowD->setText(text);
  StationRowChanged();
}

// Brings grid, boxes and enabled state into line with the current row. Row 0 means that no row is
// chosen: the boxes are emptied and greyed, and the input frames are disabled.
void frmDekigata::StationRowChanged() {
  if (!Ready) return;
  const int r = CurrentStationRow();
  UnhighlightStationRow();
  if (r > 0) {
    MSFlexGrid2->SetRowBackColor(r, 1, MSFlexGrid2->columnCount() - 1, deki::CurrentRow);
    FillStationGrid();
    // This loads the first spec whatever was picked; PickStationCell loads the picked spec's
    // values right after the label change.
    ShowBoxes(r, 1);
  }
  HighlightedStationRow = r;
  for (QWidget* w : std::initializer_list<QWidget*>{fraDatain2, fraDRow, cmdDel[2]}) w->setEnabled(r != 0);
  for (dlg::TextBox* b : {txtSokuten, txtPlan, txtSurvey}) {
    b->setBackgroundRole(r != 0 ? QPalette::Base : QPalette::Button);
    if (r == 0) b->clear();
  }
  if (r == 0) lblGap->clear();
}

// The column decides the spec, and a spec without a name is refused. The current spec changes even
// when PickStationCell turns the row down.
void frmDekigata::StationGridMouseDown(int row, int column) {
  const int k = Dekigata::SpecOfStationColumn(column);
  if (HeaderCell(k).isEmpty()) {
    Warn(QString::fromUtf8(kSpecUnnamed), "出来形管理図");
    return;
  }
  PickStationCell(row, column, k - 1);
  CurrentSpec = k;
  HighlightCurrentSpec();
}

// Keeps the current row and changes the spec, then picks that spec's design cell. With no row
// chosen, PickStationCell returns at once and the spec alone changes.
void frmDekigata::HeaderGridMouseDown(int column) {
  if (column <= 0) return;
  if (HeaderCell(column).isEmpty()) {
    Warn(QString::fromUtf8(kSpecUnnamed), "出来形管理図");
    return;
  }
  CurrentSpec = column;
  HighlightCurrentSpec();
  PickStationCell(CurrentStationRow(), Dekigata::DesignColumn(column), column - 1);
}

// Takes a zero-based spec in j. A row can be picked once the row above it has a station name, so
// stations fill from the top without gaps: with row 3 unnamed, a click on row 4 does nothing. Row
// 1 has no such condition.
void frmDekigata::PickStationCell(int row, int column, int j) {
  if (row > 1 && StationCell(row - 1, 1).isEmpty()) return;
  if (row <= 0) return;
  SetStationRowLabel(QString::number(row));
  ShowBoxes(row, j + 1);
  // Must follow ShowBoxes, because the choice of box depends on whether the newly loaded station
  // name is empty.
  switch (Dekigata::BoxForPickedColumn(column, !txtSokuten->text().isEmpty())) {
    case Dekigata::StationBox::Station: txtSokuten->setFocus(); break;
    case Dekigata::StationBox::Measured: txtSurvey->setFocus(); break;
    case Dekigata::StationBox::Design: txtPlan->setFocus(); break;
  }
}

void frmDekigata::WireStationEditor() {
  // Its fixed cells pick as the grid does.
  MSFlexGrid2->onMouseDown = [this](int row, int column) { StationGridMouseDown(row, column); };
  MSFlexGrid3->onMouseDown = [this](int, int column) { HeaderGridMouseDown(column); };
  for (dlg::TextBox* b : {txtPlan, txtSurvey}) b->installEventFilter(this);
  // The first option turns on or off with every change of the method.
  connect(optCal[0], &QRadioButton::toggled, this, [this] { CalTypeChanged(); });
  txtSokuten->installEventFilter(this);

  txtSokuten->onGotFocus = [this] { EnterCommit = false; };
  txtSokuten->onEnter = [this] {
    // Set before the focus moves, because the leave handler reads it to tell Enter from a mouse
    // click or Tab. Each of the three boxes clears it again on getting the focus.
    EnterCommit = true;
    txtPlan->setFocus();
  };
  OnLeave(txtSokuten, [this] { LeaveStation(); });
  txtPlan->onGotFocus = [this] { PlanGotFocus(); };
  txtPlan->onEnter = [this] {
    EnterCommit = true;
    txtSurvey->setFocus();
  };
  OnLeave(txtPlan, [this] { LeavePlan(); });
  txtSurvey->onGotFocus = [this] { SurveyGotFocus(); };
  txtSurvey->onEnter = [this] {
    EnterCommit = true;
    // This move makes the measured box lose the focus, which runs LeaveSurvey; that commits the
    // value and may send the focus on to another place.
    if (CurrentStationRow() >= StationRows()) SSTab1->tabBar()->setFocus();
    else txtPlan->setFocus();
  };
  OnLeave(txtSurvey, [this] { LeaveSurvey(); });
}

void frmDekigata::LeaveStation() {
  const int r = CurrentStationRow();
  if (r == 0) {
    txtSokuten->clear();
    return;
  }
  const QString t = txtSokuten->text();
  // The rules decide whether the name is taken; the grid cell is rewritten when they report true.
  if (StationRules().LeaveStation(r, Std(t), EnterCommit)) SetStationCell(r, 1, 0, t, false);
}

// Keeps the design box closed while the station has no name. A click gets a warning, while any
// other way in sends the focus back silently.
void frmDekigata::PlanGotFocus() {
  EnterCommit = false;
  if (!SkipStationCheck && txtSokuten->text().isEmpty()) {
    if (PlanClicked) {
      PlanClicked = false;
      Refuse(QString::fromUtf8(kStationMissing), "測点", txtSokuten);
    } else {
      txtSokuten->setFocus();
    }
    return;
  }
  // The pass given by LeaveSurvey holds for a single entry and is used up here.
  SkipStationCheck = false;
  PlanRejected = false;
  const int r = CurrentStationRow(), k = CurrentSpec;
  // A proposal goes into an empty box alone, so a design value already there is kept.
  if (txtPlan->text().isEmpty() && k > 0) txtPlan->setText(Utf(StationRules().ProposedDesign(r, k, "")));
}

// Commits the design or measured box for the current row and spec. A refusal leaves the grid cells
// as they are and returns false; otherwise the value, its difference and the gap label are
// refreshed together.
bool frmDekigata::LeaveValue(dlg::TextBox* box, bool measured, const char* title) {
  const int r = CurrentStationRow(), k = CurrentSpec;
  Dekigata::StationEditor rules = StationRules();
  const Dekigata::StationEditor::Commit c =
      rules.LeaveValue(r, k, measured, Std(txtPlan->text()), Std(txtSurvey->text()), Std(SpecCell(k, 3)));
  if (c.Refused) {
    // Set before the box is told, as the focus coming back looks at it.
    if (!measured) PlanRejected = true;
    EnterCommit = false;
    // A disabled box cannot take the focus, so none is handed over in that case.
    Refuse(Utf(c.Message), title, measured && !box->isEnabled() ? nullptr : box);
    box->selectAll();
    return false;
  }
  const int column = measured ? Dekigata::MeasuredColumn(k) : Dekigata::DesignColumn(k);
  SetStationCell(r, column, 0, Utf(c.Stored), false);
  SetStationCell(r, Dekigata::DifferenceColumn(k), 0, Utf(c.Difference), false);
  lblGap->setText(Utf(rules.GapText(r, k)));
  return true;
}

void frmDekigata::LeavePlan() {
  PlanClicked = false;
  const int r = CurrentStationRow(), k = CurrentSpec;
  if (r == 0) {
    txtPlan->clear();
    return;
  }
  // Without a spec there is nowhere to store the value, and the flag is cleared so that it does
  // not block the measured box.
  if (k <= 0) {
    PlanRejected = false;
    return;
  }
  if (LeaveValue(txtPlan, false, "設計値")) PlanRejected = false;
}

void frmDekigata::SurveyGotFocus() {
  EnterCommit = false;
  if (txtSokuten->text().isEmpty()) {
    Refuse(QString::fromUtf8(kStationMissing), "測点", txtSokuten);
    return;
  }
  // Comes before the copy below, so a refused design value is not carried into the measured box.
  if (PlanRejected) return;
  // An empty measured value starts as the design: with 1.250 designed, the box shows 1.250 and the
  // user types just the deviation from it.
  if (txtSurvey->text().isEmpty()) txtSurvey->setText(txtPlan->text());
}

// Stores the measured value, then moves on if Enter caused the leave. While a design value stands
// refused nothing is stored, as the focus is on its way back.
void frmDekigata::LeaveSurvey() {
  if (PlanRejected) return;
  const int r = CurrentStationRow(), k = CurrentSpec;
  if (r == 0) {
    txtSurvey->clear();
    return;
  }
  if (k <= 0 || !LeaveValue(txtSurvey, true, "実測値")) return;
  if (!EnterCommit) return;
  EnterCommit = false;

  const int last = MSFlexGrid3->columnCount() - 1;
  // The names sit at their grid column, so slot 0 stays empty. The loop stops at the last column
  // or the last slot, whichever comes first.
  std::array<std::string, Dekigata::SpecRowSlots> names;
  for (int j = 1; j <= last && j < Dekigata::SpecRowSlots; ++j) names[j] = Std(HeaderCell(j));
  const Dekigata::StationEditor::Move m = StationRules().AfterMeasured(r, k, last, StationRows(), names);
  if (m.ScrollBack) MSFlexGrid2->horizontalScrollBar()->setValue(0);
  switch (m.To) {
    case Dekigata::StationEditor::Next::TabStrip:
      SSTab1->tabBar()->setFocus();
      return;
    case Dekigata::StationEditor::Next::NextSpec:
      // Set before the pick, because PlanGotFocus proposes a design for the current spec as soon
      // as the box gets the focus.
      CurrentSpec = m.Spec;
      HighlightCurrentSpec();
      PickStationCell(r, Dekigata::DesignColumn(m.Spec), m.Spec - 1);
      return;
    case Dekigata::StationEditor::Next::StationBox:
      // After the last 規格 the label moves first; after a gap the 規格 does.
      if (m.ScrollBack) {
        SetStationRowLabel(QString::number(m.Row));
        CurrentSpec = 1;
      } else {
        CurrentSpec = 1;
        SetStationRowLabel(QString::number(m.Row));
      }
      HighlightCurrentSpec();
      // The next row may have no name yet, so the design box accepts one entry without it.
      if (m.ScrollBack) SkipStationCheck = true;
      txtSokuten->setFocus();
      return;
    case Dekigata::StationEditor::Next::Stay:
      return;
  }
}

void frmDekigata::CalTypeChanged() {
  if (!Ready) return;
  // The stored values are the operands: the grid shows them rounded.
  Dekigata::StationEditor rules = StationRules();
  // Two columns precede the specs and each spec takes three: 8 columns give (8 - 2) / 3 = 2 specs.
  rules.Recalculate(StationRows(), (MSFlexGrid2->columnCount() - 2) / 3);
  FillStationGrid();
  if (CurrentStationRow() > 0) lblGap->setText(Utf(rules.GapText(CurrentStationRow(), CurrentSpec)));
}
}  // namespace Tessaly
