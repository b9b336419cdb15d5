// The open dialog in scripted sessions: its lists and modes, the preview of
// the selected drawing, and Open loading it into the editor.
#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QStorageInfo>

#include <cmath>
#include <limits>

#include "tessaly/store/cad_state.h"
#include "dialog_session_fixture.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/dialogs/frm_file_open.h"
#include "tessaly/output/output_targets.h"
#include "platform/settings.h"

namespace Tessaly {
namespace {

// Text and title of the box that the broken-file test expects from the reader, once for the
// preview and once for Open.
const QString kRefused = "このデータは読み込むことができません。";
const QString kReadTitle = "ファイルの読み込み";

// In the first test the figures given colour 3 are looked for as green, 4 as blue, 5 as yellow,
// and the rectangle's 2 as red.
constexpr QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// The tests work on real files: drawings are built in memory, serialized into a folder, and read
// back by the dialog under test.
class FileOpenTest : public DialogSessionTest {
 protected:
  // The stored "Dialog" path is where the plain open dialog starts, so it has to be saved before a
  // test loads the form.
  void SetUp() override {
    DialogSessionTest::SetUp();
    folder = Folder("Drawings");
    platform::SaveSetting("Dialog", "FpoenPath", folder);
  }
  // The name is joined to the folder as it stands, so "../Sketches/s.kzc" lands in a sibling
  // folder.
  QString Put(const QString& name, const kzc::DrawingFile& f) {
    const QString path = folder + "/" + name;
    Write(path, kzc::Serialize(f));
    return path;
  }
  // A dialog shown without its modal loop, for the preview alone.
  std::unique_ptr<frmFileOpen> Shown() {
    // Form_Load is called by hand and before show, the same order the mode tests keep before
    // ShowModal. The caller owns the dialog, which goes away with the unique_ptr.
    auto d = std::make_unique<frmFileOpen>(MainForm);
    d->Form_Load();
    d->show();
    return d;
  }
  // World point to picture pixel for the view 0, 0, 400, 300 fitted into the
  // 260 x 200 picture: 400 units across, grown upward from the origin.
  static QPointF Px(double x, double y) {
    // The width decides the scale: 400 / 260 is about 1.538 units per pixel, more than the 1.5 the
    // height would need. The 200 rows then span 307.7 units, so the top edge is 307.7 and not 300.
    // World point (200, 150) falls on pixel (130, 102.5).
    const double upp = 400.0 / 260.0, top = 400.0 * 200.0 / 260.0;
    return {x / upp, (top - y) / upp};
  }
  static bool InkAt(const QImage& img, double x, double y, QRgb rgb) {
    const QPointF p = Px(x, y);
    return InkNear(img, p.x(), p.y(), rgb);
  }
  // Written to by Put and stored as the "Dialog" start folder; tests of the other modes check that
  // this setting still holds it afterwards.
  QString folder;
};

TEST_F(FileOpenTest, PreviewDrawsEachKindAtTheStoredView) {
  kzc::DrawingFile f = SmallDrawing();
  AddFigure(f, EntityKind::Line, {40, 150, 360, 150});
  AddFigure(f, EntityKind::Circle, {200, 150, 50}, 4);
  // A closed chain and an open one.
  AddFigure(f, EntityKind::PolylineSegment, {50, 50, 150, 50, 1, 0}, 3);
  // The fifth value is 1 on a chain's first segment and 2 on the next; a sixth value of 1 closes
  // the chain. Here that adds a line from (100, 120) back to (50, 50), whose midpoint (75, 85) is
  // probed below. The open chain has 0 there, so its matching midpoint (275, 85) must stay blank.
  AddFigure(f, EntityKind::PolylineSegment, {150, 50, 100, 120, 2, 1}, 3);
  AddFigure(f, EntityKind::PolylineSegment, {250, 50, 350, 50, 1, 0}, 3);
  AddFigure(f, EntityKind::PolylineSegment, {350, 50, 300, 120, 2, 0}, 3);
  // The file's hidden layer does not hide entities.
  AddFigure(f, EntityKind::Line, {40, 250, 360, 250}, 5, 2);
  // The base runs from (20, 200) to (60, 200) and the height is 30, so the top edge lies at y 230
  // with its middle at x 40.
  AddFigure(f, EntityKind::Rectangle, {20, 200, 60, 200, 30}, 2);
  const QString path = Put("a.kzc", f);

  auto d = Shown();
  d->DrawPreview(path);
  const platform::Surface& s = d->PicPreview->surface();
  EXPECT_DOUBLE_EQ(s.ScaleLeft, 0);
  EXPECT_NEAR(s.ScaleTop, 400.0 * 200 / 260, 1e-3);
  EXPECT_NEAR(Cad::View.PreviewUnitsPerPixel, 400.0f / 260, 1e-5);
  const QImage& img = s.Image();
  EXPECT_TRUE(InkAt(img, 200, 150, kRed));     // the line
  EXPECT_TRUE(InkAt(img, 250, 150, kBlue));    // the circle's right end
  EXPECT_TRUE(InkAt(img, 75, 85, kGreen));     // closing line of the closed chain
  EXPECT_FALSE(InkAt(img, 275, 85, kGreen));   // the open chain stays open
  EXPECT_TRUE(InkAt(img, 325, 85, kGreen));    // its second segment
  EXPECT_TRUE(InkAt(img, 200, 250, kYellow));  // on the hidden layer
  EXPECT_TRUE(InkAt(img, 40, 230, kRed));      // the rectangle's top edge
  // An area no figure crosses, which rules out a picture that is simply filled. World y grows
  // upward, so y 290 gives the rectangle's upper pixel row and 270 its lower one.
  EXPECT_EQ(InkCount(img, QRect(Px(300, 290).toPoint(), Px(390, 270).toPoint())), 0);
}

// The scale is the larger of width / 260 and height / 200, so the whole view fits and pixels stay
// square.
TEST_F(FileOpenTest, StoredViewIsFittedLikeTheCanvas) {
  struct Case {
    ViewRect view;
    // The left and top edges in world units, then the spans. The height is negative because y
    // falls from the top row to the bottom one. For the tall view, 390 / 200 gives 1.95 units per
    // pixel, so the width is 507 and the left edge 50 - 253.5 = -203.5.
    double left, top, width, height;
  } cases[] = {
      // From the origin: grows up and right.
      {{0, 0, 400, 300}, 0, 400.0 * 200 / 260, 400, -400.0 * 200 / 260},
      // Elsewhere: centred; a wide view gets room above and below.
      {{100, 100, 500, 400}, 100, 250 + 200.0 * 200 / 260, 400, -400.0 * 200 / 260},
      // A tall view gets room left and right.
      {{0, 10, 100, 400}, 50 - 195.0 * 260 / 200, 400, 390.0 * 260 / 200, -390},
      // Corners given the other way round.
      {{500, 400, 100, 100}, 100, 250 + 200.0 * 200 / 260, 400, -400.0 * 200 / 260},
  };
  auto d = Shown();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view.X1);
    ASSERT_TRUE(d->FitPreview(c.view.X1, c.view.Y1, c.view.X2, c.view.Y2));
    const platform::Surface& s = d->PicPreview->surface();
    EXPECT_NEAR(s.ScaleLeft, c.left, 1e-3);
    EXPECT_NEAR(s.ScaleTop, c.top, 1e-3);
    EXPECT_NEAR(s.ScaleWidth, c.width, 1e-3);
    EXPECT_NEAR(s.ScaleHeight, c.height, 1e-3);
    // Dividing the width by 260 serves the tall view too, since the same scale holds on both axes:
    // 507 / 260 is again 1.95.
    EXPECT_NEAR(Cad::View.PreviewUnitsPerPixel, c.width / 260, 1e-4);
  }
  // A view without area draws nothing, and nothing fails.
  EXPECT_FALSE(d->FitPreview(5, 5, 5, 5));
  // The line passes through (7, 7), so an empty picture comes from the view having no area and not
  // from the figure lying elsewhere.
  kzc::DrawingFile f = SmallDrawing({7, 7, 7, 7});
  AddFigure(f, EntityKind::Line, {0, 0, 10, 10});
  d->DrawPreview(Put("point.kzc", f));
  EXPECT_EQ(InkCount(d->PicPreview->surface().Image()), 0);
}

