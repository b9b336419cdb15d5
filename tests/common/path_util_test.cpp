// Backslash paths resolved on a case-sensitive file system; whole-file writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/binary_io.h"
#include "common/path_util.h"

namespace fs = std::filesystem;

// Gives each test a fresh folder tree and removes it afterwards. The process id in its name keeps
// test processes that run at the same time apart.
class PathUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("quendra-paths-" + std::to_string(::getpid()));
    fs::create_directories(root / "Support");
    fs::create_directories(root / "Temp");
    std::ofstream(root / "Support" / "Title_Tessaly.jpg") << "x";
  }
  void TearDown() override { fs::remove_all(root); }
  // The root with its closing slash, so that tests can append a backslash path directly.
  std::string app() const { return root.string() + "/"; }
  fs::path root;
};

TEST_F(PathUtilTest, ResolvesEachExistingComponentWithoutRegardToCase) {
  EXPECT_EQ(pathutil::Resolve(app() + "support\\TITLE_tessaly.JPG"), (root / "Support" / "Title_Tessaly.jpg").string());
  // A file still to be made keeps its name; the folders before it are matched.
  EXPECT_EQ(pathutil::Resolve(app() + "TEMP\\Dxf.dat"), (root / "Temp" / "Dxf.dat").string());
  EXPECT_TRUE(pathutil::FileExists(app() + "SUPPORT\\title_tessaly.jpg"));
  // A folder is not a file, even though the path exists.
  EXPECT_FALSE(pathutil::FileExists(app() + "Support"));
  EXPECT_TRUE(pathutil::DirExists(app() + "support\\"));
}

TEST_F(PathUtilTest, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
  const std::string target = app() + "Temp\\out.bin";
  ASSERT_TRUE(pathutil::WriteFileAtomic(target, "first"));
  ASSERT_TRUE(pathutil::WriteFileAtomic(target, "second"));
  EXPECT_EQ(pathutil::ReadWholeFile(target).value(), "second");
  // The write does not create missing folders; it reports failure.
  EXPECT_FALSE(pathutil::WriteFileAtomic(app() + "NoSuchFolder\\x.bin", "x"));
  pathutil::KillFile(target);
  pathutil::KillFile(target);  // a missing file is no error
  EXPECT_FALSE(pathutil::ReadWholeFile(target).has_value());
  // No temporary file is left behind.
  EXPECT_TRUE(fs::is_empty(root / "Temp"));

  // A work file is replaced the same way, only not flushed to disk.
  ASSERT_TRUE(pathutil::WriteWorkFileAtomic(target, "work"));
  ASSERT_TRUE(pathutil::WriteWorkFileAtomic(target, "again"));
  EXPECT_EQ(pathutil::ReadWholeFile(target).value(), "again");
  EXPECT_FALSE(pathutil::WriteWorkFileAtomic(app() + "NoSuchFolder\\x.bin", "x"));
  pathutil::KillFile(target);
  EXPECT_TRUE(fs::is_empty(root / "Temp"));
}

// A file-size limit for the life of a scope.
struct FileSizeLimit {
  rlimit old{};
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit l = old;
    // Only the soft limit is lowered. The hard limit stays, which is what allows the destructor to
    // raise the soft one again.
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

TEST_F(PathUtilTest, ASaveKilledBeforeItsRenameLeavesTheOldFileAndTheNextSaveNoLeftover) {
  const std::string target = app() + "Temp\\plan.kzc";
  ASSERT_TRUE(pathutil::WriteFileAtomic(target, "old"));
  // A child killed in the middle of its save: the file-size signal as it comes by default.
  const pid_t child = fork();
  // The save runs in a child because the signal ends the whole process. The soft limit of 4 bytes
  // is far below the 65536 to be written, so the child dies with its temporary file begun and the
  // target not yet replaced.
  if (child == 0) {
    // An ignored signal stays ignored across fork, so the default action is set explicitly;
    // without it the write might merely fail.
    signal(SIGXFSZ, SIG_DFL);
    rlimit l{};
    getrlimit(RLIMIT_FSIZE, &l);
    l.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &l);
    std::string bytes(1 << 16, 'n');
    pathutil::WriteFileAtomic(target, bytes);
    // Reached only if the signal did not come. _exit leaves at once, so the child does not run on
    // into the rest of the test or the fixture's TearDown, and the check for a signal below fails.
    _exit(0);
  }
  int status = 0;
  // Waiting also reaps the child, so its id no longer belongs to a process when the next save
  // looks at the leftovers.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the save was to be killed";
  EXPECT_EQ(pathutil::ReadWholeFile(target).value(), "old");
  // The temporary name is the target's name, ".tmp" and the id of the writing process, which is
  // how a later save can tell whose file it is.
  const std::string left = "plan.kzc.tmp" + std::to_string(child);
  EXPECT_TRUE(fs::exists(root / "Temp" / left));
  // Leftovers of a live process (this one, an unrelated name) stay.
  std::ofstream(root / "Temp" / "plan.kzc.tmp1") << "init's";
  // Process 1 runs as long as the system does, and "x" is no process id, so the next save must
  // remove neither file.
  std::ofstream(root / "Temp" / "plan.kzc.tmpx") << "not ours";
  ASSERT_TRUE(pathutil::WriteFileAtomic(target, "new"));
  EXPECT_EQ(pathutil::ReadWholeFile(target).value(), "new");
  EXPECT_FALSE(fs::exists(root / "Temp" / left));
  EXPECT_TRUE(fs::exists(root / "Temp" / "plan.kzc.tmp1"));
  EXPECT_TRUE(fs::exists(root / "Temp" / "plan.kzc.tmpx"));
}

