// Taking back the last point of a drawing command, and stopping or closing
// the polyline being drawn.
#include <QString>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "platform/surface.h"
#include "tessaly/engine/commands.h"
#include "tessaly/store/geometry.h"
#include "tessaly/output/output_primitives.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

// An Xor figure disappears only when it is drawn again with the same coordinates and colour, so
// these two must match what the drag drew.
constexpr std::uint32_t kPalette7 = Rgb(192, 192, 192);
constexpr std::uint32_t kPalette11 = Rgb(0, 255, 255);

void Prompt(const std::string& text) { Ui().SetPrompt(QString::fromStdString(text)); }
void Items(bool undo, bool stop, bool close) {
  Ui().SetEnabled(MenuItem::PicUndo, undo);
  Ui().SetEnabled(MenuItem::PicStop, stop);
  Ui().SetEnabled(MenuItem::PicClose, close);
}
void UndoItem(bool on) { Ui().SetEnabled(MenuItem::PicUndo, on); }

// Takes the caller's band flag by reference, because each command has its own. With CmdStep at 0,
// a further UndoLastPoint returns at once.
void BackToStart(i16& flag) {
  flag = 0;
  Cmd.CmdStep = 0;
  UndoItem(false);
  Prompt(DrawPrompt(Cmd.DrawCmd, 0));
}

// Steps back one point: the rubber line goes first, then the last stored segment if this chain has
// one, and the band restarts from the point before.
void UndoPolylinePoint(platform::Surface& s) {
  Band& b = Bands.RubberBand;
  s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
  Cmd.CmdStep = static_cast<i16>(Cmd.CmdStep - 1);
  if (Cmd.PolySegNo > 0) --Cmd.PolySegNo;
  if (Cmd.CmdStep == 0) {
    Bands.LineBandOn = 0;
    // Close is passed its present state, so only Undo and Stop change here.
    Items(false, false, Ui().Enabled(MenuItem::PicClose));
    Prompt(DrawPrompt(DrawCommand::Polyline, 0));
    return;
  }
  // Only a segment of the chain being drawn is taken back.
  if (EntityCount > Cmd.PolyStart && Entities[EntityCount].Kind == EntityKind::PolylineSegment) {
    // The stored segment lies on the persistent image, so it is painted over in Copy mode with
    // AutoRedraw on; Xor comes back afterwards for the rubber lines.
    s.DrawMode = platform::PenMode::Copy;
    s.AutoRedraw = true;
    const EntityGeometry& g = EntityGeom[EntityCount];
    b.X1 = g.X1, b.Y1 = g.Y1, b.X2 = g.X2, b.Y2 = g.Y2;
    Entities[EntityCount].Kind = 0;
    EntityCount = static_cast<i16>(EntityCount - 1);
    const int style = s.DrawStyle, width = s.DrawWidth;
    // The background stroke needs the segment's own style and width to cover it; the canvas's
    // former values are put back below.
    s.DrawStyle = CurLineType;
    s.DrawWidth = CurLineWidth;
    s.Line(b.X1, b.Y1, b.X2, b.Y2, Palette.Colors[8]);
    s.DrawStyle = style;
    s.DrawWidth = width;
    s.AutoRedraw = false;
    s.DrawMode = platform::PenMode::Xor;
    // The band shrinks to the start of the removed segment. After (0,0), (10,0), (10,5), one undo
    // removes the segment from (10,0) to (10,5) and leaves both band ends at (10,0).
    b.X2 = b.X1, b.Y2 = b.Y1;
  }
  // Going from step 3 to 2 turns Close off, and from 2 to 1 turns Stop off.
  if (Cmd.CmdStep == 1) {
    Ui().SetEnabled(MenuItem::PicStop, false);
    Prompt(DrawPrompt(DrawCommand::Polyline, 1));
  } else if (Cmd.CmdStep == 2) {
    Ui().SetEnabled(MenuItem::PicClose, false);
    Prompt(DrawPrompt(DrawCommand::Polyline, 2));
  } else if (Cmd.CmdStep >= 4) {
    Prompt(DrawPrompt(DrawCommand::Polyline, 3));
  }
}

}  // namespace

