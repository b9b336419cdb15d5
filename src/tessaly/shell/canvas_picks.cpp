// The canvas's picks: the zoom window, pan and centre clicks, and the
// phases of the editing commands (select, base point, object, text).
#include <QCursor>
#include <QPointer>
#include <QString>

#include <cmath>
#include <functional>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "tessaly/output/canvas.h"
#include "platform/clock.h"
#include "tessaly/engine/commands.h"
#include "tessaly/engine/move_copy_rotate.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "platform/message_box.h"
#include "tessaly/shell/module1.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/dialogs/text_bar.h"
#include "tessaly/output/text_output.h"
#include "tessaly/engine/trim.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
using Cad::EditCommand;
namespace PickPhase = Cad::PickPhase;

namespace {

constexpr std::uint32_t kPalette8 = Cad::Rgb(128, 128, 128);

// Sets the message line of the main window; without a main form the text is dropped.
void Prompt(const QString& text) {
  if (MainForm) MainForm->lblMsg->setText(text);
}

long SelectionCount() { return Cad::Ui().SelectionCount(); }

const char* CommandName(Cad::EditCommand editCmd) {
  // The index is the command's number, so the order here must follow EditCommand. Any code outside
  // 1 to 6 gives an empty string rather than reading past the array.
  static const char* names[] = {"", "削除", "複写", "移動", "回転", "切り取り", "延長"};
  const int n = static_cast<int>(editCmd);
  return n >= 1 && n <= 6 ? names[n] : "";
}

// Prompts of the selection phase by command, pick or window, and count.
QString SelectionPrompt(bool window, bool any) {
  // The name is looked up once for the Copy to Extend prompts. MainForm is used below without a
  // test, so callers must have checked it first, as EditingLeftClick does.
  const QString name = QString::fromUtf8(CommandName(Cad::Cmd.EditCmd));
  if (Cad::Cmd.EditCmd == EditCommand::Delete) {
    if (!window) return any ? "'削除'  データを選択して下さい。  [消去：Entreキー/Deleteキー/右クリック]"
                            : "'削除'  データを選択して下さい。";
    return any ? "'削除'  データを選択して下さい。  [Entreキー/Deleteキー/右クリック]"
               : "'削除'  データを選択して下さい。 [消去(右クリック)]";
  }
  if (Cad::Cmd.EditCmd >= EditCommand::Copy && Cad::Cmd.EditCmd <= EditCommand::Extend) {
    if (!window && !any) return "'" + name + "'  データを選択して下さい。";
    return "'" + name + "'  データを選択して下さい。 [選択終了(右クリック)]";
  }
  if (Cad::Cmd.EditCmd == EditCommand::PropertyChange) {
    // A window that caught nothing leaves the present prompt standing, while a single click that
    // leaves nothing selected asks for a pick again.
    if (!any) return window ? MainForm->lblMsg->text() : "'プロパティ変更'  変更するデータを選択して下さい。 ";
    return Cad::Changes.PropChanged
               ? "'プロパティ変更'  変更するデータを選択して下さい。[確定:Entreキー/右クリック] "
               : "'プロパティ変更'  変更するデータを選択して下さい。 [キャンセル(ESCキー)/(右クリック)";
  }
  // Commands without a prompt of their own get the present text back, so setting the result
  // changes nothing.
  return MainForm->lblMsg->text();
}

}  // namespace

