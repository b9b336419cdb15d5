// Paths recorded by the control: figures gathered between BeginPath and
// EndPath, then stroked, filled or made the clipping region; the played
// picture is compared with the same path painted directly.
#include <QPainter>
#include <QPainterPath>

#include "lumaret_fixture.h"

using namespace platform::com;

namespace {

class LumaretPaths : public LumaretFixture {
 protected:
  void SetUp() override {
    LumaretFixture::SetUp();
    Put(DispId::DrawWidth, 2);
    Put(DispId::FillColor, 0x0000FF);  // red
    Put(DispId::FillStyle, 0);
  }

  // A triangle and an overlapping circle, gathered into the path; both run
  // counter-clockwise on the picture, as the device draws its closed shapes.
  void GatherFigures() {
    ASSERT_FALSE(Call(DispId::BeginPath, {}));
    Call(DispId::DrawMoveTo, {40.0f, 160.0f});
    Call(DispId::DrawLineTo, {360.0f, 160.0f});
    Call(DispId::DrawLineTo, {200.0f, 20.0f});
    Call(DispId::CloseFigure, {});
    Call(DispId::DrawEllipse, {150.0f, 60.0f, 251.0f, 161.0f});
    ASSERT_FALSE(Call(DispId::EndPath, {}));
  }

  // The same figures: overlapping alternately, or united (the winding rule
  // over two figures of one direction).
  static QPainterPath Figures(Qt::FillRule rule) {
    QPainterPath triangle;
    triangle.moveTo(40, 160);
    triangle.lineTo(360, 160);
    triangle.lineTo(200, 20);
    triangle.closeSubpath();
    QPainterPath circle;
    circle.addEllipse(QRectF(150, 60, 100, 100));
    if (rule == Qt::WindingFill) return triangle.united(circle);
    triangle.addPath(circle);
    triangle.setFillRule(Qt::OddEvenFill);
    return triangle;
  }

  static QImage Direct(const std::function<void(QPainter&)>& paint) {
    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paint(p);
    return img;
  }

  static void ExpectSame(const QImage& played, const QImage& direct, int minimumDark) {
    EXPECT_GT(DarkPixels(played), minimumDark);
    EXPECT_LE(Unmatched(played, direct, 1), 12);
    EXPECT_LE(Unmatched(direct, played, 1), 12);
  }
};

}  // namespace

TEST_F(LumaretPaths, StrokedPathDrawsTheOutlinesOnly) {
  ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f}));
  GatherFigures();
  ASSERT_FALSE(Call(DispId::StrokePath, {}));
  Call(DispId::EndDraw, {});
  const QImage played = Played();
  ExpectSame(played, Direct([](QPainter& p) {
               p.setPen(QPen(Qt::black, 2));
               p.drawPath(Figures(Qt::OddEvenFill));
             }),
             800);
  EXPECT_EQ(played.pixel(200, 130), qRgb(255, 255, 255));  // nothing filled
  const auto types = RecordTypes();
  for (std::uint32_t t : {59u, 61u, 60u, 64u}) EXPECT_EQ(std::count(types.begin(), types.end(), t), 1) << t;
}

TEST_F(LumaretPaths, FilledPathFollowsThePolygonFillMode) {
  const struct {
    bool winding;
    Qt::FillRule rule;
    QRgb overlap;  // where circle and triangle overlap
  } modes[] = {{false, Qt::OddEvenFill, qRgb(255, 255, 255)}, {true, Qt::WindingFill, qRgb(255, 0, 0)}};
  for (const auto& m : modes) {
    Put(DispId::PolyFillWinding, m.winding);
    ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f}));
    GatherFigures();
    ASSERT_FALSE(Call(DispId::FillPath, {}));
    Call(DispId::EndDraw, {});
    const QImage played = Played();
    ExpectSame(played, Direct([&](QPainter& p) {
                 p.setPen(Qt::NoPen);
                 p.setBrush(Qt::red);
                 p.drawPath(Figures(m.rule));
               }),
               5000);
    EXPECT_EQ(played.pixel(200, 120), m.overlap) << m.winding;
    EXPECT_EQ(played.pixel(100, 140), qRgb(255, 0, 0)) << m.winding;
  }
}

