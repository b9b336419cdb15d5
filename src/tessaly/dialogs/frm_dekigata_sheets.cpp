// The as-built window's sheets and grids: the form types, the sheet and main
// tabs, the grids' layout and refill, the maximum station row, the digit
// format and the highlighting of the current row and spec.
#include <QHeaderView>
#include <QTabBar>

#include "platform/twips.h"
#include "tessaly/asbuilt/number_rules.h"
#include "tessaly/dialogs/frm_dekigata.h"
#include "tessaly/dialogs/frm_dekigata_parts.h"

namespace Tessaly {
using deki::Setting;

namespace {

// Keeps three grids in step with the chosen form type and sheet: the specs, the stations, and the
// header of spec names over the stations. A layout change sizes them in turn, since header and
// station columns are counted from the spec rows; a sheet change reloads the specs from Data and
// starts again on the first one. The two sheet tab bars follow each other, and a new row limit
// reaches the box, the spin box, the grid and the stored rows. Ready is the shared guard: handlers
// that test it return early while it is false.
int Whole(const QString& text) { return dlg::WholeValue(text); }
int WidthSetting(const QString& key) { return Whole(Setting(key)); }

// A station column's designed width: columns from 5 on repeat those of 2, 3 and 4.
int StationDesignWidth(int column) {
  // Column 5 gives (5 - 5) % 3 + 2 = 2 and so 1100 twips, column 7 gives 4 and 900, and column 8
  // is back at 2.
  return deki::StationDesignWidths[column < 5 ? column : (column - 5) % 3 + 2];
}

// Columns that the grid did not have yet take their designed widths.
void AddColumns(platform::TextGrid* g, int count, int (*designWidth)(int)) {
  const int before = g->columnCount();
  g->setColumnCount(count);
  for (int c = before; c < count; ++c) g->SetColWidthTwips(c, designWidth(c));
}

}  // namespace

// Row 0 means no current row as well as the caption row, so it reads as empty.
QString frmDekigata::SpecCell(int row, int column) const { return row <= 0 ? QString() : MSFlexGrid1->TextMatrix(row, column); }
QString frmDekigata::StationCell(int row, int column) const {
  return row <= 0 ? QString() : MSFlexGrid2->TextMatrix(row, column);
}
QString frmDekigata::HeaderCell(int column) const { return MSFlexGrid3->TextMatrix(0, column); }

// Row -1 stands for the current spec row, and without one the call does nothing. asNumber decides
// whether number or text is written.
void frmDekigata::SetSpecCell(int row, int column, double number, const QString& text, bool asNumber) {
  if (row == -1) {
    row = CurrentSpecRow();
    if (row == 0) return;
  }
  MSFlexGrid1->SetTextMatrix(row, column, asNumber ? dlg::DoubleText(number) : text);
}

// Row -1 works as in SetSpecCell. Only values, from row 1 and column 2 on, go through the digit
// format; captions, row numbers and station names do not, and an empty text stays empty.
void frmDekigata::SetStationCell(int row, int column, double number, const QString& text, bool asNumber) {
  if (row == -1) {
    row = CurrentStationRow();
    if (row == 0) return;
  }
  QString shown;
  if (asNumber) shown = (row == 0 || column <= 1) ? dlg::DoubleText(number) : FormatByDigits(dlg::DoubleText(number));
  else shown = (!text.isEmpty() && row > 0 && column > 1) ? FormatByDigits(text) : text;
  MSFlexGrid2->SetTextMatrix(row, column, shown);
}

void frmDekigata::SetHeaderCell(int column, const QString& text) { MSFlexGrid3->SetTextMatrix(0, column, text); }

QString frmDekigata::FormatByDigits(const QString& text) const {
  return deki::Utf(Dekigata::FormatByDigits(deki::Std(text), deki::Std(DigitFormat)));
}

// A DigitFormat that is empty or not in the list shows item 0, yet the field keeps its own value,
// and values go on being formatted by the field.
void frmDekigata::SelectDigitItem() {
  const int k = cmdNumDigit->findText(DigitFormat, Qt::MatchExactly);
  const QString keep = DigitFormat;
  cmdNumDigit->setCurrentIndex(k >= 0 && !DigitFormat.isEmpty() ? k : 0);
  DigitFormat = keep;
}

void frmDekigata::WireSheets() {
  connect(cmbLayout, &QComboBox::currentIndexChanged, this, [this] { LayoutChanged(); });
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { MainTabChanged(); });
  connect(SSTab2, &QTabBar::currentChanged, this, [this] { SpecSheetChanged(); });
  connect(SSTab3, &QTabBar::currentChanged, this, [this] { StationSheetChanged(); });
  OnLeave(txtMaxNoD, [this] { MaxRowLeft(); });
  txtMaxNoD->onEnter = [this] {
    if (UpDown2->isEnabled()) UpDown2->setFocus();
  };
  connect(UpDown2, &QSpinBox::valueChanged, this, [this] { UpDown2_Change(); });
  UpDown2->installEventFilter(this);
  cmdNumDigit->installEventFilter(this);
  // The activated signal answers only to the user, so SelectDigitItem can move the list without
  // running DigitChosen.
  connect(cmdNumDigit, &QComboBox::activated, this, [this] { DigitChosen(); });
}

