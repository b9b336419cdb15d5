// The quantity sheet of one structure file as the sheet window edits it:
// the name rows, the lengths, the number boxes with their formulas and the
// figure texts, with the operations the window forwards and the notices
// it is shown by. No widgets: the window shows it and tells it what the user did.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kaltrin/formula/formula.h"
#include "kaltrin/store/figure_records.h"
#include "kaltrin/store/structure_file.h"

namespace Kaltrin {
// One number box: the stored record and what the sheet keeps beside it.
struct SheetBox {
  std::int16_t Used = 0;
  std::string Name;  // "a1 " .. "a9 ", "a10" .. "a30"
  float Left = 0, Top = 0;
  double WorldX = 0, WorldY = 0;
  std::int16_t FormulaType = 0;
  std::string Formula;
  double Value = 0, Result = 0;
};

// One slot of the figure-text store; FontName and Text as the file holds
// them (Shift-JIS, marker, blanks).
struct FigureTextSlot {
  std::int16_t State = 0;  // 10 shown, -2 selected, -3 being changed, 0 deleted, -1 end
  double X = 0, Y = 0, BoxX = 0, BoxY = 0;
  std::int16_t Angle = 0, Bold = 0, Italic = 0;
  float Size = 0;
  std::string FontName, Text;
};

namespace TextSlotState {
constexpr std::int16_t Shown = 10, Selected = -2, Changing = -3, Deleted = 0, End = -1;
}

// A text picked out or waiting for its new wording is still the sheet's:
// saved and handed on as shown.
inline bool TextKept(const FigureTextSlot& slot) {
  return slot.State == TextSlotState::Shown || slot.State == TextSlotState::Selected ||
         slot.State == TextSlotState::Changing;
}

// The palette place of box n (twips in the formula tab's frame).
float BoxPaletteLeft(int n);
float BoxPaletteTop(int n);

// The pick lists whose changes the sheet's save sequence writes.
enum class PickList { Names, Materials, Units };

class QuantitySheet {
 public:
  QuantitySheet();

  std::vector<NameRecord> NameRows;  // 0..20; 18..20 stay empty
  std::vector<LengthRecord> Lengths; // L1, L2
  std::array<SheetBox, 31> Boxes;    // 1..30
  FigureHeader FigureHead;
  // Slot 0 a blank template, texts from slot 1, the end marker after the last.
  std::array<FigureTextSlot, 101> FigureTexts;
  // -1 when the sheet section or the texts differ from the file.
  std::int16_t SheetModified = 0, FigureTextsModified = 0;
  // -1 when a pick list has changed since it was written.
  std::int16_t NameListsModified = 0, MaterialListsModified = 0, UnitListModified = 0;

  // ---- notices, for the window that shows the sheet ----
  // Told after each change, its flags' too.
  std::function<void()> onChanged;
  // A text slot that now stands at its place (appended, replaced, copied,
  // moved or turned), and one that was deleted.
  std::function<void(int slot)> onTextPlaced, onTextDeleted;
  // A box whose place or formula changed.
  std::function<void(int n)> onBoxChanged;

  // The sheet section or the texts differ from the file.
  bool Modified() const { return SheetModified || FigureTextsModified; }
  // Something the save sequence would write: the file's sections or a pick list.
  bool Unsaved() const { return Modified() || NameListsModified || MaterialListsModified || UnitListModified; }
  void MarkSheetChanged();
  void MarkTextsChanged();
  void MarkListChanged(PickList list);
  void MarkListSaved(PickList list);
  // What loading and the first showing of the decimals set is no change of
  // the user's: the sheet's and the lists' flags are cleared, the texts' kept.
  void ClearLoadChanges();

