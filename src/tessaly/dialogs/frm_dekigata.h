// The as-built chart tool's window: the title block, the form types, the
// spec and station grids with their editors, the data and list files, the
// clear buttons and the sketch frame.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <array>

#include "platform/picture_box.h"
#include "platform/text_grid.h"
#include "tessaly/asbuilt/chart_data.h"
#include "tessaly/asbuilt/data_file.h"
#include "tessaly/asbuilt/report_input.h"
#include "tessaly/asbuilt/spec_editing.h"
#include "tessaly/asbuilt/station_editing.h"
#include "tessaly/dialogs/dialog_form.h"

namespace Tessaly {
class frmDekigata : public dlg::DialogForm {
 public:
  explicit frmDekigata(QWidget* parent = nullptr);
  ~frmDekigata() override;
  void Form_Load();
  void OKButton_Click() override {}
  void CancelButton_Click() override;

  // Cell access; row -1 is the current row of its page (nothing when none).
  QString SpecCell(int row, int column) const;
  QString StationCell(int row, int column) const;
  QString HeaderCell(int column) const;
  void SetSpecCell(int row, int column, double number, const QString& text, bool asNumber);
  void SetStationCell(int row, int column, double number, const QString& text, bool asNumber);
  void SetHeaderCell(int column, const QString& text);

  void SetupGridsForLayout();
  void SetupSpecGrid(int specRows);
  void SetupHeaderGrid();
  void SetupStationGrid(int maxRow);
  void FillSpecGrid();
  void FillStationGrid();
  void ShowSheet();
  void UpdateGridVisibility();
  void UpdateStationClearButton();
  void ClearSpecRows(int sheet, int fromRow);
  void ClearStationRows(int sheet, int fromRow);
  QString FormatByDigits(const QString& text) const;
  void SelectDigitItem();
  void HighlightCurrentSpec();
  void UnhighlightSpecRow();
  void UnhighlightStationRow();
  // The header's first column as wide as station columns 0 and 1, each spec's
  // as wide as its three, for the station columns there are.
  void FitHeaderToStations();

  void LoadTitleLists();
  void RestoreTitles();
  void SaveTitles();
  void LoadNameLists();
  void SaveNameLists();
  bool SaveDataFile(const QString& target);
  bool LoadDataFile(const QString& path);
  void cmdSave_Click();
  void cmdRead_Click();
  void cmdDel_Click(int index);
  void cmdDelete_Click();
  void cmdExcel_Click();

  void PickSpecCell(int row, int column);
  void PickStationCell(int row, int column, int specIndex);
  void StationGridMouseDown(int row, int column);
  void HeaderGridMouseDown(int column);
  void HandleShortcutKey(int keyCode);
  double CalcDifference(double design, double measured) const;

  void ShowSketchChoice();
  void ScreenDrawSizePicRyakuzu();
  void UpdateSketchScale();
  void DrawSketchPreview();
  void DrawSketchText(int t);
  void cmdFileBib_Click();
  void cmdFopen_Click();

  // lblRowS and lblRowD: setting them to another row runs their Change.
  void SetSpecRowLabel(const QString& text);
  void SetStationRowLabel(const QString& text);
  int CurrentSpecRow() const { return lblRowS->text().toInt(); }
  int CurrentStationRow() const { return lblRowD->text().toInt(); }
  int Sheet() const { return SSTab2->currentIndex(); }
  int FormIndex() const { return cmbLayout->currentIndex(); }
  int SpecRows() const { return MSFlexGrid1->rowCount() - 1; }
  int StationRows() const { return MSFlexGrid2->rowCount() - 1; }
  bool DrawingOpen() const;
  // What the report reads of the window.
  Dekigata::ReportInput ReportSnapshot() const;

  Dekigata::ChartData Data;
  QString Tag;

