// The DXF writer class: its file name, the HEADER it starts with and the end
// it finishes with, the colour rule and the group lists of its writers.
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include "common/app_path.h"
#include "common/cp932.h"
#include "common/path_util.h"
#include "platform/settings.h"
#include "tessaly/store/temp_dxf.h"
#include "test_env.h"

namespace Tessaly {
namespace {

// The expected text is CP932 with CR LF while the literals here are UTF-8, so each one is
// converted. The lists alternate group code and value.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += cp932::FromUtf8(l) + "\r\n";
  return out;
}

// Body cuts this off by its length alone, so a change to the writer's header has to be repeated
// here or the other comparisons shift.
const std::string kHeader = Lines({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "9", "$DWGCODEPAGE",
                                    "3", "ANSI_932", "0", "ENDSEC"});

class TempDxfTest : public ::testing::Test {
 protected:
  // AppPath is a global and is kept for TearDown. Kind 0 takes the file name from the Block
  // setting, here Frame.
  void SetUp() override {
    savedAppPath_ = AppPath;
    AppPath = env.appPath().toStdString();
    BlockKind = 0;
    platform::SaveSetting("Settings", "Block", "Frame");
  }
  void TearDown() override {
    AppPath = savedAppPath_;
    BlockKind = 0;
    BlockFileName.clear();
  }
  // What the writer appended after its HEADER.
  static std::string Body(const TempDXF& d) { return d.text().substr(kHeader.size()); }

  TestEnv env;

 private:
  std::string savedAppPath_;
};

TEST_F(TempDxfTest, TheFileIsNamedByTheBlockKindAndFinishedWhenTheWriterGoes) {
  {
    // The inner scope destroys the writer before the file is read below, which is when the closing
    // ENDSEC and EOF are added.
    std::unique_ptr<TempDXF> d = TempDXF::Create();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fileName(), AppPath + "Temp\\Frame.dxf");
    EXPECT_EQ(pathutil::ReadWholeFile(d->fileName()).value_or(""), kHeader) << "made at creation";
    d->TableSection();
    d->EntitiesSection();
    d->AddLine(0, 0, 0, 10, -2.5, 0);
  }
  const std::string file = pathutil::ReadWholeFile(AppPath + "Temp\\Frame.dxf").value_or("");
  EXPECT_EQ(file.substr(0, kHeader.size()), kHeader);
  const std::string end = Lines({"0", "ENDSEC", "0", "EOF"});
  EXPECT_EQ(file.substr(file.size() - end.size()), end);
  // Numbers carry a trailing blank and, unless negative, a leading one: 10 is written as " 10 "
  // and -2.5 as "-2.5 ".
  EXPECT_NE(file.find(Lines({"11", " 10 ", "21", "-2.5 ", "31", " 0 "})), std::string::npos);

  // Kinds 1, 2 and 4 each read a setting of their own. Kind 7 has none, so its name is empty and
  // the file is called just .dxf.
  struct Case {
    i16 kind;
    const char* key;
    const char* name;
  } cases[] = {{1, "BlkTrim", "Trim"}, {2, "BlkSlant", "Slant"}, {4, "BlkFence", "Fence"}, {7, nullptr, ""}};
  for (const Case& c : cases) {
    if (c.key) platform::SaveSetting("Settings", c.key, c.name);
    BlockKind = c.kind;
    std::unique_ptr<TempDXF> d = TempDXF::Create();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fileName(), AppPath + "Temp\\" + c.name + ".dxf") << "kind " << c.kind;
  }
  // Kind 3 takes its name from BlockFileName instead of a setting.
  BlockKind = 3;
  BlockFileName = "図枠";
  EXPECT_EQ(TempDXF::Create()->fileName(), AppPath + "Temp\\図枠.dxf");

  // This stands last because no writer can be created once the folder is gone.
  QDir(env.file("Temp")).removeRecursively();
  EXPECT_FALSE(TempDXF::Create()) << "no Temp folder, no writer";
}

