// The quantity sheet of one structure file as the sheet window edits it:
// the name rows, the lengths, the number boxes with their formulas and the
// figure texts, with the operations the window forwards and a change
// notice. No widgets: the window shows it and tells it what the user did.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
  // Told after each change.
  std::function<void()> onChanged;

  bool Modified() const { return SheetModified || FigureTextsModified; }
  void MarkSheetChanged();
  void MarkTextsChanged();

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

  // ---- number boxes ----
  void PlaceBox(int n, float left, float top);
  void MoveBox(int n, float left, float top);
  // Back to its palette place, its formula and values cleared.
  void ReturnBoxToPalette(int n);

  // ---- figure texts ----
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
  void EmptyHiddenRows();
  int EndSlot() const;
};
}  // namespace Kaltrin