// The right click means "done with this phase". With a selection it carries the command on to the
// next phase, or carries it out for Delete and property change; with none, or in a later phase, it
// cancels. Delete is the exception, since it stays active and is ready for the next selection.
void frmDraw::EditingRightClick(float x, float y) {
  using namespace Cad;
  frmMain* m = MainForm;
  if (!m) return;
  const long count = SelectionCount();
  switch (Cmd.EditCmd) {
    case EditCommand::Delete:
      if (count != 0) {
        DeleteEntities(1, EntityCount);
        DeleteTexts(1, TextCount);
      } else {
        // With nothing selected, Delete takes what lies under the pointer. The slot is zeroed
        // before the hit test so that an old hit cannot pass for a new one. Entity and text are
        // tested in turn, so one click can remove one of each.
        HitEntity[1] = 0;
        HitTestEntity(x, y, "DOWN");
        if (HitEntity[1] != 0) {
          Ui().SetSelectionCount(1);
          EntityFlags[HitEntity[1]] = "2";
          // The range is a single index here, where a selection passes the whole list from 1 to
          // its count.
          DeleteEntities(HitEntity[1], HitEntity[1]);
        }
        HitText[1] = 0;
        HitTestText(x, y, "DOWN");
        if (HitText[1] != 0) {
          Ui().SetSelectionCount(1);
          TextFlags[HitText[1]] = "2";
          DeleteTexts(HitText[1], HitText[1]);
        }
      }
      // The remembered hits and hover flags are indexes into lists that have just changed, so they
      // are dropped before the next pointer move.
      HitEntity[0] = HitEntity[1] = 0;
      HitText[0] = HitText[1] = 0;
      Pointer.EntityHoverOn = Pointer.TextHoverOn = 0;
      Ui().SetSelectionCount(0);
      break;
    case EditCommand::Copy:
    case EditCommand::Move:
    case EditCommand::Rotate:
    case EditCommand::PropertyChange:
      // The first right click with a selection moves on to the base point; one made while already
      // in the Move phase, or with nothing selected, ends the command.
      if (count != 0 && Cmd.PickMode != PickPhase::Move) {
        NudgeCursor();
        Cmd.PickMode.clear();
        Cmd.CmdStep = 0;
        // EditingMove looks at this flag before it looks at the phase, so a selection window left
        // half drawn would go on following the pointer in the next phase.
        Bands.WindowBandOn = 0;
        BeginPickCommand();
        // The phase is empty while BeginPickCommand runs and takes its new value only afterwards.
        Cmd.PickMode = PickPhase::Move;
        SetCanvasCursor();
        if (Cmd.EditCmd == EditCommand::Copy)
          Prompt("'複写'  基点を指定して下さい。");
        else if (Cmd.EditCmd == EditCommand::Move)
          Prompt("'移動'  基点を指定して下さい。");
        else if (Cmd.EditCmd == EditCommand::Rotate)
          Prompt("'回転'  基点を指定して下さい。");
        else {
          // Property change needs no base point, so it passes through the Move phase without
          // waiting for a click: it applies the changed values, or ends if none was changed.
          if (Changes.PropChanged)
            ApplyPropertyChange();
          else EndEditCommand();
        }
      } else {
        EndEditCommand();
      }
      break;
    case EditCommand::Trim:
    case EditCommand::Extend:
      // For Trim and Extend the selection made so far is followed by the Object phase, in which
      // each left click names an entity to cut or lengthen. A second right click then ends the
      // command.
      if (count != 0 && Cmd.PickMode != PickPhase::Object) {
        Cmd.PickMode.clear();
        Cmd.CmdStep = 0;
        Bands.WindowBandOn = 0;
        BeginPickCommand();
        Cmd.PickMode = PickPhase::Object;
        Prompt(Cmd.EditCmd == EditCommand::Trim
                   ? "切り取るデータを指定して下さい。  [キャンセル(ESCキー)/(右クリック)"
                   : "延長するデータを指定して下さい。  [キャンセル(ESCキー)/(右クリック)");
      } else {
        EndEditCommand();
      }
      break;
    default: break;
  }
}