TEST_F(FileOpenTest, ValuesNoFigureCanHoldDrawWithoutFailing) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // The corners are finite, so this view does have an area to fit, though an enormous one.
  kzc::DrawingFile f = SmallDrawing({-1e30f, -1e30f, 1e30f, 1e30f});
  // Walks the kind numbers from Line to Leader inclusive; a kind numbered after Leader would not
  // be covered until the bound is moved.
  for (i16 kind = EntityKind::Line; kind <= EntityKind::Leader; ++kind) {
    AddFigure(f, kind, {nan, 0, inf, -inf, 1e38f, nan});
    // Each value is finite but near the float limit of about 3.4e38, so a difference such as 3e38
    // - (-3e38) overflows to infinity in float.
    AddFigure(f, kind, {0, 0, 3e38f, 3e38f, -3e38f, 1});
  }
  AddFileText(f, nan, inf, 1e38f);
  AddFileText(f, 0, 0, nan);
  // Entry 4, which the dimension test uses for the decimals, is infinite here: it has to be
  // limited before it can become an integer.
  f.Settings = {nan, inf, -inf, nan, inf, 1, nan, 0, 0, 0, 0};
  auto d = Shown();
  d->DrawPreview(Put("wild.kzc", f));
  // The main check is getting this far at all. Beyond that the scale must stay finite and no
  // message box may have appeared.
  EXPECT_TRUE(std::isfinite(Cad::View.PreviewUnitsPerPixel));
  EXPECT_TRUE(env.boxes->shown.empty());
}

