// The quantity sheet window frmCalculate: one structure file on four tabs,
// with its control arrays, the quantity sheet it shows and the routines of each tab
// (their bodies live in one file per concern beside this one).
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kaltrin/store/figure_records.h"
#include "kaltrin/store/hand_back_files.h"
#include "kaltrin/store/pick_lists.h"
#include "kaltrin/store/quantity_sheet.h"
#include "kaltrin/store/structure_file.h"
#include "spreadsheet/refused.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;

namespace platform {
struct SurfaceFont;
class ComboBox;
class PictureBox;
class Surface;
}  // namespace platform

namespace Kaltrin {
namespace sheet {
class TextBox;
class DragButton;
class SheetPicture;
}  // namespace sheet

// The sheet's records live in its model; the window's names for them.
using SheetBox = Kaltrin::SheetBox;
using FigureTextSlot = Kaltrin::FigureTextSlot;
namespace TextSlotState = Kaltrin::TextSlotState;
using Kaltrin::TextKept;

// Colours the sheet gives its boxes (RGB, red low) and the system ones.
namespace SheetColor {
constexpr unsigned ButtonFace = 0x8000000F, Assignment = 0x00FFC0C0, Calculation = 0x00C0C0FF;
constexpr unsigned Window = 0x80000005, Grey = 0x00C0C0C0, White = 0x00FFFFFF, Red = 0x000000FF;
constexpr unsigned ButtonText = 0x00000000, LightYellow = 0x00C0FFFF;
}  // namespace SheetColor

class frmCalculate : public QWidget {
  Q_OBJECT
 public:
  frmCalculate();
  ~frmCalculate() override;

  // ---- the open sheet ----
  QString SheetFolder, SheetName, DrawingRoot;
  // The model the window shows; the members below are its records by the
  // window's names, read-only, so the window never holds a copy of its own
  // and changes them only through the sheet's operations, whose notices it
  // shows.
  Kaltrin::QuantitySheet Sheet;
  const std::vector<Kaltrin::NameRecord>& NameRows = Sheet.NameRows;
  const std::vector<Kaltrin::LengthRecord>& Lengths = Sheet.Lengths;
  const std::array<SheetBox, 31>& Boxes = Sheet.Boxes;
  const Kaltrin::FigureHeader& FigureHead = Sheet.FigureHead;
  const std::array<FigureTextSlot, 101>& FigureTexts = Sheet.FigureTexts;
  const std::int16_t& SheetModified = Sheet.SheetModified;
  const std::int16_t& FigureTextsModified = Sheet.FigureTextsModified;
  const std::int16_t& UnitListModified = Sheet.UnitListModified;
  const std::int16_t& NameListsModified = Sheet.NameListsModified;
  const std::int16_t& MaterialListsModified = Sheet.MaterialListsModified;
  bool Painted = false;
  int CurrentTab = 0;
  // Path of the open file.
  QString SheetPath() const { return SheetFolder + SheetName + ".dat"; }

  // ---- controls ----
  // Holds the sheet's fixed design, so a frame smaller than it scrolls
  // instead of cutting off the bottom row of buttons.
  QScrollArea* SheetScroller;
  QTabWidget* SSTab1;
  std::array<QLabel*, 4> lblNames;  // lblName1 .. lblName4
  std::array<QPushButton*, 4> cmdCancel, cmdHelp;
  QPushButton *cmdSave, *cmdSaveAs, *cmdPrint, *cmdZoom, *cmdCad, *cmdExcel;
  // tab 0
  std::array<QGroupBox*, 3> fraName, fraCalculate;
  QGroupBox *fraCmdPosT0, *fraLeng, *fraCmdPos, *fraKey, *fraFont;
  std::array<QRadioButton*, 18> optCalName;
  std::array<platform::ComboBox*, 18> cmbAmass;
  std::array<sheet::TextBox*, 20> txtNum;
  std::array<QLabel*, 2> lblName;
  QLabel *lblLunit, *lblCalculate, *lblAns, *lblUnitT0, *lblPicUnit;
  platform::ComboBox* cmbDigit;
  sheet::SheetPicture *Picture1, *Picture2, *Picture3, *Picture4, *PicExcel;
  std::array<sheet::TextBox*, 31> txtBtn;  // 1..30
  // tab 1
  std::array<QCheckBox*, 20> chkName, chkNum;
  std::array<platform::ComboBox*, 20> cmbName;
  std::array<QLabel*, 20> lblNum;
  // tab 2
  std::array<QRadioButton*, 19> optName;
  std::array<QPushButton*, 20> cmdCal;
  std::array<QLabel*, 2> lblLength;
  std::array<sheet::DragButton*, 31> cmdTxt;  // 1..30
  std::array<QPushButton*, 3> cmdPos;
  QPushButton *cmdMove, *cmdGrid;
  QLabel* Label10;
  std::array<QLabel*, 3> picCol;
  std::array<QRadioButton*, 2> optCalType;
  QLabel *lblCalName, *lblUnitT2;
  sheet::TextBox* txtCal;
  QPushButton* cmdWrite;
  platform::ComboBox* cmbUnit;
  std::array<QPushButton*, 24> cmdKey;
  // tab 3
  QPushButton *cmdFontIns, *cmdSelect, *cmdCopy, *cmdSelectMove, *cmdRotate, *cmdDel, *cmdFont;
  sheet::TextBox* txtIns;
  QLabel* lblAngle;

