// Free texts on the drawing-edit tab: inserting one with the mouse and the
// input box, the rotated hit box, and texts picked out or on the move that
// are still saved.
#include <cmath>

#include "common/cad_shared.h"
#include "common/cp932.h"
#include "sheet_fixture.h"

namespace Kaltrin {
namespace {

// Drives the free texts of the drawing-edit tab through a real window and checks both the slots in
// memory and the file on disc. Each test writes a sheet file, opens it, works the buttons and
// Picture4 with mouse and keys, then reads FigureTexts, whose slots count from 1 and end at a slot
// in state End. Writes go through w->Sheet.FigureTexts and show up in w->FigureTexts. Tests that
// save read the file back instead of trusting the window.
class TextTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    sheet.Names[0].Name = "体積";
    // Has to be stored before Open, so that the window comes up on tab 3, where Picture4 takes the
    // mouse.
    platform::SaveSetting("Dialog", "Tab", "3");
  }
  static Kaltrin::FigureText Text(double x, double y, const std::string& text) {
    return {x, y, 0, 0, 0, 9, Kaltrin::MarkedField("ＭＳ Ｐ明朝", 24), Kaltrin::MarkedField(text, 64)};
  }
  // The pixel of Picture4 at the middle of a slot's box.
  QPoint Middle(int slot) const {
    const auto& t = w->FigureTexts[slot];
    const auto& s = w->Picture4->surface();
    // Averages the anchor and the opposite corner, which is the middle of the box only while the
    // text is not rotated.
    return QPoint(static_cast<int>(s.ToPixelX((t.X + t.BoxX) / 2)), static_cast<int>(s.ToPixelY((t.Y + t.BoxY) / 2)));
  }
  // Reads the texts from disc in record order, turned from Shift-JIS to UTF-8 and without their
  // marker, so they compare with plain literals.
  std::vector<std::string> SavedTexts() const {
    std::vector<std::string> out;
    const auto figure = Kaltrin::ReadFigure(path());
    for (const auto& r : figure->Records)
      if (r.Mode == Kaltrin::FigureMode::Text) out.push_back(Cad::StripTextMarker(cp932::ToUtf8(r.Text.Text)));
    return out;
  }
  frmCalculate* w = nullptr;
};

TEST_F(TextTest, InsertedTextTakesTheClickedPointAndItsBoxAndIsSaved) {
  WriteFile();
  w = Open();
  ASSERT_EQ(w->SSTab1->currentIndex(), 3);
  EXPECT_EQ(w->FigureTexts[1].State, TextSlotState::End);
  Click(w->cmdFontIns);
  EXPECT_EQ(w->CanvasMode, "INSERT");
  const QPoint at(120, 90);
  MoveTo(w->Picture4, at);
  QTest::mousePress(w->Picture4, Qt::LeftButton, {}, at);
  // Kept at the press, so the anchor can later be compared with the point pressed and not with a
  // later pointer position.
  const double x = w->PointX;
  EXPECT_NEAR(x, w->Picture4->surface().FromPixelX(at.x()), 1e-3);
  QTest::mouseRelease(w->Picture4, Qt::LeftButton, {}, at);
  ASSERT_FALSE(w->txtIns->isHidden());
  EXPECT_EQ(w->CanvasMode, "");
  Keys(w->txtIns, "abc");
  Enter(w->txtIns);
  EXPECT_TRUE(w->txtIns->isHidden());

  const auto& t = w->FigureTexts[1];
  EXPECT_EQ(t.State, TextSlotState::Shown);
  EXPECT_EQ(w->FigureTexts[2].State, TextSlotState::End);
  EXPECT_FLOAT_EQ(t.X, x);
  EXPECT_EQ(t.Size, 9);
  EXPECT_EQ(t.Text, Kaltrin::MarkedField("abc", 64));
  EXPECT_EQ(t.FontName, Kaltrin::MarkedField("ＭＳ Ｐ明朝", 24));
  // Three characters at size 9 give 9 * 0.9 * 3 = 24.3 pixels of width and 9 * 1.2 = 10.8 of
  // height, scaled to world units. The box reaches from the anchor towards smaller y.
  EXPECT_DOUBLE_EQ(t.BoxX, t.X + 9 * w->EditWorldPerPixel * 0.9 * 3);
  EXPECT_DOUBLE_EQ(t.BoxY, t.Y - 9 * w->EditWorldPerPixel * 1.2);
  EXPECT_EQ(w->FigureTextsModified, -1);

  MainForm->mnuFileSave->trigger();
  EXPECT_EQ(SavedTexts(), std::vector<std::string>{"abc"});
  // One record is the new text; the other two are not texts, so saving keeps the rest of the
  // figure.
  EXPECT_EQ(Kaltrin::ReadFigure(path())->Records.size(), 3u);
}

