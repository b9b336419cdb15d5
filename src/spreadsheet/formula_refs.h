// Formula texts translated and rewritten by their references: R1C1 input
// stored in A1 form, shared formulas moved to their cells, and references
// kept pointing at the same cells when rows are inserted or sheets renamed,
// copied or deleted.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "spreadsheet/formula_tokens.h"

namespace spreadsheet {

// A formula as typed into the cell at (row, col), without its "=": A1
// notation as it stands, or R1C1 notation ("RC[-5]*RC[-3]", "SUM(R[-10]C:R[-1]C)")
// translated to A1 relative to that cell. nullopt when it reads as neither.
std::optional<std::string> FormulaFromInput(std::string_view formula, int row, int col);
// The same for a text already read as A1 (a1: its tokens, nullptr when it does not read so).
std::optional<std::string> FormulaFromInput(std::string_view formula, int row, int col, const std::vector<Token>* a1);
std::optional<std::string> R1C1ToA1(std::string_view formula, int row, int col);

// Every relative part moved by (dRows, dCols), as a shared formula's
// master is moved to the cells that share it; parts pushed off the sheet
// become #REF!.
std::optional<std::string> MoveRelative(std::string_view formula, int dRows, int dCols);

// Calls edit on every reference of the formula; edit returns true when it
// changed the token. nullopt when nothing changed or the formula cannot be
// read (it is then kept as it stands).
std::optional<std::string> RewriteRefs(std::string_view formula, const std::function<bool(Token&)>& edit);

// Whether a reference names the sheet `sheetFold` (FoldName of its name):
// by its sheet part, or by having none inside a formula of that sheet.
bool RefersTo(const Token& ref, std::string_view sheetFold, bool formulaOnThatSheet);

// The edits themselves, one token at a time.
// count whole rows inserted before `row`: ends at or below it move down,
// an area that spans it grows; ends pushed past the last row give #REF!.
bool ShiftRowsEdit(Token& ref, int row, int count);
// The sheet part renamed.
bool RenameEdit(Token& ref, std::string_view newName);
// The reference becomes #REF! (its sheet was deleted).
bool DeleteEdit(Token& ref);

}  // namespace spreadsheet
