// Reading and writing packages with libzip and pugixml.
#include "spreadsheet/package.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "common/path_util.h"

namespace spreadsheet {

namespace {

// Loads a zip package into memory, lets callers edit its parts and relationships, and writes it
// back as a new archive. Open takes the content types and relationship files apart instead of
// keeping them as parts, and Save builds them again from the maps. A part holds either raw bytes
// or a parsed document: Xml changes the first into the second on demand, and Bytes gives the
// current content of both. The write order is a separate list of names, so whatever adds or
// removes a part must update that list as well.
const std::string kNoType;

// A dot inside a folder name does not count as an extension. The result is in lower case to match
// the keys of defaults_, so "xl/media/image1.PNG" gives "png".
std::string Extension(const std::string& name) {
  const size_t slash = name.rfind('/');
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = name.substr(dot + 1);
  for (char& ch : ext) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return ext;
}

// "xl/_rels/workbook.xml.rels" → "xl/workbook.xml"; "_rels/.rels" → "".
bool RelsSource(const std::string& name, std::string& source) {
  const size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  // The length is tested first because size() - 5 would wrap around on a shorter name. A ".rels"
  // file outside a "_rels" folder is treated as an ordinary part.
  if (file.size() < 5 || file.substr(file.size() - 5) != ".rels") return false;
  if (folder.size() < 6 || folder.substr(folder.size() - 6) != "_rels/") return false;
  source = folder.substr(0, folder.size() - 6) + file.substr(0, file.size() - 5);
  return true;
}

// The inverse of RelsSource; the empty source, which stands for the package itself, gives
// "_rels/.rels".
std::string RelsName(const std::string& source) {
  const size_t slash = source.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : source.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? source : source.substr(slash + 1);
  return folder + "_rels/" + file + ".rels";
}

// Discards instead of closing, since Open only reads and has nothing to write back. It also
// releases the archive on each early return there.
struct ZipCloser {
  void operator()(zip_t* z) const {
    if (z) zip_discard(z);
  }
};

}  // namespace

// Follows the nesting in the raw text, so a document can be refused before a tree is built. With a
// limit of 2, "<a><b><c>" fails at the third tag, while "<a><b/></a>" only reaches depth 1.
// Malformed markup is not judged here; the parser does that.
bool XmlDepthWithin(std::string_view xml, int limit) {
  int depth = 0;
  const size_t n = xml.size();
  size_t i = 0;
  while ((i = xml.find('<', i)) != std::string_view::npos && i + 1 < n) {
    const char next = xml[i + 1];
    size_t end = std::string_view::npos;
    if (next == '/') {
      // Stops at zero, or stray end tags at the front would give the later elements extra depth.
      if (depth > 0) --depth;
      end = xml.find('>', i);
    } else if (next == '?') {
      end = xml.find("?>", i + 2);
      if (end != std::string_view::npos) ++end;
    } else if (xml.compare(i, 4, "<!--") == 0) {
      end = xml.find("-->", i + 4);
      if (end != std::string_view::npos) end += 2;
    } else if (xml.compare(i, 9, "<![CDATA[") == 0) {
      // Tested before the general "<!" case because character data may hold '<' and '>' that are
      // not markup; comments come first for the same reason.
      end = xml.find("]]>", i + 9);
      if (end != std::string_view::npos) end += 2;
    } else if (next == '!') {
      end = xml.find('>', i);
    } else {
      // A start tag ends at the first '>' outside its quoted values.
      char quote = 0;
      for (size_t j = i + 1; j < n; ++j) {
        const char ch = xml[j];
        if (quote) {
          if (ch == quote) quote = 0;
        } else if (ch == '"' || ch == '\'') {
          quote = ch;
        } else if (ch == '>') {
          end = j;
          break;
        }
      }
      // A '/' just before the '>' marks an empty element, which opens no level.
      if (end != std::string_view::npos && xml[end - 1] != '/' && ++depth > limit) return false;
    }
    if (end == std::string_view::npos) break;
    i = end + 1;
  }
  return true;
}

// A leading slash counts from the package root, anything else from the folder of the source. From
// "xl/workbook.xml", "../docProps/app.xml" gives "docProps/app.xml". The result has no leading
// slash, as the keys of parts_ require.
std::string ResolvePartName(const std::string& source, const std::string& target) {
  std::string path;
  if (!target.empty() && target.front() == '/') path = target.substr(1);
  else {
    const size_t slash = source.rfind('/');
    path = (slash == std::string::npos ? "" : source.substr(0, slash + 1)) + target;
  }
  std::vector<std::string> parts;
  std::stringstream ss(path);
  std::string seg;
  while (std::getline(ss, seg, '/')) {
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      // A ".." beyond the root is dropped, so the name stays inside the package.
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(seg);
  }
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

// Gives a target that ResolvePartName turns back into the part. Parts below the folder of the
// source get a short relative target; others get one from the root, such as
// "/xl/drawings/drawing1.xml" from a sheet in "xl/worksheets/", so no ".." is needed.
std::string RelativeTarget(const std::string& source, const std::string& part) {
  const size_t slash = source.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : source.substr(0, slash + 1);
  if (part.rfind(folder, 0) == 0) return part.substr(folder.size());
  return "/" + part;
}

// Returns the existing child or creates it where the given order wants it. With the order a, b, c
// and a parent holding a and c, asking for b inserts it before c. A name that is not in the order,
// or has no later sibling present, goes to the end.
pugi::xml_node ChildInOrder(pugi::xml_node parent, const char* name, std::initializer_list<const char*> order) {
  if (auto existing = parent.child(name)) return existing;
  bool after = false;
  for (const char* o : order) {
    if (std::string_view(o) == name) {
      after = true;
      continue;
    }
    if (!after) continue;
    if (auto next = parent.child(o)) return parent.insert_child_before(name, next);
  }
  return parent.append_child(name);
}

// Walks the internal relationships from the package root, the empty source, and removes the parts
// that the walk did not meet. Parts that only refer to each other are removed as well.
void DropUnreachable(Package& package) {
  std::set<std::string> reached;
  std::vector<std::string> todo{""};
  while (!todo.empty()) {
    const std::string source = todo.back();
    todo.pop_back();
    for (const auto& r : package.Rels(source)) {
      if (r.external) continue;
      const std::string target = package.TargetOf(source, r);
      // Only a target met for the first time is queued, which ends the walk when relationships
      // form a cycle.
      if (reached.insert(target).second) todo.push_back(target);
    }
  }
  for (const auto& name : package.PartNames())
    if (!reached.count(name)) package.Remove(name);
}

std::string XmlBytes(const pugi::xml_document& doc) {
  std::ostringstream out;
  unsigned flags = pugi::format_raw;
  // When the document has no declaration of its own, pugixml is told not to add one and the line
  // below writes it with standalone="yes". Either way the output has a single declaration.
  if (doc.first_child().type() != pugi::node_declaration) flags |= pugi::format_no_declaration;
  if (flags & pugi::format_no_declaration) out << R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" << "\n";
  doc.save(out, "", flags, pugi::encoding_utf8);
  return out.str();
}

std::unique_ptr<Package> Package::Empty() {
  auto p = std::unique_ptr<Package>(new Package);
  p->defaults_["rels"] = ct::Relationships;
  p->defaults_["xml"] = "application/xml";
  return p;
}

// Returns null with error set on failure, so a partly read package does not reach the caller. The
// order matters: limits are checked first, then the entries are inflated, then the content types
// are read, because the parts take their types from them.
std::unique_ptr<Package> Package::Open(const std::string& path, std::string& error, const PackageLimits& limits) {
  int code = 0;
  std::unique_ptr<zip_t, ZipCloser> z(zip_open(path.c_str(), ZIP_RDONLY, &code));
  if (!z) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    error = std::string("not a readable package: ") + zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return nullptr;
  }
  const zip_int64_t count = zip_get_num_entries(z.get(), 0);
  if (count < 0 || size_t(count) > limits.maxParts) {
    error = "too many parts in the package";
    return nullptr;
  }
  // The sizes the archive declares, all of them before anything is inflated.
  size_t declaredTotal = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
    const zip_uint64_t declared = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    if (declared > limits.maxPartBytes || declaredTotal + declared > limits.maxTotalBytes) {
      error = std::string("part too large: ") + st.name;
      return nullptr;
    }
    declaredTotal += size_t(declared);
  }
  auto p = Empty();
  std::map<std::string, std::string> raw;
  size_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
      error = "unreadable entry in the package";
      return nullptr;
    }
    std::string name = st.name;
    if (!name.empty() && name.back() == '/') continue;  // a folder entry
    // Names are kept without the leading slash, in the form ResolvePartName produces, so that
    // lookups match.
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    const zip_uint64_t declared = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    if (declared > limits.maxPartBytes || total + declared > limits.maxTotalBytes) {
      error = "part too large: " + name;
      return nullptr;
    }
    zip_file_t* f = zip_fopen_index(z.get(), zip_uint64_t(i), 0);
    if (!f) {
      error = "unreadable part: " + name;
      return nullptr;
    }
    // Read no more than the declared size allows, whatever the entry claims.
    std::string bytes(size_t(declared), '\0');
    zip_int64_t got = declared ? zip_fread(f, bytes.data(), declared) : 0;
    char extra;
    // Asks for one byte past the declared size. A sound entry gives 0 there; 1 means the entry is
    // longer than it declares, and a negative value is a read error.
    const zip_int64_t more = zip_fread(f, &extra, 1);
    zip_fclose(f);
    if (got < 0 || zip_uint64_t(got) != declared || more != 0) {
      error = "damaged part: " + name;
      return nullptr;
    }
    total += bytes.size();
    raw[name] = std::move(bytes);
    p->order_.push_back(name);
  }
  // Content types.
  auto types = raw.find("[Content_Types].xml");
  if (types == raw.end()) {
    error = "the package has no content types";
    return nullptr;
  }
  pugi::xml_document typesDoc;
  if (!XmlDepthWithin(types->second) || !typesDoc.load_buffer(types->second.data(), types->second.size())) {
    error = "broken content types";
    return nullptr;
  }
  std::map<std::string, std::string> overrides;
  for (auto n : typesDoc.document_element().children()) {
    const std::string tag = n.name();
    if (tag == "Default") {
      std::string ext = n.attribute("Extension").value();
      for (char& ch : ext) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      p->defaults_[ext] = n.attribute("ContentType").value();
    } else if (tag == "Override") {
      std::string name = n.attribute("PartName").value();
      // Override names are written with a leading slash, which the part names here do not have.
      if (!name.empty() && name.front() == '/') name.erase(0, 1);
      overrides[name] = n.attribute("ContentType").value();
    }
  }
  std::vector<std::string> order;
  for (const std::string& name : p->order_) {
    if (name == "[Content_Types].xml") continue;
    std::string source;
    // Relationship files are filed under the part they belong to and leave the order list, so
    // callers do not see them as parts.
    if (RelsSource(name, source)) {
      pugi::xml_document doc;
      if (!XmlDepthWithin(raw[name]) || !doc.load_buffer(raw[name].data(), raw[name].size())) {
        error = "broken relationships: " + name;
        return nullptr;
      }
      auto& list = p->rels_[source];
      for (auto r : doc.document_element().children("Relationship"))
        list.push_back({r.attribute("Id").value(), r.attribute("Type").value(), r.attribute("Target").value(),
                        std::string_view(r.attribute("TargetMode").value()) == "External"});
      continue;
    }
    Part part;
    // An Override for the exact name wins over the Default for its extension. A part with neither
    // keeps an empty type.
    auto o = overrides.find(name);
    if (o != overrides.end()) part.contentType = o->second;
    else if (auto d = p->defaults_.find(Extension(name)); d != p->defaults_.end()) part.contentType = d->second;
    part.bytes = std::move(raw[name]);
    p->parts_.emplace(name, std::move(part));
    order.push_back(name);
  }
  p->order_ = std::move(order);
  return p;
}

