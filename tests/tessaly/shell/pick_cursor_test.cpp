// The selection pointer on the real drawing window: its pick box sits where
// the canvas tests for a hit, so a click with the box on a line picks it, and
// the crosshair that follows the selection lands on the box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QMouseEvent>

#include "drawing_canvas_fixture.h"
#include "store_entities.h"
#include "tessaly/shell/command_menus.h"

namespace Tessaly {
namespace {

class PickCursorTest : public DrawingCanvasTest {
 protected:
  void SetUp() override {
    DrawingCanvasTest::SetUp();
    for (const char* name : {"SelectB.cur", "SelectW.cur"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDRA_DIST "/Support/") + name, env.file("Support/") + name)) << name;
    line = AddTestEntity(EntityKind::Line, 100, 100, 200, 100);
    Cad::RedrawAll();
  }
  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), DrawForm->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(DrawForm, &e);
  }
  void ClickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    Send(QEvent::MouseMove, at, Qt::NoButton);
    Send(QEvent::MouseButtonPress, at, button);
    Send(QEvent::MouseButtonRelease, at, button);
  }
  // The middle of the pointer's drawn pixels: the pick box, the arms being
  // the same on every side of it.
  static QPoint BoxCentre(const QCursor& c) {
    const QImage art = c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QRect ink;
    for (int y = 0; y < art.height(); ++y)
      for (int x = 0; x < art.width(); ++x)
        if (qAlpha(art.pixel(x, y)) > 0) ink |= QRect(x, y, 1, 1);
    return ink.center() + QPoint(ink.width() % 2 == 0, ink.height() % 2 == 0);
  }
  int line = 0;
};

TEST_F(PickCursorTest, TheBoxOnALineSelectsItAndTheCrosshairLandsOnTheBox) {
  StartEditCommand(Cad::EditCommand::Copy);  // copy: select, then the base point
  const QCursor pointer = DrawForm->cursor();
  ASSERT_FALSE(pointer.pixmap().isNull()) << "not our selection pointer";
  const QPoint hotToBox = BoxCentre(pointer) - pointer.hotSpot();
  const platform::Surface& s = DrawForm->surface();
  // The pick point lies the pick offset right of and below the hot spot.
  EXPECT_EQ(hotToBox, QPoint(qRound(s.ScaleX(Cad::View.PickOffset)), qRound(s.ScaleY(Cad::View.PickOffset))));

  // The box's centre on the middle of the line.
  const QPoint onLine(qRound(s.ToPixelX(150)), qRound(s.ToPixelY(100)));
  const QPoint at = onLine - hotToBox;
  Send(QEvent::MouseMove, at, Qt::NoButton);
  EXPECT_EQ(Cad::Pointer.EntityHoverOn, -1);  // the hover shows what is under the box
  ClickAt(at);
  EXPECT_EQ(Cad::EntityFlags[std::size_t(line)], "1");
  EXPECT_EQ(MainForm->lblSelectNum->text(), "1");

  // The right button ends the selection; the crosshair's centre takes the box's place.
  QCursor::setPos(DrawForm->mapToGlobal(at));
  ClickAt(at, Qt::RightButton);
  ASSERT_EQ(Cad::Cmd.PickMode, "データの移動");
  EXPECT_EQ(DrawForm->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(QCursor::pos(), DrawForm->mapToGlobal(onLine));
}

}  // namespace
}  // namespace Tessaly
