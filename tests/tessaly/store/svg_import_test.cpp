// The SVG reader on files written here, on an A3 paper at 1/100 (outline
// top 29700): what each element becomes, group mode, the refused file, the
// full store, and the arc centre and angle routines.
#include <gtest/gtest.h>

#include <QFile>

#include <cmath>

#include "tessaly/store/cad_store.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/store/svg_import.h"
#include "tessaly/store/view_state.h"
#include "test_env.h"

namespace Tessaly {
namespace {

// An SVG y counts down from this height while a store y counts up, at ten store units to one SVG
// unit: y 20 lands on 29700 - 200 = 29500.
constexpr float kTop = 29700;

// The store and the paper rectangles are globals of Cad, so they are set up before each test and
// cleared again after it.
class SvgImport : public ::testing::Test {
 protected:
  void SetUp() override {
    Cad::ResetStore();
    // ResetStore has to leave this rectangle alone: the case loops below reset the store between
    // imports and still expect heights measured from kTop.
    Cad::ViewRects[1] = {0, 0, 42000, kTop};
  }
  void TearDown() override {
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(env.boxes->failures.empty()) << env.boxes->failures.front().toStdString();
    EXPECT_TRUE(env.boxes->AllSeen());
    Cad::ResetStore();
    Cad::ViewRects[1] = {};
  }
  // A converter file: the declaration, then the lines as given.
  std::string Svg(const std::string& body, const std::string& first = "<?xml version=\"1.0\"?>") {
    // Repeated calls in one test reuse this path, and Truncate keeps a longer earlier drawing from
    // leaving its tail behind a shorter one. The destructor of f closes the file on return, before
    // the importer opens it.
    const QString path = env.file("Temp/drawing.svg");
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write((first + "\n" + body).c_str());
    return path.toStdString();
  }
  // One element inside a group.
  bool ImportElement(const std::string& element) {
    return Cad::ImportSvg(Svg("<svg width=\"420\" height=\"297\">\n<g stroke=\"black\">\n" + element + "\n</g>\n</svg>\n"));
  }