TEST_F(FileOpenTest, TextsFollowThePreviewedFilesLayersAndLegibleSizes) {
  // The open drawing hides its layer 1; the file shows its own layer 1.
  Cad::Layers[1].Visible = 0;
  struct Case {
    const char* name;
    i16 layer;
    // In world units: at about 1.538 units per pixel a size of 20 is 13 pixels high, while 2 is
    // 1.3 pixels.
    float size;
    bool drawn;
  } cases[] = {
      {"shown.kzc", 1, 20, true},
      {"hidden.kzc", 2, 20, false},     // hidden in the file
      {"tiny.kzc", 1, 2, false},        // under 3 pixels: not even a box
      {"quantity.kzc", 120, 20, true},  // beyond the file's layers
  };
  auto d = Shown();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kzc::DrawingFile f = SmallDrawing();
    AddFileText(f, 100, 150, c.size, c.layer);
    d->DrawPreview(Put(c.name, f));
    // The text is the drawing's sole content, so any ink at all is the text's. The dialog is
    // reused, so the hidden case also shows that the picture of the case before it was cleared.
    EXPECT_EQ(InkCount(d->PicPreview->surface().Image()) > 0, c.drawn);
  }
}

TEST_F(FileOpenTest, PreviewBorrowsTheFilesDimensionValuesOnlyWhileItDraws) {
  // Five different values, so that one left unrestored or put back into the wrong field shows up
  // at the end.
  Cad::DimStyle.DimFontSize = 9;
  Cad::DimStyle.DimArrowSize = 8;
  Cad::DimStyle.DimAddline = 7;
  Cad::DimStyle.DimDigit = 3;
  Cad::DimStyle.ArrowSize = 6;
  // A black canvas: white foreground.
  Cad::Palette.Colors[1] = Cad::Rgb(255, 255, 255);
  Cad::Palette.Colors[8] = Cad::Rgb(0, 0, 0);
  kzc::DrawingFile f = SmallDrawing();
  f.Settings[3] = 20;  // extension lines reach 20 past the dimension line
  f.Settings[4] = 99;  // decimals beyond 4 are taken as 4
  // The measured points are (50, 100) and (350, 100), and the dimension line runs through (200,
  // 130). With the file's 20 the extension lines reach y 150.
  AddFigure(f, EntityKind::Dimension, {50, 100, 350, 100, 200, 130}, 1);
  AddFigure(f, EntityKind::Leader, {50, 250, 150, 280, 0, 0}, 1);
  auto d = Shown();
  d->DrawPreview(Put("dim.kzc", f));
  // Colour 1 is black on the white picture.
  EXPECT_TRUE(InkAt(d->PicPreview->surface().Image(), 200, 130, 0x000000));
  // Ink at y 145 proves that the file's 20 was used: the open drawing's own 7 would end the
  // extension line at 137.
  EXPECT_TRUE(InkAt(d->PicPreview->surface().Image(), 50, 145, 0x000000));
  EXPECT_FLOAT_EQ(Cad::DimStyle.DimFontSize, 9);
  EXPECT_FLOAT_EQ(Cad::DimStyle.DimArrowSize, 8);
  EXPECT_FLOAT_EQ(Cad::DimStyle.DimAddline, 7);
  // Still 3, neither the file's 99 nor the 4 it is limited to.
  EXPECT_EQ(Cad::DimStyle.DimDigit, 3);
  EXPECT_FLOAT_EQ(Cad::DimStyle.ArrowSize, 6);
  // Colour 1 was black while the preview drew and must be white again for the editor's black
  // canvas.
  EXPECT_EQ(Cad::Palette.Colors[1], Cad::Rgb(255, 255, 255));
}

