// The quantity sheet's records and the operations on them.
#include "kaltrin/store/quantity_sheet.h"

#include <utility>

#include "kaltrin/formula/number_text.h"
#include "kaltrin/store/structure_save.h"

namespace Kaltrin {
// The palette has three columns of ten boxes, filled downwards. Box 12 is second in the second
// column: left 8520 + 480 = 9000, top 2040 + 240 = 2280.
float BoxPaletteLeft(int n) { return static_cast<float>(8520 + (n - 1) / 10 * 480); }
float BoxPaletteTop(int n) { return static_cast<float>(2040 + (n - 1) % 10 * 240); }

QuantitySheet::QuantitySheet() {
  NameRows.resize(21);
  Lengths.resize(2);
  // Boxes count from 1. Names below 10 get a blank behind them, so all are three characters long.
  for (int n = 1; n <= 30; ++n) Boxes[n].Name = n < 10 ? "a" + std::to_string(n) + " " : "a" + std::to_string(n);
}

void QuantitySheet::Changed() {
  if (onChanged) onChanged();
}

// Raises the flag before the callback runs, so a listener already sees the sheet as changed. Sheet
// and texts have flags of their own, which lets Save write only the part that changed.
void QuantitySheet::MarkSheetChanged() {
  SheetModified = -1;
  Changed();
}

void QuantitySheet::MarkTextsChanged() {
  FigureTextsModified = -1;
  Changed();
}

namespace {

// Returns the flag itself, so marking and clearing share one mapping from list to flag.
std::int16_t& ListFlag(QuantitySheet& s, PickList list) {
  return list == PickList::Names ? s.NameListsModified
         : list == PickList::Materials ? s.MaterialListsModified
                                       : s.UnitListModified;
}

// Rows and lengths count from 0, boxes and text slots from 1. The setters below ignore an index
// outside these ranges.
bool IsRow(int k) { return k >= 0 && k < NameRowCount; }
bool IsLength(int j) { return j >= 0 && j < LengthCount; }
bool IsBox(int n) { return n >= 1 && n <= 30; }
bool IsSlot(int slot) { return slot >= 1 && slot <= 100; }

}  // namespace

void QuantitySheet::MarkListChanged(PickList list) {
  ListFlag(*this, list) = -1;
  Changed();
}

void QuantitySheet::MarkListSaved(PickList list) {
  ListFlag(*this, list) = 0;
  Changed();
}

// Clears the sheet flag and the three list flags; the flag of the figure texts keeps its value.
void QuantitySheet::ClearLoadChanges() {
  SheetModified = NameListsModified = MaterialListsModified = UnitListModified = 0;
  Changed();
}

void QuantitySheet::BoxChanged(int n) {
  if (onBoxChanged) onBoxChanged(n);
}

void QuantitySheet::TextsPlaced(const std::vector<int>& slots) {
  if (onTextPlaced)
    for (int slot : slots) onTextPlaced(slot);
}

void QuantitySheet::SetRowShown(int k, bool shown) {
  if (IsRow(k)) Store(NameRows[k].Shown, std::int16_t(shown ? 1 : 0));
}
void QuantitySheet::SetRowNumeric(int k, bool numeric) {
  if (IsRow(k)) Store(NameRows[k].IsNumeric, std::int16_t(numeric ? 1 : 0));
}
void QuantitySheet::SetRowNumber(int k, double number) {
  if (IsRow(k)) Store(NameRows[k].Number, number);
}
void QuantitySheet::SetRowName(int k, std::string name) {
  if (IsRow(k)) Store(NameRows[k].Name, std::move(name));
}
void QuantitySheet::SetRowMaterial(int k, std::string material) {
  if (IsRow(k)) Store(NameRows[k].Material, std::move(material));
}
void QuantitySheet::SetRowUnit(int k, std::string unit) {
  if (IsRow(k)) Store(NameRows[k].Unit, std::move(unit));
}
void QuantitySheet::SetLengthShown(int j, bool shown) {
  if (IsLength(j)) Store(Lengths[j].Shown, std::int16_t(shown ? 1 : 0));
}
void QuantitySheet::SetLengthValue(int j, double value) {
  if (IsLength(j)) Store(Lengths[j].Value, value);
}
void QuantitySheet::SetLengthName(int j, std::string name) {
  if (IsLength(j)) Store(Lengths[j].Name, std::move(name));
}
void QuantitySheet::SetLengthUnit(int j, std::string unit) {
  if (IsLength(j)) Store(Lengths[j].Unit, std::move(unit));
}
void QuantitySheet::SetBoxValue(int n, double value) {
  if (IsBox(n)) Store(Boxes[n].Value, value);
}

// The world position is no part of SheetSection, so setting it neither marks the sheet as changed
// nor calls back.
void QuantitySheet::SetBoxWorld(int n, double x, double y) {
  if (!IsBox(n)) return;
  Boxes[n].WorldX = x;
  Boxes[n].WorldY = y;
}

// The box corner is not among the values SavedTexts hands out, so the texts do not count as
// changed.
void QuantitySheet::SetTextBox(int slot, double boxX, double boxY) {
  if (!IsSlot(slot)) return;
  FigureTexts[slot].BoxX = boxX;
  FigureTexts[slot].BoxY = boxY;
}

// Formula and unit change together under a single notification, so a listener never sees the new
// formula with the old unit.
void QuantitySheet::SetRowFormula(int k, std::string formula, std::string unit) {
  if (!IsRow(k)) return;
  NameRows[k].Formula = std::move(formula);
  NameRows[k].Unit = std::move(unit);
  MarkSheetChanged();
}

// Value and Result keep their old numbers until the box formulas are evaluated again.
void QuantitySheet::SetBoxFormula(int n, std::string formula, std::int16_t formulaType) {
  if (!IsBox(n)) return;
  Boxes[n].Formula = std::move(formula);
  Boxes[n].FormulaType = formulaType;
  BoxChanged(n);
  MarkSheetChanged();
}

void QuantitySheet::ClearBoxFormula(int n) { SetBoxFormula(n, std::string(), 0); }

// Fills the sheet from the file but sets and clears no change flags and calls no callback. The
// result tells an unreadable file from one that is really empty.
bool QuantitySheet::ReadSheet(std::string_view path) {
  const auto read = ReadStructureFile(path);
  // A file that cannot be read opens as an empty sheet; saving then writes nothing into it.
  const StructureSheet sheet = read ? *read : EmptySheet();
  for (int k = 0; k < NameRowCount; ++k) NameRows[k] = sheet.Names[k];
  for (int k = 0; k < LengthCount; ++k) Lengths[k] = sheet.Lengths[k];
  for (int n = 1; n <= 30; ++n) {
    // The file's boxes count from 0, the sheet's from 1. Name and world position are not in the
    // file and stay as they are.
    const auto& b = sheet.Boxes[n - 1];
    SheetBox& box = Boxes[n];
    box.Used = b.Used;
    box.Left = b.Left;
    box.Top = b.Top;
    box.FormulaType = b.FormulaType;
    box.Formula = b.Formula;
    box.Value = b.Value;
    box.Result = b.Result;
  }
  FigureHead = sheet.Head;
  return read.has_value();
}

void QuantitySheet::ReadTexts(std::string_view path) {
  // Slot 0 holds no text; it is the blank pattern every other slot is reset from, so it must stay
  // untouched.
  for (int i = 1; i <= 100; ++i) FigureTexts[i] = FigureTexts[0];
  int stored = 0;
  if (const auto figure = ReadFigure(path)) {
    for (const auto& rec : figure->Records) {
      // The store keeps one slot for its end marker.
      if (rec.Mode != FigureMode::Text || stored >= 99) continue;
      FigureTextSlot& slot = FigureTexts[++stored];
      const auto& t = rec.Text;
      slot.State = TextSlotState::Shown;
      slot.X = t.X;
      slot.Y = t.Y;
      slot.Angle = t.Angle;
      slot.Bold = t.Bold;
      slot.Italic = t.Italic;
      slot.Size = t.Size;
      slot.FontName = t.FontName;
      slot.Text = t.Text;
    }
  }
  FigureTexts[stored + 1].State = TextSlotState::End;
}

// The counterpart of ReadSheet: a field added to one has to be added to the other, in the order
// the box initializer expects.
StructureSheet QuantitySheet::SheetSection() const {
  StructureSheet sheet;
  sheet.Names.assign(NameRows.begin(), NameRows.begin() + NameRowCount);
  sheet.Lengths = Lengths;
  for (int n = 1; n <= 30; ++n) {
    const SheetBox& b = Boxes[n];
    sheet.Boxes.push_back({b.Used, b.Left, b.Top, b.FormulaType, b.Formula, b.Value, b.Result});
  }
  sheet.Head = FigureHead;
  return sheet;
}

// Everything behind the end marker is stale and must not be read, so the walk stops there.
std::vector<FigureText> QuantitySheet::SavedTexts() const {
  std::vector<FigureText> texts;
  for (int i = 1; i <= 100; ++i) {
    const auto& slot = FigureTexts[i];
    if (slot.State == TextSlotState::End) break;
    if (!TextKept(slot)) continue;
    texts.push_back({slot.X, slot.Y, slot.Angle, slot.Bold, slot.Italic, slot.Size, slot.FontName, slot.Text});
  }
  return texts;
}

// Shown decides alone. Hidden rows lose their contents but keep their place, and a hidden length
// loses only its unit, not its value.
void QuantitySheet::EmptyHiddenRows() {
  for (int k = 0; k < NameRowCount; ++k) {
    auto& row = NameRows[k];
    if (row.Shown) continue;
    row.Name.clear();
    row.Material.clear();
    row.Formula.clear();
    row.Unit.clear();
    row.DisplayFormula.clear();
    row.IsNumeric = 0;
    row.Number = row.Quantity = 0;
  }
  for (auto& length : Lengths)
    if (!length.Shown) length.Unit.clear();
}

bool QuantitySheet::Write(std::string_view path, bool sheetSection, bool texts) {
  // Comes before SheetSection takes its copy. The rows are emptied in the live sheet too, so sheet
  // and file agree after the save.
  if (sheetSection) EmptyHiddenRows();
  const StructureSheet sheet = SheetSection();
  const std::vector<FigureText> saved = SavedTexts();
  // A part that was not asked for is passed as null.
  return SaveStructureFile(path, sheetSection ? &sheet : nullptr, texts ? &saved : nullptr);
}

bool QuantitySheet::Save(std::string_view path) {
  if (!Modified()) return true;
  // A file that is gone or is no structure file is left as it is, and the
  // sheet stays changed.
  const bool written = Write(path, SheetModified, FigureTextsModified);
  if (written) SheetModified = FigureTextsModified = 0;
  Changed();
  return written;
}

// Writes both parts whatever the flags say and leaves the flags alone: after a copy the sheet
// still counts as changed against its own file.
bool QuantitySheet::SaveCopy(std::string_view path) {
  const bool written = Write(path, true, true);
  Changed();
  return written;
}

void QuantitySheet::PlaceBox(int n, float left, float top) {
  if (n < 1 || n > 30) return;
  // This is the one difference from MoveBox, which shifts a box without changing whether it is in
  // use.
  Boxes[n].Used = -1;
  Boxes[n].Left = left;
  Boxes[n].Top = top;
  BoxChanged(n);
  MarkSheetChanged();
}

void QuantitySheet::MoveBox(int n, float left, float top) {
  if (n < 1 || n > 30) return;
  Boxes[n].Left = left;
  Boxes[n].Top = top;
  BoxChanged(n);
  MarkSheetChanged();
}

// A box put back loses its formula and both numbers, so it comes out blank when it is placed
// again.
void QuantitySheet::ReturnBoxToPalette(int n) {
  if (n < 1 || n > 30) return;
  SheetBox& b = Boxes[n];
  b.Used = 0;
  b.Left = BoxPaletteLeft(n);
  b.Top = BoxPaletteTop(n);
  b.FormulaType = 0;
  b.Formula.clear();
  b.Value = b.Result = 0;
  BoxChanged(n);
  MarkSheetChanged();
}

int QuantitySheet::EndSlot() const {
  for (int i = 1; i <= 100; ++i)
    if (FigureTexts[i].State == TextSlotState::End) return i;
  return 0;
}

// The text takes the marker's slot and the marker moves up by one: with the end in slot 3, the
// text goes to 3 and the marker to 4. Returns the slot, or 0 when there is no room. The callbacks
// run last, when text and marker are both in place.
int QuantitySheet::AppendText(FigureTextSlot record) {
  const int end = EndSlot();
  if (end == 0 || end == 100) return 0;  // full: the marker keeps its slot
  record.State = TextSlotState::Shown;
  FigureTexts[end] = record;
  FigureTexts[end + 1].State = TextSlotState::End;
  TextsPlaced({end});
  MarkTextsChanged();
  return end;
}

// The new text takes over the slot that BeginTextChange marked, so its number stays the same. Only
// the first such slot is replaced; 0 means none was waiting.
int QuantitySheet::ReplaceChangedText(FigureTextSlot record) {
  for (int i = 1; i <= 100 && FigureTexts[i].State != TextSlotState::End; ++i) {
    if (FigureTexts[i].State != TextSlotState::Changing) continue;
    record.State = TextSlotState::Shown;
    FigureTexts[i] = record;
    TextsPlaced({i});
    MarkTextsChanged();
    return i;
  }
  return 0;
}

std::vector<int> QuantitySheet::CopySelectedTexts(double dx, double dy) {
  std::vector<int> made;
  int last = 0;
  while (last + 1 < 100 && FigureTexts[last + 1].State != TextSlotState::End) ++last;
  // Fixed before the loop, so copies added behind the originals are not visited themselves. With
  // texts in slots 1 to 3 and 1 and 3 selected, the copies go to 4 and 5 and the marker to 6.
  const int originals = last;
  for (int i = 1; i <= originals; ++i) {
    auto& t = FigureTexts[i];
    if (t.State != TextSlotState::Selected) continue;
    // Released before it is copied, so original and copy are both plain shown texts. When slot 99
    // is taken the originals are still released, but no copy is made.
    t.State = TextSlotState::Shown;
    if (last + 1 > 99) continue;
    FigureTextSlot copy = t;
    copy.X += dx;
    copy.Y += dy;
    // The box corner moves along with the text, because the distance between the two stands for
    // the text's size.
    copy.BoxX += dx;
    copy.BoxY += dy;
    FigureTexts[++last] = copy;
    made.push_back(last);
  }
  FigureTexts[last + 1].State = TextSlotState::End;
  TextsPlaced(made);
  MarkTextsChanged();
  return made;
}

std::vector<int> QuantitySheet::MoveSelectedTexts(double dx, double dy) {
  std::vector<int> moved;
  for (int i = 1; i <= 100 && FigureTexts[i].State != TextSlotState::End; ++i) {
    auto& t = FigureTexts[i];
    if (t.State != TextSlotState::Selected) continue;
    t.State = TextSlotState::Shown;
    // Position and box corner shift by the same amount, so the size they span stays the same; the
    // slot number does not change.
    t.X += dx;
    t.BoxX += dx;
    t.Y += dy;
    t.BoxY += dy;
    moved.push_back(i);
  }
  TextsPlaced(moved);
  MarkTextsChanged();
  return moved;
}

std::vector<int> QuantitySheet::RotateSelectedTexts(std::int16_t angle) {
  std::vector<int> turned;
  for (int i = 1; i <= 100 && FigureTexts[i].State != TextSlotState::End; ++i) {
    auto& t = FigureTexts[i];
    if (t.State != TextSlotState::Selected) continue;
    t.State = TextSlotState::Shown;
    // The angle replaces the old one and is not added to it.
    t.Angle = angle;
    turned.push_back(i);
  }
  TextsPlaced(turned);
  MarkTextsChanged();
  return turned;
}

std::vector<int> QuantitySheet::DeleteSelectedTexts() {
  std::vector<int> deleted;
  for (int i = 1; i <= 100 && FigureTexts[i].State != TextSlotState::End; ++i) {
    if (FigureTexts[i].State != TextSlotState::Selected) continue;
    // The slot is only marked, so the texts behind it keep their numbers. AppendText goes by the
    // end marker and does not fill the gap.
    FigureTexts[i].State = TextSlotState::Deleted;
    deleted.push_back(i);
  }
  if (onTextDeleted)
    for (int slot : deleted) onTextDeleted(slot);
  MarkTextsChanged();
  return deleted;
}

// Only a shown text can be selected; one that is deleted, being changed or already selected gives
// false. Selecting changes nothing that is saved, so it calls Changed and leaves the text flag
// alone.
bool QuantitySheet::SelectText(int slot) {
  if (!IsSlot(slot) || FigureTexts[slot].State != TextSlotState::Shown) return false;
  FigureTexts[slot].State = TextSlotState::Selected;
  Changed();
  return true;
}

// Puts the text into the state ReplaceChangedText looks for. The text itself is untouched until
// then, so nothing is marked for saving yet.
bool QuantitySheet::BeginTextChange(int slot) {
  if (!IsSlot(slot) || FigureTexts[slot].State != TextSlotState::Shown) return false;
  FigureTexts[slot].State = TextSlotState::Changing;
  Changed();
  return true;
}

std::vector<int> QuantitySheet::ReleaseSelectedTexts() {
  std::vector<int> released;
  for (int i = 1; i <= 100 && FigureTexts[i].State != TextSlotState::End; ++i) {
    if (FigureTexts[i].State != TextSlotState::Selected) continue;
    FigureTexts[i].State = TextSlotState::Shown;
    released.push_back(i);
  }
  Changed();
  return released;
}

// Collects the texts the formulas work with. Boxes not in use and rows and lengths not shown are
// left at their default. Row and length numbers are formatted to the given digits, while box
// numbers go in as they are.
Formula::FormulaInputs QuantitySheet::Inputs(int digits) const {
  Formula::FormulaInputs in;
  for (int n = 1; n <= 30; ++n) {
    const SheetBox& b = Boxes[n];
    // Type 0 is a box without a formula, which gives its entered value; the others give their last
    // result.
    if (b.Used) in.BoxTexts[n - 1] = Formula::NumberText(b.FormulaType == 0 ? b.Value : b.Result);
  }
  for (int k = 0; k < NameRowCount; ++k)
    if (NameRows[k].Shown == 1) in.RowTexts[k] = Formula::FormatQuantity(Formula::NumberText(NameRows[k].Number), digits);
  for (int j = 0; j < LengthCount; ++j)
    if (Lengths[j].Shown == 1) in.LengthTexts[j] = Formula::FormatQuantity(Formula::NumberText(Lengths[j].Value), digits);
  return in;
}

std::vector<int> QuantitySheet::EvaluateBoxFormulas(const std::array<bool, 30>& placed,
                                                    Formula::FormulaInputs& inputs) {
  std::array<Formula::BoxFormula, Formula::BoxCount> boxes;
  for (int n = 1; n <= 30; ++n) boxes[n - 1] = {placed[n - 1], Boxes[n].Formula};
  const auto results = Formula::EvaluateBoxFormulas(boxes, inputs);
  std::vector<int> computed;
  for (int n = 1; n <= 30; ++n) {
    const auto& r = results[n - 1];
    // Reset for every box, so no result of an earlier calculation survives.
    Boxes[n].Result = r.value_or(0);
    const bool hasFormula = boxes[n - 1].Placed && Formula::BoxFormulaType(Boxes[n].Formula) != 0;
    // A box with neither a result nor a formula keeps the value entered in it. One that is placed
    // and has a formula goes on even without a result, and its value becomes 0.
    if (!r && !hasFormula) continue;
    // A calculation that fails leaves its box empty and 0.
    Boxes[n].Value = Boxes[n].Result;
    computed.push_back(n);
  }
  Changed();
  return computed;
}

void QuantitySheet::ComputeQuantities(const std::array<bool, 18>& shown, const Formula::FormulaInputs& inputs,
                                      int digits) {
  for (int k = 0; k < NameRowCount; ++k) {
    auto& row = NameRows[k];
    if (shown[k] && !row.Formula.empty()) {
      row.DisplayFormula = Formula::MakeDisplayFormula(row.Formula, inputs);
      // The result goes through its formatted text and back into a number, so the stored quantity
      // is exactly the one shown at these digits.
      row.Quantity = Formula::ReadNumber(Formula::FormatQuantity(Formula::EvaluateNameFormula(row.Formula, inputs), digits));
    } else {
      // Rows that are hidden or have no formula are cleared, so no old quantity stays behind in
      // them.
      row.DisplayFormula.clear();
      row.Quantity = 0;
    }
  }
  Changed();
}

// Boxes are evaluated before the quantities, and both steps work on the same inputs object, so
// whatever the first changes in it reaches the second. Recomputing calls Changed but raises no
// change flag.
void QuantitySheet::Recompute(int digits) {
  std::array<bool, 30> placed{};
  for (int n = 1; n <= 30; ++n) placed[n - 1] = Boxes[n].Used != 0;
  std::array<bool, 18> shown{};
  for (int k = 0; k < NameRowCount; ++k) shown[k] = NameRows[k].Shown == 1;
  Formula::FormulaInputs in = Inputs(digits);
  EvaluateBoxFormulas(placed, in);
  ComputeQuantities(shown, in, digits);
}
}  // namespace Kaltrin
