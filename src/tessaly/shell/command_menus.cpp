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

namespace Cad {
void ShowNumericInput();
}

namespace {

struct DrawCommand {
  int cmd;
  const char* key;  // the ToolbarLeft key
  int button;
};
const DrawCommand kDrawCommands[] = {{1, "直線", 1},   {2, "矩形", 2},     {3, "連続線", 3}, {4, "円", 4},
                                     {5, "円弧", 5},   {6, "楕円", 6},     {7, "寸法線", 7}, {8, "寸法", 8},
                                     {9, "矢印", 9},   {11, "引出線", 10}, {10, "文字", 11}};

struct EditCommand {
  int cmd;
  const char* key;
  const char* prompt;
};
const EditCommand kEditCommands[] = {
    {1, "削除", "'削除'  データを選択して下さい。 [消去(右クリック)]"},
    {2, "複写", "'複写'  データを選択して下さい。 [選択終了(右クリック)]"},
    {3, "移動", "'移動'  データを選択して下さい。 [選択終了(右クリック)]"},
    {4, "回転", "'回転'  データを選択して下さい。 [選択終了(右クリック)]"},
    {5, "切り取り", "'切り取り'  データを選択して下さい。 [選択終了(右クリック)]"},
    {6, "延長", "'延長'  データを選択して下さい。 [選択終了(右クリック)]"},
    {7, "文字変更", "'文字変更'  変更する文字を選択して下さい。 "},
    {8, "プロパティ変更", "'プロパティ変更'  変更するデータを選択して下さい。 "},
};

QAction* DrawItem(frmMain* m, int cmd) {
  QAction* items[] = {nullptr,           m->mnuDrawLine,   m->mnuDrawRectangle, m->mnuDrawPolyline,
                      m->mnuDrawCircle,  m->mnuDrawArc,    m->mnuDrawEllipse,   m->mnuDrawDimLine,
                      m->mnuDrawDim,     m->mnuDrawArrow,  m->mnuDrawString,    m->mnuDrawdrawer};
  return cmd >= 1 && cmd <= 11 ? items[cmd] : nullptr;
}

QAction* EditItem(frmMain* m, int cmd) {
  QAction* items[] = {nullptr,         m->mnuMmodiDelete,  m->mnuMmodiCopy,      m->mnuModifiMove,
                      m->mnuModifiRectangle, m->mnuModifiTrim, m->mnuModifiExtend, m->mnuModifiFchange,
                      m->mnuModifiPropChange};
  return cmd >= 1 && cmd <= 8 ? items[cmd] : nullptr;
}

}  // namespace

void StartDrawCommand(int drawCmd) {
  frmMain* m = MainForm;
  if (!m || !DrawForm) return;
  const DrawCommand* c = nullptr;
  for (const DrawCommand& d : kDrawCommands)
    if (d.cmd == drawCmd) c = &d;
  if (!c) return;
  Cad::LeavePanMode();
  if (EditCmd != 0) {
    Cad::ClearSelection();
    Cad::EndEditCommand();
  }
  if (DrawCmd != 0) Cad::EndDrawCommand();
  Cad::ResetViewModeUI();
  Cad::ReleaseViewButton();
  if (drawCmd == 3) Cad::PolyStart = Cad::EntityCount;
  DrawItem(m, drawCmd)->setChecked(true);
  if (drawCmd == 10) Cad::BeginTextCommand();
  else Cad::BeginDrawCommand();
  DrawCmd = static_cast<i16>(drawCmd);
  Cad::SetCanvasCursor();
  Cad::ShowCommandFields();
  if (drawCmd != 9 && drawCmd != 11) Cad::EnablePropertyCombos(false);
  m->ToolbarLeft->SetPressed(c->button, true);
  if (drawCmd == 1 || drawCmd == 2 || drawCmd == 4) m->mnuPicNum->setEnabled(true);
  m->lblMsg->setText(QString::fromStdString(Cad::DrawPrompt(drawCmd, 0)));
}

void StartEditCommand(int editCmd) {
  frmMain* m = MainForm;
  if (!m || !DrawForm || editCmd < 1 || editCmd > 8) return;
  const EditCommand& c = kEditCommands[editCmd - 1];
  Cad::LeavePanMode();
  if (DrawCmd != 0) Cad::EndDrawCommand();
  if (EditCmd != 0) {
    Cad::ClearSelection();
    Cad::EndEditCommand();
  }
  Cad::ResetViewModeUI();
  Cad::ReleaseViewButton();
  if (editCmd == 5 || editCmd == 8) Cad::ClearSelection();
  EditItem(m, editCmd)->setChecked(true);
  m->ToolbarRight->SetPressed(editCmd, true);
  Cad::BeginEditCommand();
  EditCmd = static_cast<i16>(editCmd);
  PickMode = editCmd == 7 ? "文字の選択" : "線の検索";
  Cad::SetCanvasCursor();
  Cad::ShowCommandFields();
  if (editCmd == 8) {
    Cad::SetPropertyCombosEnabled(false);
    Cad::LayerChanged = Cad::ColorChanged = Cad::LineTypeChanged = Cad::WidthChanged = 0;
  }
  m->lblMsg->setText(QString::fromUtf8(c.prompt));
}

void ConnectCommandMenus(frmMain* m) {
  for (const DrawCommand& d : kDrawCommands) {
    const int cmd = d.cmd;
    QObject::connect(DrawItem(m, cmd), &QAction::triggered, m, [cmd] { StartDrawCommand(cmd); });
  }
  for (const EditCommand& e : kEditCommands) {
    const int cmd = e.cmd;
    QObject::connect(EditItem(m, cmd), &QAction::triggered, m, [cmd] { StartEditCommand(cmd); });
  }
  m->ToolbarLeft->onButtonClick = [](const QString& key, int) {
    for (const DrawCommand& d : kDrawCommands)
      if (key == QString::fromUtf8(d.key)) StartDrawCommand(d.cmd);
  };
  m->ToolbarRight->onButtonClick = [](const QString& key, int) {
    for (const EditCommand& e : kEditCommands)
      if (key == QString::fromUtf8(e.key)) StartEditCommand(e.cmd);
  };
  auto eraseBand = [] { Cad::EraseRubberBand(); };
  m->ToolbarLeft->onMouseMove = eraseBand;
  m->ToolbarRight->onMouseMove = eraseBand;
  QObject::connect(m->mnuPicCancel, &QAction::triggered, m, [] { Cad::EndDrawCommand(); });
  QObject::connect(m->mnuPicClose, &QAction::triggered, m, [] { Cad::ClosePolyline(); });
  QObject::connect(m->mnuPicStop, &QAction::triggered, m, [] { Cad::StopPolyline(); });
  QObject::connect(m->mnuPicUndo, &QAction::triggered, m, [] { Cad::UndoLastPoint(); });
  QObject::connect(m->mnuPicNum, &QAction::triggered, m, [] { Cad::ShowNumericInput(); });
}
