// Start-up of the editor: edition, second copy, title screen, main window
// load and unload.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLockFile>
#include <QMdiArea>
#include <QStatusBar>

#include "common/app_path.h"
#include "tessaly/store/app_globals.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "common/cp932.h"
#include "tessaly/dialogs/edition.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/frm_splash.h"
#include "tessaly/shell/frm_title.h"
#include "tessaly/shell/module1.h"
#include "tessaly/shell/pendrex.h"
#include "platform/single_instance.h"
#include "test_env.h"
#include "platform/twips.h"

namespace Tessaly {
namespace {

// Runs the editor's start-up in a fresh application folder on a virtual clock, mostly through
// Pendrex::Main, and then inspects MainForm, the Cad globals and the stored settings. Settings and
// template files must be written before Start, because loading the main window reads them; this
// helper encodes the layer list for that. Smaller tests choose the edition, load the title screen
// or the about box by themselves, or parse command-line arguments. The window, the store and the
// instance lock outlast a single test, so the fixture resets the store first and gives up window
// and lock at the end.
QByteArray Cp932Lines(const QStringList& lines) {
  std::string out;
  for (const QString& l : lines) out += cp932::FromUtf8(l.toStdString()) + "\r\n";
  return QByteArray::fromStdString(out);
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Store and engine state are global; layers or modes of an earlier test would otherwise show
    // through.
    Cad::ResetStore();
    Cad::ResetEngineState();
    // The tests count on four entries with 構造物 as the third.
    env.writeFile("Templates/Layer.txt", Cp932Lines({"0", "D-BGD", "構造物", "S-STR-TXT"}));
  }
  void TearDown() override {
    // Deleting null is harmless in tests that never started the editor, and the reset pointer lets
    // the second-copy test see that no window was made.
    delete MainForm;
    MainForm = nullptr;
    // A lock still held would make the next start count as a second copy.
    platform::ReleaseInstanceLock("Tessaly");
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(env.boxes->failures.empty()) << env.boxes->failures.front().toStdString();
  }
  // Start-up through the title screen on the virtual clock.
  void Start(const QStringList& args = {}) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(Pendrex::Main(args));
    ASSERT_NE(MainForm, nullptr);
  }
  TestEnv env;
};

TEST_F(StartupTest, EditionIsTheLastTitlePicturePresent) {
  struct Case {
    QStringList pictures;
    const char* edition;
  };
  // With several pictures present the later one in the edition order decides: TitleKZ.jpg alone
  // gives ZU-VIZ, but together with Title.jpg the result is QuendraCAD.
  const Case cases[] = {
      {{}, "Tessaly"},
      {{"TitleKZ.jpg", "Title.jpg"}, "QuendraCAD"},
      {{"TitlePravik.jpg"}, "Pravik"},
      {{"TitleSorrin.jpg", "TitleMirrel.jpg"}, "Mirrel"},
      {{"titlekz.JPG"}, "ZU-VIZ"},  // names are matched without regard to case
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that pictures of the previous one do not count.
    TestEnv local;
    for (const QString& p : c.pictures) local.writeFile("Support/" + p, "x");
    EXPECT_EQ(ChooseEdition(local.appPath()).toStdString(), c.edition) << c.pictures.join(",").toStdString();
  }
  // A folder is not a picture.
  QDir(env.root()).mkpath("Support/Title.jpg");
  EXPECT_EQ(ChooseEdition(env.appPath()), "Tessaly");
}

TEST_F(StartupTest, SecondCopyIsRefusedWithABoxAndNoWindow) {
  env.writeFile("Support/TitlePravik.jpg", "x");
  QLockFile running(platform::InstanceLockPath("Tessaly"));
  // Holding the lock here makes the start believe that a copy is running; a timeout of 0 means the
  // attempt does not wait.
  ASSERT_TRUE(running.tryLock(0));
  // The box already carries the edition as its title, so the edition has to be chosen before the
  // check for a second copy.
  env.boxes->Expect("アプリケーションは現在、起動されています。", platform::mb::OK, "Pravik");
  EXPECT_FALSE(Pendrex::Main({}));
  EXPECT_EQ(MainForm, nullptr);
  ASSERT_EQ(env.boxes->shown.size(), 1u);
  // The low byte of the style holds buttons and icon; flags above it are left out of the
  // comparison.
  EXPECT_EQ(env.boxes->shown[0].style & 0xFF, platform::mb::Critical | platform::mb::OKOnly);
}

