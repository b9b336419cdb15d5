/*
 * Starts the drawing and editing commands and ties them to their menu items and toolbar buttons.
 * Two constant tables hold what differs between commands, and both a menu item and a toolbar key
 * lead through them to the same start function. That function ends whatever is running, marks the
 * new command's menu item and button, sets the shared command state in Cad::Cmd, and shows the
 * first prompt. The canvas clicks then carry the command on from that state. ConnectCommandMenus
 * needs a main form whose actions and toolbars exist.
 */
#include "tessaly/shell/command_menus.h"

#include <QAction>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/output/canvas.h"
#include "tessaly/engine/commands.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/module1.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace PickPhase = Cad::PickPhase;

namespace Cad {
// Declared here by hand, so the signature has to match the definition or the link fails.
void ShowNumericInput();
}

namespace {

using Cad::DrawCommand;
using Cad::EditCommand;

// A drawing command: its ToolbarLeft key and button and its menu item.
struct DrawCommandRow {
  DrawCommand cmd;
  const char* key;
  int button;
  // A pointer to member, so the table can be constant and exist before any main form does; it is
  // joined to a form as m->*item.
  QAction* frmMain::*item;
};
// The keys must equal the toolbar's button keys, because onButtonClick finds the command by
// comparing them.
const DrawCommandRow kDrawCommands[] = {
    {DrawCommand::Line, "直線", 1, &frmMain::mnuDrawLine},
    {DrawCommand::Rectangle, "矩形", 2, &frmMain::mnuDrawRectangle},
    {DrawCommand::Polyline, "連続線", 3, &frmMain::mnuDrawPolyline},
    {DrawCommand::Circle, "円", 4, &frmMain::mnuDrawCircle},
    {DrawCommand::Arc, "円弧", 5, &frmMain::mnuDrawArc},
    {DrawCommand::Ellipse, "楕円", 6, &frmMain::mnuDrawEllipse},
    {DrawCommand::DimensionLine, "寸法線", 7, &frmMain::mnuDrawDimLine},
    {DrawCommand::Dimension, "寸法", 8, &frmMain::mnuDrawDim},
    {DrawCommand::Arrow, "矢印", 9, &frmMain::mnuDrawArrow},
    {DrawCommand::Leader, "引出線", 10, &frmMain::mnuDrawdrawer},
    {DrawCommand::Text, "文字", 11, &frmMain::mnuDrawString},
};

// An editing command: its ToolbarRight key (its button is its number), its
// menu item and its first prompt.
struct EditCommandRow {
  EditCommand cmd;
  const char* key;
  QAction* frmMain::*item;
  const char* prompt;
};
// The button number is not stored, since StartEditCommand uses the command's own number for it.
// Keys must match those of ToolbarRight.
const EditCommandRow kEditCommands[] = {
    {EditCommand::Delete, "削除", &frmMain::mnuMmodiDelete, "'削除'  データを選択して下さい。 [消去(右クリック)]"},
    {EditCommand::Copy, "複写", &frmMain::mnuMmodiCopy, "'複写'  データを選択して下さい。 [選択終了(右クリック)]"},
    {EditCommand::Move, "移動", &frmMain::mnuModifiMove, "'移動'  データを選択して下さい。 [選択終了(右クリック)]"},
    {EditCommand::Rotate, "回転", &frmMain::mnuModifiRectangle,
     "'回転'  データを選択して下さい。 [選択終了(右クリック)]"},
    {EditCommand::Trim, "切り取り", &frmMain::mnuModifiTrim,
     "'切り取り'  データを選択して下さい。 [選択終了(右クリック)]"},
    {EditCommand::Extend, "延長", &frmMain::mnuModifiExtend, "'延長'  データを選択して下さい。 [選択終了(右クリック)]"},
    {EditCommand::TextChange, "文字変更", &frmMain::mnuModifiFchange, "'文字変更'  変更する文字を選択して下さい。 "},
    {EditCommand::PropertyChange, "プロパティ変更", &frmMain::mnuModifiPropChange,
     "'プロパティ変更'  変更するデータを選択して下さい。 "},
};

// A linear search shared by both tables. The result points into the constant table, so it stays
// valid, and it is null for a command without a row.
template <class Row, class Code, std::size_t N>
const Row* Find(const Row (&rows)[N], Code cmd) {
  for (const Row& r : rows)
    if (r.cmd == cmd) return &r;
  return nullptr;
}

}  // namespace

