// Workbooks: reading, sheet operations, formula computation, writing.
#include "spreadsheet/workbook.h"

#include <algorithm>
#include <climits>
#include <set>
#include <sstream>

#include "spreadsheet/chart.h"
#include "spreadsheet/formula_refs.h"
#include "spreadsheet/refused.h"

namespace spreadsheet {

namespace {

// The order the schema sets for the children of workbook. It is handed to ChildInOrder so that an
// element added later lands where readers expect it.
constexpr std::initializer_list<const char*> kWorkbookOrder = {
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets", "functionGroups",
    "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr",
    "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"};

const char* kNewSheet =
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheetViews><sheetView workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="15"/><sheetData/>)"
    R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)";

// Parses into a document of its own and copies the root over, which keeps what doc already holds.
void AppendParsed(pugi::xml_document& doc, const char* xml) {
  pugi::xml_document parsed;
  parsed.load_string(xml);
  doc.append_copy(parsed.document_element());
}

// Counts the bytes that do not continue a UTF-8 character: "é" is the two bytes C3 A9 and counts
// once.
size_t CodePoints(std::string_view s) {
  size_t n = 0;
  for (char ch : s)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

// The attribute of a relationship id ("r:id" under whatever prefix).
pugi::xml_attribute RelIdAttribute(pugi::xml_node n) {
  for (auto a : n.attributes()) {
    const std::string_view name = a.name();
    // At least one character must stand before ":id", so a plain "id" does not match.
    if (name.size() > 3 && name.substr(name.size() - 3) == ":id") return a;
  }
  return {};
}

// Finds the prefix under which the file already knows the relationships namespace, and declares
// "r" only when there is none. Attributes written with the wrong prefix would not be read as
// relationship ids.
std::string RelPrefix(pugi::xml_node root) {
  for (auto a : root.attributes()) {
    const std::string_view name = a.name();
    if (name.rfind("xmlns:", 0) == 0 && std::string_view(a.value()) == kRelNs) return std::string(name.substr(6));
  }
  root.append_attribute("xmlns:r") = kRelNs;
  return "r";
}

// The text of a shared string; its inner XML too when it holds more than
// one plain text (runs, phonetic runs and properties), so that survives.
std::string SharedStringText(pugi::xml_node si, std::shared_ptr<const std::string>& rich) {
  std::string text;
  // A direct text wins; otherwise the texts of the runs are joined. Phonetic runs are left out of
  // the text and survive only in the inner XML.
  if (auto t = si.child("t")) text = t.text().get();
  else
    for (auto r : si.children("r")) text += r.child("t").text().get();
  // Plain means a single child that is a "t"; then rich stays null and the text alone is enough to
  // write the string again.
  const bool plain = si.first_child() && si.first_child() == si.last_child() && std::string_view(si.first_child().name()) == "t";
  if (plain || !si.first_child()) return text;
  std::ostringstream inner;
  for (auto child : si.children()) child.print(inner, "", pugi::format_raw);
  rich = std::make_shared<const std::string>(inner.str());
  return text;
}

}  // namespace

bool IsValidSheetName(std::string_view name) {
  // The limit of 31 is in characters, not bytes, so a name in a multi-byte script may take more
  // than 31 bytes.
  if (name.empty() || CodePoints(name) > 31) return false;
  if (name.front() == '\'' || name.back() == '\'') return false;
  return name.find_first_of(":\\/?*[]") == std::string_view::npos;
}

Workbook::~Workbook() = default;

// Builds the smallest workbook in order: the workbook part, its relationship from the package
// root, the styles, then three sheets. InsertNewSheet adds its relationship to workbookPart_, so
// that must be set first.
std::unique_ptr<Workbook> Workbook::New(const std::string& name) {
  std::unique_ptr<Workbook> wb(new Workbook);
  wb->package_ = Package::Empty();
  wb->name_ = name;
  wb->workbookPart_ = "xl/workbook.xml";
  auto& doc = wb->package_->NewXml(wb->workbookPart_, ct::Workbook);
  AppendParsed(doc, R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                    R"(<bookViews><workbookView activeTab="0"/></bookViews><sheets/><calcPr fullCalcOnLoad="1"/></workbook>)");
  wb->package_->AddRel("", rel::OfficeDocument, wb->workbookPart_);
  wb->stylesPart_ = "xl/styles.xml";
  auto& styles = wb->package_->NewXml(wb->stylesPart_, ct::Styles);
  WriteDefaultStyles(styles);
  wb->package_->AddRel(wb->workbookPart_, rel::Styles, wb->stylesPart_);
  wb->styles_ = std::make_unique<Styles>(styles);
  for (int i = 1; i <= 3; ++i) wb->InsertNewSheet(wb->sheets_.size(), "Sheet" + std::to_string(i));
  // InsertNewSheet does not choose an active sheet, and active_ is dereferenced elsewhere without
  // a check, so it is set before the workbook is handed out.
  wb->active_ = wb->sheets_.front().get();
  return wb;
}

