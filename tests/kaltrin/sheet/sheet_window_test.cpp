// The sheet window's lifecycle: the tab it opens on, the main window's
// items while it is open, the close question with its three answers, and
// Save and Save As through the main window.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTabWidget>

#include "platform/toolbar_control.h"
#include "platform/twips.h"
#include "sheet_fixture.h"

namespace Kaltrin {
namespace {

using platform::mb::Cancel;
using platform::mb::No;
using platform::mb::Yes;

// Checks what the user meets between opening and closing the sheet window: its tab, placement,
// scrolling, room for text, help, saving and the close question. The file and the settings must be
// ready before Open, because the window takes them as it loads. Closing is followed by Settle,
// which lets the deferred deletion run; only then is SheetForm expected to be null. What outlives
// a window is in the Dialog settings and the file, and a second Open in the same test reads them
// back.
const QString SaveQuestion = "データの変更を保存しますか.";

TEST_F(SheetTest, UntouchedSheetOpensOnNamesTabAndClosesWithoutQuestion) {
  platform::SaveSetting("Dialog", "Tab", "2");
  WriteFile();
  frmCalculate* w = Open();
  ASSERT_TRUE(w);
  EXPECT_EQ(Module1::ActiveFormName, "frmCalculate");
  EXPECT_EQ(w->windowTitle(), "数量計算書");
  EXPECT_EQ(w->SSTab1->currentIndex(), 1);  // no row has a name
  EXPECT_EQ(w->lblNames[3]->text(), "ab");
  EXPECT_FALSE(MainForm->mnuFileOpen->isEnabled());
  EXPECT_TRUE(MainForm->mnuFileSave->isEnabled());
  EXPECT_TRUE(MainForm->tbToolBar->ButtonEnabled(14));
  EXPECT_TRUE(MainForm->cmbZoom->isEnabled());
  EXPECT_TRUE(w->fraName[1]->isEnabled());
  EXPECT_FALSE(w->fraName[0]->isEnabled());

  MainForm->mnuFileClose->trigger();  // no box is expected
  Settle();
  EXPECT_EQ(SheetForm, nullptr);
  EXPECT_EQ(Module1::ActiveFormName, "");
  EXPECT_TRUE(MainForm->mnuFileOpen->isEnabled());
  EXPECT_FALSE(MainForm->mnuFileSave->isEnabled());
  EXPECT_FALSE(MainForm->tbToolBar->ButtonEnabled(2));
  // The remembered 2 gives way to the tab the window really stood on, and the decimals and font
  // are stored although the test never set them.
  EXPECT_EQ(platform::GetSetting("Dialog", "Tab"), "1");
  EXPECT_EQ(platform::GetSetting("Dialog", "Digit"), "0");
  EXPECT_EQ(platform::GetSetting("Dialog", "FontName"), "ＭＳ Ｐ明朝");
}

TEST_F(SheetTest, ChangedSheetAsksOnCloseCancelKeepsYesSavesNoDiscards) {
  sheet.Names[0].Name = "コンクリート";
  platform::SaveSetting("Dialog", "Tab", "1");
  platform::SaveSetting("Dialog", "Digit", "2");
  WriteFile();
  frmCalculate* w = Open();
  EXPECT_EQ(w->SSTab1->currentIndex(), 1);  // a named row: the remembered tab
  EXPECT_EQ(w->cmbDigit->currentText(), "0.00");
  EXPECT_EQ(w->SheetModified, 0);

  Click(w->chkNum[0]);
  EXPECT_EQ(w->SheetModified, -1);
  env.boxes->Expect(SaveQuestion, Cancel, "データの保存");
  MainForm->mnuFileClose->trigger();
  Settle();
  ASSERT_EQ(SheetForm, w);
  EXPECT_EQ(Module1::ActiveFormName, "frmCalculate");
  ASSERT_EQ(env.boxes->shown.size(), 1u);
  EXPECT_EQ(env.boxes->shown[0].style, platform::mb::YesNoCancel | platform::mb::Question);

  // Ending the program is refused with the sheet when the question is cancelled.
  env.boxes->Expect(SaveQuestion, Cancel, "データの保存");
  MainForm->mnuFileExit_Click();
  Settle();
  EXPECT_TRUE(MainForm->isVisible());
  EXPECT_EQ(SheetForm, w);

  env.boxes->Expect(SaveQuestion, Yes, "データの保存");
  // The Close button of tab 1, the one in front, asks the same question as the menu.
  Click(w->cmdCancel[1]);
  Settle();
  EXPECT_EQ(SheetForm, nullptr);
  EXPECT_EQ(Reread().Names[0].IsNumeric, 1);
  EXPECT_EQ(Reread().Names[0].Name, "コンクリート");

  // No closes without writing.
  w = Open();
  // The file holds 1 from the save above, so this click turns the window's value to 0; finding 1
  // in the file afterwards shows that No dropped the change.
  Click(w->chkNum[0]);
  env.boxes->Expect(SaveQuestion, No, "データの保存");
  MainForm->mnuFileClose->trigger();
  Settle();
  EXPECT_EQ(SheetForm, nullptr);
  EXPECT_EQ(Reread().Names[0].IsNumeric, 1);
}

TEST_F(SheetTest, SaveWritesOnlyWhatChangedAndSaveAsWritesTheCopyWhole) {
  sheet.Names[0].Name = "型枠";
  WriteFile();
  frmCalculate* w = Open();
  // The name check boxes are on tab 1, which has to be in front to take a mouse click.
  w->SSTab1->setCurrentIndex(1);
  Click(w->chkName[1]);  // row 2 hidden: written empty
  MainForm->mnuFileSave->trigger();
  EXPECT_EQ(w->SheetModified, 0);
  EXPECT_EQ(Reread().Names[1].Shown, 0);

  // Save As: the main window has copied the file and named the copy.
  QFile::copy(QString::fromStdString(path()), kind(0) + "/cd.dat");
  // The window finds its file through the PathName and FileName settings, so this alone points it
  // at the copy.
  platform::SaveSetting("Dialog", "FileName", "cd");
  Kaltrin::StructureSheet before = *Kaltrin::ReadStructureFile((kind(0) + "/cd.dat").toStdString());
  // The copy gets a name the window does not hold. Finding 型枠 there afterwards proves that Save As
  // wrote row 1 as well, although nothing had changed in the window since the last save.
  before.Names[0].Name = "別名";
  ASSERT_TRUE(Kaltrin::WriteStructureData((kind(0) + "/cd.dat").toStdString(), before));
  frmMain::PressSheetButton("cmdSaveAs");
  EXPECT_EQ(Kaltrin::ReadStructureFile((kind(0) + "/cd.dat").toStdString())->Names[0].Name, "型枠");
  for (QLabel* l : w->lblNames) EXPECT_EQ(l->text(), "cd");
  MainForm->mnuFileClose->trigger();  // saved: nothing to ask
  Settle();
  EXPECT_EQ(SheetForm, nullptr);
}

TEST_F(SheetTest, PlacementAndAlignmentAreRememberedAcrossOpenings) {
  sheet.Names[0].Name = "型枠";
  sheet.Boxes[0].Used = -1;
  WriteFile();
  // State 0 is the normal window. The place and size are remembered in twips and have to be turned
  // into pixels before they are compared with the frame.
  platform::SaveSetting("Dialog", "WindowState", "0");
  platform::SaveSetting("Dialog", "CfrmLeft", "1500");
  platform::SaveSetting("Dialog", "CfrmTop", "300");
  platform::SaveSetting("Dialog", "CfrmWidth", "9000");
  platform::SaveSetting("Dialog", "CfrmHeight", "6000");
  frmCalculate* w = Open();
  // The position and the window state belong to the frame around the form, so they are read from
  // the parent and not from the form.
  QWidget* frame = w->parentWidget();
  EXPECT_EQ(frame->geometry(), QRect(platform::TwipsToPx(1500), platform::TwipsToPx(300), platform::TwipsToPx(9000),
                                     platform::TwipsToPx(6000)));
  Module1::AlignRight();  // the main window's toolbar
  for (QWidget* box : {static_cast<QWidget*>(w->txtBtn[1]), static_cast<QWidget*>(w->txtNum[0]),
                       static_cast<QWidget*>(w->txtNum[19])})
    EXPECT_TRUE(static_cast<QLineEdit*>(box)->alignment() & Qt::AlignRight) << box->objectName().toStdString();
  EXPECT_TRUE(w->lblAns->alignment() & Qt::AlignRight);
  frame->showMinimized();
  MainForm->mnuFileClose->trigger();
  Settle();
  EXPECT_EQ(platform::GetSetting("Dialog", "WindowState"), "2");  // minimised counts as maximised
  EXPECT_EQ(platform::GetSetting("Dialog", "Alignment"), "1");

  // The second opening reads what the first close stored: state 2 brings the frame up maximised,
  // and alignment 1 sets the inputs to the right again.
  w = Open();
  EXPECT_TRUE(w->parentWidget()->isMaximized());
  EXPECT_TRUE(w->txtBtn[1]->alignment() & Qt::AlignRight);
  EXPECT_TRUE(w->txtNum[5]->alignment() & Qt::AlignRight);
}

TEST_F(SheetTest, TheFirstOpeningShowsTheWholeSheet) {
  sheet.Names[0].Name = "型枠";
  WriteFile();
  platform::SaveSetting("Dialog", "WindowState", "0");  // nothing else remembered
  frmCalculate* w = Open();
  QWidget* frame = w->parentWidget();
  // The bottom row of the tab, its Close among it, lies inside the frame.
  EXPECT_TRUE(w->cmdCancel[0]->isVisible());
  // The button's corner is mapped into the frame's coordinates, and contentsRect leaves out the
  // border, so a button hidden under the border would fail too.
  const QRect button(w->cmdCancel[0]->mapTo(frame, QPoint()), w->cmdCancel[0]->size());
  EXPECT_TRUE(frame->contentsRect().contains(button));
  // The form must also reach down to the button's bottom edge, or it would cut the button off
  // inside a frame that is large enough.
  EXPECT_GE(w->height(), w->cmdCancel[0]->mapTo(w, QPoint(0, w->cmdCancel[0]->height())).y());
}

TEST_F(SheetTest, AMaximisedSheetInASmallMainWindowScrollsToItsBottomButtons) {
  sheet.Names[0].Name = "型枠";
  WriteFile();
  platform::SaveSetting("Dialog", "WindowState", "2");
  // Made here because Open creates a main window only when there is none; the small size must be
  // set before the sheet is laid out in it.
  MainForm = new frmMain;
  MainForm->resize(640, 420);
  frmCalculate* w = Open();
  QWidget* frame = w->parentWidget();
  ASSERT_TRUE(frame->isMaximized());
  QWidget* view = w->SheetScroller->viewport();
  // The whole control has to lie inside the viewport; one that is partly scrolled out counts as
  // not shown.
  auto shown = [&](QWidget* c) { return QRect(QPoint(), view->size()).contains(QRect(c->mapTo(view, QPoint()), c->size())); };
  ASSERT_FALSE(shown(w->cmdCancel[0])) << "the window is smaller than the sheet";
  // The form stays within the frame and scrolls its content, instead of growing past the border
  // where no bar would reach.
  EXPECT_LE(w->geometry().bottom(), frame->contentsRect().bottom());

  // Scrolled to the end as the user drags the bars, the bottom row shows and takes a click.
  w->SheetScroller->verticalScrollBar()->setValue(w->SheetScroller->verticalScrollBar()->maximum());
  w->SheetScroller->horizontalScrollBar()->setValue(w->SheetScroller->horizontalScrollBar()->maximum());
  EXPECT_TRUE(shown(w->cmdCancel[0]));
  EXPECT_TRUE(shown(w->cmdHelp[0]));
  EXPECT_TRUE(shown(w->cmdExcel));
  // The design itself is as it was: the tab control keeps its size.
  EXPECT_EQ(w->SSTab1->width(), platform::TwipsToPx(15120));
  // Nothing was changed, so the click closes the window without a question.
  Click(w->cmdCancel[0]);
  Settle();
  EXPECT_EQ(SheetForm, nullptr);
}

TEST_F(SheetTest, ASheetOpenedLargerThanItsFrameIsReachedByTheFramesBars) {
  sheet.Names[0].Name = "型枠";
  WriteFile();
  MainForm = new frmMain;
  MainForm->resize(640, 420);
  frmCalculate* w = Open();
  Settle();
  QWidget* frame = w->parentWidget();
  // In a frame that is not maximised, the bars that matter are those of the main window's MDI
  // area, not the form's own scroller.
  ASSERT_FALSE(frame->isMaximized());
  QScrollBar* bar = MainForm->mdiArea->verticalScrollBar();
  ASSERT_GT(frame->height(), MainForm->mdiArea->viewport()->height());
  // The frame shows its own bar, and it runs as far as the sheet's bottom edge.
  EXPECT_TRUE(bar->isVisibleTo(MainForm->mdiArea));
  // A bar's maximum is the length of the content less the length in view. A frame of 600 pixels in
  // a view of 350 needs at least 250, or its last rows could not be reached.
  EXPECT_GE(bar->maximum(), frame->height() - MainForm->mdiArea->viewport()->height());
}

TEST_F(SheetTest, CombosAreTallEnoughForJapaneseText) {
  sheet.Names[0].Name = "型枠";
  WriteFile();
  frmCalculate* w = Open();
  const std::pair<QComboBox*, int> combos[] = {{w->cmbAmass[0], 0}, {w->cmbAmass[17], 0}, {w->cmbDigit, 0},
                                               {w->cmbName[0], 1},  {w->cmbName[19], 1},  {w->cmbUnit, 2}};
  for (auto [c, tab] : combos) {
    w->SSTab1->setCurrentIndex(tab);  // shown, as the user sees it
    const QFontMetrics fm(c->font());
    const int line = fm.boundingRect("コンクリート型枠").height();
    // The style is asked for the edit field alone, because the combo's full height includes its
    // borders and says too little about the room left for text.
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    // initFrom fills in only what widgets have in common, so whether the combo can be edited must
    // be set by hand; a style may lay out the field differently for it.
    opt.editable = c->isEditable();
    const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    EXPECT_GE(field.height(), line) << c->objectName().toStdString();
    // A combo that cannot be edited has no line edit and returns null here.
    if (c->lineEdit()) {
      EXPECT_GE(c->lineEdit()->height(), line) << c->objectName().toStdString();
    }
  }
}

TEST_F(SheetTest, ALongFormulaWrapsInsideItsFrame) {
  sheet.Names[0].Name = "型枠";
  WriteFile();
  frmCalculate* w = Open();
  // The repeated part has 8 characters, so 20 of them with the leading blank and "2=" make 163,
  // far more than one line of the label holds.
  const QString formula = " " + QString("1.5×0.3×").repeated(20) + "2=";
  w->lblCalculate->setText(formula);
  // Wrapping belongs to the drawing only: the text read back must have no breaks put into it.
  EXPECT_EQ(w->lblCalculate->text(), formula);
  EXPECT_LE(w->lblCalculate->geometry().right(), w->fraCalculate[0]->contentsRect().right());
  const QImage shown = w->lblCalculate->grab().toImage();
  // Looks for one dark pixel, grey below 128, in a band of rows. Ink in both halves of the label's
  // image means that the text really runs over more than one line.
  auto inked = [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (qGray(shown.pixel(x, y)) < 128) return true;
    return false;
  };
  EXPECT_TRUE(inked(0, shown.height() / 2));
  EXPECT_TRUE(inked(shown.height() / 2, shown.height())) << "the rest goes on a second line";
  // The label grows downwards with its lines and must still end above the answer.
  EXPECT_LT(w->lblCalculate->geometry().bottom(), w->lblAns->geometry().top());
}

TEST_F(SheetTest, HelpButtonOfEachTabOpensTheChooserOnItsTopic) {
  sheet.Names[0].Name = "型枠";
  WriteFile();
  frmCalculate* w = Open();
  const int topics[4] = {37, 45, 55, 22};
  for (int tab = 0; tab < 4; ++tab) {
    w->SSTab1->setCurrentIndex(tab);
    bool shown = false;
    // Set before the click, because the help window comes up during it. The handler has to run
    // within this pass: it writes to a local of the loop, which is checked right after the click.
    dialogs_test::WhenShown(*env.clock, "frmHelp", [&shown](QWidget* help) {
      shown = true;
      help->close();
    });
    Click(w->cmdHelp[tab]);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Module1::HelpContextId, topics[tab]);
  }
}

}  // namespace
}  // namespace Kaltrin
