// A sheet handed back from Kaltrin to the editor in one run: Kaltrin's
// store writes the two exchange files from a structure file and its item
// says "DDE Link"; the editor's link hears it, the output size and the pick
// are answered, and the drawing holds the frame, the list and the figure.
// The two programs' windows cannot share one process (both have a frmMain),
// so Kaltrin's side is its window-free hand-back and a link item of its name.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <functional>

#include "common/app_path.h"
#include "common/cp932.h"
#include "common/path_util.h"
#include "dialog_driver.h"
#include "editor_fixture.h"
#include "kaltrin/store/figure_records.h"
#include "kaltrin/store/hand_back_files.h"
#include "kaltrin/store/structure_file.h"
#include "platform/link.h"
#include "platform/process.h"
#include "tessaly/dialogs/frm_size.h"
#include "tessaly/shell/quantity_link.h"
#include "tessaly/store/drawing_file_format.h"

namespace Tessaly {
namespace {

class HandBackTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    platform::SetProcessService(processes);
    const auto frame = pathutil::ReadWholeFile(std::string(QUENDRA_DIST) + "/Templates/数量計算書.kzc");
    ASSERT_TRUE(frame);
    templateFile = *kzc::Parse(*frame).file;
    env.writeFile("Templates/数量計算書.kzc", QByteArray::fromStdString(*frame));
    QFile exe(env.file("kaltrin"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  void TearDown() override {
    CloseQuantityLink();
    platform::SetProcessService(nullptr);
    EditorTest::TearDown();
  }

  // Kaltrin's half: a structure file with one line 1000 by 500 and a figure
  // text, the sheet's row and two box values, written as the hand-back does.
  bool KaltrinSends() {
    const std::string path = env.file("drawings/ab.dat").toStdString();
    QDir().mkpath(env.file("drawings"));
    Kaltrin::FigureRecord line;
    line.Mode = Kaltrin::FigureMode::Line;
    line.Numbers = {0, 0, 1000, 500};
    if (!Kaltrin::CreateStructureFile(path) || !Kaltrin::WriteStructureData(path, Kaltrin::EmptySheet()) ||
        !Kaltrin::WriteInPlace(path, Kaltrin::FigureSectionPos - 1,
                               Kaltrin::EncodeFigureHeader({0, 0, 1000, 500, 1}) + Kaltrin::EncodeFigureRecord(line)))
      return false;
    const auto figure = Kaltrin::ReadFigure(path);
    if (!figure) return false;
    Kaltrin::FigureExchange ex;
    ex.Shape = *figure;
    ex.Texts.push_back({{200, 300, 0, 0, 0, 20, cp932::FromUtf8("ＭＳ ゴシック/null"), cp932::FromUtf8("側壁null")}, 260, 280});
    ex.Boxes.push_back({400, 200, "1500", Kaltrin::BoxAlign::Left});
    ex.WorldPerPixel = 2;
    ex.FontName = "ＭＳ 明朝";
    Kaltrin::ListTable table;
    table.StructureName = "U型側溝";
    table.Decimals = 2;
    table.Rows.assign(18, Kaltrin::NameRecord{});
    for (std::size_t k = 1; k < 18; ++k) table.Rows[k].Shown = 0;
    table.Rows[0] = {1, "体積", "生コン", 0, 0, "a1*a2", "m2", " 1.5×2", 3};
    return Kaltrin::WriteHandBackFiles(AppPath + "Templates\\数量計算書.kzc", AppPath + "Temp\\構造物図形.kzc",
                                       AppPath + "Temp\\一覧表.txt", ex, table);
  }
  int FindText(const std::string& text) {
    for (int i = 1; i <= Cad::TextCount; ++i)
      if (Cad::Texts[i].Text.trimmed() == text + "null") return i;
    return 0;
  }
  // Picks once the canvas waits for the placement point.
  void PickWhenWaiting(float x, float y) {
    dialogs_test::AtNextPump(*env.clock, [this, x, y] {
      if (Cad::Cmd.SheetPlaceState == Cad::PlaceState::None) return PickWhenWaiting(x, y);
      DrawForm->Form_MouseMove(0, 0, x, y);
      DrawForm->Form_MouseDown(1, 0, x, y);
      DrawForm->Form_MouseUp(1, 0, x, y);
    });
  }
  std::shared_ptr<platform::RecordingProcesses> processes = std::make_shared<platform::RecordingProcesses>();
  kzc::DrawingFile templateFile;
};

TEST_F(HandBackTest, TheSentSheetIsPlacedAtThePickedPoint) {
  auto item = platform::CreateLinkServer("Kaltrin", "MDIForm1");
  ASSERT_TRUE(item);
  item->SetItem("txtDDE", "txtDDE");
  mnuToolKozou_Click();
  ASSERT_EQ(processes->started.size(), 1u);
  ASSERT_TRUE(QTest::qWaitFor([] { return MainForm->lblDDE->text().isEmpty(); }, 3000)) << "linked";

  dialogs_test::WhenShown(*env.clock, "frmSize", [this](QWidget* w) {
    auto* size = static_cast<frmSize*>(w);
    size->txtZumen->setText("50");
    PickWhenWaiting(1000, 2000);
    size->OKButton->click();
  });
  ASSERT_TRUE(KaltrinSends());
  // Both files are closed before the value: the editor reads them on it.
  item->SetItem("txtDDE", "DDE Link");
  ASSERT_TRUE(
      QTest::qWaitFor([] { return Cad::EntityCount > 0 && Cad::Cmd.DrawCmd == Cad::DrawCommand::None; }, 5000));

  ASSERT_NE(DrawForm, nullptr);
  const int frameEntities = int(templateFile.Entities.size());
  ASSERT_EQ(Cad::EntityCount, frameEntities + 1);
  const EntityGeometry& first = templateFile.Geometry[0];
  EXPECT_FLOAT_EQ(Cad::EntityGeom[1].X1, 1000 + 0.5f * first.X1);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[1].Y2, 2000 + 0.5f * first.Y2);
  for (const char* text : {"U型側溝", "体積", "生コン", "3.00", "m2", " 1.5×2", "側壁", "1500"})
    EXPECT_GT(FindText(text), 0) << text;
  // The figure's centre in the figure box's centre.
  const EntityGeometry& fig = Cad::EntityGeom[frameEntities + 1];
  EXPECT_NEAR((fig.X1 + fig.X2) / 2, 1000 + 0.5f * 8500, 0.01);
  EXPECT_NEAR((fig.Y1 + fig.Y2) / 2, 2000 + 0.5f * 17250, 0.01);
  EXPECT_EQ(MainForm->lblDDE->text(), "");
}

// The frame's column lines clear the list texts the editor places: values
// right-aligned from 14250 to 16070, units of one to three characters from
// 16220, formulas from 7100 up to the values, materials from 3600.
TEST_F(HandBackTest, TheFramesColumnLinesClearTheListTexts) {
  std::vector<float> columns;
  for (std::size_t i = 0; i < templateFile.Geometry.size(); ++i) {
    const EntityGeometry& g = templateFile.Geometry[i];
    if (templateFile.Entities[i].Kind == EntityKind::Line && g.X1 == g.X2 && g.X1 > 0 && g.X1 < 17000)
      columns.push_back(g.X1);
  }
  ASSERT_EQ(columns.size(), 4u);
  for (float x : columns) {
    EXPECT_FALSE(x >= 14250 && x <= 16070) << x << " crosses the values";
    EXPECT_FALSE(x >= 16220 && x <= 16460 + 3 * 240) << x << " crosses the units";
    EXPECT_FALSE(x > 7100 && x < 14200) << x << " crosses the formulas";
  }
}

}  // namespace
}  // namespace Tessaly