  TestEnv env;
};

// For a line g holds the two end points; for a circle the centre, then the radius in X2; for an
// arc also the start and end angles in X3 and Y3, in degrees and anticlockwise.
struct EntityCase {
  const char* name;
  const char* element;
  i16 kind;  // 0: nothing is added
  EntityGeometry g;
};

TEST_F(SvgImport, ElementsBecomeEntitiesAtTenUnitsBelowThePaperTop) {
  // The chord is 10 SVG units, 100 in the store, so the centre lies sqrt(3600 - 2500) = 33.17 away
  // from it.
  const double h = std::sqrt(1100.0);  // the half chord 50 against the radius 60
  // The angle between the horizontal and the line from the centre to an end point, 33.56 degrees.
  // With the centre below the chord the arc runs from 33.56 at the right end over the top to
  // 146.44 at the left.
  const double wide = std::atan2(h, 50) * 180 / 3.14159265358979;
  // The large numbers meet two limits. A coordinate beyond float reads 0, so a y of 4e38 lands on
  // kTop. The arc at 3e37 has end points that fit, at 3e38, but sweep 0 puts the centre another
  // 3e38 to the right, and 6e38 is past the float maximum of about 3.4e38, so the arc is dropped.
  const EntityCase cases[] = {
      {"polyline: its first two points", R"s(<polyline points="10,20 30,40 50,60 " stroke="black"/>)s",
       EntityKind::Line, {100, 29500, 300, 29300, 0, 0}},
      {"polyline without the closing blank", R"s(<polyline points="10,20 30,40"/>)s", EntityKind::Line,
       {100, 29500, 300, 29300, 0, 0}},
      {"equal radii", R"s(<ellipse cx="5" cy="5" rx="2" ry="2"/>)s", EntityKind::Circle, {50, 29650, 20, 0, 0, 0}},
      {"unequal radii", R"s(<ellipse cx="5" cy="5" rx="2" ry="3"/>)s", 0, {}},
      {"a transform places the centre", R"s(<ellipse cx="5" cy="5" rx="2" ry="2" transform="translate(1 2)"/>)s",
       EntityKind::Circle, {10, 29680, 20, 0, 0, 0}},
      {"half circle: centred on the chord's middle", R"s(<path d="M0,0 A5,5 0 0,1 10,0 " fill="none"/>)s",
       EntityKind::CenterArc, {50, float(kTop), 50, 0, 0, 180}},
      {"half circle, sweep 0: the lower half", R"s(<path d="M0,0 A5,5 0 0,0 10,0 " fill="none"/>)s",
       EntityKind::CenterArc, {50, float(kTop), 50, 0, 180, 0}},
      {"half circle on an upright chord", R"s(<path d="M0,0 A5,5 0 0,1 0,10 " fill="none"/>)s",
       EntityKind::CenterArc, {0, float(kTop - 50), 50, 0, 270, 90}},
      {"a number past the store's floats reads 0", R"s(<polyline points="1e308,20 30,4e38 "/>)s", EntityKind::Line,
       {0, 29500, 300, float(kTop), 0, 0}},
      {"a centre past the store's floats reads 0", R"s(<ellipse cx="1e308" cy="5" rx="2" ry="2"/>)s",
       EntityKind::Circle, {0, 29650, 20, 0, 0, 0}},
      {"an arc whose centre the store cannot hold", R"s(<path d="M3e37,0 A3e37,3e37 0 0,0 3e37,1 "/>)s", 0, {}},
      {"sweep 1: centre below the chord", R"s(<path d="M0,0 A6,6 0 0,1 10,0 " fill="none"/>)s",
       EntityKind::CenterArc, {50, float(kTop - h), 60, 0, float(wide), float(180 - wide)}},
      {"sweep 0: centre above the chord", R"s(<path d="M0,0 A6,6 0 0,0 10,0 " fill="none"/>)s",
       EntityKind::CenterArc, {50, float(kTop + h), 60, 0, float(180 + wide), float(360 - wide)}},
      {"path without an arc", R"s(<path d="M0,0 L10,0 "/>)s", 0, {}},
      {"path without a move", R"s(<path d="A6,6 0 0,1 10,0 "/>)s", 0, {}},
  };
  for (const EntityCase& c : cases) {
    SCOPED_TRACE(c.name);
    Cad::ResetStore();
    EXPECT_EQ(ImportElement(c.element), c.kind != 0);
    // ASSERT leaves the test on a wrong count, so the reads of slot 1 below, the first record,
    // cannot look at an entity that was not added.
    ASSERT_EQ(Cad::EntityCount, c.kind != 0 ? 1 : 0);
    if (c.kind == 0) continue;
    EXPECT_EQ(Cad::Entities[1].Kind, c.kind);
    const EntityGeometry& g = Cad::EntityGeom[1];
    // Floats near 29700 are about 0.00195 apart, so the tolerance allows one rounding step in Y.
    EXPECT_NEAR(g.X1, c.g.X1, 2e-3);
    EXPECT_NEAR(g.Y1, c.g.Y1, 2e-3);
    EXPECT_NEAR(g.X2, c.g.X2, 2e-3);
    EXPECT_NEAR(g.Y2, c.g.Y2, 2e-3);
    EXPECT_NEAR(g.X3, c.g.X3, 2e-3);
    EXPECT_NEAR(g.Y3, c.g.Y3, 2e-3);
    EXPECT_EQ(Cad::Modified, -1);
  }
}

struct TextCase {
  const char* name;
  const char* element;
  const char* text;
  float size;
  i16 angle;
  float x, y;
};

TEST_F(SvgImport, TextsArePlacedByTheirMatrix) {
  // Plain text gets 10 * 1.2 = 12, with font-size 1 and without any; a numeric reference leaves it
  // at 10. The matrix's last two numbers give the place: 2 3 becomes x 20, y 29700 - 30. The pair
  // 0 -1 reads as 90 degrees because y points down in SVG and up in the store.
  const TextCase cases[] = {
      {"plain content: size times 1.2", R"s(<text transform="matrix(1 0 0 1 2 3)" font-size="1">AB</text>)s", "AB",
       12, 0, 20, kTop - 30},
      {"references: decoded, size kept", R"s(<text transform="matrix(1 0 0 1 2 3)">&#12354;&#12356;</text>)s", "あい",
       10, 0, 20, kTop - 30},
      {"turned a quarter", R"s(<text transform="matrix(0 -1 1 0 0 0)">V</text>)s", "V", 12, 90, 0, kTop},
      {"a semicolon without references stays", R"s(<text transform="matrix(1 0 0 1 0 0)">a;b</text>)s", "a;b", 12, 0,
       0, kTop},
      {"with a reference the semicolons go", R"s(<text transform="matrix(1 0 0 1 0 0)">a;b;x&#12354;;c</text>)s",
       "abxあc", 10, 0, 0, kTop},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    Cad::ResetStore();
    EXPECT_TRUE(ImportElement(c.element));
    ASSERT_EQ(Cad::TextCount, 1);
    const TextRecord& t = Cad::Texts[1];
    // Padding and the marker are not part of the content, so both come off before the comparison.
    EXPECT_EQ(Cad::StripTextMarker(t.Text.trimmed()), c.text);
    EXPECT_FLOAT_EQ(t.Size, c.size);
    EXPECT_FLOAT_EQ(t.Height, c.size);
    EXPECT_EQ(t.Angle, c.angle);
    EXPECT_FLOAT_EQ(t.X, c.x);
    EXPECT_FLOAT_EQ(t.Y, c.y);
    EXPECT_EQ(t.Align.str(), "10");
  }
  // The working record keeps the last text's fields.
  EXPECT_EQ(Cad::Texts[0].FontName.trimmed(), "ＭＳ Ｐゴシック");
  EXPECT_EQ(Cad::Texts[0].Align.str(), "10");
  // Without a matrix, or with a blank content, nothing is added.
  Cad::ResetStore();
  EXPECT_FALSE(ImportElement(R"s(<text transform="translate(1 2)">AB</text>)s"));
  EXPECT_FALSE(ImportElement(R"s(<text transform="matrix(1 0 0 1 0 0)">  </text>)s"));
}

TEST_F(SvgImport, OnlyLinesFromTheFirstGroupOnAreRead) {
  // The polylines have y 0, 1 and 2, so the stored height tells which of them was read.
  const std::string body =
      "<polyline points=\"0,0 90,0 \"/>\n"          // before any group: skipped
      "  <g indented>\n"                            // not at the line's start: no group
      "<polyline points=\"0,1 90,1 \"/>\n"
      "<g id=\"a\">\n"
      "</g>\n"                                      // a closing group keeps group mode on
      "<polyline points=\"0,2 90,2 \"/><ellipse cx=\"5\" cy=\"5\" rx=\"2\" ry=\"2\"/>\r\n"
      "<rect x=\"0\" y=\"0\"/>\n";
  EXPECT_TRUE(Cad::ImportSvg(Svg(body)));
  ASSERT_EQ(Cad::EntityCount, 2) << "a line may hold several elements";
  EXPECT_EQ(Cad::Entities[1].Kind, EntityKind::Line);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[1].Y1, kTop - 20);
  EXPECT_EQ(Cad::Entities[2].Kind, EntityKind::Circle);
}

TEST_F(SvgImport, FileWithoutDeclarationIsRefused) {
  env.boxes->Expect("このデータは読み込むことができません。", platform::mb::OK, "SVGファイルの読み込み");
  // Set beforehand, so that the 0 below shows ImportSvg clearing the flag even for a file it
  // refuses.
  Cad::Modified = -1;
  EXPECT_FALSE(Cad::ImportSvg(Svg("<g >\n<polyline points=\"0,0 90,0 \"/>\n", "<svg>")));
  EXPECT_EQ(Cad::EntityCount, 0);
  EXPECT_EQ(Cad::Modified, 0);
  ASSERT_EQ(env.boxes->shown.size(), 1u);
  EXPECT_EQ(env.boxes->shown[0].style, platform::mb::Exclamation | platform::mb::SetForeground);

  // The declaration's own line is never read, and a file of only that line
  // answers false without a box.
  EXPECT_FALSE(Cad::ImportSvg(Svg("", "<?xml version=\"1.0\"?><g ><polyline points=\"0,0 90,0 \"/>")));
  EXPECT_EQ(Cad::EntityCount, 0);
  EXPECT_EQ(env.boxes->shown.size(), 1u);
}

TEST_F(SvgImport, FullStoreStopsAtTheFirstRefusalWithOneBox) {
  // Slots 1 to the limit plus one get a kind, so that the records agree with the count set next.
  for (int i = 1; i <= Cad::InputEntityLimit + 1; ++i) Cad::Entities[i].Kind = EntityKind::Line;
  Cad::EntityCount = Cad::InputEntityLimit + 1;
  env.boxes->Expect("入力できる容量を超えました、これ以上入力できません。");
  std::string body = "<g >\n";
  // Several lines, because an import that went on after the refusal would bring up a box for more
  // than the first.
  for (int i = 0; i < 5; ++i) body += "<polyline points=\"0,0 90,0 \"/>\n";
  body += "<text transform=\"matrix(1 0 0 1 0 0)\">after</text>\n";
  // Meeting a full store still answers true although nothing was added.
  EXPECT_TRUE(Cad::ImportSvg(Svg(body)));
  EXPECT_EQ(Cad::EntityCount, Cad::InputEntityLimit + 1);
  EXPECT_EQ(Cad::TextCount, 0) << "the import ended at the refusal";
  EXPECT_EQ(env.boxes->shown.size(), 1u);
}

TEST(SvgArcCentre, ChoosesTheSideBySweepAndRefusesWhatMakesNoCircle) {
  double cx = 7, cy = 7;
  // Coincident points fail before any division, also on a vertical chord.
  EXPECT_FALSE(Cad::SvgArcCenter(3, 4, 3, 4, 10, 1, cx, cy));
  // The chord is 100 long, so a circle through both ends needs a radius of at least 50.
  EXPECT_FALSE(Cad::SvgArcCenter(0, 0, 100, 0, 40, 1, cx, cy)) << "radius below half the chord";
  // Vertical chord upward: sweep 1 puts the centre right of it (+x), 0 left.
  ASSERT_TRUE(Cad::SvgArcCenter(0, 0, 0, 60, 50, 1, cx, cy));
  // Half the chord is 30, so the centre lies sqrt(2500 - 900) = 40 from the middle (0, 30).
  EXPECT_DOUBLE_EQ(cx, 40);
  EXPECT_DOUBLE_EQ(cy, 30);
  ASSERT_TRUE(Cad::SvgArcCenter(0, 0, 0, 60, 50, 0, cx, cy));
  EXPECT_DOUBLE_EQ(cx, -40);
  // A radius shorter than half a vertical chord still gives a centre near its middle.
  ASSERT_TRUE(Cad::SvgArcCenter(0, 0, 0, 60, 26, 1, cx, cy));
  // 676 - 900 is negative, and the distance is the root of its size without the sign: sqrt(224) =
  // 14.97. The level chord above is refused instead.
  EXPECT_NEAR(cx, std::sqrt(900.0 - 676.0), 1e-9);
  EXPECT_DOUBLE_EQ(cy, 30);
  // Exactly half: the half circle's centre is the chord's middle.
  ASSERT_TRUE(Cad::SvgArcCenter(0, 0, 0, 60, 30, 1, cx, cy));
  EXPECT_DOUBLE_EQ(cx, 0);
  EXPECT_DOUBLE_EQ(cy, 30);
}

TEST(SvgArcCentre, AnglesAndChordSides) {
  // The arguments are dx, dy and the number of decimals. Results run from 0 up to 360, so (1, -1)
  // gives 315 and not -45.
  EXPECT_DOUBLE_EQ(Cad::AngleDegDouble(1, 0, 3), 0);
  EXPECT_DOUBLE_EQ(Cad::AngleDegDouble(0, 2, 3), 90);
  EXPECT_DOUBLE_EQ(Cad::AngleDegDouble(-1, 0, 3), 180);
  EXPECT_DOUBLE_EQ(Cad::AngleDegDouble(0, -2, 3), 270);
  EXPECT_DOUBLE_EQ(Cad::AngleDegDouble(1, -1, 3), 315);
  EXPECT_DOUBLE_EQ(Cad::AngleDegDouble(1, 1, -1), std::atan(1.0) * 180 / 3.14159265358979) << "unrounded";
  // The arc tangent of 1/3 is 18.4349 degrees, which two decimals round to 18.43.
  EXPECT_DOUBLE_EQ(Cad::AngleDegDouble(3, 1, 2), 18.43);
  EXPECT_DOUBLE_EQ(Cad::AngleDegDouble(0, 0, 3), 0);

  // Left is meant looking from the first point to the second: along +x that is the side above the
  // chord.
  EXPECT_TRUE(Cad::IsLeftOfChord(0, 0, 10, 0, 5, 3));
  EXPECT_TRUE(Cad::IsLeftOfChord(0, 0, 10, 0, 5, 0)) << "on the line";
  EXPECT_FALSE(Cad::IsLeftOfChord(0, 0, 10, 0, 5, -3));
  // The point lies below and 0.5 * -3 is negative, yet the answer is true, so the side is not what
  // decides for so short a chord.
  EXPECT_TRUE(Cad::IsLeftOfChord(0, 0, 0.5, 0, 5, -3)) << "a chord shorter than 1";
}

}  // namespace
}  // namespace Tessaly