// PickMode chooses the branch. In Lines a click toggles an item or, on empty ground, opens a
// window that the next click closes; in Move the clicks are base point and target, with an extra
// reference point for Rotate; in Object each click trims or extends; in Text the click opens the
// text bar and waits for it. CmdStep counts the clicks within a phase.
void frmDraw::EditingLeftClick(float x, float y) {
  using namespace Cad;
  frmMain* m = MainForm;
  platform::Surface& s = *surface_;
  if (!m || Cmd.EditCmd == EditCommand::None) return;
  if (Cmd.PickMode == PickPhase::Lines) {
    if (Bands.WindowBandOn == 0) {
      // Both slots are cleared so that a nonzero value after the tests can only come from this
      // click.
      HitEntity[1] = 0;
      HitText[1] = 0;
      HitTestEntity(x, y, "DOWN");
      HitTestText(x, y, "DOWN");
      const i16 entity = HitEntity[1];
      const i16 text = HitText[1];
      if (entity == 0 && text == 0) {
        // The two layer commands need one picked item, so a click on empty ground is ignored
        // instead of opening a window.
        if (Cmd.EditCmd == EditCommand::HideOtherLayers || Cmd.EditCmd == EditCommand::HidePickedLayer) {
          Bands.WindowBandOn = 0;
          Cmd.CmdStep = 0;
          return;
        }
        Band& b = Bands.RubberBand;
        // Both corners start at one point, so the window begins empty. The pick offset is added to
        // x and taken from y, as in EditingMove and at the closing click: with an offset of 2, a
        // click at (100, 50) starts at (102, 48).
        b.X1 = b.X2 = x + View.PickOffset;
        b.Y1 = b.Y2 = y - View.PickOffset;
        // Under the Xor pen a box drawn a second time in the same place vanishes, and the window
        // band relies on this to erase itself.
        s.DrawMode = platform::PenMode::Xor;
        Bands.WindowBandOn = 1;
        Cmd.CmdStep = 1;
        if (Cmd.EditCmd >= EditCommand::Delete && Cmd.EditCmd <= EditCommand::Extend)
          Prompt("'" + QString::fromUtf8(CommandName(Cmd.EditCmd)) +
                 "'  データを選択して下さい。: もう一つのコーナーをを指示して下さい。");
        return;
      }
      if (Cmd.EditCmd == EditCommand::HideOtherLayers || Cmd.EditCmd == EditCommand::HidePickedLayer) {
        if (Cmd.EditCmd == EditCommand::HideOtherLayers)
          HideOtherLayers(entity, text);
        else HidePickedLayer(entity, text);
        return;
      }
      if (!Cad::SelectsItems(Cmd.EditCmd)) return;
      i16 pickedEntity = 0, pickedText = 0;
      const bool trimOrExtend = Cad::Checks.Trim || Cad::Checks.Extend;
      if (entity != 0) {
        // Slot 1 told whether anything was hit; slot 0 is the index that is marked and redrawn.
        std::string& mark = EntityFlags[HitEntity[0]];
        // Both "1" and "3" count as selected, so the click toggles. Under Trim an empty mark
        // becomes "3", and a second click on the same entity empties it again.
        if (mark != "1" && mark != "3") {
          mark = trimOrExtend ? "3" : "1";
          DrawEntity(HitEntity[0], Palette.ColorRoles[0], 1, "");
          DrawEntity(HitEntity[0], Palette.ColorRoles[1], 1, "点線");
          // Set only when the click selects. After a deselection it stays 0, so
          // ShowEntityProperties is not given the entity just released.
          pickedEntity = HitEntity[0];
        } else {
          mark.clear();
          // The reverse of selecting: the dotted line is drawn over in ColorRoles[0] before the
          // solid one returns in the entity's own colour.
          DrawEntity(HitEntity[0], Palette.ColorRoles[0], 1, "点線");
          DrawEntity(HitEntity[0], Entities[HitEntity[0]].Color, 1, "");
        }
        // Cleared only now, because the marking and drawing above still read slot 0.
        HitEntity[0] = HitEntity[1] = 0;
        Pointer.EntityHoverOn = 0;
      }
      if (text != 0) {
        std::string& mark = TextFlags[HitText[0]];
        if (mark != "1") {
          mark = "1";
          DrawTextOnCanvas(HitText[0], Palette.ColorRoles[0], 0, 1);
          DrawTextOnCanvas(HitText[0], Palette.ColorRoles[1], 2, 1);
          pickedText = HitText[0];
        } else {
          mark.clear();
          DrawTextOnCanvas(HitText[0], Palette.ColorRoles[0], 2, 1);
          DrawTextOnCanvas(HitText[0], Texts[HitText[0]].Color, 0, 1);
        }
        HitText[0] = HitText[1] = 0;
        Pointer.TextHoverOn = 0;
      }
      // The flags have changed, so the selection is counted anew before the prompt and the
      // property combos depend on it.
      CountSelection();
      const bool any = SelectionCount() > 0;
      Prompt(SelectionPrompt(false, any));
      if (Cmd.EditCmd == EditCommand::PropertyChange && any) {
        SetPropertyCombosEnabled(true);
        ShowEntityProperties(pickedEntity, pickedText);
      }
      return;
    }
    if (Cmd.CmdStep != 0) {
      Band& b = Bands.RubberBand;
      // Erases the band by drawing it again at its last position. This has to come before X2 and
      // Y2 take the new point and before the pen leaves Xor.
      s.Box(b.X1, b.Y1, b.X2, b.Y2, kPalette8);
      b.X2 = x + View.PickOffset;
      b.Y2 = y - View.PickOffset;
      s.DrawMode = platform::PenMode::Copy;
      Bands.WindowBandOn = 0;
      Cmd.CmdStep = 0;
      // The corners go in the order they were clicked and are not sorted, so X1 may be greater
      // than X2.
      SelectInWindow(b.X1, b.Y1, b.X2, b.Y2);
      CountSelection();
      const bool any = SelectionCount() > 0;
      Prompt(SelectionPrompt(true, any));
      if (Cmd.EditCmd == EditCommand::PropertyChange && any) SetPropertyCombosEnabled(true);
    }
    return;
  }
  if (Cmd.PickMode == PickPhase::Move) {
    Band& b = Bands.RubberBand;
    if (Cmd.CmdStep == 0) {
      // All three points start at the base point, so the first preview line has no length and
      // nothing old needs erasing.
      b.X1 = b.X2 = b.X3 = x;
      b.Y1 = b.Y2 = b.Y3 = y;
      s.DrawMode = platform::PenMode::Xor;
      // From here on EditingMove draws the preview.
      Bands.DragBandOn = 1;
      Cmd.CmdStep = 1;
      if (Cmd.EditCmd == EditCommand::Copy)
        Prompt("'複写'  複写先を指示して下さい。  [キャンセル(ESCキー)/(右クリック)");
      else if (Cmd.EditCmd == EditCommand::Move)
        Prompt("'移動'  移動先を指示して下さい。  [キャンセル(ESCキー)/(右クリック)");
      else if (Cmd.EditCmd == EditCommand::Rotate)
        Prompt("'回転'  参照する角度を指示して下さい。  [キャンセル(ESCキー)/(右クリック)");
      return;
    }
    // The result is drawn with the normal pen and AutoRedraw on, unlike the previews. The settings
    // for previews come back at the end of this branch if the command goes on.
    s.DrawMode = platform::PenMode::Copy;
    s.AutoRedraw = true;
    if (Cmd.EditCmd == EditCommand::Copy) {
      b.X2 = x, b.Y2 = y;
      CopySelection(b.X1, b.Y1, b.X2, b.Y2);
      // Copy keeps its base point and stays at step 1, so each further click places another copy.
      // With the base at (10, 10), clicks at (30, 10) and (50, 10) pass shifts of 20 and 40, both
      // measured from the base.
      b.X2 = b.X1, b.Y2 = b.Y1;
    } else if (Cmd.EditCmd == EditCommand::Move) {
      b.X2 = x, b.Y2 = y;
      MoveSelection(b.X1, b.Y1, b.X2, b.Y2);
      EndEditCommand();
    } else if (Cmd.EditCmd == EditCommand::Rotate && Cmd.CmdStep == 1) {
      b.X2 = x, b.Y2 = y;
      // The second click only fixes the reference direction. Clicks at (0, 0), (10, 0) and (0, 10)
      // reach RotateSelection as base, reference and new direction, in that order.
      Cmd.CmdStep = 2;
      Prompt("'回転'  方向を指示して下さい。  [キャンセル(ESCキー)/(右クリック)");
    } else if (Cmd.EditCmd == EditCommand::Rotate && Cmd.CmdStep == 2) {
      b.X3 = x, b.Y3 = y;
      RotateSelection(b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3);
      EndEditCommand();
      Bands.DragBandOn = 0;
      Cmd.CmdStep = 0;
      return;
    }
    // Copy, and Rotate waiting for its direction, are still running here; a command that has ended
    // must not have the preview pen set again.
    if (Cmd.EditCmd != EditCommand::None) {
      s.DrawMode = platform::PenMode::Xor;
      s.AutoRedraw = false;
    }
    return;
  }
  if (Cmd.PickMode == PickPhase::Object) {
    HitEntity[1] = 0;
    HitTestEntity(x, y, "DOWN");
    // A miss leaves the command waiting in the same phase.
    if (HitEntity[1] == 0) return;
    // Takes the hover highlight off by drawing the entity in its own colour, while the index still
    // names the entity that was hit.
    if (Pointer.EntityHoverOn) {
      s.AutoRedraw = false;
      DrawEntity(HitEntity[1], Entities[HitEntity[1]].Color, 0, "");
    }
    Pointer.EntityHoverOn = 0;
    // Nothing here changes the phase, so further entities can be clicked one after another. Extend
    // also hands over slot 2 of the hits.
    if (Cmd.EditCmd == EditCommand::Trim)
      TrimEntity(HitEntity[1], x, y);
    else if (Cmd.EditCmd == EditCommand::Extend)
      ExtendEntity(HitEntity[1], HitEntity[2], x, y);
    return;
  }
  if (Cmd.PickMode == PickPhase::Text) {
    HitEntity[1] = 0;
    HitText[1] = 0;
    HitTestText(x, y, "DOWN");
    if (HitText[1] == 0) return;
    // Kept in a local because the wait below lets other events run, and pointer moves can
    // overwrite the hit slots.
    const i16 picked = HitText[0];
    TextFlags[picked] = "1";
    Prompt("'文字変更'  文字列を入力して下さい。");
    // The name doubles as the wait flag: the loop below runs until it is empty or the command is
    // gone.
    Cmd.ActiveToolName = "frmFont";
    ShowTextBarForChange();
    // The bar unloads when it is done; another command or closing the drawing ends the wait too.
    QPointer<frmDraw> self(this);
    platform::PumpEventsUntil(
        [&self] { return Cmd.ActiveToolName.empty() || Cmd.EditCmd != EditCommand::TextChange || self.isNull(); });
    // The name is still set when something other than the bar ended the wait, so the bar is open
    // and has to be closed here.
    if (Cmd.ActiveToolName == "frmFont") CloseTextBarForChange();
    Cmd.ActiveToolName.clear();
    // The form may have been destroyed during the wait, so no member may be used before this test.
    if (self.isNull()) return;
    HitEntity[1] = 0;
    HitText[1] = 0;
    // The drawing may hold fewer texts after the wait, hence the check of the index.
    if (picked <= TextCount) TextFlags[picked].clear();
    // If another command took over, its own prompt must not be overwritten.
    if (Cmd.EditCmd == EditCommand::TextChange) Prompt("'文字変更'  変更する文字を選択して下さい。 ");
    SetCanvasCursor();
  }
}

