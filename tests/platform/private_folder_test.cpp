// The link and the single-copy locks with two users on one machine: a
// stranger's folder, socket, lock or peer is never taken for our own. The
// stranger is a forked child that drops to another user id, so these tests
// need root (as in CI) and are skipped otherwise.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/link.h"
#include "platform/link_messages.h"
#include "platform/runtime_folder.h"
#include "platform/single_instance.h"

namespace {

constexpr uid_t kStranger = 65534;
constexpr int kCannotDrop = 77;

int Mode(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A stranger in a child process: `full` drops every id; otherwise only the
// effective id goes (what the peer credentials report) while the file-system
// id stays ours, so the stranger can reach our private folder as an
// attacker who got in some other way would.
struct Stranger {
  pid_t pid = -1;
  int ready = -1;  // the child writes one byte once it is in place

  bool Start(bool full, const std::function<void(int readyFd)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      bool dropped;
      if (full) dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kStranger) == 0 && ::setuid(kStranger) == 0;
      else {
        dropped = ::seteuid(kStranger) == 0;
        ::setfsuid(0);
        dropped = dropped && ::setfsuid(0) == 0;  // answers the id it had: 0 once set
      }
      if (!dropped || ::geteuid() != kStranger) ::_exit(kCannotDrop);
      body(fds[1]);
      ::_exit(0);
    }
    ::close(fds[1]);
    ready = fds[0];
    if (pid < 0) return false;
    char c = 0;
    return ::read(ready, &c, 1) == 1;
  }
  int Wait() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~Stranger() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      Wait();
    }
    if (ready >= 0) ::close(ready);
  }
};

void Ready(int fd) {
  const char c = 1;
  (void)!::write(fd, &c, 1);
}

// The hand-back value a server sends, made before any fork (the child allocates nothing).
const QByteArray& DdeLinkLine() {
  static const QByteArray line = platform::linkwire::DataLine("txtDDE", "DDE Link");
  return line;
}

// Listens on `path` and answers every client with the hand-back value, until killed.
void ServeDdeLink(const std::string& path, int readyFd) {
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  ::unlink(path.c_str());
  if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 4) != 0) ::_exit(2);
  ::chmod(path.c_str(), 0777);
  Ready(readyFd);
  const QByteArray& line = DdeLinkLine();
  for (;;) {
    const int c = ::accept(s, nullptr, nullptr);
    if (c < 0) continue;
    (void)!::write(c, line.constData(), size_t(line.size()));
  }
}

class PrivateFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to play a second user in a child process";
    oldRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    oldTmp_ = qgetenv("TMPDIR");
    ASSERT_TRUE(tmp_.isValid());
    // A shared temporary folder of the test's own, open to the stranger as /tmp is.
    ::chmod(QFile::encodeName(tmp_.path()).constData(), 01777);
    qputenv("TMPDIR", tmp_.path().toUtf8());
    qunsetenv("XDG_RUNTIME_DIR");
    shared_ = tmp_.path() + "/QuendraCAD-0";
  }
  void TearDown() override {
    if (::geteuid() != 0) return;
    platform::ReleaseInstanceLock("Kaltrin");
    qputenv("XDG_RUNTIME_DIR", oldRuntime_);
    if (oldTmp_.isEmpty()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", oldTmp_);
  }
  QString Folder(const QString& name, int mode, uid_t owner = 0) {
    const QString path = tmp_.path() + "/" + name;
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
    (void)!::chown(QFile::encodeName(path).constData(), owner, owner);
    return path;
  }

  QTemporaryDir tmp_;
  QString shared_;
  QByteArray oldRuntime_, oldTmp_;
};

TEST_F(PrivateFolder, RuntimeFolderOnlyWhenOwnedAndClosed) {
  // A runtime folder of ours, mode 0700, is the place.
  const QString own = Folder("own", 0700);
  qputenv("XDG_RUNTIME_DIR", own.toUtf8());
  EXPECT_EQ(platform::UserRuntimeFolder(), own);

  // Open to others, or someone else's, or a link to ours: the uid folder under the temporary folder, made 0700.
  QFile::link(own, tmp_.path() + "/linked");
  for (const QString& runtime : {Folder("open", 0755), Folder("theirs", 0700, kStranger), tmp_.path() + "/linked",
                                 tmp_.path() + "/missing"}) {
    SCOPED_TRACE(runtime.toStdString());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    EXPECT_EQ(platform::UserRuntimeFolder(), shared_);
    EXPECT_EQ(Mode(shared_), 0700);
  }

  // The uid folder with a wrong mode or owner is refused: nothing links, nothing is locked.
  for (uid_t owner : {uid_t(0), kStranger}) {
    Folder("QuendraCAD-0", owner == 0 ? 0777 : 0700, owner);
    SCOPED_TRACE(owner);
    EXPECT_EQ(platform::UserRuntimeFolder(), QString());
    EXPECT_EQ(platform::LinkEndpoint("Kaltrin", "MDIForm1"), QString());
    EXPECT_EQ(platform::InstanceLockPath("Kaltrin"), QString());
    EXPECT_FALSE(platform::CreateLinkServer("Kaltrin", "MDIForm1"));
    EXPECT_FALSE(platform::AnotherInstanceRunning("Kaltrin"));
  }
}

