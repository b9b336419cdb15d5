// The link between two programs: a client's automatic link hears the item
// when it is made and every change after; commands reach the server.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/link.h"

namespace {

TEST(Link, AutomaticLinkHearsTheItemAndEveryChange) {
  auto server = platform::CreateLinkServer("Kaltrin", "MDIForm1");
  ASSERT_TRUE(server);
  server->SetItem("txtDDE", "txtDDE");
  server->SetItem("other", "x");
  QStringList heard;
  auto client = platform::CreateAutomaticLink("Kaltrin", "MDIForm1", "txtDDE",
                                              [&heard](const QString& v) { heard << v; });
  ASSERT_TRUE(client);
  EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() == 1; }, 3000));
  for (const char* v : {"DDE Link", "行\n2", "NO Link"}) server->SetItem("txtDDE", v);
  server->SetItem("other", "y");  // another item is not heard
  EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() == 4; }, 3000));
  QTest::qWait(20);
  EXPECT_EQ(heard, (QStringList{"txtDDE", "DDE Link", "行\n2", "NO Link"}));

  QString command;
  server->onExecute = [&command](const QString& c) { command = c; };
  EXPECT_TRUE(platform::LinkExecute("Kaltrin", "MDIForm1", "構造物数量計算"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !command.isEmpty(); }, 3000));
  EXPECT_EQ(command, "構造物数量計算");
}

TEST(Link, NoServerNoLink) {
  EXPECT_FALSE(platform::CreateAutomaticLink("Kaltrin", "Nobody", "txtDDE", [](const QString&) {}));
  EXPECT_FALSE(platform::LinkExecute("Kaltrin", "Nobody", "x"));
}

}  // namespace
