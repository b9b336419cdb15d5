// The development tool's batch run (layout and output of a chain of
// triangles) beside the same number of entities added by Cad::AddEntity;
// the counter "entities" shows how many the capped store took.
#include <benchmark/benchmark.h>

#include <string>

#include "tessaly/development/development_run.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/store_ops.h"

namespace Tessaly {
namespace {

// A strip of equilateral triangles along +X: each stands on side 2 of the
// one before, every even one from the fourth on side 3.
Helon::FigureGrids Strip(int n) {
  Helon::FigureGrids g;
  g.SetUp(n);
  g.MaxNoText = std::to_string(n);
  for (int f = 1; f <= n; ++f) {
    const bool first = f == 1;
    const std::string side = first ? "0" : (f >= 4 && f % 2 == 0) ? "3" : "2";
    const std::string cells[] = {first ? "0" : std::to_string(f - 1), side, "", "2", "2", "2",
                                 "", "", "0", "0", "20000", "0"};
    for (int c = 1; c <= 12; ++c) g.SetPlannedCell(f, c, cells[c - 1]);
  }
  return g;
}

void BM_BatchLayoutAndOutput(benchmark::State& state) {
  Helon::DevelopmentSession s;
  s.Units.UnitFactor = 1000;
  s.Units.DimDecimals = 3;  // sides told apart to the millimetre, so every new side is dimensioned
  s.Grids = Strip(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Cad::ResetStore();
    if (!Helon::DrawAllFigures(s, false)) state.SkipWithError("run refused");
    benchmark::DoNotOptimize(Cad::EntityCount);
  }
  state.counters["entities"] = Cad::EntityCount;
  state.counters["texts"] = Cad::TextCount;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BatchLayoutAndOutput)->Arg(625)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(9999)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The same entities (three segments and a circle per figure, as many as
// the store takes) through Cad::AddEntity alone.
void BM_AddEntityFill(benchmark::State& state) {
  const int figures = static_cast<int>(state.range(0));
  const Cad::ItemProperties props = Cad::CurrentProperties();
  for (auto _ : state) {
    Cad::ResetStore();
    for (int f = 0; f < figures && Cad::EntityCount < Cad::InputEntityLimit; ++f) {
      const float x = float(f) * 10;
      Cad::AddEntity(EntityKind::PolylineSegment, props, x, 0, x + 10, 0, 1, 0);
      Cad::AddEntity(EntityKind::PolylineSegment, props, x + 10, 0, x + 5, 8, 2, 0);
      Cad::AddEntity(EntityKind::PolylineSegment, props, x + 5, 8, x, 0, 3, 0);
      Cad::AddEntity(EntityKind::Circle, props, x + 5, 3, 2.5f, 0, 0, 0);
    }
    benchmark::DoNotOptimize(Cad::EntityCount);
  }
  state.counters["entities"] = Cad::EntityCount;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddEntityFill)->Arg(625)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(9999)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tessaly