// Gives null with error set when a part cannot be loaded; the half-read workbook is destroyed with
// wb.
std::unique_ptr<Workbook> Workbook::Open(const std::string& path, std::string& error, const PackageLimits& limits) {
  std::unique_ptr<Workbook> wb(new Workbook);
  wb->package_ = Package::Open(path, error, limits);
  if (!wb->package_) return nullptr;
  if (!wb->LoadParts(error)) return nullptr;
  return wb;
}

// Reads the parts in the order they depend on each other: styles and shared strings before the
// sheets whose cells refer to them, and the sheets before the defined names, which point at sheets
// by position.
bool Workbook::LoadParts(std::string& error) {
  Package& p = *package_;
  workbookPart_ = p.FirstTarget("", rel::OfficeDocument);
  if (workbookPart_.empty() || !p.Has(workbookPart_)) {
    error = "the package holds no workbook";
    return false;
  }
  const std::string& type = p.ContentType(workbookPart_);
  fromTemplate_ = type == ct::Template;
  if (type != ct::Workbook && type != ct::Template) {
    error = "the package is no workbook or template (" + type + ")";
    return false;
  }
  pugi::xml_document* doc = p.Xml(workbookPart_);
  auto root = doc ? doc->child("workbook") : pugi::xml_node();
  if (!root) {
    error = "broken workbook part";
    return false;
  }
  stylesPart_ = p.FirstTarget(workbookPart_, rel::Styles);
  if (stylesPart_.empty()) {
    // A part may already have the usual name without being related to the workbook; a free name is
    // then taken so that part is not overwritten.
    stylesPart_ = p.Has("xl/styles.xml") ? p.FreeName("xl/styles%d.xml") : "xl/styles.xml";
    WriteDefaultStyles(p.NewXml(stylesPart_, ct::Styles));
    p.AddRel(workbookPart_, rel::Styles, stylesPart_);
  }
  pugi::xml_document* styles = p.Xml(stylesPart_);
  if (!styles) {
    error = "broken styles part";
    return false;
  }
  styles_ = std::make_unique<Styles>(*styles);

  // Cells refer to a shared string by its position, so every si takes a place here, empty ones
  // too.
  std::vector<std::pair<std::string, std::shared_ptr<const std::string>>> strings;
  const std::string sst = p.FirstTarget(workbookPart_, rel::SharedStrings);
  if (!sst.empty() && p.Has(sst)) {
    pugi::xml_document* s = p.Xml(sst);
    if (!s) {
      error = "broken shared strings";
      return false;
    }
    for (auto si : s->child("sst").children("si")) {
      std::shared_ptr<const std::string> rich;
      std::string text = SharedStringText(si, rich);
      strings.emplace_back(std::move(text), std::move(rich));
    }
  }

  const bool date1904 = root.child("workbookPr").attribute("date1904").as_bool();
  for (auto s : root.child("sheets").children("sheet")) {
    // The sheet list holds only relationship ids; the part behind a sheet is found through the
    // workbook's relationships. An id that leads to no part ends the load.
    const Relationship* r = p.RelById(workbookPart_, RelIdAttribute(s).value());
    const std::string part = r ? p.TargetOf(workbookPart_, *r) : std::string();
    if (part.empty() || !p.Has(part)) {
      error = std::string("the sheet ") + s.attribute("name").value() + " has no part";
      return false;
    }
    auto sheet = std::make_unique<Worksheet>(*this, part);
    sheet->SetSheetName(s.attribute("name").value());
    sheet->sheetId_ = s.attribute("sheetId").as_int();
    sheet->relId_ = r->id;
    sheet->state_ = s.attribute("state").value();
    // Chart, dialog and macro sheets count among the sheets as they are.
    if (p.ContentType(part) != ct::Worksheet) {
      // A missing content type is replaced, so otherKind_ is not left empty for a sheet that is no
      // worksheet. Its cells are not loaded.
      sheet->otherKind_ = p.ContentType(part).empty() ? "application/xml" : p.ContentType(part);
      sheets_.push_back(std::move(sheet));
      continue;
    }
    pugi::xml_document* sheetDoc = p.Xml(part);
    if (!sheetDoc || !sheetDoc->child("worksheet")) {
      error = "broken sheet part " + part;
      return false;
    }
    sheet->Load(*sheetDoc, strings, date1904);
    sheets_.push_back(std::move(sheet));
  }
  if (sheets_.empty()) {
    error = "the workbook has no sheet";
    return false;
  }
  for (auto n : root.child("definedNames").children("definedName")) {
    DefinedName d;
    d.name = n.attribute("name").value();
    d.text = n.text().get();
    for (auto a : n.attributes()) {
      const std::string_view an = a.name();
      if (an == "name") continue;
      if (an == "localSheetId") {
        // localSheetId is a position from 0 in the sheet list. It is turned into a pointer, so the
        // name stays with its sheet when sheets are inserted or removed; a position out of range
        // leaves the name workbook-wide.
        const int i = a.as_int(-1);
        if (i >= 0 && i < SheetCount()) d.local = sheets_[size_t(i)].get();
        continue;
      }
      // Other attributes are kept as they are and written back by StoreWorkbookPart.
      d.extra.emplace_back(a.name(), a.value());
    }
    names_.push_back(std::move(d));
  }
  const int tab = root.child("bookViews").child("workbookView").attribute("activeTab").as_int();
  // A tab number out of range falls back to the first sheet; the check for no sheets above
  // guarantees there is one.
  active_ = sheets_[size_t(tab >= 0 && tab < SheetCount() ? tab : 0)].get();
  // The file's results stand for what the evaluator cannot compute.
  generation_ = 2;
  return true;
}

