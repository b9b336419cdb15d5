// The trim of rectangles, polyline chains and ellipses as vertex lists: the
// piece around the pick between the nearest crossings on either side goes,
// and what is left replaces the figure as open chains or a line.
#include <algorithm>
#include <cmath>

#include "tessaly/engine/boundary_shapes.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/geometry.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/engine/trim.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

constexpr float kNoEdge = 999999.0f;
constexpr float kEndGap = 1.0f;

bool OnEdge(PlanePoint a, PlanePoint b, PlanePoint p) { return PointOnSegment(a.x, a.y, b.x, b.y, p.x, p.y); }

// The nearest crossing at or after the reference on the first edge of
// `ring` (reference F) or of the edges after it (reference their start),
// edge by edge round the ring and back onto the first edge; -1 for none.
int SearchRingAfter(const PointList& ring, PlanePoint f, const PointList& crossings) {
  const std::size_t n = ring.size();
  for (std::size_t e = 0; e <= n; ++e) {
    const PlanePoint a = ring[e % n], b = ring[(e + 1) % n];
    const PlanePoint ref = e == 0 ? f : a;
    float best = Distance(a, b) + 1.0f;
    int found = -1;
    for (std::size_t j = 0; j < crossings.size(); ++j)
      if (NearestPointAfter(a.x, a.y, b.x, b.y, ref.x, ref.y, crossings[j].x, crossings[j].y, best))
        found = static_cast<int>(j);
    if (found >= 0) return found;
  }
  return -1;
}

// The kept part of a ring (without its repeated vertex) whose edge e holds
// the pick's foot f: counter-clockwise from the forward crossing to the
// backward one; empty when there is nothing to cut.
PointList RingPiece(const PointList& ring, std::size_t e, PlanePoint f, const PointList& crossings) {
  const std::size_t n = ring.size();
  PointList t(n);
  for (std::size_t k = 0; k < n; ++k) t[k] = ring[(e + k) % n];
  PointList back{t[1], t[0]};
  for (std::size_t k = n - 1; k >= 2; --k) back.push_back(t[k]);
  const int fi = SearchRingAfter(t, f, crossings);
  const int bi = SearchRingAfter(back, f, crossings);
  if (fi < 0 || bi < 0) return {};
  const PlanePoint fwd = crossings[fi], bwd = crossings[bi];
  if (OnEdge(t[0], t[1], fwd) && OnEdge(t[0], t[1], bwd) && OnEdge(fwd, bwd, f)) {
    PointList kept{fwd};
    for (std::size_t k = 1; k < n; ++k) kept.push_back(t[k]);
    kept.push_back(t[0]);
    kept.push_back(bwd);
    return kept;
  }
  std::size_t l = 0;
  while (l < n && !OnEdge(t[l], t[(l + 1) % n], fwd)) ++l;
  if (l == n) return {};  // the crossing sits on no edge once rounded
  PointList kept{fwd};
  // One turn at most: a backward crossing on no edge keeps nothing.
  for (std::size_t steps = 0; !OnEdge(t[l], t[(l + 1) % n], bwd); ++steps) {
    if (steps == n) return {};
    l = (l + 1) % n;
    kept.push_back(t[l]);
  }
  kept.push_back(bwd);
  return kept;
}

// The first edge from `from` on that holds p; -1 for none.
int EdgeHolding(const PointList& t, std::size_t from, PlanePoint p) {
  for (std::size_t q = from; q + 1 < t.size(); ++q)
    if (OnEdge(t[q], t[q + 1], p)) return static_cast<int>(q);
  return -1;
}

