// Placing a handed-back quantity sheet: the list texts in their table, the
// template merged at the point, the figure fitted into its box, and files
// that are missing or broken skipping their step with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/binary_io.h"
#include "common/cp932.h"
#include "platform/settings.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/drawing_file_format.h"
#include "tessaly/store/quantity_sheet_import.h"
#include "test_env.h"

namespace Tessaly {
namespace {

const QString kRefused = "このデータは読み込むことができません。";

// The tests write files into the environment's folder, set the insertion point with At, run an
// import and then read the global store. Message boxes are announced beforehand with Expect, and
// TearDown reports both the failures the box double collected and announced boxes that did not
// appear.
class QuantitySheetImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store, the rubber band and the settings outlive a single test, so each run starts from
    // known values. The font name is set because the list texts take theirs from it, with a slash
    // added.
    Cad::ResetStore();
    Cad::Bands.RubberBand = {};
    platform::SaveSetting("Font", "FontName", "ＭＳ ゴシック");
  }
  void TearDown() override {
    Cad::DrawingLayers.Reset({});
    for (const QString& f : env.boxes->failures) ADD_FAILURE() << f.toStdString();
    EXPECT_TRUE(env.boxes->AllSeen());
  }
  // The imports take their insertion point from the rubber band's first corner. Without a call to
  // At it stays at the origin set in SetUp.
  void At(float x, float y) { Cad::Bands.RubberBand.X1 = x, Cad::Bands.RubberBand.Y1 = y; }
  TestEnv env;
};

struct Placed {
  float x, y, height, width;
  std::string text;
};

// The stored text is a padded field with an end marker, so the blanks go first and then everything
// from "null" on. If there is no marker, find gives npos and substr keeps the whole text.
Placed TextAt(int i) {
  const TextRecord& t = Cad::Texts[i];
  std::string text = t.Text.trimmed();
  return {t.X, t.Y, t.Height, t.Width, text.substr(0, text.find("null"))};
}

void ExpectPlaced(int i, const Placed& want) {
  const Placed got = TextAt(i);
  EXPECT_EQ(got.text, want.text) << "text " << i;
  EXPECT_FLOAT_EQ(got.x, want.x) << want.text;
  EXPECT_FLOAT_EQ(got.y, want.y) << want.text;
  EXPECT_FLOAT_EQ(got.height, want.height) << want.text;
  EXPECT_FLOAT_EQ(got.width, want.width) << want.text;
}

// The list file is CP932 with CR LF line ends, so the UTF-8 literals are converted line by line.
std::string ListFile(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += cp932::FromUtf8(l) + "\r\n";
  return out;
}

