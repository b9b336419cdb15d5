// The quantity tab's zoom: only on that tab, the boxes moved away from the
// frame's corner as the figure shrinks; and the figure drawn on each tab.
#include "platform/twips.h"
#include "sheet_fixture.h"

namespace Kaltrin {
namespace {

TEST_F(SheetTest, ZoomMovesTheBoxesWithTheFigureOnlyOnTheQuantityTab) {
  sheet.Names[0].Name = "体積";
  sheet.Boxes[0].Used = -1;
  sheet.Boxes[0].Left = 1037.5f;
  sheet.Boxes[0].Top = 600;
  sheet.Boxes[0].Value = 250;
  platform::SaveSetting("Dialog", "Tab", "0");
  WriteFile();
  frmCalculate* w = Open();
  EXPECT_EQ(w->txtBtn[1]->pos(), QPoint(platform::TwipsToPx(1000), platform::TwipsToPx(600)));
  EXPECT_EQ(w->txtBtn[1]->text(), "250");

  // The figure's lines are drawn in black on the picture.
  const QImage& image = w->Picture1->surface().Image();
  bool inked = false;
  for (int y = 0; y < image.height() && !inked; ++y)
    for (int x = 0; x < image.width() && !inked; ++x) inked = qGray(image.pixel(x, y)) < 64;
  EXPECT_TRUE(inked);

  Module1::ZoomFactor = 0.5;
  w->SSTab1->setCurrentIndex(1);
  frmMain::PressSheetButton("cmdZoom");
  w->SSTab1->setCurrentIndex(0);  // entering tab 0 shows the normal view again
  EXPECT_EQ(w->txtBtn[1]->pos(), QPoint(platform::TwipsToPx(1000), platform::TwipsToPx(600)));
  frmMain::PressSheetButton("cmdZoom");
  EXPECT_EQ(w->txtBtn[1]->pos(), QPoint(platform::TwipsToPx(2000), platform::TwipsToPx(1200)));
  EXPECT_TRUE(w->txtBtn[2]->isHidden());
  Module1::ZoomFactor = 0.9;
}

}  // namespace
}  // namespace Kaltrin
