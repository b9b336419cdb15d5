// The session object and the Excel helpers: templates opened as new
// workbooks, the hand-over to the user's spreadsheet program (never over an
// earlier one), the guard and its lock files, the clearing of a sheet's
// used block and the file test.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>

#include "common/path_util.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "spreadsheet/application.h"
#include "spreadsheet/excel_bas.h"
#include "spreadsheet/lock_owner.h"
#include "spreadsheet/refused.h"

using namespace spreadsheet;

namespace {

class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    SetOutputFolder(dir.filePath("Temp").toStdString());
    QDir().mkpath(dir.filePath("Temp"));
    processes = std::make_shared<platform::RecordingProcesses>();
    platform::SetProcessService(processes);
    boxes = std::make_shared<platform::ScriptedMessageBoxes>();
    platform::SetMessageBoxService(boxes);
  }
  void TearDown() override {
    EXPECT_TRUE(boxes->failures.empty()) << boxes->failures.front().toStdString();
    SetOutputFolder({});
  }
  std::string Path(const std::string& name) { return dir.filePath(QString::fromStdString(name)).toStdString(); }
  std::string MakeTemplate(const std::string& name) {
    auto book = Workbook::New();
    book->Sheets(1).SetName("表");
    book->Sheets(1).Cells(5, 2).SetValue(0);
    book->Sheets(1).Cells(5, 2).SetNumberFormat("0.00");
    std::string error;
    EXPECT_TRUE(book->Save(Path(name), error)) << error;
    // A template is the same package under the template content type.
    auto pkg = Package::Open(Path(name), error);
    pkg->SetContentType("xl/workbook.xml", ct::Template);
    EXPECT_TRUE(pkg->Save(Path(name), error));
    return Path(name);
  }
  QTemporaryDir dir;
  std::shared_ptr<platform::RecordingProcesses> processes;
  std::shared_ptr<platform::ScriptedMessageBoxes> boxes;
};

}  // namespace

TEST_F(Session, ATemplateOpensAsANewWorkbookHandedOverUnderTemp) {
  const std::string xltx = MakeTemplate("ﾌｫｰﾑ01.xltx");
  Application excel;
  excel.SetVisible(true);
  Workbook& book = excel.WorkbooksOpen(xltx);
  EXPECT_EQ(book.Name(), "ﾌｫｰﾑ011");
  EXPECT_EQ(excel.ActiveWorkbook(), &book);
  EXPECT_EQ(book.Sheets(1).Cells(5, 2).NumberFormat(), "0.00") << "the template's formats stand";
  book.Sheets(1).Cells(1, 1).SetValue("出来形");
  excel.WorkbooksAdd();
  std::string error;
  const auto written = excel.Release(error);
  ASSERT_EQ(written.size(), 2u) << error;
  EXPECT_EQ(written[0], Path("Temp/ﾌｫｰﾑ011.xlsx"));
  EXPECT_EQ(written[1], Path("Temp/Book1.xlsx"));
  ASSERT_EQ(processes->opened.size(), 2u);
  EXPECT_EQ(processes->opened[0].toStdString(), written[0]);
  auto pkg = Package::Open(written[0], error);
  ASSERT_TRUE(pkg);
  EXPECT_EQ(pkg->ContentType("xl/workbook.xml"), ct::Workbook);
  EXPECT_EQ(QFileInfo(QString::fromStdString(xltx)).size() > 0, true);

  // A second copy from the same template gets the next number; while the
  // first hand-over is open in a spreadsheet program a free name is taken.
  Application again;
  again.SetVisible(true);
  std::ofstream(Path("Temp/.~lock.ﾌｫｰﾑ011.xlsx#")) << "user";
  again.WorkbooksOpen(xltx);  // numbering is per session
  const auto second = again.Release(error);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0], Path("Temp/ﾌｫｰﾑ011 (2).xlsx"));
}

