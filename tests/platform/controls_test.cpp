// Toolbar buttons by key and position, list positions that raise Click.
#include <gtest/gtest.h>

#include <QAction>

#include "platform/message_box.h"
#include "platform/list_controls.h"
#include "platform/toolbar_control.h"

using platform::Toolbar;

TEST(ToolbarTest, GroupsPressOneAndReleaseTheOthers) {
  Toolbar bar("t");
  bar.AddButton("直線", "直線", QIcon(), Toolbar::Style::Group);
  bar.AddButton("矩形", "矩形", QIcon(), Toolbar::Style::Group);
  bar.AddSeparator();
  bar.AddButton("下線", "下線", QIcon(), Toolbar::Style::Plain);
  std::vector<std::pair<QString, int>> clicks;
  bar.onButtonClick = [&](const QString& key, int pos) { clicks.push_back({key, pos}); };

  EXPECT_EQ(bar.Count(), 4);
  EXPECT_EQ(bar.IndexOfKey("下線"), 4);
  EXPECT_EQ(bar.IndexOfKey("無い"), 0);

  bar.Click(1);
  EXPECT_TRUE(bar.Pressed(1));
  bar.Click(2);
  EXPECT_FALSE(bar.Pressed(1));
  EXPECT_TRUE(bar.Pressed(2));
  bar.Click(4);  // a plain button does not stay down
  EXPECT_FALSE(bar.Pressed(4));
  EXPECT_TRUE(bar.Pressed(2));
  ASSERT_EQ(clicks.size(), 3u);
  EXPECT_EQ(clicks[2], std::make_pair(QString("下線"), 4));

  // By code: pressed and released without a click.
  bar.SetPressed(1, true);
  EXPECT_FALSE(bar.Pressed(2));
  bar.SetPressed(1, false);
  bar.SetPressed(4, true);
  EXPECT_TRUE(bar.Pressed(4));
  EXPECT_EQ(clicks.size(), 3u);

  // A disabled button or toolbar ignores clicks.
  bar.SetButtonEnabled(1, false);
  bar.Click(1);
  bar.SetButtonEnabled(1, true);
  bar.SetAllEnabled(false);
  bar.Click(1);
  EXPECT_EQ(clicks.size(), 3u);
  // The user's click goes the same way as Click().
  bar.SetAllEnabled(true);
  bar.Action(1)->trigger();
  EXPECT_TRUE(bar.Pressed(1));
  EXPECT_EQ(clicks.size(), 4u);
}

TEST(ComboTest, ListIndexByCodeRaisesClickImageComboDoesNot) {
  platform::ComboBox combo;
  int clicks = 0;
  combo.onClick = [&] { ++clicks; };
  combo.AddItem("A0");
  combo.AddItem("A1");
  combo.SetListIndex(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(combo.Text(), "A1");
  combo.SetListIndex(5);  // out of range: nothing
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(combo.ListIndex(), 1);

  platform::ImageCombo image;
  int imageClicks = 0;
  image.onClick = [&] { ++imageClicks; };
  image.AddItem("赤", QIcon());
  image.AddItem("緑", QIcon());
  image.SelectItem(2);
  EXPECT_EQ(image.SelectedItem(), 2);
  EXPECT_EQ(image.Text(), "緑");
  EXPECT_EQ(imageClicks, 0);
}

TEST(ScriptedBoxes, AnswersInOrderAndRecordsSurprises) {
  platform::ScriptedMessageBoxes boxes;
  boxes.Expect("上書き保存しますか。", platform::mb::No, "名前を付けて保存");
  EXPECT_EQ(boxes.Show("上書き保存しますか。", platform::mb::YesNoCancel, "名前を付けて保存"), platform::mb::No);
  EXPECT_TRUE(boxes.failures.empty());
  EXPECT_EQ(boxes.Show("何か", platform::mb::YesNo, "x"), platform::mb::Cancel);
  EXPECT_EQ(boxes.failures.size(), 1u);
  EXPECT_TRUE(boxes.AllSeen());
}

// Before a program installs its dialogs, a box never waits for a click: it
// is answered with the button a press of Enter would take.
TEST(TextBoxes, AnswerWithTheDefaultButton) {
  namespace mb = platform::mb;
  const struct {
    int style, answer;
  } cases[] = {
      {mb::OKOnly, mb::OK},
      {mb::YesNo, mb::Yes},
      {mb::YesNo | mb::DefaultButton2, mb::No},
      {mb::YesNoCancel | mb::Question | mb::DefaultButton3, mb::Cancel},
      {mb::AbortRetryIgnore | mb::DefaultButton2, mb::Retry},
      {mb::OKCancel | mb::DefaultButton3, mb::OK},  // no third button: the first
  };
  platform::SetMessageBoxService(nullptr);
  for (const auto& c : cases) EXPECT_EQ(platform::MsgBox("x", c.style, "t"), c.answer) << c.style;
  EXPECT_EQ(platform::ButtonAnswers(mb::RetryCancel), (std::vector<int>{mb::Retry, mb::Cancel}));
}
