// The second pass of the DXF import: entities, texts and layers made from the
// intermediate records, the capacity stops and damaged intermediate files.
#include <gtest/gtest.h>

#include <cmath>

#include "common/app_path.h"
#include "tessaly/store/app_globals.h"
#include "tessaly/store/cad_store.h"
#include "common/cp932.h"
#include "tessaly/store/dxf_import_messages.h"
#include "tessaly/store/dxf_load.h"
#include "tessaly/store/dxf_scan.h"
#include "dxf_text.h"
#include "tessaly/store/layer_table.h"
#include "common/path_util.h"
#include "common/plane_constants.h"
#include "platform/settings.h"
#include "test_env.h"

namespace Tessaly {
namespace {

const QString kCapacity = QString::fromUtf8("データの容量が範囲を超えました、読み込みを中断します。");
const QString kUnreadable = QString::fromUtf8("このデータは読み込むことができません。");

// Both passes work on process-wide state: the store, the layer list, the application path and the
// edition name. The fixture sets all of it up before a test and puts it back afterwards. Message
// boxes are recorded instead of shown, and a box nobody expected fails the test.
class DxfLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    Cad::ResetStore();
    savedAppPath_ = AppPath;
    savedEdition_ = EditionName;
    AppPath = env.appPath().toStdString();
    EditionName = "Tessaly Test";
    // Layer names stand in two places, the table Cad::Layers, counted from 1, and the list
    // DrawingLayers. Both must name the same layers in the same order, since an entity's layer
    // number is its place in them.
    Cad::Layers[1].Name = "0";
    Cad::Layers[2].Name = "外形線";
    Cad::DrawingLayers.Reset({"0", "外形線"});
    platform::SaveSetting("Font", "FontName", QString::fromUtf8("ＭＳ ゴシック"));
    Cad::CurLineWidth = 2;
  }
  void TearDown() override {
    for (const QString& f : env.boxes->failures) ADD_FAILURE() << f.toStdString();
    // An expected box that never came fails the test as well, so a lost message is noticed even
    // where a test looks only at the store.
    EXPECT_TRUE(env.boxes->AllSeen());
    Cad::DrawingLayers.Reset({});
    AppPath = savedAppPath_;
    EditionName = savedEdition_;
    Cad::ResetStore();
  }

  // With the backslash this is the same file that the tests write as Temp/Dxf.dat through the
  // environment.
  std::string scanPath() const { return AppPath + "Temp\\Dxf.dat"; }
  // Both passes over a fixture, as the open-DXF command runs them.
  void Import(const std::string& dxf) {
    env.writeFile("Dxf/In.dxf", QByteArray::fromStdString(dxf));
    // A fatal check here leaves Import but not the test that called it, so the tests check the
    // counts before they index records.
    ASSERT_TRUE(CNV::ScanDxf(env.file("Dxf/In.dxf").toStdString(), scanPath()));
    // The load answers true even when it stops for lack of room. The capacity message and the
    // counts are the signs of that stop.
    EXPECT_TRUE(CNV::LoadDxfData(scanPath()));
  }
  // Slots are used from 1 up and slot 0 stays free. The count alone decides how full the store is,
  // so slots above n keep what they held before.
  static void FillEntities(int n) {
    for (int i = 1; i <= n; ++i) Cad::Entities[std::size_t(i)].Kind = EntityKind::Line;
    Cad::EntityCount = static_cast<i16>(n);
  }
  static const EntityGeometry& G(int i) { return Cad::EntityGeom[std::size_t(i)]; }
  static const EntityRecord& E(int i) { return Cad::Entities[std::size_t(i)]; }

  TestEnv env;

 private:
  std::string savedAppPath_, savedEdition_;
};

// The extra groups come before the coordinates and must not end in a newline, since one is added
// here.
std::string LineOn(const std::string& groups) { return "0 LINE\n" + groups + "\n10 0\n20 0\n11 10\n21 0\n"; }