// Applies the form type. The title controls are enabled first and then cut back, so a change from
// a restricted form to a full one needs no undoing.
void frmDekigata::LayoutChanged() {
  const int form = FormIndex();
  if (form < 0) return;
  const Dekigata::FormType& f = Dekigata::FormOf(form);
  UpdateGridVisibility();
  txtHTitle->setEnabled(true);
  txtConst->setEnabled(true);
  for (int i = 0; i < Dekigata::TitleRows; ++i) {
    chkTitle[i]->setEnabled(true);
    Combo1[i]->setEnabled(true);
    if (i > 0) Combo2[i]->setEnabled(true);
  }
  SheetCount = f.Sheets;
  // A maximum below the present value changes the value too, which runs UpDown2_Change and, when
  // Ready, clears the stored station rows past the new limit.
  UpDown2->setMaximum(f.LargestStationRows);
  for (QWidget* w : {static_cast<QWidget*>(fraDRow), static_cast<QWidget*>(txtMaxNoD), static_cast<QWidget*>(UpDown2)})
    w->setEnabled(f.RowControls);
  if (!f.AllTitleRows) {
    for (QWidget* w : {static_cast<QWidget*>(txtHTitle), static_cast<QWidget*>(txtConst)}) w->setEnabled(false);
    for (int i : {0, 1, 5}) {
      chkTitle[i]->setEnabled(false);
      Combo1[i]->setEnabled(false);
      if (i > 0) Combo2[i]->setEnabled(false);
    }
  }
  for (int n = 1; n <= 8; ++n) {
    // Tabs past SheetCount stay in the bar with an empty caption, which UpdateGridVisibility and
    // ShowSheet read as no sheet. With 3 sheets, tabs 4 to 8 are blank.
    const QString caption = n <= SheetCount ? QString("Sheet%1").arg(n) : QString();
    SSTab2->setCurrentIndex(n - 1);
    SSTab2->setTabText(n - 1, caption);
    SSTab3->setCurrentIndex(n - 1);
    SSTab3->setTabText(n - 1, caption);
  }
  SSTab2->setCurrentIndex(0);
  SSTab3->setCurrentIndex(0);
  SetupGridsForLayout();
  // Comes after the grids are set up, because SetupStationGrid writes the settled row count into
  // the box.
  UpDown2->setValue(std::clamp(Whole(txtMaxNoD->text()), UpDown2->minimum(), UpDown2->maximum()));
}

