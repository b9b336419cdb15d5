// The quantity sheet without its window: edited, saved, read back and
// recomputed; boxes placed and returned; texts appended, copied, moved and
// deleted within the store's room; a save that cannot write keeps it changed.
#include <gtest/gtest.h>

#include "common/path_util.h"
#include "kaltrin/store/quantity_sheet.h"
#include "test_env.h"

namespace Kaltrin {
namespace {

using namespace Kaltrin;

// Drives one QuantitySheet against a structure file on disk. SetUp creates the file, writes a
// figure of one line record into it, then reads the sheet and its texts. onChanged is hooked up
// last, so notices counts what a test does and not the loading. Tests change the sheet through its
// methods or directly in its public records, then check the records, the flags and what a second
// reader finds in the file.
class QuantitySheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateStructureFile(path));
    FigureRecord line;
    line.Mode = FigureMode::Line;
    line.Numbers = {0, 0, 1000, 500};
    // The section's position counts from 1 and the write takes an offset from 0, hence the - 1.
    // The last 1 in the header is the number of records that follow.
    ASSERT_TRUE(WriteInPlace(path, FigureSectionPos - 1,
                             EncodeFigureHeader({0, 0, 1000, 500, 1}) + EncodeFigureRecord(line)));
    ASSERT_TRUE(sheet.ReadSheet(path));
    sheet.ReadTexts(path);
    sheet.onChanged = [this] { ++notices; };
  }
  static FigureTextSlot Text(double x) {
    FigureTextSlot t;
    t.X = x;
    t.Y = 10;
    t.Size = 9;
    t.FontName = MarkedField("ＭＳ Ｐ明朝", 24);
    t.Text = MarkedField("側壁", 64);
    return t;
  }
  TestEnv env;
  // Its initialiser calls env.file, and members are initialised in the order they are declared, so
  // env has to stay above it.
  std::string path = env.file("s.dat").toStdString();
  QuantitySheet sheet;
  int notices = 0;
};

TEST_F(QuantitySheetTest, EditedSavedReadBackAndRecomputed) {
  // Box names are padded to three characters, so a9 carries a space and a10 does not.
  EXPECT_EQ(sheet.Boxes[9].Name, "a9 ");
  EXPECT_EQ(sheet.Boxes[10].Name, "a10");
  // Texts are numbered from 1. With none stored, the end marker sits in slot 1.
  EXPECT_EQ(sheet.FigureTexts[1].State, TextSlotState::End);
  EXPECT_FALSE(sheet.Modified());

  auto& row = sheet.NameRows[0];
  row.Name = "体積";
  row.Formula = "a1*a2";
  sheet.NameRows[1].Shown = 0;  // hidden: written empty
  sheet.NameRows[1].Name = "型枠";
  sheet.PlaceBox(1, 1000, 900);
  sheet.Boxes[1].Value = 1500;
  sheet.PlaceBox(2, 2000, 900);
  sheet.Boxes[2].Formula = "a2=a1*2";
  sheet.Boxes[2].FormulaType = 2;
  EXPECT_EQ(sheet.AppendText(Text(100)), 1);
  EXPECT_TRUE(sheet.Modified());
  // Two placed boxes and one appended text give at least three notices; assigning to the records
  // directly calls nothing.
  EXPECT_GE(notices, 3);

  // The box comes first: a2=a1*2 gives 1500 * 2 = 3000, in Result and in Value. The row's a1*a2
  // then multiplies the two boxes taken in metres.
  sheet.Recompute(2);
  EXPECT_EQ(sheet.Boxes[2].Result, 3000);
  EXPECT_EQ(sheet.Boxes[2].Value, 3000);
  EXPECT_EQ(row.Quantity, 4.5);  // 1.5 m × 3 m
  EXPECT_EQ(row.DisplayFormula, " 1.5×3");

  ASSERT_TRUE(sheet.Save(path));
  EXPECT_FALSE(sheet.Modified());
  // Saving blanks the hidden row in memory too, so the sheet and its file agree afterwards.
  EXPECT_EQ(sheet.NameRows[1].Name, "");

  QuantitySheet back;
  ASSERT_TRUE(back.ReadSheet(path));
  back.ReadTexts(path);
  EXPECT_EQ(back.NameRows[0].Name, "体積");
  EXPECT_EQ(back.NameRows[0].Quantity, 4.5);
  EXPECT_EQ(back.NameRows[1].Name, "");
  // Used is -1 for a box placed on the sheet and 0 for one in the palette.
  EXPECT_EQ(back.Boxes[1].Used, -1);
  EXPECT_EQ(back.Boxes[2].Left, 2000);
  EXPECT_EQ(back.FigureTexts[1].X, 100);
  EXPECT_EQ(back.FigureTexts[2].State, TextSlotState::End);
  EXPECT_EQ(back.FigureHead.MaxX, 1000);
  const auto figure = ReadFigure(path);
  ASSERT_TRUE(figure);
  // The line from SetUp and the appended text: saving texts keeps the figure's other records.
  EXPECT_EQ(figure->Records.size(), 2u);

  // A box sent back to the palette loses its formula and values.
  back.ReturnBoxToPalette(2);
  EXPECT_EQ(back.Boxes[2].Used, 0);
  EXPECT_EQ(back.Boxes[2].Formula, "");
  EXPECT_EQ(back.Boxes[2].Left, BoxPaletteLeft(2));
  EXPECT_EQ(back.Boxes[2].Top, 2040 + 240);
  EXPECT_EQ(BoxPaletteLeft(11), 8520 + 480);
}

