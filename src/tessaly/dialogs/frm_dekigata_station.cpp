// The as-built window's station editor: the station, design and measured
// boxes with their tests and commits, the difference, the moves to the next
// spec and station, picking cells and the calculation method.
#include <QHeaderView>
#include <QScrollBar>

#include "tessaly/asbuilt/number_rules.h"
#include "tessaly/asbuilt/station_moves.h"
#include "tessaly/dialogs/frm_dekigata.h"
#include "tessaly/dialogs/frm_dekigata_parts.h"

using deki::Std;
using deki::Utf;

namespace {

const char* const kStationMissing = "測点名を入力してください。";
const char* const kSpecUnnamed = "[規格値]名が入力されていません。";

}  // namespace

double frmDekigata::CalcDifference(double design, double measured) const {
  return Dekigata::CalcDifference(design, measured, !optCal[0]->isChecked());
}

void frmDekigata::SetStationRowLabel(const QString& text) {
  if (lblRowD->text() == text) return;
  lblRowD->setText(text);
  StationRowChanged();
}

void frmDekigata::StationRowChanged() {
  if (!Ready) return;
  const int r = CurrentStationRow();
  UnhighlightStationRow();
  if (r > 0) {
    Paint(MSFlexGrid2, r, 1, MSFlexGrid2->columnCount() - 1, deki::CurrentRow);
    FillStationGrid();
    txtSokuten->setText(StationCell(r, 1));
    txtPlan->setText(StationCell(r, 2));
    txtSurvey->setText(StationCell(r, 3));
    lblGap->setText(StationCell(r, 4));
  }
  HighlightedStationRow = r;
  for (QWidget* w : std::initializer_list<QWidget*>{fraDatain2, fraDRow, cmdDel[2]}) w->setEnabled(r != 0);
  for (dlg::TextBox* b : {txtSokuten, txtPlan, txtSurvey}) {
    b->setBackgroundRole(r != 0 ? QPalette::Base : QPalette::Button);
    if (r == 0) b->clear();
  }
  if (r == 0) lblGap->clear();
}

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

void frmDekigata::PickStationCell(int row, int column, int j) {
  if (row > 1 && StationCell(row - 1, 1).isEmpty()) return;
  if (row <= 0) return;
  SetStationRowLabel(QString::number(row));
  txtSokuten->setText(StationCell(row, 1));
  txtPlan->setText(StationCell(row, 3 * j + 2));
  txtSurvey->setText(StationCell(row, 3 * j + 3));
  lblGap->setText(StationCell(row, 3 * j + 4));
  switch (Dekigata::BoxForPickedColumn(column, !txtSokuten->text().isEmpty())) {
    case Dekigata::StationBox::Station: txtSokuten->setFocus(); break;
    case Dekigata::StationBox::Measured: txtSurvey->setFocus(); break;
    case Dekigata::StationBox::Design: txtPlan->setFocus(); break;
  }
}

void frmDekigata::WireStationEditor() {
  connect(MSFlexGrid2, &QTableWidget::cellPressed, this, [this](int row, int column) { StationGridMouseDown(row, column); });
  for (QTableView* fixed : stationFixed_)
    connect(fixed, &QTableView::pressed, this,
            [this](const QModelIndex& cell) { StationGridMouseDown(cell.row(), cell.column()); });
  connect(MSFlexGrid3, &QTableWidget::cellPressed, this, [this](int, int column) { HeaderGridMouseDown(column); });
  for (dlg::TextBox* b : {txtPlan, txtSurvey}) b->installEventFilter(this);
  // The first option turns on or off with every change of the method.
  connect(optCal[0], &QRadioButton::toggled, this, [this] { CalTypeChanged(); });
  txtSokuten->installEventFilter(this);

  txtSokuten->onGotFocus = [this] { EnterCommit = false; };
  txtSokuten->onEnter = [this] {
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
  if (EnterCommit || t.isEmpty()) {
    SetStationCell(r, 1, 0, t, false);
    Data.StationData(SSTab3->currentIndex(), r, 1) = Std(t);
  }
}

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
  SkipStationCheck = false;
  PlanRejected = false;
  const int r = CurrentStationRow(), k = CurrentSpec;
  if (txtPlan->text().isEmpty() && r > 1 && k > 0 && !StationCell(r, 1).isEmpty())
    txtPlan->setText(StationCell(r - 1, Dekigata::DesignColumn(k)));
}

