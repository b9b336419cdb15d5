// Saves that never lose the sheet: Save As onto the open file itself, a
// save that cannot write, and the whole file written through a new one.
#include <QDir>
#include <QFile>

#include "kaltrin/shell/save_as.h"
#include "kaltrin/store/figure_records.h"
#include "kaltrin/store/pick_lists.h"
#include "sheet_fixture.h"

namespace Kaltrin {
namespace {

using platform::mb::Cancel;
using platform::mb::OK;
using platform::mb::Yes;

// Compares the disk with the window's modified flags after saves that work and saves that fail.
// Bytes reads a file raw, so that a test can tell whether anything in it moved; it gives an empty
// array when the file does not open. Failures are real ones, made by spoiling the target: other
// content in the sheet file, or a folder where a list file goes. A flag stays at -1 until a write
// succeeds.
QByteArray Bytes(const std::string& path) {
  QFile f(QString::fromStdString(path));
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

TEST_F(SheetTest, SaveAsOntoItsOwnFileKeepsItAndSavesAgainAfter) {
  sheet.Names[0].Name = "型枠";
  WriteFile({{10, 20, 0, 0, 0, 9, "ＭＳ Ｐ明朝null", "側壁null"}});
  frmCalculate* w = Open();
  // Taken after opening, so the comparison below speaks of Save As alone.
  const QByteArray before = Bytes(path());
  const QString own = kind(0) + "/ab.dat";
  env.dialogs->Answer(own);
  env.boxes->Expect(own + " は既に存在します。\n置き換えますか？", Yes, "名前を付けて保存");
  mnuFileSaveAs_Click();
  EXPECT_EQ(Bytes(path()), before);
  EXPECT_EQ(w->SheetModified, 0);

  w->SSTab1->setCurrentIndex(1);
  Click(w->chkNum[0]);
  MainForm->mnuFileSave->trigger();
  EXPECT_EQ(Reread().Names[0].IsNumeric, 1);
  const auto figure = Kaltrin::ReadFigure(path());
  ASSERT_TRUE(figure);
  // The two lines from WriteFile and the one text make three: saving the sheet must carry the
  // figure along.
  EXPECT_EQ(figure->Records.size(), 3u);
  EXPECT_EQ(figure->Head.MaxX, 1000) << "the header is whole";
}

TEST_F(SheetTest, ASaveThatCannotWriteSaysSoAndKeepsTheSheetChanged) {
  sheet.Names[0].Name = "型枠";
  WriteFile();
  frmCalculate* w = Open();
  w->SSTab1->setCurrentIndex(1);
  Click(w->chkNum[0]);
  env.writeFile("drawings/側溝/ab.dat", "not a structure file");
  const QString failed = "ﾌｧｲﾙ[" + w->SheetPath() + "]を保存できませんでした。";
  env.boxes->Expect(failed, OK, "データの保存");
  MainForm->mnuFileSave->trigger();
  EXPECT_EQ(w->SheetModified, -1);
  EXPECT_EQ(Bytes(path()), "not a structure file");

  // The close question still comes; Yes that cannot write keeps the window.
  env.boxes->Expect("データの変更を保存しますか.", Yes, "データの保存");
  // Yes runs the same failing save again, so its message follows the question, and the window must
  // outlive both.
  env.boxes->Expect(failed, OK, "データの保存");
  MainForm->mnuFileClose->trigger();
  Settle();
  EXPECT_EQ(SheetForm, w);
  env.boxes->Expect("データの変更を保存しますか.", Cancel, "データの保存");
  MainForm->mnuFileClose->trigger();
  Settle();
  EXPECT_EQ(SheetForm, w);
}

TEST_F(SheetTest, APickListThatCannotBeWrittenIsToldAndStaysChanged) {
  WriteFile();
  frmCalculate* w = Open();
  w->cmbUnit->addItem("m3");
  w->Sheet.MarkListChanged(Kaltrin::PickList::Units);
  QDir().mkpath(env.file("List/Unit.lst"));  // a folder where the file goes: no write can replace it
  const QString list = QString::fromStdString(Kaltrin::UnitListPath());
  env.boxes->Expect(QString::fromUtf8("ﾌｧｲﾙを書き込むことができません。") + "\r\n" + list, OK, "データの保存");
  MainForm->mnuFileSave->trigger();
  EXPECT_EQ(w->UnitListModified, -1);
  EXPECT_TRUE(w->isWindowModified());

  // With the folder gone the next save writes the list, because the flag was kept.
  QDir(env.file("List/Unit.lst")).removeRecursively();
  MainForm->mnuFileSave->trigger();
  EXPECT_EQ(w->UnitListModified, 0);
  EXPECT_EQ(Kaltrin::LoadUnitList(), std::vector<std::string>{"m3"});
}

}  // namespace
}  // namespace Kaltrin
