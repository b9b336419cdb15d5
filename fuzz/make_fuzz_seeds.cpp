// Writes the seeds of the binary readers with our own writers: a small
// drawing file, the intermediate file of a small DXF, an enhanced metafile,
// a metafile, an as-built data file, a development list file, a structure
// file with and without figure records, a workbook and a figure exchange
// file. Usage: make_fuzz_seeds FOLDER DXF (one folder per harness).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kaltrin/store/hand_back_files.h"
#include "platform/metafile/emf_writer.h"
#include "spreadsheet/workbook.h"
#include "tessaly/asbuilt/data_file.h"
#include "tessaly/development/list_file.h"
#include "tessaly/store/drawing_file_format.h"
#include "tessaly/store/dxf_scan.h"

namespace Tessaly {
namespace {

// Empty bytes still make a file, so a builder that fails and returns nothing leaves an empty seed
// under its name.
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
  // The six numbers mean different things for each kind: the line has two end points, the circle a
  // centre and the radius 50. The two polyline segments meet at 150, 50; their fifth value counts
  // 1, 2 and the sixth is 1 on the last.
  const EntityGeometry figures[] = {{40, 150, 360, 150, 0, 0}, {200, 150, 50, 0, 0, 0}, {10, 10, 60, 10, 30, 0},
                                    {50, 50, 150, 50, 1, 0},   {150, 50, 100, 120, 2, 1}, {300, 0, 310, 10, 320, 0},
                                    {100, 100, 20, 0.5f, 1, 0}, {0, 0, 100, 0, 50, -20}};
  // Pairs with the figures above by position, eight of each. The loop runs over this list, so a
  // kind added here needs its figure at the same place.
  const i16 kinds[] = {EntityKind::Line,     EntityKind::Circle,          EntityKind::Rectangle,
                       EntityKind::PolylineSegment, EntityKind::PolylineSegment, EntityKind::Arc3P,
                       EntityKind::Ellipse,  EntityKind::Dimension};
  for (std::size_t k = 0; k < std::size(kinds); ++k) {
    EntityRecord e;
    e.LayerName = "0";
    // Layers are numbered from 1 here, so this and the name both point to the one layer made
    // above.
    e.LayerNo = 1;
    e.Kind = kinds[k];
    e.Color = i16(k + 1);
    e.LineWidth = 1;
    // Entities and Geometry are parallel lists: entry k of one belongs to entry k of the other, so
    // they must grow together.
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

// Runs the first pass of the DXF import and returns its intermediate file, which is the input of
// the second pass. A DXF that cannot be scanned gives no bytes.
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
  // Between BeginPath and EndPath the line is collected instead of drawn; StrokePath then draws it
  // with the selected pen.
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
    // A record's size is in 16-bit words and counts itself: two words for the size, one for the
    // function, then the parameters. MoveTo with two parameters is 5 words.
    b.U32(3 + std::uint32_t(params.size()));
    b.U16(fn);
    for (std::uint16_t p : params) b.U16(p);
  };
  // The header is 9 words long, and the second field says so. The first 32-bit field is the file
  // size, left 0 until the records are written; then come one object and the largest record, 8
  // words for the pen (3 + 5). A longer record added below would need that 8 raised.
  b.U16(1), b.U16(9), b.U16(0x0300), b.U32(0), b.U16(1), b.U32(8), b.U16(0);
  rec(0x02FA, {0, 1, 0, 0x00FF, 0});  // CreatePenIndirect
  // Objects are numbered in the order of their creation from 0, so this selects the pen just made.
  rec(0x012D, {0});                    // SelectObject
  rec(0x0214, {0, 0});                 // MoveTo
  rec(0x0213, {50, 50});               // LineTo
  rec(0x0000, {});                     // end
  std::string s = b.s;
  // The header's file size in words.
  const std::uint32_t words = std::uint32_t(s.size() / 2);
  // The size field starts at byte 6, after three 16-bit fields, and is stored low byte first. The
  // header and records come to 9 + 8 + 4 + 5 + 5 + 3 = 34 words, so byte 6 becomes 34 and the next
  // three stay 0.
  for (int k = 0; k < 4; ++k) s[6 + k] = char((words >> (8 * k)) & 0xFF);
  return QByteArray::fromStdString(s);
}

QByteArray ChartFile() {
  Dekigata::ChartHeader header;
  header.Heading = "出来形";
  header.TitleLabels[0] = "工事名";
  header.TitleValues[0] = "試験";
  header.DigitFormat = "0.0";
  Dekigata::ChartData data;
  data.Specs[0] = "幅";
  data.Specs[1] = "1.5";
  data.Stations[0] = "No.1";
  data.Stations[1] = "1.48";
  return QByteArray::fromStdString(Dekigata::EncodeDataFile(header, data, {2, 2, 3}));
}

QByteArray FigureListFile() {
  Helon::FigureGrids grids;
  grids.SetUp(3);
  grids.MaxNoText = "3";
  // The planned and measured cells overlap at 1, 2 only, so the seed has a pair with both values
  // as well as cells with just one of them.
  grids.SetPlannedCell(1, 2, "1.5");
  grids.SetPlannedCell(1, 3, "2.25");
  grids.SetPlannedCell(2, 4, "-3");
  grids.SetMeasuredCell(1, 2, "1.49");
  grids.SetMeasuredCell(3, 4, "0.5");
  return QByteArray::fromStdString(Helon::EncodeFigureList(grids));
}

QByteArray StructureFile() {
  const std::string path = fuzz::ProgramFolder() + "Temp/Structure.dat";
  // A file left by an earlier call is removed, so the structure file is created afresh before the
  // sheet is written into it.
  QFile::remove(QString::fromStdString(path));
  if (!Kaltrin::CreateStructureFile(path)) return {};
  Kaltrin::StructureSheet sheet = Kaltrin::EmptySheet();
  sheet.Names[0].Name = "鉄筋";
  sheet.Names[0].Formula = "a1*2";
  sheet.Boxes[0].Used = 1;
  sheet.Boxes[0].Formula = "L1/2";
  Kaltrin::WriteStructureData(path, sheet);
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Kaltrin::Figure SmallFigure() {
  Kaltrin::Figure fig;
  fig.Head = {0, 0, 100, 50, 0};
  Kaltrin::FigureRecord line;
  line.Mode = Kaltrin::FigureMode::Line;
  line.Numbers = {0, 0, 100, 50};
  Kaltrin::FigureRecord poly;
  poly.Mode = Kaltrin::FigureMode::Polyline;
  poly.Closed = 1;
  poly.Vertices = {{0, 0, 0}, {50, 0, 0.5}, {50, 50, 0}};
  Kaltrin::FigureRecord circle;
  circle.Mode = Kaltrin::FigureMode::Circle;
  circle.Numbers = {50, 25, 10};
  Kaltrin::FigureRecord text;
  text.Mode = Kaltrin::FigureMode::Text;
  text.Text.X = 10, text.Text.Y = 10, text.Text.Size = 2.5f;
  text.Text.FontName = Kaltrin::MarkedField("ＭＳ ゴシック", 24);
  text.Text.Text = Kaltrin::MarkedField("側壁", 64);
  fig.Records = {line, poly, circle, text};
  // The header carries the number of records as a float. Taken from the list once it is complete,
  // here 4, it cannot disagree with what follows the header.
  fig.Head.Count = float(fig.Records.size());
  return fig;
}

QByteArray StructureWithFigure(QByteArray file) {
  const Kaltrin::Figure fig = SmallFigure();
  // The positions count from 1, hence the - 1 for a byte index. Setting the length to the start of
  // the records drops whatever lay beyond, so the appended records begin exactly there.
  file.resize(int(Kaltrin::FigureRecordsPos - 1));
  // The encoded header must be as long as the bytes it replaces, or the records would move away
  // from their position.
  file.replace(int(Kaltrin::FigureSectionPos - 1), int(Kaltrin::FigureHeaderSize),
               QByteArray::fromStdString(Kaltrin::EncodeFigureHeader(fig.Head)));
  for (const Kaltrin::FigureRecord& r : fig.Records) file += QByteArray::fromStdString(Kaltrin::EncodeFigureRecord(r));
  return file;
}

// The small workbook whole (after 0xFF), and each of its parts after its index.
void WorkbookSeeds(const QString& folder) {
  QFile f(QString::fromStdString(fuzz::SmallWorkbookPath()));
  if (f.open(QIODevice::ReadOnly)) Put(folder, "whole.xlsx", "\xFF" + f.readAll());
  std::string error;
  auto package = spreadsheet::Package::Open(fuzz::SmallWorkbookPath(), error);
  if (!package) return;
  const std::vector<std::string> parts = package->PartNames();
  // The harness takes the first byte modulo the number of parts, so byte k leads back to part k.
  // This holds because both sides list the parts of the same small workbook, in the same order.
  for (std::size_t k = 0; k < parts.size(); ++k)
    Put(folder, "part" + QString::number(k) + ".xml", char(k) + QByteArray::fromStdString(package->Bytes(parts[k])));
  // The first sheet as users' files bring it: a long chain, a cycle, an
  // array formula, a deep formula, a date and a cached INF; and elements
  // nested just past the reader's bound.
  const auto sheet = std::find(parts.begin(), parts.end(), "xl/worksheets/sheet1.xml");
  if (sheet == parts.end()) return;
  const char index = char(sheet - parts.begin());
  const QByteArray head = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
  QByteArray rows;
  // Each cell needs the one below: A1 is A2+1, down to A2000, which is A2001+1. A2001 is not in
  // the sheet and counts as 0, so A2000 is 1 and A1 is 2000, reached through 2000 dependent
  // formulas.
  for (int r = 1; r <= 2000; ++r) rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><f>A" + QByteArray::number(r + 1) + "+1</f></c></row>";
  rows += R"(<row r="2001"><c r="B2001"><f>C2001</f></c><c r="C2001"><f>B2001</f><v>1</v></c>)"
          R"(<c r="D2001"><f t="array" ref="D2001:D2002">A1:A2*2</f><v>2</v></c><c r="E2001" t="d"><v>2024-01-15</v></c>)"
          R"(<c r="F2001"><v>INF</v></c><c r="G2001"><f>)" + QByteArray(200, '(') + "1" + QByteArray(200, ')') + "</f></c></row>";
  // The index byte makes the harness put this text in place of the first sheet. The head has
  // opened the sheetData element, so each tail must close it.
  Put(folder, "users.xml", index + head + rows + "</sheetData></worksheet>");
  QByteArray nested;
  for (int i = 0; i < 300; ++i) nested += "<x>";
  for (int i = 0; i < 300; ++i) nested += "</x>";
  Put(folder, "nested.xml", index + head + "</sheetData><extLst>" + nested + "</extLst></worksheet>");
}

QByteArray FigureExchange() {
  Kaltrin::FigureExchange exchange;
  exchange.Shape = SmallFigure();
  exchange.WorldPerPixel = 0.5;
  exchange.FontName = "ＭＳ ゴシック";
  exchange.Boxes = {{20, 20, "1.50", Kaltrin::BoxAlign::Right}};
  const auto bytes = Kaltrin::EncodeFigureExchange(exchange);
  // An exchange that cannot be encoded becomes empty bytes.
  return bytes ? QByteArray::fromStdString(*bytes) : QByteArray();
}

}  // namespace
}  // namespace Tessaly