// Positions count from 1 here and in Worksheets, while Position and SheetIndex count from 0.
Worksheet& Workbook::Sheets(int position) {
  if (position < 1 || position > SheetCount()) throw Refused("no sheet at position " + std::to_string(position));
  return *sheets_[size_t(position - 1)];
}

int Workbook::WorksheetCount() const {
  return int(std::count_if(sheets_.begin(), sheets_.end(), [](const auto& s) { return s->IsWorksheet(); }));
}

// Counts worksheets only: with a chart sheet in second place, Worksheets(2) is the third sheet.
Worksheet& Workbook::Worksheets(int position) {
  int n = 0;
  for (auto& s : sheets_)
    if (s->IsWorksheet() && ++n == position) return *s;
  throw Refused("no worksheet at position " + std::to_string(position));
}

// Null for an unknown name, for callers that want to ask; Sheets with a name throws Refused
// instead.
Worksheet* Workbook::FindSheet(std::string_view name) {
  const int i = SheetIndex(name);
  return i < 0 ? nullptr : sheets_[size_t(i)].get();
}

Worksheet& Workbook::Sheets(std::string_view name) {
  if (Worksheet* s = FindSheet(name)) return *s;
  throw Refused("no sheet named " + std::string(name));
}

Worksheet& Workbook::ActiveSheet() { return *active_; }

int Workbook::Position(const Worksheet& sheet) const {
  for (size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i].get() == &sheet) return int(i);
  return -1;
}

// position counts from 0 and may equal the number of sheets, which appends. The name is not
// checked here; callers pass one that is free.
Worksheet& Workbook::InsertNewSheet(size_t position, const std::string& name) {
  const std::string part = package_->FreeName("xl/worksheets/sheet%d.xml");
  auto& doc = package_->NewXml(part, ct::Worksheet);
  AppendParsed(doc, kNewSheet);
  auto sheet = std::make_unique<Worksheet>(*this, part);
  sheet->SetSheetName(name);
  sheet->relId_ = package_->AddRel(workbookPart_, rel::Worksheet, part);
  int id = 0;
  for (auto& s : sheets_) id = std::max(id, s->sheetId_);
  // One above the highest id in use, so it differs from the id of every sheet now in the workbook.
  sheet->sheetId_ = id + 1;
  // Taken before the pointer is moved into the list. The sheet itself stays where it is in memory,
  // so the reference holds.
  Worksheet& ref = *sheet;
  sheets_.insert(sheets_.begin() + long(position), std::move(sheet));
  Touch();
  return ref;
}