Package::Part* Package::Find(const std::string& name) {
  auto it = parts_.find(name);
  return it == parts_.end() ? nullptr : &it->second;
}

// A name already listed keeps its place, so replacing a part neither moves it nor makes Save write
// it twice.
void Package::AddOrder(const std::string& name) {
  for (const auto& n : order_)
    if (n == name) return;
  order_.push_back(name);
}

// Returns a reference, so a missing part is answered with the static empty string instead of a
// temporary.
const std::string& Package::ContentType(const std::string& part) const {
  auto it = parts_.find(part);
  return it == parts_.end() ? kNoType : it->second.contentType;
}

void Package::SetContentType(const std::string& part, const std::string& contentType) {
  if (Part* p = Find(part)) p->contentType = contentType;
}

// Parses on first use and returns the same document afterwards, so edits made through the pointer
// reach Save. Null means that the part is missing or cannot be parsed.
pugi::xml_document* Package::Xml(const std::string& name) {
  Part* p = Find(name);
  if (!p || p->xmlFailed) return nullptr;
  if (!p->xml) {
    auto doc = std::make_unique<pugi::xml_document>();
    if (!XmlDepthWithin(p->bytes) || !doc->load_buffer(p->bytes.data(), p->bytes.size(), kParseFlags)) {
      // Remembers the failure so that later calls do not parse again. The bytes stay, and Save
      // writes the part as it was read.
      p->xmlFailed = true;
      return nullptr;
    }
    p->xml = std::move(doc);
    // The tree is now the only copy of the content; the text is released so that a large part is
    // not held twice.
    p->bytes.clear();
    p->bytes.shrink_to_fit();
  }
  return p->xml.get();
}

