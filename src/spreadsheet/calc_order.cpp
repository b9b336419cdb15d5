// Formula computation in dependency order: the cells a formula refers to
// are computed before it by an explicit work stack (Tarjan's strongly
// connected components), so long chains never nest calls and cycles are
// found before anything on them is computed.
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "spreadsheet/workbook.h"

namespace spreadsheet {

namespace {

// Nested computation happens only for references a formula makes at run
// time that its text does not name (a union of ranges); bounded all the same.
constexpr int kMaxDepth = 32;

// Formulas kept read at most: far more than a report holds, a bound on
// the memory of a workbook of many distinct ones.
constexpr size_t kMaxParsed = 1 << 16;

uint64_t Key(int sheet, int row, int col) {
  return (uint64_t(uint32_t(sheet)) << 40) | (uint64_t(uint32_t(row)) << 16) | uint64_t(uint32_t(col));
}

}  // namespace

std::shared_ptr<const ParsedFormula> Workbook::Parsed(const std::string& formula) {
  auto found = parsed_.find(formula);
  if (found != parsed_.end()) return found->second;
  // Dropped whole: a computation under way holds its own formulas.
  if (parsed_.size() >= kMaxParsed) parsed_.clear();
  auto parsed = std::make_shared<const ParsedFormula>(formula);
  parsed_.emplace(formula, parsed);
  return parsed;
}

std::vector<Workbook::SheetArea> Workbook::ReferredAreas(const Place& place) {
  const auto parsed = Parsed(place.cell->formula);
  return parsed->Tokens() ? AreasOf(*parsed->Tokens(), place.sheet) : std::vector<SheetArea>{};
}

std::vector<Workbook::SheetArea> Workbook::AreasOf(const std::vector<Token>& tokens, int formulaSheet) {
  std::vector<SheetArea> out;
  for (const Token& t : tokens) {
    if (t.kind != Token::Kind::Ref || t.refError) continue;
    const int sheet = t.hasSheet ? SheetIndex(t.sheet) : formulaSheet;
    if (sheet < 0) continue;
    Area a;
    a.row1 = t.a.row ? std::min(t.a.row, t.b.row) : 1;
    a.row2 = t.a.row ? std::max(t.a.row, t.b.row) : MaxRows;
    a.col1 = t.a.col ? std::min(t.a.col, t.b.col) : 1;
    a.col2 = t.a.col ? std::max(t.a.col, t.b.col) : MaxColumns;
    out.push_back({sheet, a});
  }
  return out;
}

std::optional<Workbook::Place> Workbook::NextPrecedent(Precedents& p) {
  // A cell that is not computed yet, and not being computed further up: that
  // one is reached at run time, and reads as a cycle there.
  auto pending = [&](const Cell& cell) { return cell.calcGeneration != generation_ && cell.calcGeneration != kComputing; };
  for (; p.area < p.areas.size(); ++p.area, p.row = 0, p.masters = false) {
    const auto& [sheet, a] = p.areas[p.area];
    Worksheet& ws = *sheets_[size_t(sheet)];
    auto& rows = ws.rows_;
    if (!p.masters) {
      if (p.row == 0) {
        p.row = a.row1;
        p.col = a.col1;
      }
      for (auto r = rows.lower_bound(p.row); r != rows.end() && r->first <= a.row2; ++r) {
        auto& cells = r->second.cells;
        for (auto c = cells.lower_bound(r->first == p.row ? p.col : a.col1); c != cells.end() && c->first <= a.col2; ++c) {
          if (c->second.formula.empty() || !pending(c->second)) continue;
          p.row = r->first;
          p.col = c->first + 1;
          return Place{sheet, r->first, c->first, &c->second};
        }
      }
      if (!ws.hasArrays_) continue;
      // The area's results may come from an array formula that stands elsewhere in it or before it.
      p.masters = true;
      p.row = 1;
      p.col = 1;
    }
    for (auto r = rows.lower_bound(p.row); r != rows.end() && r->first <= a.row2; ++r) {
      auto& cells = r->second.cells;
      for (auto c = cells.lower_bound(r->first == p.row ? p.col : 1); c != cells.end(); ++c) {
        Cell& cell = c->second;
        if (cell.arrayRef.empty() || !pending(cell)) continue;
        const auto m = ParseArea(cell.arrayRef);
        if (!m || m->row2 < a.row1 || m->row1 > a.row2 || m->col2 < a.col1 || m->col1 > a.col2) continue;
        p.row = r->first;
        p.col = c->first + 1;
        return Place{sheet, r->first, c->first, &cell};
      }
    }
  }
  return std::nullopt;
}

void Workbook::Evaluate(const Place& p, const ParsedFormula* parsed) {
  Cell& cell = *p.cell;
  if (!cell.arrayRef.empty()) {
    EvaluateArray(p);
    return;
  }
  cell.calcGeneration = kComputing;
  ++depth_;
  bool understood = false;
  std::shared_ptr<const ParsedFormula> own;
  if (!parsed) parsed = (own = Parsed(cell.formula)).get();
  Value v = parsed->Evaluate(p.sheet, p.row, p.col, *this, &understood);
  --depth_;
  // What the evaluator cannot compute keeps the result the file brought, if any.
  if (understood || !cell.cachedFromFile || cell.value.IsEmpty()) cell.value = std::move(v);
  cell.calcGeneration = generation_;
}

void Workbook::EvaluateArray(const Place& p) {
  Cell& cell = *p.cell;
  const auto area = ParseArea(cell.arrayRef);
  cell.calcGeneration = kComputing;
  ++depth_;
  bool understood = false;
  const ValueArray results = EvaluateArrayFormula(cell.formula, p.sheet, p.row, p.col, *this, &understood);
  --depth_;
  cell.calcGeneration = generation_;
  // Where a function is unknown to us, the file's results stand for the whole area.
  if (!understood || !area) return;
  auto& rows = sheets_[size_t(p.sheet)]->rows_;
  for (int r = area->row1; r <= area->row2; ++r)
    for (int c = area->col1; c <= area->col2; ++c) {
      Value v = results.At(r - area->row1, c - area->col1);
      if (r == p.row && c == p.col) {
        cell.value = std::move(v);
        continue;
      }
      // The other cells of the area hold results only; a formula of their own is not the array's.
      auto row = rows.find(r);
      if (row == rows.end()) continue;
      auto other = row->second.cells.find(c);
      if (other == row->second.cells.end() || !other->second.formula.empty()) continue;
      other->second.value = std::move(v);
      other->second.rich.reset();
      other->second.isoDate.reset();
    }
}

size_t Workbook::AreaHash::operator()(const SheetArea& a) const {
  const Area& r = a.second;
  return std::hash<uint64_t>{}(Key(a.first, r.row1, r.col1) * 31 + Key(0, r.row2, r.col2));
}

void Workbook::NoteRead(int sheet, const Area& a) {
  if (sheet < 0) return;
  if (read_.size() <= size_t(sheet)) read_.resize(size_t(sheet) + 1);
  auto& box = read_[size_t(sheet)];
  if (!box) {
    box = a;
    return;
  }
  box->row1 = std::min(box->row1, a.row1);
  box->col1 = std::min(box->col1, a.col1);
  box->row2 = std::max(box->row2, a.row2);
  box->col2 = std::max(box->col2, a.col2);
}

void Workbook::TouchCells(const Worksheet& sheet, const std::vector<Area>& areas) {
  // Array formulas write results into cells of their own: those are left to a full recomputation.
  if (sheet.hasArrays_) {
    Touch();
    return;
  }
  const int s = Position(sheet);
  if (s < 0 || size_t(s) >= read_.size() || !read_[size_t(s)]) return;
  const Area& box = *read_[size_t(s)];
  for (const Area& a : areas)
    if (a.row1 <= box.row2 && box.row1 <= a.row2 && a.col1 <= box.col2 && box.col1 <= a.col2) {
      Touch();
      return;
    }
}

Value Workbook::Computed(int sheetIndex, int row, Cell& cell, int col) {
  if (cell.formula.empty()) {
    // A result of an array formula: the formula first.
    if (cell.arrayResult) {
      Precedents over{{{sheetIndex, Area{row, col, row, col}}}};
      over.masters = true;
      over.row = over.col = 1;
      while (const auto master = NextPrecedent(over)) Computed(master->sheet, master->row, *master->cell, master->col);
    }
    return cell.value;
  }
  if (cell.calcGeneration == generation_) return cell.value;
  if (cell.calcGeneration == kComputing) return Value::Err(ErrorValue::Value);  // a circular reference
  if (depth_ >= kMaxDepth) return cell.cachedFromFile ? cell.value : Value::Err(ErrorValue::Value);
  // Most formulas need nothing that is not computed yet: read once, computed at once.
  if (cell.arrayRef.empty()) {
    const auto parsed = Parsed(cell.formula);
    Precedents first{parsed->Tokens() ? AreasOf(*parsed->Tokens(), sheetIndex) : std::vector<SheetArea>{}};
    std::erase_if(first.areas, [&](const SheetArea& a) { return settled_.count(a) != 0; });
    if (!NextPrecedent(first)) {
      for (const SheetArea& a : first.areas) {
        settled_.insert(a);
        NoteRead(a.first, a.second);
      }
      Evaluate({sheetIndex, row, col, &cell}, parsed.get());
      return cell.value;
    }
  }

  struct Frame {
    Place place;
    Precedents precedents;
    bool self = false;
  };
  struct Mark {
    int index, low;
  };
  std::unordered_map<uint64_t, Mark> marks;
  std::unordered_set<uint64_t> onStack;
  std::vector<Place> stack;
  std::vector<Frame> work;
  int counter = 0;
  auto push = [&](const Place& p) {
    const uint64_t k = Key(p.sheet, p.row, p.col);
    marks[k] = {counter, counter};
    ++counter;
    stack.push_back(p);
    onStack.insert(k);
    work.push_back({p, {ReferredAreas(p)}});
  };
  push({sheetIndex, row, col, &cell});
  while (!work.empty()) {
    Frame& f = work.back();
    const uint64_t k = Key(f.place.sheet, f.place.row, f.place.col);
    if (const auto next = NextPrecedent(f.precedents)) {
      const Place d = *next;
      const uint64_t dk = Key(d.sheet, d.row, d.col);
      if (dk == k) f.self = true;
      auto m = marks.find(dk);
      if (m == marks.end()) push(d);
      else if (onStack.count(dk)) marks[k].low = std::min(marks[k].low, m->second.index);
      continue;
    }
    const Mark mark = marks[k];
    const Place done = f.place;
    const bool self = f.self;
    work.pop_back();
    if (!work.empty()) {
      Mark& parent = marks[Key(work.back().place.sheet, work.back().place.row, work.back().place.col)];
      parent.low = std::min(parent.low, mark.low);
    }
    if (mark.low != mark.index) continue;
    // done heads a component: everything above it on the stack belongs to it.
    std::vector<Place> component;
    while (true) {
      const Place q = stack.back();
      stack.pop_back();
      onStack.erase(Key(q.sheet, q.row, q.col));
      component.push_back(q);
      if (q.cell == done.cell) break;
    }
    if (component.size() == 1 && !self) {
      if (done.cell->calcGeneration != generation_) Evaluate(done);
      continue;
    }
    for (const Place& q : component) {
      // Unevaluated, the cycle still depends on the cells it names.
      for (const auto& [sheet, area] : ReferredAreas(q)) NoteRead(sheet, area);
      q.cell->value = Value::Err(ErrorValue::Value);
      q.cell->calcGeneration = generation_;
    }
  }
  return cell.value;
}

}  // namespace spreadsheet