Worksheet& Workbook::AddSheet(Worksheet* after) {
  int n = 0;
  for (auto& s : sheets_) {
    const std::string& f = s->fold_;
    // Looks for names made of "sheet" and digits. The length limit leaves at most six digits, so
    // stoi cannot overflow.
    if (f.size() > 5 && f.rfind("sheet", 0) == 0 && f.find_first_not_of("0123456789", 5) == std::string::npos &&
        f.size() < 12)
      n = std::max(n, std::stoi(f.substr(5)));
  }
  // With Sheet1 and Sheet5 present, n is 5 and the count 2, so the new sheet is Sheet6.
  std::string name = "Sheet" + std::to_string(std::max(n, SheetCount()) + 1);
  while (FindSheet(name)) name = "Sheet" + std::to_string(++n + 1);
  // Without a sheet to follow, the new one goes in front of the active sheet and then becomes
  // active itself.
  const size_t at = after ? size_t(Position(*after)) + 1 : size_t(Position(*active_));
  Worksheet& sheet = InsertNewSheet(at, name);
  active_ = &sheet;
  return sheet;
}

void Workbook::Activate(Worksheet& sheet) { active_ = &sheet; }

// Runs edit on the references in cell formulas, defined names and chart formulas, passing the
// sheet each text belongs to. named is a folded sheet name that lets texts without it be skipped;
// unqualified is the sheet whose references without a sheet name matter too, so all its formulas
// are visited.
void Workbook::RewriteAll(const std::function<bool(Token&, const Worksheet*)>& edit, const Worksheet* unqualified,
                          std::string_view named) {
  // A quoted name doubles its apostrophes in the text: no filter for such.
  if (named.find('\'') != std::string_view::npos) named = {};
  std::string folded;
  const std::string_view stable = FoldStableStretch(named);
  const auto lacksName = [&](std::string_view formula) {
    if (named.empty()) return false;
    // The search in the text as it stands comes first, because it spares folding the formulas that
    // cannot match.
    if (formula.find(stable) == std::string_view::npos) return true;
    FoldNameInto(formula, folded);
    return folded.find(named) == std::string::npos;
  };
  for (auto& sheet : sheets_) {
    const Worksheet* owner = sheet.get();
    const bool all = owner == unqualified;
    // A sheet none of whose formulas names the sheet is passed over whole.
    if (!all && !named.empty() && sheet->NamingText().find(named) == std::string::npos) continue;
    bool edited = false;
    for (auto& [r, info] : sheet->rows_)
      for (auto& [c, cell] : info.cells) {
        // Outside the unqualified sheet, a formula without "!" names no sheet and needs no
        // parsing.
        if (cell.formula.empty() || (!all && (cell.formula.find('!') == std::string::npos || lacksName(cell.formula))))
          continue;
        if (auto changed = RewriteRefs(cell.formula, [&](Token& t) { return edit(t, owner); })) {
          cell.formula = *changed;
          edited = true;
        }
      }
    // The kept naming text was built from the old formulas; left in place, it could make a later
    // call pass over this sheet wrongly.
    if (edited || all) sheet->namingText_.reset();
  }
  // Names are tried without the filter. The owner passed is null for a workbook-wide name, so
  // edits must accept null.
  for (auto& n : names_)
    if (auto changed = RewriteRefs(n.text, [&](Token& t) { return edit(t, n.local); })) n.text = *changed;
  // Chart series point at cells by formula texts too.
  for (const auto& part : package_->PartNames()) {
    if (package_->ContentType(part) != ct::Chart) continue;
    pugi::xml_document* doc = package_->Xml(part);
    if (!doc) continue;
    // Matched by local name, since the prefix of the chart namespace may differ between files.
    for (auto x : doc->select_nodes("//*[local-name()='f']")) {
      pugi::xml_node f = x.node();
      if (lacksName(f.text().get())) continue;
      if (auto changed = RewriteRefs(f.text().get(), [&](Token& t) { return edit(t, nullptr); }))
        f.text() = changed->c_str();
    }
  }
  Touch();
}