TEST_F(StartupTest, CaptionsAreLeftAsTheyStandAndTheScalesShowWhole) {
  env.writeFile("Support/TitlePravik.jpg", "x");
  Start();
  // A display name set would be appended to every caption.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
  EXPECT_EQ(platform::DefaultMessageTitle(), "Pravik");
  const int widest = MainForm->cmbScale->fontMetrics().horizontalAdvance("1/100");
  EXPECT_GE(MainForm->cmbScale->width(), MainForm->cmbScale->sizeHint().width());
  EXPECT_GT(MainForm->cmbScale->width(), widest);
  // The widened list must not run under its neighbour: right() is its last pixel column, so the
  // button has to start beyond it.
  EXPECT_GT(MainForm->cmdLyrShow->x(), MainForm->cmbScale->geometry().right());
}

TEST_F(StartupTest, TitleScreenClosesItselfAfter2000ms) {
  // This test does not go through Main, so it sets the globals the form relies on before loading
  // it.
  EditionName = "Tessaly";
  AppPath = env.appPath().toStdString();
  frmTITLE title;
  title.Form_Load();
  title.show();
  // Both sides of the limit are tried: one millisecond short keeps the form loaded, the next one
  // closes it.
  env.clock->Advance(1999);
  EXPECT_TRUE(title.Loaded());
  EXPECT_TRUE(title.isVisible());
  env.clock->Advance(1);
  EXPECT_FALSE(title.Loaded());
  EXPECT_FALSE(title.isVisible());
  EXPECT_EQ(title.lblVersion->text(), "Version 3.70");
}

TEST_F(StartupTest, TessalyVersionTextSits300TwipsLower) {
  AppPath = env.appPath().toStdString();
  EditionName = "QuendraCAD";
  frmTITLE other;
  other.Form_Load();
  // Changed only after the first form is loaded, since Form_Load places the label by the edition
  // current at that moment.
  EditionName = "Tessaly";
  frmTITLE tessaly;
  tessaly.Form_Load();
  // Each position is converted before subtracting, so rounding falls as it does on the forms. At
  // 15 twips to the pixel this is 332 - 312 = 20.
  EXPECT_EQ(tessaly.lblVersion->y() - other.lblVersion->y(),
            platform::TwipsToPx(4980) - platform::TwipsToPx(4680));
}