void frmDekigata::SetupGridsForLayout() {
  if (!Ready) return;
  const int form = FormIndex();
  const Dekigata::FormType& f = Dekigata::FormOf(form);
  for (QWidget* w : {static_cast<QWidget*>(fraDRow), static_cast<QWidget*>(txtMaxNoD), static_cast<QWidget*>(UpDown2)})
    w->setEnabled(f.RowControls);
  const int stations = Dekigata::SetupStationRows(form, dlg::Value(txtMaxNoD->text()));
  // The spec grid goes first: the header takes its column count from the spec grid's rows, and the
  // station grid has three columns for each spec row.
  SetupSpecGrid(f.SpecRows);
  SetupHeaderGrid();
  SetupStationGrid(stations);
}

void frmDekigata::SetupSpecGrid(int specRows) {
  AddColumns(MSFlexGrid1, 5, [](int c) { return deki::SpecDesignWidths[c]; });
  for (int n = 0; n < 5; ++n) MSFlexGrid1->SetColWidthTwips(n, WidthSetting(QString("ColWidthS%1").arg(n)));
  MSFlexGrid1->SetRows(specRows + 1);
  for (int c = 0; c < 5; ++c) {
    MSFlexGrid1->SetFixedText(0, c, GridCaptions[c + 1]);
    MSFlexGrid1->SetCellAlignment(0, c, Qt::AlignCenter);
  }
  for (int r = 1; r <= specRows; ++r) {
    MSFlexGrid1->SetFixedText(r, 0, QString::number(r));
    MSFlexGrid1->SetCellAlignment(r, 1, Qt::AlignLeft | Qt::AlignTop);
    MSFlexGrid1->SetCellAlignment(r, 4, Qt::AlignCenter);
  }
}

void frmDekigata::SetupHeaderGrid() {
  MSFlexGrid3->SetRows(1);
  MSFlexGrid3->setColumnCount(MSFlexGrid1->rowCount());
  int w[5];
  for (int n = 0; n < 5; ++n) w[n] = WidthSetting(QString("ColWidthD%1").arg(n));
  // Without width settings the station columns keep their designed widths.
  auto designed = [](int first, int last) {
    int px = 0;
    for (int c = first; c <= last; ++c) px += platform::TwipsToPx(StationDesignWidth(c));
    return px;
  };
  // This header column spans the number and name columns, so their settings are added. A sum of 0
  // counts as no setting and gives the designed 540 + 1500 twips.
  if (w[0] + w[1] > 0) MSFlexGrid3->SetColWidthTwips(0, w[0] + w[1]);
  else MSFlexGrid3->setColumnWidth(0, designed(0, 1));
  MSFlexGrid3->SetTextMatrix(0, 0, GridCaptions[16]);
  MSFlexGrid3->SetCellAlignment(0, 0, Qt::AlignCenter);
  const int spec = w[2] + w[3] + w[4];
  for (int k = 1; k <= SpecRows(); ++k) {
    if (spec > 0) MSFlexGrid3->SetColWidthTwips(k, spec);
    else MSFlexGrid3->setColumnWidth(k, designed(2, 4));
    MSFlexGrid3->SetCellAlignment(0, k, Qt::AlignCenter);
    SetHeaderCell(k, SpecCell(k, 1));
  }
  // Station columns the user has dragged keep their spec names over them.
  FitHeaderToStations();
}

