// Placing number boxes by drag and drop: onto the figure where the grab
// point is let go, back to the palette losing formula and value, and the
// alignment of placed boxes to the grid.
#include "platform/twips.h"
#include "sheet_fixture.h"

namespace Kaltrin {
namespace {

class PlacementTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    sheet.Names[0].Name = "体積";
    sheet.Boxes[2].Formula = "a3=a1";
    sheet.Boxes[2].FormulaType = 1;
    sheet.Boxes[2].Value = 7;
    platform::SaveSetting("Dialog", "Tab", "2");
    WriteFile();
    w = Open();
    Click(w->cmdMove);
  }
  // Presses box n at its grab point and lets go over a point of another widget.
  void Drag(int n, QPoint grab, QWidget* over, QPoint at) {
    QTest::mousePress(w->cmdTxt[n], Qt::LeftButton, {}, grab);
    QTest::mouseRelease(w->cmdTxt[n], Qt::LeftButton, {}, w->cmdTxt[n]->mapFromGlobal(over->mapToGlobal(at)));
  }
  frmCalculate* w = nullptr;
};

TEST_F(PlacementTest, BoxDroppedOnFigureLandsByItsGrabPointAndIsSaved) {
  for (int n = 1; n <= 30; ++n) ASSERT_TRUE(w->cmdTxt[n]->isEnabled());
  w->Sheet.SheetModified = 0;
  Drag(3, QPoint(6, 4), w->Picture3, QPoint(100, 50));
  EXPECT_EQ(w->Boxes[3].Used, -1);
  EXPECT_DOUBLE_EQ(w->Boxes[3].Left, 240 + platform::PxToTwips(100) - platform::PxToTwips(6));
  EXPECT_DOUBLE_EQ(w->Boxes[3].Top, 360 + platform::PxToTwips(50) - platform::PxToTwips(4));
  EXPECT_EQ(w->cmdTxt[3]->pos(), QPoint(platform::TwipsToPx(w->Boxes[3].Left), platform::TwipsToPx(w->Boxes[3].Top)));
  EXPECT_EQ(w->SheetModified, -1);
  EXPECT_EQ(w->DragBox, 0);
  EXPECT_EQ(w->Boxes[3].Formula, "a3=a1");  // kept while it stays on the figure

  // A short drag that leaves it touching the figure keeps it there.
  const float left = w->Boxes[3].Left;
  Drag(3, QPoint(6, 4), w->cmdTxt[3], QPoint(8, 4));
  EXPECT_EQ(w->Boxes[3].Used, -1);
  EXPECT_DOUBLE_EQ(w->Boxes[3].Left, left + platform::PxToTwips(2));

  MainForm->mnuFileSave->trigger();
  const auto saved = Reread().Boxes[2];
  EXPECT_EQ(saved.Used, -1);
  EXPECT_FLOAT_EQ(saved.Left, w->Boxes[3].Left);
  EXPECT_FLOAT_EQ(saved.Top, w->Boxes[3].Top);

  // Tab 0 lays its input over the same place.
  w->SSTab1->setCurrentIndex(0);
  EXPECT_FALSE(w->txtBtn[3]->isHidden());
  EXPECT_EQ(w->txtBtn[3]->x(), platform::TwipsToPx(w->Boxes[3].Left - 37.5));
}

TEST_F(PlacementTest, BoxDroppedOnFrameGoesBackToItsCellWithoutFormulaOrValue) {
  Drag(3, QPoint(6, 4), w->Picture3, QPoint(100, 50));
  Drag(3, QPoint(6, 4), w->fraCmdPos, QPoint(platform::TwipsToPx(9500), platform::TwipsToPx(6100)));
  const SheetBox& b = w->Boxes[3];
  EXPECT_EQ(b.Used, 0);
  EXPECT_FLOAT_EQ(b.Left, 8520);
  EXPECT_FLOAT_EQ(b.Top, 2040 + 2 * 240);
  EXPECT_EQ(b.Formula, "");
  EXPECT_EQ(b.FormulaType, 0);
  EXPECT_EQ(b.Value, 0);
  EXPECT_EQ(sheet::BackColor(w->cmdTxt[3]), SheetColor::ButtonFace);

  // Box a17 let go outside the figure: column 1, row 6.
  Drag(17, QPoint(6, 4), w->fraCmdPos, QPoint(platform::TwipsToPx(9500), platform::TwipsToPx(6100)));
  EXPECT_FLOAT_EQ(w->Boxes[17].Left, 9000);
  EXPECT_FLOAT_EQ(w->Boxes[17].Top, 3480);

  // A drop anywhere else ends the drag: the next one moves its own box.
  Drag(5, QPoint(6, 4), w->cmdMove, QPoint(4, 4));
  EXPECT_EQ(w->DragBox, 0);
  Drag(6, QPoint(6, 4), w->Picture3, QPoint(200, 80));
  EXPECT_EQ(w->Boxes[6].Used, -1);
  EXPECT_EQ(w->Boxes[5].Used, 0);
}

TEST_F(PlacementTest, AlignmentRoundsPlacedBoxesToTheGridAndLeavesThePalette) {
  const struct {
    double left, top, alignedLeft, alignedTop;
  } cases[] = {
      {1260, 1000, 1200, 1035},  // an exact half rounds down
      {1261, 1500, 1320, 1495},
      {1379, 1553, 1320, 1610},
  };
  for (const auto& c : cases) {
    w->PlaceButton(1, c.left, c.top);
    w->Sheet.Boxes[1].Used = -1;
    w->Sheet.SheetModified = 0;
    Click(w->cmdGrid);
    EXPECT_FLOAT_EQ(w->Boxes[1].Left, c.alignedLeft) << c.left;
    EXPECT_FLOAT_EQ(w->Boxes[1].Top, c.alignedTop) << c.top;
    EXPECT_EQ(w->SheetModified, -1);
  }
  EXPECT_FLOAT_EQ(w->Boxes[2].Left, 8520);  // in the palette: not moved
  EXPECT_FLOAT_EQ(w->Boxes[2].Top, 2280);
}

}  // namespace
}  // namespace Kaltrin
