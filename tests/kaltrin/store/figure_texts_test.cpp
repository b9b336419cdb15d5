// Figure texts written back behind the entities: appended to a figure that
// had none, replacing more old ones, and refused on an unreadable figure.
#include <gtest/gtest.h>

#include "common/path_util.h"
#include "kaltrin/store/figure_records.h"
#include "kaltrin/store/figure_texts.h"
#include "test_env.h"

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
