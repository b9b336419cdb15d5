// The workbook's cell formats (styles.xml): number formats, fonts, fills,
// borders and the cell formats (xf) that combine them. A change to one
// cell's format finds or adds the combined format it needs, so formats the
// template defined stay as they were.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace spreadsheet {

enum class Side { Left, Right, Top, Bottom };

struct BorderEdge {
  std::string style;  // "" none, "thin", "medium", "thick", "hair", "dashed", "dotted", "double", …
  int colorIndex = -4105;
};

class Styles {
 public:
  // Reads the part; an empty or unreadable document is replaced by the
  // minimal one (one font, the two required fills, one border, one format).
  explicit Styles(pugi::xml_document& doc);
  // Writes the tables back into the document.
  void Flush();

  int Count() const { return int(xfs_.items.size()); }

  std::string NumberFormat(int xf) const;
  int WithNumberFormat(int xf, const std::string& code);
  // Excel's constants (-4108 centre, -4152 right, …; 1 general).
  int HorizontalAlignment(int xf) const;
  int WithHorizontalAlignment(int xf, int alignment);
  // Palette indexes; -4105 automatic, -4142 no fill.
  int FontColorIndex(int xf) const;
  int WithFontColorIndex(int xf, int index);
  int FillColorIndex(int xf) const;
  int WithFillColorIndex(int xf, int index);
  BorderEdge Edge(int xf, Side side) const;
  int WithEdge(int xf, Side side, const BorderEdge& edge);
  bool QuotePrefix(int xf) const;
  int WithQuotePrefix(int xf, bool on);

 private:
  struct Table {
    std::vector<std::string> items;  // each one element as XML text
    std::map<std::string, int> index;
    int Add(const std::string& xml);
  };
  // Runs edit on a parsed copy of the xf (or of one of its parts) and
  // returns the index of the resulting format, added when new.
  template <class Edit>
  int Modify(int xf, const std::string& key, Edit edit);
  int EdgeApplied(int xf, Side side, const BorderEdge& edge);
  pugi::xml_document Parse(const std::string& xml) const;
  const std::string& XfXml(int xf) const;
  int Part(int xf, const char* attr) const;

  pugi::xml_document& doc_;
  Table fonts_, fills_, borders_, xfs_;
  std::map<int, std::string> numFmts_;  // custom id → code
  std::map<std::pair<int, std::string>, int> cache_;
  mutable std::vector<signed char> quotePrefix_;  // by xf: -1 not yet read
};

// A new workbook's styles part.
void WriteDefaultStyles(pugi::xml_document& doc);

}  // namespace spreadsheet
