// The structure file read back whole, refused when its counts or lengths
// do not hold, and never created by reading.
#include <gtest/gtest.h>

#include <cstring>

#include "common/binary_io.h"
#include "common/path_util.h"
#include "kaltrin/store/figure_records.h"
#include "kaltrin/store/structure_file.h"
#include "kaltrin/store/structure_name.h"
#include "test_env.h"

namespace Kaltrin {
namespace {

using namespace Kaltrin;

// Makes a blank structure file in a temporary folder and returns its bytes, which outlive the
// folder. The tests damage copies of them in memory and hand them to the parsers, while the round
// trip and the missing-file test work on paths.
std::string NewFile() {
  QTemporaryDir dir;
  const std::string path = dir.filePath("s.dat").toStdString();
  EXPECT_TRUE(CreateStructureFile(path));
  return *pathutil::ReadWholeFile(path);
}

// pos1 counts from 1, so 5 writes the bytes at offsets 4 and 5. memcpy allows positions that are
// not aligned for the type.
void PutI16(std::string& b, std::size_t pos1, std::int16_t v) { std::memcpy(&b[pos1 - 1], &v, 2); }
void PutF32(std::string& b, std::size_t pos1, float v) { std::memcpy(&b[pos1 - 1], &v, 4); }

TEST(StructureFile, TextsRoundTripThroughTheirMarkedFields) {
  TestEnv env;
  const std::string path = env.file("s.dat").toStdString();
  ASSERT_TRUE(CreateStructureFile(path));
  auto sheet = ReadStructureFile(path);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->Names[3].Name, "");
  sheet->Names[3].Name = "コンクリート";
  sheet->Names[3].Formula = std::string(130, 'x');  // longer than its field: cut, marker lost
  sheet->Lengths[1].Unit = "m ";
  sheet->Boxes[29].Value = 12.5;
  sheet->Boxes[29].Result = 99;
  ASSERT_TRUE(WriteStructureData(path, *sheet));
  const auto back = ReadStructureFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Names[3].Name, "コンクリート");
  // The field holds 128 bytes. With the marker cut off, the reader takes the whole field as text.
  EXPECT_EQ(back->Names[3].Formula, std::string(128, 'x'));
  // The trailing space survives because the marker, not the padding, tells where the text ends.
  EXPECT_EQ(back->Lengths[1].Unit, "m ");
  // The header overwrites Result's top byte; the reader takes it from Value.
  EXPECT_EQ(back->Boxes[29].Result, 12.5);
}

TEST(StructureFile, BadFilesAreRefused) {
  const std::string good = NewFile();
  ASSERT_TRUE(ParseStructureFile(good));
  ASSERT_TRUE(ParseFigure(good));

  std::string names = good;
  PutI16(names, 5, 30000);
  std::string boxes = good;
  PutI16(boxes, 7069, 31);
  // The blank file ends at 11785 with the 36-byte figure header that starts at 11750. Cutting at
  // 11780 breaks that header, so both parsers refuse it.
  std::string cut = good.substr(0, 11780);
  std::string count = good;
  PutF32(count, 11750 + 32, 1e9f);
  std::string negative = good;
  PutF32(negative, 11750 + 32, -1);
  // One record announced, a polyline whose vertices run past the end.
  std::string vertices = good + std::string(36, '\0') + std::string(6, '\0');
  PutF32(vertices, 11750 + 32, 1);
  PutI16(vertices, 11786, FigureMode::Polyline);
  // The first byte after the 36-byte record becomes 127, far more vertices than the few bytes left
  // could hold.
  vertices[11786 + 36 - 1] = '\x7f';
  std::string unknown = good + std::string(36, '\0');
  PutF32(unknown, 11750 + 32, 1);
  // The record is complete at 36 bytes, so its mode 6 is what gets it refused.
  PutI16(unknown, 11786, 6);

  EXPECT_FALSE(ParseStructureFile(names));
  EXPECT_FALSE(ParseStructureFile(boxes));
  EXPECT_FALSE(ParseStructureFile(cut));
  for (const std::string* b : {&cut, &count, &negative, &vertices, &unknown}) EXPECT_FALSE(ParseFigure(*b));
}

TEST(StructureFile, ReadingNeverCreatesAFile) {
  TestEnv env;
  const std::string path = env.file("missing.dat").toStdString();
  EXPECT_FALSE(ReadStructureFile(path));
  EXPECT_FALSE(ReadFigure(path));
  // Writing needs an existing file as well, so a mistyped path leaves nothing behind.
  EXPECT_FALSE(WriteStructureData(path, EmptySheet()));
  EXPECT_FALSE(pathutil::FileExists(path));
}

TEST(StructureName, RefusesWhatCannotNameAFile) {
  for (const char* bad : {"", "..", "a..b", "a/b", "a\\b", "c:x", "a*", "a?", "\"a\"", "<a>", "a|b", "a\tb",
                          " a", "a ", ".a", "a.", "\u3000a"})
    EXPECT_FALSE(IsValidStructureName(bad)) << bad;
  // Dots and spaces are fine inside a name; the list above refuses them at either end, the
  // ideographic space U+3000 included.
  for (const char* good : {"U型側溝300", "a.b", "擁壁 A"}) EXPECT_TRUE(IsValidStructureName(good)) << good;
}

}  // namespace
}  // namespace Kaltrin
