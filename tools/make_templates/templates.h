// The report templates the program folder carries: each form's file names
// itself here, and shares the placeholder pictures and the table borders.
#pragma once

#include <string>

#include "spreadsheet/drawing.h"
#include "spreadsheet/workbook.h"

namespace make_templates {

// Fills a new workbook (three empty sheets) with one template's content.
using Builder = void (*)(spreadsheet::Workbook& book);

// Called from each form's file at start-up; the name is the template's
// file name without ".xltx".
bool RegisterTemplate(const char* name, Builder build);

// A framed placeholder picture of the size in points at the cell's corner,
// given the name; the report replaces it or reads its place. A sketch takes
// its width and keeps its own aspect, so the room below a placeholder is
// kept for a 4:3 picture.
spreadsheet::Shape Placeholder(spreadsheet::Worksheet& sheet, int row, int col, double width, double height,
                               const std::string& name);

// The line chart of the differences "工程能力図" over the source range
// (stations in its first column, names in its first row), at the place.
spreadsheet::ChartObject DifferenceChart(spreadsheet::Worksheet& sheet, const std::string& at, double width,
                                         double height, const std::string& source);

// The default labels of the six title rows.
inline constexpr const char* kTitleLabels[] = {"工事名", "路線名", "工種", "種別", "測定者", "測定日"};

// Thin lines on every edge and inside line of the range.
void Grid(spreadsheet::Worksheet& sheet, const std::string& range);

// The sheet printed one A4 page wide, across or upright, so that a table
// and its chart are never cut apart down the columns; pagesDown 0 takes as
// many pages as the rows need (LibreOffice then may cut a chart that ends
// below the last row, so a sheet of fixed rows asks for 1).
void OnePageWide(spreadsheet::Worksheet& sheet, bool landscape, int pagesDown);

// Keeps only the workbook's first sheets, count of them.
void KeepSheets(spreadsheet::Workbook& book, int count);

}  // namespace make_templates
