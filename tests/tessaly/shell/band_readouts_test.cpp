// The read-outs of the figure being drawn: which command shows what in the
// main window's two value labels, and how the values are written.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "pick_fixture.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/readout_label.h"

namespace Tessaly {
namespace {

// Checks the two value labels by planting this marker in both, setting the command and step in the
// shared Cad::Cmd state, and comparing the labels after one call of the read-out routine. A label
// that still holds the marker was not written, which differs from one cleared to an empty string.
// The later tests cover the ellipse's second axis, the stored length, and whether long values fit
// their labels.
constexpr const char* kKept = "kept";

// In each row one of the two command numbers is 0, so a single command decides the read-out. The
// points are the band's start and its moving end.
struct Case {
  const char* what;
  i16 drawCmd, editCmd, step;
  float x1, y1, x2, y2;
  const char* first;   // lblNum1 afterwards; kKept when left alone
  const char* second;  // lblNum2
};

// Angles run counter-clockwise from the positive x axis with y upwards, so (0, -10) gives 270° and
// (-3, 4) gives 126.87°. Lengths are rounded to three decimals without trailing zeros: (3, 3)
// gives 4.243. The rectangle shows signed differences, 0 - 10 = -10 and 5 - 10 = -5. The ellipse's
// first axis fills one label and empties the other, and equal differences go to the second.
const Case kCases[] = {
    {"line straight down", 1, 0, 1, 0, 0, 0, -10, "270°", "10"},
    {"line straight up", 1, 0, 1, 0, 0, 0, 10, "90°", "10"},
    {"line to the right", 1, 0, 1, 0, 0, 10, 0, "0°", "10"},
    {"line before its first point", 1, 0, 0, 0, 0, 10, 0, kKept, kKept},
    {"polyline, three decimals", 3, 0, 2, 0, 0, 12.34567f, 0, "0°", "12.346"},
    {"arrow, far away keeps three decimals", 9, 0, 1, 0, 0, 12345.678f, 0, "0°", "12345.678"},
    {"leader's horizontal tail", 11, 0, 2, 10, 20, 4, 20, "180°", "6"},
    {"known-point pick", 21, 0, 1, 0, 0, 3, 3, "45°", "4.243"},
    {"dimension's second point", 8, 0, 1, 0, 0, -3, 4, "126.87°", "5"},
    {"dimension's offset point", 7, 0, 2, 0, 0, -3, 4, kKept, kKept},
    {"rectangle to the lower left", 2, 0, 1, 10, 10, 0, 5, "-10", "-5"},
    {"circle's radius alone", 4, 0, 1, 0, 0, 3, 4, "5", kKept},
    {"arc", 5, 0, 1, 0, 0, 3, 4, kKept, kKept},
    {"ellipse's first axis across", 6, 0, 1, 0, 0, 10, 3, "10", ""},
    {"ellipse's first axis on the diagonal", 6, 0, 1, 0, 0, 5, 5, "", "5"},
    {"rotate after its base point", 0, 4, 1, 0, 0, -1, 1, "135°", kKept},
    {"rotate before its base point", 0, 4, 0, 0, 0, -1, 1, kKept, kKept},
};

class BandReadoutTest : public CanvasPickTest {
 protected:
  // The marker goes in after the command state and just before the call, so whatever the labels
  // hold afterwards comes from this call alone, not from an earlier row.
  void Show(i16 drawCmd, i16 editCmd, i16 step, float x1, float y1, float x2, float y2) {
    Cad::Cmd.DrawCmd = static_cast<Cad::DrawCommand>(drawCmd);
    Cad::Cmd.EditCmd = static_cast<Cad::EditCommand>(editCmd);
    Cad::Cmd.CmdStep = step;
    MainForm->lblNum1->setText(kKept);
    MainForm->lblNum2->setText(kKept);
    F().ShowBandReadouts(x1, y1, x2, y2);
  }
  QString First() const { return MainForm->lblNum1->text(); }
  QString Second() const { return MainForm->lblNum2->text(); }
};

TEST_F(BandReadoutTest, ValuesByCommandAndStep) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Show(c.drawCmd, c.editCmd, c.step, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(First(), QString::fromUtf8(c.first));
    EXPECT_EQ(Second(), QString::fromUtf8(c.second));
  }
}

// The second axis depends on the direction of the first, which is read from the stored rubber band
// and not from the arguments. The distance is shown without its sign, so -7 reads "7".
TEST_F(BandReadoutTest, EllipseSecondAxisShowsTheAxisAcrossTheFirst) {
  Cad::Bands.RubberBand = {0, 0, 0, 20, 0, 0};  // the first axis upright
  Show(6, 0, 2, 0, 0, -7, 0);
  EXPECT_EQ(First(), "7");
  EXPECT_EQ(Second(), kKept);
  Cad::Bands.RubberBand = {0, 0, 20, 0, 0, 0};  // lying
  Show(6, 0, 2, 0, 0, 0, -7);
  EXPECT_EQ(First(), kKept);
  EXPECT_EQ(Second(), "7");
}

// Uses the arc command, which writes neither label at this step, to show that the length is still
// stored: (1, 1) to (4, 5) is 3 across and 4 up, hence 5.
TEST_F(BandReadoutTest, KeepsTheLengthItComputed) {
  Show(5, 0, 1, 1, 1, 4, 5);
  EXPECT_FLOAT_EQ(F().LastLength, 5);
}

}  // namespace

