// The DXF import into a structure file: the bytes at their places, the
// replace question, the line styles, polylines and files that are refused.
#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <cstring>

#include "common/binary_io.h"
#include "common/path_util.h"
#include "dxf_text.h"
#include "dxf_value_cases.h"
#include "kaltrin/store/dxf_figure.h"
#include "kaltrin/store/figure_records.h"
#include "kaltrin/store/structure_file.h"
#include "test_env.h"

namespace Kaltrin {
namespace {

using namespace Kaltrin;

// Runs the DXF import from end to end: a small DXF goes into a test folder, is converted into a
// structure file, and the result is checked at fixed byte positions or through the readers. The
// helpers work on one input path and one target path, so a second conversion within a test meets
// the first one's file and the replace question. A test therefore queues the answer before the
// call or deletes the target first. TearDown fails a test on recorded message box failures and on
// expected boxes that did not come.
class DxfFigureTest : public ::testing::Test {
 protected:
  // Each call writes over the same in.dxf, so a path returned earlier also leads to the latest
  // entities.
  std::string Dxf(const std::string& entities) {
    const std::string path = env.file("Dxf/in.dxf").toStdString();
    pathutil::WriteFileAtomic(path, DxfWithEntities(entities));
    return path;
  }
  std::string Target() const { return env.file("side.dat").toStdString(); }
  std::string Bytes() const { return *pathutil::ReadWholeFile(Target()); }
  // An unreadable target counts as a failure but still yields an empty figure and lets the test
  // run on. Callers must check the size or use at() before they take a record.
  Figure ReadBack() const {
    auto fig = ReadFigure(Target());
    EXPECT_TRUE(fig.has_value());
    return fig.value_or(Figure{});
  }
  void TearDown() override {
    for (const QString& f : env.boxes->failures) ADD_FAILURE() << f.toStdString();
    EXPECT_TRUE(env.boxes->AllSeen());
  }
  TestEnv env;
};

// Positions count from 1, so position 11750 reads the eight bytes from offset 11749. A position
// beyond the end of the string makes substr throw.
double F64At(const std::string& b, std::size_t pos1) {
  binio::Reader r(std::string_view(b).substr(pos1 - 1, 8));
  return r.F64();
}
std::int16_t I16At(const std::string& b, std::size_t pos1) {
  binio::Reader r(std::string_view(b).substr(pos1 - 1, 2));
  return r.I16();
}

// The arc runs from 350 to 10 degrees, through 0. Its rightmost point is x = 210 but its ends
// reach only about 209.85, so the extent shows which of the two was measured.
const char* const LineCircleArc =
    "0 LINE\n8 0\n6 HIDDEN\n10 0\n20 0\n11 100\n21 50\n"
    "0 CIRCLE\n8 0\n10 50\n20 25\n40 10\n"
    "0 ARC\n8 0\n10 200\n20 0\n40 10\n50 350\n51 10";

TEST_F(DxfFigureTest, NewFileHoldsTheHeaderAndRecordsAtTheirBytes) {
  ASSERT_TRUE(CNV::ConvertDxfToFigure(Dxf(LineCircleArc), Target()));
  const std::string b = Bytes();
  // The empty sheet: version, 18 rows, 2 lengths, 30 boxes on their palette places.
  float version;
  std::memcpy(&version, b.data(), 4);
  EXPECT_EQ(version, 1.0f);
  // The positions follow from the record sizes: 18 rows of 384 bytes fill 7 to 6918, and 2 lengths
  // of 74 bytes fill 6921 to 7068, each block behind its own 16-bit count.
  EXPECT_EQ(I16At(b, 5), 18);
  EXPECT_EQ(I16At(b, 6919), 2);
  EXPECT_EQ(I16At(b, 7069), 30);
  EXPECT_EQ(b.substr(7 + 2 - 1, 8), "null    ");
  // Box 30 starts at 7071 + 156 * 29 = 11595, and its 156 bytes end at 11750, where the figure
  // header begins. The two sections share that byte, so the order in which they are written
  // matters to the lowest byte of MinX.
  binio::Reader box30(std::string_view(b).substr(7071 + 156 * 29 - 1, 10));
  box30.I16();
  EXPECT_EQ(box30.F32(), 8520 + 480 * 2);
  EXPECT_EQ(box30.F32(), 2040 + 240 * 9);

  // Header at 11750: the extent of the geometry (the arc by its two ends
  // only, not by its point at 0 degrees), then the count as a single.
  const double r = 10, a = 10 * 3.14159265358979 / 180;
  EXPECT_DOUBLE_EQ(F64At(b, 11750), 0);
  EXPECT_NEAR(F64At(b, 11758), r * std::sin(-a), 1e-9);
  EXPECT_NEAR(F64At(b, 11766), 200 + r * std::cos(a), 1e-9);
  EXPECT_DOUBLE_EQ(F64At(b, 11774), 50);
  float count;
  // Four doubles take 32 bytes, which puts the count at 11782 to 11785 and the first record
  // directly behind it.
  std::memcpy(&count, b.data() + 11749 + 32, 4);
  EXPECT_EQ(count, 3.0f);

  // The first record at 11786: mode 1, reserved 1, style 2 (HIDDEN), layer, X1 Y1 X2 Y2.
  EXPECT_EQ(I16At(b, 11786), 1);
  EXPECT_EQ(I16At(b, 11788), 1);
  EXPECT_EQ(I16At(b, 11790), 2);
  EXPECT_EQ(b.substr(11791, 8), "Lyr1null");
  EXPECT_DOUBLE_EQ(F64At(b, 11822), 0);
  EXPECT_DOUBLE_EQ(F64At(b, 11838), 100);
  EXPECT_DOUBLE_EQ(F64At(b, 11846), 50);
  // A record has 36 bytes before its numbers: three 16-bit values and a layer field of 30. The
  // line then adds 4 doubles, the circle 3 and the arc 5, which ends the file at byte 11989.
  EXPECT_EQ(b.size(), 11785u + 36 + 32 + 36 + 24 + 36 + 40);

  const Figure fig = ReadBack();
  ASSERT_EQ(fig.Records.size(), 3u);
  EXPECT_EQ(fig.Records[1].Mode, FigureMode::Circle);
  EXPECT_EQ(fig.Records[2].Numbers, (std::vector<double>{200, 0, 10, 350, 10}));
}

TEST_F(DxfFigureTest, ImportAgainAsksAndKeepsTheSheetOnYes) {
  ASSERT_TRUE(CNV::ConvertDxfToFigure(Dxf(LineCircleArc), Target()));
  auto sheet = ReadStructureFile(Target());
  ASSERT_TRUE(sheet);
  // These values lie in front of the figure section and have to outlive an import that rewrites
  // the figure.
  sheet->Names[0].Name = "掘削";
  sheet->Boxes[4].Value = 2.5;
  ASSERT_TRUE(WriteStructureData(Target(), *sheet));
  const std::string before = Bytes();

  const char* question = "ファイルが存在します，図形データを上書きしますか．";
  env.boxes->Expect(question, platform::mb::No, "確認のメッセージ");
  EXPECT_FALSE(CNV::ConvertDxfToFigure(Dxf("0 LINE\n10 1\n20 1\n11 2\n21 2"), Target()));
  EXPECT_EQ(Bytes(), before);

  env.boxes->Expect(question, platform::mb::Yes, "確認のメッセージ");
  EXPECT_TRUE(CNV::ConvertDxfToFigure(Dxf("0 LINE\n10 1\n20 1\n11 2\n21 2"), Target()));
  const std::string after = Bytes();
  // The new line record takes 68 bytes where the old three took 204. The other 136 bytes stay in
  // the file, and only the count of 1 keeps a reader from taking them as records.
  EXPECT_EQ(after.size(), before.size()) << "written in place, never shortened";
  const auto again = ReadStructureFile(Target());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Names[0].Name, "掘削");
  EXPECT_EQ(again->Boxes[4].Value, 2.5);
  EXPECT_EQ(again->Head.Count, 1.0f);
  EXPECT_EQ(again->Head.MinX, 1);
  EXPECT_EQ(ReadBack().Records.size(), 1u);
}

TEST_F(DxfFigureTest, LineStylesByName) {
  const struct {
    const char* name;
    int style;
  } cases[] = {{"HIDDEN", 2}, {"CENTER", 3}, {"PHANTOM2", 4}, {"ACAD_ISO102W100", 3},
               {"CONTINUOUS", 0}, {"hidden", 0}, {"ACAD_ISO10W100", 0}};
  // Case matters, and a name outside the known spellings falls back to 0: HIDDEN gives 2 but
  // hidden gives 0.
  for (const auto& c : cases) EXPECT_EQ(CNV::LineStyleOf(c.name), c.style) << c.name;
  // SOLID takes no style.
  ASSERT_TRUE(CNV::ConvertDxfToFigure(
      Dxf("0 SOLID\n6 HIDDEN\n10 0\n20 0\n11 1\n21 0\n12 0\n22 1\n13 1\n23 1"), Target()));
  EXPECT_EQ(ReadBack().Records.at(0).LineStyle, 0);
}

TEST_F(DxfFigureTest, Polylines) {
  ASSERT_TRUE(CNV::ConvertDxfToFigure(
      Dxf(  // declares 5 vertices, holds 3: the record says 3
          "0 LWPOLYLINE\n90 5\n70 129\n10 0\n20 0\n42 1\n10 2\n20 0\n40 0\n41 0\n42 0.5\n10 4\n20 1\n"
          "0 POLYLINE\n6 CENTER\n70 1\n10 0\n20 0\n0 VERTEX\n10 0\n20 0\n0 VERTEX\n10 5\n20 0\n42 -1\n"
          "0 VERTEX\n10 5\n20 5\n0 SEQEND\n"
          "0 LINE\n10 7\n20 7\n11 8\n21 8"),
      Target()));
  const Figure fig = ReadBack();
  ASSERT_EQ(fig.Records.size(), 3u);
  const auto& lw = fig.Records[0];
  // The flag is kept whole, 128 + 1, and not cut down to its closed bit.
  EXPECT_EQ(lw.Closed, 129);
  ASSERT_EQ(lw.Vertices.size(), 3u);
  EXPECT_EQ(lw.Vertices[0].Bulge, 1);
  EXPECT_EQ(lw.Vertices[1].Bulge, 0) << "a bulge after the widths does not count";
  const auto& pl = fig.Records[1];
  EXPECT_EQ(pl.Closed, 1);
  EXPECT_EQ(pl.LineStyle, 3);
  // The 10 and 20 groups of the POLYLINE itself are no vertex; counting them would give four here.
  ASSERT_EQ(pl.Vertices.size(), 3u);
  EXPECT_EQ(pl.Vertices[1].Bulge, -1);
  EXPECT_EQ(fig.Records[2].Mode, FigureMode::Line) << "the entity after the short polyline is still read";
}

// The value table that the editor's reader takes alike: strict in a LINE,
// lenient in a polyline vertex, whole in a polyline's flag.
TEST_F(DxfFigureTest, ValuesAsBothReadersTakeThem) {
  const std::string target = Target();
  // Deleting the target keeps each conversion on the path for a new file, where no question comes
  // up and no answer has to be queued for every table row.
  auto convert = [&](const std::string& entities) {
    pathutil::KillFile(target);
    return CNV::ConvertDxfToFigure(Dxf(entities), target);
  };
  for (const DxfValueCase& c : kDxfValueCases) {
    EXPECT_EQ(convert(std::string("0 LINE\n10 ") + c.value + "\n20 0\n11 1\n21 1"), c.strict.has_value())
        << "'" << c.value << "'";
    // A value that the strict reading rejects makes the import return false, so there is no record
    // to compare.
    if (c.strict) {
      EXPECT_EQ(ReadBack().Records.at(0).Numbers.at(0), *c.strict) << "'" << c.value << "'";
    }
    ASSERT_TRUE(convert(std::string("0 LWPOLYLINE\n90 2\n10 ") + c.value + "\n20 0\n10 1\n20 1")) << c.value;
    EXPECT_EQ(ReadBack().Records.at(0).Vertices.at(0).X, c.lenient) << "'" << c.value << "'";
  }
  for (const DxfWholeCase& c : kDxfWholeCases) {
    ASSERT_TRUE(convert(std::string("0 LWPOLYLINE\n90 1\n70 ") + c.value + "\n10 0\n20 0")) << c.value;
    EXPECT_EQ(ReadBack().Records.at(0).Closed, c.whole16) << c.value;
  }
}

TEST_F(DxfFigureTest, EmptyAndBrokenInput) {
  ASSERT_TRUE(CNV::ConvertDxfToFigure(Dxf("0 TEXT\n1 abc\n10 1\n20 1"), Target()));
  auto sheet = ReadStructureFile(Target());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->Head.Count, 0.0f);
  // With nothing measured the extent stays inside out, the minimum above the maximum. It means
  // nothing while the count is 0.
  EXPECT_EQ(sheet->Head.MinX, 9999999);
  EXPECT_EQ(sheet->Head.MaxY, -9999999);

