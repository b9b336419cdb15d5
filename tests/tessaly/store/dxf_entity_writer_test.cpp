// The DXF entity writers: the exact text of each writer for a small figure,
// the number forms and the polyline work file.
#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <vector>

#include "common/app_path.h"
#include "common/cp932.h"
#include "tessaly/store/dxf_entity_writer.h"
#include "common/path_util.h"
#include "test_env.h"

namespace Tessaly {
namespace {

// Joins group lines with CR LF, as the file holds them.
std::string Lines(std::initializer_list<const char*> lines) {
  // The arguments are UTF-8 literals and come out in CP932. The last line gets its CR LF too, so
  // the results of several calls can be joined with +, as the polyline test does for its vertices.
  std::string out;
  for (const char* l : lines) out += cp932::FromUtf8(l) + "\r\n";
  return out;
}

// The writers append to the global CNV::DxfOutput and take the layer and colour from globals too.
// Tests therefore begin with an empty buffer, layer 図面 and colour 2, and clear the buffer again
// before comparing a further figure on its own.
class DxfWriters : public ::testing::Test {
 protected:
  void SetUp() override {
    // AppPath is shared by the whole test program; it is put back in TearDown so that later tests
    // do not look in this test's folder.
    savedAppPath_ = AppPath;
    AppPath = env.appPath().toStdString();
    CNV::DxfOutput.clear();
    CNV::LayerName = "図面";
    CNV::ColorNumber = 2;
  }
  void TearDown() override {
    AppPath = savedAppPath_;
    CNV::DxfOutput.clear();
  }
  // The x, y of every VERTEX written.
  static std::vector<std::pair<double, double>> Vertices() {
    std::vector<std::pair<double, double>> out;
    const std::string& s = CNV::DxfOutput;
    // The search is case-sensitive, so the class names AcDbVertex and AcDb2dVertex inside a vertex
    // are not counted as further vertices.
    for (std::size_t p = s.find("VERTEX\r\n"); p != std::string::npos; p = s.find("VERTEX\r\n", p + 1)) {
      // A group line such as " 10\r\n" is five bytes long, so + 5 lands on the first character of
      // the value. std::stod then stops by itself at the CR behind the number.
      std::size_t x = s.find(" 10\r\n", p) + 5, y = s.find(" 20\r\n", p) + 5;
      out.emplace_back(std::stod(s.substr(x)), std::stod(s.substr(y)));
    }
    return out;
  }

  TestEnv env;

