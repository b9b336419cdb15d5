// The shared settings store.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <vector>

#include "file_rewrites.h"
#include "platform/settings.h"

// Exercises the settings store through its real file: values are saved by section and key, then
// read back through the store or checked in the file's raw text. The fixture deletes that file
// before and after each of its tests, so every one starts with no settings and leaves none behind.
// The number and boolean conversions need no file and run without the fixture.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { QFile::remove(platform::SettingsFilePath()); }
  void TearDown() override { QFile::remove(platform::SettingsFilePath()); }
};

TEST_F(SettingsTest, NamesCompareWithoutCaseAndMissingReadsEmpty) {
  EXPECT_EQ(platform::GetSetting("Scale", "PaperSize"), "");
  EXPECT_EQ(platform::GetSettingNumber("Scale", "PaperSize"), 0.0);
  ASSERT_TRUE(platform::SaveSetting("Scale", "PaperSize", "3"));
  EXPECT_EQ(platform::GetSetting("SCALE", "papersize"), "3");
  ASSERT_TRUE(platform::SaveSetting("scale", "PAPERSIZE", "4"));
  EXPECT_EQ(platform::GetSetting("Scale", "PaperSize"), "4");
  // One key, not two.
  QFile f(platform::SettingsFilePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The count is case-sensitive, so the line must keep the first save's spelling although the
  // second save wrote PAPERSIZE.
  EXPECT_EQ(f.readAll().count("PaperSize="), 1);
}

TEST_F(SettingsTest, ValuesSurviveAsWritten) {
  const QString values[] = {"構造物 ", "  lead", "a=b", "line\nbreak", "back\\slash", ""};
  int i = 0;
  // All six values, K0 to K5, are stored before any is read, so a later save must not damage an
  // earlier one.
  for (const QString& v : values) ASSERT_TRUE(platform::SaveSetting("Dialog", QString("K%1").arg(i++), v));
  i = 0;
  for (const QString& v : values) EXPECT_EQ(platform::GetSetting("Dialog", QString("K%1").arg(i++)), v);
}

TEST_F(SettingsTest, AWriteByAnotherProgramIsSeen) {
  ASSERT_TRUE(platform::SaveSetting("Settings", "AppRun", "x"));
  // Reading first gives the store a chance to hold "x" in memory, which the rewrite below then
  // makes stale.
  EXPECT_EQ(platform::GetSetting("Settings", "AppRun"), "x");
  // Another program rewrites the file; the same size and second must not hide it.
  QFile f(platform::SettingsFilePath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("[Settings]\nAppRun=y\n\n");
  // Closing flushes QFile's buffer, so the new text is in the file before the store reads it.
  f.close();
  EXPECT_EQ(platform::GetSetting("Settings", "AppRun"), "y");
}

// Several keys in one write: one lock and one rewrite of the file, none at
// all when every value is there already, and each key as it was written.
TEST_F(SettingsTest, SeveralKeysGoInOneWrite) {
  // Saved before the watch starts, so it is not counted, and the batch has one existing key to
  // replace.
  ASSERT_TRUE(platform::SaveSetting("Scale", "GridX", "5"));
  FileRewrites watch(platform::SettingsFilePath());
  ASSERT_TRUE(watch.Watching());
  const std::vector<platform::SettingWrite> writes{
      {"Scale", "GridX", "7"}, {"scale", "GRIDY", "8"}, {"Font", "FontSize", "2.5"}, {"Dialog", "Tab", "line\nbreak"}};
  ASSERT_TRUE(platform::SaveSettings(writes));
  EXPECT_EQ(watch.Rewrites(), 1);
  EXPECT_EQ(watch.Locks(), 1);
  for (const auto& w : writes) EXPECT_EQ(platform::GetSetting(w.section, w.key), w.value) << w.key.toStdString();
  QFile f(platform::SettingsFilePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().count("GridX="), 1);

  ASSERT_TRUE(platform::SaveSettings(writes));
  // An empty batch succeeds too, without a lock or a rewrite.
  ASSERT_TRUE(platform::SaveSettings({}));
  EXPECT_EQ(watch.Rewrites(), 1) << "values already there are not written again";
  EXPECT_EQ(watch.Locks(), 1);
}

TEST(SettingsConversion, NumbersAndBooleans) {
  struct N {
    const char* text;
    double value;
  };
  // Leading blanks and a trailing unit are ignored, so " 2.5mm" gives 2.5; text without a number
  // gives 0.
  for (const N& n : {N{"3", 3}, N{" 2.5mm", 2.5}, N{"-1", -1}, N{"abc", 0}, N{"", 0}, N{"1e2", 100}})
    EXPECT_EQ(platform::TextToNumber(n.text), n.value) << n.text;
  bool ok = false;
  EXPECT_TRUE(platform::TextToBool("True", &ok));
  EXPECT_TRUE(ok);
  EXPECT_FALSE(platform::TextToBool("False", &ok));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(platform::TextToBool("-1"));
  // False alone is ambiguous; ok, still true from "False", must be cleared here to mark unreadable
  // text.
  EXPECT_FALSE(platform::TextToBool("yes", &ok));
  EXPECT_FALSE(ok);
}