void Workbook::Rename(Worksheet& sheet, const std::string& name) {
  if (!IsValidSheetName(name)) throw Refused("no valid sheet name: " + name);
  // Finding the sheet itself is allowed, so a change of case alone, "data" to "Data", goes
  // through.
  if (Worksheet* other = FindSheet(name); other && other != &sheet) throw Refused("another sheet is named " + name);
  if (sheet.name_ == name) return;
  const std::string old = sheet.fold_;
  // Only references that carry the old name are edited, so no sheet is passed as unqualified. The
  // comparison uses folded names, which makes it independent of how a formula spells the sheet.
  RewriteAll([&](Token& t, const Worksheet*) { return t.hasSheet && FoldName(t.sheet) == old && RenameEdit(t, name); },
             nullptr, old);
  sheet.SetSheetName(name);
}

void Workbook::Remove(Worksheet& sheet) {
  if (SheetCount() <= 1) throw Refused("a workbook keeps at least one sheet");
  const std::string gone = sheet.fold_;
  const int position = Position(sheet);
  // Formulas of the sheet itself are left alone as they go with it; references from elsewhere are
  // passed to DeleteEdit.
  RewriteAll([&](Token& t, const Worksheet* owner) {
    return owner != &sheet && t.hasSheet && FoldName(t.sheet) == gone && DeleteEdit(t);
  }, nullptr, gone);
  // Names local to the sheet must go before the sheet is erased, or their pointers would dangle.
  std::erase_if(names_, [&](const DefinedName& n) { return n.local == &sheet; });
  package_->Remove(sheet.part_);
  DropUnreachable(*package_);
  // The next sheet becomes active, or the previous one when the last goes: of three sheets,
  // removing position 2 activates position 1. This has to happen while the old positions still
  // hold.
  if (active_ == &sheet) active_ = sheets_[size_t(position + 1 < SheetCount() ? position + 1 : position - 1)].get();
  sheets_.erase(sheets_.begin() + position);
  Touch();
}

std::string Workbook::UnusedSheetName(const std::string& name) const {
  // "Data (2)" copied again gives "Data (3)".
  std::string stem = name;
  if (stem.size() > 4 && stem.back() == ')') {
    // A number in brackets at the end is taken off: in "Data (2)" the bracket is found at 4 and
    // only digits stand between it and the last character. "Data ()" has no digits and is kept
    // whole.
    const size_t open = stem.rfind(" (");
    if (open != std::string::npos &&
        stem.find_first_not_of("0123456789", open + 2) == stem.size() - 1 && open + 3 < stem.size())
      stem = stem.substr(0, open);
  }
  for (int n = 2;; ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    std::string base = stem;
    // Shortens the stem until it fits in 31 characters with the suffix; " (2)" leaves room for 27.
    // Bytes are removed so that no UTF-8 character is cut in half.
    while (CodePoints(base) + suffix.size() > 31 && !base.empty()) {
      base.pop_back();
      while (!base.empty() && (static_cast<unsigned char>(base.back()) & 0xC0) == 0x80) base.pop_back();
      if (!base.empty() && (static_cast<unsigned char>(base.back()) & 0xC0) == 0xC0) base.pop_back();
    }
    // Compared folded, as the sheet lookup does, so names that differ only by case count as taken.
    const std::string candidate = base + suffix, fold = FoldName(candidate);
    bool used = false;
    for (const auto& s : sheets_)
      if (s->fold_ == fold) used = true;
    if (!used) return candidate;
  }
}