TEST_F(Session, InvisibleSessionsAndQuitWriteNothing) {
  Application excel;
  excel.WorkbooksAdd();
  std::string error;
  EXPECT_TRUE(excel.Release(error).empty());
  excel.SetVisible(true);
  excel.Quit();
  EXPECT_TRUE(excel.Release(error).empty());
  EXPECT_EQ(excel.ActiveWorkbook(), nullptr);
  EXPECT_TRUE(processes->opened.empty());
  EXPECT_THROW(excel.WorkbooksOpen(Path("none.xltx")), Refused);
}

TEST_F(Session, TheGuardWarnsOnlyWhileAHandedOverWorkbookIsOpen) {
  EXPECT_FALSE(ExcelBas::CloseRunningExcel());
  EXPECT_TRUE(boxes->shown.empty());
  std::ofstream(Path("Temp/~$Book1.xlsx")) << "x";
  boxes->Expect(QString::fromUtf8("Excelを閉じてから、行ってください。"), platform::mb::OK,
                QString::fromUtf8("Excelの起動チェック"));
  EXPECT_TRUE(ExcelBas::CloseRunningExcel());
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].style & platform::mb::Exclamation, platform::mb::Exclamation);
}

TEST_F(Session, ClearUsedRangeDeletesTheScannedBlockOnly) {
  auto book = Workbook::New();
  Worksheet& s = book->Sheets(1);
  for (int c = 1; c <= 5; ++c) s.Cells(1, c).SetValue("h");
  for (int r = 2; r <= 20; ++r)
    if (r != 7) s.Cells(r, 1).SetValue(r);
  s.Cells(3, 3).SetValue("inside");
  s.Cells(23, 1).SetValue("below the gap of two");
  ExcelBas::ClearUsedRange(book.get(), s);
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 5; ++c) EXPECT_TRUE(s.Cells(r, c).GetValue().IsEmpty()) << r << "," << c;
  EXPECT_EQ(s.Cells(23, 1).GetValue().text, "below the gap of two");

  // Past column Z, with AA and beyond in the block.
  Worksheet& wide = book->Sheets(2);
  for (int c = 1; c <= 30; ++c) wide.Cells(1, c).SetValue(c);
  wide.Cells(2, 1).SetValue(1);
  ExcelBas::ClearUsedRange(book.get(), wide);
  EXPECT_TRUE(wide.Cells(1, 28).GetValue().IsEmpty());

  // A1 and B1 empty: nothing is touched.
  Worksheet& untouched = book->Sheets(3);
  untouched.Cells(1, 3).SetValue("C1");
  untouched.Cells(2, 1).SetValue("A2");
  ExcelBas::ClearUsedRange(book.get(), untouched);
  EXPECT_EQ(untouched.Cells(2, 1).GetValue().text, "A2");
  EXPECT_EQ(untouched.Cells(1, 3).GetValue().text, "C1");
}

TEST_F(Session, FileExistsWhenTheFileCanBeOpenedForReading) {
  std::ofstream(Path("book.xlsx")) << "x";
  EXPECT_TRUE(ExcelBas::FileExists(Path("book.xlsx")));
  EXPECT_FALSE(ExcelBas::FileExists(Path("nofolder/book.xlsx")));
  EXPECT_FALSE(ExcelBas::FileExists(""));
  EXPECT_FALSE(ExcelBas::FileExists(dir.path().toStdString()));
}

namespace {

// The hand-over of new workbooks and the lock files of the guard.
class HandOver : public Session {
 protected:
  void TearDown() override {
    Session::TearDown();
    platform::SetProcessService(nullptr);
  }
  std::string Export(const std::string& value) {
    Application app;
    app.SetVisible(true);
    app.WorkbooksAdd().Sheets(1).Cells(1, 1).SetValue(value);
    std::string error;
    const auto written = app.Release(error);
    EXPECT_EQ(error, "");
    return written.size() == 1 ? written[0] : std::string();
  }
  // A LibreOffice lock entry as it writes them: name, login, host, time, profile.
  void Lock(const std::string& book, const std::string& host, const std::string& profile) {
    std::ofstream(Path("Temp/.~lock." + book + "#")) << "," << getpwuid(geteuid())->pw_name << "," << host
                                                      << ",27.12.2026 10:45," << profile << ";";
  }
  static std::string Host() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return host;
  }
  void ExpectGuard() {
    boxes->Expect(QString::fromUtf8("Excelを閉じてから、行ってください。"), platform::mb::OK,
                  QString::fromUtf8("Excelの起動チェック"));
  }
};

}  // namespace

