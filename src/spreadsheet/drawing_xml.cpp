// Local-name look-ups and prefix-aware element making.
#include "spreadsheet/drawing_xml.h"

#include <map>

namespace spreadsheet {

// Finds and makes elements in a parsed XML part without relying on the prefixes that part chose.
// Reading goes through LocalName and Kid, which compare names after the colon. Writing takes its
// prefix from the parent (SameNs, KidInOrder, SetVal) or, for whole fragments, from the
// declarations on the root, which Prefix looks up or adds and Rename then applies to the copies.
// The nodes passed in are handles into the caller's document, so edits land there at once.
pugi::xml_node DocumentElement(pugi::xml_node n) {
  for (auto c : n.root().children())
    if (c.type() == pugi::node_element) return c;
  return {};
}

// The view points into the name the document holds, so it must not outlive the node or a renaming
// of it.
std::string_view LocalName(pugi::xml_node n) {
  std::string_view name = n.name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Each step follows the first match and does not go back: for "a/b", when the first a holds no b,
// the answer is empty even if a second a has one. An empty path returns the parent itself.
pugi::xml_node Kid(pugi::xml_node parent, std::string_view path) {
  while (parent && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    pugi::xml_node found;
    for (auto c : parent.children())
      if (c.type() == pugi::node_element && LocalName(c) == step) {
        found = c;
        break;
      }
    parent = found;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return parent;
}

std::string Prefix(pugi::xml_node root, const char* uri, const char* preferredName) {
  const std::string preferred = preferredName;
  for (auto a : root.attributes()) {
    const std::string_view name = a.name();
    if (std::string_view(a.value()) != uri) continue;
    if (name == "xmlns") return "";
    if (name.rfind("xmlns:", 0) == 0) return std::string(name.substr(6));
  }
  // A prefix the root already spends on another namespace is not reused.
  std::string p = preferred;
  // With "a" already taken the loop tries "a1", then "a2"; with an empty preferred name and a
  // default namespace in place it tries "ns1".
  for (int n = 1; root.attribute(p.empty() ? "xmlns" : ("xmlns:" + p).c_str()); ++n)
    p = std::string(preferred.empty() ? "ns" : preferred) + std::to_string(n);
  root.append_attribute(p.empty() ? "xmlns" : ("xmlns:" + p).c_str()) = uri;
  return p;
}

std::string SameNs(pugi::xml_node n, std::string_view local) {
  const std::string_view name = n.name();
  const size_t colon = name.find(':');
  if (colon == std::string_view::npos) return std::string(local);
  return std::string(name.substr(0, colon + 1)) + std::string(local);
}

pugi::xml_node KidInOrder(pugi::xml_node parent, std::string_view local, std::initializer_list<const char*> order) {
  if (auto existing = Kid(parent, local)) return existing;
  const std::string name = SameNs(parent, local);
  bool after = false;
  for (const char* o : order) {
    if (local == o) {
      after = true;
      continue;
    }
    // Names listed after local are its possible followers: with the order a, b, c, d and a parent
    // holding a and d, a new b goes in before d. A name missing from the list is appended last.
    if (!after) continue;
    if (auto next = Kid(parent, o)) return parent.insert_child_before(name.c_str(), next);
  }
  return parent.append_child(name.c_str());
}

void SetVal(pugi::xml_node parent, std::string_view local, std::initializer_list<const char*> order, const std::string& v) {
  auto n = KidInOrder(parent, local, order);
  if (!n.attribute("val")) n.append_attribute("val");
  n.attribute("val") = v.c_str();
}

namespace {
void Rename(pugi::xml_node n, const std::map<std::string, std::string>& prefixes) {
  if (n.type() != pugi::node_element) return;
  const std::string name = n.name();
  const size_t colon = name.find(':');
  if (colon != std::string::npos) {
    auto p = prefixes.find(name.substr(0, colon));
    if (p != prefixes.end()) n.set_name((p->second.empty() ? "" : p->second + ":").append(name.substr(colon + 1)).c_str());
  }
  for (auto a : n.attributes()) {
    const std::string an = a.name();
    if (an.rfind("r:", 0) == 0) a.set_name((prefixes.at("r") + ":" + an.substr(2)).c_str());
  }
  for (auto c : n.children()) Rename(c, prefixes);
}
}  // namespace

pugi::xml_node AppendFragment(pugi::xml_node parent, const std::string& xml, pugi::xml_node before) {
  pugi::xml_node root = DocumentElement(parent);
  std::map<std::string, std::string> prefixes{{"xdr", Prefix(root, ns::Xdr, "xdr")},
                                              {"a", Prefix(root, ns::A, "a")},
                                              {"c", Prefix(root, ns::C, "c")},
                                              {"r", Prefix(root, ns::Rel, "r")}};
  if (prefixes["r"].empty()) prefixes["r"] = "r";
  pugi::xml_document fragment;
  // The wrapper element lets the fragment hold several top-level elements, since a document has
  // one root.
  fragment.load_string(("<f>" + xml + "</f>").c_str(), pugi::parse_default);
  pugi::xml_node first;
  for (auto c : fragment.document_element().children()) {
    // Each copy goes directly before the same sibling, hence after the copy made just before it,
    // so the fragment's order is kept.
    auto copy = before ? parent.insert_copy_before(c, before) : parent.append_copy(c);
    Rename(copy, prefixes);
    if (!first) first = copy;
  }
  return first;
}

pugi::xml_attribute RelAttribute(pugi::xml_node n, std::string_view local) {
  for (auto a : n.attributes()) {
    const std::string_view name = a.name();
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos || name.substr(colon + 1) != local) continue;
    const std::string declaration = "xmlns:" + std::string(name.substr(0, colon));
    // The nearest declaration of the prefix decides; one bound to another namespace ends the walk,
    // because it hides those further up.
    for (auto up = n; up; up = up.parent())
      if (auto d = up.attribute(declaration.c_str())) {
        if (std::string_view(d.value()) == ns::Rel) return a;
        break;
      }
  }
  return {};
}

std::string XmlText(std::string_view text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}
}  // namespace spreadsheet