// Creates the part or replaces its content, and a document obtained earlier for that name is
// destroyed. Relationships of the name are left alone. The declaration added here is the one
// XmlBytes looks for.
pugi::xml_document& Package::NewXml(const std::string& name, const std::string& contentType) {
  Part& p = parts_[name];
  p.contentType = contentType;
  p.bytes.clear();
  p.xmlFailed = false;
  p.xml = std::make_unique<pugi::xml_document>();
  auto decl = p.xml->append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  decl.append_attribute("standalone") = "yes";
  AddOrder(name);
  return *p.xml;
}

void Package::SetBytes(const std::string& name, const std::string& contentType, std::string bytes) {
  Part& p = parts_[name];
  p.contentType = contentType;
  p.bytes = std::move(bytes);
  // A tree left in place would hide the new bytes, because Bytes prefers the tree.
  p.xml.reset();
  p.xmlFailed = false;
  AddOrder(name);
}

// A part that was not parsed comes back byte for byte; a parsed one is serialized anew at each
// call. A missing part gives an empty string.
std::string Package::Bytes(const std::string& name) const {
  auto it = parts_.find(name);
  if (it == parts_.end()) return {};
  return it->second.xml ? XmlBytes(*it->second.xml) : it->second.bytes;
}

void Package::Remove(const std::string& name) {
  parts_.erase(name);
  rels_.erase(name);
  std::erase(order_, name);
  // Relationships of other parts that point here go too, or Save would write links to a part that
  // is gone. Targets are resolved before comparing, since one part can be written relative or from
  // the root.
  for (auto& entry : rels_) {
    const std::string& source = entry.first;
    std::erase_if(entry.second, [&](const Relationship& r) { return !r.external && TargetOf(source, r) == name; });
  }
}

