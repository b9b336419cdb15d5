// The DXF import (both passes) of a generated drawing of about 20000
// entities, of the bench set (drawings shaped as other programs write them,
// R12 to R2018, written by python3-ezdxf at start: dxf_bench_set.py), and of
// a DXF file named on the command line besides them, each
// round timed side by side with the floor (reading the file's bytes in one
// call, "x_floor"), with Debian's libdxflib reading the same file through
// callbacks that only count ("x_dxflib": our time over its time) and, in its
// own benchmark, with python3-ezdxf reading it in a whole process of its own
// ("x_ezdxf": ezdxf's time over our import; "x_ezdxf_process": over our
// import run as a whole process, dxf_import_once). The sides take turns in
// every round.
//   dxf_import_bench [benchmark flags] [FILE.dxf]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef QUENDRA_HAVE_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

#include "against_floor.h"
#include "common/app_path.h"
#include "tessaly/store/cad_store.h"
#include "common/cp932.h"
#include "tessaly/store/dxf_load.h"
#include "tessaly/store/dxf_scan.h"
#include "tessaly/store/layer_table.h"
#include "common/path_util.h"

namespace Tessaly {
namespace {

using bench::Clock;
using bench::Seconds;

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
  // A Japanese drawing names its code page, so a reader needs no hint.
  Pair(s, 9, "$DWGCODEPAGE");
  Pair(s, 3, "ANSI_932");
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

// The bench set's files, written by ezdxf into `folder`; none when
// python3-ezdxf is missing (the bench then says so and goes on without).
std::vector<std::string> WriteBenchSet(const std::string& folder) {
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    QProcess p;
    p.start(python, {QUENDRA_DXF_SET_SCRIPT, QString::fromStdString(folder)});
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) continue;
    std::vector<std::string> files;
    for (const QString& line : QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
      files.push_back(line.trimmed().toStdString());
    return files;
  }
  std::fprintf(stderr, "dxf_import_bench: python3-ezdxf could not write the bench set\n");
  return {};
}

struct Workspace {
  QTemporaryDir dir;
  std::string generated, scan;
  std::vector<std::string> set;
  Workspace() {
    ::setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1);
    AppPath = dir.path().toStdString() + "/";
    std::filesystem::create_directories(AppPath + "Temp");
    generated = AppPath + "Big.dxf";
    scan = AppPath + "Temp\\Dxf.dat";
    pathutil::WriteFileAtomic(generated, GeneratedDxf());
    set = WriteBenchSet(AppPath + "Set");
  }
};

Workspace& Ws() {
  static Workspace ws;
  return ws;
}

bool Import(const std::string& dxf) {
  Cad::EntityCount = Cad::TextCount = 0;
  Cad::DrawingLayers.Reset({"0"});
  Cad::Layers[1].Name = "0";
  return CNV::ScanDxf(dxf, Ws().scan) && CNV::LoadDxfData(Ws().scan);
}

std::size_t FileBytes(const std::string& path) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(path, ec);
  return ec ? 0 : std::size_t(n);
}

void ReadInOneCall(const std::string& path, std::string& buf) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  const std::size_t n = std::fread(buf.data(), 1, buf.size(), f);
  std::fclose(f);
  benchmark::DoNotOptimize(n);
}

#ifdef QUENDRA_HAVE_DXFLIB
// Counts what libdxflib hands on and keeps nothing: the least any reader of
// it could do.
class Counter : public DL_CreationAdapter {
 public:
  long n = 0;
  void addLine(const DL_LineData&) override { ++n; }
  void addArc(const DL_ArcData&) override { ++n; }
  void addCircle(const DL_CircleData&) override { ++n; }
  void addEllipse(const DL_EllipseData&) override { ++n; }
  void addPolyline(const DL_PolylineData&) override { ++n; }
  void addVertex(const DL_VertexData&) override { ++n; }
  void addSolid(const DL_SolidData&) override { ++n; }
  void addText(const DL_TextData&) override { ++n; }
  void addMText(const DL_MTextData&) override { ++n; }
  void addInsert(const DL_InsertData&) override { ++n; }
};

bool DxflibRead(const std::string& path) {
  Counter counter;
  DL_Dxf dxf;
  const bool ok = dxf.in(path, &counter);
  benchmark::DoNotOptimize(counter.n);
  return ok;
}
#endif