TEST_F(PrivateFolder, StrangersSocketAndLockInTheSharedPlaceNeitherLinkNorBlock) {
  const std::string folder = shared_.toStdString();
  const std::string lock = folder + "/QuendraCAD-kaltrin.lock";
  const std::string socket = folder + "/QuendraCAD-link-kaltrin-mdiform1";
  DdeLinkLine();
  Stranger stranger;
  const bool started = stranger.Start(true, [&](int readyFd) {
    if (::mkdir(folder.c_str(), 0700) != 0) ::_exit(2);
    // A lock of a live process (the stranger's own), as a running copy leaves it.
    const int f = ::open(lock.c_str(), O_CREAT | O_WRONLY, 0644);
    char content[64];
    const int n = std::snprintf(content, sizeof content, "%d\ntest_platform\n\n", int(::getpid()));
    (void)!::write(f, content, size_t(n));
    ::close(f);
    ServeDdeLink(socket, readyFd);
  });
  if (!started && stranger.Wait() == kCannotDrop) GTEST_SKIP() << "cannot drop to another user here";
  ASSERT_TRUE(started);

  EXPECT_FALSE(platform::AnotherInstanceRunning("Kaltrin"));
  QStringList heard;
  EXPECT_FALSE(platform::CreateAutomaticLink("Kaltrin", "MDIForm1", "txtDDE", [&heard](const QString& v) { heard << v; }));
  EXPECT_FALSE(platform::LinkExecute("Kaltrin", "MDIForm1", "構造物数量計算"));
  QTest::qWait(50);
  EXPECT_TRUE(heard.isEmpty());
}

TEST_F(PrivateFolder, PeerOfAnotherUserIsRefusedOnBothEnds) {
  const QString own = Folder("own", 0700);
  qputenv("XDG_RUNTIME_DIR", own.toUtf8());
  const std::string endpoint = platform::LinkEndpoint("Kaltrin", "MDIForm1").toStdString();
  const QByteArray command = platform::linkwire::ExecuteLine("構造物数量計算");
  DdeLinkLine();

  {  // A stranger's server in our own folder is no server.
    Stranger stranger;
    const bool started = stranger.Start(false, [&endpoint](int readyFd) { ServeDdeLink(endpoint, readyFd); });
    if (!started && stranger.Wait() == kCannotDrop) GTEST_SKIP() << "cannot drop to another user here";
    ASSERT_TRUE(started);
    QStringList heard;
    EXPECT_FALSE(platform::CreateAutomaticLink("Kaltrin", "MDIForm1", "txtDDE", [&heard](const QString& v) { heard << v; }));
    EXPECT_FALSE(platform::LinkExecute("Kaltrin", "MDIForm1", "x"));
    QTest::qWait(50);
    EXPECT_TRUE(heard.isEmpty());
  }

  // Our server hangs up on a stranger's client before hearing its command, and serves on.
  auto server = platform::CreateLinkServer("Kaltrin", "MDIForm1");
  ASSERT_TRUE(server);
  QStringList commands;
  server->onExecute = [&commands](const QString& c) { commands << c; };
  Stranger client;
  ASSERT_TRUE(client.Start(false, [&](int readyFd) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, endpoint.c_str(), sizeof a.sun_path - 1);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ::_exit(2);
    (void)!::write(s, command.constData(), size_t(command.size()));
    Ready(readyFd);
    char buf[64];
    // The server hung up: an end of file, or a reset since it read nothing.
    const ssize_t n = ::read(s, buf, sizeof buf);
    ::_exit(n == 0 || (n < 0 && errno == ECONNRESET) ? 0 : 3);
  }));
  int status = -1;
  EXPECT_TRUE(QTest::qWaitFor([&] { return ::waitpid(client.pid, &status, WNOHANG) == client.pid; }, 5000));
  client.pid = -1;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(commands.isEmpty());
  EXPECT_TRUE(platform::LinkExecute("Kaltrin", "MDIForm1", "ours"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return commands == QStringList{"ours"}; }, 3000));
}

}  // namespace