  // A value that is no number ends the reading with False; what came
  // before it stays, counted.
  env.boxes->Expect("ファイルが存在します，図形データを上書きしますか．", platform::mb::Yes, "確認のメッセージ");
  EXPECT_FALSE(CNV::ConvertDxfToFigure(Dxf("0 LINE\n10 0\n20 0\n11 1\n21 1\n0 CIRCLE\n10 x\n20 0\n40 1"), Target()));
  // False does not mean an untouched file: the old figure has been replaced by the line read
  // before the bad circle.
  EXPECT_EQ(ReadBack().Records.size(), 1u);

  // Nothing is written into a file that is no structure file.
  env.writeFile("short.dat", "abc");
  EXPECT_FALSE(CNV::ConvertDxfToFigure(Dxf("0 LINE\n10 0\n20 0\n11 1\n21 1"), env.file("short.dat").toStdString()));
  EXPECT_EQ(pathutil::ReadWholeFile(env.file("short.dat").toStdString()), "abc");

  // A missing DXF creates nothing.
  const std::string other = env.file("other.dat").toStdString();
  EXPECT_FALSE(CNV::ConvertDxfToFigure(env.file("none.dxf").toStdString(), other));
  EXPECT_FALSE(pathutil::FileExists(other));
}

}  // namespace
}  // namespace Kaltrin
