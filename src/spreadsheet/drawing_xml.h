// DrawingML as the drawing and chart parts hold it: elements found by
// their local names whatever prefix a file gives them, and new elements
// made with the prefixes the part declares, in the order the schema wants.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "spreadsheet/package.h"

namespace spreadsheet {

namespace ns {
constexpr const char* Xdr = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr const char* A = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* C = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr const char* Rel = kRelNs;
}  // namespace ns

std::string_view LocalName(pugi::xml_node n);
// The root element of the document the node belongs to.
pugi::xml_node DocumentElement(pugi::xml_node n);
// The first child (or the first descendant along the path "a/b/c") with
// that local name; an empty node when there is none.
pugi::xml_node Kid(pugi::xml_node parent, std::string_view path);
// The prefix the root declares for the namespace, declared as `preferred`
// when it has none ("" for the default namespace).
std::string Prefix(pugi::xml_node root, const char* uri, const char* preferred);
// The named child in the parent's own namespace, inserted where the
// schema's order puts it when missing.
pugi::xml_node KidInOrder(pugi::xml_node parent, std::string_view local, std::initializer_list<const char*> order);
// A child <x val="v"/> in the parent's namespace set to v.
void SetVal(pugi::xml_node parent, std::string_view local, std::initializer_list<const char*> order, const std::string& v);
// The element's name with its local part changed: "c:title" from "c:valAx".
std::string SameNs(pugi::xml_node n, std::string_view local);
// Parses a fragment written with the prefixes xdr:, a:, c: and r: and
// appends it to parent (before `before` when given), renamed to the
// prefixes the part uses.
pugi::xml_node AppendFragment(pugi::xml_node parent, const std::string& xml, pugi::xml_node before = {});
// The attribute of a relationship id (r:id, r:embed) under any prefix.
pugi::xml_attribute RelAttribute(pugi::xml_node n, std::string_view local);
// Text escaped for an XML attribute or element.
std::string XmlText(std::string_view text);

}  // namespace spreadsheet
