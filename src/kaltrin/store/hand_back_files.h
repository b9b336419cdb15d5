// The two files a finished sheet is handed to the editor in: the figure as
// drawing entities and texts (Temp\構造物図形.kzc) and the list table
// (Temp\一覧表.txt). No window: the sheet hands in what it shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kaltrin/store/figure_records.h"
#include "kaltrin/store/structure_file.h"

namespace Kaltrin {
// What the editor's drawing store takes; a figure beyond it is refused
// before anything is written.
constexpr int ExchangeEntityLimit = 21000, ExchangeTextLimit = 2100;
inline constexpr const char* ExchangeTooLargeText = "データの容量が範囲を超えました、図面へ出力できません。";
inline constexpr const char* TemplateMissingText = "ﾃﾝﾌﾟﾚｰﾄﾌｧｲﾙが見つかりません。";
inline constexpr const char* ExchangeWriteFailedText = "ﾌｧｲﾙを書き込むことができません。";

// A figure text of the sheet as its slot holds it (state 10), with the
// corner of its estimated box.
struct HandBackText {
  FigureText Text;
  double BoxX = 0, BoxY = 0;
};

// A placed number box: its corner on the figure, its text and alignment.
enum class BoxAlign { Left, Right, Center };
struct HandBackBox {
  double WorldX = 0, WorldY = 0;
  std::string Text;
  BoxAlign Align = BoxAlign::Left;
};

struct FigureExchange {
  Figure Shape;                     // the header and records of the structure file
  std::vector<HandBackText> Texts;  // the sheet's figure texts, slot order
  std::vector<HandBackBox> Boxes;   // the placed boxes, box order
  double WorldPerPixel = 0;         // of the figure picture, fitted at 0.9
  std::string FontName;             // Font/FontName
};

// The file's bytes from byte 1 on; nullopt when the entities or texts would
// exceed what the drawing store takes.
std::optional<std::string> EncodeFigureExchange(const FigureExchange& exchange);

// The list table's input: the rows come from the sheet, whose quantities and
// display formulas are already computed.
struct ListTable {
  std::string StructureName;
  bool LengthShown = false;
  std::string LengthText;  // the shown text of L1's value
  std::string LengthUnit;
  int Decimals = 0;        // the sheet decimals the quantities are rounded to
  std::vector<NameRecord> Rows;  // 18 rows
};
// The lines in UTF-8 without line ends, in file order.
std::vector<std::string> ListTableLines(const ListTable& table);
// The file: CP932, every line ended by CR LF.
std::string EncodeListTable(const ListTable& table);

// A display formula cut into pieces of at most 48 characters, each ending at
// the last character that is not a digit or "." within its first 48.
std::vector<std::string> SplitDisplayFormula(std::string_view formula);

// The quantity of a row as the sheet rounds it; "" without a formula.
std::string QuantityText(const NameRecord& row, int decimals);

// Writes the bytes over the start of the file without shortening it (a
// longer earlier file keeps its tail); through a temporary file, so a
// failed write leaves the old file whole.
bool WriteOverStart(std::string_view path, std::string_view bytes);

// The hand-back's files: the template check (its message titled "ｴｸｾﾙ出力"),
// the size check, then the figure file and the list table. True only when
// both are written and closed; every refusal or failure has been shown.
bool WriteHandBackFiles(std::string_view templatePath, std::string_view figurePath, std::string_view listPath,
                        const FigureExchange& exchange, const ListTable& table);
}  // namespace Kaltrin
