// A small finished sheet for the hand-back and the workbook: a row with a
// quantity to round, a hidden row, a row without formula, a display formula
// of 100 characters and texts that typing would turn into a formula.
#pragma once

#include <string>

#include "kaltrin/store/hand_back_files.h"

namespace Kaltrin {
inline std::string Repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

inline Kaltrin::ListTable FixtureSheet() {
  Kaltrin::ListTable t;
  t.StructureName = "U型側溝";
  t.LengthShown = true;
  t.LengthText = "12.50";
  t.LengthUnit = "m";
  t.Decimals = 2;
  t.Rows.assign(18, Kaltrin::NameRecord{});
  for (auto& r : t.Rows) r.Shown = 0;
  t.Rows[0] = {1, "コンクリート", "18-8-40", 0, 0, "a1*a2=", "m3", " 1.5×0.3=", 0.455};
  t.Rows[2] = {1, "型枠", "合板", 0, 0, "", "m2", "", 0};
  t.Rows[3] = {1, "鉄筋", "D13", 0, 0, "a3=", "t", " " + Repeated("×", 98) + "=", 1.25};
  t.Rows[4] = {1, "=1+1", "+5", 0, 0, "a4=", "kg", " 2=", 7};
  return t;
}
}  // namespace Kaltrin
