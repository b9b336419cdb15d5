// Writing a picked text back after the text bar has edited it.
#include "open_drawing_fixture.h"
#include "tessaly/engine/text_change.h"

namespace Tessaly {
namespace {

class TextChangeTest : public OpenDrawingTest {
 protected:
  // The picked text as the bar leaves it: the working record copied over it.
  void SetUp() override {
    OpenDrawingTest::SetUp();
    TextRecord& w = Cad::Texts[0];
    w = TextRecord{};
    w.LayerName = "0";
    w.LayerNo = 1;
    w.Color = 2;
    w.X = 40;
    w.Y = 25;
    w.Height = 5;
    w.Width = 99;
    w.Angle = 30;
    w.Bold = -1;
    w.Size = 10;
    w.FontName = "ＭＳ 明朝/";
    w.Align = "21";
    w.Text = "  ABC   ";
    Cad::TextCount = 2;
    Cad::Texts[1] = TextRecord{};
    Cad::Texts[2] = w;
    Cad::TextFlags[1] = "1";
    Cad::TextFlags[2] = "1";
  }
};

TEST_F(TextChangeTest, ThePickedTextTakesTheCurrentLayerColourAndTheWidthRule) {
  MainForm->cmbLayer->SetListIndex(3);  // S-STR-TXT
  Cad::CurColor = 5;
  Cad::Modified = 0;
  Cad::ApplyTextChange(2);
  const TextRecord& t = Cad::Texts[2];
  EXPECT_EQ(Cad::TextFlags[2], "");
  EXPECT_EQ(Cad::TextFlags[1], "1");
  EXPECT_EQ(t.LayerName.str(), "S-STR-TXT   ");
  EXPECT_EQ(t.LayerNo, 4);
  EXPECT_EQ(t.Color, 5);
  EXPECT_FLOAT_EQ(t.Height, 10);
  // Trailing blanks go before the width and the marker; leading ones stay.
  EXPECT_FLOAT_EQ(t.Width, 5 * 10 * 0.56f);
  EXPECT_EQ(t.Text.trimmed(), "  ABCnull");
  EXPECT_EQ(Cad::Texts[0].Text.trimmed(), "  ABC");
  // The rest stays as the bar wrote it.
  EXPECT_FLOAT_EQ(t.X, 40);
  EXPECT_FLOAT_EQ(t.Y, 25);
  EXPECT_EQ(t.Angle, 30);
  EXPECT_EQ(t.Bold, -1);
  EXPECT_FLOAT_EQ(t.Size, 10);
  EXPECT_EQ(t.FontName.trimmed(), "ＭＳ 明朝/");
  EXPECT_EQ(t.Align.str(), "21");
  EXPECT_EQ(Cad::Modified, -1);
}

TEST_F(TextChangeTest, ALongTextKeepsItsWholeMarkerAndAnIndexOutsideChangesNothing) {
  Cad::Texts[0].Text = std::string(120, 'W');
  Cad::ApplyTextChange(2);
  EXPECT_EQ(Cad::Texts[2].Text.str(), std::string(120, 'W') + "null" + std::string(4, ' '));
  EXPECT_FLOAT_EQ(Cad::Texts[2].Width, 120 * 10 * 0.56f);

  Cad::Modified = 0;
  const TextRecord before = Cad::Texts[1];
  for (i16 index : {0, 3, -1}) Cad::ApplyTextChange(index);
  EXPECT_EQ(Cad::Modified, 0);
  EXPECT_EQ(Cad::TextFlags[1], "1");
  EXPECT_EQ(Cad::Texts[1].Text, before.Text);
  EXPECT_EQ(Cad::TextCount, 2);
}

}  // namespace
}  // namespace Tessaly
