// The DXF import (both passes) of a generated drawing of about 20000
// entities, beside reading the file's bytes in one call (the floor no reader
// can beat; "x_floor" is the ratio to it) and beside Debian's python3-ezdxf
// reading the same file ("ezdxf_ms", "x_ezdxf": ezdxf's time over ours).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/app_path.h"
#include "tessaly/store/cad_store.h"
#include "common/cp932.h"
#include "tessaly/store/dxf_load.h"
#include "tessaly/store/dxf_scan.h"
#include "tessaly/store/layer_list.h"
#include "common/path_util.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Pair(std::string& out, int code, const std::string& value) {
  out += std::to_string(code);
  out += "\r\n";
  out += value;
  out += "\r\n";
}
void Number(std::string& out, int code, double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  Pair(out, code, buf);
}

// An R12 file of 12500 lines, 2000 circles, 2000 arcs, 1000 three-vertex polylines, 300
// insertions of a five-line block and 1900 texts: 19700 DXF entities that
// fill the store to 20000 entities and 1900 texts, on 20 layers, a third of
// them and every text in Japanese.
std::string GeneratedDxf() {
  std::string s;
  auto layer = [](int i) {
    return cp932::FromUtf8(i % 3 == 0 ? "外形線" + std::to_string(i % 20) : "LAYER-" + std::to_string(i % 20));
  };
  Pair(s, 0, "SECTION");
  Pair(s, 2, "HEADER");
  Pair(s, 9, "$ACADVER");
  Pair(s, 1, "AC1009");
  Pair(s, 0, "ENDSEC");
  Pair(s, 0, "SECTION");
  Pair(s, 2, "BLOCKS");
  Pair(s, 0, "BLOCK");
  Pair(s, 8, "0");
  Pair(s, 2, "FRAME");
  Pair(s, 70, "0");
  Number(s, 10, 0);
  Number(s, 20, 0);
  for (int k = 0; k < 5; ++k) {
    Pair(s, 0, "LINE");
    Pair(s, 8, "0");
    Number(s, 10, k);
    Number(s, 20, 0);
    Number(s, 11, k);
    Number(s, 21, 10);
  }
  Pair(s, 0, "ENDBLK");
  Pair(s, 0, "ENDSEC");
  Pair(s, 0, "SECTION");
  Pair(s, 2, "ENTITIES");
  for (int i = 0; i < 12500; ++i) {
    Pair(s, 0, "LINE");
    Pair(s, 8, layer(i));
    Pair(s, 62, std::to_string(1 + i % 16));
    Number(s, 10, i * 0.5);
    Number(s, 20, i * 0.25);
    Number(s, 30, 0);
    Number(s, 11, i * 0.5 + 100);
    Number(s, 21, i * 0.25 + 50);
    Number(s, 31, 0);
  }
  for (int i = 0; i < 2000; ++i) {
    Pair(s, 0, "CIRCLE");
    Pair(s, 8, layer(i));
    Number(s, 10, i);
    Number(s, 20, -i);
    Number(s, 40, 5 + i % 7);
    Pair(s, 0, "ARC");
    Pair(s, 8, layer(i));
    Number(s, 10, -i);
    Number(s, 20, i);
    Number(s, 40, 3 + i % 5);
    Number(s, 50, i % 360);
    Number(s, 51, (i + 90) % 360);
  }
  for (int i = 0; i < 1000; ++i) {
    Pair(s, 0, "POLYLINE");
    Pair(s, 8, layer(i));
    Pair(s, 66, "1");
    Number(s, 10, 0);
    Number(s, 20, 0);
    const double vertices[3][3] = {{double(i), 0, i % 2 ? 0.5 : 0}, {i + 10.0, 0, 0}, {i + 10.0, 10, 0}};
    for (const auto& v : vertices) {
      Pair(s, 0, "VERTEX");
      Pair(s, 8, layer(i));
      Number(s, 10, v[0]);
      Number(s, 20, v[1]);
      if (v[2] != 0) Number(s, 42, v[2]);
    }
    Pair(s, 0, "SEQEND");
    Pair(s, 8, layer(i));
  }
  for (int i = 0; i < 300; ++i) {
    Pair(s, 0, "INSERT");
    Pair(s, 8, layer(i));
    Pair(s, 2, "FRAME");
    Number(s, 10, i * 20);
    Number(s, 20, 500);
    Number(s, 50, i % 4 * 90);
  }
  for (int i = 0; i < 1900; ++i) {
    Pair(s, 0, "TEXT");
    Pair(s, 8, cp932::FromUtf8("文字"));
    Number(s, 10, i);
    Number(s, 20, i * 2);
    Number(s, 40, 3.5);
    Number(s, 50, i % 360);
    Pair(s, 1, cp932::FromUtf8("擁壁工 延長" + std::to_string(i) + "m"));
  }
  Pair(s, 0, "ENDSEC");
  Pair(s, 0, "EOF");
  return s;
}