TEST_F(QuantitySheetImportTest, ListLinesLandInTheirColumns) {
  // Two heading lines are followed by five lines for each row. Empty lines still hold their
  // column's place but make no text, so the count is 2 + 4 + 5 + 2 + 1 = 14.
  env.writeFile("Temp/一覧表.txt", QByteArray::fromStdString(ListFile({
                                       "ABCDEFGHIJ", " L = 5m",                  // name, length
                                       "側溝", "", "1234", "m3", " 1.5×0.3=",    // row 0: no second line
                                       "x", "y", "1234567890", "12", "f",        // row 1
                                       "", "", "123456789012", "1234", "",       // row 2
                                       "last"})));                                // row 3 cut short
  ASSERT_TRUE(Cad::ImportQuantityList(1, 1));
  ASSERT_EQ(Cad::TextCount, 14);
  ExpectPlaced(1, {500, 21800, 300, 2700, "ABCDEFGHIJ"});
  // A width is the number of characters times the height times a factor of the column, rounded
  // down. Here 7 characters at height 180 and factor 0.8 give 1008.
  ExpectPlaced(2, {12200, 10520, 180, std::floor(7 * 180 * 0.8f), " L = 5m"});
  ExpectPlaced(3, {100, 10050, 260, 520, "側溝"});
  // Numbers line up on the right of a field ten characters wide, each taking 182 units. Four
  // digits move right by 6 * 182, ten start at 14250, and the twelve in row 2 start 364 to the
  // left of it.
  ExpectPlaced(4, {14250 + 6 * 182, 10050, 260, std::floor(4 * 260 * 0.8f), "1234"});
  ExpectPlaced(5, {16340, 10050, 240, std::floor(2 * 240 * 0.8f), "m3"});
  // Characters are counted here, not CP932 bytes: the multiplication sign counts once, which gives
  // 9.
  ExpectPlaced(6, {7100, 10050, 260, std::floor(9 * 260 * 0.7f), " 1.5×0.3="});
  // Each row lies 500 below the one before: 10050, 9550, 9050, 8550.
  ExpectPlaced(7, {100, 9550, 260, 260, "x"});
  ExpectPlaced(8, {3600, 9550, 260, 260, "y"});
  ExpectPlaced(9, {14250, 9550, 260, 2080, "1234567890"});
  ExpectPlaced(12, {14250 - 364, 9050, 260, std::floor(12 * 260 * 0.8f), "123456789012"});
  ExpectPlaced(13, {16000, 9050, 240, std::floor(4 * 240 * 0.8f), "1234"});
  ExpectPlaced(14, {100, 8550, 260, 1040, "last"});
  const TextRecord& t = Cad::Texts[3];
  EXPECT_EQ(t.LayerName.trimmed(), "S-STR-TXT");
  EXPECT_EQ(t.LayerNo, 50);
  EXPECT_EQ(t.FontName.trimmed(), "ＭＳ ゴシック/");
  EXPECT_EQ(t.Align.str(), "10");

  // Scaled about another point, the texts by their own ratio.
  Cad::ResetStore();
  At(1000, 1000);
  // The first ratio scales positions about the point and the second scales the text size. For text
  // 3, x is 1000 + 0.5 * 100 = 1050, y is 1000 + 0.5 * 10050 = 6025, the height is 260 * 1.5 = 390
  // and the width 520 * 1.5 = 780.
  ASSERT_TRUE(Cad::ImportQuantityList(0.5f, 1.5f));
  ExpectPlaced(3, {1050, 6025, 390, 780, "側溝"});
  ExpectPlaced(7, {1050, 5775, 390, 390, "x"});
}

TEST_F(QuantitySheetImportTest, MissingFilesSkipTheirStepWithAMessage) {
  const std::string folder = env.appPath().toStdString();
  // Each box has to be announced before the call that shows it. The expected path joins the folder
  // and the file name with a backslash, as the message prints it.
  env.boxes->Expect("ﾌｧｲﾙ[" + env.appPath() + "Temp\\一覧表.txt]が見つかりません。");
  EXPECT_FALSE(Cad::ImportQuantityList(1, 1));
  env.boxes->Expect("ﾌｧｲﾙ[" + env.appPath() + "Temp\\構造物図形.kzc]が見つかりません。");
  EXPECT_FALSE(Cad::InsertStructureFigure(folder + "Temp\\構造物図形.kzc", 1));
  EXPECT_EQ(Cad::TextCount, 0);
  EXPECT_EQ(Cad::EntityCount, 0);
}

kzc::DrawingFile Template() {
  // The template mixes figures that are kept with ones at the size limit, and fills fields a kind
  // does not use with stray values such as 7, so the merge test can see both being dropped.
  kzc::DrawingFile f;
  f.Extents = {0, 0, 18000, 24000};
  f.Layers.resize(2);
  f.Layers[0].Name = "枠";
  f.Layers[1].Visible = 0;
  f.Layers[1].Name = "S-STR-TXT";
  auto entity = [&f](i16 kind, EntityGeometry g) {
    EntityRecord e;
    e.LayerName = "枠";
    e.LayerNo = 1;
    e.Kind = kind;
    e.Color = 3;
    e.LineWidth = 2;
    // Entities and Geometry are parallel lists matched by position, so they have to grow together.
    f.Entities.push_back(e);
    f.Geometry.push_back(g);
  };
  entity(EntityKind::Line, {0, 0, 1, 0, 7, 7});           // length 1: not kept
  entity(EntityKind::Line, {0, 0, 18000, 0, 7, 7});
  entity(EntityKind::Circle, {5, 5, 1, 0, 0, 0});          // radius 1: not kept
  entity(EntityKind::Rectangle, {0, 0, 100, 0, -50, 0});
  entity(EntityKind::CenterArc, {10, 10, 20, 0, 30, 60});
  TextRecord t;
  t.LayerName = "S-STR-TXT";
  t.LayerNo = 2;
  t.Color = 1;
  // The sizes carry fractions on purpose, so that the merge test can tell rounding down from
  // rounding to nearest.
  t.X = 100, t.Y = 200, t.Height = 2.5f, t.Width = 9.9f, t.Size = 2.5f;
  t.Text = "数量null";
  f.Texts = {t};
  return f;
}

