// The first action of a fresh process, as a user meets it after a start: a
// bench names its actions; the bench started again with --once=NAME sets up,
// times that one action alone and prints its seconds; FirstAgainstFloor
// starts such processes in turns for the floor and the operation and reports
// the ratio ("x_floor") beside the first times ("first_ms", "floor_first_ms").
#pragma once

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace bench {

struct FirstAction {
  std::function<void()> setUp;  // not timed
  std::function<void()> act;    // timed
};

inline std::map<std::string, FirstAction>& FirstActions() {
  static std::map<std::string, FirstAction> actions;
  return actions;
}

struct NameFirstAction {
  NameFirstAction(const char* name, std::function<void()> setUp, std::function<void()> act) {
    FirstActions()[name] = {std::move(setUp), std::move(act)};
  }
};

// Called first by the benches' main: true when this process is one first
// action, which has then run and printed its seconds (or failed with 2).
inline bool RunFirstActionIfAsked(int argc, char** argv, int* exitCode) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--once=", 7) != 0) continue;
    const auto it = FirstActions().find(argv[i] + 7);
    if (it == FirstActions().end()) {
      *exitCode = 2;
      return true;
    }
    if (it->second.setUp) it->second.setUp();
    const auto t0 = std::chrono::steady_clock::now();
    it->second.act();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%.9f\n", s);
    std::fflush(stdout);
    *exitCode = 0;
    return true;
  }
  return false;
}

// Seconds of the named first action in a fresh copy of this bench; below 0 when it failed.
inline double FirstInFreshProcess(const std::string& name) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QStringLiteral("/proc/self/exe"), {QString::fromStdString("--once=" + name)});
  if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
  bool ok = false;
  const double s = QString::fromUtf8(p.readAllStandardOutput()).trimmed().section('\n', -1).toDouble(&ok);
  return ok ? s : -1;
}

inline void FirstAgainstFloor(benchmark::State& state, const std::string& floorName, const std::string& opName) {
  double floorTotal = 0, opTotal = 0;
  for (auto _ : state) {
    const double f = FirstInFreshProcess(floorName), o = FirstInFreshProcess(opName);
    if (f < 0 || o < 0) {
      state.SkipWithError("a first action failed in its process");
      return;
    }
    floorTotal += f;
    opTotal += o;
    state.SetIterationTime(o);
  }
  const double n = double(state.iterations());
  state.counters["x_floor"] = floorTotal > 0 ? opTotal / floorTotal : 0;
  state.counters["first_ms"] = n ? opTotal / n * 1e3 : 0;
  state.counters["floor_first_ms"] = n ? floorTotal / n * 1e3 : 0;
}

}  // namespace bench
