// Cell formats.
#include "spreadsheet/styles.h"

#include <cstdlib>
#include <sstream>

#include "spreadsheet/number_format.h"
#include "spreadsheet/package.h"
#include "spreadsheet/palette.h"

namespace spreadsheet {

namespace {

// Raw output adds no indentation or line breaks. The tables compare elements by this text, so
// every edited element has to be printed the same way to be found again.
std::string NodeXml(pugi::xml_node n) {
  std::ostringstream out;
  n.print(out, "", pugi::format_raw);
  return out.str();
}

// A colour element as a palette index.
int ColorIndexOf(pugi::xml_node color, int automatic) {
  // A missing element and auto="1" both give the caller's default: -4105 for fonts and edges,
  // -4142 for fills.
  if (!color) return automatic;
  if (color.attribute("auto").as_bool()) return automatic;
  if (auto idx = color.attribute("indexed")) {
    const int i = idx.as_int();
    // Indexed colours 8 to 63 are entries 1 to 56 of the palette: indexed 10 gives 3. SetColor
    // does the reverse.
    if (i >= 8 && i <= 63) return i - 7;
    if (i < 8) return i + 1;  // the first eight repeat black, white, red, …
    return automatic;
  }
  if (auto rgb = color.attribute("rgb")) {
    // The text is hex ARGB and the mask drops the alpha byte: "FFFF0000" becomes 0xFF0000 before
    // the palette lookup.
    const std::uint32_t v = std::uint32_t(std::strtoul(rgb.value(), nullptr, 16)) & 0xFFFFFF;
    return PaletteIndex(v);
  }
  // A colour given in another way, by theme for instance, reads as automatic.
  return automatic;
}

void SetColor(pugi::xml_node color, int index) {
  // ColorIndex n is the palette's entry n, indexed colour n + 7; the
  // palette repeats colours, so the index is kept rather than the colour.
  color.remove_attributes();
  // An index outside 1 to 56, such as -4105, is written as 64, which ColorIndexOf reads back as
  // automatic.
  color.append_attribute("indexed") = index >= 1 && index <= 56 ? index + 7 : 64;
}

// Reusing an attribute that is there keeps its place and avoids writing the same name twice on one
// element.
pugi::xml_attribute Attr(pugi::xml_node n, const char* name) {
  auto a = n.attribute(name);
  return a ? a : n.append_attribute(name);
}

const char* SideName(Side s) {
  switch (s) {
    case Side::Left: return "left";
    case Side::Right: return "right";
    case Side::Top: return "top";
    case Side::Bottom: return "bottom";
  }
  return "left";
}

struct Align {
  const char* name;
  int excel;
};
// One table serves both directions: file word to constant when reading, constant to file word when
// setting.
constexpr Align kAligns[] = {{"general", 1}, {"left", -4131}, {"center", -4108}, {"right", -4152}, {"fill", 5},
                             {"justify", -4130}, {"centerContinuous", 7}, {"distributed", -4117}};

}  // namespace

// Entries are found by their exact text and only appended. A position handed out once therefore
// stays good, which matters because the formats refer to fonts, fills and borders by position.
int Styles::Table::Add(const std::string& xml) {
  auto it = index.find(xml);
  if (it != index.end()) return it->second;
  items.push_back(xml);
  const int i = int(items.size()) - 1;
  index.emplace(xml, i);
  return i;
}

void WriteDefaultStyles(pugi::xml_document& doc) {
  const char* xml =
      R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
      R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
      R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
      R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
      R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
      R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
      R"(</styleSheet>)";
  doc.reset();
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  decl.append_attribute("standalone") = "yes";
  // Parsed apart and then copied in, because loading the text straight into doc would throw away
  // the declaration just added.
  pugi::xml_document parsed;
  parsed.load_string(xml);
  doc.append_copy(parsed.document_element());
}

Styles::Styles(pugi::xml_document& doc) : doc_(doc) {
  auto root = doc_.child("styleSheet");
  // Without at least one cell format the whole document is replaced, fonts and number formats
  // included, since every later lookup falls back to format 0.
  if (!root || !root.child("cellXfs") || !root.child("cellXfs").child("xf")) {
    WriteDefaultStyles(doc_);
    root = doc_.child("styleSheet");
  }
  // Every table needs one entry for the references of the first format.
  if (!root.child("fonts").child("font")) ChildInOrder(root, "fonts", {"numFmts", "fonts"}).append_child("font");
  for (auto n : root.child("numFmts").children("numFmt"))
    numFmts_[n.attribute("numFmtId").as_int()] = n.attribute("formatCode").value();
  // Duplicates in the file all stay in items, so that positions match the ids in the file, while
  // emplace leaves the index on the first of them. Later searches then settle on that first one.
  auto load = [](pugi::xml_node parent, const char* child, Table& t) {
    for (auto n : parent.children(child)) {
      t.items.push_back(NodeXml(n));
      t.index.emplace(t.items.back(), int(t.items.size()) - 1);
    }
  };
  load(root.child("fonts"), "font", fonts_);
  load(root.child("fills"), "fill", fills_);
  load(root.child("borders"), "border", borders_);
  // Entries 0 and 1 are the two reserved fills. Adding both keeps a new solid fill from landing on
  // a position that FillColorIndex reads as no fill.
  if (fills_.items.empty()) {
    fills_.Add(R"(<fill><patternFill patternType="none"/></fill>)");
    fills_.Add(R"(<fill><patternFill patternType="gray125"/></fill>)");
  }
  if (borders_.items.empty()) borders_.Add("<border><left/><right/><top/><bottom/><diagonal/></border>");
  load(root.child("cellXfs"), "xf", xfs_);
}

// Rebuilds the tables this class holds and leaves the other children, such as cellStyleXfs and
// dxfs, as they were read. Changes made through the With… methods reach the document only here, so
// it has to run before the package is written.
void Styles::Flush() {
  auto root = doc_.child("styleSheet");
  // The order the schema sets for the children of styleSheet; a table that has to be created goes
  // to its place in it.
  const std::initializer_list<const char*> order = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs",
                                                        "cellStyles", "dxfs", "tableStyles", "colors", "extLst"};
  auto write = [&](const char* parent, const Table& t) {
    auto p = ChildInOrder(root, parent, order);
    p.remove_children();
    for (const auto& xml : t.items) p.append_buffer(xml.data(), xml.size());
    p.remove_attribute("count");
    p.prepend_attribute("count") = int(t.items.size());
  };
  // With no custom formats the element is not created, so no empty numFmts is written.
  if (!numFmts_.empty()) {
    auto p = ChildInOrder(root, "numFmts", order);
    p.remove_children();
    for (const auto& [id, code] : numFmts_) {
      auto n = p.append_child("numFmt");
      n.append_attribute("numFmtId") = id;
      n.append_attribute("formatCode") = code.c_str();
    }
    p.remove_attribute("count");
    p.prepend_attribute("count") = int(numFmts_.size());
  }
  write("fonts", fonts_);
  write("fills", fills_);
  write("borders", borders_);
  write("cellXfs", xfs_);
}

