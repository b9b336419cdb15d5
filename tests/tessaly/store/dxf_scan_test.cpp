// The first pass of the DXF import: records of every entity kind, number
// reading, block expansion with its limits, and the read-error cases.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "common/app_path.h"
#include "common/binary_io.h"
#include "tessaly/store/cad_store.h"
#include "common/cp932.h"
#include "tessaly/store/dxf_import_messages.h"
#include "tessaly/store/dxf_load.h"
#include "tessaly/store/dxf_scan.h"
#include "tessaly/store/dxf_scan_file.h"
#include "common/dxf_shared.h"
#include "dxf_text.h"
#include "dxf_value_cases.h"
#include "tessaly/store/layer_table.h"
#include "common/path_util.h"
#include "common/plane_constants.h"
#include "tessaly/store/store_ops.h"
#include "test_env.h"

namespace Tessaly {
namespace {

using CNV::DxfScanKind::Arc;
using CNV::DxfScanKind::Circle;
using CNV::DxfScanKind::Ellipse;
using CNV::DxfScanKind::Line;
using CNV::DxfScanKind::MText;
using CNV::DxfScanKind::Polyline;
using CNV::DxfScanKind::Solid;
using CNV::DxfScanKind::Text;
using Records = std::vector<CNV::DxfScanRecord>;

const QString kUnreadable = QString::fromUtf8("このデータは読み込むことができません。");
const QString kBlocksSkipped = QString::fromUtf8("ブロックの参照が循環しているか深すぎるため、その参照を読み込みませんでした。");

// Most tests here send a small DXF text through ScanDxf and read the intermediate file back as
// records, so both the reading and the file layout are checked. Expected message boxes are
// announced beforehand; TearDown fails the test for others and for expected ones that did not
// come.
class DxfScan : public ::testing::Test {
 protected:
  void SetUp() override {
    savedAppPath_ = AppPath;
    AppPath = env.appPath().toStdString();
  }
  void TearDown() override {
    for (const QString& f : env.boxes->failures) ADD_FAILURE() << f.toStdString();
    EXPECT_TRUE(env.boxes->AllSeen());
    AppPath = savedAppPath_;
  }

  std::string dxfPath() const { return env.file("Dxf/In.dxf").toStdString(); }
  std::string scanPath() const { return AppPath + "Temp\\Dxf.dat"; }

  // A new fixture overwrites the one before, so a test can scan many files in turn. The result is
  // that of ScanDxf alone, and the message boxes are left to the caller.
  bool ScanBytes(const std::string& bytes) {
    env.writeFile("Dxf/In.dxf", QByteArray::fromStdString(bytes));
    return CNV::ScanDxf(dxfPath(), scanPath());
  }
  // A file the pass refuses, saying so once.
  bool Refused(const std::string& bytes) {
    env.boxes->Expect(kUnreadable);
    // The scan must have run before AllSeen is asked, so its result is kept first. A refusal
    // without its message counts as a failure here.
    const bool scanned = ScanBytes(bytes);
    return !scanned && env.boxes->AllSeen();
  }
  // The records of a fixture that scans without a read error.
  Records Scan(const std::string& bytes) {
    EXPECT_TRUE(ScanBytes(bytes));
    const std::optional<std::string> file = pathutil::ReadWholeFile(scanPath());
    // An unreadable file gives an empty list instead of ending the test, so callers check the size
    // with a fatal check before they index records.
    if (!file) return {};
    std::optional<Records> r = CNV::ReadScanFile(*file);
    EXPECT_TRUE(r.has_value());
    return r.value_or(Records{});
  }
  // The expected layer as the record holds it: CP932, filled with blanks to ScanLayerBytes.
  static std::string Layer(const char* name) { return cp932::FixedField(name, CNV::ScanLayerBytes); }

  TestEnv env;

 private:
  std::string savedAppPath_;
};

// This one ends in a newline, so it can stand before or after other entities in a fixture.
std::string LineText() { return "0 LINE\n10 0\n20 0\n11 1\n21 1\n"; }

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want) {
  // The size is checked first and fatally, so the loop cannot run past the end of the shorter
  // list.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << "value " << k;
}

TEST_F(DxfScan, LinesCarryTheirColourLineTypeAndLayer) {
  const Records r = Scan(DxfWithEntities(R"(
    0 LINE
    8 0
    62 256
    6 CONTINUOUS
    10 0
    20 0
    11 10
    21 5
    0 LINE
    8 外形線
    6 DASHED
    10 -3
    20 1
    11 1
    21 20
    0 LINE
    6 CENTER
    6 CONTINUOUS
    10 1
    20 1
    11 2
    21 2
    0 LINE
    62 3
    6 PHANTOM2
    10 1
    20 1
    11 2
    21 2)"));
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].Kind, Line);
  EXPECT_EQ(r[0].Color, 256);
  // The line types are numbers: 0 for none or an unlisted name, 2 for DASHED, 3 for CENTER and 4
  // for PHANTOM2. In the third line CONTINUOUS comes after CENTER and leaves the 3 standing.
  EXPECT_EQ(r[0].LineType, 0);
  EXPECT_EQ(r[0].Layer, "0" + std::string(29, ' '));
  ExpectNear(r[0].Values, {0, 0, 10, 5});
  EXPECT_EQ(r[1].Layer, Layer("外形線")) << "the layer name in CP932";
  EXPECT_EQ(r[1].Color, 0) << "no group 62";
  EXPECT_EQ(r[1].LineType, 2);
  EXPECT_EQ(r[2].LineType, 3) << "a name outside the table leaves the type as it was";
  EXPECT_EQ(r[2].Layer, std::string(30, ' '));
  EXPECT_EQ(r[3].LineType, 4);

  // The file opens with the bounds of all figures, smallest x and y and then largest x and y,
  // followed by the number of records as a float. The x values run from -3 to 10 and the y values
  // from 0 to 20.
  const std::string file = *pathutil::ReadWholeFile(scanPath());
  binio::Reader head(file);
  EXPECT_EQ(head.F64(), -3);
  EXPECT_EQ(head.F64(), 0);
  EXPECT_EQ(head.F64(), 10);
  EXPECT_EQ(head.F64(), 20);
  EXPECT_EQ(head.F32(), 4.0f) << "the record count";
}