// Two leading columns and three for each spec make 17 columns for 5 specs. The row count also goes
// into the maximum row box.
void frmDekigata::SetupStationGrid(int maxRow) {
  AddColumns(MSFlexGrid2, SpecRows() * 3 + 2, StationDesignWidth);
  int w[5];
  for (int n = 0; n < 5; ++n) w[n] = WidthSetting(QString("ColWidthD%1").arg(n));
  for (int c = 0; c < MSFlexGrid2->columnCount(); ++c) MSFlexGrid2->SetColWidthTwips(c, c < 5 ? w[c] : w[(c - 5) % 3 + 2]);
  MSFlexGrid2->SetRows(maxRow + 1);
  MSFlexGrid2->SetFixedText(0, 0, GridCaptions[11]);
  MSFlexGrid2->SetFixedText(0, 1, GridCaptions[12]);
  // Columns 2, 3 and 4 take captions 13, 14 and 15, and column 5 starts again at 13.
  for (int c = 2; c < MSFlexGrid2->columnCount(); ++c) MSFlexGrid2->SetFixedText(0, c, GridCaptions[(c - 2) % 3 + 13]);
  for (int c = 0; c < MSFlexGrid2->columnCount(); ++c) MSFlexGrid2->SetCellAlignment(0, c, Qt::AlignCenter);
  txtMaxNoD->setText(QString::number(maxRow));
  for (int r = 1; r <= maxRow; ++r) {
    MSFlexGrid2->SetFixedText(r, 0, QString::number(r));
    // Names stand at the middle of their rows, as the numbers beside them do.
    MSFlexGrid2->SetCellAlignment(r, 1, Qt::AlignLeft | Qt::AlignVCenter);
  }
  // The station columns are complete only here; the same call in SetupHeaderGrid measures them as
  // they were before.
  FitHeaderToStations();
  ShowSketchChoice();
}

void frmDekigata::FillSpecGrid() {
  const int s = Sheet();
  for (int r = 1; r <= SpecRows(); ++r) {
    SetHeaderCell(r, deki::Utf(Data.SpecData(s, r, 1)));
    for (int c = 1; c <= 4; ++c) MSFlexGrid1->SetTextMatrix(r, c, deki::Utf(Data.SpecData(s, r, c)));
  }
}

// Formats only the shown copy of the stored text, so DigitChosen can call this for a new format
// without changing the values.
void frmDekigata::FillStationGrid() {
  const int s = SSTab3->currentIndex();
  for (int r = 1; r <= StationRows(); ++r) {
    MSFlexGrid2->SetTextMatrix(r, 1, deki::Utf(Data.StationData(s, r, 1)));
    for (int k = 1; k <= SpecRows(); ++k)
      for (int c = Dekigata::DesignColumn(k); c <= Dekigata::DifferenceColumn(k); ++c)
        SetStationCell(r, c, 0, deki::Utf(Data.StationData(s, r, c)), false);
  }
}

// The sketch choice is refreshed before the Ready test, so it also follows when
// StationSheetChanged moves this bar with Ready off.
void frmDekigata::SpecSheetChanged() {
  ShowSketchChoice();
  if (!Ready) return;
  // With Ready left on, the other bar's handler would answer this move and ShowSheet would run
  // twice.
  Ready = false;
  SSTab3->setCurrentIndex(SSTab2->currentIndex());
  Ready = true;
  ShowSheet();
}

void frmDekigata::StationSheetChanged() {
  if (!Ready) return;
  Ready = false;
  SSTab2->setCurrentIndex(SSTab3->currentIndex());
  Ready = true;
  ShowSheet();
}

void frmDekigata::ShowSheet() {
  UpdateGridVisibility();
  UnhighlightSpecRow();
  // SetSpecRowLabel ignores an unchanged label, so passing through 0 makes row 1 load again for
  // the new sheet. A sheet without a caption stays at 0, which empties the editor boxes.
  SetSpecRowLabel("0");
  if (!SSTab2->tabText(SSTab2->currentIndex()).isEmpty()) SetSpecRowLabel("1");
  FillSpecGrid();
  // Asks about the box itself and leaves its frame aside, which MainTabChanged disables on other
  // tabs.
  if (txtMaxNoD->isEnabledTo(fraDRow)) {
    const int n = std::min(StationRows(), UpDown2->maximum());
    txtMaxNoD->setText(QString::number(n));
    UpDown2->setValue(n);
  }
  CurrentSpec = 0;
  HighlightCurrentSpec();
  UnhighlightStationRow();
  SetStationRowLabel("0");
  if (!StartOnSpecOne()) FillStationGrid();
  UpdateStationClearButton();
}