// The nodes belong to the returned document. A caller that keeps a node must keep the document in
// a variable as well.
pugi::xml_document Styles::Parse(const std::string& xml) const {
  pugi::xml_document d;
  d.load_buffer(xml.data(), xml.size(), kParseFlags);
  return d;
}

// A format number out of range reads as format 0. The reference points into the table, so it must
// not be held across an Add, which may move the items.
const std::string& Styles::XfXml(int xf) const { return xfs_.items[size_t(xf >= 0 && xf < Count() ? xf : 0)]; }

// A missing attribute reads as 0, that is, as the first entry of the table it refers to.
int Styles::Part(int xf, const char* attr) const { return Parse(XfXml(xf)).first_child().attribute(attr).as_int(); }

// The result is cached by starting format and key, and on a hit edit does not run at all. The key
// must therefore spell out everything the edit depends on, as "font:3" or "halign:-4108" do. The
// starting format itself is not changed; the edited copy is found or added.
template <class Edit>
int Styles::Modify(int xf, const std::string& key, Edit edit) {
  // Brought into range before the cache key is made, so a bad number shares the entries of format
  // 0.
  if (xf < 0 || xf >= Count()) xf = 0;
  const auto cacheKey = std::make_pair(xf, key);
  if (auto it = cache_.find(cacheKey); it != cache_.end()) return it->second;
  pugi::xml_document d = Parse(XfXml(xf));
  edit(d.first_child());
  const int result = xfs_.Add(NodeXml(d.first_child()));
  cache_[cacheKey] = result;
  return result;
}