TEST_F(FileOpenTest, OpenLoadsTheChosenDrawingAndRemembersTheFolder) {
  kzc::DrawingFile f = SmallDrawing({0, 0, 800, 600});
  AddFigure(f, EntityKind::Line, {40, 150, 360, 150});
  AddFigure(f, EntityKind::Circle, {200, 150, 50}, 4);
  AddFileText(f, 100, 150, 20);
  const QString path = Put("b.kzc", f);
  Put("c.kzc", SmallDrawing());

  // The steps run while FileOpen is still showing the dialog, so they must be queued before that
  // call. A failing ASSERT inside leaves the lambda alone; the checks after FileOpen still run.
  Then([&] {
    ASSERT_NE(FileOpenForm, nullptr);
    EXPECT_TRUE(FileOpenForm->isVisible());
    EXPECT_EQ(FileOpenForm->windowTitle(), "開く");
    EXPECT_EQ(FileOpenForm->Dir1->Path(), folder);
    // The first drawing of the folder is selected and shown.
    EXPECT_EQ(FileOpenForm->lblFileName->text(), "b.kzc");
    EXPECT_TRUE(FileOpenForm->PicPreview->isVisible());
    EXPECT_GT(InkCount(FileOpenForm->PicPreview->surface().Image()), 0);
    // The preview target is the dialog's own picture, so it must be dropped when the dialog goes,
    // as checked below; otherwise it would point at a destroyed surface.
    EXPECT_EQ(Cad::TargetSurface(Cad::OutputTarget::Preview), &FileOpenForm->PicPreview->surface());
    FileOpenForm->cmdOpen->click();
  });
  FileOpen();

  EXPECT_EQ(FileOpenForm, nullptr);
  EXPECT_EQ(Cad::TargetSurface(Cad::OutputTarget::Preview), nullptr);
  ASSERT_NE(DrawForm, nullptr);
  EXPECT_TRUE(MainForm->DrawingOpen());
  EXPECT_EQ(DrawForm->Caption(), path);
  EXPECT_EQ(Cad::EntityCount, 2);
  EXPECT_EQ(Cad::TextCount, 1);
  EXPECT_FLOAT_EQ(Cad::ViewRects[5].X1, 0);
  EXPECT_FLOAT_EQ(Cad::ViewRects[5].Y1, 0);
  EXPECT_EQ(platform::GetSetting("Dialog", "FpoenList"), "0");
  EXPECT_EQ(platform::GetSetting("Dialog", "FpoenPath"), folder);
  EXPECT_EQ(platform::GetSetting("Dialog", "FpoenDrv"), QStorageInfo(folder).rootPath());
  // This path carries a trailing slash, unlike FpoenPath. The "Dekigata" section belongs to the
  // tagged modes and stays empty here.
  EXPECT_EQ(platform::GetSetting("Settings", "SavePath"), folder + "/");
  EXPECT_TRUE(platform::GetSetting("Dekigata", "FpoenPath").isEmpty());
}