// Copies the part with its tree, then the model, then turns references to the source into
// references to the copy. after must not be null, unlike in AddSheet.
Worksheet& Workbook::CopySheet(Worksheet& source, Worksheet* after) {
  std::map<std::string, std::string> copies;
  const std::string part = package_->CopyTree(source.part_, "xl/worksheets/sheet%d.xml", copies);
  auto sheet = std::make_unique<Worksheet>(*this, part);
  sheet->SetSheetName(UnusedSheetName(source.name_));
  // A sheet of another kind is related to the workbook as its kind.
  const Relationship* kind = package_->RelById(workbookPart_, source.relId_);
  sheet->relId_ = package_->AddRel(workbookPart_, kind ? kind->type : std::string(rel::Worksheet), part);
  int id = 0;
  for (auto& s : sheets_) id = std::max(id, s->sheetId_);
  sheet->sheetId_ = id + 1;
  sheet->CopyModelFrom(source);
  // The copy's own references to the sheet it came from name the copy.
  const std::string from = source.fold_;
  const std::string to = sheet->name_;
  auto repoint = [&](Token& t) { return t.hasSheet && FoldName(t.sheet) == from && RenameEdit(t, to); };
  for (auto& [r, info] : sheet->rows_)
    for (auto& [c, cell] : info.cells)
      if (!cell.formula.empty())
        if (auto changed = RewriteRefs(cell.formula, repoint)) cell.formula = *changed;
  sheet->namingText_.reset();
  // copies maps each part to its copy. Only the copied charts are edited, so the source's charts
  // go on pointing at the source.
  for (const auto& [old, copy] : copies) {
    if (package_->ContentType(copy) != ct::Chart) continue;
    if (pugi::xml_document* doc = package_->Xml(copy))
      for (auto x : doc->select_nodes("//*[local-name()='f']"))
        if (auto changed = RewriteRefs(x.node().text().get(), repoint)) x.node().text() = changed->c_str();
  }
  // Gathered apart first, because adding to names_ while looping over it would invalidate the
  // loop. Workbook-wide names are not duplicated.
  std::vector<DefinedName> local;
  for (const auto& n : names_)
    if (n.local == &source) {
      DefinedName d = n;
      d.local = sheet.get();
      if (auto changed = RewriteRefs(d.text, repoint)) d.text = *changed;
      local.push_back(std::move(d));
    }
  names_.insert(names_.end(), local.begin(), local.end());
  Worksheet& ref = *sheet;
  sheets_.insert(sheets_.begin() + Position(*after) + 1, std::move(sheet));
  active_ = &ref;
  Touch();
  return ref;
}

// Both checks come before the first change, so a refused call leaves the sheet as it was. After
// that the rows, array areas, merges, references and drawing anchors all have to shift by the same
// amount.
void Workbook::InsertRows(Worksheet& sheet, int row, int count) {
  if (row < 1 || row > MaxRows || count < 1 || count > MaxRows - row + 1)
    throw Refused("no rows " + std::to_string(row) + " to insert before");
  for (auto it = sheet.rows_.lower_bound(MaxRows - count + 1); it != sheet.rows_.end(); ++it)
    if (!it->second.cells.empty()) throw Refused("rows would be pushed off the sheet");
  // The keys of a map cannot be changed, so the rows go into a new one. With 2 rows inserted
  // before row 5, row 4 stays and row 5 becomes 7. Rows pushed past the end hold no cells by now
  // and are dropped.
  std::map<int, RowInfo> moved;
  for (auto& [r, info] : sheet.rows_) {
    if (r < row) moved.emplace(r, std::move(info));
    else if (r + count <= MaxRows) moved.emplace(r + count, std::move(info));
  }
  // The new rows take the format of the row above.
  if (auto above = moved.find(row - 1); above != moved.end()) {
    for (int r = row; r < row + count; ++r) {
      RowInfo info;
      info.height = above->second.height;
      info.customHeight = above->second.customHeight;
      info.style = above->second.style;
      // Only styles are copied, not values or formulas.
      for (const auto& [c, cell] : above->second.cells)
        if (cell.style) info.cells[c].style = cell.style;
      // A new row that would carry nothing is not stored.
      if (!info.cells.empty() || info.height > 0 || info.style >= 0) moved[r] = std::move(info);
    }
  }
  sheet.rows_ = std::move(moved);
  sheet.namingText_.reset();
  // Array formulas' areas move with their cells.
  for (auto& [r, info] : sheet.rows_)
    for (auto& [c, cell] : info.cells) {
      if (cell.arrayRef.empty()) continue;
      auto a = ParseArea(cell.arrayRef);
      if (!a) continue;
      // An area from the insertion point down moves as a whole; one that spans it only grows.
      // Inserting 2 before row 5 turns rows 5 to 6 into 7 to 8, and rows 3 to 6 into 3 to 8.
      if (a->row1 >= row) a->row1 += count;
      if (a->row2 >= row) a->row2 = std::min(a->row2 + count, MaxRows);
      cell.arrayRef = AreaName(*a);
    }
  for (Area& m : sheet.merges_) {
    // Merged areas follow the same rule: moved when they start at or below the new rows, stretched
    // when the rows fall inside them.
    if (m.row1 >= row) {
      m.row1 += count;
      m.row2 += count;
    } else if (m.row2 >= row) {
      m.row2 += count;
    }
  }
  const std::string fold = sheet.fold_;
  // This sheet is passed as unqualified, so its own references without a sheet name shift too;
  // other sheets are changed only where they name it.
  RewriteAll([&](Token& t, const Worksheet* owner) { return RefersTo(t, fold, owner == &sheet) && ShiftRowsEdit(t, row, count); },
             &sheet, fold);
  drawing::ShiftAnchors(sheet, row, count);
}

