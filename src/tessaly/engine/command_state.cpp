/*
 * Prepares the canvas when a command begins, supplies step prompts and value fields, and takes the
 * moving rubber band off the screen. The begin functions set layer, pen and colour through one
 * helper; the drawing, editing and text ones then reset the command state. The rest works on state
 * shared in Cmd, Bands and Pointer: the band flags tell which points of Bands.RubberBand are fixed
 * and which one follows the pointer. Around a view change, SaveRestoreMode needs "SET" before
 * "RESET", with the same band flags still on.
 */
#include <QString>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "platform/surface.h"
#include "tessaly/engine/commands.h"
#include "tessaly/store/geometry.h"
#include "tessaly/output/output_primitives.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

namespace {

// Colours of the temporary figures: numbers of the 16-colour console palette.
constexpr std::uint32_t kPalette7 = Rgb(192, 192, 192);
constexpr std::uint32_t kPalette8 = Rgb(128, 128, 128);
constexpr std::uint32_t kPalette11 = Rgb(0, 255, 255);

platform::Surface* Canvas() { return Ui().Canvas(); }

// AutoRedraw goes off before Cls, so that the clearing and all later drawing touch the temporary
// layer and leave the persistent picture alone. Without a surface nothing is set.
void PrepareCanvas(int drawMode, std::uint32_t color) {
  platform::Surface* s = Canvas();
  if (!s) return;
  s->AutoRedraw = false;
  s->Cls();
  s->DrawStyle = 0;
  s->ForeColor = color;
  s->DrawMode = drawMode;
}

void SetPrompt(const QString& text) { Ui().SetPrompt(text); }

}  // namespace

// Gives the UTF-8 prompt for a command's step, or an empty string for a command without a row or
// for a negative step.
std::string DrawPrompt(DrawCommand drawCmd, int step) {
  struct Row {
    DrawCommand cmd;
    const char* steps[4];  // 0, 1, 2, 3 and later; nullptr: as the step before
  };
  static const Row rows[] = {
      {DrawCommand::Line, {"'直線'  始点を指示して下さい。", "'直線'  終点を指示して下さい。   [元に戻す(U)]", nullptr, nullptr}},
      {DrawCommand::Rectangle,
       {"'矩形'  始点のコーナーを指示して下さい。", "'矩形'  もう一方のコーナーを指示して下さい。   [元に戻す(U)]",
        nullptr, nullptr}},
      {DrawCommand::Polyline,
       {"'連続線'  始点を指示して下さい。", "'連続線'  次の点を指示して下さい。   [元に戻す(U)]",
        "'連続線'  次の点を指示して下さい。   [元に戻す(U)/中断(D)]",
        "'連続線'  次の点を指示して下さい。   [元に戻す(U)/中断(D)/閉じる(C)]"}},
      {DrawCommand::Circle, {"'円'  中心点を指示して下さい。", "'円'  半径を指示して下さい。   [元に戻す(U)]", nullptr, nullptr}},
      {DrawCommand::Arc,
       {"'円弧'  始点を指示して下さい。", "'円弧'  通過点を指示して下さい。   [元に戻す(U)]",
        "'円弧'  終点を指示して下さい。   [元に戻す(U)]", nullptr}},
      {DrawCommand::Ellipse,
       {"'楕円'  中心点を指示して下さい。", "'楕円'  軸の1点目指示して下さい。   [元に戻す(U)]",
        "'楕円'  軸の2点目指示して下さい。   [元に戻す(U)]", nullptr}},
      {DrawCommand::DimensionLine,
       {"'寸法線'  1 点目の寸法補助線の起点を指示して下さい。",
        "'寸法線'  2 点目の寸法補助線の起点を指示して下さい。   [元に戻す(U)]",
        "'寸法線'  位置を指示して下さい。   [元に戻す(U)]", nullptr}},
      {DrawCommand::Dimension,
       {"'寸法'  1 点目の寸法補助線の起点を指示して下さい。",
        "'寸法'  2 点目の寸法補助線の起点を指示して下さい。   [元に戻す(U)]",
        "'寸法'  位置を指示して下さい。   [元に戻す(U)]", nullptr}},
      {DrawCommand::Arrow, {"'矢印'  始点を指示して下さい。", "'矢印'  終点を指示して下さい。   [元に戻す(U)]", nullptr, nullptr}},
      {DrawCommand::Text, {"'文字'  配置する位置を指示して下さい。", "'文字'  文字列を入力して下さい。", nullptr, nullptr}},
      {DrawCommand::Leader,
       {"'引出線'  1点目を指示して下さい。", "'引出線'  2点目を指示して下さい。   [元に戻す(U)]",
        "'引出線'  3点目を指示して下さい。   [元に戻す(U)]", nullptr}},
      {DrawCommand::KnownPoint, {"'既知点'  始点を指示して下さい。", "'既知点'  終点を指示して下さい。   [元に戻す(U)]", nullptr, nullptr}},
  };
  for (const Row& r : rows) {
    if (r.cmd != drawCmd) continue;
    // Steps above 3 count as 3, then the search walks back to the nearest text. Circle at step 2
    // finds nullptr in slots 2 and 1 is filled, so the radius prompt stays; slot 0 must therefore
    // be filled in every row.
    for (int i = std::min(step, 3); i >= 0; --i)
      if (r.steps[i]) return r.steps[i];
  }
  return std::string();
}