struct Workspace {
  QTemporaryDir dir;
  std::string dxf, scan;
  std::size_t bytes = 0;
  Workspace() {
    ::setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1);
    AppPath = dir.path().toStdString() + "/";
    std::filesystem::create_directories(AppPath + "Temp");
    dxf = AppPath + "Big.dxf";
    scan = AppPath + "Temp\\Dxf.dat";
    const std::string text = GeneratedDxf();
    bytes = text.size();
    pathutil::WriteFileAtomic(dxf, text);
  }
};

Workspace& Ws() {
  static Workspace ws;
  return ws;
}

bool Import() {
  Cad::EntityCount = Cad::TextCount = 0;
  Cad::UseStandInLayerList({"0"});
  Cad::Layers[1].Name = "0";
  return CNV::ScanDxf(Ws().dxf, Ws().scan) && CNV::LoadDxfData(Ws().scan);
}

void ReadInOneCall(const std::string& path, std::string& buf) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  const std::size_t n = std::fread(buf.data(), 1, buf.size(), f);
  std::fclose(f);
  benchmark::DoNotOptimize(n);
}

// ezdxf's best of three reads of the file, timed inside the interpreter so
// that its start-up is not counted; 0 when python3-ezdxf is missing or
// cannot read the file.
double EzdxfSeconds() {
  static const double seconds = [] {
    // QProcess wants an application object.
    static int argc = 1;
    static char name[] = "dxf_import_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const char* script =
        "import sys, time, ezdxf\n"
        "best = None\n"
        "for _ in range(3):\n"
        "    t = time.perf_counter(); ezdxf.readfile(sys.argv[1], encoding='cp932')\n"
        "    d = time.perf_counter() - t; best = d if best is None or d < best else best\n"
        "print(best)\n";
    for (const char* python : {"/usr/bin/python3", "python3"}) {
      QProcess p;
      p.start(python, {"-c", script, QString::fromStdString(Ws().dxf)});
      if (p.waitForFinished(300000) && p.exitCode() == 0) return p.readAllStandardOutput().trimmed().toDouble();
    }
    return 0.0;
  }();
  return seconds;
}

void BM_DxfImport(benchmark::State& state) {
  Workspace& ws = Ws();
  std::string buf(ws.bytes, '\0');
  double floorTotal = 0, opTotal = 0;
  bool ok = true;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ReadInOneCall(ws.dxf, buf);
    const auto t1 = Clock::now();
    ok = Import() && ok;
    const auto t2 = Clock::now();
    floorTotal += Seconds(t1 - t0);
    opTotal += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  if (!ok || Cad::EntityCount != 20000 || Cad::TextCount != 1900) {
    state.SkipWithError("the drawing was not imported whole");
    return;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["entities"] = Cad::EntityCount;
  state.counters["x_floor"] = floorTotal > 0 ? opTotal / floorTotal : 0;
  state.counters["floor_us"] = floorTotal / n * 1e6;
  if (const double ezdxf = EzdxfSeconds(); ezdxf > 0) {
    state.counters["ezdxf_ms"] = ezdxf * 1e3;
    state.counters["x_ezdxf"] = ezdxf / (opTotal / n);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ws.bytes));
}
BENCHMARK(BM_DxfImport)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first pass alone, the DXF text into the intermediate file.
void BM_DxfScanOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CNV::ScanDxf(Ws().dxf, Ws().scan));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Ws().bytes));
}
BENCHMARK(BM_DxfScanOnly)->Unit(benchmark::kMillisecond);

// ezdxf reading the same file, as its own timing says.
void BM_EzdxfRead(benchmark::State& state) {
  const double seconds = EzdxfSeconds();
  if (seconds <= 0) {
    state.SkipWithError("python3-ezdxf is missing or could not read the file");
    return;
  }
  for (auto _ : state) state.SetIterationTime(seconds);
}
BENCHMARK(BM_EzdxfRead)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
