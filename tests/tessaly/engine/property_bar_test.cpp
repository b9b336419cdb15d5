// The property bar's handlers: paper size and scale with their start index,
// the layer, colour, line-type and width combos feeding the current values
// and the property change, typed keys, the layer button and the mode buttons.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include "edit_canvas_fixture.h"
#include "tessaly/shell/property_bar.h"
#include "tessaly/engine/property_combos.h"
#include "platform/settings.h"

namespace Tessaly {
namespace {

// Drives the property bar's handlers on the main form and reads the outcome from the Cad globals,
// the saved settings, the widgets and the canvas pixels. The flags hold -1 for on and 0 for off.
// List indexes count from 0, image combo items and layers from 1.
class PropertyBarTest : public EditCanvasTest {
 protected:
  // The form's focusWidget() names the child that has or would get the focus, so this works even
  // when the test window is not the active one.
  bool CanvasHasFocus() { return MainForm->focusWidget() == DrawForm; }
  // A user's choice of item (1-based) in an image combo.
  static void Choose(platform::ImageCombo* combo, int item) {
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
    // signal is sent by hand. It goes out even when the item was already the current one.
    combo->setCurrentIndex(item - 1);
    emit combo->activated(item - 1);
  }
};

TEST_F(PropertyBarTest, PaperAndScaleActOnlyWhenReadyAndTheIndexChanged) {
  frmMain* m = MainForm;
  const ViewRect sentinel{1, 2, 3, 4};
  // An outline starts at 0, 0, so finding 1, 2, 3, 4 again proves that the handler did not touch
  // it.
  Cad::ViewRects[1] = sentinel;
  m->FormReady = 0;
  m->cmbScale->SetListIndex(0);
  ExpectRect(Cad::ViewRects[1], 1, 2, 3, 4);

  m->FormReady = -1;
  m->cmbScale->setFocus();
  // Stores the index the combo has on entry. The choices below are compared with it, so it has to
  // run before them.
  cmbScale_GotFocus();
  EXPECT_EQ(m->ComboStartIndex, 0);
  m->cmbScale->SetListIndex(0);  // the index it had: nothing
  ExpectRect(Cad::ViewRects[1], 1, 2, 3, 4);

  Cad::Modified = 0;
  // A3 is 420 x 297 mm, so the outline is 420 * 20 = 8400 by 297 * 20 = 5940. The start index
  // moves on to 1, and Modified stays 0 because a new scale is no edit of the drawing.
  m->cmbScale->SetListIndex(1);  // 1/20 on A3
  ExpectRect(Cad::ViewRects[1], 0, 0, 8400, 5940);
  EXPECT_EQ(m->ComboStartIndex, 1);
  EXPECT_NEAR(Cad::ViewRects[5].Y2, 5940, 1);  // the view shows the new paper
  EXPECT_EQ(Cad::Modified, 0);
  EXPECT_TRUE(CanvasHasFocus());

  m->cmbPaperSize->setFocus();
  cmbPaperSize_GotFocus();
  // A4 upright is 210 x 297 mm; the scale is still 1/20, which gives 4200 x 5940.
  m->cmbPaperSize->SetListIndex(5);  // A4 縦
  ExpectRect(Cad::ViewRects[1], 0, 0, 4200, 5940);

  // With no drawing open only the outline follows.
  Cad::Modified = 0;
  DrawForm->CloseDrawing();
  ASSERT_EQ(DrawForm, nullptr);
  // DrawForm is null now, so the handler has no view to fit and no canvas to focus. The outline is
  // 210 * 50 = 10500 by 297 * 50 = 14850.
  m->cmbScale->SetListIndex(4);  // 1/50
  ExpectRect(Cad::ViewRects[1], 0, 0, 10500, 14850);
}

TEST_F(PropertyBarTest, TheCombosSetTheCurrentValuesAndWriteTheColourOnAUsersChoiceOnly) {
  frmMain* m = MainForm;
  platform::SaveSetting("Scale", "Color", "白/黒");
  m->ImgCmbColor->SelectItem(3);  // by code: no handler
  EXPECT_EQ(platform::GetSetting("Scale", "Color"), "白/黒");

  m->ImgCmbColor->setFocus();
  // Item 8 gives colour 9: number 8 is the background colour and has no item, so items from 8 on
  // lie one below their colour number.
  Choose(m->ImgCmbColor, 8);
  EXPECT_EQ(platform::GetSetting("Scale", "Color"), "牡丹");
  EXPECT_EQ(Cad::CurColor, 9);
  EXPECT_TRUE(CanvasHasFocus());

  const char* const types[] = {"実線", "鎖線", "点線", "一点鎖線", "二点鎖線"};
  // Counts down so that the loop ends on item 1 and leaves line type 0, the value the unknown text
  // below starts from.
  for (int item = 5; item >= 1; --item) {
    SCOPED_TRACE(types[item - 1]);
    m->ImgCmbLtype->setFocus();
    Choose(m->ImgCmbLtype, item);
    EXPECT_EQ(Cad::CurLineType, item - 1);
    EXPECT_TRUE(CanvasHasFocus());
  }
  // A width equals its item number. Ending on 3 leaves the width that the new entity is checked
  // for.
  for (int item : {3, 2, 1, 3}) {
    Choose(m->ImgCmbLwith, item);
    EXPECT_EQ(Cad::CurLineWidth, item);
  }
  // A text outside the list leaves the value.
  m->ImgCmbLtype->setItemText(0, "波線");
  Choose(m->ImgCmbLtype, 1);
  EXPECT_EQ(Cad::CurLineType, 0);
  // Type 0 is also what item 1 normally gives, so the first choice alone could not show that the
  // text was ignored. Starting from 4 does.
  Cad::CurLineType = 4;
  Choose(m->ImgCmbLtype, 1);
  EXPECT_EQ(Cad::CurLineType, 4);

  // New entities take what the combos set.
  Cad::AddEntity(EntityKind::Line, Cad::CurrentProperties(), 0, 0, 50, 0, 0, 0);
  // Entities count from 1, so EntityCount is the index of the newest one.
  EXPECT_EQ(Cad::Entities[Cad::EntityCount].Color, 9);
  EXPECT_EQ(Cad::Entities[Cad::EntityCount].LineType, 4);
  EXPECT_EQ(Cad::Entities[Cad::EntityCount].LineWidth, 3);
}

TEST_F(PropertyBarTest, DuringThePropertyChangeAChoiceCountsOnlyWithASelection) {
  frmMain* m = MainForm;
  Cad::Cmd.EditCmd = Cad::EditCommand::PropertyChange;
  const QString plain = "'プロパティ変更'  変更するデータを選択して下さい。 ";
  const QString run = "'プロパティ変更'  変更するデータを選択して下さい。[実行:Entreキー/右クリック] ";
  const QString confirm = "'プロパティ変更'  変更するデータを選択して下さい。[確定:Entreキー/右クリック] ";

  Cad::Ui().SetSelectionCount(0);
  // Both flags start set, so the check shows that a choice without a selection clears them and
  // does not merely leave them alone.
  Cad::Changes.ColorChanged = Cad::Changes.PropChanged = -1;
  Choose(m->ImgCmbColor, 2);
  EXPECT_EQ(m->lblMsg->text(), plain);
  EXPECT_EQ(Cad::Changes.ColorChanged, 0);
  EXPECT_EQ(Cad::Changes.PropChanged, 0);

  Cad::Ui().SetSelectionCount(2);
  // The layer row needs no Choose(), as SetListIndex() runs that combo's handler itself. The
  // colour row expects the prompt with 確定, the other three the one with 実行.
  const struct {
    std::function<void()> choose;
    i16* flag;
    const QString* prompt;
  } cases[] = {
      {[m] { Choose(m->ImgCmbColor, 3); }, &Cad::Changes.ColorChanged, &confirm},
      {[m] { Choose(m->ImgCmbLtype, 2); }, &Cad::Changes.LineTypeChanged, &run},
      {[m] { Choose(m->ImgCmbLwith, 2); }, &Cad::Changes.WidthChanged, &run},
      {[m] { m->cmbLayer->SetListIndex(1); }, &Cad::Changes.LayerChanged, &run},
  };
  for (const auto& c : cases) {
    *c.flag = Cad::Changes.PropChanged = 0;
    // Flags and prompt are blanked for each row, otherwise the values from the row before would
    // pass the checks.
    m->lblMsg->setText(QString());
    c.choose();
    EXPECT_EQ(*c.flag, -1);
    EXPECT_EQ(Cad::Changes.PropChanged, -1);
    EXPECT_EQ(m->lblMsg->text(), *c.prompt);
    EXPECT_TRUE(CanvasHasFocus());
  }
  // Outside the property change a choice marks nothing.
  Cad::Cmd.EditCmd = Cad::EditCommand::None;
  Cad::Changes.WidthChanged = Cad::Changes.PropChanged = 0;
  Choose(m->ImgCmbLwith, 3);
  EXPECT_EQ(Cad::Changes.WidthChanged, 0);
  EXPECT_EQ(Cad::Changes.PropChanged, 0);
}

TEST_F(PropertyBarTest, TypedCharactersNeverReachTheImageCombos) {
  frmMain* m = MainForm;
  platform::SaveSetting("Scale", "Color", "白/黒");
  m->ImgCmbColor->SelectItem(1);
  m->ImgCmbColor->setFocus();
  // An event with text but no key code, as a composed character arrives. A plain combo box would
  // search its list for an entry starting with it.
  QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, "赤");
  QApplication::sendEvent(m->ImgCmbColor, &typed);
  QTest::keyClick(m->ImgCmbColor, Qt::Key_A);
  EXPECT_EQ(m->ImgCmbColor->SelectedItem(), 1);
  EXPECT_EQ(platform::GetSetting("Scale", "Color"), "白/黒");
  EXPECT_TRUE(CanvasHasFocus());
  // Keys without a character still move through the list.
  QTest::keyClick(m->ImgCmbColor, Qt::Key_Down);
  // The key was sent to the combo itself, so it moved from item 1 to 2 although the canvas had
  // taken the focus.
  EXPECT_EQ(m->ImgCmbColor->SelectedItem(), 2);
}

TEST_F(PropertyBarTest, TheLayerButtonFlipsTheLayerAndRedrawsOnlyWhenItIsInUse) {
  frmMain* m = MainForm;
  AddTestEntity(EntityKind::Line, 20, 50, 180, 50);  // layer 1, "0" stored padded
  Cad::Entities[1].LayerName = "0";
  Cad::RedrawAll();
  // List index 0 is Layers[1]; further down, index 2 is Layers[3].
  m->cmbLayer->SetListIndex(0);
  cmdLyrShow_Click();
  EXPECT_EQ(Cad::Layers[1].Visible, 0);
  EXPECT_FALSE(m->cmdLyrShow->property("layerVisible").toBool());
  EXPECT_EQ(surface().Point(100, 50), kWhite);
  cmdLyrShow_Click();
  EXPECT_EQ(Cad::Layers[1].Visible, -1);
  EXPECT_EQ(surface().Point(100, 50), kRed);

  // A layer no item uses: the flag and the picture change, nothing is redrawn.
  surface().AutoRedraw = true;
  surface().Line(20, 20, 180, 20, kRed);  // not in the store: a redraw would take it off
  m->cmbLayer->SetListIndex(2);
  cmdLyrShow_Click();
  EXPECT_EQ(Cad::Layers[3].Visible, 0);
  EXPECT_FALSE(m->cmdLyrShow->property("layerVisible").toBool());
  EXPECT_EQ(surface().Point(100, 20), kRed);
  // The button takes the focus first, so the check shows that releasing the mouse hands it back to
  // the canvas.
  m->cmdLyrShow->setFocus();
  cmdLyrShow_MouseUp();
  EXPECT_TRUE(CanvasHasFocus());
}

TEST_F(PropertyBarTest, GridTakesTheBandOffDrawsTheGridAndTheModesFlip) {
  frmMain* m = MainForm;
  Cad::Mode.GridX = Cad::Mode.GridY = 10;
  Cad::Mode.GridMode = Cad::Mode.SnapMode = Cad::Mode.CrossMode = 0;
  // A line band on screen while a line is drawn.
  Cad::Cmd.DrawCmd = Cad::DrawCommand::Line;
  Cad::Bands.LineBandOn = 1;
  // The values are start x, y and end x, y, then two unused here. They match the line painted
  // below, which stands for the band that the click has to remove.
  Cad::Bands.RubberBand = {15, 15, 95, 15, 0, 0};
  surface().AutoRedraw = false;
  surface().DrawMode = 7;
  surface().Line(15, 15, 95, 15, Cad::Rgb(0, 255, 255));
  // Without a visible band the white pixel expected after the click would prove nothing.
  ASSERT_NE(surface().Point(55, 15), kWhite);

  m->cmdGrid->click();
  // Halfway along the band, and with y = 15 off the grid of 10, so a grid point cannot colour it.
  EXPECT_EQ(surface().Point(55, 15), kWhite);
  EXPECT_EQ(Cad::Bands.LineBandOn, 1);
  // The band's end falls back to its start at (15, 15) while the band itself stays on, so the line
  // being drawn can go on.
  EXPECT_FLOAT_EQ(Cad::Bands.RubberBand.X2, 15);
  EXPECT_FLOAT_EQ(Cad::Bands.RubberBand.Y2, 15);
  EXPECT_EQ(Cad::Mode.GridMode, -1);
  EXPECT_TRUE(m->cmdGrid->property("modeOn").toBool());
  EXPECT_NE(surface().Point(20, 20), kWhite);  // a grid point
  EXPECT_TRUE(CanvasHasFocus());
  m->cmdGrid->click();
  EXPECT_EQ(Cad::Mode.GridMode, 0);
  EXPECT_FALSE(m->cmdGrid->property("modeOn").toBool());
  EXPECT_EQ(surface().Point(20, 20), kWhite);

  for (auto [button, mode] :
       {std::pair{m->cmdSnap, &Cad::Mode.SnapMode}, std::pair{m->cmdCross, &Cad::Mode.CrossMode}}) {
    button->click();
    EXPECT_EQ(*mode, -1);
    EXPECT_TRUE(button->property("modeOn").toBool());
    EXPECT_TRUE(CanvasHasFocus());
    button->click();
    EXPECT_EQ(*mode, 0);
    EXPECT_FALSE(button->property("modeOn").toBool());
  }
  // Flipping snap and cross has not touched the grid mode.
  EXPECT_EQ(Cad::Mode.GridMode, 0);
}

TEST_F(PropertyBarTest, TheMouseOverTheModeButtonsOrThePromptTakesTheBandOff) {
  frmMain* m = MainForm;
  for (QWidget* w : std::initializer_list<QWidget*>{m->cmdGrid, m->cmdSnap, m->cmdCross, m->lblMsg}) {
    SCOPED_TRACE(w->objectName().toStdString());
    Cad::Cmd.DrawCmd = Cad::DrawCommand::Line;
    Cad::Bands.LineBandOn = 1;
    Cad::Pointer.MouseInCanvas = -1;
    // The previous widget left the band's end at its start, so it is stretched again for the next
    // one.
    Cad::Bands.RubberBand = {15, 15, 95, 15, 0, 0};
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Sent straight to the widget, so mouse tracking is not needed for a move without a button.
    QApplication::sendEvent(w, &move);
    EXPECT_EQ(Cad::Pointer.MouseInCanvas, 0);
    EXPECT_FLOAT_EQ(Cad::Bands.RubberBand.X2, 15);
  }
}

}  // namespace
}  // namespace Tessaly