std::string Styles::NumberFormat(int xf) const {
  const int id = Part(xf, "numFmtId");
  // The file's own codes come first, so a code the file defines for an id wins over the built-in
  // one.
  if (auto it = numFmts_.find(id); it != numFmts_.end()) return it->second;
  const std::string code = BuiltinFormatCode(id);
  return code.empty() ? "General" : code;
}

// Looks for the code among the custom formats, then among the built-in ones, and only then defines
// a new id, the first free one from FirstCustomFormatId up.
int Styles::WithNumberFormat(int xf, const std::string& code) {
  int id = -1;
  for (const auto& [custom, c] : numFmts_)
    if (c == code) id = custom;
  if (id < 0) {
    if (auto builtin = BuiltinFormatId(code)) id = *builtin;
  }
  if (id < 0) {
    id = FirstCustomFormatId;
    while (numFmts_.count(id)) ++id;
    numFmts_[id] = code;
  }
  return Modify(xf, "numFmt:" + std::to_string(id), [&](pugi::xml_node x) {
    x.remove_attribute("numFmtId");
    x.prepend_attribute("numFmtId") = id;
    Attr(x, "applyNumberFormat") = 1;
  });
}

int Styles::HorizontalAlignment(int xf) const {
  // A format without an alignment gives an empty text, which matches no entry and so ends as 1,
  // general.
  const std::string h = Parse(XfXml(xf)).first_child().child("alignment").attribute("horizontal").value();
  for (const auto& a : kAligns)
    if (h == a.name) return a.excel;
  return 1;
}

int Styles::WithHorizontalAlignment(int xf, int alignment) {
  const char* name = nullptr;
  for (const auto& a : kAligns)
    if (a.excel == alignment) name = a.name;
  // An unknown constant gives -1 and adds nothing. Callers must check for it, because the other
  // methods would take -1 as format 0.
  if (!name) return -1;
  return Modify(xf, "halign:" + std::to_string(alignment), [&](pugi::xml_node x) {
    auto al = ChildInOrder(x, "alignment", {"alignment", "protection", "extLst"});
    al.remove_attribute("horizontal");
    // General is stored as a missing attribute. The alignment element stays, since it may hold
    // other settings such as wrapping.
    if (alignment != 1) al.prepend_attribute("horizontal") = name;
    Attr(x, "applyAlignment") = 1;
  });
}

int Styles::FontColorIndex(int xf) const {
  const int font = Part(xf, "fontId");
  if (font < 0 || font >= int(fonts_.items.size())) return -4105;
  return ColorIndexOf(Parse(fonts_.items[size_t(font)]).first_child().child("color"), -4105);
}

// Copies the font of the format and changes only its colour, so name, size and bold carry over.
// The shared font entry stays untouched for the other formats that use it.
int Styles::WithFontColorIndex(int xf, int index) {
  const int font = Part(xf, "fontId");
  pugi::xml_document f = Parse(fonts_.items[size_t(font >= 0 && font < int(fonts_.items.size()) ? font : 0)]);
  auto node = f.first_child();
  if (index >= 1 && index <= 56) {
    auto color = ChildInOrder(node, "color",
                              {"b", "i", "strike", "condense", "extend", "outline", "shadow", "u", "vertAlign", "sz",
                               "color", "name", "family", "charset", "scheme"});
    SetColor(color, index);
  } else {
    // Any index outside 1 to 56 takes the colour away, and FontColorIndex then answers -4105.
    node.remove_child("color");
  }
  const int newFont = fonts_.Add(NodeXml(node));
  return Modify(xf, "font:" + std::to_string(newFont), [&](pugi::xml_node x) {
    Attr(x, "fontId") = newFont;
    Attr(x, "applyFont") = 1;
  });
}

int Styles::FillColorIndex(int xf) const {
  const int fill = Part(xf, "fillId");
  // Fills 0 and 1 are the reserved ones, and an id beyond the table has no entry to read; all of
  // these count as no fill.
  if (fill <= 1 || fill >= int(fills_.items.size())) return -4142;
  const pugi::xml_document f = Parse(fills_.items[size_t(fill)]);  // the nodes below live in it
  auto pattern = f.first_child().child("patternFill");
  if (std::string_view(pattern.attribute("patternType").value()) == "none") return -4142;
  return ColorIndexOf(pattern.child("fgColor"), -4142);
}

