// The link between two programs: a client's automatic link hears the item
// when it is made and every change after; commands reach the server.
#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QTest>

#include "platform/link.h"
#include "platform/link_messages.h"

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

TEST(Link, LineBeyondTheLimitClosesThatConnectionOnly) {
  auto server = platform::CreateLinkServer("Kaltrin", "MDIForm1");
  ASSERT_TRUE(server);
  server->SetItem("txtDDE", "DDE Link");
  QString command;
  server->onExecute = [&command](const QString& c) { command = c; };

  // A line that never ends, sent in pieces: the server hangs up once it passes the limit.
  QLocalSocket flood;
  flood.connectToServer(platform::LinkEndpoint("Kaltrin", "MDIForm1"));
  ASSERT_TRUE(flood.waitForConnected(1000));
  const QByteArray piece(4096, 'A');
  for (qsizetype sent = 0; sent <= platform::linkwire::MaxLineBytes; sent += piece.size()) flood.write(piece);
  EXPECT_TRUE(QTest::qWaitFor([&] { return flood.state() == QLocalSocket::UnconnectedState; }, 5000));

  // The program serves on: a link hears its item, a command arrives.
  QStringList heard;
  auto client = platform::CreateAutomaticLink("Kaltrin", "MDIForm1", "txtDDE",
                                              [&heard](const QString& v) { heard << v; });
  ASSERT_TRUE(client);
  EXPECT_TRUE(QTest::qWaitFor([&] { return heard == QStringList{"DDE Link"}; }, 3000));
  EXPECT_TRUE(platform::LinkExecute("Kaltrin", "MDIForm1", "構造物数量計算"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return command == "構造物数量計算"; }, 3000));
}

TEST(LinkWire, LinesAreCutAndBoundedWhateverThePieces) {
  platform::linkwire::LineReader reader;
  std::vector<QByteArray> lines;
  EXPECT_TRUE(reader.Feed("DATA a", lines));
  EXPECT_TRUE(reader.Feed(" b\nEXE", lines));
  EXPECT_TRUE(reader.Feed("CUTE c\n\n", lines));
  EXPECT_EQ(lines, (std::vector<QByteArray>{"DATA a b", "EXECUTE c", ""}));
  // A full line at the limit is taken; one byte more is not, nor anything after it.
  const QByteArray most(platform::linkwire::MaxLineBytes, 'x');
  lines.clear();
  EXPECT_TRUE(reader.Feed(most + "\n", lines));
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_FALSE(reader.Feed(most + "y", lines));
  EXPECT_FALSE(reader.Feed("\n", lines));
  EXPECT_EQ(lines.size(), 1u);
}

TEST(LinkWire, EveryTextTravelsAnEmptyOneToo) {
  using namespace platform::linkwire;
  for (const QString& text : {QString("DDE Link"), QString("行\n2 x"), QString()}) {
    const auto data = ParseServerLine(DataLine("txtDDE", text));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->item, "txtDDE");
    EXPECT_EQ(data->value, text);
    const ClientMessage m = ParseClientLine(ExecuteLine(text));
    EXPECT_EQ(m.kind, ClientMessage::Execute);
    EXPECT_EQ(m.text, text);
  }
  EXPECT_FALSE(ParseServerLine("DATA a"));
  EXPECT_EQ(ParseClientLine("HELLO x").kind, ClientMessage::None);
}

}  // namespace