int Workbook::SheetIndex(std::string_view name) {
  // Every reference a formula computes looks its sheet up: folded into kept room.
  FoldNameInto(name, foldRoom_);
  for (size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i]->fold_ == foldRoom_) return int(i);
  return -1;
}

Value Workbook::CellValue(int sheet, int row, int col) {
  // A sheet that does not exist gives the #REF! error as a value rather than throwing, so it can
  // flow through a formula.
  if (sheet < 0 || sheet >= SheetCount()) return Value::Err(ErrorValue::Ref);
  // Noted before the lookup, so that reading a cell that is still empty is recorded as well.
  if (depth_ > 0) NoteRead(sheet, Area{row, col, row, col});
  auto& rows = sheets_[size_t(sheet)]->rows_;
  auto r = rows.find(row);
  if (r == rows.end()) return {};
  auto c = r->second.cells.find(col);
  if (c == r->second.cells.end()) return {};
  return Computed(sheet, row, c->second, col);
}

// Visits the non-empty values row by row. The search starts at the first stored row and column in
// the area, so the cost follows the cells that exist and not the size of the area. An invalid
// sheet visits nothing.
void Workbook::ForEachCell(int sheet, const Area& area, const std::function<void(const Value&)>& visit) {
  if (sheet < 0 || sheet >= SheetCount()) return;
  if (depth_ > 0) NoteRead(sheet, area);
  auto& rows = sheets_[size_t(sheet)]->rows_;
  for (auto r = rows.lower_bound(area.row1); r != rows.end() && r->first <= area.row2; ++r)
    for (auto c = r->second.cells.lower_bound(area.col1); c != r->second.cells.end() && c->first <= area.col2; ++c) {
      const Cell& cell = c->second;
      // A constant as it stands: no copy for each cell a range function looks at.
      if (cell.formula.empty() && !cell.arrayResult) {
        if (!cell.value.IsEmpty()) visit(cell.value);
        continue;
      }
      const Value v = Computed(sheet, r->first, c->second, c->first);
      if (!v.IsEmpty()) visit(v);
    }
}

void Workbook::StoreWorkbookPart() {
  auto root = package_->Xml(workbookPart_)->child("workbook");
  const std::string prefix = RelPrefix(root);
  auto sheetsNode = ChildInOrder(root, "sheets", kWorkbookOrder);
  // The list is written anew from the model, so order, names and removed sheets come out as they
  // stand now.
  sheetsNode.remove_children();
  for (const auto& s : sheets_) {
    auto n = sheetsNode.append_child("sheet");
    n.append_attribute("name") = s->name_.c_str();
    n.append_attribute("sheetId") = s->sheetId_;
    if (!s->state_.empty()) n.append_attribute("state") = s->state_.c_str();
    n.append_attribute((prefix + ":id").c_str()) = s->relId_.c_str();
  }
  auto views = ChildInOrder(root, "bookViews", kWorkbookOrder);
  auto view = views.child("workbookView") ? views.child("workbookView") : views.append_child("workbookView");
  view.remove_attribute("activeTab");
  view.append_attribute("activeTab") = Position(*active_);
  // The first visible tab may lie beyond the end once sheets have been removed; the attribute is
  // then dropped.
  if (view.attribute("firstSheet").as_int() >= SheetCount()) view.remove_attribute("firstSheet");
  root.remove_child("definedNames");
  if (!names_.empty()) {
    auto names = ChildInOrder(root, "definedNames", kWorkbookOrder);
    for (const auto& d : names_) {
      auto n = names.append_child("definedName");
      n.append_attribute("name") = d.name.c_str();
      // The position is worked out now, because sheets may have been added or removed since the
      // name was read.
      if (d.local) n.append_attribute("localSheetId") = Position(*d.local);
      for (const auto& [k, v] : d.extra) n.append_attribute(k.c_str()) = v.c_str();
      n.text() = d.text.c_str();
    }
  }
  auto calc = ChildInOrder(root, "calcPr", kWorkbookOrder);
  calc.remove_attribute("fullCalcOnLoad");
  // Makes the program that opens the workbook compute all formulas afresh rather than rely on the
  // stored results.
  calc.append_attribute("fullCalcOnLoad") = 1;
}

