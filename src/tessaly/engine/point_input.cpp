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

namespace Cad {
namespace {

constexpr std::uint32_t kPalette7 = Rgb(192, 192, 192);
constexpr std::uint32_t kPalette11 = Rgb(0, 255, 255);

void Prompt(const std::string& text) { Ui().SetPrompt(QString::fromStdString(text)); }
void Items(bool undo, bool stop, bool close) {
  Ui().SetEnabled(MenuItem::PicUndo, undo);
  Ui().SetEnabled(MenuItem::PicStop, stop);
  Ui().SetEnabled(MenuItem::PicClose, close);
}
void UndoItem(bool on) { Ui().SetEnabled(MenuItem::PicUndo, on); }

void BackToStart(i16& flag) {
  flag = 0;
  CmdStep = 0;
  UndoItem(false);
  Prompt(DrawPrompt(DrawCmd, 0));
}

void UndoPolylinePoint(platform::Surface& s) {
  Band& b = RubberBand;
  s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
  CmdStep = static_cast<i16>(CmdStep - 1);
  if (PolySegNo > 0) --PolySegNo;
  if (CmdStep == 0) {
    LineBandOn = 0;
    Items(false, false, Ui().Enabled(MenuItem::PicClose));
    Prompt(DrawPrompt(DrawCommand::Polyline, 0));
    return;
  }
  // Only a segment of the chain being drawn is taken back.
  if (EntityCount > PolyStart && Entities[EntityCount].Kind == EntityKind::PolylineSegment) {
    s.DrawMode = platform::PenMode::Copy;
    s.AutoRedraw = true;
    const EntityGeometry& g = EntityGeom[EntityCount];
    b.X1 = g.X1, b.Y1 = g.Y1, b.X2 = g.X2, b.Y2 = g.Y2;
    Entities[EntityCount].Kind = 0;
    EntityCount = static_cast<i16>(EntityCount - 1);
    const int style = s.DrawStyle, width = s.DrawWidth;
    s.DrawStyle = CurLineType;
    s.DrawWidth = CurLineWidth;
    s.Line(b.X1, b.Y1, b.X2, b.Y2, Colors[8]);
    s.DrawStyle = style;
    s.DrawWidth = width;
    s.AutoRedraw = false;
    s.DrawMode = platform::PenMode::Xor;
    b.X2 = b.X1, b.Y2 = b.Y1;
  }
  if (CmdStep == 1) {
    Ui().SetEnabled(MenuItem::PicStop, false);
    Prompt(DrawPrompt(DrawCommand::Polyline, 1));
  } else if (CmdStep == 2) {
    Ui().SetEnabled(MenuItem::PicClose, false);
    Prompt(DrawPrompt(DrawCommand::Polyline, 2));
  } else if (CmdStep >= 4) {
    Prompt(DrawPrompt(DrawCommand::Polyline, 3));
  }
}

}  // namespace

void UndoLastPoint() {
  platform::Surface* canvas = Ui().Canvas();
  if (CmdStep == 0 || !canvas) return;
  platform::Surface& s = *canvas;
  Band& b = RubberBand;
  switch (DrawCmd) {
    case DrawCommand::Line:
    case DrawCommand::Arrow:
    case DrawCommand::KnownPoint:
      s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
      BackToStart(LineBandOn);
      break;
    case DrawCommand::Rectangle:
      s.Box(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
      BackToStart(BoxBandOn);
      break;
    case DrawCommand::Polyline: UndoPolylinePoint(s); break;
    case DrawCommand::Circle:
      s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
      s.Circle(b.X1, b.Y1, PickRadius, kPalette7);
      CircleBandOn = 0;
      BackToStart(LineBandOn);
      break;
    case DrawCommand::Arc:
      if (CmdStep == 1) {
        s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
        ArcBandOn = 0;
        BackToStart(LineBandOn);
      } else if (CmdStep == 2) {
        float cx, cy, r, a1, a2;
        if (CircleFrom3Points(b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3, cx, cy, r, a1, a2))
          s.Circle(cx, cy, r, kPalette11, a1, a2, 1, true);
        b.X2 = b.X1, b.Y2 = b.Y1;
        LineBandOn = 1;
        ArcBandOn = 0;
        CmdStep = 1;
        Prompt(DrawPrompt(DrawCommand::Arc, 1));
      }
      break;
    case DrawCommand::Ellipse:
      if (CmdStep == 1) {
        s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
        BackToStart(EllipseBandOn);
        Prompt("'楕円'  の中心点を指示して下さい。");
      } else if (CmdStep == 2) {
        s.Line(b.X1, b.Y1, b.X3, b.Y3, kPalette11);
        s.Circle(b.X1, b.Y1, PickRadius, kPalette7, 0, 0, PickAspect);
        b.X2 = b.X3 = b.X1;
        b.Y2 = b.Y3 = b.Y1;
        BandRadius = 0;
        DimBandDrawn = 0;
        CmdStep = 1;
        Prompt(DrawPrompt(DrawCommand::Ellipse, 1));
      }
      break;
    case DrawCommand::DimensionLine:
    case DrawCommand::Dimension:
      if (CmdStep == 1) {
        s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
        DimBandOn = 0;
        BackToStart(LineBandOn);
      } else if (CmdStep == 2) {
        if (DimBandDrawn) {
          i16 arrowMode = 0;
          DrawDimension(EntityKindOf(DrawCmd), b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3, arrowMode, CurLineType, 7, ColorRoles[0],
                        OutputTarget::Canvas);
        }
        b.X2 = b.X3 = b.X1;
        b.Y2 = b.Y3 = b.Y1;
        LineBandOn = 1;
        DimBandOn = 0;
        DimBandDrawn = 0;
        CmdStep = 1;
        Prompt(DrawPrompt(DrawCmd, 1));
      }
      break;
    case DrawCommand::Leader:
      if (CmdStep == 1) {
        s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
        BackToStart(LineBandOn);
        Prompt("'引出線'  1点目を指示して下さい。 ");
      } else if (CmdStep == 2) {
        s.Line(b.X2, b.Y2, b.X3, b.Y3, kPalette11);
        LineBandOn = 1;
        CmdStep = 1;
        Prompt(DrawPrompt(DrawCommand::Leader, 1));
      }
      break;
    default: break;
  }
}

void StopPolyline() {
  platform::Surface* canvas = Ui().Canvas();
  if (CmdStep == 0 || DrawCmd != DrawCommand::Polyline || !canvas) return;
  Band& b = RubberBand;
  canvas->Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
  CmdStep = 0;
  PolyStart = EntityCount;
  LineBandOn = 0;
  PolySegNo = 0;
  Items(false, false, false);
  Prompt(DrawPrompt(DrawCommand::Polyline, 0));
}

void ClosePolyline() {
  platform::Surface* canvas = Ui().Canvas();
  if (DrawCmd != DrawCommand::Polyline || !canvas) return;
  platform::Surface& s = *canvas;
  Band& b = RubberBand;
  s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
  // Only a chain of this command with stored segments closes.
  if (EntityCount > PolyStart && Entities[EntityCount].Kind == EntityKind::PolylineSegment) {
    const int mode = s.DrawMode;
    s.DrawMode = platform::PenMode::Copy;
    s.AutoRedraw = true;
    const EntityGeometry& last = EntityGeom[EntityCount];
    const EntityGeometry& first = EntityGeom[PolyStart + 1];
    s.Line(last.X2, last.Y2, first.X1, first.Y1, Colors[std::clamp<int>(CurColor, 0, 16)]);
    s.DrawMode = mode == platform::PenMode::Copy ? platform::PenMode::Xor : mode;
    s.AutoRedraw = false;
    AddEntity(3, 0, 0, 0, 0, 0, 1.0f);
  }
  CmdStep = 0;
  LineBandOn = 0;
  PolyStart = EntityCount;
  PolySegNo = 0;
  Items(false, false, false);
  Prompt(DrawPrompt(DrawCommand::Polyline, 0));
}

}  // namespace Cad