// Each round times the floor, our import and libdxflib's read of the same
// file, one after the other.
void BM_DxfImport(benchmark::State& state, const std::string& path, bool generated) {
  const std::size_t bytes = FileBytes(path);
  if (bytes == 0) {
    state.SkipWithError("the file cannot be read");
    return;
  }
  std::string buf(bytes, '\0');
  double floorTotal = 0, opTotal = 0, dxflibTotal = 0;
  bool ok = true, dxflibOk = true;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ReadInOneCall(path, buf);
    const auto t1 = Clock::now();
    ok = Import(path) && ok;
    const auto t2 = Clock::now();
#ifdef QUENDRA_HAVE_DXFLIB
    dxflibOk = DxflibRead(path) && dxflibOk;
#endif
    const auto t3 = Clock::now();
    floorTotal += Seconds(t1 - t0);
    opTotal += Seconds(t2 - t1);
    dxflibTotal += Seconds(t3 - t2);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  if (!ok || (generated && (Cad::EntityCount != 20000 || Cad::TextCount != 1900))) {
    state.SkipWithError("the drawing was not imported whole");
    return;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["entities"] = Cad::EntityCount;
  state.counters["texts"] = Cad::TextCount;
  state.counters["x_floor"] = floorTotal > 0 ? opTotal / floorTotal : 0;
  state.counters["floor_us"] = floorTotal / n * 1e6;
#ifdef QUENDRA_HAVE_DXFLIB
  if (dxflibOk && dxflibTotal > 0) {
    state.counters["dxflib_ms"] = dxflibTotal / n * 1e3;
    state.counters["x_dxflib"] = opTotal / dxflibTotal;
  }
#endif
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// One whole process's seconds, start-up and exit included; negative when
// the program is missing or fails.
double ProcessSeconds(const QString& program, const QStringList& args) {
  QProcess p;
  const auto t0 = Clock::now();
  p.start(program, args);
  if (p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
    return Seconds(Clock::now() - t0);
  return -1;
}

// One whole ezdxf process reading the file (start-up, the module's import
// and the read); a negative answer when python3-ezdxf is missing or fails.
double EzdxfProcessSeconds(const std::string& path) {
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    const double s = ProcessSeconds(python, {"-c", "import sys, ezdxf; ezdxf.readfile(sys.argv[1])",
                                             QString::fromStdString(path)});
    if (s > 0) return s;
  }
  return -1;
}

// Our import as a whole process too: the one-import driver built beside this bench.
double OursProcessSeconds(const std::string& path) {
  return ProcessSeconds(QCoreApplication::applicationDirPath() + "/dxf_import_once", {QString::fromStdString(path)});
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Rounds of our import, in this process and as a process of its own, and a
// whole ezdxf process, taking turns. "x_ezdxf" is ezdxf's process over our
// import alone; "x_ezdxf_process" is process over process, start-up and all.
// Each is the median of the rounds' own ratios.
void BM_EzdxfSide(benchmark::State& state, const std::string& path) {
  std::vector<double> ratios, processRatios;
  double ours = 0, oursProcess = 0, theirs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool ok = Import(path);
    const double op = Seconds(Clock::now() - t0);
    const double ezdxf = ok ? EzdxfProcessSeconds(path) : -1;
    if (ezdxf <= 0) {
      state.SkipWithError(ok ? "python3-ezdxf is missing or could not read the file" : "the import failed");
      return;
    }
    const double process = OursProcessSeconds(path);
    if (process <= 0) {
      state.SkipWithError("dxf_import_once is missing or could not import the file");
      return;
    }
    ours += op;
    oursProcess += process;
    theirs += ezdxf;
    ratios.push_back(ezdxf / op);
    processRatios.push_back(ezdxf / process);
    state.SetIterationTime(op);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ezdxf_ms"] = theirs / n * 1e3;
  state.counters["ours_ms"] = ours / n * 1e3;
  state.counters["ours_process_ms"] = oursProcess / n * 1e3;
  state.counters["x_ezdxf"] = Median(ratios);
  state.counters["x_ezdxf_process"] = Median(processRatios);
}

void Register(const std::string& name, const std::string& path, bool generated) {
  benchmark::RegisterBenchmark(("BM_DxfImport/" + name).c_str(), BM_DxfImport, path, generated)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("BM_DxfScanOnly/" + name).c_str(), [path](benchmark::State& state) {
    for (auto _ : state) {
      // The pass reads only what an empty store can take.
      Cad::EntityCount = Cad::TextCount = 0;
      benchmark::DoNotOptimize(CNV::ScanDxf(path, Ws().scan));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes(path)));
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("BM_EzdxfSide/" + name).c_str(), BM_EzdxfSide, path)
      ->UseManualTime()
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace Tessaly

int main(int argc, char** argv) {
  using namespace Tessaly;
  // QProcess wants an application object.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::vector<std::string> files;
  for (int k = 1; k < argc; ++k) {
    if (argv[k][0] == '-') {
      std::fprintf(stderr, "dxf_import_bench: unknown flag %s\n", argv[k]);
      return 1;
    }
    files.push_back(std::filesystem::absolute(argv[k]).string());
  }
  Register("generated", Ws().generated, true);
  for (const std::string& f : Ws().set) Register(std::filesystem::path(f).filename().string(), f, false);
  for (const std::string& f : files) Register(std::filesystem::path(f).filename().string(), f, false);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
