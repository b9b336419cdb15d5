// The launcher's still copy beside the editor's own window in one run: the
// same menus, toolbar buttons and combo lists in the same order, with the
// captions, tips and pictures the editor shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include <memory>

#include "common/app_path.h"
#include "editor_fixture.h"
#include "vazara/frm_main.h"

namespace Tessaly {
namespace {

// What a user sees of a list of entries: the shown ones in order, a
// separator only between two shown entries ("-").
class Shown {
 public:
  void Add(const QString& entry) {
    if (separate_ && !entries.isEmpty()) entries << "-";
    separate_ = false;
    entries << entry;
  }
  void Separator() { separate_ = true; }
  QStringList entries;

 private:
  bool separate_ = false;
};

QStringList ShownItems(QMenu* menu, const QStringList& leftOut = {}) {
  Shown shown;
  for (QAction* a : menu->actions()) {
    if (!a->isVisible() || leftOut.contains(a->objectName())) continue;
    if (a->isSeparator()) shown.Separator();
    else shown.Add(a->objectName() + " " + a->text());
  }
  return shown.entries;
}

QStringList ShownButtons(const platform::Toolbar* bar, const QStringList& leftOut = {}) {
  Shown shown;
  for (int pos = 1; pos <= bar->Count(); ++pos) {
    QAction* a = bar->Action(pos);
    if (!a->isVisible() || leftOut.contains(bar->Key(pos))) continue;
    if (a->isSeparator()) shown.Separator();
    else shown.Add(bar->Key(pos) + " " + bar->ToolTip(pos));
  }
  return shown.entries;
}

QImage Picture(const platform::Toolbar* bar, const QString& key) {
  return bar->Action(bar->IndexOfKey(key))->icon().pixmap(QSize(24, 24), 1.0).toImage().convertToFormat(
      QImage::Format_ARGB32);
}

// One line per entry, so that a failure reads as text.
std::string Lines(const QStringList& entries) { return entries.join('\n').toStdString(); }

QStringList Entries(const QComboBox* combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  return texts;
}

class StillCopyTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The toolbar pictures the build drew with the editor's own code.
    env.copyGeneratedSupport();
    copy = std::make_unique<Vazara::frmMain>();
    copy->Form_Load();
  }
  void TearDown() override {
    copy.reset();
    EditorTest::TearDown();
  }
  std::unique_ptr<Vazara::frmMain> copy;
};

TEST_F(StillCopyTest, MenusAreTheEditorsInTheirOrder) {
  const QList<QAction*> editor = MainForm->menuBar()->actions(), copied = copy->menuBar()->actions();
  ASSERT_EQ(copied.size(), editor.size());
  for (int i = 0; i < editor.size(); ++i) {
    QMenu* theirs = editor[i]->menu();
    QMenu* ours = copied[i]->menu();
    SCOPED_TRACE(theirs->title().toStdString());
    EXPECT_EQ(ours->objectName(), theirs->objectName());
    // The copy's 挿入 title goes without the editor's trailing blank.
    EXPECT_EQ(ours->title(), theirs->title().trimmed());
    // The options item, never enabled in the editor, has no lesson and is left out.
    EXPECT_EQ(Lines(ShownItems(ours)), Lines(ShownItems(theirs, {"mnuToolsOptions"})));
  }
  EXPECT_EQ(copy->MenuItem("mnuFileNew")->shortcut(), MainForm->mnuFileNew->shortcut());
}

TEST_F(StillCopyTest, ToolbarsShowTheEditorsButtonsAndPictures) {
  // The editor's top buttons that no lesson explains stay hidden in the copy.
  const QStringList noLesson = {"切り取り", "貼り付け", "削除", "左揃え", "中央揃え", "右揃え", "小型英大文字", "読み込み"};
  const struct {
    const platform::Toolbar* theirs;
    const platform::Toolbar* ours;
    QStringList leftOut;
  } bars[] = {{MainForm->tbToolBar, copy->tbToolBar, noLesson},
              {MainForm->ToolbarLeft, copy->ToolbarLeft, {}},
              {MainForm->ToolbarRight, copy->ToolbarRight, {}}};
  for (const auto& b : bars) {
    SCOPED_TRACE(b.theirs->objectName().toStdString());
    const QStringList shown = ShownButtons(b.ours);
    ASSERT_EQ(Lines(shown), Lines(ShownButtons(b.theirs, b.leftOut)));
    for (const QString& entry : shown) {
      if (entry == "-") continue;
      const QString key = entry.section(' ', 0, 0);
      EXPECT_EQ(Picture(b.ours, key), Picture(b.theirs, key)) << key.toStdString();
    }
  }
}

TEST_F(StillCopyTest, CombosListTheEditorsEntries) {
  const std::pair<const QComboBox*, const QComboBox*> combos[] = {
      {MainForm->cmbPaperSize, copy->cmbPaperSize}, {MainForm->cmbScale, copy->cmbScale},
      {MainForm->cmbLayer, copy->cmbLayer},         {MainForm->ImgCmbColor, copy->ImgCmbColor},
      {MainForm->ImgCmbLtype, copy->ImgCmbLtype},   {MainForm->ImgCmbLwith, copy->ImgCmbLwith}};
  for (const auto& [theirs, ours] : combos) {
    SCOPED_TRACE(theirs->objectName().toStdString());
    EXPECT_EQ(Lines(Entries(ours)), Lines(Entries(theirs)));
    EXPECT_EQ(ours->currentText(), theirs->currentText());
  }
}

}  // namespace
}  // namespace Tessaly
