// Opening and saving a full drawing file (21000 entities, 2100 texts, 300
// layers) beside reading and writing (and flushing to disk) the same bytes in
// one call, the floor that no reader or writer can beat; the in-memory parse
// and serialize beside one copy of the bytes. "x_floor" is the ratio to the
// floor. The opens alternate between two copies whose settings differ, so
// that each open writes its settings into the store, as a user's drawings
// do; the first open of a fresh process is timed beside the first read of
// its bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "against_floor.h"
#include "first_in_process.h"
#include "platform/settings.h"
#include "tessaly/store/drawing_file_format.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/drawing_file.h"
#include "common/path_util.h"

namespace Tessaly {
namespace {

// A temporary folder for the files and the settings store.
struct Workspace {
  QTemporaryDir dir;
  std::shared_ptr<Cad::HeadlessDrawingWindow> window = std::make_shared<Cad::HeadlessDrawingWindow>();
  std::string file(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
  Workspace() {
    ::setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1);
    Cad::FileUi = Cad::HeadlessDrawingFileUi(window);
  }
};

Workspace& Ws() {
  static Workspace ws;
  return ws;
}

// The stores filled to their slots the way a large drawing fills them: a
// third of the layer names and every text in Japanese.
void FillFullDrawing() {
  Cad::ResetStore();
  Workspace& ws = Ws();
  std::vector<std::string> names;
  for (int i = 1; i <= Cad::MaxLayers; ++i) {
    Cad::Layers[i].Visible = -1;
    Cad::Layers[i].Name = i % 3 == 0 ? "外形線" + std::to_string(i) : "LAYER-" + std::to_string(i);
    names.push_back(Cad::Layers[i].Name.str());
  }
  Cad::DrawingLayers.Reset(std::move(names), 0);
  for (int i = 1; i <= Cad::MaxEntitySlots; ++i) {
    EntityRecord& e = Cad::Entities[i];
    const int layer = 1 + i % 30;
    e.LayerName = Cad::Layers[layer].Name.trimmed();
    e.LayerNo = static_cast<i16>(layer);
    e.Kind = static_cast<i16>(1 + i % 11);
    e.Color = static_cast<i16>(1 + i % 16);
    e.LineType = static_cast<i16>(i % 5);
    e.LineWidth = static_cast<i16>(1 + i % 3);
    const float f = static_cast<float>(i);
    Cad::EntityGeom[i] = {f, f * 0.5f, f + 100, f * 0.5f + 50, 1, 0};
  }
  Cad::EntityCount = Cad::MaxEntitySlots;
  for (int i = 1; i <= Cad::MaxTextSlots; ++i) {
    TextRecord& t = Cad::Texts[i];
    t.LayerName = "文字";
    t.LayerNo = 2;
    t.Color = 1;
    t.X = static_cast<float>(i);
    t.Y = static_cast<float>(i * 2);
    t.Height = 3.5f;
    t.Width = 19.6f;
    t.Size = 3.5f;
    t.FontName = "ＭＳ ゴシック/";
    t.Align = "10";
    t.Text = "擁壁工 延長" + std::to_string(i) + "m null";
  }
  Cad::TextCount = Cad::MaxTextSlots;
}

// The settings store as one of two offices keeps it: every key a drawing carries differs between the two.
void UseSettingsOf(int office) {
  Ws();  // the store in the bench's own folder
  std::vector<platform::SettingWrite> writes;
  for (std::size_t i = 0; i < kzc::SettingKeys.size(); ++i)
    writes.push_back({kzc::SettingKeys[i].section, kzc::SettingKeys[i].key, QString::number(int(i) + 1 + office * 10)});
  platform::SaveSettings(writes);
}

// The full drawing as saved with the settings of office 0 or 1.
const std::string& FullBytes(int office = 0) {
  static const std::string bytes[2] = {[] {
                                         UseSettingsOf(0);
                                         FillFullDrawing();
                                         return kzc::Serialize(Cad::GatherDrawingFile());
                                       }(),
                                       [] {
                                         UseSettingsOf(1);
                                         FillFullDrawing();
                                         return kzc::Serialize(Cad::GatherDrawingFile());
                                       }()};
  return bytes[office];
}

void ReadInOneCall(const std::string& path, std::string& buf) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  const std::size_t n = std::fread(buf.data(), 1, buf.size(), f);
  std::fclose(f);
  benchmark::DoNotOptimize(n);
}

// A save keeps its file through a crash, so the floor is flushed to disk as well.
void WriteInOneCall(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fflush(f);
  ::fsync(::fileno(f));
  std::fclose(f);
}

void CopyInOneCall(const std::string& bytes, std::string& buf) {
  std::memcpy(buf.data(), bytes.data(), bytes.size());
  benchmark::ClobberMemory();
}

// The floor's rounds, with the bytes of the full file counted.
template <typename Floor, typename Op>
void AgainstFloor(benchmark::State& state, Floor floor, Op op) {
  bench::AgainstFloor(state, floor, op);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FullBytes().size()));
}