TEST_F(QuantitySheetImportTest, TemplateMergesScaledAtThePoint) {
  const std::string path = env.file("Templates/数量計算書.kzc").toStdString();
  env.writeFile("Templates/数量計算書.kzc", QByteArray::fromStdString(kzc::Serialize(Template())));
  // The template defines two layers, so slot 3 lies beyond them and has to keep its name after the
  // merge.
  Cad::Layers[3].Name = "残る";
  // Reading the header places nothing. It puts the scaled extents into the rubber band's second
  // corner: 18000 * 0.5 = 9000 and 24000 * 0.5 = 12000.
  ASSERT_TRUE(Cad::ReadSheetTemplateHeader(path, 0.5f));
  EXPECT_EQ(Cad::Bands.RubberBand.X2, 9000);
  EXPECT_EQ(Cad::Bands.RubberBand.Y2, 12000);
  At(100, 200);
  // Positions and lengths use the ratio 0.5 while text sizes use 1. The text lands at 100 + 0.5 *
  // 100 = 150, and its height of 2.5 and width of 9.9 are cut to 2 and 9.
  ASSERT_TRUE(Cad::MergeSheetTemplate(path, 0.5f, 1));
  EXPECT_EQ(Cad::Modified, -1);
  EXPECT_EQ(Cad::Layers[1].Name.trimmed(), "枠");
  EXPECT_EQ(Cad::Layers[2].Visible, 0);
  EXPECT_EQ(Cad::Layers[3].Name.trimmed(), "残る");
  // Of the five entities the line of length 1 and the circle of radius 1 are dropped, and the rest
  // move up without gaps.
  ASSERT_EQ(Cad::EntityCount, 3);
  const EntityGeometry& line = Cad::EntityGeom[1];
  // The line's end moves to 100 + 18000 * 0.5 = 9100, and the two stray 7s are cleared because a
  // line does not use them.
  EXPECT_EQ(std::vector<float>({line.X1, line.Y1, line.X2, line.Y2, line.X3, line.Y3}),
            std::vector<float>({100, 200, 9100, 200, 0, 0}));
  EXPECT_EQ(Cad::Entities[1].Color, 3);
  EXPECT_EQ(Cad::Entities[1].LayerName.trimmed(), "枠");
  EXPECT_EQ(Cad::EntityGeom[2].X3, -25);  // the rectangle's width is a length
  const EntityGeometry& arc = Cad::EntityGeom[3];
  // The centre is scaled and moved and the radius is only scaled, from 20 to 10. The angles stay
  // at 30 and 60, since a uniform scale does not turn anything.
  EXPECT_EQ(std::vector<float>({arc.X1, arc.Y1, arc.X2, arc.X3, arc.Y3}), std::vector<float>({105, 205, 10, 30, 60}));
  ASSERT_EQ(Cad::TextCount, 1);
  EXPECT_EQ(Cad::Texts[1].X, 150);
  EXPECT_EQ(Cad::Texts[1].Height, 2);
  EXPECT_EQ(Cad::Texts[1].Width, 9);

  // Nearly full: one entity more, the texts still while there is room.
  Cad::ResetStore();
  // Only the count is set, leaving room for one entity below the merge's limit of 20000. The merge
  // still succeeds when the other entities do not fit, and texts are counted separately.
  Cad::EntityCount = 19999;
  ASSERT_TRUE(Cad::MergeSheetTemplate(path, 1, 1));
  EXPECT_EQ(Cad::EntityCount, 20000);
  EXPECT_EQ(Cad::TextCount, 1);
}