TEST_F(TempDxfTest, TheColourRule) {
  std::unique_ptr<TempDXF> d = TempDXF::Create();
  d->AddPoint(1, 2, 3);
  d->TableSection();
  EXPECT_EQ(Body(*d),
            Lines({"0",  "POINT",  "8",  "0",     "10", " 1 ",        "20", " 2 ",    "30", " 3 ",   "0", "SECTION",
                   "2",  "TABLES", "0",  "TABLE", "2",  "LAYER",      "70", "1",      "0",  "LAYER", "2", "0",
                   "70", "0",      "62", " 1 ",   "6",  "CONTINUOUS", "0",  "ENDTAB", "0",  "ENDSEC"}))
      << "colour mode 0: no colour on entities, the colour number on the table";

  // The new writer is created before the assignment destroys the old one, and both name Frame.dxf.
  // The checks therefore read the writer's own text and not the file.
  d = TempDXF::Create();
  // -2 is accepted and makes the colour differ between figures: the circle gets 0, written without
  // blanks, the ellipse gets " 1 ", and color() reads 1 afterwards.
  EXPECT_FALSE(d->color(-2));
  d->layer("外形");
  d->Addcir(0, 0, 0, 5);
  d->AddEll(0, 0, 0, 0.5, 10, 0);
  EXPECT_EQ(d->color(), 1);
  EXPECT_EQ(Body(*d), Lines({"0",  "CIRCLE",
                             "8",  "外形",
                             "62", "0",
                             "10", " 0 ",
                             "20", " 0 ",
                             "30", " 0 ",
                             "40", " 5 ",
                             "0",  "ELLIPSE",
                             "8",  "外形",
                             "62", " 1 ",
                             "10", " 0 ",
                             "20", " 0 ",
                             "30", " 0 ",
                             "11", " 10 ",
                             "21", " 0 ",
                             "31", " 0 ",
                             "40", " 0.5 ",
                             "41", "0.0",
                             "42", "6.283185307179586"}));

  d = TempDXF::Create();
  EXPECT_FALSE(d->color(5));
  d->AddPLS(0);
  EXPECT_EQ(Body(*d),
            Lines({"0", "POLYLINE", "8", "0", "62", " 5 ", "66", "  1", "10", "0.0", "20", "0.0", "30", " 0 "}));

  d = TempDXF::Create();
  EXPECT_FALSE(d->color(256));
  d->Addarc(0, 0, 0, 1, 0, 90);
  d->TableSection();
  // None of the arguments above contains the digits 62, so a plain search is enough. The table
  // loses its colour group too, which it has in mode 0.
  EXPECT_EQ(Body(*d).find("62"), std::string::npos) << "256: no colour group at all";

  // -1 lies between the accepted -2 and 0, and 257 is the first number past the range. The error
  // comes back as a value; an empty optional means accepted.
  for (int bad : {-1, 257, 1000}) {
    std::optional<TempDxfError> e = d->color(bad);
    ASSERT_TRUE(e) << bad;
    EXPECT_EQ(e->Number, 27001);
    EXPECT_EQ(e->Description, "Color must be between 1 and 256");
    EXPECT_EQ(e->Source, "class TempDXF");
    EXPECT_EQ(d->color(), 256) << "a refused colour changes nothing";
  }
}