// Everything that can refuse the start is tested before any state changes, so an unknown command
// leaves the running one alone. The old command is ended before the new one is marked, so that its
// clean-up does not fall on the new one.
void StartDrawCommand(DrawCommand drawCmd) {
  frmMain* m = MainForm;
  if (!m || !DrawForm) return;
  const DrawCommandRow* c = Find(kDrawCommands, drawCmd);
  if (!c) return;
  Cad::LeavePanMode();
  if (Cad::Cmd.EditCmd != EditCommand::None) {
    // The selection belongs to the editing command and is released before that command ends.
    Cad::ClearSelection();
    Cad::EndEditCommand();
  }
  if (Cad::Cmd.DrawCmd != DrawCommand::None) Cad::EndDrawCommand();
  Cad::ResetViewModeUI();
  Cad::ReleaseViewButton();
  // Entities count from 1, so EntityCount is the last index in use and the polyline's own segments
  // come after it. With 12 entities PolyStart is 12, and the first segment becomes 13.
  if (drawCmd == DrawCommand::Polyline) Cad::Cmd.PolyStart = Cad::EntityCount;
  (m->*c->item)->setChecked(true);
  if (drawCmd == DrawCommand::Text) Cad::BeginTextCommand();
  else Cad::BeginDrawCommand();
  Cad::Cmd.DrawCmd = drawCmd;
  Cad::SetCanvasCursor();
  Cad::ShowCommandFields();
  // Arrow and leader are left out and keep the property combos as they are.
  if (drawCmd != DrawCommand::Arrow && drawCmd != DrawCommand::Leader) Cad::EnablePropertyCombos(false);
  m->ToolbarLeft->SetPressed(c->button, true);
  // Only these three commands turn on the pop-up item that opens the numeric input.
  if (drawCmd == DrawCommand::Line || drawCmd == DrawCommand::Rectangle || drawCmd == DrawCommand::Circle)
    m->mnuPicNum->setEnabled(true);
  m->lblMsg->setText(QString::fromStdString(Cad::DrawPrompt(drawCmd, 0)));
}

// Follows the same order as StartDrawCommand, then sets the phase that EditingLeftClick and
// EditingRightClick work from.
void StartEditCommand(EditCommand editCmd) {
  frmMain* m = MainForm;
  const EditCommandRow* c = Find(kEditCommands, editCmd);
  if (!m || !DrawForm || !c) return;
  Cad::LeavePanMode();
  if (Cad::Cmd.DrawCmd != DrawCommand::None) Cad::EndDrawCommand();
  if (Cad::Cmd.EditCmd != EditCommand::None) {
    Cad::ClearSelection();
    Cad::EndEditCommand();
  }
  Cad::ResetViewModeUI();
  Cad::ReleaseViewButton();
  // Trim and property change start from an empty selection even when no editing command was
  // running before.
  if (editCmd == EditCommand::Trim || editCmd == EditCommand::PropertyChange) Cad::ClearSelection();
  (m->*c->item)->setChecked(true);
  if (editCmd == EditCommand::Trim) Cad::SetModeChecked(Cad::MenuItem::ModifiTrim, true);
  if (editCmd == EditCommand::Extend) Cad::SetModeChecked(Cad::MenuItem::ModifiExtend, true);
  m->ToolbarRight->SetPressed(static_cast<int>(editCmd), true);
  Cad::BeginEditCommand();
  Cad::Cmd.EditCmd = editCmd;
  // Text change goes straight to picking a text; the others begin by collecting a selection.
  Cad::Cmd.PickMode = editCmd == EditCommand::TextChange ? PickPhase::Text : PickPhase::Lines;
  Cad::SetCanvasCursor();
  Cad::ShowCommandFields();
  if (editCmd == EditCommand::PropertyChange) {
    // The combos stay off until the first item is selected, when EditingLeftClick turns them on.
    Cad::SetPropertyCombosEnabled(false);
    Cad::Changes = Cad::ChangeFlags{};  // the command has just cleared PropChanged
  }
  m->lblMsg->setText(QString::fromUtf8(c->prompt));
}

// Call it once for a form, since a second call would connect each action again and start every
// command twice. The form is the context object of the connections, so they end with it.
void ConnectCommandMenus(frmMain* m) {
  for (const DrawCommandRow& d : kDrawCommands) {
    // Copied into the lambda by value, so the handler does not depend on the loop variable.
    const DrawCommand cmd = d.cmd;
    QObject::connect(m->*d.item, &QAction::triggered, m, [cmd] { StartDrawCommand(cmd); });
  }
  for (const EditCommandRow& e : kEditCommands) {
    const EditCommand cmd = e.cmd;
    QObject::connect(m->*e.item, &QAction::triggered, m, [cmd] { StartEditCommand(cmd); });
  }
  // The button is found by its key and its position is ignored; a key without a row does nothing.
  m->ToolbarLeft->onButtonClick = [](const QString& key, int) {
    for (const DrawCommandRow& d : kDrawCommands)
      if (key == QString::fromUtf8(d.key)) StartDrawCommand(d.cmd);
  };
  m->ToolbarRight->onButtonClick = [](const QString& key, int) {
    for (const EditCommandRow& e : kEditCommands)
      if (key == QString::fromUtf8(e.key)) StartEditCommand(e.cmd);
  };
  // One handler serves both toolbars, so the band is erased as soon as the pointer passes over
  // either of them.
  auto eraseBand = [] { Cad::EraseRubberBand(); };
  m->ToolbarLeft->onMouseMove = eraseBand;
  m->ToolbarRight->onMouseMove = eraseBand;
  QObject::connect(m->mnuPicCancel, &QAction::triggered, m, [] { Cad::EndDrawCommand(); });
  QObject::connect(m->mnuPicClose, &QAction::triggered, m, [] { Cad::ClosePolyline(); });
  QObject::connect(m->mnuPicStop, &QAction::triggered, m, [] { Cad::StopPolyline(); });
  QObject::connect(m->mnuPicUndo, &QAction::triggered, m, [] { Cad::UndoLastPoint(); });
  QObject::connect(m->mnuPicNum, &QAction::triggered, m, [] { Cad::ShowNumericInput(); });
}
}  // namespace Tessaly
