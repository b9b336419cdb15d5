// The sheet window opened from Kaltrin's main window on a structure file
// made for the test: a figure of two lines, boxes and texts as each test
// places them, driven offscreen with real events.
#pragma once

#include <QApplication>
#include <QMdiArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QMouseEvent>
#include <QTest>

#include <string>
#include <vector>

#include "../shell/kaltrin_test_fixture.h"
#include "common/path_util.h"
#include "dialog_driver.h"
#include "kaltrin/sheet/frm_calculate.h"
#include "kaltrin/sheet/sheet_controls.h"
#include "kaltrin/store/figure_records.h"
#include "kaltrin/store/structure_file.h"
#include "platform/list_controls.h"

namespace Kaltrin {
class SheetTest : public KaltrinTest {
 protected:
  void SetUp() override {
    KaltrinTest::SetUp();
    InstallSheetWindow();
    Module1::AppTitle = "構造物数量計算";
    platform::SaveSetting("Dialog", "PathName", kind(0) + "/");
    platform::SaveSetting("Dialog", "FileName", "ab");
    sheet = Kaltrin::EmptySheet();
  }
  void TearDown() override {
    delete SheetForm;
    KaltrinTest::TearDown();
    frmMain::ShowSheetWindow = nullptr;
    frmMain::CloseSheetWindow = nullptr;
    frmMain::PressSheetButton = nullptr;
  }
  std::string path() const { return (kind(0) + "/ab.dat").toStdString(); }

  // Writes the sheet and a figure from (0, 0) to (1000, 500) with the texts.
  void WriteFile(const std::vector<Kaltrin::FigureText>& texts = {}) {
    ASSERT_TRUE(Kaltrin::CreateStructureFile(path()));
    ASSERT_TRUE(Kaltrin::WriteStructureData(path(), sheet));
    std::string records;
    for (auto line : {std::vector<double>{0, 0, 1000, 0}, std::vector<double>{1000, 0, 1000, 500}}) {
      Kaltrin::FigureRecord r;
      r.Mode = Kaltrin::FigureMode::Line;
      r.Numbers = line;
      records += Kaltrin::EncodeFigureRecord(r);
    }
    for (const auto& t : texts) {
      Kaltrin::FigureRecord r;
      r.Mode = Kaltrin::FigureMode::Text;
      r.Layer = "1";
      r.Text = t;
      records += Kaltrin::EncodeFigureRecord(r);
    }
    const Kaltrin::FigureHeader head{0, 0, 1000, 500, static_cast<float>(2 + texts.size())};
    ASSERT_TRUE(Kaltrin::WriteInPlace(path(), Kaltrin::FigureSectionPos - 1,
                                      Kaltrin::EncodeFigureHeader(head) + records));
  }

  // Opens the sheet as the main window's File Open does after the selection.
  frmCalculate* Open() {
    if (!MainForm) MainForm = new frmMain;
    dialogs_test::Activate(MainForm);
    frmMain::ShowSheetWindow();
    Settle();
    return SheetForm;
  }
  Kaltrin::StructureSheet Reread() const { return *Kaltrin::ReadStructureFile(path()); }

  // Lets closed windows go as the event loop would.
  static void Settle() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Near the left edge, where an option's or check box's mark is.
  static void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(std::min(8, w->width() / 2), w->height() / 2));
  }
  // A pointer move with no button down, as the pointer's own would come.
  static void MoveTo(QWidget* w, QPoint at) {
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &e);
  }
  static void Keys(QWidget* w, const QString& text) { QTest::keyClicks(w, text); }
  static void Enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

  Kaltrin::StructureSheet sheet;
};
}  // namespace Kaltrin
