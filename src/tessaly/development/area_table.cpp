/*
 * Turns each figure's planned and measured sides into text rows with areas, then lays those rows
 * out as rules and positioned texts. ComputeAreaTable comes first: it settles the shape, builds
 * both rows and sizes the columns. PlannedAreaTable and MeasuredAreaTable then place these
 * contents from the corner x0, y0 downwards in rows 1.4 h high and add the totals. They share the
 * helpers for column edges, rules and titles, which keeps lines and texts aligned. Their n counts
 * the title row too, so there is room for n - 1 figures.
 */
#include "tessaly/development/area_table.h"

#include <algorithm>
#include <cmath>

#include "common/calsub.h"

namespace Tessaly {
namespace Helon {

namespace {

struct RowResult {
  AreaTableRow Row;
  double Area = 0;
};

// The plain text of a value in metres, and the value as that text reads.
std::string Plain(double v) { return CalSub::GeneralText(v); }
double AsWritten(double v) { return CalSub::LeadingNumber(Plain(v)); }

RowResult ComputeRow(int kind, const std::array<double, 5>& v, double unitFactor, i16 dd, i16 ad) {
  // A factor of exactly 1 means the lengths are divided by 1000, so 2500 becomes 2.5; with any
  // other factor they are taken as they are. The side texts keep the undivided value.
  auto metres = [&](double x) { return unitFactor == 1.0 ? x / 1000 : x; };
  auto fixed = [&](double x) { return CalSub::FormatFixed(x, dd); };
  RowResult r;
  if (kind == RightTriangle) {
    const double a = v[1];
    // The second leg is whichever of sides 2 and 3 is not zero; if both are given, side 2 counts.
    double b = v[2];
    if (v[2] == 0) b = v[3];
    if (v[3] == 0) b = v[2];
    r.Row.Sides = {fixed(a), fixed(b), ""};
    r.Row.Formula = Plain(metres(a)) + "×" + Plain(metres(b)) + "×1/2";
    // Computed from the numbers as the formula prints them, so a reader who works out the formula
    // gets the same area.
    r.Area = AsWritten(metres(a)) * AsWritten(metres(b)) / 2;
  } else if (kind == Triangle) {
    r.Row.Sides = {fixed(v[1]), fixed(v[2]), fixed(v[3])};
    r.Row.Formula = "ヘロン";
    // The formula cell shows no numbers here, so the unrounded lengths are used. Sides 3, 4 and 5
    // give s = 6 and an area of 6; fabs keeps the root from becoming NaN when the sides cannot
    // close.
    const double a = metres(v[1]), b = metres(v[2]), c = metres(v[3]);
    const double s = (a + b + c) / 2;
    r.Area = std::sqrt(std::fabs(s * (s - a) * (s - b) * (s - c)));
  } else {
    int shown = 0;
    // Zero sides are skipped and the others move up, which fits four possible sides into three
    // columns.
    for (int i = 1; i <= 4 && shown < 3; ++i)
      if (v[i] != 0) r.Row.Sides[shown++] = fixed(v[i]);
    // With no zero side the shape is undefined; it is read as one whose side 4 is 0.
    double a = v[1], b = v[3], h = v[2];
    // The zero side decides which two sides are added and which is the height. Sides 4, 3, 6, 0
    // give (4 + 6) / 2 × 3 = 15. The tests run in order, so with several zeros the last match
    // wins.
    if (v[2] == 0) a = v[1], b = v[3], h = v[4];
    if (v[3] == 0) a = v[2], b = v[4], h = v[1];
    if (v[4] == 0) a = v[1], b = v[3], h = v[2];
    r.Row.Formula = "(" + Plain(metres(a)) + "＋" + Plain(metres(b)) + ")×1/2×" + Plain(metres(h));
    r.Area = (AsWritten(metres(a)) + AsWritten(metres(b))) / 2 * AsWritten(metres(h));
  }
  r.Row.AreaText = CalSub::FormatFixed(r.Area, ad);
  return r;
}

// Column edges: x0, the No column's end, the three side columns, the formula column, x0 + W.
struct Edges {
  float x0, no, sides[3], formula, right;
};
Edges EdgesOf(const AreaTableContents& t, float x0) {
  Edges e{};
  e.x0 = x0;
  e.no = x0 + t.Widths[1];
  // These are the right edges of the side columns; the last one is also where the formula column
  // begins.
  for (int i = 0; i < 3; ++i) e.sides[i] = e.no + (i + 1) * t.Widths[2];
  e.formula = e.sides[2] + t.Widths[3];
  e.right = x0 + t.TotalWidth();
  return e;
}

void AddRules(TableLayout& out, const AreaTableContents& t, const AreaTableTitles& titles, float x0, float y0,
              float yB, float yL, const std::vector<float>& horizontal) {
  const Edges e = EdgesOf(t, x0);
  out.Rules.push_back({2, x0, yB, e.right, yB, y0 - yB, 0});
  for (float y : horizontal) out.Rules.push_back({1, x0, y, e.right, y, 0, 0});
  std::vector<float> verticals{e.no};
  if (titles.ShowSides) verticals.insert(verticals.end(), {e.sides[0], e.sides[1], e.sides[2]});
  if (titles.ShowFormula) verticals.push_back(e.formula);
  // Only the last vertical runs down to yB and so cuts off the total's cell; the others stop at
  // yL, above the totals. Hiding the formula or side columns makes an earlier edge the last.
  for (std::size_t i = 0; i < verticals.size(); ++i)
    out.Rules.push_back({1, verticals[i], y0, verticals[i], i + 1 == verticals.size() ? yB : yL, 0, 0});
}

void Centre(TableLayout& out, float left, float right, float y, const std::string& text, bool measured = false) {
  out.Texts.push_back({(left + right) / 2, y, text, true, measured});
}
void Right(TableLayout& out, float x, float y, const std::string& text, bool measured = false) {
  out.Texts.push_back({x, y, text, false, measured});
}

// The title row's texts at baseline y.
void AddTitles(TableLayout& out, const Edges& e, const AreaTableTitles& titles, float y) {
  Centre(out, e.x0, e.no, y, titles.No);
  if (titles.ShowSides)
    for (int i = 0; i < 3; ++i) Centre(out, i == 0 ? e.no : e.sides[i - 1], e.sides[i], y, titles.Sides[i]);
  if (titles.ShowFormula) Centre(out, e.sides[2], e.formula, y, titles.Formula);
  Centre(out, e.formula, e.right, y, titles.Area);
}

}  // namespace

AreaTableContents ComputeAreaTable(const FigureGrids& grids, double unitFactor, i16 dd, i16 ad, float h,
                                   const AreaTableTitles& titles, const TextMeasure& measure) {
  AreaTableContents out;
  out.AreaDecimals = ad;
  const int figures = grids.FigureCount();
  for (int k = 1; k <= figures; ++k) {
    // The lists' numbers; a measured side not given stands as planned.
    std::array<double, 5> pv{}, mv{};
    for (int s = 1; s <= 4; ++s) {
      // Planned sides sit in columns 4 to 7 of row k, measured ones in columns 1 to 4 of row 2k -
      // 1.
      const FigureValue planned = grids.PlannedValue(k, s + 3), measured = grids.MeasuredValue(2 * k - 1, s);
      pv[s] = planned.Number;
      mv[s] = measured.Given ? measured.Number : planned.Number;
    }
    // The planned sides alone choose the shape, and the measured row is computed with the same
    // one, so both rows of a pair use the same kind of formula.
    const int kind = grids.PlannedValue(k, 7).Given ? Trapezoid : (pv[2] == 0 || pv[3] == 0) ? RightTriangle : Triangle;
    out.Measured.push_back(ComputeRow(kind, mv, unitFactor, dd, ad).Row);
    const RowResult p = ComputeRow(kind, pv, unitFactor, dd, ad);
    out.Planned.push_back(p.Row);

    // Columns grow to the widest planned text plus trailing blanks as padding; measured texts do
    // not widen them.
    auto widen = [&](float& w, const std::string& text) { w = std::max(w, measure(text, h)); };
    if (titles.ShowSides)
      for (int s = 1; s <= 4; ++s) widen(out.Widths[2], CalSub::FormatFixed(pv[s], dd) + "   ");
    if (titles.ShowFormula) widen(out.Widths[3], p.Row.Formula + "    ");
    widen(out.Widths[4], p.Row.AreaText + "    ");
  }
  out.Widths[1] = measure(titles.No + " ", h);
  return out;
}

TableLayout PlannedAreaTable(const AreaTableContents& t, const AreaTableTitles& titles, float x0, float y0, float h,
                             int n) {
  TableLayout out;
  const float r = 1.4f * h;
  // Title, n - 1 figures and the total make n + 1 rows. With h = 10 and n = 3, r is 14, yL lies 42
  // below y0 and yB 57.4.
  const float yB = y0 - (n + 1) * r - 0.1f * r, yL = y0 - n * r;
  std::vector<float> horizontal;
  for (int i = 1; i <= n; ++i) horizontal.push_back(y0 - i * r);
  // Together with the last line of the loop this forms the double rule over the total.
  horizontal.push_back(y0 - n * r - 0.1f * r);
  AddRules(out, t, titles, x0, y0, yB, yL, horizontal);

  const Edges e = EdgesOf(t, x0);
  AddTitles(out, e, titles, y0 - r + 0.1f * r);
  double sum = 0;
  // Stops at the shorter of the two counts; if n allows more figures than there are rows, the
  // remaining lines stay empty.
  for (int k = 1; k <= n - 1 && k <= static_cast<int>(t.Planned.size()); ++k) {
    const AreaTableRow& row = t.Planned[k - 1];
    const float y = y0 - (k + 1) * r + 0.1f * r;
    Centre(out, e.x0, e.no, y, std::to_string(k));
    if (titles.ShowSides)
      for (int i = 0; i < 3; ++i) Right(out, e.sides[i], y, row.Sides[i]);
    if (titles.ShowFormula) Centre(out, e.sides[2], e.formula, y, row.Formula);
    Right(out, e.right, y, row.AreaText);
    // Adds the printed areas, so the total agrees with the column: 1.234 twice at two decimals
    // gives 2.46, not 2.47.
    sum += CellNumber(row.AreaText);
  }
  // Midway between the left edge and the end of the formula column, whether or not the side and
  // formula columns are shown.
  const float xTotal = x0 + (t.Widths[1] + 3 * t.Widths[2] + t.Widths[3]) / 2;
  out.Texts.push_back({xTotal, y0 - (n + 1) * r + 0.1f * r, titles.Total, true, false});
  Right(out, e.right, y0 - (n + 1) * r, CalSub::FormatFixed(sum, t.AreaDecimals));
  return out;
}

TableLayout MeasuredAreaTable(const AreaTableContents& t, const AreaTableTitles& titles, float x0, float y0, float h,
                              int n) {
  TableLayout out;
  const float r = 1.4f * h;
  // One title row, two rows for each of the n - 1 figures and two for the totals: 2n + 1 rows, or
  // 7 for n = 3.
  const float yB = y0 - (2 * n + 1) * r - 0.1f * r, yL = y0 - (2 * n - 1) * r;
  std::vector<float> horizontal{y0 - r};
  for (int k = 1; k <= n - 1; ++k) horizontal.push_back(y0 - (2 * k + 1) * r);
  horizontal.push_back(y0 - (2 * n - 1) * r - 0.1f * r);
  // The second line of the double rule over the totals.
  horizontal.push_back(y0 - (2 * n - 1) * r - 0.2f * r);
  AddRules(out, t, titles, x0, y0, yB, yL, horizontal);

  const Edges e = EdgesOf(t, x0);
  AddTitles(out, e, titles, y0 - 0.9f * r);
  const float xTotal = x0 + (t.Widths[1] + 3 * t.Widths[2] + t.Widths[3]) / 2;
  out.Texts.push_back({xTotal, y0 - 2 * n * r - 0.5f * r, titles.Total, true, false});
  // ComputeAreaTable adds to Planned and Measured in the same pass, so the planned count bounds
  // both lists.
  const int figures = std::min<int>(n - 1, static_cast<int>(t.Planned.size()));
  for (int k = 1; k <= figures; ++k) Centre(out, e.x0, e.no, y0 - (2 * k + 0.4f) * r, std::to_string(k));
  double measuredSum = 0, plannedSum = 0;
  for (int k = 1; k <= figures; ++k) {
    const AreaTableRow &m = t.Measured[k - 1], &p = t.Planned[k - 1];
    // The line between the two rows of figure k, measured above and planned below; each baseline
    // lies 0.1 r over the bottom of its row.
    const float b = y0 - 2 * k * r;
    if (titles.ShowSides)
      for (int i = 0; i < 3; ++i) {
        Right(out, e.sides[i], b + 0.1f * r, m.Sides[i], true);
        Right(out, e.sides[i], b - 0.9f * r, p.Sides[i]);
      }
    if (titles.ShowFormula) {
      // Both rows then hold the same word, so it is written once, between them.
      if (m.Formula == "ヘロン") {
        Centre(out, e.sides[2], e.formula, b - 0.5f * r, "ヘロン");
      } else {
        Centre(out, e.sides[2], e.formula, b + 0.1f * r, m.Formula, true);
        Centre(out, e.sides[2], e.formula, b - 0.9f * r, p.Formula);
      }
    }
    Right(out, e.right, b + 0.1f * r, m.AreaText, true);
    Right(out, e.right, b - 0.9f * r, p.AreaText);
    measuredSum += CellNumber(m.AreaText);
    plannedSum += CellNumber(p.AreaText);
  }
  Right(out, e.right, y0 - 2 * n * r, CalSub::FormatFixed(measuredSum, t.AreaDecimals), true);
  Right(out, e.right, y0 - (2 * n + 1) * r, CalSub::FormatFixed(plannedSum, t.AreaDecimals));
  return out;
}

float PreviewHeight(bool measured, float h, int n) {
  // Counts rows for the chosen table; the result is negative because the tables run downwards from
  // y0. A planned table with h = 10 and n = 3 gives -57.
  const int m = measured ? 2 * n : n + 1;
  return -static_cast<float>(m) * h * 1.4f - 0.1f * h;
}

}  // namespace Helon
}  // namespace Tessaly
