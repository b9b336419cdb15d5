// The drawing window: new drawing, the open and closed states of the main
// window, the close question and the keys.
#include <gtest/gtest.h>

#include <QMdiSubWindow>

#include "editor_fixture.h"
#include "tessaly/shell/file_commands.h"
#include "platform/message_box.h"

namespace Tessaly {
namespace {

using DrawWindowTest = EditorTest;

// Every control row of the open/closed table: enabled when a drawing is open?
void ExpectDrawingState(bool open) {
  frmMain* m = MainForm;
  // Each check compares with the argument instead of expecting true, so the same table serves both
  // states. The object name goes into the failure text because a loop would otherwise not tell
  // which control was wrong.
  for (QWidget* w : std::initializer_list<QWidget*>{m->cmdLyrShow, m->cmbLayer, m->ImgCmbColor, m->ImgCmbLtype,
                                                    m->ImgCmbLwith, m->cmdGrid, m->cmdSnap, m->cmdCross,
                                                    m->ToolbarLeft, m->ToolbarRight})
    EXPECT_EQ(w->isEnabled(), open) << w->objectName().toStdString();
  // These run against the rest of the table: a drawing is started or opened while none is open, so
  // they go dark once one is.
  for (QAction* a : {m->mnuFileNew, m->mnuFileOpen, m->mnuFileOpenDxf})
    EXPECT_EQ(a->isEnabled(), !open) << a->objectName().toStdString();
  for (QAction* a : {m->mnuFileClose, m->mnuFileSave, m->mnuFileSaveAs, m->mnuFileSaveOut, m->mnuFileObjOut,
                     m->mnuFileSaveDxf, m->mnuFilePrint, m->mnuEditCopy, m->mnuViewZoom, m->mnuViewZukeiDraw,
                     m->mnuViewLyrOff2, m->mnuToolHelon, m->mnuDrawLine, m->mnuDrawString, m->mnuMmodiDelete,
                     m->mnuModifiPropChange})
    EXPECT_EQ(a->isEnabled(), open) << a->objectName().toStdString();
  // The previous view must be unavailable without a drawing. With one open it depends on the view
  // history, so this line accepts either state then.
  EXPECT_FALSE(m->mnuViewBefore->isEnabled() && !open);
  EXPECT_TRUE(m->mnuToolDekigata->isEnabled());
  EXPECT_TRUE(m->mnuToolKozou->isEnabled());
  // Positions 1 and 2 are inverted like the new and open menu items, while 14 and 15 below stay
  // enabled in both states.
  EXPECT_EQ(m->tbToolBar->ButtonEnabled(1), !open);
  EXPECT_EQ(m->tbToolBar->ButtonEnabled(2), !open);
  for (int pos : {3, 5, 6, 9, 13, 22, 28, 35}) EXPECT_EQ(m->tbToolBar->ButtonEnabled(pos), open) << pos;
  EXPECT_TRUE(m->tbToolBar->ButtonEnabled(14));
  EXPECT_TRUE(m->tbToolBar->ButtonEnabled(15));
  for (int pos : {1, 11}) EXPECT_EQ(m->ToolbarLeft->ButtonEnabled(pos), open) << pos;
  for (int pos : {1, 8}) EXPECT_EQ(m->ToolbarRight->ButtonEnabled(pos), open) << pos;
  EXPECT_EQ(m->DrawingOpen(), open);
}

TEST_F(DrawWindowTest, NewGivesAMaximisedEmptyPaperAndTheOpenState) {
  // A path is planted first, so that the empty setting checked after FileNew proves it was cleared
  // and not merely never set.
  platform::SaveSetting("Settings", "SavePath", "/somewhere/");
  ExpectDrawingState(false);
  FileNew();
  ASSERT_NE(DrawForm, nullptr);
  EXPECT_EQ(DrawForm->Caption(), "Draw1.kzc");
  EXPECT_TRUE(DrawForm->subWindow()->isMaximized());
  EXPECT_EQ(platform::GetSetting("Settings", "SavePath"), "");
  ExpectDrawingState(true);
  // The view set for the new drawing is its first view change: the previous
  // view is available and is that same view.
  EXPECT_TRUE(MainForm->tbToolBar->ButtonEnabled(29));
  EXPECT_TRUE(MainForm->mnuViewBefore->isEnabled());
  // A3 at 1/100: the paper outline is 42000 x 29700 world units.
  EXPECT_FLOAT_EQ(Cad::ViewRects[1].X2, 42000.0f);
  EXPECT_FLOAT_EQ(Cad::ViewRects[1].Y2, 29700.0f);
  // The current view starts at the paper's lower left corner, the world origin.
  EXPECT_FLOAT_EQ(Cad::ViewRects[5].X1, 0.0f);
  EXPECT_FLOAT_EQ(Cad::ViewRects[5].Y1, 0.0f);

  // Calling the switch twice with the same value changes nothing.
  DrawForm->EnableDrawingUI(true);
  ExpectDrawingState(true);

  FileClose();
  EXPECT_EQ(DrawForm, nullptr);
  ExpectDrawingState(false);
  // Closing must empty the store as well as remove the window.
  EXPECT_EQ(Cad::EntityCount, 0);
}

TEST_F(DrawWindowTest, CloseAsksOnlyForAModifiedDrawingWithTheBareFileName) {
  FileNew();
  FileClose();  // unchanged: no question
  EXPECT_TRUE(env.boxes->shown.empty());
  EXPECT_EQ(DrawForm, nullptr);

  FileNew();
  // The caption carries a full path here, while the expected question holds just "site.kzc".
  DrawForm->SetCaption(env.file("図面/site.kzc"));
  // The count is set without adding records; it serves as a marker that Cancel must keep and No
  // must reset.
  Cad::EntityCount = 3;
  Cad::Modified = -1;
  // The answer is queued before FileClose because the question is asked inside that call. Cancel
  // must leave window, count and modified flag (-1) as they were.
  env.boxes->Expect("site.kzc が変更されています、保存しますか．", platform::mb::Cancel, "Tessaly");
  FileClose();
  ASSERT_NE(DrawForm, nullptr);
  EXPECT_EQ(Cad::EntityCount, 3);
  EXPECT_EQ(Cad::Modified, -1);

  // No discards the changes: the same drawing now closes and both values return to 0.
  env.boxes->Expect("site.kzc が変更されています、保存しますか．", platform::mb::No, "Tessaly");
  FileClose();
  EXPECT_EQ(DrawForm, nullptr);
  EXPECT_EQ(Cad::EntityCount, 0);
  EXPECT_EQ(Cad::Modified, 0);
}

TEST_F(DrawWindowTest, YesWithoutAFileAsksForANameAndCancellingKeepsTheWindow) {
  FileNew();
  Cad::Modified = -1;
  // "Draw1.kzc" has no file behind it yet, so Yes leads on to Save As. Cancelling there has to
  // cancel the close too, or the unsaved drawing would be lost.
  env.boxes->Expect("Draw1.kzc が変更されています、保存しますか．", platform::mb::Yes, "Tessaly");
  env.dialogs->Answer("");  // Save As cancelled
  FileClose();
  ASSERT_NE(DrawForm, nullptr);
  EXPECT_EQ(Cad::Modified, -1);
  ASSERT_EQ(env.dialogs->requests.size(), 1u);
  EXPECT_EQ(env.dialogs->requests[0].title, "名前を付けて保存");
}

TEST_F(DrawWindowTest, ExitIsStoppedByCancelAtTheCloseQuestion) {
  FileNew();
  Cad::Modified = -1;
  env.boxes->Expect("Draw1.kzc が変更されています、保存しますか．", platform::mb::Cancel, "Tessaly");
  // Closing the main window passes through the drawing's question, and its Cancel makes close()
  // return false with no quit requested.
  EXPECT_FALSE(MainForm->close());
  EXPECT_FALSE(platform::QuitRequested());
  EXPECT_NE(DrawForm, nullptr);
}

TEST_F(DrawWindowTest, KeysThatHaveNothingToDoAreHarmless) {
  FileNew();
  // With no command running, Esc (27), Enter (13), C (67), D (68) and U (85) have nothing to end,
  // close, stop or undo.
  for (int key : {27, 13, 46, 67, 68, 85, 65}) DrawForm->Form_KeyDown(key);
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::None);
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::None);
  EXPECT_EQ(DrawForm->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace Tessaly
