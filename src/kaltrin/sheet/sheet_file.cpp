// The sheet window and its structure file: the sheet read whole at load,
// the sheet section and the figure texts saved back whole by the save sequence.
#include <QCheckBox>

#include <optional>

#include "kaltrin/shell/sheet_helpers.h"
#include "kaltrin/sheet/frm_calculate.h"
#include "kaltrin/sheet/sheet_controls.h"
#include "kaltrin/sheet/sheet_values.h"
#include "kaltrin/store/figure_records.h"
#include "kaltrin/store/structure_save.h"
#include "platform/app_paths.h"
#include "platform/list_controls.h"

namespace {

std::string NativePath(const QString& path) { return platform::ResolvePath(path).toStdString(); }


}  // namespace

bool frmCalculate::ReadStructureFile() {
  const auto read = Kaltrin::ReadStructureFile(NativePath(SheetPath()));
  // A file that cannot be read opens as an empty sheet; saving then writes nothing into it.
  const Kaltrin::StructureSheet sheet = read ? *read : Kaltrin::EmptySheet();
  for (int k = 0; k < Kaltrin::NameRowCount; ++k) NameRows[k] = sheet.Names[k];
  for (int k = 0; k < Kaltrin::LengthCount; ++k) Lengths[k] = sheet.Lengths[k];
  for (int n = 1; n <= 30; ++n) {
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

Kaltrin::StructureSheet frmCalculate::SheetRecords() {
  for (int k = 0; k < 18; ++k) {
    auto& row = NameRows[k];
    row.Shown = chkName[k]->isChecked() ? 1 : 0;
    if (row.Shown) {
      row.IsNumeric = chkNum[k]->isChecked() ? 1 : 0;
      row.Number = chkNum[k]->isChecked() ? sheet::TextValue(txtNum[k]->text()) : 0;
    } else {
      row.Name.clear();
      row.Material.clear();
      row.Formula.clear();
      row.Unit.clear();
      row.DisplayFormula.clear();
      row.IsNumeric = 0;
      row.Number = row.Quantity = 0;
    }
  }
  for (int j = 0; j < 2; ++j) {
    auto& length = Lengths[j];
    length.Shown = chkName[18 + j]->isChecked() ? 1 : 0;
    length.Name = cmbName[18 + j]->currentText().toStdString();
    length.Value = sheet::TextValue(txtNum[18 + j]->text());
    if (!length.Shown) length.Unit.clear();
  }
  Kaltrin::StructureSheet sheet;
  sheet.Names.assign(NameRows.begin(), NameRows.begin() + 18);
  sheet.Lengths = Lengths;
  for (int n = 1; n <= 30; ++n) {
    const SheetBox& b = Boxes[n];
    sheet.Boxes.push_back({b.Used, b.Left, b.Top, b.FormulaType, b.Formula, b.Value, b.Result});
  }
  sheet.Head = FigureHead;
  return sheet;
}

std::vector<Kaltrin::FigureText> frmCalculate::SavedTexts() const {
  std::vector<Kaltrin::FigureText> texts;
  for (int i = 1; i <= 100; ++i) {
    const auto& slot = FigureTexts[i];
    if (slot.State == TextSlotState::End) break;
    if (!TextKept(slot)) continue;
    texts.push_back({slot.X, slot.Y, slot.Angle, slot.Bold, slot.Italic, slot.Size, slot.FontName, slot.Text});
  }
  return texts;
}

bool frmCalculate::WriteStructureFile() {
  if (!SheetModified && !FigureTextsModified) return true;
  std::optional<Kaltrin::StructureSheet> sheet;
  std::optional<std::vector<Kaltrin::FigureText>> texts;
  if (SheetModified) sheet = SheetRecords();
  if (FigureTextsModified) texts = SavedTexts();
  // A file that is gone or is no structure file is left as it is, and the
  // sheet stays changed.
  if (!Kaltrin::SaveStructureFile(NativePath(SheetPath()), sheet ? &*sheet : nullptr, texts ? &*texts : nullptr))
    return false;
  SheetModified = FigureTextsModified = 0;
  return true;
}

void frmCalculate::LoadFigureTexts() {
  auto& s = Picture4->surface();
  Module1::FitPictureScale(s, FigureHead.MinX, FigureHead.MinY, FigureHead.MaxX, FigureHead.MaxY, 0.9);
  EditWorldPerPixel = s.PixelWidth() > 0 ? s.ScaleWidth / s.PixelWidth() : 0;
  for (int i = 1; i <= 100; ++i) FigureTexts[i] = FigureTexts[0];
  int stored = 0;
  if (const auto figure = Kaltrin::ReadFigure(NativePath(SheetPath()))) {
    for (const auto& rec : figure->Records) {
      // The store keeps one slot for its end marker.
      if (rec.Mode != Kaltrin::FigureMode::Text || stored >= 99) continue;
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
      SetTextBox(slot);
    }
  }
  FigureTexts[stored + 1].State = TextSlotState::End;
}
