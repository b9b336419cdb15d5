// The figure section of a structure file: the records after the header,
// each a 36-byte head and a payload by its mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kaltrin/store/structure_file.h"

namespace Kaltrin {
constexpr std::size_t FigureHeadSize = 36, FigureTextSize = 120, TextBlockSize = 290;
// 1-based position of the first record.
constexpr std::size_t FigureRecordsPos = FigureSectionPos + FigureHeaderSize;

namespace FigureMode {
constexpr std::int16_t Line = 1, Polyline = 2, Circle = 3, Arc = 4, Ellipse = 5, Solid = 7, TextBlock = 8,
                       Text = 10;
}

struct FigureVertex {
  double X = 0, Y = 0, Bulge = 0;
};

struct FigureText {
  double X = 0, Y = 0;
  std::int16_t Angle = 0, Bold = 0, Italic = 0;
  float Size = 0;
  std::string FontName;  // as stored: the name, its marker and blanks
  std::string Text;      // likewise
};

struct FigureRecord {
  std::int16_t Mode = 0;
  std::int16_t Reserved = 1;
  std::int16_t LineStyle = 0;
  std::string Layer = "Lyr1";
  // Lines, circles, arcs, ellipses, solids and the numbers of a text block.
  std::vector<double> Numbers;
  // Polylines: the flag as read (exactly 1 is closed) and the vertices.
  std::int16_t Closed = 0;
  std::vector<FigureVertex> Vertices;
  FigureText Text;          // mode 10
  std::string BlockText;    // mode 8: the 250 bytes
};

struct Figure {
  FigureHeader Head;
  std::vector<FigureRecord> Records;
};

std::string EncodeFigureRecord(const FigureRecord& record);

// The header and its records. A count that is not a whole number from 0 on,
// a record that runs past the end of the file or a mode without a known
// payload make the figure unreadable (nullopt); counts never size anything
// before they are checked against the bytes left.
std::optional<Figure> ParseFigure(std::string_view fileBytes);
std::optional<Figure> ReadFigure(std::string_view path);
}  // namespace Kaltrin