TEST_F(TempDxfTest, PolylineVerticesTextsAndFaces) {
  std::unique_ptr<TempDXF> d = TempDXF::Create();
  // A bulge of -999 stands for none and leaves group 42 out, while 0 is written as a bulge. Calls
  // append in order, so the closing 70 must follow the last vertex and precede SEQEND.
  d->AddPLA(1, 2, 0, -999);
  d->AddPLA(1, 2, 0, 0);
  d->AddPLCLOSE();
  d->AddPLE();
  EXPECT_EQ(Body(*d),
            Lines({"0",  "VERTEX", "8",  "0",   "10", " 1 ", "20", " 2 ", "30", " 0 ", "0", "VERTEX", "8", "0",
                   "10", " 1 ",    "20", " 2 ", "30", " 0 ", "42", " 0 ", "70", "1",   "0", "SEQEND", "8", "0"}));

  // Codes work in either letter case, and an empty or unknown one adds no alignment groups.
  struct Case {
    const char* strpos;
    std::string alignment;
  } cases[] = {{"m", Lines({"72", "4"})},
               {"bc", Lines({"72", "1", "73", "1"})},
               {"TC", Lines({"72", "1", "73", "3"})},
               {"", ""},
               {"x", ""}};
  for (const Case& c : cases) {
    d = TempDXF::Create();
    d->AddText(1, 2, 0, 3.5, 45, c.strpos, "注記");
    EXPECT_EQ(Body(*d), Lines({"0", "TEXT", "8", "0", "50", " 45 ", "10", " 1 ", "20", " 2 ", "30", " 0 ", "40",
                               " 3.5 ", "1", "注記"}) +
                            c.alignment + Lines({"11", " 1 ", "21", " 2 ", "31", " 0 "}))
        << "strpos " << c.strpos;
  }

  d = TempDXF::Create();
  // 15 is 1 + 2 + 4 + 8, one bit for each edge, which marks all four edges of the face as
  // invisible.
  d->Add3Dface(0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 15);
  EXPECT_EQ(Body(*d), Lines({"0",  "3DFACE", "8",  "0",   "10", " 0 ", "20", " 0 ", "30", " 0 ",
                             "11", " 1 ",    "21", " 0 ", "31", " 0 ", "12", " 1 ", "22", " 1 ",
                             "32", " 0 ",    "13", " 0 ", "23", " 1 ", "33", " 0 ", "70", " 15 "}));

  d = TempDXF::Create();
  // Layer names count from 1: slot 0 is skipped, and 2 is both the count in group 70 and the last
  // slot written.
  d->TableSectionLayer(2, {"", "壁", "DIM"});
  EXPECT_EQ(Body(*d),
            Lines({"0",  "SECTION", "2",  "TABLES", "0",  "TABLE",      "2", "LAYER",      "70", " 2 ",   "0", "LAYER",
                   "2",  "壁",      "70", "0",      "62", "    7",      "6", "CONTINUOUS", "0",  "LAYER", "2", "DIM",
                   "70", "0",       "62", "    7",  "6",  "CONTINUOUS", "0", "ENDTAB",     "0",  "ENDSEC"}));
}

TEST_F(TempDxfTest, AFigureWithAValueThatIsNoNumberIsNotWritten) {
  std::unique_ptr<TempDXF> d = TempDXF::Create();
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The bad value sits in a coordinate, a radius or an angle. A figure broken off halfway would
  // leave stray groups in the file, hence all or nothing.
  d->AddLine(nan, 0, 0, 1, 1, 0);
  d->Addcir(0, 0, 0, inf);
  d->Addarc(0, 0, 0, 1, -inf, 90);
  d->AddText(0, nan, 0, 2.5, 0, "M", "abc");
  d->AddPL(1, inf, 0);
  EXPECT_EQ(Body(*d), "") << "each figure left out whole";
  d->AddLine(0, 0, 0, 1, 1, 0);
  EXPECT_NE(Body(*d), "");
}

TEST_F(TempDxfTest, InsertionCommandTexts) {
  std::unique_ptr<TempDXF> d = TempDXF::Create();
  const std::string name = d->fileName();
  std::string slashed = name;
  for (char& c : slashed)
    if (c == '\\') c = '/';
  EXPECT_EQ(d->UpdateBlockCmd(), "-Insert \"" + slashed + "\"\rNONE 0,0 1.0 1.0 0.0");
  // The asterisk asks for the block to be inserted exploded, which takes one scale instead of two,
  // so a number fewer follows the point. The \r acts as Enter after the name.
  EXPECT_EQ(d->UpdateExplodeCmd(), "-Insert \"*" + slashed + "\"\rNONE 0,0 1.0 0.0");
  BlockInsertPoint = {10, 20.5, 0};
  BlockScaleX = 1;
  BlockScaleY = 0.123456789;
  BlockRotationPoint = {1, 0, 0};
  // The scale is rounded to eight decimals, 0.123456789 to 0.12345679. The rotation is given as a
  // point, and the trailing blank belongs to the text.
  EXPECT_EQ(d->UpdateBlockCmdDesign(), "-Insert \"" + slashed + "\"\rNONE 10,20.5,0 1 0.12345679 1,0,0 ");
  // TearDown does not reset these globals, so the test clears them itself.
  BlockInsertPoint = {};
  BlockScaleX = BlockScaleY = 0;
  BlockRotationPoint = {};
}

}  // namespace
}  // namespace Tessaly
