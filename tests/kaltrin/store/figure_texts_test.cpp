// Figure texts written back behind the entities: appended to a figure that
// had none, replacing more old ones, and refused on an unreadable figure;
// and the whole save that writes them with the sheet section.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>

#include "common/path_util.h"
#include "kaltrin/store/figure_records.h"
#include "kaltrin/store/figure_texts.h"
#include "kaltrin/store/structure_save.h"
#include "test_env.h"

namespace Kaltrin {
namespace {

using namespace Kaltrin;

FigureText Text(double x, const std::string& text) {
  return {x, 5, 0, 0, 0, 9, MarkedField("ＭＳ Ｐ明朝", 24), MarkedField(text, 64)};
}

TEST(FigureTexts, ReplaceTheOldTextsBehindTheEntitiesAndCountThem) {
  TestEnv env;
  const std::string path = env.file("s.dat").toStdString();
  ASSERT_TRUE(CreateStructureFile(path));
  FigureRecord line;
  line.Mode = FigureMode::Line;
  line.Numbers = {0, 0, 10, 10};
  const FigureHeader head{0, 0, 10, 10, 1};
  ASSERT_TRUE(WriteInPlace(path, FigureSectionPos - 1, EncodeFigureHeader(head) + EncodeFigureRecord(line)));

  ASSERT_TRUE(WriteFigureTexts(path, {Text(1, "ab"), Text(2, "cd"), Text(3, "ef")}));
  auto fig = ReadFigure(path);
  ASSERT_TRUE(fig);
  ASSERT_EQ(fig->Records.size(), 4u);
  EXPECT_EQ(fig->Records[0].Mode, FigureMode::Line);
  EXPECT_EQ(fig->Records[3].Text.X, 3);
  EXPECT_EQ(fig->Head.MaxX, 10);

  // Fewer texts: the old bytes stay behind, the count says where to stop.
  const auto longBefore = pathutil::ReadWholeFile(path)->size();
  ASSERT_TRUE(WriteFigureTexts(path, {Text(9, "x")}));
  fig = ReadFigure(path);
  ASSERT_EQ(fig->Records.size(), 2u);
  EXPECT_EQ(fig->Records[1].Text.X, 9);
  EXPECT_EQ(fig->Records[1].Layer, "1");
  EXPECT_EQ(pathutil::ReadWholeFile(path)->size(), longBefore);

  // A figure that cannot be read is left alone.
  ASSERT_TRUE(WriteInPlace(path, FigureSectionPos - 1, EncodeFigureHeader({0, 0, 10, 10, 50})));
  const auto bytes = pathutil::ReadWholeFile(path);
  EXPECT_FALSE(WriteFigureTexts(path, {Text(1, "ab")}));
  EXPECT_EQ(pathutil::ReadWholeFile(path), bytes);
}

}  // namespace

namespace {

using namespace Kaltrin;

TEST(StructureSave, SheetAndTextsGoInOneWriteWithTheHeaderWhole) {
  TestEnv env;
  const std::string path = env.file("s.dat").toStdString();
  ASSERT_TRUE(CreateStructureFile(path));
  // A MinX whose lowest byte is not the top byte of any box Result written below.
  const FigureHeader head{0.1, 0, 10, 10, 0};
  ASSERT_TRUE(WriteInPlace(path, FigureSectionPos - 1, EncodeFigureHeader(head)));
  StructureSheet sheet = EmptySheet();
  sheet.Names[2].Name = "体積";
  sheet.Boxes[29].Value = sheet.Boxes[29].Result = 12.5;
  const std::vector<FigureText> texts = {Text(4, "ab")};
  ASSERT_TRUE(SaveStructureFile(path, &sheet, &texts));
  const auto back = ReadStructureFile(path);
  const auto fig = ReadFigure(path);
  ASSERT_TRUE(back && fig);
  EXPECT_EQ(back->Names[2].Name, "体積");
  EXPECT_EQ(back->Boxes[29].Result, 12.5);
  EXPECT_EQ(fig->Head.MinX, 0.1);
  ASSERT_EQ(fig->Records.size(), 1u);
  EXPECT_EQ(fig->Records[0].Text.X, 4);
}

TEST(StructureSave, AFileThatCannotBeReplacedIsLeftAsItWas) {
  TestEnv env;
  QDir(env.root()).mkpath("ro");
  const std::string path = env.file("ro/s.dat").toStdString();
  ASSERT_TRUE(CreateStructureFile(path));
  const auto before = pathutil::ReadWholeFile(path);
  QFile::setPermissions(env.file("ro"), QFile::ReadOwner | QFile::ExeOwner);
  StructureSheet sheet = EmptySheet();
  sheet.Names[0].Name = "x";
  // Not a structure file: nothing is written.
  env.writeFile("t.dat", "abc");
  EXPECT_FALSE(SaveStructureFile(env.file("t.dat").toStdString(), &sheet, nullptr));
  EXPECT_EQ(pathutil::ReadWholeFile(env.file("t.dat").toStdString()), "abc");

  const bool saved = SaveStructureFile(path, &sheet, nullptr);
  QFile::setPermissions(env.file("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into a read-only folder";
  EXPECT_FALSE(saved);
  EXPECT_EQ(pathutil::ReadWholeFile(path), before);
  EXPECT_EQ(QDir(env.file("ro")).entryList(QDir::Files), QStringList{"s.dat"});
}

}  // namespace
}  // namespace Kaltrin