TEST_F(DxfScan, FiguresHaveTheirPayloads) {
  const Records r = Scan(DxfWithEntities(R"(
    0 CIRCLE
    10 5
    20 6
    40 2.5
    0 ARC
    62 5
    10 1
    20 2
    40 3
    50 10
    51 200
    0 ELLIPSE
    62 3
    10 1
    20 2
    11 10
    21 0
    40 0.5
    41 0
    42 6.283185307
    0 SOLID
    10 0
    20 0
    11 10
    21 0
    12 0
    22 10
    13 10
    23 10
    0 SOLID
    10 0
    20 0
    11 10
    21 0
    12 5
    22 5)"));
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].Kind, Circle);
  EXPECT_EQ(r[0].Color, 0);
  // Values holds the numbers of a figure in an order fixed by its kind: centre and radius for a
  // circle, with the two angles in degrees behind them for an arc.
  ExpectNear(r[0].Values, {5, 6, 2.5});
  EXPECT_EQ(r[1].Kind, Arc);
  ExpectNear(r[1].Values, {1, 2, 3, 10, 200});
  EXPECT_EQ(r[2].Kind, Ellipse);
  EXPECT_EQ(r[2].Color, 3) << "an ellipse has its own colour";
  // The order is the centre, the end of the long axis relative to it, the ratio of the axes, and
  // the start and end parameters in radians.
  ExpectNear(r[2].Values, {1, 2, 10, 0, 0.5, 0, 6.283185307});
  EXPECT_EQ(r[3].Kind, Solid);
  ExpectNear(r[3].Values, {0, 0, 10, 0, 0, 10, 10, 10});
  // A three-corner solid's fourth corner is its third.
  ExpectNear(r[4].Values, {0, 0, 10, 0, 5, 5, 5, 5});
}