void BM_OpenDrawing(benchmark::State& state) {
  const std::string paths[2] = {Ws().file("full0.kzc"), Ws().file("full1.kzc")};
  for (int office : {0, 1}) pathutil::WriteFileAtomic(paths[office], FullBytes(office));
  std::string buf(FullBytes().size(), '\0');
  bool ok = true;
  int turn = 0;
  AgainstFloor(
      state, [&] { ReadInOneCall(paths[turn], buf); },
      [&] {
        ok = Cad::OpenDrawing(paths[turn]) && ok;
        turn ^= 1;
      });
  if (!ok || Cad::EntityCount != Cad::MaxEntitySlots) state.SkipWithError("the drawing did not open");
}
BENCHMARK(BM_OpenDrawing)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The first open after a start, the store holding the other office's settings.
std::string& FirstBuffer() {
  static std::string buf;
  return buf;
}
const bench::NameFirstAction kFirstRead(
    "read",
    [] {
      pathutil::WriteFileAtomic(Ws().file("first.kzc"), FullBytes(0));
      FirstBuffer().assign(FullBytes(0).size(), '\0');
      UseSettingsOf(1);
    },
    [] { ReadInOneCall(Ws().file("first.kzc"), FirstBuffer()); });
const bench::NameFirstAction kFirstOpen(
    "open",
    [] {
      pathutil::WriteFileAtomic(Ws().file("first.kzc"), FullBytes(0));
      UseSettingsOf(1);
    },
    [] {
      if (!Cad::OpenDrawing(Ws().file("first.kzc"))) std::exit(3);
    });

void BM_FirstOpenDrawing(benchmark::State& state) { bench::FirstAgainstFloor(state, "read", "open"); }
BENCHMARK(BM_FirstOpenDrawing)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SaveDrawing(benchmark::State& state) {
  const std::string& bytes = FullBytes();
  UseSettingsOf(0);
  FillFullDrawing();
  const std::string path = Ws().file("saved.kzc");
  const std::string floorPath = Ws().file("floor.kzc");
  bool ok = true;
  AgainstFloor(
      state, [&] { WriteInOneCall(floorPath, bytes); },
      [&] {
        Cad::Modified = -1;
        ok = Cad::SaveDrawing(path) && ok;
      });
  if (!ok || pathutil::ReadWholeFile(path) != bytes) state.SkipWithError("the drawing was not saved");
}
BENCHMARK(BM_SaveDrawing)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The pure core alone, in memory.
void BM_ParseOnly(benchmark::State& state) {
  const std::string& bytes = FullBytes();
  std::string buf(bytes.size(), '\0');
  kzc::DrawingFile file;
  AgainstFloor(
      state, [&] { CopyInOneCall(bytes, buf); },
      [&] { benchmark::DoNotOptimize(kzc::ParseInto(bytes, kzc::Limits{}, file)); });
}
BENCHMARK(BM_ParseOnly)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SerializeOnly(benchmark::State& state) {
  const std::string& bytes = FullBytes();
  std::string buf(bytes.size(), '\0');
  const kzc::DrawingFile file = *kzc::Parse(bytes).file;
  AgainstFloor(
      state, [&] { CopyInOneCall(bytes, buf); }, [&] { benchmark::DoNotOptimize(kzc::Serialize(file)); });
}
BENCHMARK(BM_SerializeOnly)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tessaly