TEST_F(DxfLoad, ColoursLineTypesAndLayersOfEntities) {
  // DXF 8 is entry 16 of the colour table and DXF 2 is entry 5. The rest of these, by layer (256),
  // negative or near black, fall to entry 1.
  const int colours[] = {0, 8, 17, 256, -3, 2, 16, 7};
  const int indexes[] = {1, 16, 1, 1, 1, 5, 1, 1};
  std::string body;
  for (int c : colours) body += LineOn("62 " + std::to_string(c));
  body += LineOn("8 外形線\n6 HIDDEN");
  Import(DxfWithEntities(body));
  ASSERT_EQ(Cad::EntityCount, 9);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(E(k + 1).Color, indexes[k]) << "DXF colour " << colours[k];
  EXPECT_EQ(E(1).LayerName.str(), std::string(12, ' ')) << "no layer group: the blank name";
  const EntityRecord& e = E(9);
  EXPECT_EQ(e.Kind, EntityKind::Line);
  EXPECT_EQ(e.LayerNo, 2) << "a listed layer keeps its number";
  // The name field is 12 bytes wide in CP932: three double-byte characters take six, and six
  // blanks fill the rest.
  EXPECT_EQ(e.LayerName.str(), "外形線      ");
  EXPECT_EQ(e.LineType, 2);
  EXPECT_EQ(e.LineWidth, 2) << "the current width";
  EXPECT_EQ(Cad::EntityFlags[9], "");
  EXPECT_EQ(G(9).X2, 10);
  EXPECT_EQ(Cad::Modified, 0) << "the caller marks the drawing";
}

TEST_F(DxfLoad, NewLayerNamesAreAppendedToTheListOnce) {
  // Names are cut to 12 bytes before they are looked up. ABCDEFGHIJKLmn and ABCDEFGHIJKLxy thus
  // become one layer, and the eight kana, 16 bytes, keep their first six.
  Import(DxfWithEntities(LineOn("8 0") + LineOn("8 新規画層") + LineOn("8 新規画層") + LineOn("8 ABCDEFGHIJKLmn") +
                         LineOn("8 ABCDEFGHIJKLxy") + LineOn("8 あいうえおかきく")));
  const std::vector<std::string> items = {"0", "外形線", "新規画層", "ABCDEFGHIJKL", "あいうえおか"};
  EXPECT_EQ(Cad::DrawingLayers.Names(), items);
  EXPECT_EQ(Cad::Layers[3].Name.trimmed(), "新規画層");
  EXPECT_EQ(Cad::Layers[3].Visible, -1);
  // The first line is on the listed layer 0. The repeated name finds the layer its first use
  // appended, so both lines are on number 3.
  const int layerNos[] = {1, 3, 3, 4, 4, 5};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(E(k + 1).LayerNo, layerNos[k]) << "entity " << k + 1;
  EXPECT_EQ(E(5).LayerName.trimmed(), "ABCDEFGHIJKL") << "names share their first 12 characters";
  EXPECT_EQ(E(6).LayerName.bytes().size(), 12u) << "12 bytes: six double-byte characters";
}

TEST_F(DxfLoad, AFullLayerTablePutsNewNamesOnTheFirstLayerAndSaysSoOnce) {
  std::vector<std::string> names;
  for (int k = 1; k <= Cad::MaxLayers; ++k) {
    names.push_back("L" + std::to_string(k));
    Cad::Layers[std::size_t(k)].Name = names.back();
  }
  Cad::DrawingLayers.Reset(names);
  // The expected box is announced before the import. Three new names meet the full table here, two
  // on lines and one on a text, and they share this one message.
  env.boxes->Expect(QString::fromUtf8("画層の数が上限を超えました、新しい画層のデータは画層1に読み込みます。"));
  Import(
      DxfWithEntities(LineOn("8 NEW1") + LineOn("8 L7") + LineOn("8 NEW2") + "0 TEXT\n8 NEW3\n1 T\n10 0\n20 0\n40 1"));
  ASSERT_EQ(Cad::EntityCount, 3);
  EXPECT_EQ(E(1).LayerNo, 1);
  // The entity takes the name of layer 1 along with its number, so name and number still agree.
  EXPECT_EQ(E(1).LayerName.trimmed(), "L1");
  EXPECT_EQ(E(2).LayerNo, 7);
  EXPECT_EQ(E(3).LayerNo, 1);
  EXPECT_EQ(Cad::Texts[1].LayerNo, 1);
  EXPECT_EQ(Cad::DrawingLayers.Names().size(), std::size_t(Cad::MaxLayers));
  EXPECT_EQ(env.boxes->shown.size(), 1u);
}