// Runs in two independent parts. The first moves the selection window or, when none is open, does
// the hover test for the phase; the second redraws the drag preview once a base point is set.
void frmDraw::EditingMove(float x, float y) {
  using namespace Cad;
  platform::Surface& s = *surface_;
  Band& b = Bands.RubberBand;
  if (Bands.WindowBandOn) {
    // The first box erases the old band and the second draws the new one, so every move must leave
    // X2 and Y2 at the corner last drawn.
    s.Box(b.X1, b.Y1, b.X2, b.Y2, kPalette8);
    b.X2 = x + View.PickOffset;
    b.Y2 = y - View.PickOffset;
    s.Box(b.X1, b.Y1, b.X2, b.Y2, kPalette8);
  } else if (Cmd.PickMode == PickPhase::Lines || Cmd.PickMode == PickPhase::Object) {
    HitTestEntity(x, y, "MOVE");
    HitTestText(x, y, "MOVE");
  } else if (Cmd.PickMode == PickPhase::Text) {
    HitTestText(x, y, "MOVE");
  }
  if (Bands.DragBandOn) {
    constexpr std::uint32_t kPalette11 = Rgb(0, 255, 255);
    if (Cmd.EditCmd == EditCommand::Copy || Cmd.EditCmd == EditCommand::Move) {
      b.X2 = x, b.Y2 = y;
      // This preview is wiped and drawn afresh, where the window band is erased by drawing it
      // twice.
      s.Cls();
      s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
      DragPreviewMove(b.X1, b.Y1, b.X2, b.Y2);
      // The wipe also took any snap mark, so the mark and the hit are reset before snapping is
      // tried again.
      Pointer.SnapMarkOn = 0;
      HitEntity[1] = 0;
      // Snapping works on copies, so the band's end stays at the pointer.
      float sx = x, sy = y;
      SnapToObject(sx, sy, "MOVE");
    } else if (Cmd.EditCmd == EditCommand::Rotate) {
      if (Cmd.CmdStep == 1) {
        // Erases the line to the last position, then draws the one to the pointer. X2 and Y2 are
        // updated after both, as the next move needs them for erasing.
        s.Line(b.X1, b.Y1, b.X2, b.Y2, kPalette11);
        s.Line(b.X1, b.Y1, x, y, kPalette11);
        b.X2 = x, b.Y2 = y;
      } else if (Cmd.CmdStep == 2) {
        // The reference point in X2 and Y2 is fixed by now; only the third point follows the
        // pointer.
        b.X3 = x, b.Y3 = y;
        s.Cls();
        s.Line(b.X1, b.Y1, b.X3, b.Y3, kPalette11);
        DragPreviewRotate(b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3);
        Pointer.SnapMarkOn = 0;
        HitEntity[1] = 0;
        float sx = x, sy = y;
        SnapToObject(sx, sy, "MOVE");
      }
    }
  }
}
}  // namespace Tessaly