  // ---- the view of the sheet (frm_calculate.cpp) ----
  // Subscribes the window to the sheet's notices.
  void WatchSheet();
  // The window's changed state, as the sheet's flags stand.
  void ShowChangedState();
  // A box button where the sheet places it, in its formula's colour.
  void ShowBoxButton(int n);

  // ---- lifecycle (frm_calculate.cpp) ----
  void SSTab1_Click();
  void SelectTab(int tab);
  void ShowTextTab();
  void cmdSave_Click();
  void cmdSaveAs_Click();
  // False, after telling the user, when the structure file could not be written.
  bool RunSaveSequence();
  void FormPaint();
  // The whole design, not the scroll area's capped hint.
  QSize sizeHint() const override;
  // The close question; false when the user keeps the window.
  bool QueryUnload();
  void cmdCancel_Click(int index);
  void cmdHelp_Click(int index);
  void SetAlignment(int alignment);
  int Alignment = 0;

  // ---- structure file (sheet_file.cpp) ----
  bool ReadStructureFile();
  // The save's first step: the sheet section and the figure texts that
  // changed, in one write of the whole file; false, the flags kept, when
  // the file cannot be written.
  bool WriteStructureFile();
  // The rows' and lengths' check boxes and typed numbers into the sheet.
  void TakeShownValues();
  void LoadFigureTexts();

  // ---- name rows and lengths (name_rows.cpp) ----
  void ShowQuantityTab();
  void ShowNameSetupTab();
  void ShowFormulaTab();
  void chkName_Click(int k);
  void chkNum_Click(int k);
  void txtNum_KeyDown(int k, int key);
  void txtNum_LostFocus(int k);
  void cmbDigit_Click();
  void optCalName_Click(int k);
  int Digits() const;

  // ---- pick-list combos (pick_list_combos.cpp) ----
  void SelectMaterial(int k, const QString& text);
  void SelectName(int k, const QString& text);
  int FindMaterial(int k, const QString& text) const;
  int FindName(int k, const QString& text) const;
  int FindUnit(const QString& text) const;
  std::int16_t ComboIndexAtFocus = -1;
  QString ComboTextAtFocus;
  void LoadNameLists();
  void LoadMaterialLists();
  void LoadUnitList();
  bool SaveNameLists();
  bool SaveMaterialLists();
  bool SaveUnitList();
  bool ListSaved(const Kaltrin::ListWriteFailure& failed, Kaltrin::PickList list);

  // ---- number boxes (number_boxes.cpp) ----
  void ShowQuantityBoxes();
  // The inputs over the quantity tab's figure at a zoom (1 the normal view).
  void LayBoxInputs(double zoom);
  void ShowFormulaBoxes();
  void StoreBoxValues();
  void txtBtn_KeyDown(int n, int key);
  void txtBtn_LostFocus(int n);
  std::int16_t LastClickedBox = 0;
  static unsigned BoxColor(int formulaType);

  // ---- formulas (formula_calls.cpp) ----
  // What the formulas read: the texts the controls show.
  Kaltrin::Formula::FormulaInputs ShownInputs() const;
  QString FormatQuantity(const QString& text) const;
  QString MakeDisplayFormula(int k);
  // The row's quantity over what the sheet shows, unrounded.
  QString EvaluateNameFormula(int k);
  void UpdateAnswer();
  void EvaluateBoxFormulas();
  int BoxFormulaType(const QString& text) const;
  bool CheckNameFormula(const QString& text);
  bool CheckBoxFormula(const QString& text);
  bool CheckBoxReferences(const QString& text);