TEST_F(TextTest, ATextTheFileCannotHoldIsRefusedAtTyping) {
  WriteFile();
  w = Open();
  Click(w->cmdFontIns);
  const QPoint at(120, 90);
  MoveTo(w->Picture4, at);
  QTest::mousePress(w->Picture4, Qt::LeftButton, {}, at);
  QTest::mouseRelease(w->Picture4, Qt::LeftButton, {}, at);
  ASSERT_FALSE(w->txtIns->isHidden());
  w->txtIns->setText("側壁\u00e9");  // é has no Shift-JIS code
  // Announced before Enter, because the message box comes up while the key is being handled.
  env.boxes->Expect("図面に保存できない文字が含まれています。", platform::mb::OK, "文字入力");
  Enter(w->txtIns);
  EXPECT_FALSE(w->txtIns->isHidden()) << "the text stays to be mended";
  // A refused text uses up no slot, so the mended one below still lands in slot 1.
  EXPECT_EQ(w->FigureTexts[1].State, TextSlotState::End);
  w->txtIns->setText("側壁");
  Enter(w->txtIns);
  EXPECT_EQ(w->FigureTexts[1].Text, Kaltrin::MarkedField("側壁", 64));
}

TEST_F(TextTest, HitBoxTurnsWithTheAngleAboutTheAnchor) {
  WriteFile();
  w = Open();
  auto& t = w->Sheet.FigureTexts[1];
  t.State = TextSlotState::Shown;
  t.X = 100;
  t.Y = 100;
  t.BoxX = 200;
  t.BoxY = 80;
  // The box is 100 wide and 20 high from the anchor (100,100). At 90 degrees the point (110,150),
  // offset (10,50), turns back to (50,-10) and is inside; (125,150) turns back to (50,-25) and is
  // outside.
  const struct {
    double x, y, angle;
    bool hit;
  } cases[] = {
      {150, 90, 0, true},   {150, 110, 0, false}, {150, 90, 360, true}, {110, 150, 0, false},
      {110, 150, 90, true}, {125, 150, 90, false}, {199, 81, 0, true},  {201, 81, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(w->HitFigureText(1, c.x, c.y, c.angle), c.hit) << c.x << "," << c.y << " at " << c.angle;
  t.BoxX = t.X;  // no characters: never hit
  EXPECT_FALSE(w->HitFigureText(1, 100, 95, 0));
}

TEST_F(TextTest, TextsPickedOutOrOnTheMoveAreSavedAsShown) {
  WriteFile({Text(100, 400, "上"), Text(600, 200, "下")});
  w = Open();
  ASSERT_EQ(w->FigureTexts[2].State, TextSlotState::Shown);
  // Move the second text: a change to save.
  Click(w->cmdSelect);
  QTest::mouseClick(w->Picture4, Qt::LeftButton, {}, Middle(2));
  ASSERT_EQ(w->FigureTexts[2].State, TextSlotState::Selected);
  Click(w->cmdSelectMove);
  MoveTo(w->Picture4, QPoint(300, 200));
  QTest::mouseClick(w->Picture4, Qt::LeftButton, {}, QPoint(300, 200));
  EXPECT_EQ(w->FigureTexts[2].State, TextSlotState::Shown);
  EXPECT_EQ(w->CanvasMode, "");
  // The text was picked at its middle, yet its anchor is what lands on the clicked point.
  EXPECT_NEAR(w->FigureTexts[2].X, w->Picture4->surface().FromPixelX(300), 1e-3);

  // The first picked out and erased for a move when the sheet is saved.
  Click(w->cmdSelect);
  QTest::mouseClick(w->Picture4, Qt::LeftButton, {}, Middle(1));
  Click(w->cmdSelectMove);
  EXPECT_EQ(w->FigureTexts[1].State, TextSlotState::Selected);
  MainForm->mnuFileSave->trigger();
  EXPECT_EQ(SavedTexts(), (std::vector<std::string>{"上", "下"}));

  // Deleting it leaves one.
  QTest::keyClick(w->Picture4, Qt::Key_Escape);
  Click(w->cmdSelect);
  QTest::mouseClick(w->Picture4, Qt::LeftButton, {}, Middle(1));
  Click(w->cmdDel);
  // The slot stays in the list, marked Deleted; the save is what leaves the text out.
  EXPECT_EQ(w->FigureTexts[1].State, TextSlotState::Deleted);
  MainForm->mnuFileSave->trigger();
  EXPECT_EQ(SavedTexts(), std::vector<std::string>{"下"});
}

TEST_F(TextTest, CopyStopsWhereTheStoreIsFullAndRotationSnapsToFiveDegrees) {
  std::vector<Kaltrin::FigureText> texts;
  // Fills slots 1 to 98 in rows of 14, spaced so each can be picked alone: slot 50 (i = 49) stands
  // at (490,160).
  for (int i = 0; i < 98; ++i) texts.push_back(Text(70 * (i % 14), 40 * (i / 14) + 40, "t"));
  WriteFile(texts);
  w = Open();
  ASSERT_EQ(w->FigureTexts[99].State, TextSlotState::End);
  w->Sheet.FigureTexts[1].State = w->Sheet.FigureTexts[2].State = TextSlotState::Selected;
  // The copies are shifted by the pointer minus this reference point, here 50 to the right and 0
  // in y.
  w->RefX = w->FigureTexts[1].X;
  w->RefY = w->FigureTexts[1].Y;
  w->PointX = static_cast<float>(w->RefX + 50);
  w->PointY = static_cast<float>(w->RefY);
  w->CopySelectedTexts();
  EXPECT_EQ(w->FigureTexts[99].State, TextSlotState::Shown);  // one copy fits
  EXPECT_EQ(w->FigureTexts[99].X, w->FigureTexts[1].X + 50);
  // Slot 100 has to remain the end mark, so the copy of the second text finds no room.
  EXPECT_EQ(w->FigureTexts[100].State, TextSlotState::End);
  EXPECT_EQ(w->FigureTexts[2].State, TextSlotState::Shown);

  // Rotation: the pointer's direction from the first text, down to five degrees.
  Click(w->cmdSelect);
  QTest::mouseClick(w->Picture4, Qt::LeftButton, {}, Middle(50));
  ASSERT_EQ(w->FigureTexts[50].State, TextSlotState::Selected);
  Click(w->cmdRotate);
  const auto& s = w->Picture4->surface();
  const auto& t = w->FigureTexts[50];
  const double r = 200;
  const QPoint at(static_cast<int>(s.ToPixelX(t.X + r * std::cos(47 * 3.14159265358979 / 180))),
                  static_cast<int>(s.ToPixelY(t.Y + r * std::sin(47 * 3.14159265358979 / 180))));
  MoveTo(w->Picture4, at);
  EXPECT_EQ(w->lblAngle->text(), "45");
  QTest::mouseClick(w->Picture4, Qt::LeftButton, {}, at);
  EXPECT_EQ(w->FigureTexts[50].Angle, 45);
  EXPECT_EQ(w->FigureTexts[50].State, TextSlotState::Shown);
}

}  // namespace
}  // namespace Kaltrin
