// The as-built delete dialog: its questions and offered options by subject,
// the answers it leaves in the tag, its letter keys and its remembered choice.
#include <gtest/gtest.h>

#include <QTest>

#include "dialog_driver.h"
#include "platform/settings.h"
#include "tessaly/dialogs/frm_deki_del.h"
#include "test_env.h"

namespace Tessaly {
using dialogs_test::WhenShown;

namespace {

// Asks about subject, lets `act` answer in the shown dialog, gives the tag.
QString Ask(TestEnv& env, const QString& subject, std::function<void(frmDekiDel*)> act) {
  QString tag = subject;
  WhenShown(*env.clock, "frmDekiDel", [act](QWidget* w) { act(static_cast<frmDekiDel*>(w)); });
  AskDeleteScope(nullptr, tag);
  return tag;
}

}  // namespace

TEST(DekiDelDialog, AnswersByChosenOptionOrNo) {
  TestEnv env;
  struct Case {
    int option;  // -1: いいえ
    const char* answer;
    const char* remembered;
  };
  for (const Case& c : {Case{0, "SINGLE", "0"}, Case{1, "ALL", "1"}, Case{2, "ALLSHEET", "1"}, Case{-1, "NO", "1"}}) {
    SCOPED_TRACE(c.answer);
    const QString tag = Ask(env, "GRID CELL1", [&](frmDekiDel* d) {
      EXPECT_EQ(d->lblMessage->text(), QString::fromUtf8("セルのデータを削除しますか。"));
      EXPECT_TRUE(d->optDel[2]->isVisible());
      if (c.option >= 0) {
        d->optDel[c.option]->click();
        d->OKButton->click();
      } else {
        d->CancelButton->click();
      }
    });
    EXPECT_EQ(tag, c.answer);
    EXPECT_EQ(platform::GetSetting("Dekigata", "optDel"), c.remembered);
  }
}

TEST(DekiDelDialog, SubjectsGiveTheirQuestionAndOptions) {
  TestEnv env;
  platform::SaveSetting("Dekigata", "optDel", "0");
  // A list subject: no third option, D does nothing, Y answers.
  EXPECT_EQ(Ask(env, QString::fromUtf8("単位"), [](frmDekiDel* d) {
              EXPECT_EQ(d->lblMessage->text(), QString::fromUtf8("「単位」のデータを削除しますか。"));
              EXPECT_FALSE(d->optDel[2]->isVisible());
              EXPECT_TRUE(d->optDel[0]->isChecked());
              QTest::keyClick(d->OKButton, Qt::Key_D);
              EXPECT_TRUE(d->optDel[0]->isChecked());
              QTest::keyClick(d->OKButton, Qt::Key_Y);
            }),
            "SINGLE");
  // The station grid without a current row: option 0 disabled, S cannot choose it.
  platform::SaveSetting("Dekigata", "DelRow", "0");
  EXPECT_EQ(Ask(env, "GRID CELL2", [](frmDekiDel* d) {
              EXPECT_FALSE(d->optDel[0]->isEnabled());
              EXPECT_TRUE(d->optDel[1]->isChecked());
              QTest::keyClick(d->CancelButton, Qt::Key_S);
              EXPECT_TRUE(d->optDel[1]->isChecked());
              QTest::keyClick(d->CancelButton, Qt::Key_D);
              EXPECT_TRUE(d->optDel[2]->isChecked());
              // Esc and the close request do not leave it.
              QTest::keyClick(d, Qt::Key_Escape);
              d->close();
              EXPECT_TRUE(d->isVisible());
              QTest::keyClick(d->CancelButton, Qt::Key_Y);
            }),
            "ALLSHEET");
  // Any other text is a title list; the last choice of all sheets opens on すべて削除.
  EXPECT_EQ(Ask(env, QString::fromUtf8("工事名"), [](frmDekiDel* d) {
              EXPECT_EQ(d->lblMessage->text(), QString::fromUtf8("「工事名」のリストを削除しますか。"));
              EXPECT_TRUE(d->optDel[1]->isChecked());
              QTest::keyClick(d->OKButton, Qt::Key_N);
            }),
            "NO");
}
}  // namespace Tessaly