TEST_F(FileOpenTest, BrokenFileShowsTheReadersMessageAndOpensNothing) {
  std::string good = kzc::Serialize(SmallDrawing());
  // Each copy starts from the same good bytes and gets a single defect, so a refusal can be traced
  // to the magic, the version or the missing last three bytes.
  std::string badMagic = good, badVersion = good;
  badMagic[4] = 'X';
  badVersion[8] = 0x40;  // 2.0
  std::string truncated = good.substr(0, good.size() - 3);
  for (std::string* bytes : {&badMagic, &badVersion, &truncated}) {
    Write(folder + "/broken.kzc", *bytes);
    // Once on the preview of the selected file, once on Open.
    env.boxes->Expect(kRefused, platform::mb::OK, kReadTitle);
    env.boxes->Expect(kRefused, platform::mb::OK, kReadTitle);
    Then([&] {
      ASSERT_NE(FileOpenForm, nullptr);
      EXPECT_EQ(FileOpenForm->lblFileName->text(), "broken.kzc");
      EXPECT_EQ(InkCount(FileOpenForm->PicPreview->surface().Image()), 0);
      FileOpenForm->cmdOpen_Click();
    });
    FileOpen();
    EXPECT_TRUE(env.boxes->AllSeen());
    EXPECT_EQ(DrawForm, nullptr);
    EXPECT_FALSE(MainForm->DrawingOpen());
  }
}

TEST_F(FileOpenTest, EmptyFolderWarnsOnOpenAndStaysOpen) {
  platform::SaveSetting("Dialog", "FpoenPath", Folder("Empty"));
  env.boxes->Expect("ファイルがみつかりません。", platform::mb::OK, "開く");
  Then([&] {
    // With no drawing to select there is no preview to read, so the one box expected is the
    // warning from Open.
    EXPECT_EQ(FileOpenForm->File1->ListCount(), 0);
    EXPECT_TRUE(FileOpenForm->lblFileName->text().isEmpty());
    FileOpenForm->cmdOpen_Click();
    // The warning leaves the dialog up, so the step has to cancel it for FileOpen to return.
    EXPECT_TRUE(FileOpenForm->isVisible());
    FileOpenForm->cmdCancel_Click();
  });
  FileOpen();
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(DrawForm, nullptr);
  EXPECT_TRUE(platform::GetSetting("Dialog", "FpoenList").isEmpty());
  EXPECT_TRUE(platform::GetSetting("Settings", "SavePath").isEmpty());
}

TEST_F(FileOpenTest, FileListShowsDrawingsButNotHiddenFilesOrOthers) {
  // All four hold a valid drawing, so the last two are left out for their names and not their
  // content. A.KZC shows that the extension matches in either case.
  for (const char* name : {"b.kzc", "A.KZC", ".hidden.kzc", "note.txt"}) Put(name, SmallDrawing());
  QDir(folder).mkpath("sub");
  QDir(folder).mkpath(".cache");
  auto d = Shown();
  d->Dir1->SetPath(folder);
  ASSERT_EQ(d->File1->ListCount(), 2);
  EXPECT_EQ(d->File1->item(0)->text(), "A.KZC");
  EXPECT_EQ(d->File1->item(1)->text(), "b.kzc");
  // The folder list ends with the visible subfolders.
  EXPECT_EQ(d->Dir1->item(d->Dir1->count() - 1)->text().trimmed(), "sub");
  // Into a subfolder and back up: each change previews afresh.
  ASSERT_TRUE(d->Dir1->SetPath(folder + "/sub"));
  EXPECT_EQ(d->File1->ListCount(), 0);
  EXPECT_EQ(InkCount(d->PicPreview->surface().Image()), 0);
  // A folder that does not exist is refused and the list keeps the path it had.
  EXPECT_FALSE(d->Dir1->SetPath(folder + "/missing"));
  EXPECT_EQ(d->Dir1->Path(), folder + "/sub");
}