namespace {

// Survey coordinates in millimetres, far from the origin: every read-out shows
// its whole value at its own size, and the labels keep clear of each other.
TEST_F(BandReadoutTest, ReadoutsShowTheWholeValueOfSurveyCoordinates) {
  Cad::SetView(-310000000, -310000000, -290000000, -290000000);
  Cad::Cmd.DrawCmd = Cad::DrawCommand::Line;
  Cad::Cmd.CmdStep = 1;
  Cad::Bands.RubberBand.X1 = Cad::Bands.RubberBand.Y1 = 0;
  // Floats of this size lie 32 apart and -299999968 is a multiple of 32, so the coordinate can be
  // expected digit for digit. The length, about 424264023, is matched only by its leading digits.
  F().Form_MouseMove(0, 0, -299999968, -299999968);
  QLabel* const readouts[] = {MainForm->lblX, MainForm->lblY, MainForm->lblNum1, MainForm->lblNum2};
  EXPECT_EQ(MainForm->lblX->text(), "-299999968.000");
  EXPECT_TRUE(MainForm->lblNum2->text().startsWith("424264")) << MainForm->lblNum2->text().toStdString();
  for (QLabel* l : readouts) {
    SCOPED_TRACE(l->objectName().toStdString());
    auto* r = dynamic_cast<ReadoutLabel*>(l);
    ASSERT_NE(r, nullptr);
    l->setVisible(true);
    EXPECT_EQ(r->FittedFont(), l->font()) << l->text().toStdString();
    // Every label gets a full-length value, including the one that just held a short angle.
    l->setText("-999999999.999");
    EXPECT_EQ(r->FittedFont(), l->font());
  }
  // In their order along the bar, none over the next.
  const QLabel* const order[] = {MainForm->lblSelectNum, MainForm->Label3, MainForm->lblX, MainForm->Label4,
                                 MainForm->lblY, MainForm->lblNumTitle1, MainForm->lblNum1,
                                 MainForm->lblNumTitle2, MainForm->lblNum2};
  for (std::size_t i = 1; i < std::size(order); ++i)
    EXPECT_LE(order[i - 1]->geometry().right(), order[i]->geometry().left()) << order[i]->objectName().toStdString();

  // A value longer than any drawing holds is drawn smaller, never cut.
  auto* x = dynamic_cast<ReadoutLabel*>(MainForm->lblX);
  // This makes 21 digits before the point, 25 characters in all against the 14 tried above, so the
  // font has to shrink.
  x->setText(QString::number(3.0e20, 'f', 3));
  const QFont fitted = x->FittedFont();
  EXPECT_LT(fitted.pointSizeF(), x->font().pointSizeF());
  EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(x->text()), x->contentsRect().width());
}

}  // namespace
}  // namespace Tessaly
