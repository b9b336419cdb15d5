// The development tool's window: the known points and options, the planned
// and measured figure grids with their entry boxes, the area-table titles,
// and the buttons that hand over to the development runs. The grids show
// the session's figure lists and are refilled when the lists tell of a change.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include <array>

#include "tessaly/development/development_run.h"
#include "tessaly/dialogs/dialog_form.h"

namespace Tessaly {
class frmHelon : public dlg::DialogForm, private Helon::FigureListListener {
 public:
  explicit frmHelon(QWidget* parent = nullptr);
  ~frmHelon() override;
  void Form_Load();
  void OKButton_Click() override {}
  void CancelButton_Click() override;

  // The lists' writers for the window; row -1 is the current row (nothing
  // when none). The grids follow through the lists' change notice.
  void SetPlannedCell(int row, int column, const QString& text);
  void SetMeasuredCell(int row, int column, const QString& text);
  QString PlannedCell(int row, int column) const;
  QString MeasuredCell(int row, int column) const;
  void ApplyMaxRow();
  void CopyPlannedSides();
  void HandleShortcutKey(int key);
  void SelectPlannedRow(int row, int column);
  void SelectMeasuredRow(int gridRow, int column);
  // True when the current planned row was refused (after its message).
  bool CheckPlannedRow();
  void CommitPlannedRow();
  void CommitMeasuredRow();
  void PropagateSides();
  // lblRow and lblSRow: setting them loads the row (their Change event).
  void SetRowLabel(const QString& text);
  void SetMeasuredRowLabel(const QString& text);
  // The workbook buttons: the export of either list tab, the file choice,
  // the import into the lists and the drawing straight from a workbook.
  void ExportToExcel();
  void cmdBib1_Click();
  void cmdGetXls_Click();
  void cmdDrawTab3_Click();
  int CurrentRow() const { return lblRow->text().toInt(); }
  int CurrentFigure() const { return lblSRow->text().toInt(); }

  Helon::DevelopmentSession session;

  QTabWidget* SSTab1;
  QLabel* Message;
  // Tab 0.
  QGroupBox *fraKititen, *fraShow, *fraRows, *fraSupport;
  dlg::TextBox *txtX1, *txtY1, *txtX2, *txtY2, *txtAngle, *txtLeng;
  QLabel *lblKititen1, *lblKx1, *lblKy1, *lblKititen2, *Label6, *Label7, *lblAngle, *lblLeng, *lblUnit;
  QPushButton* cmdLine;
  QCheckBox *chkDim, *chkMenNo, *chkKititen, *chkAL, *chkExplode;
  dlg::TextBox* txtMaxNo;
  QSpinBox* UpDown1;
  QPushButton *cmdLayer, *cmdChr;
  // Tab 1.
  QTableWidget* MSFlexGrid1;
  QGroupBox *fraDatain, *fraDrawtype;
  QLabel* lblRow;
  dlg::TextBox *txtCon, *txtSide, *txtMove, *txtL1, *txtL2, *txtL3, *txtL4;
  QRadioButton *optFig3, *optFig4, *optSingle, *optAll;
  QPushButton *cmdDrawTab2, *cmdUndo, *cmdKyuseku, *cmdExcel, *cmdSave, *cmdClr;
  // Tab 2.
  QTableWidget* MSFlexGrid2;
  QGroupBox *fraSurvey, *fraDrawtypeS;
  QLabel* lblSRow;
  std::array<dlg::TextBox*, 4> txtSL{};
  QRadioButton *optFigS3, *optFigS4, *optSingleS, *optAllS;
  QPushButton *cmdDrawS, *cmdUndoS, *cmdKyusekuS, *cmdExcelS, *cmdSaveS, *cmdClrS;
  // Tab 3.
  QGroupBox* fraFilename;
  dlg::TextBox* txtFname;
  QPushButton *cmdBib1, *cmdGetXls, *cmdDrawTab3;
  // Tab 4.
  QGroupBox *fraMensekiTxt, *fraMensekiOut;
  dlg::TextBox *TxtNo, *txtCal, *txtArea, *txtTotal;
  std::array<dlg::TextBox*, 3> txtABC{};
  // The preview of the table under the title boxes.
  std::array<QLabel*, 3> lblBango{}, lblSiki{};
  std::array<QLabel*, 9> lblHen{};
  std::array<QLabel*, 4> lblMenseki{};
  QCheckBox *chkSunpo, *chkSansiki;

  bool FirstPaintDone = false;
  bool ListModified = false;
  bool EnterCommit = false;
  int AppliedMaxRow = 0;
  double ValueAtFocus = 0;
  int KnownPointRow = 0;
  bool ConfirmKnownPoints = false;
  QString LastSide;
  QString MoveTextAtFocus;
  int HighlightedRow = 0, HighlightedMeasuredRow = 0;
  int LastDrawnRow = 0;

 protected:
  void Form_FirstPaint() override;
  void Form_Unload() override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildBasicTab(QWidget* page);
  void BuildPlannedTab(QWidget* page);
  void BuildMeasuredTab(QWidget* page);
  // The draw-mode frame and the six buttons under a list.
  void BuildListButtons(QWidget* page, const QString& suffix, const char* drawName, QGroupBox*& frame,
                        QRadioButton*& single, QRadioButton*& all, std::array<QPushButton**, 6> buttons);
  void BuildOtherTabs(QWidget* file, QWidget* titles);
  void WirePlannedBoxes();
  void WireMeasuredBoxes();
  void WireWorkbookButtons();
  // The area-table title boxes follow chkSunpo and chkSansiki: enabled, or
  // disabled in the button-face colour.
  void ShowTitleBoxLook();
  // The entry unit in the planned frame's caption and in lblUnit.
  void ShowUnit();
  void TabChanged();
  void ResizeGrids(int n, bool measuredToo);
  // The grids from the lists: all of them, or one cell.
  void ShowGrids();
  void ShowPlannedCell(int row, int column);
  void ShowMeasuredCell(int row, int column);
  void FigureListsReset() override { ShowGrids(); }
  void PlannedCellChanged(int row, int column) override { ShowPlannedCell(row, column); }
  void MeasuredCellChanged(int row, int column) override { ShowMeasuredCell(row, column); }
  void ShowKnownPoints();
  void TakeKnownPoints();
  void LoadPlannedBoxes(int row);
  void PlannedRowChanged();
  void MeasuredRowChanged();
  void KindChosen();
  void LeaveCon();
  void LeaveSide();
  void LeaveSideBox(dlg::TextBox* box, int column);
  void LeaveMeasuredBox(int n);
  void FocusFirstOpen();
  void OpenSettings(const char* tab);
  void ClearList(bool measured);
  void SaveList();
  void SaveFigureList();
  void EnableBox(QWidget* box, bool on);
  bool Ask(const QString& text, const QString& title);
  int MaxRowNumber() const;
  float restoredLeft_ = 0, restoredTop_ = 0;
  bool closing_ = false;
};
}  // namespace Tessaly