TEST_F(PathUtilTest, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
  const std::string target = app() + "Temp\\big.bin";
  ASSERT_TRUE(pathutil::WriteFileAtomic(target, "old"));
  {
    // The limit is confined to this block so that nothing later runs under it. The write has to
    // return false, so the file-size signal must not have its default action in this process.
    FileSizeLimit limit(1000);
    EXPECT_FALSE(pathutil::WriteFileAtomic(target, std::string(5000, 'b')));
  }
  EXPECT_EQ(pathutil::ReadWholeFile(target).value(), "old");
  // The one entry is the target itself, so the failed write has removed its temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "Temp"), fs::directory_iterator()), 1);
}

// One buffer is filled with a long file, a short one and the long one again. The short read must
// shrink it to 3 bytes, with nothing left of the 5000 before. The length is given for "s\0s"
// because a plain literal would end at the zero byte.
TEST_F(PathUtilTest, AKeptBufferHoldsEachFileItReadsWhole) {
  const std::string longer = app() + "Temp\\long.bin", shorter = app() + "Temp\\short.bin";
  ASSERT_TRUE(pathutil::WriteFileAtomic(longer, std::string(5000, 'L')));
  ASSERT_TRUE(pathutil::WriteFileAtomic(shorter, std::string("s\0s", 3)));
  std::string buffer;
  for (const auto& [path, bytes] : {std::pair{longer, std::string(5000, 'L')}, std::pair{shorter, std::string("s\0s", 3)},
                                    std::pair{longer, std::string(5000, 'L')}}) {
    ASSERT_TRUE(pathutil::ReadWholeFile(path, buffer));
    EXPECT_EQ(buffer, bytes);
  }
  EXPECT_FALSE(pathutil::ReadWholeFile(app() + "Temp\\none.bin", buffer));
}

// The folder keeps its closing separator in the style it came in. The extension is the part from
// the last dot, in lower case; a dot in a folder name or at the start of the file name does not
// count.
TEST(PathNames, FolderNameAndFinalExtension) {
  EXPECT_EQ(pathutil::FolderOf("/a/b/c.kzc"), "/a/b/");
  EXPECT_EQ(pathutil::FolderOf("C:\\a\\c.kzc"), "C:\\a\\");
  EXPECT_EQ(pathutil::FileNameOf("/a/b/c.kzc"), "c.kzc");
  EXPECT_EQ(pathutil::ExtensionOf("/a/plan.dxf.KZC"), ".kzc");
  EXPECT_EQ(pathutil::ExtensionOf("/a.b/plan"), "");
  EXPECT_EQ(pathutil::ExtensionOf("/a/.hidden"), "");
}

TEST(BinaryIo, LittleEndianRoundTripAndShortReads) {
  binio::Writer w;
  w.I16(-2);
  w.F32(1.0f);
  w.U32(0x01020304);
  w.Bytes("KZCAD");
  const std::string data = w.Take();
  // -2 is stored as FE FF, and 1.0f, which is 0x3F800000, as 00 00 80 3F: the lowest byte comes
  // first.
  EXPECT_EQ(data.substr(0, 6), std::string("\xFE\xFF\x00\x00\x80\x3F", 6));
  binio::Reader r(data);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_EQ(r.F32(), 1.0f);
  EXPECT_EQ(r.U32(), 0x01020304u);
  EXPECT_EQ(r.Bytes(5), "KZCAD");
  EXPECT_TRUE(r.ok());
  // A read past the end gives 0, which could also be real data, so only ok() tells the two apart.
  EXPECT_EQ(r.I16(), 0);  // past the end
  EXPECT_FALSE(r.ok());
}