TEST_F(QuantitySheetImportTest, ABrokenTemplateIsRefused) {
  const std::string path = env.file("Templates/数量計算書.kzc").toStdString();
  std::string bytes = kzc::Serialize(Template());
  bytes[8] = 0x40;  // the version reads 4.0
  // Both steps read the file for themselves, so each refuses it and shows its own box. The merge
  // must do so before it touches the store, which is why the count and Modified stay 0.
  env.writeFile("Templates/数量計算書.kzc", QByteArray::fromStdString(bytes));
  env.boxes->Expect(kRefused, platform::mb::OK, "ファイルの読み込み");
  EXPECT_FALSE(Cad::ReadSheetTemplateHeader(path, 1));
  env.boxes->Expect(kRefused);
  EXPECT_FALSE(Cad::MergeSheetTemplate(path, 1, 1));
  EXPECT_EQ(Cad::EntityCount, 0);
  EXPECT_EQ(Cad::Modified, 0);
}

// A figure exchange file laid out by hand.
std::string FigureFile(double minX, double minY, double maxX, double maxY, int kindOfSecond = EntityKind::Line) {
  binio::Writer w;
  // This count has to match the two entity calls below, and the later 1 the single text. The
  // reader has only these numbers to tell where the entities end and the text begins.
  w.I16(2);
  for (double v : {minX, minY, maxX, maxY}) w.F64(v);
  w.F32(0);
  auto entity = [&w](i16 kind, std::initializer_list<float> g) {
    w.Bytes(std::string(12, '\0'));
    for (i16 v : {i16(0), kind, i16(1), i16(2), i16(1), i16(0)}) w.I16(v);
    for (float f : g) w.F32(f);
  };
  entity(EntityKind::Line, {float(minX), float(minY), float(maxX), float(maxY), 0, 0});
  // The second entity's kind can be chosen, so one layout serves as a line, as an arc of radius 50
  // with angles 0 and 90, or as a kind that must be refused.
  entity(static_cast<i16>(kindOfSecond), {float(minX), float(minY), 50, 0, 0, 90});
  w.I16(1);
  w.Bytes("S-STR-TXT   ");
  w.I16(1);
  w.I16(1);
  for (float f : {float(minX), float(minY), 10.0f, 20.0f}) w.F32(f);
  for (i16 v : {i16(0), i16(0), i16(0), i16(0)}) w.I16(v);
  w.F32(10);
  // Text fields have a fixed length in CP932 bytes and are padded to it, which keeps the fields
  // after them at their places.
  w.Bytes(cp932::FixedField("ＭＳ ゴシック/", 25));
  w.Bytes("10");
  w.Bytes(cp932::FixedField("a1null", 128));
  return w.Take();
}

TEST_F(QuantitySheetImportTest, FigureFillsEightyPercentOfItsBoxAboutItsCentre) {
  const std::string path = env.file("Temp/構造物図形.kzc").toStdString();
  // Position 2 makes the third name current. Stored layer numbers count from 1, so the inserted
  // entities carry 3.
  Cad::DrawingLayers.Reset({"0", "外形線", "構造物"}, 2);
  env.writeFile("Temp/構造物図形.kzc", QByteArray::fromStdString(FigureFile(0, 0, 800, 800, EntityKind::CenterArc)));
  At(10, 20);
  ASSERT_TRUE(Cad::InsertStructureFigure(path, 1));
  ASSERT_EQ(Cad::EntityCount, 2);
  const EntityGeometry& g = Cad::EntityGeom[1];
  // k = min(17000 / 1000, 10500 / 1000) = 10.5; the centre lands at P + (8500, 17250).
  EXPECT_FLOAT_EQ((g.X1 + g.X2) / 2, 10 + 8500);
  EXPECT_FLOAT_EQ((g.Y1 + g.Y2) / 2, 20 + 17250);
  // A side of 800 times 10.5 is 8400, which is 80 percent of the box's height of 10500.
  EXPECT_NEAR(g.X2 - g.X1, 8400, 0.01);
  EXPECT_EQ(Cad::Entities[1].LayerName.trimmed(), "構造物");
  EXPECT_EQ(Cad::Entities[1].LayerNo, 3);
  EXPECT_EQ(Cad::Entities[1].LineType, 2);
  EXPECT_NEAR(Cad::EntityGeom[2].X2, 525, 0.01);  // the arc's radius
  EXPECT_EQ(Cad::EntityGeom[2].Y3, 90);           // its angles kept
  ASSERT_EQ(Cad::TextCount, 1);
  // Text sizes follow the same factor, 10 to 105 and 20 to 210, but the text keeps the layer named
  // in the file while the entities take the current one.
  EXPECT_EQ(Cad::Texts[1].Height, 105);
  EXPECT_EQ(Cad::Texts[1].Width, 210);
  EXPECT_EQ(Cad::Texts[1].LayerName.trimmed(), "S-STR-TXT");
}

