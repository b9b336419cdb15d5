// The entry of the benchmarks that draw: a QApplication on the offscreen
// platform around Google Benchmark's run, or one first action of a bench
// when the process was started for it.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "first_in_process.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (int code = 0; bench::RunFirstActionIfAsked(argc, argv, &code)) return code;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