// An unknown source gets an empty list, which the caller may fill. Save writes no relationship
// file for a part whose list is empty.
std::vector<Relationship>& Package::Rels(const std::string& source) { return rels_[source]; }

std::string Package::TargetOf(const std::string& source, const Relationship& r) const {
  return ResolvePartName(source, r.target);
}

// The pointer leads into the list of that source, so adding or removing relationships there can
// invalidate it.
const Relationship* Package::RelById(const std::string& source, const std::string& id) {
  for (const auto& r : rels_[source])
    if (r.id == id) return &r;
  return nullptr;
}

std::string Package::FirstTarget(const std::string& source, const std::string& type) {
  for (const auto& r : rels_[source])
    if (r.type == type && !r.external) return TargetOf(source, r);
  return {};
}

// Takes the lowest free number: with rId1 and rId3 in use the new id is rId2.
std::string Package::AddRel(const std::string& source, const std::string& type, const std::string& targetPart) {
  auto& list = rels_[source];
  std::set<std::string> used;
  for (const auto& r : list) used.insert(r.id);
  int n = 1;
  while (used.count("rId" + std::to_string(n))) ++n;
  const std::string id = "rId" + std::to_string(n);
  list.push_back({id, type, RelativeTarget(source, targetPart), false});
  return id;
}