  QTabWidget* SSTab1;
  QPushButton *cmdExcel, *cmdDelete;
  // Tab 0.
  QGroupBox *fraTitle, *fraCalType, *fraOut;
  dlg::TextBox *txtHTitle, *txtConst;
  std::array<QCheckBox*, Dekigata::TitleRows> chkTitle{};
  std::array<QComboBox*, Dekigata::TitleRows> Combo1{};
  std::array<QComboBox*, Dekigata::TitleRows> Combo2{};  // 1-5; 0 is none
  std::array<QRadioButton*, 2> optCal{};
  QComboBox* cmbLayout;
  QPushButton* cmdFopen;
  // Tab 1.
  QGroupBox *fraKName, *fraDatain1, *fraPic;
  QComboBox *cmbSymbol, *cmbSpecName, *cmbUnit;
  QLabel* lblRowS;
  dlg::TextBox *txtName, *txtUp, *txtDn;
  QTabBar* SSTab2;
  platform::TextGrid* MSFlexGrid1;
  std::array<QPushButton*, 3> cmdDel{};  // 1 and 2
  platform::PictureBox* picRyakuzu;
  std::array<QRadioButton*, 3> optPic{};
  QLabel* lblPicFileName;
  dlg::TextBox* txtPicFileName;
  QPushButton* cmdFileBib;
  // Tab 2.
  QGroupBox *fraDatain2, *fraDRow;
  QLabel *lblRowD, *lblGap;
  dlg::TextBox *txtSokuten, *txtPlan, *txtSurvey, *txtMaxNoD;
  QComboBox* cmdNumDigit;
  QSpinBox* UpDown2;
  QTabBar* SSTab3;
  platform::TextGrid *MSFlexGrid3, *MSFlexGrid2;
  // Tab 3.
  QGroupBox* fraTemplate;
  dlg::TextBox* txtFname;
  QPushButton *cmdRead, *cmdSave;

  bool Ready = false;
  bool EnterCommit = false;
  int SheetCount = 8;
  int SpecColumnCount = 4;
  int CurrentSpec = 0;
  int HighlightedSpecRow = 0, HighlightedStationRow = 0;
  int AppliedMaxRow = 0;
  QString DigitFormat;
  int ListIndexAtFocus = 0;
  std::array<QString, 17> GridCaptions;
  int DeleteSubject = 0;
  int DeleteListIndex = -1;
  bool PlanClicked = false, PlanRejected = false, SkipStationCheck = false;
  int RestoredLeft = 0, RestoredTop = 0;

 protected:
  void Form_FirstPaint() override;
  void Form_Unload() override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildBasicTab(QWidget* page);
  void BuildSpecTab(QWidget* page);
  void BuildStationTab(QWidget* page);
  void BuildFileTab(QWidget* page);
  void WireTitleBlock();
  void WireSheets();
  void WireSpecEditor();
  void WireStationEditor();
  void WireSketch();
  void LayoutChanged();
  void MainTabChanged();
  // Station row 1 and spec 1 current when spec 1 has a name; false otherwise.
  bool StartOnSpecOne();
  void SpecSheetChanged();
  void StationSheetChanged();
  void MaxRowLeft();
  void UpDown2_Change();
  void DigitChosen();
  void SpecRowChanged();
  void StationRowChanged();
  void LeaveName();
  void LeaveLimit(dlg::TextBox* box, int column);
  void LeaveUnit();
  void NameTest();
  void EnterInList(QComboBox* list, bool sorted);
  void TitleComboEnter(int row, bool value);
  void LeaveStation();
  void PlanGotFocus();
  void LeavePlan();
  void SurveyGotFocus();
  void LeaveSurvey();
  // The 規格 rows' rules on the current sheet.
  Dekigata::SpecEditor SpecRules();
  // The station rules on the current sheet, digit format and method.
  Dekigata::StationEditor StationRules();
  void ShowBoxes(int row, int spec);
  // Leaving a value box: refused with its message, or stored with the difference.
  bool LeaveValue(dlg::TextBox* box, bool measured, const char* title);
  void CalTypeChanged();
  void SketchChosen();
  void QueryUnload();
  QString ChooseDataFile(bool save, const char* title);
  void PassShortcutKeys(std::initializer_list<QWidget*> controls);
  QComboBox* TitleCombo(int subject) const;
  Dekigata::ChartHeader Header() const;
  Dekigata::ChartCounts Counts() const;
  bool firstPaintDone_ = false;
  bool closing_ = false;
  QPointer<QComboBox> comboWithFocus_;
};

// Shows the window modally over parent until it has gone.
void ShowDekigataWindow(QWidget* parent);
}  // namespace Tessaly