TEST_F(StartupTest, MainWindowRestoresListsPaletteAndModes) {
  // Paper and scale are stored as list indexes from 0: 3 selects A3 in a list that begins with A0,
  // and 5 selects 1/100.
  platform::SaveSetting("Scale", "PaperSize", "3");
  platform::SaveSetting("Scale", "Scale", "5");
  platform::SaveSetting("Color", "BackColor", "White");
  platform::SaveSetting("Scale", "Color", "青");
  platform::SaveSetting("Drawing", "GridMode", "True");
  platform::SaveSetting("Drawing", "SnapMode", "False");
  platform::SaveSetting("Drawing", "CrossMode", "True");
  platform::SaveSetting("Dimension", "FontSize", "3.5");
  platform::SaveSetting("Dimension", "Digit", "2");
  platform::SaveSetting("Dimension", "FontBold", "True");
  Start();

  EXPECT_EQ(MainForm->windowTitle(), "Tessaly");
  EXPECT_TRUE(MainForm->isMaximized());
  EXPECT_EQ(MainForm->cmbPaperSize->Text(), "A3");
  EXPECT_EQ(MainForm->cmbScale->Text(), "1/100");
  ASSERT_EQ(MainForm->cmbLayer->count(), 4);
  EXPECT_EQ(MainForm->cmbLayer->ListIndex(), 0);
  EXPECT_EQ(MainForm->cmbLayer->List(2), "構造物");
  // Layers counts from 1 and the combo from 0, so this is the layer shown as List(2).
  EXPECT_EQ(Cad::Layers[3].Name.str(), "構造物      ");  // 6 bytes of name, 6 blanks
  EXPECT_EQ(Cad::Layers[3].Visible, -1);
  // The file has four names, so the fifth slot must be blank.
  EXPECT_EQ(Cad::Layers[5].Name.trimmed(), "");

  // On the white canvas entries 1 and 8 are black and white; on the dark one, tested below, they
  // change places.
  EXPECT_EQ(Cad::Palette.Colors[1], Cad::Rgb(0, 0, 0));
  EXPECT_EQ(Cad::Palette.Colors[8], Cad::Rgb(255, 255, 255));
  EXPECT_EQ(Cad::Palette.Colors[9], Cad::Rgb(192, 0, 128));
  EXPECT_EQ(Cad::Palette.Colors[16], Cad::Rgb(128, 128, 128));
  ASSERT_EQ(MainForm->ImgCmbColor->ItemCount(), 15);
  EXPECT_EQ(MainForm->ImgCmbColor->ItemText(8), "牡丹");
  EXPECT_EQ(MainForm->ImgCmbColor->Text(), "青");  // chosen by Scale/Color after the load
  EXPECT_EQ(MainForm->ImgCmbLtype->ItemCount(), 5);
  EXPECT_EQ(MainForm->ImgCmbLwith->Text(), "①");

  // The stored words True and False become -1 and 0, and the buttons repeat the state in their
  // modeOn property.
  EXPECT_EQ(Cad::Mode.GridMode, -1);
  EXPECT_EQ(Cad::Mode.SnapMode, 0);
  EXPECT_EQ(Cad::Mode.CrossMode, -1);
  EXPECT_TRUE(MainForm->cmdGrid->property("modeOn").toBool());
  EXPECT_FALSE(MainForm->cmdSnap->property("modeOn").toBool());
  EXPECT_FLOAT_EQ(Cad::DimStyle.DimFontSize, 3.5f);
  EXPECT_EQ(Cad::DimStyle.DimDigit, 2);
  EXPECT_EQ(Cad::DimStyle.DimFontBold, -1);

  EXPECT_TRUE(MainForm->sbStatusBar->isHidden());
  EXPECT_FALSE(MainForm->mnuViewStatusBar->isChecked());
  EXPECT_EQ(MainForm->lblMsg->text(), "");
  EXPECT_EQ(MainForm->FormReady, -1);
  // Start state of the property combos.
  EXPECT_FALSE(MainForm->ImgCmbColor->isEnabled());
  EXPECT_FALSE(MainForm->ImgCmbLtype->isEnabled());
  EXPECT_FALSE(MainForm->ImgCmbLwith->isEnabled());
  EXPECT_FALSE(MainForm->cmdLyrShow->isEnabled());
  EXPECT_FALSE(MainForm->DrawingOpen());
  EXPECT_TRUE(MainForm->mnuToolDekigata->isEnabled());
  EXPECT_TRUE(MainForm->tbToolBar->ButtonEnabled(15));
  EXPECT_EQ(HelpFile, env.appPath() + "Tessaly.hlp");
}

TEST_F(StartupTest, MissingOrOddSettingsGiveTheFirstEntriesAndModesOff) {
  // 12 lies beyond the paper list and -1 before the scale list; both fall back to entry 0.
  platform::SaveSetting("Scale", "PaperSize", "12");
  platform::SaveSetting("Scale", "Scale", "-1");
  platform::SaveSetting("Drawing", "GridMode", "yes");
  platform::SaveSetting("Color", "BackColor", "white");  // only "White" exactly is the white canvas
  Start();
  EXPECT_EQ(MainForm->cmbPaperSize->Text(), "A0");
  EXPECT_EQ(MainForm->cmbScale->Text(), "1/10");
  EXPECT_EQ(Cad::Mode.GridMode, 0);
  EXPECT_EQ(Cad::Palette.Colors[1], Cad::Rgb(255, 255, 255));
  EXPECT_EQ(Cad::Palette.Colors[8], Cad::Rgb(0, 0, 0));
}