// The reset also clears Cmd.DrawCmd, CmdStep and the prompt, so a caller has to set its own
// command code and prompt after this call, not before.
void BeginDrawCommand() {
  PrepareCanvas(platform::PenMode::Copy, kPalette11);
  ResetCommandState();
}

void BeginEditCommand() {
  PrepareCanvas(platform::PenMode::Copy, kPalette11);
  ResetCommandState();
}

// The property combos are locked while a text is placed; EndDrawCommand unlocks them again.
void BeginTextCommand() {
  PrepareCanvas(platform::PenMode::Xor, kPalette11);
  EnablePropertyCombos(false);
  ResetCommandState();
}

// Leaves the command state as it is, unlike the three functions above, so the cursor chosen here
// still follows the running command.
void BeginPickCommand() {
  SetCanvasCursor();
  PrepareCanvas(platform::PenMode::Copy, kPalette11);
}

// Does not reset the command, so a drawing command can go on after the zoom. The prompt is lost
// here, which is why a caller that needs it must save it first.
void BeginZoomWindow() {
  SetPrompt(QString());
  SetCanvasCursor();
  PrepareCanvas(platform::PenMode::Copy, kPalette8);
  // PrepareCanvas has just wiped the marker with the layer. If the flag stayed on, the next
  // DrawSnapMarker would take its call for an erase and leave a stray mark at the old place.
  Pointer.SnapMarkOn = 0;
}

// Reads Cmd.DrawCmd and Cmd.EditCmd, so it has to run after the command code is set.
void ShowCommandFields() {
  CanvasUi& ui = Ui();
  if (!ui.MainWindow()) return;
  auto pair = [&](int field, const char* caption) { ui.ShowValueField(field, QString::fromUtf8(caption)); };
  switch (Cmd.DrawCmd) {
    case DrawCommand::Line:
    case DrawCommand::Polyline:
    case DrawCommand::DimensionLine:
    case DrawCommand::Dimension:
    case DrawCommand::Arrow:
    case DrawCommand::Leader:
    case DrawCommand::KnownPoint:
      pair(1, "角度:");
      pair(2, "長さ:");
      break;
    case DrawCommand::Rectangle:
      pair(1, "W:");
      pair(2, "H:");
      break;
    case DrawCommand::Circle: pair(1, "半径:"); break;
    case DrawCommand::Ellipse:
      pair(1, "横軸:");
      pair(2, "縦軸:");
      break;
    default: ui.HideValueFields(); break;
  }
  // Must follow the switch: during an edit command DrawCmd is normally None, whose default branch
  // hides the fields, and the angle field of a rotation would vanish if it were shown earlier.
  if (Cmd.EditCmd == EditCommand::Rotate) {
    ui.ShowSelectionCount(true);
    pair(1, "角度:");
  } else if (SelectsItems(Cmd.EditCmd)) {
    ui.ShowSelectionCount(true);
  }
}

