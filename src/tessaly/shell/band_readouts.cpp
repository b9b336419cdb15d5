// The live values of the figure being drawn: angle and length, width and
// height, radius, ellipse axes and the rotate command's angle.
#include <QLabel>
#include <QString>

#include <cmath>

#include "common/cad_shared.h"
#include "tessaly/store/cad_state.h"
#include "common/calsub.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/module1.h"

namespace Tessaly {
using Cad::DrawCommand;
using Cad::EditCommand;

namespace {

// Three decimals, halves to even, in the general form. The float's own
// rounding decides the halves; the double keeps the three decimals of a
// large value that seven digits would cut.
QString Text3(float v) {
  const double rounded = CalSub::RoundDecimal(static_cast<double>(CalSub::RoundDecimal(v, 3)), 3);
  return QString::fromStdString(CalSub::GeneralText(rounded));
}

QString Plain(float v) { return QString::fromStdString(CalSub::GeneralText(v)); }

}  // namespace

void frmDraw::ShowBandReadouts(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  LastLength = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
  if (!MainForm) return;
  QLabel* first = MainForm->lblNum1;
  QLabel* second = MainForm->lblNum2;
  const QString angle = Text3(Cad::AngleDeg(dx, dy, 3)) + "°";
  const QString length = Text3(LastLength);
  switch (Cad::Cmd.DrawCmd) {
    case DrawCommand::Line:
    case DrawCommand::Polyline:
    case DrawCommand::Arrow:
    case DrawCommand::Leader:
    case DrawCommand::KnownPoint:
      if (Cad::Cmd.CmdStep < 1) break;
      first->setText(angle);
      second->setText(length);
      break;
    case DrawCommand::DimensionLine:
    case DrawCommand::Dimension:
      if (Cad::Cmd.CmdStep != 1) break;
      first->setText(angle);
      second->setText(length);
      break;
    case DrawCommand::Rectangle:
      if (Cad::Cmd.CmdStep != 1) break;
      first->setText(Plain(dx));
      second->setText(Plain(dy));
      break;
    case DrawCommand::Circle:
      if (Cad::Cmd.CmdStep >= 1) first->setText(length);
      break;
    case DrawCommand::Ellipse: {
      // The first axis lies along the larger of the two differences, as the
      // ellipse command takes it; the second axis is the one across it.
      const Cad::Band& b = Cad::Bands.RubberBand;
      if (Cad::Cmd.CmdStep == 1) {
        const bool horizontal = std::fabs(dx) > std::fabs(dy);
        first->setText(horizontal ? Plain(std::fabs(dx)) : QString());
        second->setText(horizontal ? QString() : Plain(std::fabs(dy)));
      } else if (Cad::Cmd.CmdStep == 2) {
        if (b.X1 == b.X2) first->setText(Plain(std::fabs(x2 - x1)));
        else if (b.Y1 == b.Y2) second->setText(Plain(std::fabs(y2 - y1)));
      }
      break;
    }
    default: break;
  }
  if (Cad::Cmd.EditCmd == EditCommand::Rotate && Cad::Cmd.CmdStep > 0) first->setText(angle);
}
}  // namespace Tessaly
