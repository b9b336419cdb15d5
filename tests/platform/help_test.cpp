// The help service: the HTML page of a help file found without regard to
// case, shown in the help window, and the reason given when it is missing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

#include "platform/help.h"

namespace {

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QFile page(dir.filePath("tessaly.HTML"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Tessaly ヘルプ</title></head><body><h1>目次</h1></body></html>");
  }
  QString HelpFile(const char* name) const { return dir.path() + "/" + name; }
  QTemporaryDir dir;
};

TEST_F(HelpTest, PageOfAHelpFile) {
  EXPECT_EQ(platform::HelpPagePath(HelpFile("Tessaly.hlp")), dir.filePath("tessaly.HTML"));
  EXPECT_EQ(platform::HelpPagePath(HelpFile("Quendra.hlp")), "");
  EXPECT_EQ(platform::HelpPagePath(""), "");
  // A name without its folder is never looked up in the current folder.
  EXPECT_EQ(platform::HelpPagePath("Tessaly.hlp"), "");
  EXPECT_EQ(platform::MissingHelpText(HelpFile("Quendra.hlp")), "ヘルプ ファイル Quendra.html が見つかりません。");
}

TEST_F(HelpTest, ContentsShowThePageInTheHelpWindow) {
  auto help = platform::CreateQtHelpService();
  QString error;
  ASSERT_TRUE(help->ShowContents(HelpFile("Tessaly.hlp"), &error));
  QTextBrowser* window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "HelpWindow" && w->isVisible()) window = qobject_cast<QTextBrowser*>(w);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "Tessaly ヘルプ");
  EXPECT_TRUE(window->toPlainText().contains("目次"));
  // The same window serves the next request.
  ASSERT_TRUE(help->ShowContents(HelpFile("TESSALY.hlp"), &error));
  int windows = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) windows += w->objectName() == "HelpWindow";
  EXPECT_EQ(windows, 1);

  EXPECT_FALSE(help->ShowContents(HelpFile("Sorrin.hlp"), &error));
  EXPECT_EQ(error, "ヘルプ ファイル Sorrin.html が見つかりません。");
}

TEST_F(HelpTest, TheEditorsOwnPageIsShipped) {
  // The Tessaly edition's help file is Tessaly.hlp in the program folder, laid out from dist/.
  const QString dist = QStringLiteral(QUENDRA_FIXTURES "/../../dist/");
  const QString page = platform::HelpPagePath(dist + "Tessaly.hlp");
  ASSERT_FALSE(page.isEmpty());
  QTextBrowser browser;
  browser.setSource(QUrl::fromLocalFile(page));
  EXPECT_EQ(browser.documentTitle(), "Tessaly ヘルプ");
  for (const char* topic : {"作成", "修正", "表示", "設定", "数値入力"})
    EXPECT_TRUE(browser.toPlainText().contains(QString::fromUtf8(topic))) << topic;
}

}  // namespace