TEST_F(FileOpenTest, ReferenceModeHandsBackThePathOnly) {
  Put("r.kzc", SmallDrawing());
  const QString other = Folder("Sketches");
  Put("../Sketches/s.kzc", SmallDrawing());
  platform::SaveSetting("Dekigata", "FpoenPath", other);
  // A marker the dialog would not produce, so a callback that never ran differs from one handed an
  // empty path.
  QString chosen = "unchanged";
  Then([&] {
    EXPECT_EQ(FileOpenForm->windowTitle(), "ファイルの参照");
    EXPECT_EQ(FileOpenForm->cmdOpen->text(), "OK");
    EXPECT_EQ(FileOpenForm->Dir1->Path(), other);
    FileOpenForm->cmdOpen_Click();
  });
  // QPointer turns null if the dialog is already destroyed when ShowModal returns; the delete
  // below then does nothing instead of freeing it twice.
  QPointer<frmFileOpen> d = new frmFileOpen(MainForm);
  d->Form_Load();
  // The tag is set after Form_Load and before ShowModal, so title, button text and start folder
  // must be settled after loading.
  d->Tag = "出来形参照";
  d->onReferenceChosen = [&](const QString& p) { chosen = p; };
  platform::ShowModal(d);
  delete d.data();
  EXPECT_EQ(chosen, other + "/s.kzc");
  EXPECT_EQ(DrawForm, nullptr);
  EXPECT_EQ(platform::GetSetting("Dekigata", "FpoenPath"), other);
  EXPECT_EQ(platform::GetSetting("Dialog", "FpoenPath"), folder);
  EXPECT_TRUE(platform::GetSetting("Settings", "SavePath").isEmpty());

  // Cancel hands back nothing.
  chosen = "unchanged";
  Then([&] { FileOpenForm->cmdCancel_Click(); });
  d = new frmFileOpen(MainForm);
  d->Form_Load();
  d->Tag = "出来形参照";
  d->onReferenceChosen = [&](const QString& p) { chosen = p; };
  platform::ShowModal(d);
  delete d.data();
  EXPECT_EQ(chosen, "unchanged");
}

TEST_F(FileOpenTest, AsBuiltModeOpensFromItsOwnFolder) {
  const QString other = Folder("AsBuilt");
  Put("../AsBuilt/k.kzc", SmallDrawing());
  platform::SaveSetting("Dekigata", "FpoenPath", other);
  Then([&] {
    EXPECT_EQ(FileOpenForm->windowTitle(), "開く");
    EXPECT_EQ(FileOpenForm->lblFileName->text(), "k.kzc");
    // A double click on the list does the work of the Open button.
    FileOpenForm->File1_DblClick();
  });
  QPointer<frmFileOpen> d = new frmFileOpen(MainForm);
  d->Form_Load();
  d->Tag = "出来形";
  platform::ShowModal(d);
  delete d.data();
  ASSERT_NE(DrawForm, nullptr);
  EXPECT_EQ(DrawForm->Caption(), other + "/k.kzc");
  // The tagged mode leaves the plain dialog's folder and the save path alone, even though a
  // drawing was opened.
  EXPECT_EQ(platform::GetSetting("Dialog", "FpoenPath"), folder);
  EXPECT_TRUE(platform::GetSetting("Settings", "SavePath").isEmpty());
}

TEST_F(FileOpenTest, FileGoneBeforeOpenClosesSilently) {
  const QString path = Put("gone.kzc", SmallDrawing());
  Then([&] {
    // Removed after the dialog has listed and selected it, so Open is left with the name of a
    // missing file. Unlike a broken file, this brings no message.
    QFile::remove(path);
    FileOpenForm->cmdOpen_Click();
  });
  FileOpen();
  EXPECT_EQ(FileOpenForm, nullptr);
  EXPECT_EQ(DrawForm, nullptr);
  EXPECT_TRUE(env.boxes->shown.empty());
}

}  // namespace
}  // namespace Tessaly