TEST_F(DxfLoad, PolylinesBecomeChainsOrLinesAndCentreArcs) {
  // The four corners are listed without repeating the first, so the fourth side exists only where
  // the closing flag asks for it.
  const std::string square = "10 0\n20 0\n10 10\n20 0\n10 10\n20 10\n10 0\n20 10\n";
  Import(DxfWithEntities("0 LWPOLYLINE\n90 4\n70 0\n" + square + "0 LWPOLYLINE\n90 4\n70 1\n" + square +
                         "0 LWPOLYLINE\n90 4\n70 128\n" + square +
                         "0 LWPOLYLINE\n90 2\n10 0\n20 0\n42 1\n10 10\n20 0\n"
                         "0 LWPOLYLINE\n90 2\n10 0\n20 0\n42 -1\n10 10\n20 0\n"
                         "0 LWPOLYLINE\n90 3\n10 0\n20 0\n42 0.5\n10 0.0005\n20 0\n10 5\n20 5\n"));
  // The open square gives three segments, the closed one four, and the one with flag 128 three.
  // The bulged polylines give one arc, one arc and one line.
  ASSERT_EQ(Cad::EntityCount, 3 + 4 + 3 + 1 + 1 + 1);
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(E(s).Kind, EntityKind::PolylineSegment);
    // In a chain X3 is the segment's number within its polyline, from 1 again for each polyline,
    // and Y3 is 1 on the segment that closes it. The first square is open, so Y3 stays 0
    // throughout.
    EXPECT_EQ(G(s).X3, float(s));
    EXPECT_EQ(G(s).Y3, 0);
  }
  EXPECT_EQ(G(4).X3, 1);
  EXPECT_EQ(G(7).X3, 4);
  EXPECT_EQ(G(7).Y3, 1) << "the closing segment closes the chain";
  EXPECT_EQ(G(7).X1, 0);
  EXPECT_EQ(G(7).Y1, 10);
  EXPECT_EQ(G(7).X2, 0);
  EXPECT_EQ(G(7).Y2, 0);
  EXPECT_EQ(G(10).X3, 3) << "flag 128 is no closing flag";
  EXPECT_EQ(G(10).Y3, 0);

  // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle: over the chord
  // from 0 to 10 the centre is (5, 0) and the radius 5. Arcs are stored counter-clockwise, so a
  // bulge of -1 has its start and end angles swapped.
  struct Arc {
    int index;
    float start, end;
  } arcs[] = {{11, 180, 0}, {12, 0, 180}};
  for (const Arc& a : arcs) {
    EXPECT_EQ(E(a.index).Kind, EntityKind::CenterArc);
    EXPECT_NEAR(G(a.index).X1, 5, 1e-4);
    EXPECT_NEAR(G(a.index).Y1, 0, 1e-4);
    EXPECT_NEAR(G(a.index).X2, 5, 1e-4) << "the radius without its sign";
    EXPECT_NEAR(G(a.index).X3, a.start, 1e-3);
    EXPECT_NEAR(G(a.index).Y3, a.end, 1e-3);
  }
  // Once the short segment is gone a single straight one is left, and that is stored as a plain
  // line, not as a chain of one.
  EXPECT_EQ(E(13).Kind, EntityKind::Line) << "a bulge on a chord of 0.0005 drops that segment only";
  EXPECT_EQ(G(13).X2, 5);
}

