// The tokens of a formula text (A1 or R1C1 notation), kept with their own
// text so that a formula re-serializes exactly apart from the references
// that were edited.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spreadsheet {

// One end of a reference; row 0 means whole columns, column 0 whole rows.
struct RefEnd {
  int row = 0, col = 0;
  bool rowAbs = false, colAbs = false;
};

struct Token {
  enum class Kind { Space, Number, String, Bool, Error, Ref, Function, Name, Op, Open, Close, Comma };
  Kind kind = Kind::Op;
  std::string text;  // as written (for a reference: as first written)
  // References only.
  bool hasSheet = false;
  std::string sheet;     // unquoted
  bool refError = false;  // "#REF!": the reference or its sheet is gone
  RefEnd a, b;
  bool area = false;
  bool edited = false;  // serialize from the fields instead of text
};

enum class Notation { A1, R1C1 };

// nullopt when the text is no formula we can read (an open string, a
// stray character, a reference outside the sheet's limits). R1C1 relative
// parts are taken from (baseRow, baseCol).
std::optional<std::vector<Token>> Tokenize(std::string_view formula, Notation notation = Notation::A1, int baseRow = 1,
                                           int baseCol = 1);
// Always writes A1 notation.
std::string Serialize(const std::vector<Token>& tokens);
std::string RefText(const Token& ref);

// A sheet name as a formula writes it: quoted (embedded quotes doubled)
// unless it is a plain name that cannot be mistaken for a reference.
std::string QuoteSheetName(std::string_view name);

// Sheet names compare without regard to case (ASCII and full-width letters).
std::string FoldName(std::string_view name);
// The same into out, whose room is kept for the next one.
void FoldNameInto(std::string_view name, std::string& out);
// The longest stretch of a folded name made of bytes that folding gives
// only from themselves: a text whose fold holds the name holds that
// stretch as it stands, so a text without it is passed over unfolded.
std::string_view FoldStableStretch(std::string_view folded);

}  // namespace spreadsheet
