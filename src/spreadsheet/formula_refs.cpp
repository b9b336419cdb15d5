// Translation and rewriting of formula references.
#include "spreadsheet/formula_refs.h"

#include "spreadsheet/cell_ref.h"

namespace spreadsheet {

namespace {

// Carries out reference changes by splitting a formula into tokens, altering the Ref tokens and
// joining the text again. FormulaFromInput keeps text that reads as A1 and falls back to R1C1ToA1
// when it does not, or when a name in it is an R1C1 cell. RewriteRefs is the loop that applies an
// edit to the references; MoveRelative runs on it, and ShiftRowsEdit, RenameEdit and DeleteEdit
// have the signature it takes.
bool HasR1C1Name(const std::vector<Token>& tokens) {
  for (const Token& t : tokens) {
    if (t.kind != Token::Kind::Name) continue;
    auto r1c1 = Tokenize(t.text, Notation::R1C1);
    if (r1c1 && !r1c1->empty() && r1c1->front().kind == Token::Kind::Ref) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> R1C1ToA1(std::string_view formula, int row, int col) {
  auto tokens = Tokenize(formula, Notation::R1C1, row, col);
  if (!tokens) return std::nullopt;
  return Serialize(*tokens);
}

std::optional<std::string> FormulaFromInput(std::string_view formula, int row, int col) {
  const auto a1 = Tokenize(formula, Notation::A1);
  return FormulaFromInput(formula, row, col, a1 ? &*a1 : nullptr);
}

std::optional<std::string> FormulaFromInput(std::string_view formula, int row, int col, const std::vector<Token>* a1) {
  // "R[-1]C" cannot be read as A1 at all (the bracket), "RC" and "R1C1"
  // only as names, which these workbooks never define.
  if (a1 && !HasR1C1Name(*a1)) return std::string(formula);
  return R1C1ToA1(formula, row, col);
}

std::optional<std::string> RewriteRefs(std::string_view formula, const std::function<bool(Token&)>& edit) {
  auto tokens = Tokenize(formula);
  if (!tokens) return std::nullopt;
  bool changed = false;
  for (Token& t : *tokens) {
    // References already lost are passed over, so an edit never sees coordinates that mean
    // nothing.
    if (t.kind != Token::Kind::Ref || t.refError) continue;
    if (edit(t)) {
      // RefText returns the old text of a token without this flag, so an edit that alters a token
      // but returns false has no effect.
      t.edited = true;
      changed = true;
    }
  }
  if (!changed) return std::nullopt;
  return Serialize(*tokens);
}

std::optional<std::string> MoveRelative(std::string_view formula, int dRows, int dCols) {
  if (dRows == 0 && dCols == 0) return std::string(formula);
  auto moved = RewriteRefs(formula, [&](Token& t) {
    bool changed = false;
    // Both ends move even for a single cell, whose b is a copy of a. "A1:B$2" moved by (1, 1)
    // gives "B2:C$2". A zero row or column marks a part that whole columns or rows lack.
    for (RefEnd* e : {&t.a, &t.b}) {
      if (e->row && !e->rowAbs && dRows) {
        e->row += dRows;
        changed = true;
      }
      if (e->col && !e->colAbs && dCols) {
        e->col += dCols;
        changed = true;
      }
      if ((e->row && (e->row < 1 || e->row > MaxRows)) || (e->col && (e->col < 1 || e->col > MaxColumns))) t.refError = true;
    }
    return changed;
  });
  // Nothing to move and unreadable text both end here with the formula as it came.
  if (!moved) return std::string(formula);
  return moved;
}

bool RefersTo(const Token& ref, std::string_view sheetFold, bool formulaOnThatSheet) {
  if (ref.hasSheet) return FoldName(ref.sheet) == sheetFold;
  return formulaOnThatSheet;
}

bool ShiftRowsEdit(Token& t, int row, int count) {
  if (t.a.row == 0) return false;  // whole columns stay as they are
  // An area may be written upside down, as "A5:A2", so the ends are ordered by row first. Two rows
  // inserted before row 3 turn "A2:A5" into "A2:A7". Absolute rows shift as well.
  RefEnd& top = t.a.row <= t.b.row ? t.a : t.b;
  RefEnd& bottom = t.a.row <= t.b.row ? t.b : t.a;
  bool changed = false;
  if (top.row >= row) {
    top.row += count;
    changed = true;
  }
  if (&bottom != &top && bottom.row >= row) {
    bottom.row += count;
    changed = true;
  }
  // Only a top end past the last row loses the reference; a bottom end alone is held at the last
  // row.
  if (top.row > MaxRows) t.refError = true;
  else if (bottom.row > MaxRows) bottom.row = MaxRows;
  return changed;
}

bool RenameEdit(Token& t, std::string_view newName) {
  // A reference without a sheet part would gain one here, so callers pick the tokens first.
  t.hasSheet = true;
  t.sheet = std::string(newName);
  return true;
}

bool DeleteEdit(Token& t) {
  t.refError = true;
  return true;
}

}  // namespace spreadsheet