// Makes station row 1 and spec 1 current if the first spec has a name; otherwise it changes
// nothing and returns false.
bool frmDekigata::StartOnSpecOne() {
  if (HeaderCell(1).isEmpty()) return false;
  SetStationRowLabel("1");
  CurrentSpec = 1;
  HighlightCurrentSpec();
  return true;
}

void frmDekigata::UpdateGridVisibility() {
  const bool shown = !SSTab2->tabText(SSTab2->currentIndex()).isEmpty() &&
                     !SSTab1->tabText(SSTab1->currentIndex()).isEmpty();
  MSFlexGrid1->setVisible(shown);
  MSFlexGrid2->setVisible(shown);
}

// Only turns the button on; MainTabChanged turns it off. One stored station name is enough.
void frmDekigata::UpdateStationClearButton() {
  if (cmdDel[2]->isEnabled()) return;
  const int s = SSTab3->currentIndex();
  for (int r = 1; r <= StationRows(); ++r)
    if (!Data.StationData(s, r, 1).empty()) {
      cmdDel[2]->setEnabled(true);
      return;
    }
}

void frmDekigata::MainTabChanged() {
  DeleteSubject = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{fraCalType, fraTitle, fraOut, fraKName, fraDatain1, MSFlexGrid1,
                                                    cmdDel[1], fraDatain2, fraDRow, cmdDel[2], fraTemplate})
    w->setEnabled(false);
  switch (SSTab1->currentIndex()) {
    case 0:
      for (QWidget* w : std::initializer_list<QWidget*>{fraCalType, fraTitle, fraOut}) w->setEnabled(true);
      break;
    case 1:
      for (QWidget* w : std::initializer_list<QWidget*>{fraKName, fraDatain1, cmdDel[1], MSFlexGrid1}) w->setEnabled(true);
      break;
    case 2: {
      // The header is copied from the spec grid first, because its first cell then decides whether
      // there is a spec to start on.
      for (int k = 1; k <= SpecRows(); ++k) SetHeaderCell(k, SpecCell(k, 1));
      const bool named = !HeaderCell(1).isEmpty();
      SetStationRowLabel(named ? "1" : "0");
      CurrentSpec = named ? 1 : 0;
      HighlightCurrentSpec();
      if (CurrentStationRow() != 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{fraDatain2, fraDRow, cmdDel[2]}) w->setEnabled(true);
        // Notes the limit in force, so that MaxRowLeft can recognise an unchanged entry and leave
        // the rows alone.
        AppliedMaxRow = Whole(txtMaxNoD->text());
      }
      UpdateStationClearButton();
      break;
    }
    case 3:
      fraTemplate->setEnabled(true);
      break;
    default:
      break;
  }
  UpdateGridVisibility();
}

// Applies a typed limit after clamping it for the form. With 20 the grid gets 21 rows, captions
// included, and stored stations from row 21 on are cleared on the used sheets.
void frmDekigata::MaxRowLeft() {
  const int form = FormIndex();
  const int n = Dekigata::ClampMaxRowEntry(form, dlg::Value(txtMaxNoD->text()));
  txtMaxNoD->setText(QString::number(n));
  if (n == AppliedMaxRow) return;
  AppliedMaxRow = n;
  MSFlexGrid2->SetRows(n + 1);
  for (int r = 1; r <= n; ++r) MSFlexGrid2->SetFixedText(r, 0, QString::number(r));
  // The rows are already numbered here, as UpDown2_Change numbers only the last one.
  UpDown2->setValue(n);
  for (int s = 0; s < Dekigata::UsedSheets; ++s) ClearStationRows(s, n + 1);
}