int main(int argc, char** argv) {
  using namespace Tessaly;
  if (argc < 3) return 2;
  const QString out = QString::fromLocal8Bit(argv[1]), dxfSeed = QString::fromLocal8Bit(argv[2]);
  // Called first so that the application and the program folder exist before any writer runs.
  fuzz::ProgramFolder();
  Put(out + "/drawing_file", "small.kzc", Drawing());
  Put(out + "/dxf_load", "small.dat", ScanFile(dxfSeed));
  Put(out + "/emf", "small.emf", Emf());
  Put(out + "/wmf", "small.wmf", Wmf());
  Put(out + "/asbuilt_data_file", "small.dat", ChartFile());
  Put(out + "/development_list_file", "helon.tmp", FigureListFile());
  // Kept because it serves twice: as a seed without figure records, and as the base to which they
  // are added. The second use works on its own copy.
  const QByteArray structure = StructureFile();
  Put(out + "/structure_file", "empty.dat", structure);
  Put(out + "/figure_records", "small.dat", StructureWithFigure(structure));
  WorkbookSeeds(out + "/workbook");
  // That harness writes one input to the template, the figure and the list file alike, so a
  // drawing and a figure exchange each give one of its readers a well-formed start.
  Put(out + "/quantity_sheet", "sheet.kzc", Drawing());
  Put(out + "/quantity_sheet", "figure.kzc", FigureExchange());
  return 0;
}
