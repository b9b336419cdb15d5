// The files a sheet is handed to the editor in: the figure file field for
// field, the list table as another reader decodes it, and the refusals
// that leave both files unwritten.
#include <gtest/gtest.h>

#include <QProcess>

#include "common/binary_io.h"
#include "common/cp932.h"
#include "common/record_codec.h"
#include "common/path_util.h"
#include "kaltrin/store/figure_records.h"
#include "kaltrin/store/hand_back_files.h"
#include "kaltrin/store/structure_file.h"
#include "sheet_fixture.h"
#include "test_env.h"

namespace Kaltrin {
namespace {

using namespace Kaltrin;

// Checks the binary figure file and the text list that a sheet is handed over in, largely against
// bytes and lines built here by hand. Entity and Text write the expected records value by value
// without the record codec; a separate test then sends the encoder's output through that codec.
// Record and WrittenFigure supply the input, the latter by way of a real structure file, so that
// the header bytes are stored ones. The last tests run the whole write, first over a longer file
// and then through the refusals, where each message is queued before the call that shows it.
FigureRecord Record(std::int16_t mode, std::vector<double> numbers, std::int16_t style = 0) {
  FigureRecord r;
  r.Mode = mode;
  r.LineStyle = style;
  r.Numbers = std::move(numbers);
  return r;
}

// A structure file holding the given records; the figure read back from it.
Figure WrittenFigure(const std::string& path, const std::vector<FigureRecord>& records, std::string* headerBytes) {
  EXPECT_TRUE(CreateStructureFile(path));
  // The extent is made up and not measured from the records, but the count has to match them,
  // since the reader goes by it.
  FigureHeader head{-5, -2.5, 120.25, 80, float(records.size())};
  std::string section = EncodeFigureHeader(head);
  for (const auto& r : records) section += EncodeFigureRecord(r);
  // FigureSectionPos counts from 1 while the write takes an offset from 0.
  EXPECT_TRUE(WriteInPlace(path, FigureSectionPos - 1, section));
  const auto bytes = pathutil::ReadWholeFile(path);
  *headerBytes = bytes->substr(FigureSectionPos - 1, FigureHeaderSize);
  auto fig = ReadFigure(path);
  EXPECT_TRUE(fig);
  return *fig;
}

// One entity is 48 bytes: 12 zero bytes of layer, six 16-bit values and six singles. A shorter
// list is filled up with zeros, so a circle {5, 6, 7} becomes 5, 6, 7, 0, 0, 0.
void Entity(binio::Writer& w, std::int16_t kind, std::int16_t lineType, std::initializer_list<float> g) {
  w.Bytes(std::string(12, '\0'));
  for (std::int16_t v : {std::int16_t(0), kind, std::int16_t(1), lineType, std::int16_t(1), std::int16_t(0)}) w.I16(v);
  std::vector<float> all(g);
  all.resize(6, 0.0f);
  for (float f : all) w.F32(f);
}

// One text is 199 bytes, of which the last 130 are the align mark and the text. Those two are
// written as given, so the caller must pass exactly 2 and 128 bytes or everything behind them
// shifts.
void Text(binio::Writer& w, float x, float y, float h, float width, std::int16_t angle, std::int16_t bold,
          const std::string& font, const char* align, const std::string& text) {
  w.Bytes("S-STR-TXT   ");
  w.I16(1);
  w.I16(1);
  for (float f : {x, y, h, width}) w.F32(f);
  for (std::int16_t v : {angle, bold, std::int16_t(0), std::int16_t(0)}) w.I16(v);
  // The height goes in a second time; the codec reads the two places as Height and Size.
  w.F32(h);
  w.Bytes(cp932::FixedField(font, 25));
  w.Bytes(align);
  w.Bytes(text);
}

TEST(HandBackFiles, FigureFileIsLaidOutFieldForField) {
  TestEnv env;
  FigureRecord poly;
  poly.Mode = FigureMode::Polyline;
  poly.Closed = 1;
  poly.LineStyle = 2;
  // The second segment bends clockwise round (10, 5).
  poly.Vertices = {{0, 0, 0}, {10, 0, -1}, {10, 10, 0}};
  FigureRecord open = poly;
  open.Closed = 0;
  open.LineStyle = 0;
  std::string header;
  const Figure fig = WrittenFigure(env.file("s.dat").toStdString(),
                                   {Record(FigureMode::Line, {1, 2, 3, 4}, 7), poly, open,
                                    Record(FigureMode::Circle, {5, 6, 7}), Record(FigureMode::Ellipse, {0, 0, 4, 0, 0.5, 0, 6.28}),
                                    Record(FigureMode::Arc, {1, 1, 3, 45, 300}, 4)},
                                   &header);

  FigureExchange ex;
  ex.Shape = fig;
  HandBackText slot;
  slot.Text.X = 100;
  slot.Text.Y = 200;
  slot.Text.Angle = 30;
  slot.Text.Bold = 1;
  slot.Text.FontName = cp932::FixedField("ＭＳ 明朝null", 24);
  slot.Text.Text = cp932::FixedField("寸法null", 64);
  // The box corner gives the text its size by distance, with the fraction dropped: 160.7 - 100
  // becomes width 60 and 200 - 170.2 becomes height 29. Rounding would give 61 and 30.
  slot.BoxX = 160.7;
  slot.BoxY = 170.2;
  ex.Texts = {slot};
  ex.Boxes = {{50, 80, "12", BoxAlign::Right}, {50, 80, "", BoxAlign::Right}, {0, 0, "12345", BoxAlign::Center}};
  ex.WorldPerPixel = 2.5;  // h = 22
  ex.FontName = "ＭＳ ゴシック";

  binio::Writer w;
  w.I16(8);
  // The header is passed on byte for byte, so its own count still says 6 records while the number
  // in front of it says 8 entities.
  w.Bytes(header);
  Entity(w, 1, 0, {1, 2, 3, 4});  // line style 7 is taken as solid
  Entity(w, 1, 2, {0, 0, 10, 0});
  // A bulge of -1 is a half circle run clockwise, from (10, 0) at 270 degrees to (10, 10) at 90.
  // Exchanging the ends gives 90 to 270 counterclockwise, which is the same left half.
  Entity(w, 10, 2, {10, 5, 5, 0, 90, 270});  // negative bulge: ends exchanged
  Entity(w, 1, 2, {10, 10, 0, 0});           // the closing segment
  Entity(w, 1, 0, {0, 0, 10, 0});            // the open copy has no closing segment
  Entity(w, 10, 0, {10, 5, 5, 0, 90, 270});
  Entity(w, 4, 0, {5, 6, 7});
  // Arcs carry a zero behind the radius, which moves the two angles to the fifth and sixth place.
  Entity(w, 10, 4, {1, 1, 3, 0, 45, 300});
  // One slot text comes first, then the three boxes in their order. The empty box is written too,
  // so that it counts here.
  w.I16(4);
  Text(w, 100, 200, 29, 60, 30, 1, "ＭＳ 明朝/", "30", cp932::FixedField("寸法null", 64) + std::string(64, ' '));
  // A character is 22 * 0.65 = 14.3 wide. The right-aligned "12" moves by three of them to x =
  // 92.9, its width is 28.6 cut to 28, and y is 80 + 2.2 - 22 = 60.2. The shift is in the place
  // alone: the text field gets no blanks.
  Text(w, float(3 * 22 * 0.65 + 50), float(80 + 0.1 * 22 - 22), 22, 28, 0, 0, "ＭＳ ゴシック/", "10",
       cp932::FixedField("12null", 128));
  // An empty value is not shifted, although it is right-aligned.
  Text(w, 50, float(80 + 0.1 * 22 - 22), 22, 0, 0, 0, "ＭＳ ゴシック/", "10", cp932::FixedField("null", 128));
  Text(w, 0, float(0.1 * 22 - 22), 22, float(int(5 * 22 * 0.65)), 0, 0, "ＭＳ ゴシック/", "10",
       cp932::FixedField("12345null", 128));

  const auto bytes = EncodeFigureExchange(ex);
  ASSERT_TRUE(bytes);
  std::string expected = w.Take();
  ASSERT_EQ(bytes->size(), expected.size());
  // Comparing byte by byte names the first position that differs, counted from 1; the size check
  // above keeps the index within both strings.
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ((*bytes)[i], expected[i]) << "byte " << i + 1;
}

TEST(HandBackFiles, TheFigureFilesRecordsRoundTripThroughTheRecordCodec) {
  FigureExchange ex;
  ex.Shape.Records = {Record(FigureMode::Circle, {5, 6, 7}, 3)};
  ex.Boxes = {{50, 80, "12", BoxAlign::Left}};
  ex.WorldPerPixel = 2.5;
  ex.FontName = "ＭＳ ゴシック";
  const std::string bytes = *EncodeFigureExchange(ex);
  const std::size_t entityAt = 2 + FigureHeaderSize;
  // With one entity and one text the size leaves no room for padding: count, header, entity,
  // second count, text.
  ASSERT_EQ(bytes.size(), entityAt + records::EntitySize + 2 + records::TextSize);

  binio::Reader in(std::string_view(bytes).substr(entityAt));
  EntityRecord e;
  EntityGeometry g;
  const std::string_view layer = records::ReadEntity(in, e, g);
  EXPECT_EQ(layer, std::string(12, '\0'));
  EXPECT_EQ(e.Kind, EntityKind::Circle);
  EXPECT_EQ(e.LineType, 3);
  // The codec has no field of its own for a radius; a circle's third number lands in X2.
  EXPECT_EQ(g.X2, 7.0f);
  EXPECT_EQ(in.I16(), 1);
  TextRecord t;
  const records::TextFields f = records::ReadText(in, t);
  ASSERT_TRUE(in.ok());
  EXPECT_EQ(FixedString<12>::FromBytes(f.layer).trimmed(), "S-STR-TXT");
  EXPECT_EQ(t.LayerNo, 1);
  EXPECT_EQ(t.Height, 22.0f);
  EXPECT_EQ(t.Size, 22.0f);
  EXPECT_EQ(f.align, "10");

  binio::Writer out;
  records::WriteEntity(out, layer, e, g);
  out.I16(1);
  records::WriteText(out, f, t);
  // Writing back what was read must give the same bytes, so a field that the codec drops or
  // changes shows up here even if no check above names it.
  EXPECT_EQ(out.data(), bytes.substr(entityAt));
}

// A piece holds at most 48 characters, counted as characters, since × takes two bytes. A longer
// formula is cut so that a number stays whole: "a" and 48 digits make 49 characters, and the cut
// falls behind the "a". With digits alone there is no such place and the cut falls at 48. An empty
// formula still gives one empty piece.
TEST(HandBackFiles, DisplayFormulaPieces) {
  const std::string digits47(47, '1');
  struct Case {
    std::string formula;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", {""}},
      {std::string(48, 'x'), {std::string(48, 'x')}},
      // The cut goes after the last character that is not a digit or ".".
      {"a" + digits47 + "9", {"a", digits47 + "9"}},
      {"1.5×" + std::string(44, '2') + "3×4", {"1.5×", std::string(44, '2') + "3×4"}},
      {std::string(49, '7'), {std::string(48, '7'), "7"}},
      {std::string(100, '+'), {std::string(48, '+'), std::string(48, '+'), "++++"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitDisplayFormula(c.formula), c.pieces) << c.formula;
}

TEST(HandBackFiles, ListTableReadsBackAsCp932Lines) {
  TestEnv env;
  const std::string list = env.file("Temp/一覧表.txt").toStdString();
  ASSERT_TRUE(pathutil::WriteFileAtomic(list, EncodeListTable(FixtureSheet())));

  // A separate interpreter decodes the file, so the check does not lean on the program's own code
  // page tables. Its decoder is strict: a byte sequence outside cp932 raises an error and leaves
  // the output empty.
  QProcess py;
  py.start("/usr/bin/python3", {"-c", "import sys,json; d=open(sys.argv[1],'rb').read();"
                                      "sys.stdout.buffer.write(json.dumps(d.decode('cp932').split('\\r\\n'),ensure_ascii=False).encode())",
                                QString::fromStdString(list)});
  ASSERT_TRUE(py.waitForFinished(30000));
  const QString out = QString::fromUtf8(py.readAllStandardOutput()).trimmed();
  QStringList expected = {"U型側溝", " L = 12.50m", "コンクリート", "18-8-40", "0.46", "m3", " 1.5×0.3="};
  for (int i = 0; i < 5; ++i) expected << "";              // row 1 hidden
  expected << "型枠" << "合板" << "" << "m2" << "";       // no formula: no quantity
  // Each further piece of a long formula ends a block of five again.
  expected << "鉄筋" << "D13" << "1.25" << "t" << (" " + QString(47, u'×')) << "" << "" << "" << ""
           << QString(48, u'×') << "" << "" << "" << "" << "×××=";
  // Cells that begin with "=" or "+" come out as they are, with no quote or blank put in front.
  expected << "=1+1" << "+5" << "7.00" << "kg" << " 2=";
  // Five rows are spelled out above, and 13 empty ones fill the table up to 18.
  for (int i = 0; i < 13 * 5; ++i) expected << "";
  expected << "";  // after the last CR LF
  QString json = "[";
  // This copies the default form of json.dumps, with a comma and a blank between items. Nothing is
  // escaped, so an expected cell must not hold a quote or a backslash.
  for (int i = 0; i < expected.size(); ++i) json += (i ? ", \"" : "\"") + expected[i] + "\"";
  EXPECT_EQ(out, json + "]");
}

TEST(HandBackFiles, WritesBothFilesOverAnOlderLongerFigureFile) {
  TestEnv env;
  const std::string tmpl = env.file("Templates/数量計算書.kzc").toStdString();
  const std::string fig = env.file("Temp/構造物図形.kzc").toStdString();
  const std::string list = env.file("Temp/一覧表.txt").toStdString();
  env.writeFile("Templates/数量計算書.kzc", "KZCAD");
  const std::string old(5000, 'x');
  ASSERT_TRUE(pathutil::WriteFileAtomic(fig, old));
  FigureExchange ex;
  ex.Shape.Records = {Record(FigureMode::Line, {0, 0, 5, 5})};
  ASSERT_TRUE(WriteHandBackFiles(tmpl, fig, list, ex, FixtureSheet()));
  const std::string written = *pathutil::ReadWholeFile(fig);
  const std::string encoded = *EncodeFigureExchange(ex);
  EXPECT_EQ(written.substr(0, encoded.size()), encoded);
  // The new content is 88 bytes: 2 for the count, 36 for the header, 48 for the line and 2 for the
  // text count. The old bytes behind it stay, so a reader has to go by the counts and not by the
  // file size.
  EXPECT_EQ(written.substr(encoded.size()), old.substr(encoded.size()));
  EXPECT_EQ(*pathutil::ReadWholeFile(list), EncodeListTable(FixtureSheet()));
  EXPECT_TRUE(env.boxes->shown.empty());
}

TEST(HandBackFiles, RefusalsWriteNothing) {
  TestEnv env;
  const std::string tmpl = env.file("Templates/数量計算書.kzc").toStdString();
  const std::string fig = env.file("Temp/構造物図形.kzc").toStdString();
  const std::string list = env.file("Temp/一覧表.txt").toStdString();
  FigureExchange ex;
  env.boxes->Expect(QString::fromUtf8(TemplateMissingText) + "\r\n" + QString::fromStdString(tmpl));
  EXPECT_FALSE(WriteHandBackFiles(tmpl, fig, list, ex, FixtureSheet()));

  // More entities than the store takes: the count would also overflow 16 bits.
  env.writeFile("Templates/数量計算書.kzc", "KZCAD");
  // Eleven vertices make ten segments, so the total is ten times (limit / 10 + 1), which is above
  // the limit whatever the division drops.
  ex.Shape.Records.assign(ExchangeEntityLimit / 10 + 1, FigureRecord{});
  for (auto& r : ex.Shape.Records) {
    r.Mode = FigureMode::Polyline;
    r.Vertices.assign(11, FigureVertex{});
  }
  EXPECT_FALSE(EncodeFigureExchange(ex));
  env.boxes->Expect(QString::fromUtf8(ExchangeTooLargeText));
  EXPECT_FALSE(WriteHandBackFiles(tmpl, fig, list, ex, FixtureSheet()));

  // A folder that cannot be written: said so, and no file claims success.
  ex.Shape.Records.clear();
  // The records are cleared first so that encoding succeeds and the failure comes from the write.
  // A missing folder also stops a superuser, whom a read-only one would not.
  ASSERT_TRUE(QDir(env.file("Temp")).removeRecursively());
  env.boxes->Expect(QString::fromUtf8(ExchangeWriteFailedText) + "\r\n" + QString::fromStdString(fig));
  EXPECT_FALSE(WriteHandBackFiles(tmpl, fig, list, ex, FixtureSheet()));

  // There is no fixture with a TearDown here, so the boxes are checked by hand. front() is reached
  // only when the check fails, which means the list has an entry.
  EXPECT_TRUE(env.boxes->failures.empty()) << env.boxes->failures.front().toStdString();
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_FALSE(pathutil::FileExists(fig));
  EXPECT_FALSE(pathutil::FileExists(list));
}

}  // namespace
}  // namespace Kaltrin