// The fill is replaced as a whole, so an earlier pattern is not kept. Index 6 gives a solid fill
// with indexed colour 13; an index outside 1 to 56 gives fill 0, no fill.
int Styles::WithFillColorIndex(int xf, int index) {
  int fill = 0;
  if (index >= 1 && index <= 56)
    fill = fills_.Add(R"(<fill><patternFill patternType="solid"><fgColor indexed=")" + std::to_string(index + 7) +
                      R"("/><bgColor indexed="64"/></patternFill></fill>)");
  return Modify(xf, "fill:" + std::to_string(fill), [&](pugi::xml_node x) {
    Attr(x, "fillId") = fill;
    Attr(x, "applyFill") = 1;
  });
}

BorderEdge Styles::Edge(int xf, Side side) const {
  const int border = Part(xf, "borderId");
  BorderEdge e;
  if (border < 0 || border >= int(borders_.items.size())) return e;
  const pugi::xml_document b = Parse(borders_.items[size_t(border)]);  // the nodes below live in it
  auto node = b.first_child().child(SideName(side));
  e.style = node.attribute("style").value();
  e.colorIndex = ColorIndexOf(node.child("color"), -4105);
  return e;
}

int Styles::WithEdge(int xf, Side side, const BorderEdge& edge) {
  // The tables only grow, so the same edge on the same format gives the same format again.
  if (xf < 0 || xf >= Count()) xf = 0;
  // The key holds side, style and colour, so a repeated edge is answered without parsing the
  // border at all. Modify's own cache would be asked only after the new border had been built.
  const auto edgeKey = std::make_pair(xf, "edge:" + std::to_string(int(side)) + ":" + edge.style + ":" + std::to_string(edge.colorIndex));
  if (auto it = cache_.find(edgeKey); it != cache_.end()) return it->second;
  const int result = EdgeApplied(xf, side, edge);
  cache_[edgeKey] = result;
  return result;
}

int Styles::EdgeApplied(int xf, Side side, const BorderEdge& edge) {
  const int border = Part(xf, "borderId");
  pugi::xml_document b = Parse(borders_.items[size_t(border >= 0 && border < int(borders_.items.size()) ? border : 0)]);
  auto node = b.first_child();
  const std::initializer_list<const char*> order = {"start", "left", "end", "right", "top", "bottom", "diagonal", "vertical", "horizontal"};
  // Creates the sides that are missing, so the child looked up next exists and borders with the
  // same lines have a better chance of the same text.
  for (const char* s : {"left", "right", "top", "bottom", "diagonal"}) ChildInOrder(node, s, order);
  auto e = node.child(SideName(side));
  e.remove_attributes();
  e.remove_children();
  // An empty style leaves the bare element, which means no line on that side; the colour is then
  // not stored either.
  if (!edge.style.empty()) {
    e.append_attribute("style") = edge.style.c_str();
    SetColor(e.append_child("color"), edge.colorIndex);
  }
  const int newBorder = borders_.Add(NodeXml(node));
  return Modify(xf, "border:" + std::to_string(newBorder), [&](pugi::xml_node x) {
    Attr(x, "borderId") = newBorder;
    Attr(x, "applyBorder") = 1;
  });
}

bool Styles::QuotePrefix(int xf) const {
  // Asked on every value set: each format's answer kept, the formats only grow.
  if (xf < 0 || xf >= Count()) xf = 0;
  // Formats added since the last call get -1, not yet read; the answers already known stay, as a
  // format does not change once added.
  if (quotePrefix_.size() < size_t(Count())) quotePrefix_.resize(size_t(Count()), -1);
  signed char& known = quotePrefix_[size_t(xf)];
  if (known < 0) known = Parse(XfXml(xf)).first_child().attribute("quotePrefix").as_bool() ? 1 : 0;
  return known == 1;
}

int Styles::WithQuotePrefix(int xf, bool on) {
  return Modify(xf, on ? "quote:1" : "quote:0", [&](pugi::xml_node x) {
    x.remove_attribute("quotePrefix");
    // Off is written by leaving the attribute out, which QuotePrefix reads as false.
    if (on) x.append_attribute("quotePrefix") = 1;
  });
}

}  // namespace spreadsheet