  // ---- formula editor (formula_editor.cpp) ----
  void RefreshFormulaEditor();
  void optCalType_Click(int index);
  void optName_Click(int k);
  void cmdKey_Click(int e);
  void cmdCal_Click(int k);
  void cmdTxt_Click(int n);
  void cmdWrite_Click();
  std::int16_t LoadedBoxFormula = 0;
  // Every beep of a refused key (tests count them).
  int Beeps = 0;

  // ---- outputs (sheet_output.cpp) ----
  void cmdCad_Click();
  void cmdExcel_Click();
  void cmdPrint_Click();
  // Quantities and display formulas of the shown rows; the others cleared.
  void ComputeQuantities();
  // The sheet as it stands, unsaved changes too, copied into Temp\Temp.dat
  // with the figure recorded into the metafile host; the copy's path, or ""
  // when it cannot be written. The sheet's own folder, name and flags stay.
  QString WriteTempCopy(bool keepRecording);
  // The corners of the placed boxes on the figure (WorldX, WorldY).
  void FigureBoxWorld();
  Kaltrin::ListTable OutputListTable(bool rowsByOption) const;
  Kaltrin::FigureExchange OutputFigureExchange(const QString& copyPath);
  // The figure with the box values as metafile bytes; empty when it cannot be made.
  std::string CopyFigurePicture();
  void WriteBoxValues(int target);
  // The workbook outputs' common steps around the one that makes it.
  using WorkbookMaker = std::function<spreadsheet::Outcome(const std::string& path, const Kaltrin::ListTable& table,
                                                           const std::string& emf)>;
  void WorkbookOutput(const WorkbookMaker& make);

  // ---- figure canvas (figure_canvas.cpp) ----
  platform::Surface& PictureSurface(int index);
  void DrawPicture(int index, double factor);
  void FontTmpDraw(int index, double factor);
  void DrawFigureText(int slot, unsigned color);
  // One slot drawn on Picture4 at another place or angle (the previews).
  void DrawTextAt(int slot, unsigned color, double angle, double x, double y);
  bool HitFigureText(int slot, double x, double y, double angle) const;
  void SetTextBox(FigureTextSlot& slot) const;
  void cmdZoom_Click();
  void PlaceZoomedBoxes();
  double DrawUnitsPerPixel = 0, EditWorldPerPixel = 0;

  // ---- figure texts (figure_texts.cpp) ----
  QString CanvasMode;
  std::int16_t PreviewShown = 0;
  float PointX = 0, PointY = 0;
  double RefX = -1, RefY = -1;
  void SetTextButtons(int stage, bool on);
  void cmdFontIns_Click();
  void cmdSelect_Click();
  void cmdCopy_Click();
  void cmdSelectMove_Click();
  void cmdRotate_Click();
  void cmdDel_Click();
  void cmdFont_Click();
  void Picture4_MouseMove(double x, double y);
  void Picture4_MouseDown(double x, double y);
  void Picture4_DblClick();
  void Picture4_KeyDown(int key);
  void fraFont_MouseUp(QPoint framePx);
  void txtIns_KeyDown(int key);
  void AppendFigureText(FigureTextSlot record);
  void ReplaceChangedText(FigureTextSlot record);
  void CopySelectedTexts();
  void MoveSelectedTexts();
  void RotateSelectedTexts();
  // The font box; false when the user cancels. Tests answer it.
  static std::function<bool(platform::SurfaceFont&)> ChooseFont;

  // ---- box placement (box_placement.cpp) ----
  void cmdMove_Click();
  void cmdGrid_Click();
  void DropOnPicture(double x, double y);
  void DropOnButton(int t, double x, double y);
  void ReturnToPalette(int k);
  void PlaceButton(int n, double left, double top);
  std::int16_t DragBox = 0;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void BuildQuantityTab(QWidget* page);
  void BuildNameSetupTab(QWidget* page);
  void BuildFormulaTab(QWidget* page);
  void BuildTextTab(QWidget* page);
  void BuildCommon(QWidget* page, int tab);
  void ConnectNameRows();
  void ConnectCombos();
  void ConnectBoxes();
  void ConnectEditor();
  void ConnectPlacement();
  void ConnectTexts();
  void FormLoad();
  void Unload();
  void Beep();
  bool unloaded_ = false;
};

// The open sheet window, or null.
extern frmCalculate* SheetForm;
// Installs the shell's hooks into the sheet window: the main window opens,
// closes and presses the sheet, the help hides it, the toolbar aligns it.
// Run at start-up, before the main window exists.
void InstallSheetWindow();
}  // namespace Kaltrin
