// The canvas's mouse: the front of every click and move, the steps of the
// drawing commands and their rubber bands.
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

#include "tessaly/store/app_globals.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "common/calsub.h"
#include "tessaly/output/canvas.h"
#include "tessaly/engine/commands.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/store/geometry.h"
#include "platform/message_box.h"
#include "tessaly/shell/module1.h"
#include "tessaly/dialogs/text_bar.h"
#include "tessaly/output/output_primitives.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/output/text_output.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
using Cad::DrawCommand;
using Cad::PlaceState;
using Cad::PanStep;
using Cad::ZoomStep;
namespace PickPhase = Cad::PickPhase;

namespace {

// A band drawn in Xor mode is removed by drawing the same shape again in the same colour, so
// drawing and erasing calls must share these constants.
constexpr std::uint32_t kPalette7 = Cad::Rgb(192, 192, 192);
constexpr std::uint32_t kPalette11 = Cad::Rgb(0, 255, 255);

int QtButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// Unlike QtButton this can combine bits: left and middle held together give 5, which is why
// Form_MouseMove tests single bits.
int QtButtons(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

void Prompt(const char* text) {
  if (MainForm) MainForm->lblMsg->setText(QString::fromUtf8(text));
}
void PromptStep(int step) { Prompt(Cad::DrawPrompt(Cad::Cmd.DrawCmd, step).c_str()); }
void Undo(bool on) {
  if (MainForm) MainForm->mnuPicUndo->setEnabled(on);
}

// Adds the entity and draws it persistently; nothing is drawn when the store refused.
void AddAndDraw(i16 kind, float x1, float y1, float x2, float y2, float x3, float y3) {
  // A changed count is the only sign that the store took the entity, and it is then also the new
  // entity's index.
  const i16 before = Cad::EntityCount;
  const Cad::ItemProperties p = Cad::CurrentProperties();
  Cad::AddEntity(kind, p, x1, y1, x2, y2, x3, y3);
  if (Cad::EntityCount != before) Cad::DrawEntity(Cad::EntityCount, p.color, 1, "");
}

// The first two points come from the band and the third from the caller, so MoveBands can repeat
// the old band at its stored third point and then draw the new one at the cursor.
void DrawDimensionBand(float x3, float y3, i16 textColor) {
  const Cad::Band& b = Cad::Bands.RubberBand;
  i16 arrowMode = 0;
  Cad::DrawDimension(Cad::EntityKindOf(Cad::Cmd.DrawCmd), b.X1, b.Y1, b.X2, b.Y2, x3, y3, arrowMode, Cad::CurLineType,
                     7, textColor, Cad::OutputTarget::Canvas);
}

}  // namespace

void frmDraw::mousePressEvent(QMouseEvent* e) {
  setFocus();
  Form_MouseDown(QtButton(e->button()), 0, static_cast<float>(surface_->FromPixelX(e->position().x())),
                 static_cast<float>(surface_->FromPixelY(e->position().y())));
}

// Passes the mask of held buttons, where press and release pass the one button that changed.
void frmDraw::mouseMoveEvent(QMouseEvent* e) {
  Form_MouseMove(QtButtons(e->buttons()), 0, static_cast<float>(surface_->FromPixelX(e->position().x())),
                 static_cast<float>(surface_->FromPixelY(e->position().y())));
}

void frmDraw::mouseReleaseEvent(QMouseEvent* e) {
  Form_MouseUp(QtButton(e->button()), 0, static_cast<float>(surface_->FromPixelX(e->position().x())),
               static_cast<float>(surface_->FromPixelY(e->position().y())));
}

void frmDraw::leaveEvent(QEvent*) {}

// Sends a click through fixed stages: middle button, snap mark, right button, view pick, then
// ortho and grid. Each early return keeps the click from the stages after it, so only a left click
// nobody else took reaches the drawing and editing steps.
void frmDraw::Form_MouseDown(int button, int, float x, float y) {
  ButtonDown = static_cast<i16>(button);
  if (button == 4) {
    // Held for 500 ms the middle button starts a pan; a quick click does nothing.
    if (!TimerMouseDown.Enabled()) TimerMouseDown.SetEnabled(true);
    return;
  }
  x = CalSub::RoundDecimal(x, 3);
  y = CalSub::RoundDecimal(y, 3);
  // A shown snap mark replaces the clicked point with its candidate, for the right button too. The
  // snap state is then cleared so that the next click does not reuse it.
  if (Cad::Pointer.SnapMarkOn) {
    Cad::DrawSnapMarker(0, 0);
    x = CandX[0];
    y = CandY[0];
    Cad::Pointer.SnapMarkOn = 0;
    HitEntity[0] = HitEntity[1] = 0;
    SnapPointNo = 0;
    SnapPointMarkNo = 0;
  }
  if (button == 2) {
    // While a drawing command runs the right button offers the canvas menu.
    if (Cad::Cmd.DrawCmd != DrawCommand::None && MainForm) {
      Cad::EraseRubberBand();
      // popup returns at once; the user's choice arrives later through the menu's own actions.
      MainForm->mnuPic->popup(QCursor::pos());
      return;
    }
    EditingRightClick(x, y);
    return;
  }
  if (button != 1) return;
  // The zoom window, a pan and the centre mode take the click themselves.
  if (ViewPick(x, y)) return;
  // In these three pick phases the point stays where the user clicked, without ortho or grid.
  if (Cad::Cmd.PickMode != PickPhase::Lines && Cad::Cmd.PickMode != PickPhase::Object &&
      Cad::Cmd.PickMode != PickPhase::Text) {
    ApplyOrtho(x, y);
    SnapToGrid(x, y);
    // Ortho is applied again so that it has the last word over the grid.
    ApplyOrtho(x, y);
    float sx = x, sy = y;
    SnapToObject(sx, sy, "DOWN");
  }
  DrawCommandStep(x, y);
  EditingLeftClick(x, y);
}

// Works as a state machine: DrawCmd picks the figure and CmdStep counts the points taken. The
// first click stores a point and switches a band flag on, MoveBands then moves that band, and the
// last click switches it off, returns the step to 0 and stores the entity. The command itself
// mostly stays active, so the next click starts another figure.
void frmDraw::DrawCommandStep(float px, float py) {
  using namespace Cad;
  platform::Surface& s = *surface_;
  Band& b = Bands.RubberBand;
  // Both ends start on the click, so the band has no length until the first move; Xor lets later
  // moves take it off again.
  auto bandOn = [&](i16& flag, i16 value) {
    b.X1 = b.X2 = px;
    b.Y1 = b.Y2 = py;
    s.DrawMode = platform::PenMode::Xor;
    flag = value;
  };
  // The first point of the commands whose bands need all three points.
  auto firstOfThree = [&](i16& flag) {
    b.X1 = b.X2 = b.X3 = px, b.Y1 = b.Y2 = b.Y3 = py;
    s.DrawMode = platform::PenMode::Xor;
    flag = 1;
    Cmd.CmdStep = 1;
    Undo(true);
    PromptStep(1);
  };
  switch (Cmd.DrawCmd) {
    case DrawCommand::Line:
    case DrawCommand::Arrow:
    case DrawCommand::KnownPoint:
      if (Cmd.CmdStep == 0) {
        bandOn(Bands.LineBandOn, 1);
        Cmd.CmdStep = 1;
        Undo(true);
        PromptStep(1);
      } else {
        Bands.LineBandOn = 0;
        Cmd.CmdStep = 0;
        Undo(false);
        if (Cmd.DrawCmd == DrawCommand::Line) {
          PromptStep(0);
          AddAndDraw(EntityKind::Line, b.X1, b.Y1, px, py, 0, 0);
        } else if (Cmd.DrawCmd == DrawCommand::Arrow) {
          PromptStep(0);
          // The arrow ends at the band's free end of the last move.
          AddAndDraw(EntityKind::Arrow, b.X1, b.Y1, b.X2, b.Y2, 0, static_cast<float>(DimStyle.ArrowType));
        } else {
          // A known point stores no entity. Its line is drawn over once more, and the two points
          // stay in the rubber band while the command is marked as answered.
          s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
          Cmd.DrawCmd = DrawCommand::Answered;
        }
      }
      break;
    case DrawCommand::Rectangle:
      if (Cmd.CmdStep == 0) {
        bandOn(Bands.BoxBandOn, 1);
        Cmd.CmdStep = 1;
        Undo(true);
        PromptStep(1);
      } else {
        Bands.BoxBandOn = 0;
        Cmd.CmdStep = 0;
        Undo(false);
        b.X2 = px;
        b.Y2 = py;
        // The corners may be clicked in any order: (50, 20) and then (10, 80) is stored as (10,
        // 20) to (50, 80).
        if (b.X1 > b.X2) std::swap(b.X1, b.X2);
        if (b.Y1 > b.Y2) std::swap(b.Y1, b.Y2);
        PromptStep(0);
        AddAndDraw(EntityKind::Rectangle, b.X1, b.Y1, b.X2, b.Y2, 0, 0);
      }
      break;
    case DrawCommand::Polyline:
      // Here the step counts clicks and is not returned to 0, since a polyline has no fixed last
      // point.
      ++Cmd.CmdStep;
      Undo(true);
      if (Cmd.CmdStep == 1) {
        if (MainForm) {
          MainForm->mnuPicClose->setEnabled(false);
          MainForm->mnuPicNum->setEnabled(true);
        }
        bandOn(Bands.LineBandOn, 1);
      } else {
        if (MainForm) {
          MainForm->mnuPicStop->setEnabled(true);
          // Closing needs two segments, which exist from the third click on.
          MainForm->mnuPicClose->setEnabled(Cmd.CmdStep >= 3);
        }
        ++Cmd.PolySegNo;
        // Each segment is an entity of its own with its number in the x3 place; the clicked point
        // then becomes the start of the next one.
        AddAndDraw(EntityKind::PolylineSegment, b.X1, b.Y1, px, py, static_cast<float>(Cmd.PolySegNo), 0);
        b.X1 = b.X2 = px;
        b.Y1 = b.Y2 = py;
        // Set again after the segment's persistent drawing, so that the next band can be erased.
        s.DrawMode = platform::PenMode::Xor;
      }
      PromptStep(Cmd.CmdStep);
      break;
    case DrawCommand::Circle:
      // The radius last drawn; 0 makes the first erase in MoveBands harmless to an earlier
      // circle's size.
      Bands.BandRadius = 0;
      if (Cmd.CmdStep == 0) {
        bandOn(Bands.LineBandOn, 1);
        Bands.CircleBandOn = 1;
        Cmd.CmdStep = 1;
        Undo(true);
        PromptStep(1);
      } else {
        Bands.LineBandOn = Bands.CircleBandOn = 0;
        Cmd.CmdStep = 0;
        Undo(false);
        // Taken from the click rather than the last move: centre (10, 10) and click (13, 14) give
        // 5. The radius is stored in the x2 place.
        Bands.PickRadius = std::hypot(px - b.X1, py - b.Y1);
        PromptStep(0);
        AddAndDraw(EntityKind::Circle, b.X1, b.Y1, Bands.PickRadius, 0, 0, 0);
      }
      break;
    case DrawCommand::Arc:
      // The step is raised before the tests, so each click enters just one of the three blocks.
      ++Cmd.CmdStep;
      if (Cmd.CmdStep == 1) {
        bandOn(Bands.LineBandOn, 1);
        Undo(true);
        PromptStep(1);
      }
      if (Cmd.CmdStep == 2) {
        // Takes off the straight band with its old end, so it must come before the second point is
        // overwritten.
        s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
        Bands.LineBandOn = 0;
        Bands.ArcBandOn = 1;
        b.X2 = b.X3 = px;
        b.Y2 = b.Y3 = py;
        PromptStep(2);
      }
      if (Cmd.CmdStep == 3) {
        float cx, cy, r, a1, a2;
        // Three points in line have no circle; then nothing is stored. Either way the command goes
        // back to its first step.
        if (CircleFrom3Points(b.X1, b.Y1, b.X2, b.Y2, px, py, cx, cy, r, a1, a2)) {
          Cmd.CmdStep = 0;
          Bands.ArcBandOn = 0;
          Undo(false);
          PromptStep(0);
          AddAndDraw(EntityKind::Arc3P, b.X1, b.Y1, b.X2, b.Y2, px, py);
        } else {
          // Clear the band first: the box takes the canvas for a moment.
          s.Cls();
          Cmd.CmdStep = 0;
          Bands.ArcBandOn = 0;
          Undo(false);
          PromptStep(0);
          platform::MsgBox("3点が直列のため作成できません。", platform::mb::Exclamation | platform::mb::SetForeground,
                           "円　弧");
        }
      }
      break;
    case DrawCommand::Ellipse:
      if (Cmd.CmdStep == 0) {
        Bands.BandRadius = 0;
        firstOfThree(Bands.EllipseBandOn);
      } else if (Cmd.CmdStep == 1) {
        // Erase with the stored end before the next line changes it.
        s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
        // The first axis is forced upright or level by the larger difference, and a tie goes
        // upright: centre (0, 0) and click (30, 10) give the end (30, 0).
        if (std::fabs(py - b.Y1) >= std::fabs(px - b.X1)) b.X2 = b.X1, b.Y2 = py;
        else b.X2 = px, b.Y2 = b.Y1;
        Cmd.CmdStep = 2;
        Bands.BandRadius = 0;
        PromptStep(2);
      } else if (Cmd.CmdStep == 2) {
        s.Line(b.X1, b.Y1, b.X3, b.Y3, kPalette11);
        // DimBandDrawn is shared with the dimension commands; here it tells that an ellipse
        // preview is on the canvas.
        if (Bands.DimBandDrawn) s.Circle(b.X1, b.Y1, Bands.BandRadius, kPalette7, 0, 0, Bands.BandAspect);
        Bands.DimBandDrawn = 0;
        // The exact comparison works because step 1 copied the coordinate. An upright first axis
        // makes the second one level, and the other way round.
        if (b.X1 == b.X2) b.X3 = px, b.Y3 = b.Y1;
        else if (b.Y1 == b.Y2) b.X3 = b.X1, b.Y3 = py;
        float radius, aspect;
        // If the axes give no ellipse, the step stays at 2 and another click is awaited.
        if (EllipseFromAxes(b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3, radius, aspect)) {
          Bands.PickRadius = radius;
          Bands.PickAspect = aspect;
          Bands.EllipseBandOn = 0;
          Bands.BandRadius = 0;
          Cmd.CmdStep = 0;
          Undo(false);
          PromptStep(0);
          AddAndDraw(EntityKind::Ellipse, b.X1, b.Y1, Bands.PickRadius, Bands.PickAspect, 0, 0);
        }
      }
      break;
    case DrawCommand::DimensionLine:
    case DrawCommand::Dimension:
      if (Cmd.CmdStep == 0) {
        Bands.DimBandDrawn = 0;
        firstOfThree(Bands.LineBandOn);
      } else if (Cmd.CmdStep == 1) {
        s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
        b.X2 = b.X3 = px;
        b.Y2 = b.Y3 = py;
        Bands.LineBandOn = 0;
        // From here MoveBands draws the whole dimension instead of a line. DimBandDrawn is still
        // 0, so the first move has nothing to erase.
        Bands.DimBandOn = 1;
        Cmd.CmdStep = 2;
        PromptStep(2);
      } else if (Cmd.CmdStep == 2) {
        b.X3 = px;
        b.Y3 = py;
        Bands.DimBandOn = 0;
        Cmd.CmdStep = 0;
        Bands.DimBandDrawn = 0;
        Undo(false);
        PromptStep(0);
        AddAndDraw(EntityKindOf(Cmd.DrawCmd), b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3);
      }
      break;
    case DrawCommand::Text: {
      PromptStep(1);
      if (ShowNewTextBar) ShowNewTextBar();
      // Element 0 holds the text being entered, read as soon as the bar returns; a blank one
      // stores nothing.
      Texts[0].Text = Texts[0].Text.trimmed();
      if (!Texts[0].Text.trimmed().empty()) {
        // Needed here because DrawTextOnCanvas leaves AutoRedraw alone when persist is 0.
        s.AutoRedraw = true;
        const i16 before = TextCount;
        AddText(px, py, CurrentProperties());
        if (TextCount != before) DrawTextOnCanvas(TextCount, CurColor, 0, 0);
      }
      PromptStep(0);
      break;
    }
    case DrawCommand::Leader:
      if (Cmd.CmdStep == 0) {
        Bands.DimBandDrawn = 0;
        firstOfThree(Bands.LineBandOn);
      } else if (Cmd.CmdStep == 1) {
        b.X2 = b.X3 = px;
        b.Y2 = b.Y3 = py;
        // Value 2 makes MoveBands draw the level tail, whose fixed end is the second point just
        // set.
        Bands.LineBandOn = 2;
        Cmd.CmdStep = 2;
        PromptStep(2);
      } else if (Cmd.CmdStep == 2) {
        b.X3 = px;
        b.Y3 = b.Y2;
        Bands.LineBandOn = 0;
        Cmd.CmdStep = 0;
        Bands.DimBandDrawn = 0;
        Undo(false);
        PromptStep(0);
        // A tail shorter than 1/80 of the view's width is dropped: at a width of 800, 9 units
        // collapse onto the second point and 10 are kept.
        if (std::fabs(b.X3 - b.X2) < static_cast<float>(s.ScaleWidth) / 80.0f) b.X3 = b.X2, b.Y3 = b.Y2;
        AddAndDraw(EntityKind::Leader, b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3);
      }
      break;
    case DrawCommand::AreaTablePlacement:
    case DrawCommand::QuantitySheetPlacement:
      if (Cmd.SheetPlaceState == PlaceState::None) break;
      Cmd.SheetPlaceState = PlaceState::Placed;
      // For a sheet X2 and Y2 hold its width and height, not a corner. The outline is drawn over
      // at its old place before X1 and Y1 take the click.
      s.Box(b.X1, b.Y1, b.X1 + b.X2, b.Y1 + b.Y2, kPalette7);
      b.X1 = px;
      b.Y1 = py;
      break;
    default: break;
  }
}

// Handles a move in order of priority: pan, coordinate display, zoom window, and only then
// snapping, readouts and bands. Each of the first three returns early, so the bands stay untouched
// meanwhile.
void frmDraw::Form_MouseMove(int button, int, float x, float y) {
  using namespace Cad;
  Pointer.MouseInCanvas = -1;
  x = CalSub::RoundDecimal(x, 3);
  y = CalSub::RoundDecimal(y, 3);
  if (Cmd.ActiveToolName == "frmHelon") setFocus();
  // A pan: the middle button held on an armed pan starts the drag, and the
  // picture follows the cursor (the canvas works in pixels meanwhile).
  if ((button & 4) && View.PanState == PanStep::Armed) {
    View.PanState = PanStep::Dragging;
    View.PanStartX = x;
    View.PanStartY = y;
  }
  if (View.PanState == PanStep::Dragging && (button & (4 | 1))) {
    // The picture is placed by the distance from the drag's start: from (100, 80) to (130, 70) it
    // goes to (30, -10).
    PicMove->move(static_cast<int>(std::lround(x - View.PanStartX)), static_cast<int>(std::lround(y - View.PanStartY)));
    return;
  }
  if (button & 4) return;
  if (MainForm && MainForm->tbToolBar->Pressed(26)) {
    MainForm->lblX->setText(QString::number(x, 'f', 3));
    MainForm->lblY->setText(QString::number(y, 'f', 3));
    return;
  }
  if (View.ZoomWinState == ZoomStep::FirstCorner) return;
  if (View.ZoomWinState == ZoomStep::SecondCorner) {
    platform::Surface& s = *surface_;
    // The first box takes off the one from the last move, so the old corner must be saved until
    // both are drawn.
    s.Box(ZoomX1, ZoomY1, ZoomX2, ZoomY2, s.ForeColor);
    s.Box(ZoomX1, ZoomY1, x, y, s.ForeColor);
    ZoomX2 = x;
    ZoomY2 = y;
    return;
  }
  // The same ortho and grid steps as for a click, so that the band shows where the click will
  // land.
  if (Cmd.PickMode != PickPhase::Object && Cmd.PickMode != PickPhase::Lines && Cmd.PickMode != PickPhase::Text) {
    ApplyOrtho(x, y);
    SnapToGrid(x, y);
    ApplyOrtho(x, y);
    float sx = x, sy = y;
    // Only a successful snap moves the point; copies keep the cursor's position otherwise.
    if (SnapToObject(sx, sy, "MOVE")) x = sx, y = sy;
  }
  if (MainForm) {
    if (Cad::Checks.Move) {
      for (QLabel* l : {MainForm->lblX, MainForm->lblY, MainForm->lblNum1, MainForm->lblNum2}) l->clear();
    } else {
      // A leader's tail is measured from its second point and shown at that point's height, as the
      // tail can only run level.
      const bool tail = Cmd.DrawCmd == DrawCommand::Leader && Cmd.CmdStep == 2;
      const float refX = tail ? Bands.RubberBand.X2 : Bands.RubberBand.X1;
      const float refY = tail ? Bands.RubberBand.Y2 : Bands.RubberBand.Y1;
      const float shownY = tail ? Bands.RubberBand.Y2 : y;
      MainForm->lblX->setText(QString::number(x, 'f', 3));
      MainForm->lblY->setText(QString::number(shownY, 'f', 3));
      ShowBandReadouts(refX, refY, x, shownY);
    }
  }
  MoveBands(x, y);
  EditingMove(x, y);
  MovePlacement(x, y);
}

// Each band is moved in three parts: erase the old shape from the stored values, draw the new one,
// store its values. Storing earlier would erase the wrong shape and leave traces. The flags are
// tested independently, since a circle runs a line and a circle band together.
void frmDraw::MoveBands(float x, float y) {
  using namespace Cad;
  platform::Surface& s = *surface_;
  Band& b = Bands.RubberBand;
  if (Bands.BoxBandOn) {
    // Flag 1 means a box may be on the canvas; another nonzero value means there is none yet, so
    // only the new one is drawn.
    if (Bands.BoxBandOn == 1) s.Box(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
    Bands.BoxBandOn = 1;
    s.Box(b.X1, b.Y1, x, y, kPalette11);
    b.X2 = x, b.Y2 = y;
  }
  if (Bands.LineBandOn == 2) {
    s.Line(b.X2, b.Y2, b.X3, b.Y3, kPalette11);
    s.Line(b.X2, b.Y2, x, b.Y2, kPalette11);
    b.X3 = x, b.Y3 = b.Y2;
  } else if (Bands.LineBandOn) {
    if (Bands.LineBandOn == 1) s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
    Bands.LineBandOn = 1;
    s.Line(b.X1, b.Y1, x, y, kPalette11);
    b.X2 = x, b.Y2 = y;
  }
  if (Bands.CircleBandOn) {
    if (Bands.CircleBandOn == 1) s.Circle(b.X1, b.Y1, Bands.BandRadius, kPalette7);
    Bands.CircleBandOn = 1;
    Bands.PickRadius = std::hypot(x - b.X1, y - b.Y1);
    s.Circle(b.X1, b.Y1, Bands.PickRadius, kPalette7);
    b.X2 = x, b.Y2 = y;
    // Remembers the radius actually drawn, which the next erase needs.
    Bands.BandRadius = Bands.PickRadius;
  }
  if (Bands.ArcBandOn) {
    float cx, cy, r, a1, a2;
    // The old arc is worked out again from the stored third point. If that point gave no circle,
    // nothing was drawn, and the same failure now skips the erase.
    if (Bands.ArcBandOn == 1 && CircleFrom3Points(b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3, cx, cy, r, a1, a2))
      s.Circle(cx, cy, r, kPalette11, a1, a2, 1, true);
    Bands.ArcBandOn = 1;
    if (CircleFrom3Points(b.X1, b.Y1, b.X2, b.Y2, x, y, cx, cy, r, a1, a2))
      s.Circle(cx, cy, r, kPalette11, a1, a2, 1, true);
    b.X3 = x, b.Y3 = y;
  }
  if (Bands.EllipseBandOn) {
    if (Cmd.CmdStep == 1) {
      s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
      // Must follow the same rule as the click in DrawCommandStep, or the stored axis would differ
      // from the one shown.
      if (std::fabs(y - b.Y1) >= std::fabs(x - b.X1)) b.X2 = b.X1, b.Y2 = y;
      else b.X2 = x, b.Y2 = b.Y1;
      s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
    } else if (Cmd.CmdStep == 2) {
      s.Line(b.X1, b.Y1, b.X3, b.Y3, kPalette11);
      if (Bands.DimBandDrawn) {
        s.Circle(b.X1, b.Y1, Bands.BandRadius, kPalette7, 0, 0, Bands.BandAspect);
        // Cleared now and set again only if the new axes give an ellipse, so a failed one is not
        // erased later.
        Bands.DimBandDrawn = 0;
      }
      if (b.X1 == b.X2) b.X3 = x, b.Y3 = b.Y1;
      else if (b.Y1 == b.Y2) b.X3 = b.X1, b.Y3 = y;
      s.Line(b.X1, b.Y1, b.X3, b.Y3, kPalette11);
      float radius, aspect;
      if (EllipseFromAxes(b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3, radius, aspect)) {
        Bands.PickRadius = radius;
        Bands.PickAspect = aspect;
        s.Circle(b.X1, b.Y1, Bands.PickRadius, kPalette7, 0, 0, Bands.PickAspect);
        Bands.BandRadius = Bands.PickRadius;
        Bands.BandAspect = Bands.PickAspect;
        Bands.DimBandDrawn = -1;
      }
    }
  }
  if (Bands.DimBandOn) {
    if (Bands.DimBandDrawn) {
      // X3 and Y3 still hold the last position here; they change only after the new dimension is
      // drawn.
      DrawDimensionBand(b.X3, b.Y3, Palette.ColorRoles[0]);
      Bands.DimBandDrawn = 0;
    }
    DrawDimensionBand(x, y, Palette.ColorRoles[4]);
    Bands.DimBandDrawn = -1;
    b.X3 = x, b.Y3 = y;
  }
}

// The outline follows the cursor with its size in X2 and Y2: at (50, 30) a size of 200 by 100
// reaches to (250, 130). The first move only draws, later moves erase first, and X1 and Y1
// remember the corner for that.
void frmDraw::MovePlacement(float x, float y) {
  using namespace Cad;
  platform::Surface& s = *surface_;
  Band& b = Bands.RubberBand;
  if (Cmd.SheetPlaceState == PlaceState::Waiting) {
    s.DrawMode = platform::PenMode::Xor;
    Cmd.SheetPlaceState = PlaceState::Previewed;
    s.Box(x, y, x + b.X2, y + b.Y2, kPalette7);
    b.X1 = x, b.Y1 = y;
  } else if (Cmd.SheetPlaceState == PlaceState::Previewed) {
    s.Box(b.X1, b.Y1, b.X1 + b.X2, b.Y1 + b.Y2, kPalette7);
    s.Box(x, y, x + b.X2, y + b.Y2, kPalette7);
    b.X1 = x, b.Y1 = y;
  }
}

void frmDraw::Form_MouseUp(int button, int, float x, float y) {
  ButtonDown = 0;
  // Releasing before the time is up cancels the pan that the middle button would have started.
  TimerMouseDown.SetEnabled(false);
  Cad::Pointer.ReleasedButton = static_cast<i16>(button);
  x = CalSub::RoundDecimal(x, 3);
  y = CalSub::RoundDecimal(y, 3);
  if (Cad::View.PanState == PanStep::Dragging) {
    // The start fields are reused for the distance moved: a start at 100 and a release at 130
    // leave 30 for EndPan.
    Cad::View.PanStartX = x - Cad::View.PanStartX;
    Cad::View.PanStartY = y - Cad::View.PanStartY;
    Cad::EndPan(Cad::View.PanStartX, Cad::View.PanStartY);
    Cad::View.PanState = PanStep::Off;
  }
}

void frmDraw::TimerMouseDown_Timer() {
  // Switched off at once so that one press starts one pan.
  TimerMouseDown.SetEnabled(false);
  Cad::BeginPan();
  if (MainForm) MainForm->lblMsg->setText("'画面移動'  マウスの中央ボタンを押したまま指示して下さい。");
}

void frmDraw::Wheel(int delta) {
  // Turns are dropped, not gathered, while the middle button is down, the mouse has not been in
  // the canvas or a redraw runs.
  if (ButtonDown == 4 || Cad::Pointer.MouseInCanvas == 0 || Cad::Output.Redrawing == 1) return;
  // Touchpads and fine wheels report parts of a notch: gather them into notches.
  wheelRemainder_ += delta;
  // One zoom step for each 120 units, in either direction: three reports of 50 give one step and
  // leave 30 for the next turn.
  while (wheelRemainder_ >= 120 || wheelRemainder_ <= -120) {
    const bool in = wheelRemainder_ > 0;
    wheelRemainder_ += in ? -120 : 120;
    // Marks the zoom as coming from the wheel for as long as the call runs.
    Cad::Pointer.WheelBusy = -1;
    if (in) Cad::ZoomIn("WHEEL");
    else Cad::ZoomOut("WHEEL");
    Cad::Pointer.WheelBusy = 0;
  }
}

void frmDraw::wheelEvent(QWheelEvent* e) {
  Wheel(e->angleDelta().y());
  // Accepting the event keeps Qt from passing it on to the parent widget.
  e->accept();
}
}  // namespace Tessaly