// The pattern must contain "%d". With sheet1 and sheet3 present, "sheet%d" gives sheet2. The name
// is not reserved until a part is stored under it.
std::string Package::FreeName(const std::string& pattern) const {
  const size_t at = pattern.find("%d");
  for (int n = 1;; ++n) {
    std::string name = pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
    if (!parts_.count(name)) return name;
  }
}

// Copies a part and, recursively, the parts it refers to. The map from originals to copies lets a
// part reached by two paths be copied once and shared.
std::string Package::CopyTree(const std::string& part, const std::string& pattern, std::map<std::string, std::string>& copies) {
  if (auto done = copies.find(part); done != copies.end()) return done->second;
  const std::string name = FreeName(pattern);
  SetBytes(name, ContentType(part), Bytes(part));
  // Recorded before the recursion, so that a relationship leading back to this part finds the copy
  // instead of starting another.
  copies[part] = name;
  // Works on its own list, because the relationships of the original must stay as they are and the
  // recursion adds entries to rels_.
  std::vector<Relationship> list = rels_[part];
  for (Relationship& r : list) {
    if (r.external) continue;
    const std::string target = TargetOf(part, r);
    if (!parts_.count(target)) continue;
    // The copy's own parts are named like the originals, with a free number.
    std::string targetPattern = target;
    const size_t slash = target.rfind('/');
    const size_t dot = target.rfind('.');
    size_t digits = dot == std::string::npos || dot < slash ? target.size() : dot;
    // Steps back over the digits before the extension, so "xl/drawings/drawing1.xml" gives the
    // pattern "xl/drawings/drawing%d.xml".
    size_t start = digits;
    while (start > slash + 1 && std::isdigit(static_cast<unsigned char>(target[start - 1]))) --start;
    targetPattern = target.substr(0, start) + "%d" + target.substr(digits);
    const std::string copy = CopyTree(target, targetPattern, copies);
    // Only the target changes. The ids stay the same, so references by id inside the copied
    // content still find their relationship.
    r.target = RelativeTarget(name, copy);
  }
  rels_[name] = std::move(list);
  return name;
}