TEST_F(LumaretPaths, StrokedAndFilledPathPaintsTheOutlineOverTheFilling) {
  ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f}));
  GatherFigures();
  ASSERT_FALSE(Call(DispId::StrokeAndFillPath, {}));
  Call(DispId::EndDraw, {});
  const QImage played = Played();
  ExpectSame(played, Direct([](QPainter& p) {
               p.setPen(QPen(Qt::black, 2));
               p.setBrush(Qt::red);
               p.drawPath(Figures(Qt::OddEvenFill));
             }),
             5000);
  EXPECT_EQ(played.pixel(200, 21), qRgb(0, 0, 0));  // the outline at the apex
}

TEST_F(LumaretPaths, ClipPathsLimitLaterDrawingUntilRemoved) {
  ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f}));
  Put(DispId::DrawStyle, 5);  // no outlines: the filling shows the clip alone
  // Clip to the circle, then keep only what is also inside a box.
  ASSERT_FALSE(Call(DispId::BeginPath, {}));
  Call(DispId::DrawEllipse, {50.0f, 20.0f, 211.0f, 181.0f});
  Call(DispId::EndPath, {});
  ASSERT_FALSE(Call(DispId::SelectClipPath, {5}));  // copy
  ASSERT_FALSE(Call(DispId::BeginPath, {}));
  Call(DispId::DrawRectangle, {130.0f, 0.0f, 400.0f, 200.0f});
  Call(DispId::EndPath, {});
  ASSERT_FALSE(Call(DispId::SelectClipPath, {1}));  // and
  Call(DispId::DrawRectangle, {0.0f, 0.0f, 400.0f, 200.0f});
  // Removed: a box on the right shows whole.
  ASSERT_FALSE(Call(DispId::SelectClipPath, {0}));
  Call(DispId::DrawRectangle, {300.0f, 50.0f, 351.0f, 101.0f});
  Call(DispId::EndDraw, {});
  const QImage played = Played();
  ExpectSame(played, Direct([](QPainter& p) {
               p.setPen(Qt::NoPen);
               p.setBrush(Qt::red);
               QPainterPath circle;
               circle.addEllipse(QRectF(50, 20, 160, 160));
               QPainterPath box;
               box.addRect(QRectF(130, 0, 270, 200));
               p.drawPath(circle.intersected(box));
               p.drawRect(QRectF(300, 50, 50, 50));
             }),
             5000);
  EXPECT_EQ(played.pixel(100, 100), qRgb(255, 255, 255));  // in the circle, left of the box
  EXPECT_EQ(played.pixel(180, 100), qRgb(255, 0, 0));
  EXPECT_EQ(played.pixel(250, 20), qRgb(255, 255, 255));
  const auto types = RecordTypes();
  EXPECT_EQ(std::count(types.begin(), types.end(), 67u), 2);  // clip paths
  EXPECT_EQ(std::count(types.begin(), types.end(), 75u), 1);  // the clip removed
}

TEST_F(LumaretPaths, DifferenceClipCutsTheShapeOutOfLaterDrawing) {
  ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f}));
  Put(DispId::DrawStyle, 5);
  ASSERT_FALSE(Call(DispId::BeginPath, {}));
  Call(DispId::DrawText, {100.0f, 100.0f, ""});  // an empty text adds nothing
  Call(DispId::DrawRectangle, {100.0f, 50.0f, 301.0f, 151.0f});
  Call(DispId::EndPath, {});
  ASSERT_FALSE(Call(DispId::SelectClipPath, {4}));
  Call(DispId::DrawRectangle, {0.0f, 0.0f, 401.0f, 201.0f});
  Call(DispId::EndDraw, {});
  const QImage played = Played();
  EXPECT_EQ(played.pixel(200, 100), qRgb(255, 255, 255));
  EXPECT_EQ(played.pixel(50, 100), qRgb(255, 0, 0));
  EXPECT_EQ(played.pixel(200, 20), qRgb(255, 0, 0));
  // Path members outside a recording do nothing and raise nothing.
  for (int id : {DispId::BeginPath, DispId::EndPath, DispId::StrokePath, DispId::FillPath, DispId::CloseFigure,
                 DispId::FlattenPath})
    EXPECT_FALSE(Call(id, {})) << id;
  EXPECT_FALSE(Call(DispId::SelectClipPath, {5}));
}