TEST_F(DxfLoad, SolidsBecomeClosedChainsAndEllipsesTheEditorsEllipse) {
  // The first solid's fourth corner lies 0.0001 from its third. The two count as one corner, so it
  // gives three segments and not four.
  Import(DxfWithEntities(R"(
    0 SOLID
    10 0
    20 0
    11 10
    21 0
    12 5
    22 5
    13 5.0001
    23 5
    0 SOLID
    10 0
    20 0
    11 10
    21 0
    12 0
    22 10
    13 10
    23 10
    0 ELLIPSE
    10 3
    20 4
    11 10
    21 0
    40 0.5
    0 ELLIPSE
    10 0
    20 0
    11 0
    21 10
    40 0.25
    0 ELLIPSE
    10 0
    20 0
    11 0
    21 0
    40 0.5)"));
  ASSERT_EQ(Cad::EntityCount, 3 + 4 + 2) << "a zero axis makes no ellipse";
  EXPECT_EQ(G(3).X3, 3);
  EXPECT_EQ(G(3).Y3, 1);
  EXPECT_EQ(G(3).X2, 0) << "the triangle closes back to its first corner";
  EXPECT_EQ(G(7).X3, 4);
  EXPECT_EQ(G(7).Y3, 1);
  EXPECT_EQ(G(7).X1, 10);
  EXPECT_EQ(G(7).Y1, 10);

  EXPECT_EQ(E(8).Kind, EntityKind::Ellipse);
  EXPECT_EQ(G(8).X1, 3);
  EXPECT_EQ(G(8).Y1, 4);
  // For an ellipse X2 is the half length of the long axis, Y2 the ratio of the short axis to it,
  // and X3 the direction of the long axis in radians. A direction of zero is stored as a full
  // turn.
  EXPECT_FLOAT_EQ(G(8).X2, 10);
  EXPECT_FLOAT_EQ(G(8).Y2, 0.5f);
  EXPECT_FLOAT_EQ(G(8).X3, float(plane::TwoPi)) << "an axis along +x";
  EXPECT_FLOAT_EQ(G(9).X2, 10);
  EXPECT_FLOAT_EQ(G(9).Y2, 0.25f);
  EXPECT_NEAR(G(9).X3, plane::HalfPi, 1e-6);
}

TEST_F(DxfLoad, TextsTakeTheConfiguredFontAndAnAlignment) {
  Import(DxfWithEntities(R"(
    0 TEXT
    8 注記
    62 3
    1 ABC
    10 1
    20 2
    40 10
    50 30
    0 MTEXT
    1 {\fMS Gothic;日本}
    10 3
    20 4
    40 2.5
    71 5
    0 MTEXT
    1 右上
    10 0
    20 0
    40 1
    71 3
    0 TEXT
    1 
    10 0
    20 0
    40 1
    0 MTEXT
    1 x
    10 0
    20 0
    40 1
    71 12)"));
  // Five texts are read. The one with an empty value takes no slot, so the last text lands in slot
  // 4.
  ASSERT_EQ(Cad::TextCount, 4) << "an empty text adds nothing";
  EXPECT_EQ(Cad::EntityCount, 0);
  const TextRecord& t = Cad::Texts[1];
  EXPECT_EQ(t.LayerName.trimmed(), "注記");
  EXPECT_EQ(t.LayerNo, 3);
  EXPECT_EQ(t.Color, 3);
  EXPECT_EQ(t.X, 1);
  EXPECT_EQ(t.Y, 2);
  EXPECT_EQ(t.Height, 10);
  EXPECT_EQ(t.Size, 10);
  // The width is the height times 0.56 for each single-byte column: 10 * 0.56 * 3 = 16.8. A
  // double-byte character counts as two columns, so 日本 further down counts as four.
  EXPECT_FLOAT_EQ(t.Width, 16.8f);
  EXPECT_EQ(t.Angle, 30);
  EXPECT_EQ(t.Bold, 0);
  EXPECT_EQ(t.Italic, 0);
  EXPECT_EQ(t.Underline, 0);
  EXPECT_EQ(t.FontName.trimmed(), "ＭＳ ゴシック/");
  // The first digit is the column and the second the row counted from the bottom. Attachment point
  // 5, the middle, becomes "21" and 3, the top right, becomes "32". A plain TEXT sits at the
  // bottom left, "10".
  EXPECT_EQ(t.Align.str(), "10");
  EXPECT_EQ(t.Text.trimmed(), "ABCnull");
  EXPECT_EQ(Cad::TextFlags[1], "");
  EXPECT_EQ(Cad::Texts[2].Text.trimmed(), "日本null");
  EXPECT_EQ(Cad::Texts[2].Align.str(), "21");
  EXPECT_FLOAT_EQ(Cad::Texts[2].Width, 2.5f * 0.56f * 4);
  EXPECT_EQ(Cad::Texts[3].Align.str(), "32");
  EXPECT_EQ(Cad::Texts[4].Align.str(), "10") << "an attachment point outside 1 to 9";
}

TEST_F(DxfLoad, TextAnglesAreWholeDegreesFrom0To359) {
  // Halves go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. A value that rounds up to
  // 360, such as 359.6, becomes 0. The case of 1e12 shows that large angles are reduced before
  // they are put into 16 bits.
  struct Case {
    double degrees;
    i16 angle;
  } cases[] = {{30, 30}, {-90, 270}, {450, 90}, {359.6, 0},  {720.4, 0},
               {0.5, 0}, {1.5, 2},   {-0.4, 0}, {1e12, 280}, {-360, 0}};
  for (const Case& c : cases) EXPECT_EQ(CNV::NormalTextAngle(c.degrees), c.angle) << c.degrees;

  Import(DxfWithEntities("0 TEXT\n1 T\n10 0\n20 0\n40 1\n50 -90\n0 INSERT\n2 B\n10 0\n20 0\n50 300",
                         "0 BLOCK\n2 B\n0 TEXT\n1 U\n10 0\n20 0\n40 1\n50 100\n0 ENDBLK"));
  ASSERT_EQ(Cad::TextCount, 2);
  EXPECT_EQ(Cad::Texts[1].Angle, 270);
  EXPECT_EQ(Cad::Texts[2].Angle, 40) << "100 + 300, once past 360";
}

TEST_F(DxfLoad, TheStoreCapacityStopsTheImportBeforeAnyEntityPastIt) {
  const std::string line = LineOn("8 0");
  // The check asks whether the count is already above 20000 before a record is converted. A store
  // at 20000 therefore takes one more, and one at 20001 refuses with the message.
  FillEntities(20000);
  Import(DxfWithEntities(line));
  EXPECT_EQ(Cad::EntityCount, 20001) << "with 20000 the record is still converted";

  env.boxes->Expect(kCapacity);
  Import(DxfWithEntities(line));
  EXPECT_EQ(Cad::EntityCount, 20001);

  // A polyline that would carry the store past its slots stops inside it.
  FillEntities(19999);
  // The polyline has six sides and the store two free slots, 20000 and 20001. Two segments go in,
  // then the import ends without reading the line and the text behind it.
  env.boxes->Expect(kCapacity);
  Import(
      DxfWithEntities("0 LWPOLYLINE\n90 6\n70 1\n10 0\n20 0\n10 1\n20 0\n10 2\n20 0\n10 3\n20 0\n10 4\n20 0\n"
                      "10 5\n20 0\n" +
                      line + "0 TEXT\n1 T\n10 0\n20 0\n40 1"));
  EXPECT_EQ(Cad::EntityCount, 20001);
  EXPECT_EQ(Cad::TextCount, 0) << "what follows the stop is not read";
  EXPECT_EQ(env.boxes->shown.size(), 2u) << "one message per import";

  FillEntities(0);
  // Texts follow the same rule with their own limit: 2000 still takes one, 2001 stops everything,
  // the line behind it included.
  Cad::TextCount = 2000;
  const std::string text = "0 TEXT\n1 T\n10 0\n20 0\n40 1\n";
  Import(DxfWithEntities(text));
  EXPECT_EQ(Cad::TextCount, 2001);
  env.boxes->Expect(kCapacity);
  Import(DxfWithEntities(text + line));
  EXPECT_EQ(Cad::TextCount, 2001);
  EXPECT_EQ(Cad::EntityCount, 0);
}

TEST_F(DxfLoad, BothPassesStopAtTheRecordThatFindsTheStoreFull) {
  // What follows the stop is never read: a broken pair there refuses nothing.
  const std::string line = LineOn("8 0"), text = "0 TEXT\n1 T\n10 0\n20 0\n40 1\n", broken = "0 LINE\nX1 broken\n";
  // In the first case the two lines fill the store from 19999 to 20001 and the text finds it full,
  // which makes three records. In the last the text store is full from the start, but an empty
  // text needs no slot, so the line still goes in and the text T stops the import.
  struct Case {
    const char* what;
    int entities, texts;  // in the store before
    std::string body;
    int records;          // written by the first pass
    int entitiesAfter, textsAfter;
  } cases[] = {
      {"entities full", 19999, 0, line + line + text + broken, 3, 20001, 0},
      {"texts full", 0, 2000, text + line + text + broken, 3, 1, 2001},
      {"an empty text makes no text and stops nothing", 0, 2001, "0 TEXT\n10 0\n20 0\n" + line + text + broken, 3, 1,
       2001},
  };
  for (const Case& c : cases) {
    // Both counts are set again on each round, since the round before left its own entities and
    // texts in the store.
    FillEntities(c.entities);
    Cad::TextCount = static_cast<i16>(c.texts);
    env.boxes->Expect(kCapacity);
    Import(DxfWithEntities(c.body));
    // The first pass leaves its count in this global. Had it read past the stop, it would have met
    // the broken pair and the scan inside Import would have failed.
    EXPECT_EQ(CNV::ScanRecordCount, c.records) << c.what;
    EXPECT_EQ(Cad::EntityCount, c.entitiesAfter) << c.what;
    EXPECT_EQ(Cad::TextCount, c.textsAfter) << c.what;
  }
}

TEST(DxfColors, OneTableBothWays) {
  const i16 dxf[] = {7, 1, 3, 5, 2, 6, 4, 7, 222, 33, 30, 73, 150, 171, 9, 8};
  for (i16 k = 1; k <= 16; ++k) {
    EXPECT_EQ(CNV::DxfColorOfIndex(k), dxf[k - 1]) << "index " << k;
    // Entries 1 and 8 are both DXF 7, and the way back picks the first of them. Entry 8 therefore
    // comes back as 1 and is left out of the round trip.
    if (k != 8) {
      EXPECT_EQ(CNV::ColorIndexOfDxf(CNV::DxfColorOfIndex(k)), k) << "index " << k << " comes back";
    }
  }
  for (i16 k : {0, -1, 17, 300}) EXPECT_EQ(CNV::DxfColorOfIndex(k), 7) << "never 0: index " << k;
  EXPECT_EQ(CNV::ColorIndexOfDxf(7), 1) << "7 is the foreground";
  // The colours beyond the table come in as their nearest palette entry.
  const struct {
    i16 dxf, index;
  } nearest[] = {{20, 2},  {10, 2},   {130, 7}, {140, 13}, {200, 6}, {210, 6}, {50, 5}, {90, 3},
                 {170, 4}, {40, 11},  {9, 15},  {254, 15}, {253, 16}, {250, 1}, {255, 1}, {18, 1},
                 {0, 1},   {256, 1},  {-1, 1},  {300, 1}};
  for (const auto& c : nearest) EXPECT_EQ(CNV::ColorIndexOfDxf(c.dxf), c.index) << "DXF colour " << c.dxf;
}

TEST_F(DxfLoad, EllipticalArcsClosedRepeatsAndLongTexts) {
  // The limit counts CP932 bytes: 124 of text and 4 of the marker. 130 letters are cut to 124, and
  // 63 double-byte characters, 126 bytes, are cut to 62.
  const std::string longText(130, 'a'), longJapanese = [] {
    std::string s;
    for (int k = 0; k < 63; ++k) s += "字";
    return s;
  }();
  Import(DxfWithEntities("0 ELLIPSE\n10 0\n20 0\n11 10\n21 0\n40 0.5\n41 0\n42 3.14159265358979\n"
                         "0 LWPOLYLINE\n90 4\n70 1\n10 0\n20 0\n10 10\n20 0\n10 10\n20 10\n10 0\n20 0\n"
                         "0 LWPOLYLINE\n10 0\n20 0\n90 2\n10 5\n20 5\n"
                         "0 TEXT\n1 " + longText + "\n10 0\n20 0\n40 1\n"
                         "0 TEXT\n1 " + longJapanese + "\n10 0\n20 0\n40 1"));
  // The half ellipse is drawn as 16 segments of 11.25 degrees each. Segment 8 therefore ends a
  // quarter on, at (0, 5).
  ASSERT_EQ(Cad::EntityCount, 16 + 3 + 1);
  for (int s = 1; s <= 16; ++s) {
    EXPECT_EQ(E(s).Kind, EntityKind::PolylineSegment);
    EXPECT_EQ(G(s).X3, float(s)) << "an open chain along the half ellipse";
    EXPECT_EQ(G(s).Y3, 0);
  }
  EXPECT_FLOAT_EQ(G(1).X1, 10);
  EXPECT_NEAR(G(8).Y2, 5, 1e-4) << "through the end of the minor axis";
  EXPECT_NEAR(G(16).X2, -10, 1e-4);
  EXPECT_NEAR(G(16).Y2, 0, 1e-4);
  EXPECT_EQ(G(19).Y3, 1) << "a closed polyline listing its first point again: three segments";
  EXPECT_EQ(G(19).X1, 10);
  EXPECT_EQ(G(19).Y1, 10);
  EXPECT_EQ(G(20).X2, 5) << "group 90 after the first vertex";
  ASSERT_EQ(Cad::TextCount, 2);
  EXPECT_EQ(Cad::Texts[1].Text.trimmed(), std::string(124, 'a') + "null") << "cut so that the marker fits whole";
  // The comparison is in UTF-8, where each of the 62 kept characters takes three bytes.
  EXPECT_EQ(Cad::Texts[2].Text.trimmed(), longJapanese.substr(0, 62 * 3) + "null") << "cut at a whole character";
}

TEST_F(DxfLoad, AnR2007FileBringsItsJapaneseLayersAndTexts) {
  // DxfBytes is used because the header has to come with the file: AC1021 is what makes the reader
  // take the names and texts as UTF-8.
  Import(DxfBytes("0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1021\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n"
                  "0 LINE\n8 新規画層\n10 0\n20 0\n11 1\n21 0\n"
                  "0 MTEXT\n8 注記\n1 日本語\n10 0\n20 0\n40 1\n0 ENDSEC\n0 EOF\n"));
  EXPECT_EQ(Cad::DrawingLayers.Names(), (std::vector<std::string>{"0", "外形線", "新規画層", "注記"}));
  ASSERT_EQ(Cad::TextCount, 1);
  EXPECT_EQ(Cad::Texts[1].Text.trimmed(), "日本語null");
  // Three double-byte characters and the four letters of the marker make the ten bytes compared.
  EXPECT_EQ(Cad::Texts[1].Text.bytes().substr(0, 10), cp932::FromUtf8("日本語null"));
}

TEST_F(DxfLoad, AMissingOrDamagedIntermediateFileAddsNothing) {
  // No box is announced here, so a missing intermediate file has to fail silently. The damaged
  // ones below must each bring the message.
  EXPECT_FALSE(CNV::LoadDxfData(scanPath()));
  env.writeFile("Dxf/In.dxf", QByteArray::fromStdString(DxfWithEntities(LineOn("8 NEW") + LineOn("8 0"))));
  ASSERT_TRUE(CNV::ScanDxf(env.file("Dxf/In.dxf").toStdString(), scanPath()));
  const std::string whole = *pathutil::ReadWholeFile(scanPath());
  // The file starts with four doubles and a float count, 36 bytes in all. The cuts fall inside
  // that head at 10, just inside the first record at 40, and one byte before the end.
  for (std::size_t cut : {whole.size() - 1, std::size_t(40), std::size_t(10)}) {
    env.writeFile("Temp/Dxf.dat", QByteArray::fromStdString(whole.substr(0, cut)));
    env.boxes->Expect(kUnreadable);
    EXPECT_FALSE(CNV::LoadDxfData(scanPath())) << "cut to " << cut;
    EXPECT_TRUE(env.boxes->AllSeen()) << "refused with the message";
  }
  std::string bigCount = whole;
  // Byte 35 is the highest byte of the float count, so this makes the number enormous. Byte 36,
  // changed below, is where the kind of the first record begins.
  bigCount[35] = '\x7f';  // a count far beyond the records
  std::string badKind = whole;
  badKind[36] = 9;
  for (const std::string& bytes : {bigCount, badKind}) {
    env.writeFile("Temp/Dxf.dat", QByteArray::fromStdString(bytes));
    env.boxes->Expect(kUnreadable);
    EXPECT_FALSE(CNV::LoadDxfData(scanPath()));
  }
  EXPECT_EQ(Cad::EntityCount, 0);
  // The file cut by one byte still holds its first record whole, with the new layer NEW. That the
  // layer is absent shows that the whole file is checked before anything is stored.
  EXPECT_EQ(Cad::DrawingLayers.Names().size(), 2u) << "no layer added either";
}

}  // namespace
}  // namespace Tessaly
