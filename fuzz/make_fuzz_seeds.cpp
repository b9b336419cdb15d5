// Writes the seeds of the binary readers with our own writers: a small
// drawing file, the intermediate file of a small DXF, an enhanced metafile
// and a metafile. Usage: make_fuzz_seeds FOLDER (one folder per harness).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <iterator>
#include <string>

#include "fuzz_support.h"
#include "platform/metafile/emf_writer.h"
#include "tessaly/store/drawing_file_format.h"
#include "tessaly/store/dxf_scan.h"

namespace {

void Put(const QString& folder, const QString& name, const QByteArray& bytes) {
  QDir().mkpath(folder);
  QFile f(folder + "/" + name);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray Drawing() {
  kzc::DrawingFile f;
  f.PaperIndex = 3;
  f.ScaleIndex = 5;
  f.PaperOutline = {0, 0, 42000, 29700};
  f.View = {0, 0, 400, 300};
  f.Settings = {3.5f, 2.5f, 3, 2, 1, 1, 4, 1, 1, 10, 10};
  LayerRecord layer;
  layer.Name = "0";
  f.Layers = {layer};
  const EntityGeometry figures[] = {{40, 150, 360, 150, 0, 0}, {200, 150, 50, 0, 0, 0}, {10, 10, 60, 10, 30, 0},
                                    {50, 50, 150, 50, 1, 0},   {150, 50, 100, 120, 2, 1}, {300, 0, 310, 10, 320, 0},
                                    {100, 100, 20, 0.5f, 1, 0}, {0, 0, 100, 0, 50, -20}};
  const i16 kinds[] = {EntityKind::Line,     EntityKind::Circle,          EntityKind::Rectangle,
                       EntityKind::PolylineSegment, EntityKind::PolylineSegment, EntityKind::Arc3P,
                       EntityKind::Ellipse,  EntityKind::Dimension};
  for (std::size_t k = 0; k < std::size(kinds); ++k) {
    EntityRecord e;
    e.LayerName = "0";
    e.LayerNo = 1;
    e.Kind = kinds[k];
    e.Color = i16(k + 1);
    e.LineWidth = 1;
    f.Entities.push_back(e);
    f.Geometry.push_back(figures[k]);
  }
  TextRecord t;
  t.LayerName = "0";
  t.LayerNo = 1;
  t.Color = 2;
  t.X = 10, t.Y = 20, t.Size = t.Height = 5, t.Width = 20;
  t.FontName = "ＭＳ ゴシック/";
  t.Align = "10";
  t.Text = "注記null";
  f.Texts.push_back(t);
  return QByteArray::fromStdString(kzc::Serialize(f));
}

QByteArray ScanFile(const QString& dxfSeed) {
  const std::string scan = fuzz::ProgramFolder() + "Temp/Dxf.dat";
  if (!CNV::ScanDxf(dxfSeed.toStdString(), scan)) return {};
  QFile f(QString::fromStdString(scan));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Emf() {
  metafile::EmfWriter w({0, 0, 99, 99}, metafile::ReferenceDevice{}, "seed");
  w.SelectObject(w.CreatePen(0, 1, 0x0000FF));
  w.MoveTo({0, 0});
  w.LineTo({50, 50});
  w.Rectangle({10, 10, 40, 30});
  w.Ellipse({20, 20, 80, 60});
  w.Polyline({{0, 90}, {30, 60}, {60, 90}});
  w.BeginPath();
  w.MoveTo({5, 5});
  w.LineTo({25, 5});
  w.EndPath();
  w.StrokePath();
  w.TextOut({10, 10}, "A", {8}, 10);
  return w.Finish();
}

// A metafile without its placeable header: the header record, a pen, a
// line and the end record, as the published layout has them.
QByteArray Wmf() {
  metafile::ByteSink b;
  auto rec = [&](std::uint16_t fn, std::initializer_list<std::uint16_t> params) {
    b.U32(3 + std::uint32_t(params.size()));
    b.U16(fn);
    for (std::uint16_t p : params) b.U16(p);
  };
  b.U16(1), b.U16(9), b.U16(0x0300), b.U32(0), b.U16(1), b.U32(8), b.U16(0);
  rec(0x02FA, {0, 1, 0, 0x00FF, 0});  // CreatePenIndirect
  rec(0x012D, {0});                    // SelectObject
  rec(0x0214, {0, 0});                 // MoveTo
  rec(0x0213, {50, 50});               // LineTo
  rec(0x0000, {});                     // end
  std::string s = b.s;
  // The header's file size in words.
  const std::uint32_t words = std::uint32_t(s.size() / 2);
  for (int k = 0; k < 4; ++k) s[6 + k] = char((words >> (8 * k)) & 0xFF);
  return QByteArray::fromStdString(s);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const QString out = QString::fromLocal8Bit(argv[1]), dxfSeed = QString::fromLocal8Bit(argv[2]);
  fuzz::ProgramFolder();
  Put(out + "/drawing_file", "small.kzc", Drawing());
  Put(out + "/dxf_load", "small.dat", ScanFile(dxfSeed));
  Put(out + "/emf", "small.emf", Emf());
  Put(out + "/wmf", "small.wmf", Wmf());
  return 0;
}