// Each case removes the figure being dragged by drawing it again in Xor, then sets the flags, band
// points and prompt of the step before. Coordinates must stay untouched until that redraw is done.
void UndoLastPoint() {
  platform::Surface* canvas = Ui().Canvas();
  if (Cmd.CmdStep == 0 || !canvas) return;
  platform::Surface& s = *canvas;
  Band& b = Bands.RubberBand;
  switch (Cmd.DrawCmd) {
    case DrawCommand::Line:
    case DrawCommand::Arrow:
    case DrawCommand::KnownPoint:
      s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
      BackToStart(Bands.LineBandOn);
      break;
    case DrawCommand::Rectangle:
      s.Box(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
      BackToStart(Bands.BoxBandOn);
      break;
    case DrawCommand::Polyline: UndoPolylinePoint(s); break;
    case DrawCommand::Circle:
      s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
      // The circle was dragged together with its radius line, so both figures and both band flags
      // have to go.
      s.Circle(b.X1, b.Y1, Bands.PickRadius, kPalette7);
      Bands.CircleBandOn = 0;
      BackToStart(Bands.LineBandOn);
      break;
    case DrawCommand::Arc:
      if (Cmd.CmdStep == 1) {
        s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
        Bands.ArcBandOn = 0;
        BackToStart(Bands.LineBandOn);
      } else if (Cmd.CmdStep == 2) {
        float cx, cy, r, a1, a2;
        // When the three points give no circle, nothing is drawn here.
        if (CircleFrom3Points(b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3, cx, cy, r, a1, a2))
          s.Circle(cx, cy, r, kPalette11, a1, a2, 1, true);
        // From here the arc's second point is picked again with a plain line, which starts at zero
        // length on the first point.
        b.X2 = b.X1, b.Y2 = b.Y1;
        Bands.LineBandOn = 1;
        Bands.ArcBandOn = 0;
        Cmd.CmdStep = 1;
        Prompt(DrawPrompt(DrawCommand::Arc, 1));
      }
      break;
    case DrawCommand::Ellipse:
      if (Cmd.CmdStep == 1) {
        s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
        BackToStart(Bands.EllipseBandOn);
        // Replaces the prompt that BackToStart has just set.
        Prompt("'楕円'  の中心点を指示して下さい。");
      } else if (Cmd.CmdStep == 2) {
        s.Line(b.X1, b.Y1, b.X3, b.Y3, kPalette11);
        s.Circle(b.X1, b.Y1, Bands.PickRadius, kPalette7, 0, 0, Bands.PickAspect);
        // Both loose points return to the centre and the drag values to 0, so the next drag starts
        // from an empty figure.
        b.X2 = b.X3 = b.X1;
        b.Y2 = b.Y3 = b.Y1;
        Bands.BandRadius = 0;
        Bands.DimBandDrawn = 0;
        Cmd.CmdStep = 1;
        Prompt(DrawPrompt(DrawCommand::Ellipse, 1));
      }
      break;
    case DrawCommand::DimensionLine:
    case DrawCommand::Dimension:
      if (Cmd.CmdStep == 1) {
        s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
        Bands.DimBandOn = 0;
        BackToStart(Bands.LineBandOn);
      } else if (Cmd.CmdStep == 2) {
        // Redrawing a dimension that is not on the canvas would make it appear instead of vanish,
        // hence the test of DimBandDrawn.
        if (Bands.DimBandDrawn) {
          i16 arrowMode = 0;
          DrawDimension(EntityKindOf(Cmd.DrawCmd), b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3, arrowMode, CurLineType, 7,
                        Palette.ColorRoles[0], OutputTarget::Canvas);
        }
        b.X2 = b.X3 = b.X1;
        b.Y2 = b.Y3 = b.Y1;
        Bands.LineBandOn = 1;
        Bands.DimBandOn = 0;
        Bands.DimBandDrawn = 0;
        Cmd.CmdStep = 1;
        Prompt(DrawPrompt(Cmd.DrawCmd, 1));
      }
      break;
    case DrawCommand::Leader:
      if (Cmd.CmdStep == 1) {
        s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
        BackToStart(Bands.LineBandOn);
        Prompt("'引出線'  1点目を指示して下さい。 ");
      } else if (Cmd.CmdStep == 2) {
        // Only the second leg is removed; the first keeps its end points and becomes the rubber
        // line again.
        s.Line(b.X2, b.Y2, b.X3, b.Y3, kPalette11);
        Bands.LineBandOn = 1;
        Cmd.CmdStep = 1;
        Prompt(DrawPrompt(DrawCommand::Leader, 1));
      }
      break;
    default: break;
  }
}

// Ends the chain where it is: the stored segments stay and only the rubber line is removed.
void StopPolyline() {
  platform::Surface* canvas = Ui().Canvas();
  if (Cmd.CmdStep == 0 || Cmd.DrawCmd != DrawCommand::Polyline || !canvas) return;
  Band& b = Bands.RubberBand;
  canvas->Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
  Cmd.CmdStep = 0;
  // The next chain's first segment will be PolyStart + 1, so undo and close cannot reach back into
  // this one.
  Cmd.PolyStart = EntityCount;
  Bands.LineBandOn = 0;
  Cmd.PolySegNo = 0;
  Items(false, false, false);
  Prompt(DrawPrompt(DrawCommand::Polyline, 0));
}

// Joins the last stored point to the first and ends the chain. Without stored segments it only
// resets the command.
void ClosePolyline() {
  platform::Surface* canvas = Ui().Canvas();
  if (Cmd.DrawCmd != DrawCommand::Polyline || !canvas) return;
  platform::Surface& s = *canvas;
  Band& b = Bands.RubberBand;
  s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
  // Only a chain of this command with stored segments closes.
  if (EntityCount > Cmd.PolyStart && Entities[EntityCount].Kind == EntityKind::PolylineSegment) {
    const int mode = s.DrawMode;
    s.DrawMode = platform::PenMode::Copy;
    s.AutoRedraw = true;
    const EntityGeometry& last = EntityGeom[EntityCount];
    const EntityGeometry& first = EntityGeom[Cmd.PolyStart + 1];
    // The clamp keeps the index within palette entries 0 to 16.
    s.Line(last.X2, last.Y2, first.X1, first.Y1, Palette.Colors[std::clamp<int>(CurColor, 0, 16)]);
    // The canvas must not be left in Copy mode, or later rubber lines would paint over the drawing
    // instead of cancelling out.
    s.DrawMode = mode == platform::PenMode::Copy ? platform::PenMode::Xor : mode;
    s.AutoRedraw = false;
    // The closing record has no coordinates of its own, only zeros and a final 1; SelectedChainEnd
    // takes a Y3 of 1 as the end of a chain.
    AddEntity(EntityKind::PolylineSegment, CurrentProperties(), 0, 0, 0, 0, 0, 1.0f);
  }
  Cmd.CmdStep = 0;
  Bands.LineBandOn = 0;
  // Taken after AddEntity, so the closing record counts as part of the finished chain.
  Cmd.PolyStart = EntityCount;
  Cmd.PolySegNo = 0;
  Items(false, false, false);
  Prompt(DrawPrompt(DrawCommand::Polyline, 0));
}

}  // namespace Cad
}  // namespace Tessaly