 private:
  std::string savedAppPath_;
};

// Form -1 pads to six places and lets longer numbers grow, 0 is a bare whole number, and 1 and 3
// give that many decimals. Form 4 keeps up to 15 significant digits, with a blank behind and
// another in place of a missing minus sign. 12.3456f shows the float's real value once widened to
// double, and -0.0 loses its sign.
TEST(DxfNumberForms, WriteEachFormOfTheFile) {
  struct Case {
    double value;
    i16 form;
    const char* text;
  } cases[] = {
      {1, -1, "     1"},       {123, -1, "   123"},       {12345678, -1, "12345678"},
      {0, 0, "0"},             {15, 0, "15"},             {-1, 0, "-1"},
      {0, 1, "0.0"},           {1, 1, "1.0"},             {0, 3, "0.000"},
      {1234.5, 3, "1234.500"}, {-0.25, 3, "-0.250"},      {12.3456f, 3, "12.346"},
      {90, 4, " 90 "},         {0.5, 4, " 0.5 "},         {-2, 4, "-2 "},
      {12.3456f, 4, " 12.3456001281738 "},                {-0.0, 4, " 0 "},
  };
  for (const Case& c : cases) EXPECT_EQ(CNV::NumberText(c.value, c.form), c.text) << c.value << " form " << c.form;
}

TEST_F(DxfWriters, GroupCodesAreRightAlignedInThreePlaces) {
  CNV::WriteGroupText(8, "0");
  CNV::WriteGroupText(100, "AcDbEntity");
  // The code and the value are padded separately: 70 fills three places, the value 2 fills six.
  CNV::WriteGroupNumber(70, 2, CNV::DxfNumberForm::Padded);
  EXPECT_EQ(CNV::DxfOutput, Lines({"  8", "0", "100", "AcDbEntity", " 70", "     2"}));
}

TEST_F(DxfWriters, LineArcAndCircle) {
  CNV::WriteLine(0, 0, 10.5, -2.25);
  EXPECT_EQ(CNV::DxfOutput, Lines({"  0", "LINE", "  8", "図面", " 62", "2", " 10", "0.000", " 20", "0.000", " 30",
                                   "0.000", " 11", "10.500", " 21", "-2.250", " 31", "0.000"}));
  // The comparison above converts the expected layer with the same cp932 routine, so a fault in
  // that routine could cancel out. These literal bytes check the encoding independently.
  EXPECT_NE(CNV::DxfOutput.find("\x90\x7d\x96\xca\r\n"), std::string::npos) << "the layer in CP932";

  CNV::DxfOutput.clear();
  // The centre has three fixed decimals, but the radius and angles take the blank-framed form. A
  // circle's radius, further down, has three decimals instead.
  CNV::WriteArc(5, 5, 2.5, 90, 180.5);
  EXPECT_EQ(CNV::DxfOutput, Lines({"  0", "ARC", "  8", "図面", " 62", "2", " 10", "5.000", " 20", "5.000", " 30",
                                   "0.000", " 40", " 2.5 ", " 50", " 90 ", " 51", " 180.5 "}));

  CNV::DxfOutput.clear();
  // Colour 0 is still written as a group 62, not left out.
  CNV::ColorNumber = 0;
  CNV::WriteCircle(1, -2, 3);
  EXPECT_EQ(CNV::DxfOutput, Lines({"  0", "CIRCLE", "  8", "図面", " 62", "0", " 10", "1.000", " 20", "-2.000",
                                   " 30", "0.000", " 40", "3.000"}));
}

// The stored text carries a "null" marker at its end. The writer drops the marker and the blanks
// around the text, so "  注記 null" comes out as 注記.
TEST_F(DxfWriters, TextTakesTheStoredPointAndTheHeightWithItsDecimals) {
  TextRecord t;
  t.X = 12.3456f;
  t.Y = -1;
  t.Size = 7.9f;
  t.Angle = 30;
  t.Align = "22";
  t.Text = "  注記 null";
  CNV::WriteText(t, 100);
  EXPECT_EQ(CNV::DxfOutput, Lines({"  0", "TEXT", "100", "AcDbEntity", "  8", "図面", " 62", "2", "100", "AcDbText",
                                   " 10", " 12.3456001281738 ", " 20", "-1 ", " 30", "0.0", " 40", " 7.9 ", " 41",
                                   "1.0", " 50", " 30 ", "  1", "注記"}));

  // The height is the size times the percentage: 25 at 10 gives 2.5, and 20 at 10 gives " 2 "
  // without decimals. 10.5f and 0.9f print short, unlike the X above, which shows the digits of
  // the widened float.
  struct Case {
    float size, percent;
    const char* height;
  } cases[] = {{10.5f, 100, " 10.5 "}, {0.9f, 100, " 0.9 "},      {25, 10, " 2.5 "},
               {25, 50, " 12.5 "},    {0.001f, 100, " 0.001 "}, {20, 10, " 2 "}};
  for (const Case& c : cases) {
    CNV::DxfOutput.clear();
    t.Size = c.size;
    CNV::WriteText(t, c.percent);
    EXPECT_NE(CNV::DxfOutput.find(" 40\r\n" + std::string(c.height) + "\r\n"), std::string::npos)
        << c.size << " at " << c.percent;
  }
  CNV::DxfOutput.clear();
  t.Text = "null";
  CNV::WriteText(t, 100);
  // The last seven bytes are the five of the group code line and the CR LF of the empty value.
  EXPECT_EQ(CNV::DxfOutput.substr(CNV::DxfOutput.size() - 7), "  1\r\n\r\n") << "an empty text is an empty line";

  // A text that filled its field lost the end of its marker to the cut.
  const std::string full = std::string(60, 'a') + std::string(30, 'b') + "漢字" + std::string(30, 'c');
  // full takes 124 bytes in CP932: 60 + 30 + 2 * 2 + 30. With "n", "nu" or "nul" behind it the
  // text is 125 to 127 bytes long, and that remnant is removed. "Japan" also ends in n but is far
  // too short to have been cut, so it stays whole.
  struct Cut {
    std::string stored, written;
  } cuts[] = {{full + "nu", full}, {full + "n", full}, {full + "nul", full}, {"Japan", "Japan"},
              {std::string(126, 'x') + "n", std::string(126, 'x')}};
  for (const Cut& c : cuts) {
    CNV::DxfOutput.clear();
    t.Text = c.stored;
    CNV::WriteText(t, 100);
    EXPECT_EQ(CNV::DxfOutput.substr(CNV::DxfOutput.rfind("  1\r\n") + 5), cp932::FromUtf8(c.written) + "\r\n")
        << c.stored;
  }
}

TEST_F(DxfWriters, PolylineRunComesThroughTheWorkFile) {
  const CNV::PolyVertex box[] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
  // The work file holds the vertex count, the closed flag, then x and y of each vertex on lines of
  // their own. WritePolylineRun takes the figure from this file alone, so the two calls must come
  // in this order.
  ASSERT_TRUE(CNV::WritePolylineWork(box, true));
  EXPECT_EQ(pathutil::ReadWholeFile(env.file("Temp/Polyline.tmp").toStdString()).value_or(""),
            Lines({" 4 ", " 1 ", " 0 ", " 0 ", " 10 ", " 0 ", " 10 ", " 5 ", " 0 ", " 5 "}));
  ASSERT_TRUE(CNV::WritePolylineRun());
  std::string vertices;
  // The vertices and the SEQEND stand on layer 0; the POLYLINE head alone carries the current
  // layer and colour.
  for (const auto& [x, y] : std::vector<std::pair<const char*, const char*>>{
           {"0.000", "0.000"}, {"10.000", "0.000"}, {"10.000", "5.000"}, {"0.000", "5.000"}})
    vertices += Lines({"  0", "VERTEX", "100", "AcDbEntity", "  8", "0", "100", "AcDbVertex", "100", "AcDb2dVertex",
                       " 10", x, " 20", y, " 30", "0.000"});
  EXPECT_EQ(CNV::DxfOutput, Lines({"  0", "POLYLINE", "100", "AcDbEntity", "  8", "図面", "100", "AcDb2dPolyline",
                                   " 66", "  1", " 62", "2", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 70", "  1"}) +
                                vertices + Lines({"  0", "SEQEND", "100", "AcDbEntity", "  8", "0"}));

  CNV::DxfOutput.clear();
  ASSERT_TRUE(CNV::WritePolylineWork(box, false));
  ASSERT_TRUE(CNV::WritePolylineRun());
  EXPECT_EQ(CNV::DxfOutput.find(" 70\r\n"), std::string::npos) << "an open run has no 70 group";
  EXPECT_EQ(Vertices().size(), 4u);

  CNV::DxfOutput.clear();
  ASSERT_TRUE(CNV::WritePolylineWork({}, false));
  EXPECT_TRUE(CNV::WritePolylineRun());
  EXPECT_EQ(CNV::DxfOutput, "") << "a count of 0 writes nothing";
}

// The float nearest to 123456.7 is 123456.703125. The work file cuts it to seven digits, so the
// vertex reads 123456.700; three decimals taken straight from the float would give 123456.703.
TEST_F(DxfWriters, WorkFileKeepsSevenSignificantDigits) {
  const CNV::PolyVertex v[] = {{123456.7f, -0.25f}, {12.3456f, 1e-3f}};
  ASSERT_TRUE(CNV::WritePolylineWork(v, false));
  EXPECT_EQ(pathutil::ReadWholeFile(env.file("Temp/Polyline.tmp").toStdString()).value_or(""),
            Lines({" 2 ", " 0 ", " 123456.7 ", "-0.25 ", " 12.3456 ", " 0.001 "}));
  ASSERT_TRUE(CNV::WritePolylineRun());
  EXPECT_NE(CNV::DxfOutput.find(" 10\r\n123456.700\r\n"), std::string::npos);
  EXPECT_NE(CNV::DxfOutput.find(" 10\r\n12.346\r\n"), std::string::npos);
}

TEST_F(DxfWriters, ABrokenWorkFileWritesNothing) {
  // QDir::rmdir removes a folder only while it is empty, so this has to come before anything is
  // written to Temp.
  QDir(env.root()).rmdir("Temp");
  const CNV::PolyVertex v[] = {{0, 0}, {1, 1}};
  EXPECT_FALSE(CNV::WritePolylineWork(v, false)) << "no Temp folder";
  EXPECT_FALSE(CNV::WritePolylineRun()) << "no work file";
  QDir(env.root()).mkpath("Temp");
  // The count promises three vertices and the file holds one. Nothing of that one may reach the
  // output, which is checked at the end.
  env.writeFile("Temp/Polyline.tmp", " 3 \r\n 0 \r\n 1 \r\n 2 \r\n");
  EXPECT_FALSE(CNV::WritePolylineRun()) << "fewer vertices than the count";
  EXPECT_EQ(CNV::DxfOutput, "");
}

TEST_F(DxfWriters, EllipseIsAClosedPolylineOf32Vertices) {
  // The size 10 is the longer semi-axis. An aspect of 2 shortens the own x axis to 10 / 2 = 5, and
  // an aspect of 0.5 shortens the own y axis to 10 * 0.5 = 5. The last case adds a full turn,
  // which must change nothing.
  struct Case {
    double aspect, rotation, across, along;  // semi-axis on its own x, then on its own y
  } cases[] = {{2, 0, 5, 10}, {2, 0.5, 5, 10}, {0.5, 0, 10, 5}, {2, 0.5 + 6.28318530717958, 5, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.aspect << " turned " << c.rotation);
    CNV::DxfOutput.clear();
    CNV::WriteEllipse(100, 50, 10, c.aspect, c.rotation);
    EXPECT_NE(CNV::DxfOutput.find(" 70\r\n  1\r\n"), std::string::npos);
    auto v = Vertices();
    // A fatal check, because the lines below index vertices 1 and 9.
    ASSERT_EQ(v.size(), 32u);
    // Vertex 2 stands at parameter 0 (own x axis), vertex 10 a quarter on (own -y).
    double rot = std::fmod(c.rotation, 6.28318530717958);
    EXPECT_NEAR(v[1].first, 100 + c.across * std::cos(rot), 1e-3);
    EXPECT_NEAR(v[1].second, 50 + c.across * std::sin(rot), 1e-3);
    // 32 vertices stand 11.25 degrees apart, so index 9 lies eight steps, or 90 degrees, after
    // index 1. The distance checks the length of the axis and the next line its direction: turned
    // by 0.5, the own -y end lies at 50 - 10 * cos(0.5), about 41.22.
    EXPECT_NEAR(std::hypot(v[9].first - 100, v[9].second - 50), c.along, 1e-3);
    EXPECT_NEAR(v[9].second, 50 - c.along * std::cos(rot), 1e-3) << "clockwise in its own frame";
  }
}

}  // namespace
}  // namespace Tessaly