  // ---- what the controls show, stored without setting a flag ----
  // The edits that change the sheet set its flag themselves, as each control's
  // handler says; these only store and tell.
  void SetRowShown(int k, bool shown);
  void SetRowNumeric(int k, bool numeric);
  void SetRowNumber(int k, double number);
  void SetRowName(int k, std::string name);
  void SetRowMaterial(int k, std::string material);
  void SetRowUnit(int k, std::string unit);
  void SetLengthShown(int j, bool shown);
  void SetLengthValue(int j, double value);
  void SetLengthName(int j, std::string name);
  void SetLengthUnit(int j, std::string unit);
  void SetBoxValue(int n, double value);
  // The corner of a placed box on the figure, as the window's picture gives it.
  void SetBoxWorld(int n, double x, double y);
  // The box a text covers, as the window estimates it from its picture.
  void SetTextBox(int slot, double boxX, double boxY);

  // ---- the file ----
  // Takes the sheet section and the header; false (an empty sheet) for a
  // file that cannot be read.
  bool ReadSheet(std::string_view path);
  // Takes the figure's texts into the slots (99 at most), each with an
  // empty box for the caller to estimate.
  void ReadTexts(std::string_view path);
  // The sheet section as it stands and the texts that are saved.
  StructureSheet SheetSection() const;
  std::vector<FigureText> SavedTexts() const;
  // Writes what changed in one write of the whole file; the flags clear only
  // when it was written. A hidden row is written empty and a hidden length
  // without its unit, in memory too.
  bool Save(std::string_view path);
  // The whole sheet, changed or not, into another structure file (the
  // outputs' working copy); the flags stay as they are.
  bool SaveCopy(std::string_view path);

  // ---- formulas (each sets the sheet's flag) ----
  void SetRowFormula(int k, std::string formula, std::string unit);
  void SetBoxFormula(int n, std::string formula, std::int16_t formulaType);
  // The box keeps its values and takes no formula.
  void ClearBoxFormula(int n);

  // ---- number boxes ----
  void PlaceBox(int n, float left, float top);
  void MoveBox(int n, float left, float top);
  // Back to its palette place, its formula and values cleared.
  void ReturnBoxToPalette(int n);

  // ---- figure texts ----
  // A shown text picked out, and one opened for its new wording; false when
  // the slot is not shown.
  bool SelectText(int slot);
  bool BeginTextChange(int slot);
  // The picked-out texts shown again, the slots in slot order.
  std::vector<int> ReleaseSelectedTexts();
  // The slot the text went into, 0 when the store is full.
  int AppendText(FigureTextSlot record);
  // Into the slot being changed; 0 when there is none.
  int ReplaceChangedText(FigureTextSlot record);
  // Each gives the slots it changed or made, in slot order.
  std::vector<int> CopySelectedTexts(double dx, double dy);
  std::vector<int> MoveSelectedTexts(double dx, double dy);
  std::vector<int> RotateSelectedTexts(std::int16_t angle);
  std::vector<int> DeleteSelectedTexts();

  // ---- recompute ----
  // The texts a formula reads, as the sheet shows them at the decimals.
  Formula::FormulaInputs Inputs(int digits) const;
  // The boxes' formulas over the inputs (placed boxes only); the computed
  // texts are written back into inputs. The boxes computed are returned.
  std::vector<int> EvaluateBoxFormulas(const std::array<bool, 30>& placed, Formula::FormulaInputs& inputs);
  // Display formulas and quantities (rounded to the decimals) of the rows
  // marked shown that have a formula; the other rows' are cleared.
  void ComputeQuantities(const std::array<bool, 18>& shown, const Formula::FormulaInputs& inputs, int digits);
  // Both over the sheet's own values: what a save or an output would show.
  void Recompute(int digits);

 private:
  void Changed();
  template <class T>
  void Store(T& field, T value) {
    field = std::move(value);
    Changed();
  }
  void BoxChanged(int n);
  void TextsPlaced(const std::vector<int>& slots);
  bool Write(std::string_view path, bool sheetSection, bool texts);
  void EmptyHiddenRows();
  int EndSlot() const;
};
}  // namespace Kaltrin