// The order matters: formulas are computed before the chart caches and sheets take their values,
// and the sheets are stored before the shared strings, since storing them is what fills that
// table.
bool Workbook::Save(const std::string& path, std::string& error) {
  // A drawing or chart that points at nothing is never written.
  if (std::string broken = drawing::BrokenReference(*this); !broken.empty()) {
    error = broken;
    return false;
  }
  // Every formula with its computed value.
  for (size_t i = 0; i < sheets_.size(); ++i)
    for (auto& [r, info] : sheets_[i]->rows_)
      for (auto& [c, cell] : info.cells) Computed(int(i), r, cell, c);

  RefreshChartCaches(*this);

  std::map<std::string, int> index;
  std::vector<const Cell*> strings;
  auto shared = [&](const Cell& cell) {
    // The leading byte keeps a rich string apart from a plain text that happens to read like its
    // XML.
    const std::string key = cell.rich ? "\x01" + *cell.rich : cell.value.text;
    auto [it, added] = index.try_emplace(key, int(strings.size()));
    // Pointers to the cells are kept, not copies, so no row or cell may be added or removed until
    // the strings are written.
    if (added) strings.push_back(&cell);
    return it->second;
  };
  // Sheets of other kinds have no cell model to store; their parts remain as they are.
  for (const auto& s : sheets_)
    if (s->IsWorksheet()) s->Store(*package_->Xml(s->part_), shared, s.get() == active_);

  std::string sst = package_->FirstTarget(workbookPart_, rel::SharedStrings);
  if (!strings.empty()) {
    if (sst.empty()) {
      sst = package_->Has("xl/sharedStrings.xml") ? package_->FreeName("xl/sharedStrings%d.xml") : "xl/sharedStrings.xml";
      package_->AddRel(workbookPart_, rel::SharedStrings, sst);
    }
    auto& doc = package_->NewXml(sst, ct::SharedStrings);
    auto root = doc.append_child("sst");
    root.append_attribute("xmlns") = kMainNs;
    root.append_attribute("count") = int(strings.size());
    root.append_attribute("uniqueCount") = int(strings.size());
    for (const Cell* cell : strings) {
      auto si = root.append_child("si");
      if (cell->rich) {
        si.append_buffer(cell->rich->data(), cell->rich->size());
      } else {
        auto t = si.append_child("t");
        t.text() = cell->value.text.c_str();
        const std::string& text = cell->value.text;
        // Without this mark a reader may drop blanks at the ends of the text.
        if (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.find('\n') != std::string::npos))
          t.append_attribute("xml:space") = "preserve";
      }
    }
  } else if (!sst.empty()) {
    // No cell uses a string any more, so a table left from the opened file is taken out.
    package_->Remove(sst);
  }
  // Has to follow the last format change and come before the package is written, as the styles
  // document is brought up to date only here.
  styles_->Flush();
  StoreWorkbookPart();
  // Our formulas change what a calculation chain lists; the program that
  // opens the workbook builds its own.
  const std::string chain = package_->FirstTarget(workbookPart_, rel::CalcChain);
  if (!chain.empty()) package_->Remove(chain);
  // A workbook opened from a template is saved as an ordinary workbook.
  package_->SetContentType(workbookPart_, ct::Workbook);
  fromTemplate_ = false;
  return package_->Save(path, error);
}

}  // namespace spreadsheet