TEST_F(DxfScan, NumbersAreStrictInFiguresAndLenientInPolylineVertices) {
  // One bad coordinate refuses the whole file, not just the line it belongs to.
  EXPECT_TRUE(Refused(DxfWithEntities("0 LINE\n10 abc\n20 0\n11 1\n21 1")));
  EXPECT_FALSE(pathutil::FileExists(scanPath())) << "a failed pass leaves no intermediate file";

  // Blanks around a number, a plus sign, an exponent and a missing digit on either side of the
  // point are all good numbers even for the strict reader.
  const Records r = Scan(DxfWithEntities(R"(
    0 LINE
    10  1.5e1 
    20 +2
    11 .5
    21 -3.
    0 LWPOLYLINE
    90 2
    10 abc
    20 7x
    10 3
    20 4)"));
  ASSERT_EQ(r.size(), 2u);
  ExpectNear(r[0].Values, {15, 2, 0.5, -3});
  ASSERT_EQ(r[1].Vertices.size(), 2u);
  EXPECT_EQ(r[1].Vertices[0].X, 0) << "a word reads as 0";
  EXPECT_EQ(r[1].Vertices[0].Y, 7) << "the leading number of the value";
}

// The value table that Kaltrin's reader takes alike: strict in a LINE,
// lenient in a polyline vertex, whole in a polyline's flags.
TEST_F(DxfScan, ValuesAsBothReadersTakeThem) {
  for (const DxfValueCase& c : kDxfValueCases) {
    const std::string line = DxfWithEntities(std::string("0 LINE\n10 ") + c.value + "\n20 0\n11 1\n21 1");
    // A case without a strict value is one that a LINE must not accept, so the scan has to be
    // refused. With a value the result must match it exactly, not nearly.
    if (c.strict) {
      const Records r = Scan(line);
      ASSERT_EQ(r.size(), 1u) << "'" << c.value << "'";
      EXPECT_EQ(r[0].Values[0], *c.strict) << "'" << c.value << "'";
    } else {
      EXPECT_TRUE(Refused(line)) << "'" << c.value << "'";
    }
    // The same text in a polyline vertex has to scan in every case. What the strict reader refuses
    // comes out as the table's lenient value here.
    const Records r = Scan(DxfWithEntities(std::string("0 LWPOLYLINE\n90 2\n10 ") + c.value + "\n20 0\n10 1\n20 1"));
    ASSERT_EQ(r.size(), 1u) << "'" << c.value << "'";
    EXPECT_EQ(r[0].Vertices.at(0).X, c.lenient) << "'" << c.value << "'";
  }
  for (const DxfWholeCase& c : kDxfWholeCases) {
    // Group 70 is read as a whole number of 16 bits. The single vertex is needed because a
    // polyline without vertices leaves no record to look at.
    const Records r = Scan(DxfWithEntities(std::string("0 LWPOLYLINE\n70 ") + c.value + "\n10 0\n20 0"));
    ASSERT_EQ(r.size(), 1u) << c.value;
    EXPECT_EQ(r[0].Flags, c.whole16) << c.value;
  }
}

TEST_F(DxfScan, LwPolylineVerticesBulgesAndCounts) {
  const Records r = Scan(DxfWithEntities(R"(
    0 LWPOLYLINE
    8 WALL
    62 4
    90 3
    70 129
    10 0
    20 0
    10 10
    20 0
    42 1
    10 10
    20 10
    0 LWPOLYLINE
    90 2
    10 0
    20 0
    40 1
    41 1
    42 0.5
    10 5
    20 5
    0 LWPOLYLINE
    10 0
    20 0
    10 1
    20 0
    10 1
    20 1
    0 LWPOLYLINE
    90 5
    10 0
    20 0
    10 1
    20 0
    0 LWPOLYLINE
    90 0
    70 1)"));
  ASSERT_EQ(r.size(), 4u) << "a polyline without vertices writes nothing";
  EXPECT_EQ(r[0].Kind, Polyline);
  // The flags go into the record as they stand, 128 + 1. Picking out the closing bit is left to
  // the second pass.
  EXPECT_EQ(r[0].Flags, 129);
  EXPECT_EQ(r[0].Color, 4);
  ASSERT_EQ(r[0].Vertices.size(), 3u);
  EXPECT_EQ(r[0].Vertices[0].Bulge, 0);
  // A bulge belongs to the vertex whose coordinates came before it, so the 42 behind the second
  // point leaves the first and third at 0.
  EXPECT_EQ(r[0].Vertices[1].Bulge, 1);
  EXPECT_EQ(r[0].Vertices[2].Bulge, 0);
  EXPECT_EQ(r[0].Vertices[2].Y, 10);
  ASSERT_EQ(r[1].Vertices.size(), 2u);
  EXPECT_EQ(r[1].Vertices[0].Bulge, 0.5) << "a bulge after the width groups is the vertex's";
  EXPECT_EQ(r[1].Vertices[1].Bulge, 0);
  EXPECT_EQ(r[2].Vertices.size(), 3u) << "without a vertex count every vertex is taken";
  // The file says five and has two. The record must carry the true number, since the reader of the
  // intermediate file takes that many vertices before it looks for the next record.
  EXPECT_EQ(r[3].Vertices.size(), 2u) << "the count follows the vertices written";
}

TEST_F(DxfScan, PolylineTakesItsOwnLayerColourAndFlags) {
  const Records r = Scan(DxfWithEntities(R"(
    0 POLYLINE
    8 WALL
    66 1
    70 1
    10 0
    20 0
    0 VERTEX
    8 0
    70 0
    10 0
    20 0
    0 VERTEX
    8 0
    62 5
    70 0
    10 10
    20 0
    0 VERTEX
    8 0
    10 10
    20 10
    42 -0.5
    0 SEQEND
    8 0
    0 POLYLINE
    10 0
    20 0
    0 VERTEX
    10 2
    20 3
    0 SEQEND
    0 LINE
    10 0
    20 0
    11 1
    21 1)"));
  // The LINE at the end shows that reading goes on properly after a SEQEND, whether or not that
  // has groups of its own.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Kind, Polyline);
  EXPECT_EQ(r[0].Layer, Layer("WALL")) << "vertices on layer 0 leave the polyline on its own layer";
  EXPECT_EQ(r[0].Flags, 1) << "a vertex's flags do not reopen a closed polyline";
  // The second vertex has colour 5, and that must not spread to the polyline.
  EXPECT_EQ(r[0].Color, 0) << "no colour of its own";
  ASSERT_EQ(r[0].Vertices.size(), 3u);
  EXPECT_EQ(r[0].Vertices[1].X, 10);
  EXPECT_EQ(r[0].Vertices[2].Bulge, -0.5);
  ASSERT_EQ(r[1].Vertices.size(), 1u);
  EXPECT_EQ(r[1].Vertices[0].X, 2) << "the polyline's own point is no vertex";
  EXPECT_EQ(r[2].Kind, Line);

  // A LINE where a VERTEX or SEQEND has to come is a read error. The polyline is not closed off
  // quietly and the line behind it is not rescued.
  EXPECT_TRUE(Refused(DxfWithEntities("0 POLYLINE\n0 VERTEX\n10 0\n20 0\n0 LINE\n10 0\n20 0\n11 1\n21 1")))
      << "a polyline without SEQEND";
}

TEST_F(DxfScan, TextsAndMTexts) {
  const Records r = Scan(DxfWithEntities(R"(
    0 TEXT
    8 注記
    62 2
    1 ABC
    10 1
    20 2
    40 10
    50 30
    72 1
    11 50
    21 60
    0 TEXT
    1 日本語
    10 0
    20 0
    40 5
    0 MTEXT
    1 {\fMS Gothic|b0;日本}
    10 3
    20 4
    40 2.5
    71 5
    0 MTEXT
    1 \pxqc;Word
    10 0
    20 0
    11 0
    21 1
    40 5
    50 0
    0 MTEXT
    1 plain
    10 0
    20 0
    40 1)"));
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].Kind, Text);
  EXPECT_EQ(r[0].Layer, Layer("注記"));
  // A TEXT has no attachment point of its own, so it is given 7, the bottom left. The groups 72,
  // 11 and 21 in the fixture change neither that nor the position.
  EXPECT_EQ(r[0].Text.Align, 7);
  EXPECT_EQ(r[0].Text.X, 1) << "the alignment point of a TEXT is not read";
  EXPECT_EQ(r[0].Text.Rotation, 30);
  EXPECT_NEAR(r[0].Text.Width, 16.8, 1e-9);
  // The text field is 250 characters: seven for ABC and its marker, and 243 blanks.
  EXPECT_EQ(r[0].Text.Text, "ABCnull" + std::string(243, ' '));
  // The record's text is UTF-8 with blanks behind it. It is turned to CP932 because ReadField
  // takes the field in that form and gives it back without its filling.
  EXPECT_EQ(cp932::ReadField(cp932::FromUtf8(r[1].Text.Text)), "日本語null");
  // Three double-byte characters count as six columns of 0.56 times the height.
  EXPECT_NEAR(r[1].Text.Width, 5 * 0.56 * 6, 1e-9);

  EXPECT_EQ(r[2].Kind, MText);
  EXPECT_EQ(cp932::ReadField(cp932::FromUtf8(r[2].Text.Text)), "日本null");
  EXPECT_NEAR(r[2].Text.Width, 2.5 * 0.56 * 4, 1e-9);
  EXPECT_EQ(r[2].Text.Align, 5);
  EXPECT_EQ(cp932::ReadField(cp932::FromUtf8(r[3].Text.Text)), "Wordnull");
  // The x direction (0, 1) points straight up. The group 50 of 0 that follows in the fixture does
  // not take its place.
  EXPECT_NEAR(r[3].Text.Rotation, 90, 1e-4) << "the angle of the x direction";
  EXPECT_EQ(r[3].Text.DirY, 1);
  EXPECT_EQ(r[4].Text.Align, 1) << "attachment point 1 when absent";
  EXPECT_EQ(cp932::ReadField(cp932::FromUtf8(r[4].Text.Text)), "plainnull");
}

TEST_F(DxfScan, MTextFormatCodesBeforeTheText) {
  // In "{\H2.5x;\C1;Red}" the braces go first, then the codes up to the last semicolon. A
  // semicolon alone is ordinary text, braces in the wrong order are left as they are, and \P is
  // kept because it has no semicolon to end it.
  struct Case {
    const char* value;
    const char* text;
  } cases[] = {{"{\\fArial|b1;Bold}", "Bold"},
               {"\\A1;Middle", "Middle"},
               {"a{b}c", "b"},
               {"x;y", "x;y"},
               {"}{", "}{"},
               {"\\P two\\Plines", "\\P two\\Plines"},
               {"{\\H2.5x;\\C1;Red}", "Red"}};
  for (const Case& c : cases) EXPECT_EQ(CNV::StripMTextFormat(c.value), c.text) << c.value;
}

// B1 inserts B2, which is defined after it, so a block must be found wherever it stands in the
// section. The damage test further down uses these blocks too.
const char* kPlacedBlock = R"(
    0 BLOCK
    8 0
    2 B1
    70 0
    10 0
    20 0
    0 LINE
    10 0
    20 0
    11 10
    21 0
    0 ARC
    10 10
    20 0
    40 5
    50 300
    51 90
    0 ELLIPSE
    10 0
    20 0
    11 1
    21 0
    40 1
    0 INSERT
    2 B2
    10 0
    20 0
    0 TEXT
    1 T
    10 1
    20 1
    40 2
    50 0
    0 ENDBLK
    0 BLOCK
    2 B2
    0 CIRCLE
    10 0
    20 0
    40 1
    0 ENDBLK)";

TEST_F(DxfScan, AnInsertPlacesAndTurnsItsBlock) {
  const Records r = Scan(DxfWithEntities(R"(
    0 INSERT
    2 B1
    10 100
    20 50
    50 90
    0 INSERT
    2 B1
    10 -5
    20 0
    0 INSERT
    2 NOSUCHBLOCK
    10 0
    20 0)",
                                         kPlacedBlock));
  // Each of the two insertions gives five records. The third names a block that does not exist and
  // adds nothing, without a message.
  ASSERT_EQ(r.size(), 10u) << "line, arc, ellipse, the inner insert's circle and text twice";
  ExpectNear({r[0].Values[0], r[0].Values[1]}, {100, 50});
  // The end (10, 0) turned by 90 is (0, 10), and the insertion point (100, 50) makes it (100, 60).
  EXPECT_NEAR(r[0].Values[2], 100, 1e-9);
  EXPECT_NEAR(r[0].Values[3], 60, 1e-9);
  EXPECT_EQ(r[1].Kind, Arc);
  EXPECT_NEAR(r[1].Values[0], 100, 1e-9);
  EXPECT_NEAR(r[1].Values[1], 60, 1e-9);
  EXPECT_EQ(r[1].Values[3], 30) << "300 + 90 passes 360 once";
  EXPECT_EQ(r[1].Values[4], 180);
  EXPECT_EQ(r[2].Kind, Ellipse);
  // The ellipse has no groups 41 and 42, so both parameters stay 0. The axis is a direction and is
  // turned only, not moved by the insertion point.
  ExpectNear(r[2].Values, {100, 50, 0, 1, 1, 0, 0});  // the axis turned with the block
  EXPECT_EQ(r[3].Kind, Circle);
  ExpectNear(r[3].Values, {100, 50, 1});
  EXPECT_EQ(r[4].Kind, Text);
  // (1, 1) turned by 90 is (-1, 1), which the insertion point carries to (99, 51).
  EXPECT_NEAR(r[4].Text.X, 99, 1e-9);
  EXPECT_NEAR(r[4].Text.Y, 51, 1e-9);
  EXPECT_EQ(r[4].Text.Rotation, 90);
  ExpectNear(r[5].Values, {-5, 0, 5, 0});
  EXPECT_EQ(r[6].Values[3], 300) << "no rotation, no change of the angles";

  // Without a BLOCKS section read beforehand an insertion refuses the file. That differs from an
  // unknown name above, which is passed over.
  EXPECT_TRUE(Refused(DxfText(R"(
    0 SECTION
    2 ENTITIES
    0 INSERT
    2 B1
    0 ENDSEC
    0 EOF)")))
      << "an insertion before any BLOCKS section";
}

TEST_F(DxfScan, DimensionsComeFromTheirBlocksAtTheirCoordinates) {
  const Records r = Scan(DxfWithEntities(R"(
    0 DIMENSION
    8 DIM
    2 *D1
    10 999
    20 999
    0 DIMENSION
    2 *D2)",
                                         R"(
    0 BLOCK
    2 *D1
    0 LINE
    8 DIM
    10 0
    20 0
    11 0
    21 10
    0 LINE
    10 50
    20 0
    11 50
    21 10
    0 SOLID
    10 0
    20 10
    11 2
    21 11
    12 2
    22 9
    13 2
    23 9
    0 SOLID
    10 50
    20 10
    11 48
    21 11
    12 48
    22 9
    13 48
    23 9
    0 MTEXT
    1 50
    10 25
    20 12
    40 2.5
    0 ENDBLK
    0 BLOCK
    2 *D2
    0 INSERT
    2 _Arrow
    10 50
    20 0
    50 180
    0 LINE
    10 0
    20 0
    11 50
    21 0
    0 DIMENSION
    2 *D1
    0 ENDBLK
    0 BLOCK
    2 _Arrow
    0 SOLID
    10 0
    20 0
    11 -2
    21 1
    12 -2
    22 -1
    0 ENDBLK)"));
  // *D1 gives five records and *D2 gives two, its arrowhead and its line. The dimension on *D1
  // held inside *D2 adds nothing. The point 999, 999 of the first dimension is not used either.
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[0].Kind, Line);
  EXPECT_EQ(r[0].Layer, Layer("DIM"));
  ExpectNear(r[1].Values, {50, 0, 50, 10});
  EXPECT_EQ(r[2].Kind, Solid);
  EXPECT_EQ(r[3].Kind, Solid);
  EXPECT_EQ(r[4].Kind, MText);
  EXPECT_EQ(r[4].Text.X, 25) << "block coordinates stand as they are";
  EXPECT_EQ(r[5].Kind, Solid);
  EXPECT_NEAR(r[5].Values[0], 50, 1e-9) << "the arrowhead at its insertion point";
  // The corner (-2, 1) turned by 180 is (2, -1), so its x becomes 50 + 2 = 52.
  EXPECT_NEAR(r[5].Values[2], 52, 1e-9) << "and turned by 180";
  EXPECT_EQ(r[6].Kind, Line);
  ExpectNear(r[6].Values, {0, 0, 50, 0});
}

TEST_F(DxfScan, BlocksThatComeRoundAgainOrNestTooDeepAreLeftOutAlone) {
  // A holds a dimension whose block inserts A again; a line follows the insertion.
  env.boxes->Expect(kBlocksSkipped);
  const Records cyclic = Scan(DxfWithEntities("0 INSERT\n2 A\n10 0\n20 0\n" + LineText(), R"(
    0 BLOCK
    2 A
    0 LINE
    10 0
    20 0
    11 1
    21 0
    0 DIMENSION
    2 *D
    0 ENDBLK
    0 BLOCK
    2 *D
    0 INSERT
    2 A
    10 5
    20 5
    0 ENDBLK)"));
  // Only the reference that leads back to A is dropped. A's own line and everything after the
  // insertion still come in, and the scan counts as a success.
  ASSERT_EQ(cyclic.size(), 2u) << "the block's line once, then the line after it";
  ExpectNear(cyclic[1].Values, {0, 0, 1, 1});
  EXPECT_TRUE(env.boxes->AllSeen()) << "one message";

  // Block k holds a dimension whose block inserts block k + 1.
  auto chain = [](int blocks) {
    // Each step down passes two blocks, B and its dimension's D, so a chain of n blocks B nests
    // about 2n deep. The last B holds no dimension, which ends the chain there.
    std::string s;
    for (int k = 0; k < blocks; ++k) {
      s += "0 BLOCK\n2 B" + std::to_string(k) + "\n0 LINE\n10 0\n20 0\n11 1\n21 0\n";
      if (k + 1 < blocks) s += "0 DIMENSION\n2 D" + std::to_string(k) + "\n";
      s += "0 ENDBLK\n0 BLOCK\n2 D" + std::to_string(k) + "\n0 INSERT\n2 B" + std::to_string(k + 1) +
           "\n10 0\n20 0\n0 ENDBLK\n";
    }
    return DxfWithEntities("0 INSERT\n2 B0\n10 0\n20 0", s);
  };
  // Half the limit in B blocks, with one D fewer between them, just stays inside it. No box is
  // announced here, so a message would fail the test.
  const Records r = Scan(chain(CNV::MaxBlockNesting / 2));
  EXPECT_EQ(r.size(), std::size_t(CNV::MaxBlockNesting / 2)) << "one line from each block within the limit";
  env.boxes->Expect(kBlocksSkipped);
  // With twice as many blocks the first half still gives its lines. Going too deep costs the
  // deeper blocks and not the ones already read.
  EXPECT_EQ(Scan(chain(CNV::MaxBlockNesting)).size(), std::size_t(CNV::MaxBlockNesting / 2))
      << "the references past the limit are left out";
}

TEST_F(DxfScan, BlocksThatMultiplyEachOtherStopAtTheRecordLimit) {
  // Each level holds 20 references to the next: 20 to the 8th lines in the end.
  std::string blocks;
  // One level multiplies by 20 dimensions times 20 insertions, 400. Four levels make 400 to the
  // 4th, about 25.6 thousand million lines, so the test can end only if the limit stops the
  // expansion itself.
  for (int k = 0; k < 4; ++k) {
    const std::string b = "B" + std::to_string(k), d = "D" + std::to_string(k);
    blocks += "0 BLOCK\n2 " + b + "\n0 LINE\n10 0\n20 0\n11 1\n21 0\n";
    for (int j = 0; j < 20; ++j) blocks += "0 DIMENSION\n2 " + d + "\n";
    blocks += "0 ENDBLK\n0 BLOCK\n2 " + d + "\n";
    for (int j = 0; j < 20; ++j)
      blocks += "0 INSERT\n2 B" + std::to_string(k + 1) + "\n10 " + std::to_string(j) + "\n20 0\n";
    blocks += "0 ENDBLK\n";
  }
  blocks += "0 BLOCK\n2 B4\n0 LINE\n10 0\n20 0\n11 1\n21 0\n0 ENDBLK";
  // The limit is a global that the test lowers to stay quick. It is put back before the last
  // check, which looks at the real value.
  const std::int32_t limit = CNV::ScanRecordLimit;
  CNV::ScanRecordLimit = 5000;
  // Reaching the record limit is no read error: the scan answers true, and no box is expected.
  EXPECT_TRUE(ScanBytes(DxfWithEntities("0 INSERT\n2 B0\n10 0\n20 0\n" + LineText(), blocks)));
  EXPECT_EQ(CNV::ScanRecordCount, 5000) << "the line after the insertion is not reached";
  CNV::ScanRecordLimit = limit;
  EXPECT_GE(CNV::ScanRecordLimit, 4 * (Cad::InputEntityLimit + Cad::InputTextLimit)) << "far above the store";
}

TEST_F(DxfScan, OnlyACodeZeroPairStartsAnEntity) {
  const Records r = Scan(DxfWithEntities(R"(
    0 HATCH
    8 0
    2 SOLID
    70 1
    10 0
    20 0
    11 5
    21 5
    0 ATTRIB
    2 TEXT
    1 LINE
    10 1
    20 1
    0 POINT
    10 1
    20 1
    0 LINE
    10 0
    20 0
    11 1
    21 1)"));
  // SOLID, TEXT and LINE stand here as values of groups 2 and 1, and only the last LINE follows a
  // code 0. A reader that looked for the words alone would find four entities.
  ASSERT_EQ(r.size(), 1u) << "the hatch's pattern name and the attribute's tag and value import nothing";
  EXPECT_EQ(r[0].Kind, Line);
}

TEST_F(DxfScan, TheReadEndsAtTheEndOfTheFileButNotInsideAnEntity) {
  const std::string line = "0 LINE\n10 0\n20 0\n11 1\n21 1\n";
  // A file may end between entities, even without an EOF, and an empty file is a good one without
  // records. An end inside an entity, or between a code and its value, is refused. The binary head
  // is given its length, 26, because its zero bytes would otherwise end the string.
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    std::size_t records;
  } cases[] = {
      {"no EOF after the last section", DxfText("0 SECTION\n2 ENTITIES\n" + line + "0 ENDSEC"), true, 1},
      {"other sections passed over",
       DxfText("0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n0 ENDSEC\n0 SECTION\n2 TABLES\n0 TABLE\n2 LAYER\n0 LAYER\n"
               "2 WALL\n0 ENDTAB\n0 ENDSEC\n0 SECTION\n2 CLASSES\n0 ENDSEC\n0 SECTION\n2 THUMBNAILIMAGE\n90 0\n"
               "0 ENDSEC\n0 SECTION\n2 ENTITIES\n" +
               line + "0 ENDSEC\n0 SECTION\n2 OBJECTS\n0 DICTIONARY\n0 ENDSEC\n0 EOF"),
       true, 1},
      {"line feeds alone",
       [&] {
         // The fixture text is written with CR LF, so dropping the CRs leaves the same file with
         // line feeds alone.
         std::string s = DxfWithEntities(line);
         std::string t;
         for (char c : s)
           if (c != '\r') t += c;
         return t;
       }(),
       true, 1},
      {"cut inside an entity", DxfText("0 SECTION\n2 ENTITIES\n0 LINE\n10 0\n20 0\n11 1"), false, 0},
      {"cut after a code line", DxfText("0 SECTION\n2 ENTITIES\n" + line).append("0\r\n"), false, 0},
      {"a code line that is no number", DxfText("0 SECTION\n2 ENTITIES\n" + line + "x ENDSEC"), false, 0},
      {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0\0\0", 26), false, 0},
      {"empty file", "", true, 0},
  };
  for (const Case& c : cases) {
    // Cases that scan are read a second time below for their records. The refused ones are run
    // once, so each has exactly one box to account for.
    if (c.ok)
      EXPECT_TRUE(ScanBytes(c.bytes)) << c.what;
    else
      EXPECT_TRUE(Refused(c.bytes)) << c.what << ": refused with one message";
    if (c.ok) {
      EXPECT_EQ(Scan(c.bytes).size(), c.records) << c.what;
    }
  }

  env.writeFile("Temp/Dxf.dat", "old");
  // No box is announced, so a missing input fails without one. It also keeps the older
  // intermediate file, while a pass that fails midway leaves none behind.
  EXPECT_FALSE(CNV::ScanDxf(env.file("Dxf/Missing.dxf").toStdString(), scanPath()));
  EXPECT_EQ(pathutil::ReadWholeFile(scanPath()).value_or(""), "old") << "a missing file touches nothing";
}

// Every cut of a file with blocks, dimensions, polylines and texts, and the
// same file with bytes overwritten, reads to an answer; what scans loads.
TEST_F(DxfScan, DamagedFilesEndInAnAnswer) {
  const std::string whole = DxfWithEntities(R"(
    0 INSERT
    2 B1
    10 100
    20 50
    50 90
    0 POLYLINE
    70 1
    0 VERTEX
    10 0
    20 0
    42 1
    0 VERTEX
    10 5
    20 0
    0 SEQEND
    0 MTEXT
    1 {\fMS;日本}
    10 0
    20 0
    40 1
    0 LWPOLYLINE
    90 2
    10 0
    20 0
    42 -1
    10 3
    20 3)",
                                            kPlacedBlock);
  Cad::ResetStore();
  // The seed is fixed, so every run damages the same bytes and a failure can be repeated.
  std::uint32_t seed = 12345;
  // The step is odd, so cuts alternate between even and odd. An even cut gives a shortened file;
  // an odd one is used just to choose the other kind of damage, four bytes overwritten in the full
  // text.
  for (std::size_t cut = 0; cut < whole.size(); cut += 5) {
    std::string bytes = whole.substr(0, cut);
    if (cut % 2) {
      std::string damaged = whole;
      for (int k = 0; k < 4; ++k) {
        seed = seed * 1103515245u + 12345u;
        // The bits from 8 up choose the place and the top eight bits the new value. The unsigned
        // arithmetic may overflow, which simply wraps round.
        damaged[(seed >> 8) % damaged.size()] = static_cast<char>(seed >> 24);
      }
      bytes = damaged;
    }
    if (ScanBytes(bytes)) {
      // Both counts and the layer list are emptied before each load, so leftovers cannot add up to
      // a full store and bring a capacity box that the check below does not allow.
      Cad::EntityCount = Cad::TextCount = 0;
      Cad::DrawingLayers.Reset({});
      CNV::LoadDxfData(scanPath());
    }
  }
  // The undamaged text must still scan, or the loop would have proved nothing about loading.
  EXPECT_TRUE(ScanBytes(whole));
  // The only boxes are the import's own: a refused file, or blocks left out.
  for (const QString& f : env.boxes->failures)
    EXPECT_TRUE(f.endsWith(kUnreadable) || f.endsWith(kBlocksSkipped)) << f.toStdString();
  // These boxes have been checked above. Left in the list, TearDown would report each of them as a
  // failure.
  env.boxes->failures.clear();
  Cad::DrawingLayers.Reset({});
  Cad::ResetStore();
}

// The version and code page are put in a header, and the entities go in as bytes through DxfBytes,
// so each case decides its own encoding.
std::string WithHeader(const std::string& version, const std::string& codePage, const std::string& entities) {
  return DxfBytes("0 SECTION\n2 HEADER\n9 $ACADVER\n1 " + version + "\n9 $DWGCODEPAGE\n3 " + codePage +
                "\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n" + entities + "\n0 ENDSEC\n0 EOF\n");
}

std::string TextOf(const CNV::DxfScanRecord& r) { return cp932::ReadField(cp932::FromUtf8(r.Text.Text)); }

TEST_F(DxfScan, TextsAreDecodedByTheVersionAndTheCodePage) {
  const std::string texts = "0 TEXT\n8 外形線\n1 日本語テキスト\n10 0\n20 0\n40 1\n0 TEXT\n1 Café😀\n10 0\n20 0\n40 1";
  struct Case {
    const char* what;
    std::string bytes;
    std::string layer, first, second;
  } cases[] = {
      {"AC1021 is UTF-8 whatever its code page says", WithHeader("AC1021", "ANSI_1252", texts), "外形線",
       "日本語テキストnull", "Caf??null"},
      {"AC1032 too", WithHeader("AC1032", "ANSI_932", texts), "外形線", "日本語テキストnull", "Caf??null"},
      {"an older file in its code page",
       WithHeader("AC1015", "ANSI_1252", "0 TEXT\n8 W\xE4nde\n1 25\xB0 \xD7 3\n10 0\n20 0\n40 1"), "W?nde",
       "25° × 3null", ""},
      {"DOS code page names", WithHeader("AC1009", "dos850", "0 TEXT\n1 \xF8\n10 0\n20 0\n40 1"), "", "°null", ""},
      {"ANSI_932", WithHeader("AC1015", "ANSI_932", cp932::FromUtf8("0 TEXT\n1 日本\n10 0\n20 0\n40 1")), "",
       "日本null", ""},
      {"a code page iconv does not know is read as CP932",
       WithHeader("AC1015", "ANSI_99999", cp932::FromUtf8("0 TEXT\n1 日本\n10 0\n20 0\n40 1")), "", "日本null", ""},
      {"unicode escapes", WithHeader("AC1015", "ANSI_1252", "0 TEXT\n8 \\U+5C64\n1 \\U+65E5\\u+672c\\U+00B0x\n10 0\n20 0\n40 1"),
       "層", "日本°xnull", ""},
      {"multibyte escapes", WithHeader("AC1009", "ANSI_1252", "0 TEXT\n1 \\M+193FA\\M+1967B\n10 0\n20 0\n40 1"), "",
       "日本null", ""},
      {"a byte-order mark: UTF-8, the first group read",
       "\xEF\xBB\xBF" + DxfBytes("0 SECTION\n2 ENTITIES\n" + texts + "\n0 ENDSEC\n0 EOF"), "外形線",
       "日本語テキストnull", "Caf??null"},
      {"each invalid UTF-8 byte becomes a replacement", WithHeader("AC1024", "ANSI_932", "0 TEXT\n1 a\xFF\xE6\x97" "b\n10 0\n20 0\n40 1"),
       "", "a???bnull", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Records r = Scan(c.bytes);
    ASSERT_GE(r.size(), 1u);
    EXPECT_EQ(r[0].Layer, Layer(c.layer.c_str())) << "the layer name in CP932";
    EXPECT_EQ(TextOf(r[0]), c.first);
    // A second text is given just for the cases built on the shared fixture, whose first text is
    // also the one with the width checked below.
    if (!c.second.empty()) {
      ASSERT_EQ(r.size(), 2u);
      EXPECT_EQ(TextOf(r[1]), c.second) << "what CP932 cannot hold is a visible replacement";
      // 日本語テキスト takes 14 single-byte columns at height 1.
      EXPECT_NEAR(r[0].Text.Width, 0.56 * 14, 1e-9) << "seven double-byte characters";
    }
  }
}

TEST_F(DxfScan, AnMTextKeepsItsOwnGroupsBeforeAnEmbeddedObject) {
  const Records r = Scan(DxfWithEntities(R"(
    0 MTEXT
    8 注記
    10 5
    20 6
    40 2.5
    71 5
    72 1
    11 1
    21 1
    1 表題
    101 Embedded Object
    70 1
    10 1
    20 0
    11 99
    21 99
    40 99
    71 1
    72 3
    1 other)"));
  ASSERT_EQ(r.size(), 1u);
  const CNV::DxfScanText& t = r[0].Text;
  // The position, height, attachment point and text all come again with other values behind group
  // 101. A reader that let the last value win would give (1, 0), height 99, attachment 1 and the
  // text "other".
  EXPECT_EQ(t.X, 5);
  EXPECT_EQ(t.Y, 6);
  EXPECT_EQ(t.Height, 2.5);
  EXPECT_EQ(t.Align, 5);
  EXPECT_NEAR(t.Rotation, 45, 1e-3);
  EXPECT_EQ(TextOf(r[0]), "表題null");
}

// Block B, base point (10, 5): a line from the base point 2 along x, a
// circle and a quarter arc about it, a polyline with a bulge and a text.
const char* kBasedBlock = R"(
    0 BLOCK
    2 B
    10 10
    20 5
    0 LINE
    10 10
    20 5
    11 12
    21 5
    0 CIRCLE
    10 10
    20 5
    40 1
    0 ARC
    10 10
    20 5
    40 1
    50 0
    51 90
    0 LWPOLYLINE
    90 2
    10 10
    20 5
    42 1
    10 12
    20 5
    0 TEXT
    1 T
    10 10
    20 5
    40 2
    50 10
    0 ENDBLK)";

TEST_F(DxfScan, AnInsertScalesAndTurnsItsBlockAboutTheBasePoint) {
  const Records r = Scan(DxfWithEntities(R"(
    0 INSERT
    2 B
    10 100
    20 100
    41 2
    42 2
    50 90
    0 INSERT
    2 B
    10 100
    20 100
    41 -1
    0 INSERT
    2 B
    10 100
    20 100
    41 2
    42 1)",
                                         kBasedBlock));
  // Three insertions of five entities each, so the records 0, 5 and 10 begin the three groups.
  ASSERT_EQ(r.size(), 15u);
  // Scaled by 2 and turned by 90.
  ExpectNear(r[0].Values, {100, 100, 100, 104});
  // The line's end is 2 from the base point, 4 after scaling, and turned by 90 it lies above:
  // (100, 104). The circle sits on the base point, so only its radius changes, from 1 to 2.
  ExpectNear(r[1].Values, {100, 100, 2});
  ExpectNear(r[2].Values, {100, 100, 2, 90, 180});
  ASSERT_EQ(r[3].Vertices.size(), 2u);
  EXPECT_NEAR(r[3].Vertices[1].Y, 104, 1e-9);
  EXPECT_EQ(r[3].Vertices[0].Bulge, 1);
  EXPECT_EQ(r[4].Text.Height, 4);
  // The text's own 10 degrees and the insertion's 90 add up. The width follows the scaled height,
  // 2 * 2 = 4, for one column.
  EXPECT_EQ(r[4].Text.Rotation, 100);
  EXPECT_NEAR(r[4].Text.Width, 4 * 0.56, 1e-9);
  // Mirrored in x: the arc runs the other way, the bulge turns.
  ExpectNear(r[5].Values, {100, 100, 98, 100});
  // Mirroring turns the angles 0 and 90 into 180 and 90. They are swapped so that the arc still
  // runs counter-clockwise, from 90 to 180. The missing group 42 counts as a scale of 1.
  ExpectNear(r[7].Values, {100, 100, 1, 90, 180});
  EXPECT_EQ(r[8].Vertices[0].Bulge, -1);
  // Twice as wide as high: the circle and the arc become ellipses.
  ExpectNear(r[10].Values, {100, 100, 104, 100});
  EXPECT_EQ(r[11].Kind, Ellipse);
  // The circle of radius 1 becomes 2 wide and 1 high: an axis of (2, 0), a ratio of 0.5 and a full
  // turn of parameters.
  ExpectNear(r[11].Values, {100, 100, 2, 0, 0.5, 0, plane::TwoPi});
  EXPECT_EQ(r[12].Kind, Ellipse);
  // The arc's 0 to 90 degrees become ellipse parameters in radians, 0 to half pi.
  ExpectNear(r[12].Values, {100, 100, 2, 0, 0.5, 0, plane::HalfPi});
}

TEST_F(DxfScan, InsertsInsideBlocksAndEllipticalArcsArePlacedInTurn) {
  const Records r = Scan(DxfWithEntities("0 INSERT\n2 OUTER\n10 100\n20 0\n50 90", R"(
    0 BLOCK
    2 INNER
    0 LINE
    10 0
    20 0
    11 1
    21 0
    0 ENDBLK
    0 BLOCK
    2 OUTER
    0 INSERT
    2 INNER
    10 10
    20 0
    41 2
    42 2
    50 90
    0 ELLIPSE
    10 0
    20 0
    11 10
    21 0
    40 0.5
    41 0
    42 3.14159265358979
    0 ENDBLK)"));
  ASSERT_EQ(r.size(), 2u);
  // The inner insertion is applied first: (0, 0) and (1, 0) become (10, 0) and (10, 2). The outer
  // one turns those to (0, 10) and (-2, 10) and moves them by 100. In the other order the points
  // would land elsewhere.
  ExpectNear(r[0].Values, {100, 10, 98, 10});
  EXPECT_EQ(r[1].Kind, Ellipse);
  // The parameters count from the long axis, so turning the axis leaves 0 to pi as they were.
  ExpectNear(r[1].Values, {100, 0, 0, 10, 0.5, 0, 3.14159265358979});
}

TEST_F(DxfScan, PaperSpaceIsNoPartOfTheModel) {
  const Records r = Scan(DxfWithEntities(R"(
    0 LINE
    67 1
    10 0
    20 0
    11 5
    21 5
    0 LWPOLYLINE
    67 1
    90 2
    10 0
    20 0
    10 1
    20 1
    0 POLYLINE
    67 1
    0 VERTEX
    10 0
    20 0
    0 SEQEND
    0 TEXT
    67 1
    1 title
    10 0
    20 0
    40 1
    0 INSERT
    67 1
    2 B
    0 INSERT
    2 *Paper_Space0
    0 LINE
    67 0
    10 0
    20 0
    11 1
    21 1)",
                                         "0 BLOCK\n2 B\n0 LINE\n10 0\n20 0\n11 1\n21 0\n0 ENDBLK\n"
                                         "0 BLOCK\n2 *Paper_Space0\n0 CIRCLE\n10 0\n20 0\n40 1\n0 ENDBLK"));
  // Group 67 with 1 leaves out an entity of any of these kinds, with the vertices of a POLYLINE
  // and the contents of an INSERT. A block named *Paper_Space0 is left out by its name. The last
  // line has 67 with 0 and stays.
  ASSERT_EQ(r.size(), 1u);
  ExpectNear(r[0].Values, {0, 0, 1, 1});
}

// Levels of blocks, each referring eight times to the next.
std::string FanOut(int levels, const std::string& bottom) {
  // There are levels + 1 blocks, the last holding only what is given as bottom. That must be empty
  // or end in a newline, since ENDBLK follows directly.
  std::string blocks;
  for (int k = 0; k < levels; ++k) {
    blocks += "0 BLOCK\n2 B" + std::to_string(k) + "\n";
    for (int j = 0; j < 8; ++j) blocks += "0 INSERT\n2 B" + std::to_string(k + 1) + "\n10 0\n20 0\n";
    blocks += "0 ENDBLK\n";
  }
  blocks += "0 BLOCK\n2 B" + std::to_string(levels) + "\n" + bottom + "0 ENDBLK\n";
  return DxfWithEntities("0 INSERT\n2 B0\n10 0\n20 0\n" + LineText(), blocks);
}

TEST_F(DxfScan, AFanOutOfBlocksEndsSoon) {
  // Sixteen levels, empty in the end: 8 to the 15th expansions without a budget.
  const auto start = std::chrono::steady_clock::now();
  // No box is announced: with nothing to draw at the bottom, this file must end quickly and also
  // without a message.
  const Records r = Scan(FanOut(15, ""));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 1.0);
  ASSERT_EQ(r.size(), 1u) << "the line after the insertion";

  // Lines past the nesting limit: the work budget ends the expansion.
  const std::int64_t budget = CNV::ScanBlockWorkLimit;
  // The budget is lowered so that the test reaches it soon, and put back before the fatal check
  // below, which would otherwise leave the low value for later tests.
  CNV::ScanBlockWorkLimit = 20000;
  env.boxes->Expect(kBlocksSkipped);
  const Records deep = Scan(FanOut(20, LineText()));
  CNV::ScanBlockWorkLimit = budget;
  ASSERT_EQ(deep.size(), 1u) << "the line after the insertion";
  EXPECT_GE(CNV::ScanBlockWorkLimit, 1000000) << "far above the blocks of real files";
}

TEST_F(DxfScan, ALwPolylineKeepsTheCountOfItsVerticesWhereverGroup90Stands) {
  const Records r = Scan(DxfWithEntities(R"(
    0 LWPOLYLINE
    10 0
    20 0
    90 2
    10 1
    20 0
    0 LWPOLYLINE
    90 3
    10 0
    20 0
    90 3
    10 1
    20 0
    10 2
    20 0
    0 LWPOLYLINE
    90 5
    10 0
    20 0
    90 1
    10 1
    20 0)"));
  // Group 90 is only a limit on the vertices taken and may change on the way. In the third
  // polyline the limit falls from 5 to 1 after one vertex, so the second is not taken. A wrong
  // count in a record would shift the reading of all records behind it.
  ASSERT_EQ(r.size(), 3u) << "the intermediate file reads back whole";
  EXPECT_EQ(r[0].Vertices.size(), 2u) << "group 90 after the first vertex";
  EXPECT_EQ(r[1].Vertices.size(), 3u) << "group 90 twice";
  EXPECT_EQ(r[2].Vertices.size(), 1u) << "the count reached, the reader stops";
}

TEST(DxfRotatePoint, TurnsCounterClockwiseAboutTheCentre) {
  double x = 110, y = 50;
  // The point is changed in place, so the second call starts from (100, 60) and not from the first
  // values. Half a turn about (100, 50) then gives (100, 40).
  Cad::RotatePoint(100, 50, x, y, 90);
  EXPECT_NEAR(x, 100, 1e-9);
  EXPECT_NEAR(y, 60, 1e-9);
  Cad::RotatePoint(100, 50, x, y, -180);
  EXPECT_NEAR(x, 100, 1e-9);
  EXPECT_NEAR(y, 40, 1e-9);
}

}  // namespace
}  // namespace Tessaly