// Collects the entries, builds the archive in memory, reads it back and only then touches the
// file. On failure it returns false with error set.
bool Package::Save(const std::string& path, std::string& error) {
  // Every part's bytes, kept alive until the archive is closed.
  std::vector<std::pair<std::string, std::string>> entries;
  {
    pugi::xml_document types;
    auto root = types.append_child("Types");
    root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/content-types";
    // These two are listed even when no part has such an extension, since the relationship files
    // are not in order_. Other defaults are written only if a part uses them.
    std::set<std::string> usedExt{"rels", "xml"};
    for (const auto& name : order_) usedExt.insert(Extension(name));
    for (const auto& [ext, type] : defaults_) {
      if (!usedExt.count(ext)) continue;
      auto d = root.append_child("Default");
      d.append_attribute("Extension") = ext.c_str();
      d.append_attribute("ContentType") = type.c_str();
    }
    for (const auto& name : order_) {
      const Part& p = parts_.at(name);
      auto d = defaults_.find(Extension(name));
      // A part whose type already follows from its extension needs no Override; the others are
      // listed by name.
      if (d != defaults_.end() && d->second == p.contentType) continue;
      auto o = root.append_child("Override");
      o.append_attribute("PartName") = ("/" + name).c_str();
      o.append_attribute("ContentType") = p.contentType.c_str();
    }
    entries.emplace_back("[Content_Types].xml", XmlBytes(types));
  }
  auto relsBytes = [&](const std::string& source) {
    pugi::xml_document doc;
    auto root = doc.append_child("Relationships");
    root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
    for (const auto& r : rels_[source]) {
      auto n = root.append_child("Relationship");
      n.append_attribute("Id") = r.id.c_str();
      n.append_attribute("Type") = r.type.c_str();
      n.append_attribute("Target") = r.target.c_str();
      if (r.external) n.append_attribute("TargetMode") = "External";
    }
    return XmlBytes(doc);
  };
  // The relationships of the package itself are written even when empty; those of a part only when
  // there are some.
  entries.emplace_back("_rels/.rels", relsBytes(""));
  for (const auto& name : order_) {
    entries.emplace_back(name, Bytes(name));
    if (auto r = rels_.find(name); r != rels_.end() && !r->second.empty()) entries.emplace_back(RelsName(name), relsBytes(name));
  }

  // The archive is made in memory and written by the atomic write: flushed
  // to disk and renamed over the target, so a kill leaves the old workbook.
  zip_error_t zerror;
  zip_error_init(&zerror);
  zip_source_t* archive = zip_source_buffer_create(nullptr, 0, 0, &zerror);
  zip_t* z = archive ? zip_open_from_source(archive, ZIP_TRUNCATE, &zerror) : nullptr;
  zip_error_fini(&zerror);
  bool ok = z != nullptr;
  // A failed open leaves the source with us, so it is freed here. A successful one hands it to the
  // archive, and the extra reference taken next keeps the buffer alive after the close.
  if (!ok && archive) zip_source_free(archive);
  if (ok) zip_source_keep(archive);  // read back after the close
  for (const auto& [name, bytes] : entries) {
    if (!ok) break;
    // The final 0 leaves the bytes in the hands of entries. libzip reads them only at the close,
    // so entries must not change before that.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    // Deflate at 7: half the time of the best level, for files a few per
    // mille larger at most (6 left sheets of many cells 3.5 % larger).
    if (index >= 0 && zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, 7) != 0) ok = false;
    // Once added, the source belongs to the archive; if the add failed it is still ours to free.
    if (index < 0) {
      if (src) zip_source_free(src);
      ok = false;
    }
  }
  if (z) {
    if (ok) {
      ok = zip_close(z) == 0;
      // A failed close leaves the archive open, so it has to be discarded to release it.
      if (!ok) zip_discard(z);
    } else {
      zip_discard(z);
    }
  }
  std::string whole;
  if (ok) {
    ok = zip_source_open(archive) == 0;
    if (ok) {
      zip_stat_t st;
      zip_stat_init(&st);
      // Asked after the close, when the source holds the finished archive, so this is the size of
      // the whole file to write.
      ok = zip_source_stat(archive, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
      if (ok) {
        whole.resize(std::size_t(st.size));
        ok = zip_source_read(archive, whole.data(), st.size) == zip_int64_t(st.size);
      }
      zip_source_close(archive);
    }
  }
  // Gives back the extra reference. The archive handle is already released here and is only tested
  // to tell whether that reference was taken.
  if (z) zip_source_free(archive);
  // When building failed the write is not attempted, so an existing file at the path stays as it
  // was.
  if (!ok || !pathutil::WriteFileAtomic(path, whole)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace spreadsheet