// Saves the prompt, the pen mode, the layer and the fixed band points, or puts them back. A mode
// string other than the two does nothing.
void SaveRestoreMode(const std::string& mode) {
  platform::Surface* s = Canvas();
  Band& b = Bands.RubberBand;
  if (mode == "SET") {
    Cmd.ModeSnapshot.Prompt = Ui().Prompt().toStdString();
    if (s) {
      Cmd.ModeSnapshot.DrawMode = s->DrawMode;
      Cmd.ModeSnapshot.AutoRedraw = s->AutoRedraw;
    }
    if (Cmd.DrawCmd != DrawCommand::None) {
      // These bands have one fixed point; the second one follows the pointer and is not worth
      // saving.
      if (Bands.LineBandOn || Bands.BoxBandOn || Bands.CircleBandOn) {
        Cmd.ModeSnapshot.X1 = b.X1;
        Cmd.ModeSnapshot.Y1 = b.Y1;
      }
      // Here two points may already be fixed. For an ellipse at step 1 the second is still moving;
      // it is saved too, but the restore ignores it.
      if (Bands.ArcBandOn || Bands.EllipseBandOn || Bands.DimBandOn || Cmd.SheetPlaceState != PlaceState::None) {
        Cmd.ModeSnapshot.X1 = b.X1;
        Cmd.ModeSnapshot.Y1 = b.Y1;
        Cmd.ModeSnapshot.X2 = b.X2;
        Cmd.ModeSnapshot.Y2 = b.Y2;
      }
    }
  } else if (mode == "RESET") {
    SetPrompt(QString::fromStdString(Cmd.ModeSnapshot.Prompt));
    if (s) {
      s->DrawMode = Cmd.ModeSnapshot.DrawMode;
      s->AutoRedraw = Cmd.ModeSnapshot.AutoRedraw;
    }
    SetCanvasCursor();
    if (Cmd.DrawCmd == DrawCommand::None) return;
    const ModeSnapshotRecord& m = Cmd.ModeSnapshot;
    if (Bands.LineBandOn || Bands.BoxBandOn || Bands.CircleBandOn) {
      // The moving point falls back onto the fixed one. A band from (10, 20) to (50, 60) comes
      // back as (10, 20) to (10, 20), so the next erase has no stale line to draw.
      b.X1 = m.X1, b.Y1 = m.Y1, b.X2 = m.X1, b.Y2 = m.Y1;
      if (Bands.CircleBandOn) Bands.BandRadius = 0;
    }
    if (Bands.ArcBandOn) b.X1 = m.X1, b.Y1 = m.Y1, b.X2 = m.X2, b.Y2 = m.Y2, b.X3 = m.X2, b.Y3 = m.Y2;
    if (Bands.EllipseBandOn) {
      // Step 1 has only the centre fixed; step 2 has the first axis end as well, and its moving
      // third point restarts at the centre.
      if (Cmd.CmdStep == 1)
        b.X1 = m.X1, b.Y1 = m.Y1, b.X2 = m.X1, b.Y2 = m.Y1;
      else if (Cmd.CmdStep == 2)
        b.X1 = m.X1, b.Y1 = m.Y1, b.X2 = m.X2, b.Y2 = m.Y2, b.X3 = m.X1, b.Y3 = m.Y1;
      Bands.BandRadius = 0;
    }
    if (Bands.DimBandOn) {
      b.X1 = m.X1, b.Y1 = m.Y1, b.X2 = m.X2, b.Y2 = m.Y2, b.X3 = m.X2, b.Y3 = m.Y2;
      // The view change has removed the dimension from the screen, so an erase must not draw it
      // once more.
      Bands.DimBandDrawn = 0;
    }
    if (Cmd.SheetPlaceState != PlaceState::None) {
      Cmd.SheetPlaceState = PlaceState::Waiting;
      b.X1 = m.X1, b.Y1 = m.Y1, b.X2 = m.X2, b.Y2 = m.Y2;
    }
  }
}

