// The sheets forms 04 and 05 share: the result list page, the summary,
// the capability and control chart sheets and the frequency table; each
// form's file puts them in its own order.
#pragma once

#include <string>

#include "spreadsheet/workbook.h"

namespace make_templates {

// The result list page "測定結果一覧表" with `specs` blocks from column B,
// the sample formats B5:E5 and the sketch placeholder.
void ResultListSheet(spreadsheet::Worksheet& sheet, int specs);

// "測定結果総括表" with the statistics over one list page of up to 10 stations.
void SummarySheet(spreadsheet::Worksheet& sheet, int specs);

// A capability chart sheet: chart objects 1 to `specs`, object `firstSpec`
// charting spec 1 and so on (form 04 trades 1 and 3), over the sheet's own
// copy of up to 20 stations of the list.
void CapabilitySheet(spreadsheet::Worksheet& sheet, const std::string& name, int specs, const int (&specOfChart)[5]);

// A control chart sheet: one chart over B6:R16 of `specs` differences and
// the statistics block below it (form 04 all specs in one, form 05 one).
void ControlSheet04(spreadsheet::Worksheet& sheet, const std::string& name);
void ControlSheet05(spreadsheet::Worksheet& sheet);

// "工度数表": the grid in V, the counts in W from `firstRow`, G+1 rows, and a
// column chart of them.
void FrequencySheet(spreadsheet::Worksheet& sheet, int firstRow, int rows);

// Every sheet prints on one landscape A4 page, its chart with its table;
// the chart sheets leave their station copy off the page.
void OnePagePrints(spreadsheet::Workbook& book);

// Exactly `count` sheets, the first one active.
void SheetCount(spreadsheet::Workbook& book, int count);

}  // namespace make_templates