TEST_F(QuantitySheetImportTest, FlatAndPointFiguresStayFinite) {
  const std::string path = env.file("Temp/構造物図形.kzc").toStdString();
  // The factor is 80 percent of the box side over the figure's side, and the smaller of the two
  // wins: 0.8 * 10500 / 1000 = 8.4 against 0.8 * 17000 / 1000 = 13.6. A side of zero length cannot
  // be divided by, so it is left out.
  struct Case {
    double minX, minY, maxX, maxY;
    float s, k;
  } cases[] = {
      {0, 0, 1000, 1000, 1, 8.4f},      // the limiting side is the height
      {0, 0, 0, 1000, 1, 8.4f},         // no width: fitted by its height
      {0, 0, 1000, 0, 1, 13.6f},        // no height: by its width
      {500, 500, 500, 500, 0.5f, 0.5f},  // a point: the sheet's own scale
      {9999999, 9999999, -9999999, -9999999, 2, 2},  // no geometry: extents left reversed
  };
  for (const Case& c : cases) {
    // A placed coordinate is the offset plus k times the file's coordinate. Reversed extents have
    // their centre at 0, so with s = 2 the offset alone is the box's centre, 17000.
    const Cad::FigureFit fit = Cad::FitFigure(c.minX, c.minY, c.maxX, c.maxY, c.s, 0, 0);
    EXPECT_NEAR(fit.k, c.k, 1e-4) << c.maxX << "," << c.maxY;
    // The extents' centre goes to the box's centre.
    EXPECT_NEAR(fit.ox + fit.k * (c.minX + c.maxX) / 2, 8500 * c.s, 0.05);
    EXPECT_NEAR(fit.oy + fit.k * (c.minY + c.maxY) / 2, 17250 * c.s, 0.05);
  }
  // The same flat case goes through the whole import here, because a factor divided by zero would
  // show up as infinite coordinates in the store.
  env.writeFile("Temp/構造物図形.kzc", QByteArray::fromStdString(FigureFile(0, 0, 0, 1000)));
  ASSERT_TRUE(Cad::InsertStructureFigure(path, 1));
  for (int i = 1; i <= Cad::EntityCount; ++i)
    for (float v : {Cad::EntityGeom[i].X1, Cad::EntityGeom[i].Y1, Cad::EntityGeom[i].X2, Cad::EntityGeom[i].Y2})
      EXPECT_TRUE(std::isfinite(v));

  // Extents that are not numbers (or past what the store's floats hold), a
  // kind no drawing holds and a short file are refused whole.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The file's head takes 38 bytes and each entity 48, so cutting at 100 bytes ends the file
  // inside the second entity. The first is complete by then, which makes the zero count below show
  // that nothing is stored before the whole file has been read.
  for (const std::string& bad : {FigureFile(0, 0, nan, 10), FigureFile(-1e308, 0, 10, 10), FigureFile(0, 0, 10, 10, 44),
                                 FigureFile(0, 0, 10, 10).substr(0, 100)}) {
    // Each pass starts with an empty store, so the zero counts belong to this file alone.
    Cad::ResetStore();
    env.writeFile("Temp/構造物図形.kzc", QByteArray::fromStdString(bad));
    env.boxes->Expect(kRefused);
    EXPECT_FALSE(Cad::InsertStructureFigure(path, 1));
    EXPECT_EQ(Cad::EntityCount, 0);
    EXPECT_EQ(Cad::TextCount, 0);
  }
}

}  // namespace
}  // namespace Tessaly