TEST_F(StartupTest, LayerListStopsAt300AndAMissingFileLeavesTheComboEmpty) {
  QStringList many;
  // Five names more than the table takes: L300 is the last one kept, and L301 to L305 are dropped.
  for (int i = 1; i <= 305; ++i) many << QString("L%1").arg(i);
  env.writeFile("Templates/Layer.txt", Cp932Lines(many));
  Start();
  EXPECT_EQ(MainForm->cmbLayer->count(), 300);
  EXPECT_EQ(Cad::Layers[300].Name.trimmed(), "L300");

  QFile::remove(env.file("Templates/Layer.txt"));
  // Loaded again over 300 filled layers, which shows that the old names are cleared even when
  // there is no file to read.
  MainForm->LoadLayerList();
  EXPECT_EQ(MainForm->cmbLayer->count(), 0);
  EXPECT_EQ(Cad::Layers[1].Visible, -1);
  EXPECT_EQ(Cad::Layers[1].Name.trimmed(), "");
}

TEST_F(StartupTest, UnloadWritesExactlyItsFiveKeys) {
  platform::SaveSetting("Scale", "PaperSize", "2");
  Start();
  MainForm->cmbScale->SetListIndex(4);
  Cad::Mode.GridMode = -1;
  // Read before closing, because the unload writes into this same file.
  QFile before(platform::SettingsFilePath());
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray was = before.readAll();
  before.close();

  MainForm->close();
  EXPECT_TRUE(platform::QuitRequested());
  EXPECT_EQ(platform::GetSetting("Scale", "PaperSize"), "2");
  EXPECT_EQ(platform::GetSetting("Scale", "Scale"), "4");
  EXPECT_EQ(platform::GetSetting("Drawing", "GridMode"), "True");
  EXPECT_EQ(platform::GetSetting("Drawing", "SnapMode"), "False");
  EXPECT_EQ(platform::GetSetting("Drawing", "CrossMode"), "False");

  // Nothing else changed: remove the five keys from both and compare.
  QFile after(platform::SettingsFilePath());
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  // Drops the lines of the five keys by their prefix in whatever group they stand, and the
  // [Drawing] heading, which may first appear with the unload. Empty lines are skipped so that
  // spacing does not count.
  auto strip = [](QByteArray text) {
    QStringList kept;
    for (const QString& line : QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts)) {
      if (line.startsWith("PaperSize=") || line.startsWith("Scale=") || line.startsWith("GridMode=") ||
          line.startsWith("SnapMode=") || line.startsWith("CrossMode=") || line == "[Drawing]")
        continue;
      kept << line;
    }
    return kept;
  };
  EXPECT_EQ(strip(after.readAll()), strip(was));
}

TEST(CommandLine, FirstArgumentEndingInKzc) {
  struct Case {
    QStringList args;
    const char* path;
  };
  // Only the first argument counts, so a drawing named after a .dxf is ignored. Enclosing quotes
  // are removed, the ending is matched without regard to case, and a lone quote or no argument at
  // all gives an empty path.
  const Case cases[] = {
      {{"\"/home/u/図面/site.kzc\""}, "/home/u/図面/site.kzc"},
      {{"/home/u/PLAN.KZC"}, "/home/u/PLAN.KZC"},
      {{"/home/u/plan.kzc.bak"}, ""},
      {{"/a/b.dxf", "/a/c.kzc"}, ""},
      {{"\""}, ""},
      {{}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pendrex::CommandLineDrawing(c.args).toStdString(), c.path) << c.args.join(" ").toStdString();
}

TEST_F(StartupTest, AboutBoxShowsEditionAndVersion) {
  AppPath = env.appPath().toStdString();
  // The logo file exists but holds no bytes, so no image can be decoded: the form must still load,
  // with its picture left empty.
  env.writeFile("Support/LogoTessaly.bmp", "");
  for (const char* edition : {"Tessaly", "Sorrin"}) {
    EditionName = edition;
    frmSplash about;
    about.Form_Load();
    EXPECT_EQ(about.windowTitle().toStdString(), std::string(edition) + "のﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(about.lblProductName[0]->text().toStdString(), edition);
    EXPECT_EQ(about.lblVersion->text(), "ﾊﾞｰｼﾞｮﾝ ： 3.70");
    EXPECT_TRUE(about.picLogo->pixmap().isNull());
  }
}

}  // namespace
}  // namespace Tessaly
