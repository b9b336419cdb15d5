// The benches' rounds against a floor: each round times the floor and then
// the operation, and the run reports the operation's time, its ratio to the
// floor ("x_floor") and the floor's own time per round ("floor_us").
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// `prepare` runs before each round, outside both timings.
template <class Floor, class Op, class Prepare>
void AgainstFloor(benchmark::State& state, Floor floor, Op op, Prepare prepare) {
  double floorTotal = 0, opTotal = 0;
  for (auto _ : state) {
    prepare();
    const auto t0 = Clock::now();
    floor();
    const auto t1 = Clock::now();
    op();
    const auto t2 = Clock::now();
    floorTotal += Seconds(t1 - t0);
    opTotal += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  state.counters["x_floor"] = floorTotal > 0 ? opTotal / floorTotal : 0;
  state.counters["floor_us"] = state.iterations() ? floorTotal / double(state.iterations()) * 1e6 : 0;
}

template <class Floor, class Op>
void AgainstFloor(benchmark::State& state, Floor floor, Op op) {
  AgainstFloor(state, floor, op, [] {});
}

}  // namespace bench
