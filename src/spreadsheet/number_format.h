// Number formats: the built-in format table and the text a cell shows for a
// number under a format code (as far as column widths need it).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spreadsheet {

// The id of a built-in code ("General" 0, "0" 1, "0.00" 2, "@" 49, …).
std::optional<int> BuiltinFormatId(std::string_view code);
// The code of a built-in id; "" for ids that are not built in.
std::string BuiltinFormatCode(int id);
// The first id free for workbook-defined codes.
constexpr int FirstCustomFormatId = 164;

// The shown text of n under the code: digit placeholders 0 # ?, decimal
// point, thousands grouping, percent, quoted and escaped literals, colour
// brackets, up to three sections (positive; negative; zero).
std::string FormatNumber(double n, std::string_view code);

// Display width in half-width units: full-width characters count 2.
int TextWidth(std::string_view utf8);

}  // namespace spreadsheet