TEST_F(HandOver, EachExportWritesTheNextFreeBookAndLeavesTheEarlierOnes) {
  const std::string first = Export("一回目");
  EXPECT_EQ(first, Path("Temp/Book1.xlsx"));
  const auto before = pathutil::ReadWholeFile(first);
  ASSERT_TRUE(before);
  EXPECT_EQ(Export("二回目"), Path("Temp/Book2.xlsx"));
  EXPECT_EQ(pathutil::ReadWholeFile(first), before) << "the first hand-over is not written again";

  // A name that exists, whatever the file is, is skipped; one freed is used again.
  std::ofstream(Path("Temp/Book3.xlsx")) << "the user's own";
  EXPECT_EQ(Export("三回目"), Path("Temp/Book4.xlsx"));
  EXPECT_EQ(pathutil::ReadWholeFile(Path("Temp/Book3.xlsx")), "the user's own");
  QFile::remove(QString::fromStdString(first));
  EXPECT_EQ(Export("四回目"), Path("Temp/Book1.xlsx"));
  ASSERT_EQ(processes->opened.size(), 4u);
  EXPECT_EQ(processes->opened[3].toStdString(), Path("Temp/Book1.xlsx"));

  // A named workbook (a copy of the user's) counts " (2)", " (3)" on its own name.
  EXPECT_EQ(ClaimHandOverPath(Path("Temp"), "現場", false), Path("Temp/現場.xlsx"));
  EXPECT_EQ(ClaimHandOverPath(Path("Temp"), "現場", false), Path("Temp/現場 (2).xlsx"));
  EXPECT_EQ(ClaimHandOverPath(Path("nofolder/deeper"), "現場", false), "") << "nothing can be made there";
}

TEST_F(HandOver, TheGuardIgnoresALockWhoseOwnerIsGone) {
  const std::string profile = "file://" + Path("prof");
  // Written here by a LibreOffice that is no longer running, or on another host.
  Lock("Book1.xlsx", Host(), profile);
  Lock("Book2.xlsx", Host() + "-elsewhere", profile);
  EXPECT_FALSE(LockOwnerLives(Path("Temp/.~lock.Book1.xlsx#")));
  EXPECT_FALSE(ExcelBas::CloseRunningExcel());
  EXPECT_TRUE(boxes->shown.empty());
  EXPECT_EQ(Export("x"), Path("Temp/Book1.xlsx")) << "a stale lock holds no name";

  // While a LibreOffice on that profile runs for this login, its lock holds.
  const QString fake = dir.filePath("soffice.bin");
  ASSERT_TRUE(QFile::copy("/bin/sh", fake));
  QProcess office;
  office.start(fake, {"-c", "sleep 30; :", QString::fromStdString("-env:UserInstallation=" + profile)});
  ASSERT_TRUE(office.waitForStarted());
  Lock("Book1.xlsx", Host(), profile);
  EXPECT_TRUE(LockOwnerLives(Path("Temp/.~lock.Book1.xlsx#")));
  ExpectGuard();
  EXPECT_TRUE(ExcelBas::CloseRunningExcel());
  EXPECT_TRUE(IsOpenInSpreadsheetProgram(Path("Temp/Book1.xlsx")));
  // Another profile's lock is not that program's.
  Lock("Book2.xlsx", Host(), profile + "-other");
  EXPECT_FALSE(LockOwnerLives(Path("Temp/.~lock.Book2.xlsx#")));
  office.kill();
  office.waitForFinished();
  EXPECT_FALSE(ExcelBas::CloseRunningExcel()) << "its owner ended";

  // A lock that names no owner we can check is taken as held.
  std::ofstream(Path("Temp/~$Book5.xlsx")) << "user";
  ExpectGuard();
  EXPECT_TRUE(ExcelBas::CloseRunningExcel());
  EXPECT_TRUE(LockOwnerLives(Path("Temp/.~lock.none#")));
}