void frmDekigata::StoreDifference(int column) {
  const int r = CurrentStationRow();
  const QString g = Utf(Dekigata::DifferenceText(Std(txtPlan->text()), Std(txtSurvey->text()), !optCal[0]->isChecked()));
  lblGap->setText(g);
  SetStationCell(r, column, 0, g, false);
  Data.StationData(SSTab3->currentIndex(), r, column) = Std(g);
}

void frmDekigata::LeavePlan() {
  PlanClicked = false;
  const int r = CurrentStationRow(), k = CurrentSpec;
  if (r == 0) {
    txtPlan->clear();
    return;
  }
  if (k > 0 && Dekigata::BelowLowerLimit(Std(txtPlan->text()), Std(SpecCell(k, 3)))) {
    PlanRejected = true;
    EnterCommit = false;
    Refuse(Utf(Dekigata::LowerLimitMessage(Std(SpecCell(k, 3)))), "設計値", txtPlan);
    txtPlan->selectAll();
    return;
  }
  PlanRejected = false;
  if (k <= 0) return;
  const int c = Dekigata::DesignColumn(k);
  const QString p = Utf(Dekigata::StoredValueText(Std(txtPlan->text())));
  SetStationCell(r, c, 0, p, false);
  Data.StationData(SSTab3->currentIndex(), r, c) = Std(p);
  StoreDifference(c + 2);
}

void frmDekigata::SurveyGotFocus() {
  EnterCommit = false;
  if (txtSokuten->text().isEmpty()) {
    Refuse(QString::fromUtf8(kStationMissing), "測点", txtSokuten);
    return;
  }
  if (PlanRejected) return;
  if (txtSurvey->text().isEmpty()) txtSurvey->setText(txtPlan->text());
}

void frmDekigata::LeaveSurvey() {
  if (PlanRejected) return;
  const int r = CurrentStationRow(), k = CurrentSpec;
  if (r == 0) {
    txtSurvey->clear();
    return;
  }
  if (k > 0 && Dekigata::BelowLowerLimit(Std(txtSurvey->text()), Std(SpecCell(k, 3)))) {
    EnterCommit = false;
    Refuse(Utf(Dekigata::LowerLimitMessage(Std(SpecCell(k, 3)))), "実測値", txtSurvey->isEnabled() ? txtSurvey : nullptr);
    txtSurvey->selectAll();
    return;
  }
  if (k <= 0) return;
  const int c = Dekigata::MeasuredColumn(k);
  const QString p = Utf(Dekigata::StoredValueText(Std(txtSurvey->text())));
  SetStationCell(r, c, 0, p, false);
  Data.StationData(SSTab3->currentIndex(), r, c) = Std(p);
  StoreDifference(c + 1);
  if (!EnterCommit) return;
  EnterCommit = false;

  const int last = MSFlexGrid3->columnCount() - 1;
  if (k >= last) {
    MSFlexGrid2->horizontalScrollBar()->setValue(0);
    if (r >= StationRows()) {
      SSTab1->tabBar()->setFocus();
      return;
    }
    SetStationRowLabel(QString::number(r + 1));
    CurrentSpec = 1;
    HighlightCurrentSpec();
    SkipStationCheck = true;
    txtSokuten->setFocus();
    return;
  }
  std::array<std::string, Dekigata::SpecRowSlots> names;
  for (int j = 1; j <= last && j < Dekigata::SpecRowSlots; ++j) names[j] = Std(HeaderCell(j));
  const int next = Dekigata::NextNamedSpec(k, last, names);
  if (next > 0) {
    CurrentSpec = next;
    HighlightCurrentSpec();
    PickStationCell(r, Dekigata::DesignColumn(next), next - 1);
    return;
  }
  if (r >= StationRows()) return;
  CurrentSpec = 1;
  SetStationRowLabel(QString::number(r + 1));
  HighlightCurrentSpec();
  txtSokuten->setFocus();
}

void frmDekigata::CalTypeChanged() {
  if (!Ready) return;
  const bool measuredMinusDesign = !optCal[0]->isChecked();
  for (int r = 1; r <= StationRows(); ++r) {
    if (StationCell(r, 1).isEmpty()) continue;
    for (int c = 3; c + 1 < MSFlexGrid2->columnCount(); c += 3) {
      const QString design = StationCell(r, c - 1), measured = StationCell(r, c);
      if (design.isEmpty() || measured.isEmpty()) continue;
      SetStationCell(r, c + 1, CalcDifference(dlg::Value(design), dlg::Value(measured)), QString(), true);
    }
  }
  Dekigata::RecalcDifferences(Data, StationRows(), (MSFlexGrid2->columnCount() - 2) / 3, measuredMinusDesign);
}