// The parts of an open chain left after the piece around the pick on edge e.
std::vector<PointList> ChainPieces(const PointList& t, std::size_t e, PlanePoint f, const PointList& crossings) {
  const std::size_t n = t.size();
  auto search = [&](std::size_t q, bool before, PlanePoint ref) {
    const PlanePoint a = t[q], b = t[q + 1];
    float best = Distance(a, b) + 1.0f;
    int found = -1;
    for (std::size_t j = 0; j < crossings.size(); ++j) {
      const PlanePoint c = crossings[j];
      if (before ? NearestPointBefore(a.x, a.y, b.x, b.y, ref.x, ref.y, c.x, c.y, best)
                 : NearestPointAfter(a.x, a.y, b.x, b.y, ref.x, ref.y, c.x, c.y, best))
        found = static_cast<int>(j);
    }
    return found;
  };
  int bi = -1, fi = -1;
  for (std::size_t q = e + 1; q-- > 0 && bi < 0;) bi = search(q, true, q == e ? f : t[q + 1]);
  for (std::size_t q = e; q + 1 < n && fi < 0; ++q) fi = search(q, false, q == e ? f : t[q]);
  if (bi >= 0 && fi >= 0) {
    if (Distance(crossings[bi], t.front()) < kEndGap) bi = -1;
    if (Distance(crossings[fi], t.back()) < kEndGap) fi = -1;
  }
  std::vector<PointList> pieces;
  int h = 0;
  if (bi >= 0) {
    h = EdgeHolding(t, 0, crossings[bi]);
    if (h < 0) return {};
    PointList piece(t.begin(), t.begin() + h + 1);
    piece.push_back(crossings[bi]);
    pieces.push_back(std::move(piece));
  }
  if (fi >= 0) {
    const int c = EdgeHolding(t, static_cast<std::size_t>(h), crossings[fi]);
    if (c < 0) return {};
    PointList piece{crossings[fi]};
    piece.insert(piece.end(), t.begin() + c + 1, t.end());
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// The records a removal takes: a chain from its segment on, as the deletion counts them.
int RecordsRemoved(i16 index) {
  if (Entities[index].Kind != EntityKind::PolylineSegment) return 1;
  int i = index;
  while (i + 1 <= EntityCount && Entities[i + 1].Kind == EntityKind::PolylineSegment &&
         EntityGeom[i + 1].X3 == EntityGeom[i].X3 + 1.0f)
    ++i;
  return i - index + 1;
}

int EntitiesAppended(const std::vector<PointList>& pieces) {
  int count = 0;
  for (const PointList& p : pieces) {
    if (p.size() == 2)
      count += std::hypot(double(p[0].x) - p[1].x, double(p[0].y) - p[1].y) > 1 ? 1 : 0;
    else if (p.size() > 2)
      count += static_cast<int>(p.size()) - 1;
  }
  return count;
}

// Replaces the figure by the pieces, each a line or an open chain in the
// figure's colour.
void StorePieces(i16 index, const std::vector<PointList>& pieces) {
  if (!PiecesFit(RecordsRemoved(index), EntitiesAppended(pieces))) return;
  ItemProperties props = CurrentProperties();
  props.color = Entities[index].Color;
  ApplyTrimResult(0, index, 0, 0, 0, 0, 0, 0);
  for (const PointList& p : pieces) {
    const i16 first = static_cast<i16>(EntityCount + 1);
    if (p.size() == 2) {
      AddEntity(EntityKind::Line, props, p[0].x, p[0].y, p[1].x, p[1].y, 0, 0);
    } else {
      for (std::size_t j = 0; j + 1 < p.size(); ++j)
        AddEntity(EntityKind::PolylineSegment, props, p[j].x, p[j].y, p[j + 1].x, p[j + 1].y,
                  static_cast<float>(j + 1), 0);
    }
    if (EntityCount >= first) DrawEntity(first, props.color, 1, "");
  }
}

}  // namespace

void MakeCounterClockwise(PointList& ring) {
  const std::size_t n = ring.size();
  if (n < 3) return;
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i)
    sum += (double(ring[i].x) - ring[(i + 2) % n].x) * (double(ring[(i + 1) % n].y) - ring[0].y);
  if (sum < 0) std::reverse(ring.begin(), ring.end());
}

void TrimOutline(i16 index, PointList t, bool closed, const PointList& crossings, PlanePoint pick) {
  if (index < 1 || index > EntityCount || t.size() < 2) return;
  if (closed) {
    if (crossings.size() < 2 || t.size() < 4) return;
    t.pop_back();
    MakeCounterClockwise(t);
    t.push_back(t.front());
  } else if (crossings.empty()) {
    return;
  }
  int e = -1;
  float best = kNoEdge;
  PlanePoint f;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    const float len = Distance(t[i], t[i + 1]);
    if (!(len > 0)) continue;  // a repeated vertex has no line to pick
    const float ux = (t[i + 1].x - t[i].x) / len, uy = (t[i + 1].y - t[i].y) / len;
    const float vx = -uy, vy = ux;
    const float base = vx * t[i].x + vy * t[i].y;
    const float d = std::fabs(base - (vx * pick.x + vy * pick.y));
    if (d < best) {
      best = d;
      e = static_cast<int>(i);
      const float along = ux * pick.x + uy * pick.y;
      f = {ux * along + vx * base, uy * along + vy * base};
    }
  }
  if (e < 0) return;
  std::vector<PointList> pieces;
  if (closed) {
    t.pop_back();
    PointList kept = RingPiece(t, static_cast<std::size_t>(e), f, crossings);
    if (kept.size() >= 2) pieces.push_back(std::move(kept));
  } else {
    pieces = ChainPieces(t, static_cast<std::size_t>(e), f, crossings);
  }
  if (!pieces.empty()) StorePieces(index, pieces);
}

}  // namespace Cad
}  // namespace Tessaly