// Removes a band by drawing it a second time at its last points, which works only with an
// inverting pen; the pen is not set here but taken as the caller left it. Afterwards the moving
// point is put back on a fixed one, so that a repeated call finds an empty band.
void EraseRubberBand() {
  Pointer.MouseInCanvas = 0;
  platform::Surface* s = Canvas();
  if (!s) return;
  // The coordinates are ignored, since with the flag on the marker is erased at its stored place.
  if (Pointer.SnapMarkOn) DrawSnapMarker(0, 0);
  Band& b = Bands.RubberBand;
  if (Bands.LineBandOn) {
    s->Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
    b.X2 = b.X1, b.Y2 = b.Y1;
  }
  if (Bands.BoxBandOn) {
    s->Box(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
    b.X2 = b.X1, b.Y2 = b.Y1;
  }
  if (Bands.CircleBandOn) {
    s->Circle(b.X1, b.Y1, Bands.BandRadius, kPalette7);
    b.X2 = b.X1, b.Y2 = b.Y1;
    Bands.BandRadius = 0;
  }
  if (Bands.ArcBandOn) {
    float cx, cy, r, a1, a2;
    // Three points that give no circle had no arc on screen, so there is nothing to take off.
    if (CircleFrom3Points(b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3, cx, cy, r, a1, a2))
      s->Circle(cx, cy, r, kPalette11, a1, a2, 1, true);
    b.X3 = b.X2, b.Y3 = b.Y2;
  }
  if (Bands.EllipseBandOn) {
    if (Cmd.CmdStep == 1) {
      s->Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
      b.X2 = b.X1, b.Y2 = b.Y1;
    } else if (Cmd.CmdStep == 2) {
      s->Line(b.X1, b.Y1, b.X3, b.Y3, kPalette11);
      s->Circle(b.X1, b.Y1, Bands.BandRadius, kPalette7, 0, 0, Bands.BandAspect);
      b.X3 = b.X1, b.Y3 = b.Y1;
      Bands.BandRadius = 0;
    }
  }
  if (Bands.DimBandOn) {
    // Drawing a dimension that is not on screen would make it appear instead of vanish, hence the
    // check of DimBandDrawn.
    if (Bands.DimBandDrawn) {
      i16 arrowMode = 0;
      DrawDimension(EntityKindOf(Cmd.DrawCmd), b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3, arrowMode, CurLineType, 7,
                    Palette.ColorRoles[0], OutputTarget::Canvas);
      Bands.DimBandDrawn = 0;
    }
    b.X3 = b.X1, b.Y3 = b.Y1;
  }
  if (Bands.DragBandOn) {
    // A dragged selection is a whole picture, so it is cleared with the layer rather than drawn
    // again. The first step of a rotation shows just a line and is erased like a line band.
    if (Cmd.EditCmd == EditCommand::Copy || Cmd.EditCmd == EditCommand::Move) {
      b.X2 = b.X1, b.Y2 = b.Y1;
      s->Cls();
    } else if (Cmd.EditCmd == EditCommand::Rotate) {
      if (Cmd.CmdStep == 1) {
        s->Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
        b.X2 = b.X1, b.Y2 = b.Y1;
      } else if (Cmd.CmdStep == 2) {
        s->Cls();
        b.X3 = b.X1, b.Y3 = b.Y1;
      }
    }
  }
}

// Works as a switch: with the flag off it draws at x, y and remembers the place, with the flag on
// it erases at the remembered place.
void DrawSnapMarker(float x, float y) {
  platform::Surface* s = Canvas();
  if (!s) return;
  const int mode = s->DrawMode, width = s->DrawWidth;
  s->DrawMode = platform::PenMode::Xor;
  s->DrawWidth = 2;
  // A hundredth of the visible width: at a ScaleWidth of 500 the side is 5, reaching 2.5 each way.
  // The side is not stored, so drawing and erasing must happen at the same scale to cancel out.
  const double side = s->ScaleWidth / 100.0;
  const std::uint32_t color = Palette.Colors[std::clamp<int>(Palette.ColorRoles[2], 0, 16)];
  if (Pointer.SnapMarkOn) {
    s->Box(Cmd.ModeSnapshot.MarkX - side / 2, Cmd.ModeSnapshot.MarkY - side / 2, Cmd.ModeSnapshot.MarkX + side / 2,
           Cmd.ModeSnapshot.MarkY + side / 2, color);
    Pointer.SnapMarkOn = 0;
  } else {
    s->Box(x - side / 2, y - side / 2, x + side / 2, y + side / 2, color);
    Cmd.ModeSnapshot.MarkX = x;
    Cmd.ModeSnapshot.MarkY = y;
    Pointer.SnapMarkOn = -1;
  }
  // The pen belongs to the running command, whose band relies on it, so mode and width are put
  // back.
  s->DrawMode = mode;
  s->DrawWidth = width;
}

}  // namespace Cad
}  // namespace Tessaly
