// Small workbooks made by hand, part by part, the way other programs write
// them (sheets of every kind, shared strings, a styles part of our choice),
// so the layer's reader meets them without its own writer in between.
#pragma once

#include <string>
#include <vector>

#include "spreadsheet/package.h"

namespace hand_made {

// Builds complete xlsx packages from fragments of sheet XML, adding the root elements, content
// types and relationships around them. Row and SheetData make the text for a sheet's body, Of
// gathers the sheets into a Book, and Book::Save writes the parts and then the file. Relationship
// ids come back from AddRel, so a relationship is made before the XML that names its id. Text is
// spliced in as it stands, so callers pass markup that is already escaped and well formed.
constexpr const char* kChartsheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml";

struct Sheet {
  // Goes into an attribute unescaped, so an ampersand has to be given as &amp;.
  std::string name;
  std::string body;  // a worksheet's children (sheetData and the rest), or a chart sheet's
  bool chart = false;
};

struct Book {
  std::vector<Sheet> sheets;
  // Cells of type "s" point into these by position from 0.
  std::string sharedStrings;  // the <si> elements; none when empty
  // A cell's s attribute counts into these from 0, and cells without one use the first.
  // Replacements can refer only to font 0, fills 0 and 1 and border 0, the ones Save writes.
  std::string cellXfs = R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)";
  std::string workbookChildren;  // after <sheets>: definedNames, calcPr

  bool Save(const std::string& path, std::string& error) const {
    using namespace spreadsheet;
    auto p = Package::Empty();
    const std::string ns = std::string(R"(xmlns=")") + kMainNs + R"(" xmlns:r=")" + kRelNs + R"(")";
    std::string sheetList;
    for (size_t i = 0; i < sheets.size(); ++i) {
      const Sheet& s = sheets[i];
      // One running number serves both kinds of sheet, so a worksheet followed by a chart sheet
      // gives worksheets/sheet1.xml and chartsheets/sheet2.xml, with drawing2 and chart2. It
      // doubles as the sheetId, which must be unique in the workbook.
      const std::string n = std::to_string(i + 1);
      const std::string part = s.chart ? "xl/chartsheets/sheet" + n + ".xml" : "xl/worksheets/sheet" + n + ".xml";
      const std::string root = s.chart ? "chartsheet" : "worksheet";
      std::string body = s.body;
      if (s.chart) {
        // A chart sheet shows one chart through a drawing of its own.
        const std::string drawing = "xl/drawings/drawing" + n + ".xml", chart = "xl/charts/chart" + n + ".xml";
        // The series reads Data!$A$1, so the book needs a sheet named Data for the reference to
        // resolve.
        p->SetBytes(chart, ct::Chart,
                    R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart><c:plotArea>)"
                    R"(<c:barChart><c:barDir val="col"/><c:grouping val="clustered"/><c:ser><c:idx val="0"/><c:order val="0"/>)"
                    R"(<c:val><c:numRef><c:f>Data!$A$1</c:f></c:numRef></c:val></c:ser><c:axId val="1"/><c:axId val="2"/></c:barChart>)"
                    R"(<c:catAx><c:axId val="1"/><c:scaling/><c:axPos val="b"/><c:crossAx val="2"/></c:catAx>)"
                    R"(<c:valAx><c:axId val="2"/><c:scaling/><c:axPos val="l"/><c:crossAx val="1"/></c:valAx>)"
                    "</c:plotArea></c:chart></c:chartSpace>");
        // Made before the drawing's own bytes, because the graphic frame names the chart by this
        // id.
        const std::string chartId = p->AddRel(drawing, rel::ChartPart, chart);
        p->SetBytes(drawing, ct::Drawing,
                    R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" )"
                    R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><xdr:absoluteAnchor><xdr:pos x="0" y="0"/>)"
                    R"(<xdr:ext cx="8000000" cy="5000000"/><xdr:graphicFrame macro=""><xdr:nvGraphicFramePr><xdr:cNvPr id="2" name="Chart"/>)"
                    R"(<xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></xdr:xfrm>)"
                    R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart">)"
                    R"(<c:chart xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id=")" + chartId +
                    std::string(R"(" xmlns:r=")") + kRelNs +
                    R"("/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:absoluteAnchor></xdr:wsDr>)");
        // The schema fixes the order of a sheet's children, so the caller's body may hold only
        // elements that come before drawing, such as sheetViews or pageMargins.
        body += R"(<drawing r:id=")" + p->AddRel(part, rel::Drawing, drawing) + R"("/>)";
      }
      p->SetBytes(part, s.chart ? kChartsheetType : ct::Worksheet, "<" + root + " " + ns + ">" + body + "</" + root + ">");
      // The workbook finds a sheet through this id and not by its path; tabs follow the order of
      // the sheets vector.
      const std::string id = p->AddRel("xl/workbook.xml", s.chart ? std::string(kRelNs) + "/chartsheet" : rel::Worksheet, part);
      sheetList += R"(<sheet name=")" + s.name + R"(" sheetId=")" + n + R"(" r:id=")" + id + R"("/>)";
    }
    // Written after the loop, once every sheet has its id. The schema wants definedNames before
    // calcPr in workbookChildren.
    p->SetBytes("xl/workbook.xml", ct::Workbook,
                "<workbook " + ns + "><bookViews><workbookView/></bookViews><sheets>" + sheetList + "</sheets>" +
                    workbookChildren + "</workbook>");
    // The empty source stands for the package itself: this is the root relationship by which a
    // reader finds the workbook.
    p->AddRel("", rel::OfficeDocument, "xl/workbook.xml");
    // Fills 0 and 1 are reserved by Excel for none and gray125, so both are present even though
    // the default format uses only the first.
    p->SetBytes("xl/styles.xml", ct::Styles,
                std::string("<styleSheet xmlns=\"") + kMainNs +
                    R"("><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
                    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
                    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
                    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
                    "<cellXfs>" + cellXfs + "</cellXfs></styleSheet>");
    p->AddRel("xl/workbook.xml", rel::Styles, "xl/styles.xml");
    // Without strings neither the part nor its relationship exists, so such a book must use inline
    // strings or numbers.
    if (!sharedStrings.empty()) {
      p->SetBytes("xl/sharedStrings.xml", ct::SharedStrings, std::string("<sst xmlns=\"") + kMainNs + "\">" + sharedStrings + "</sst>");
      p->AddRel("xl/workbook.xml", rel::SharedStrings, "xl/sharedStrings.xml");
    }
    return p->Save(path, error);
  }
};

// Leaves cellXfs at its default; a test that needs other formats sets the field on the returned
// Book before saving.
inline Book Of(std::vector<Sheet> sheets, std::string sharedStrings = "", std::string workbookChildren = "") {
  Book b;
  b.sheets = std::move(sheets);
  b.sharedStrings = std::move(sharedStrings);
  b.workbookChildren = std::move(workbookChildren);
  return b;
}

inline std::string SheetData(const std::string& rows) { return "<sheetData>" + rows + "</sheetData>"; }

// Rows count from 1 and must match the references in their cells: Row(2, ...) holds A2, B2 and so
// on.
inline std::string Row(int r, const std::string& cells) {
  return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>";
}

}  // namespace hand_made
