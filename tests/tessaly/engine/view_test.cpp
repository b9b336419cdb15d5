// The canvas view: setting a view, previous view, zoom with its limits,
// centring, fitting the figures, the pan and the paper outline.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cmath>

#include "tessaly/engine/commands.h"
#include "open_drawing_fixture.h"

namespace Tessaly {
namespace {

using ViewTest = OpenDrawingTest;

TEST_F(ViewTest, SetViewKeepsTheCanvasAspectAnchoringTheOriginOrCentring) {
  const struct {
    float x1, y1, x2, y2;
    ViewRect scale;    // left, top, width, height
    ViewRect current;  // slot 5: left, bottom, right, top
  } cases[] = {
      // W = H on a canvas twice as wide: 2H wide, lower-left corner at the origin.
      {0, 0, 100, 100, {0, 100, 200, -100}, {0, 0, 200, 100}},
      // Off the origin the rectangle is centred instead.
      {1, 0, 101, 100, {-49, 100, 200, -100}, {-49, 0, 151, 100}},
      // A wide rectangle grows in height.
      {0, 0, 400, 100, {0, 200, 400, -200}, {0, 0, 400, 200}},
      {-300, 50, 100, 150, {-300, 200, 400, -200}, {-300, 0, 100, 200}},
      // Corners in the other order show the same rectangle, y still upward.
      {100, 100, 0, 0, {0, 100, 200, -100}, {0, 0, 200, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2);
    Cad::SetView(c.x1, c.y1, c.x2, c.y2);
    ExpectRect(Scale(), c.scale.X1, c.scale.Y1, c.scale.X2, c.scale.Y2);
    ExpectRect(Cad::ViewRects[5], c.current.X1, c.current.Y1, c.current.X2, c.current.Y2);
    EXPECT_EQ(surface().ScaleMode, 0);
    EXPECT_FLOAT_EQ(Cad::View.UnitsPerPixel, c.scale.X2 / 800);
    EXPECT_FLOAT_EQ(Cad::View.PickOffset, Cad::View.UnitsPerPixel * 16);
  }
}

TEST_F(ViewTest, SetViewLeavesTheViewAloneForARectangleWithoutExtent) {
  Cad::SetView(0, 0, 200, 100);
  const ViewRect before = Scale(), previous = Cad::ViewRects[0];
  Cad::Modified = 0;
  for (const auto& r : {ViewRect{5, 5, 5, 5}, ViewRect{0, 0, 0, 0}, ViewRect{NAN, 0, 10, 10},
                        ViewRect{0, 0, INFINITY, 10}}) {
    Cad::SetView(r.X1, r.Y1, r.X2, r.Y2);
    ExpectRect(Scale(), before.X1, before.Y1, before.X2, before.Y2);
    ExpectRect(Cad::ViewRects[5], 0, 0, 200, 100);
    ExpectRect(Cad::ViewRects[0], previous.X1, previous.Y1, previous.X2, previous.Y2);
  }
  EXPECT_FLOAT_EQ(Cad::View.UnitsPerPixel, 0.25f);
  EXPECT_EQ(Cad::Modified, 0);
}

TEST_F(ViewTest, FirstViewEnablesPreviousViewAndPreviousViewTwiceReturns) {
  MainForm->mnuViewBefore->setEnabled(false);
  MainForm->tbToolBar->SetButtonEnabled(29, false);
  Cad::SetView(0, 0, 200, 100);
  EXPECT_TRUE(MainForm->mnuViewBefore->isEnabled());
  EXPECT_TRUE(MainForm->tbToolBar->ButtonEnabled(29));
  // The first previous view is the view just set.
  Cad::PreviousView();
  ExpectRect(Scale(), 0, 100, 200, -100);

  Cad::SetView(1000, 1000, 1400, 1200);
  Cad::PreviousView();
  ExpectRect(Scale(), 0, 100, 200, -100);
  EXPECT_FLOAT_EQ(Cad::View.UnitsPerPixel, 0.25f);
  Cad::PreviousView();
  ExpectRect(Scale(), 1000, 1200, 400, -200);
  EXPECT_FLOAT_EQ(Cad::View.UnitsPerPixel, 0.5f);
  // The file keeps the view set last, not the previous one.
  ExpectRect(Cad::ViewRects[5], 1000, 1000, 1400, 1200);
}

TEST_F(ViewTest, ZoomAboutTheCentreStopsAtThePaperLimits) {
  // A3 at 1/100: the paper is 42000 wide, so the diagonal may go from 525 to 2100000.
  ExpectRect(Cad::ViewRects[1], 0, 0, 42000, 29700);
  Cad::SetView(0, 0, 1000, 500);  // diagonal 1118
  Cad::Modified = 0;
  Cad::ZoomIn("CENTER");
  EXPECT_EQ(Cad::Modified, -1);
  EXPECT_NEAR(Scale().X2, 1000 / 1.3, 1e-2);
  EXPECT_NEAR(Scale().X1 + Scale().X2 / 2, 500, 1e-2);  // about the centre
  EXPECT_NEAR(Scale().Y1 + Scale().Y2 / 2, 250, 1e-2);
  Cad::ZoomIn("CENTER");  // diagonal 661.6
  const ViewRect last = Scale();
  Cad::ZoomIn("CENTER");  // 508.9 would be below 525: refused
  ExpectRect(Scale(), last.X1, last.Y1, last.X2, last.Y2);

  Cad::SetView(0, 0, 1200000, 600000);  // diagonal 1341641
  Cad::ZoomOut("CENTER");
  EXPECT_NEAR(Scale().X2, 1200000 * 1.3, 1);
  const ViewRect widest = Scale();
  Cad::ZoomOut("CENTER");  // 2267000 would exceed 2100000: refused
  ExpectRect(Scale(), widest.X1, widest.Y1, widest.X2, widest.Y2);
}

TEST_F(ViewTest, WheelZoomKeepsTheWorldPointUnderTheCursor) {
  Cad::ViewRects[1] = {0, 0, 4200, 2970};  // A3 at 1/10: zoom in down to a diagonal of 52.5
  Cad::SetView(0, 0, 100, 50);
  MainForm->lblX->setText("80.000");
  MainForm->lblY->setText("10.000");
  Cad::ZoomIn("WHEEL");
  EXPECT_NEAR(Scale().X1, 18.461536, 1e-3);
  EXPECT_NEAR(Scale().X1 + Scale().X2, 95.384613, 1e-3);
  EXPECT_NEAR((80 - Scale().X1) / Scale().X2, 0.8, 1e-5);
  EXPECT_NEAR((Scale().Y1 - 10) / -Scale().Y2, 0.8, 1e-5);

  Cad::SetView(0, 0, 100, 50);
  Cad::ZoomOut("WHEEL");
  EXPECT_NEAR(Scale().X2, 130, 1e-3);
  EXPECT_NEAR((80 - Scale().X1) / Scale().X2, 0.8, 1e-5);
  EXPECT_NEAR((Scale().Y1 - 10) / -Scale().Y2, 0.8, 1e-5);
}

TEST_F(ViewTest, CenterViewMovesTheCentreAndKeepsTheZoom) {
  Cad::SetView(0, 0, 200, 100);
  Cad::Modified = 0;
  Cad::CenterView(500, -40);
  ExpectRect(Scale(), 400, 10, 200, -100);
  ExpectRect(Cad::ViewRects[5], 400, -90, 600, 10);
  EXPECT_EQ(Cad::Modified, -1);
}

TEST_F(ViewTest, ExtentsTakeThePointsOfEachKindOnShownAndHiddenLayers) {
  Cad::DimStyle.DimAddline = 0;
  const struct {
    const char* what;
    i16 kind;
    EntityGeometry g;
    ViewRect extents;
  } cases[] = {
      {"line", EntityKind::Line, {10, 60, -5, 20}, {-5, 20, 10, 60}},
      {"circle", EntityKind::Circle, {50, 50, 10}, {40, 40, 60, 60}},
      {"flat ellipse", EntityKind::Ellipse, {0, 0, 10, 0.5f, 0}, {-10, -5, 10, 5}},
      // Aspect above 1: the radius is the vertical half axis; turned a quarter.
      {"tall ellipse turned", EntityKind::Ellipse, {0, 0, 10, 2, 1.5707963f}, {-10, -5, 10, 5}},
      {"centre arc", EntityKind::CenterArc, {0, 0, 10, 0, 0, 90}, {0, 0, 10, 10}},
      {"three-point arc", EntityKind::Arc3P, {0, 0, 5, 5, 10, 0}, {0, 0, 10, 5}},
      {"rectangle", EntityKind::Rectangle, {0, 0, 20, 0, 5}, {0, 0, 20, 5}},
      {"dimension", EntityKind::Dimension, {0, 0, 10, 0, 5, 8}, {0, 0, 10, 8}},
      {"leader", EntityKind::Leader, {0, 0, 3, 9, 12, 9}, {0, 0, 12, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Cad::EntityCount = 0;
    const int i = AddTestEntity(c.kind, c.g.X1, c.g.Y1, c.g.X2, c.g.Y2, c.g.X3, c.g.Y3);
    Cad::Layers[1].Visible = 0;  // hidden figures still count
    Cad::Entities[i].LayerNo = 1;
    ASSERT_TRUE(Cad::ComputeExtents());
    ExpectRect(Cad::ViewRects[2], c.extents.X1, c.extents.Y1, c.extents.X2, c.extents.Y2);
  }
}

TEST_F(ViewTest, ExtentsOfATurnedTextAreItsBoxFromTheUpperLeftCorner) {
  Cad::TextCount = 1;
  TextRecord& t = Cad::Texts[1];
  t.X = 100;
  t.Y = 100;
  t.Width = 40;
  t.Height = 10;
  t.Angle = 90;
  ASSERT_TRUE(Cad::ComputeExtents());
  ExpectRect(Cad::ViewRects[2], 100, 100, 110, 140);
}

TEST_F(ViewTest, ZoomExtentsFitsTheFiguresWithTenPercentAndKeepsTheModifiedFlag) {
  AddTestEntity(EntityKind::Line, 10, 10, 110, 30);
  Cad::Modified = 0;
  MainForm->mnuViewCenter->setChecked(true);
  MainForm->tbToolBar->SetPressed(26, true);
  Cad::ZoomExtents();
  ExpectRect(Cad::ViewRects[2], 5, 9, 115, 31);
  ExpectRect(Cad::ViewRects[5], 5, -7.5f, 115, 47.5f);
  EXPECT_EQ(Cad::Modified, 0);
  EXPECT_FALSE(MainForm->mnuViewCenter->isChecked());
  EXPECT_FALSE(MainForm->tbToolBar->Pressed(26));
  EXPECT_EQ(surface().Point(60, 20), kRed);  // redrawn
}

TEST_F(ViewTest, ZoomExtentsChangesNothingWithoutFiguresOrWithoutAPoint) {
  Cad::SetView(0, 0, 200, 100);
  Cad::ViewRects[2] = {1, 2, 3, 4};
  Cad::ZoomExtents();  // empty store
  ExpectRect(Scale(), 0, 100, 200, -100);
  ExpectRect(Cad::ViewRects[2], 1, 2, 3, 4);
  // A rectangle on a base shorter than 1 gives no point at all.
  AddTestEntity(EntityKind::Rectangle, 0, 0, 0.5f, 0, 3);
  EXPECT_FALSE(Cad::ComputeExtents());
  Cad::ZoomExtents();
  ExpectRect(Scale(), 0, 100, 200, -100);
  ExpectRect(Cad::ViewRects[2], 1, 2, 3, 4);
}

TEST_F(ViewTest, PanShowsTheCanvasPictureAndLeavesTheClipboardAlone) {
  AddTestEntity(EntityKind::Line, 20, 50, 180, 50);
  Cad::SetView(0, 0, 200, 100);
  Cad::RedrawAll();
  QGuiApplication::clipboard()->setText("the user's text");
  MainForm->lblMsg->setText("'直線'  始点を指示して下さい。");
  Cad::Modified = 0;

  Cad::BeginPan();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's text");
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());
  EXPECT_EQ(Cad::View.PanState, Cad::PanStep::Armed);
  EXPECT_TRUE(MainForm->mnuViewMove->isChecked());
  EXPECT_EQ(Cad::Modified, -1);
  EXPECT_EQ(surface().ScaleMode, 3);
  ExpectRect(Cad::ViewRects[3], 0, 100, 200, -100);
  QLabel* pic = DrawForm->PicMove;
  EXPECT_TRUE(pic->isVisibleTo(DrawForm));
  EXPECT_EQ(pic->geometry(), QRect(0, 0, DrawForm->width(), DrawForm->height()));
  const QImage shown = pic->pixmap().toImage();
  ASSERT_EQ(shown.size(), QSize(800, 400));
  EXPECT_EQ(shown.pixelColor(400, 200), QColor(255, 0, 0));  // the line at (100, 50)
  // The canvas itself is blank under the picture.
  EXPECT_EQ(surface().Image().pixelColor(400, 200), QColor(255, 255, 255));

  // Dragged 80 pixels right and 40 up: the view moves 20 left and 10 down.
  Cad::EndPan(80, -40);
  EXPECT_FALSE(pic->isVisibleTo(DrawForm));
  EXPECT_FALSE(MainForm->mnuViewMove->isChecked());
  EXPECT_EQ(surface().ScaleMode, 0);
  ExpectRect(Scale(), -20, 90, 200, -100);
  ExpectRect(Cad::ViewRects[2], -20, -10, 180, 90);
  ExpectRect(Cad::ViewRects[5], -20, -10, 180, 90);
  EXPECT_EQ(MainForm->lblMsg->text(), "'直線'  始点を指示して下さい。");
  EXPECT_EQ(surface().Point(100, 50), kRed);
  // The previous view is the one before the pan.
  Cad::PreviousView();
  ExpectRect(Scale(), 0, 100, 200, -100);
}

TEST_F(ViewTest, LeavingAnArmedPanReturnsToTheViewBeforeIt) {
  AddTestEntity(EntityKind::Line, 20, 50, 180, 50);
  Cad::SetView(0, 0, 200, 100);
  Cad::RedrawAll();
  Cad::BeginPan();
  Cad::LeavePanMode();
  EXPECT_EQ(Cad::View.PanState, Cad::PanStep::Off);
  EXPECT_FALSE(DrawForm->PicMove->isVisibleTo(DrawForm));
  ExpectRect(Scale(), 0, 100, 200, -100);
  EXPECT_EQ(surface().Point(100, 50), kRed);
  // Not the pan's pixel scale: the previous view is the same view.
  Cad::PreviousView();
  ExpectRect(Scale(), 0, 100, 200, -100);
}

TEST_F(ViewTest, AViewCommandDuringAnArmedPanStartsFromTheViewBeforeIt) {
  AddTestEntity(EntityKind::Line, 20, 50, 180, 50);
  Cad::SetView(0, 0, 200, 100);
  Cad::RedrawAll();
  surface().AutoRedraw = false;
  surface().DrawMode = 7;
  MainForm->lblMsg->setText("'円'  中心点を指示して下さい。");

  Cad::BeginPan();
  // The wheel while the picture is shown does nothing.
  MainForm->lblX->setText("3.000");
  Cad::ZoomIn("WHEEL");
  EXPECT_EQ(Cad::View.PanState, Cad::PanStep::Armed);
  EXPECT_EQ(surface().ScaleMode, 3);

  Cad::ResetViewModeUI();
  EXPECT_EQ(Cad::View.PanState, Cad::PanStep::Off);
  EXPECT_FALSE(MainForm->mnuViewMove->isChecked());
  ExpectRect(Scale(), 0, 100, 200, -100);
  EXPECT_EQ(surface().Point(100, 50), kRed);
  // The running command's prompt and canvas modes are back.
  EXPECT_EQ(MainForm->lblMsg->text(), "'円'  中心点を指示して下さい。");
  EXPECT_FALSE(surface().AutoRedraw);
  EXPECT_EQ(surface().DrawMode, 7);

  // A second pan started while one is armed starts from the same view.
  Cad::BeginPan();
  Cad::BeginPan();
  ExpectRect(Cad::ViewRects[3], 0, 100, 200, -100);
  Cad::EndPan(0, 0);
  ExpectRect(Scale(), 0, 100, 200, -100);
  EXPECT_EQ(MainForm->lblMsg->text(), "'円'  中心点を指示して下さい。");
}

TEST_F(ViewTest, PaperOutlineFollowsThePaperAndScaleLists) {
  const struct {
    const char* paper;
    const char* scale;
    float w, h;
  } cases[] = {
      {"A3", "1/100", 42000, 29700},
      {"A4 縦", "1/50", 10500, 14850},
      {"A5 横", "1/10", 2100, 1480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper);
    MainForm->cmbPaperSize->SetListIndex(MainForm->cmbPaperSize->findText(QString::fromUtf8(c.paper)));
    MainForm->cmbScale->SetListIndex(MainForm->cmbScale->findText(c.scale));
    Cad::SetPaperOutline();
    ExpectRect(Cad::ViewRects[1], 0, 0, c.w, c.h);
  }
  // A scale without "/" is read whole; a paper outside the list has no size.
  MainForm->cmbScale->AddItem("200");
  MainForm->cmbScale->SetListIndex(MainForm->cmbScale->ListCount() - 1);
  Cad::SetPaperOutline();
  ExpectRect(Cad::ViewRects[1], 0, 0, 42000, 29600);
  MainForm->cmbPaperSize->AddItem("B4");
  MainForm->cmbPaperSize->SetListIndex(MainForm->cmbPaperSize->ListCount() - 1);
  Cad::SetPaperOutline();
  ExpectRect(Cad::ViewRects[1], 0, 0, 0, 0);
}

}  // namespace
}  // namespace Tessaly