void frmDekigata::UpDown2_Change() {
  if (!Ready) return;
  const int v = UpDown2->value();
  if (v == 0) {
    // This calls the handler again with 1, and that inner call does the work.
    UpDown2->setValue(1);
    return;
  }
  txtMaxNoD->setText(QString::number(v));
  MSFlexGrid2->SetRows(v + 1);
  MSFlexGrid2->SetFixedText(v, 0, QString::number(v));
  // With row 10 current, stepping down to 9 makes row 9 current.
  if (v < CurrentStationRow()) SetStationRowLabel(QString::number(v));
  for (int s = 0; s < Dekigata::UsedSheets; ++s) ClearStationRows(s, v + 1);
}

void frmDekigata::ClearSpecRows(int sheet, int fromRow) {
  if (Ready) Data.ClearSpecRows(sheet, fromRow);
}

// Stored rows stay untouched while Ready is off, even if set-up moves the row limit.
void frmDekigata::ClearStationRows(int sheet, int fromRow) {
  if (Ready) Data.ClearStationRows(sheet, fromRow);
}

void frmDekigata::DigitChosen() {
  if (!Ready) return;
  // Picking the same item again also fires the signal; only a change from the item at focus
  // refills the grid.
  if (cmdNumDigit->currentIndex() != ListIndexAtFocus) {
    DigitFormat = cmdNumDigit->currentText();
    FillStationGrid();
  }
  SSTab1->tabBar()->setFocus();
}

// Column 2 is tested first, so a row that no longer has the highlight colour is not repainted. Row
// 0 means none is highlighted.
void frmDekigata::UnhighlightSpecRow() {
  const int r = HighlightedSpecRow;
  if (r != 0 && MSFlexGrid1->CellBackColor(r, 2) == deki::CurrentRow)
    MSFlexGrid1->SetRowBackColor(r, 1, SpecColumnCount, QColor());
  HighlightedSpecRow = 0;
}

// Returns early while Ready is off, and HighlightedStationRow then keeps its row for a later call.
void frmDekigata::UnhighlightStationRow() {
  if (!Ready) return;
  const int r = HighlightedStationRow;
  if (r != 0 && MSFlexGrid2->CellBackColor(r, 2) == deki::CurrentRow)
    MSFlexGrid2->SetRowBackColor(r, 1, MSFlexGrid2->columnCount() - 1, QColor());
  HighlightedStationRow = 0;
}

void frmDekigata::HighlightCurrentSpec() {
  if (!Ready) return;
  const QColor face = palette().button().color();
  // Both rows go back to the button colour first, so the earlier spec loses its mark and spec 0
  // leaves none marked.
  MSFlexGrid3->SetRowBackColor(0, 1, MSFlexGrid3->columnCount() - 1, face);
  MSFlexGrid2->SetRowBackColor(0, 1, MSFlexGrid2->columnCount() - 1, face);
  const int k = CurrentSpec;
  if (k > 0) {
    MSFlexGrid3->SetRowBackColor(0, k, k, deki::CurrentHeader);
    MSFlexGrid2->SetRowBackColor(0, Dekigata::DesignColumn(k), Dekigata::DifferenceColumn(k), deki::CurrentCaption);
  }
}

// Gives each header column the summed pixel width of the station columns below it, and has to run
// again when those widths change.
void frmDekigata::FitHeaderToStations() {
  for (int k = 0; k < MSFlexGrid3->columnCount(); ++k) {
    const int first = k == 0 ? 0 : Dekigata::DesignColumn(k), last = k == 0 ? 1 : Dekigata::DifferenceColumn(k);
    // While the station grid still has too few columns, the remaining header columns keep their
    // widths.
    if (last >= MSFlexGrid2->columnCount()) return;
    int width = 0;
    for (int c = first; c <= last; ++c) width += MSFlexGrid2->columnWidth(c);
    MSFlexGrid3->setColumnWidth(k, width);
  }
}
}  // namespace Tessaly