TEST_F(QuantitySheetTest, TextsKeepTheirRoomAndTheirSelection) {
  // Text i lands in slot i + 1, so slot 1 has X 0, slot 3 has X 2, and the end marker ends up in
  // slot 99.
  for (int i = 0; i < 98; ++i) ASSERT_EQ(sheet.AppendText(Text(i)), i + 1);
  sheet.FigureTexts[1].State = sheet.FigureTexts[2].State = TextSlotState::Selected;
  // 98 stored and two selected: one copy fits beside the end marker.
  EXPECT_EQ(sheet.CopySelectedTexts(5, 5), std::vector<int>{99});
  // Slot 1's X of 0 moved by 5. The end marker needs slot 100, so slot 2 is not copied and the
  // next append answers 0.
  EXPECT_EQ(sheet.FigureTexts[99].X, 5);
  EXPECT_EQ(sheet.FigureTexts[100].State, TextSlotState::End);
  EXPECT_EQ(sheet.AppendText(Text(1)), 0) << "full";

  sheet.FigureTexts[3].State = TextSlotState::Selected;
  // Slot 3 alone moves, from X 2 to 12: the copy before it ended the selection of slots 1 and 2.
  EXPECT_EQ(sheet.MoveSelectedTexts(10, -1), std::vector<int>{3});
  EXPECT_EQ(sheet.FigureTexts[3].X, 12);
  EXPECT_EQ(sheet.FigureTexts[3].State, TextSlotState::Shown);
  sheet.FigureTexts[4].State = TextSlotState::Selected;
  EXPECT_EQ(sheet.RotateSelectedTexts(45), std::vector<int>{4});
  EXPECT_EQ(sheet.FigureTexts[4].Angle, 45);

  sheet.FigureTexts[5].State = TextSlotState::Selected;
  sheet.FigureTexts[6].State = TextSlotState::Changing;  // still the sheet's
  EXPECT_EQ(sheet.DeleteSelectedTexts(), std::vector<int>{5});
  // Of 99 texts one was deleted. The text in slot 6 is still counted while it is being changed,
  // and it keeps its number although slot 5 went.
  EXPECT_EQ(sheet.SavedTexts().size(), 98u);
  EXPECT_EQ(sheet.ReplaceChangedText(Text(77)), 6);
  EXPECT_EQ(sheet.FigureTexts[6].State, TextSlotState::Shown);
  // Slot 6 was the one text being changed and is Shown again, so nothing is left to replace and
  // the answer is 0.
  EXPECT_EQ(sheet.ReplaceChangedText(Text(78)), 0);
}

