// An Office Open XML package: its parts by name, each part's content type,
// the relationships between parts, read from and written to a zip file.
// Parts stay as the file had them until one is parsed and edited, so parts
// the layer does not know (themes, drawings, charts, printer settings)
// pass through unchanged.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace spreadsheet {

namespace ct {
constexpr const char* Workbook = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr const char* Template = "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
constexpr const char* Worksheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* Styles = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr const char* SharedStrings = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
constexpr const char* Chart = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
constexpr const char* Drawing = "application/vnd.openxmlformats-officedocument.drawing+xml";
constexpr const char* Emf = "image/x-emf";
constexpr const char* Relationships = "application/vnd.openxmlformats-package.relationships+xml";
}  // namespace ct

namespace rel {
constexpr const char* OfficeDocument = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* Worksheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* Styles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* SharedStrings = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr const char* CalcChain = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
constexpr const char* Drawing = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
constexpr const char* Image = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
constexpr const char* ChartPart = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart";
}  // namespace rel

constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

struct Relationship {
  std::string id, type, target;
  bool external = false;
};

// Size limits of what is read: a package beyond them is refused. What an
// office PC bears once it is all in memory and parsed; our own templates
// are a small fraction of it.
struct PackageLimits {
  size_t maxParts = 20000;
  size_t maxPartBytes = size_t(32) << 20;
  size_t maxTotalBytes = size_t(64) << 20;
};

// Deeper element nesting than any spreadsheet program writes; a part past
// it is never parsed.
constexpr int kMaxXmlDepth = 256;
// Whether the elements of an XML text nest no deeper than limit, counted
// without parsing it (generously: whatever looks like a start tag counts).
bool XmlDepthWithin(std::string_view xml, int limit = kMaxXmlDepth);

class Package {
 public:
  // nullptr with a reason when the file is no readable package.
  static std::unique_ptr<Package> Open(const std::string& path, std::string& error, const PackageLimits& limits = {});
  static std::unique_ptr<Package> Empty();

  bool Has(const std::string& part) const { return parts_.count(part) != 0; }
  std::vector<std::string> PartNames() const { return order_; }
  const std::string& ContentType(const std::string& part) const;
  void SetContentType(const std::string& part, const std::string& contentType);

  // The part's XML, parsed on first use and written back on save; nullptr
  // when the part is missing or no well-formed XML.
  pugi::xml_document* Xml(const std::string& part);
  // A new part, or one replaced.
  pugi::xml_document& NewXml(const std::string& part, const std::string& contentType);
  void SetBytes(const std::string& part, const std::string& contentType, std::string bytes);
  // The part's bytes as they will be written.
  std::string Bytes(const std::string& part) const;
  // Drops the part, its relationships and every relationship pointing at it.
  void Remove(const std::string& part);

  // Relationships of a part ("" for the package's own).
  std::vector<Relationship>& Rels(const std::string& source);
  // The part a relationship points at.
  std::string TargetOf(const std::string& source, const Relationship& r) const;
  const Relationship* RelById(const std::string& source, const std::string& id);
  std::string FirstTarget(const std::string& source, const std::string& type);
  std::string AddRel(const std::string& source, const std::string& type, const std::string& targetPart);
  // "xl/worksheets/sheet%d.xml" with the first number no part has.
  std::string FreeName(const std::string& pattern) const;

  // Copies the part and, recursively, the parts its relationships point
  // at (drawings, charts, their media): the copy's name and the names of
  // all copies made, old → new.
  std::string CopyTree(const std::string& part, const std::string& pattern, std::map<std::string, std::string>& copies);

  // Writes the package to a temporary file beside path and renames it over
  // path; on failure nothing at path changes.
  bool Save(const std::string& path, std::string& error);

 private:
  struct Part {
    std::string contentType;
    std::string bytes;
    std::unique_ptr<pugi::xml_document> xml;
    bool xmlFailed = false;
  };
  Part* Find(const std::string& name);
  void AddOrder(const std::string& name);

  std::map<std::string, Part> parts_;
  std::vector<std::string> order_;
  std::map<std::string, std::vector<Relationship>> rels_;
  std::map<std::string, std::string> defaults_;  // extension → content type
};

// Part-name arithmetic: "xl/worksheets/sheet1.xml" + "../drawings/d1.xml".
std::string ResolvePartName(const std::string& source, const std::string& target);
std::string RelativeTarget(const std::string& source, const std::string& part);

// The named child, inserted where the schema's order of children puts it
// when missing (order lists the parent's children in their order).
pugi::xml_node ChildInOrder(pugi::xml_node parent, const char* name, std::initializer_list<const char*> order);

// Every part no relationship chain from the package reaches is dropped.
void DropUnreachable(Package& package);

// A pugixml document as bytes (UTF-8, with its declaration).
std::string XmlBytes(const pugi::xml_document& doc);
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

}  // namespace spreadsheet
