// Formula computation in dependency order: the cells a formula refers to
// are computed before it by an explicit work stack (Tarjan's strongly
// connected components), so long chains never nest calls and cycles are
// found before anything on them is computed.
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "platform/spreadsheet/workbook.h"

namespace spreadsheet {

namespace {

// Nested computation happens only for references a formula makes at run
// time that its text does not name (a union of ranges); bounded all the same.
constexpr int kMaxDepth = 32;

uint64_t Key(int sheet, int row, int col) {
  return (uint64_t(uint32_t(sheet)) << 40) | (uint64_t(uint32_t(row)) << 16) | uint64_t(uint32_t(col));
}

}  // namespace

std::vector<Workbook::SheetArea> Workbook::ReferredAreas(const Place& place) {
  std::vector<SheetArea> out;
  auto tokens = Tokenize(place.cell->formula);
  if (!tokens) return out;
  for (const Token& t : *tokens) {
    if (t.kind != Token::Kind::Ref || t.refError) continue;
    const int sheet = t.hasSheet ? SheetIndex(t.sheet) : place.sheet;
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
  for (; p.area < p.areas.size(); ++p.area, p.row = 0) {
    const auto& [sheet, a] = p.areas[p.area];
    if (p.row == 0) {
      p.row = a.row1;
      p.col = a.col1;
    }
    auto& rows = sheets_[size_t(sheet)]->rows_;
    for (auto r = rows.lower_bound(p.row); r != rows.end() && r->first <= a.row2; ++r) {
      auto& cells = r->second.cells;
      for (auto c = cells.lower_bound(r->first == p.row ? p.col : a.col1); c != cells.end() && c->first <= a.col2; ++c) {
        Cell& cell = c->second;
        // A cell being computed further up is reached at run time, and reads as a cycle there.
        if (cell.formula.empty() || cell.calcGeneration == generation_ || cell.calcGeneration == kComputing) continue;
        p.row = r->first;
        p.col = c->first + 1;
        return Place{sheet, r->first, c->first, &cell};
      }
    }
  }
  return std::nullopt;
}

void Workbook::Evaluate(const Place& p) {
  Cell& cell = *p.cell;
  if (!cell.arrayRef.empty()) {
    cell.calcGeneration = generation_;
    return;
  }
  cell.calcGeneration = kComputing;
  ++depth_;
  bool understood = false;
  Value v = EvaluateFormula(cell.formula, p.sheet, p.row, p.col, *this, &understood);
  --depth_;
  // What the evaluator cannot compute keeps the result the file brought, if any.
  if (understood || !cell.cachedFromFile || cell.value.IsEmpty()) cell.value = std::move(v);
  cell.calcGeneration = generation_;
}

Value Workbook::Computed(int sheetIndex, int row, Cell& cell, int col) {
  if (cell.formula.empty() || cell.calcGeneration == generation_) return cell.value;
  if (cell.calcGeneration == kComputing) return Value::Err(ErrorValue::Value);  // a circular reference
  if (depth_ >= kMaxDepth) return cell.cachedFromFile ? cell.value : Value::Err(ErrorValue::Value);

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
      q.cell->value = Value::Err(ErrorValue::Value);
      q.cell->calcGeneration = generation_;
    }
  }
  return cell.value;
}

}  // namespace spreadsheet