// What a window showing the sheet is told: every change, and which box or
// text to draw again; the flags follow the saves and the working copy
// leaves them as they were.
TEST_F(QuantitySheetTest, EachChangeIsToldAndTheFlagsFollowTheSaves) {
  std::vector<int> boxes, placed, deleted;
  sheet.onBoxChanged = [&](int n) { boxes.push_back(n); };
  sheet.onTextPlaced = [&](int slot) { placed.push_back(slot); };
  sheet.onTextDeleted = [&](int slot) { deleted.push_back(slot); };
  // Returns the notices since the last call and starts again from 0, so each check covers just the
  // steps before it.
  auto told = [this] {
    const int n = notices;
    notices = 0;
    return n;
  };

  sheet.SetBoxValue(1, 1500);  // what an input shows, stored
  EXPECT_EQ(told(), 1);
  // Storing a value sends a notice but does not make the sheet unsaved.
  EXPECT_FALSE(sheet.Unsaved());
  sheet.PlaceBox(1, 1000, 900);
  sheet.PlaceBox(2, 2000, 900);
  sheet.SetBoxFormula(2, "a2=a1*2", 2);
  // Box 1 appears once, for its placing: SetBoxValue did not report it here. Box 2 appears for its
  // placing and for its formula.
  EXPECT_EQ(boxes, (std::vector<int>{1, 2, 2}));
  EXPECT_GE(told(), 3);
  EXPECT_EQ(sheet.SheetModified, -1);

  ASSERT_EQ(sheet.AppendText(Text(100)), 1);
  ASSERT_TRUE(sheet.SelectText(1));
  EXPECT_FALSE(sheet.SelectText(1)) << "picked out already";
  sheet.CopySelectedTexts(50, 0);
  // Text 1 can be selected again because copying ended its selection.
  ASSERT_TRUE(sheet.SelectText(1));
  sheet.DeleteSelectedTexts();
  // Slot 1 was appended and slot 2 is its copy; the delete then takes the original.
  EXPECT_EQ(placed, (std::vector<int>{1, 2}));
  EXPECT_EQ(deleted, std::vector<int>{1});
  sheet.MarkListChanged(PickList::Units);
  told();

  const std::string copy = env.file("copy.dat").toStdString();
  // The copy's file is made first because the structure data is written into a file that exists,
  // not into a new one.
  ASSERT_TRUE(CreateStructureFile(copy));
  ASSERT_TRUE(sheet.SaveCopy(copy));
  EXPECT_EQ(sheet.SheetModified, -1);
  EXPECT_EQ(sheet.FigureTextsModified, -1);
  ASSERT_TRUE(ReadStructureFile(copy));
  // The file's boxes count from 0 and the sheet's from 1, so Boxes[0] here is box 1.
  EXPECT_EQ(ReadStructureFile(copy)->Boxes[0].Value, 1500);

  sheet.Recompute(0);
  EXPECT_GE(told(), 1);
  EXPECT_EQ(sheet.Boxes[2].Result, 3000);

  ASSERT_TRUE(sheet.Save(path));
  EXPECT_EQ(told(), 1);
  EXPECT_FALSE(sheet.Modified());
  EXPECT_TRUE(sheet.Unsaved()) << "the unit list is the window's to write";
  // Unsaved also covers the pick lists, which Save does not write, so it stays true until the list
  // is reported saved.
  sheet.MarkListSaved(PickList::Units);
  EXPECT_FALSE(sheet.Unsaved());
  EXPECT_EQ(ReadStructureFile(path)->Boxes[1].Result, 3000);

  // The first paint forgets what loading set, but not the texts' changes.
  sheet.MarkSheetChanged();
  sheet.MarkTextsChanged();
  sheet.MarkListChanged(PickList::Names);
  sheet.ClearLoadChanges();
  EXPECT_EQ(sheet.SheetModified, 0);
  EXPECT_EQ(sheet.NameListsModified, 0);
  EXPECT_EQ(sheet.FigureTextsModified, -1);
}

TEST_F(QuantitySheetTest, ASaveThatCannotWriteKeepsTheSheetChanged) {
  sheet.NameRows[0].Name = "体積";
  sheet.MarkSheetChanged();
  // The file no longer holds a structure, so Save has to refuse it before writing a byte; the
  // content checked below shows that it did.
  env.writeFile("s.dat", "gone");
  EXPECT_FALSE(sheet.Save(path));
  EXPECT_EQ(sheet.SheetModified, -1);
  EXPECT_EQ(pathutil::ReadWholeFile(path), "gone");

  QuantitySheet empty;
  EXPECT_FALSE(empty.ReadSheet(path));
  // After a failed read the boxes still stand at their palette places.
  EXPECT_EQ(empty.Boxes[30].Left, BoxPaletteLeft(30));
}

}  // namespace
}  // namespace Kaltrin
