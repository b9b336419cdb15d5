// The sheet's outputs: the hand-back to the editor, the workbook shown to the
// user and the printed one, with what they share: the working copy, the
// figure recorded into the metafile host and the box values written on it.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cmath>

#include "common/app_path.h"
#include "common/cp932.h"
#include "common/path_util.h"
#include "kaltrin/shell/figure_render.h"
#include "kaltrin/shell/frm_main.h"
#include "kaltrin/shell/metafile_window.h"
#include "kaltrin/shell/hand_back.h"
#include "kaltrin/shell/sheet_helpers.h"
#include "kaltrin/sheet/frm_calculate.h"
#include "kaltrin/sheet/sheet_controls.h"
#include "kaltrin/sheet/sheet_values.h"
#include "kaltrin/store/box_values.h"
#include "kaltrin/store/sheet_workbook.h"
#include "platform/app_paths.h"
#include "platform/list_controls.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/twips.h"

namespace Kaltrin {
namespace com = platform::com;

namespace {

// Heads the messages of both workbook routes, export and print, and is also the title the metafile
// host is loaded with, even for the hand-back.
const QString kExcelTitle = QString::fromUtf8("ｴｸｾﾙ出力");
const char* const kBoxFont = "ＭＳ Ｐゴシック";

QString Utf8(const std::string& s) { return QString::fromStdString(s); }
std::string Native(const QString& systemPath) { return platform::ResolvePath(systemPath).toStdString(); }

QString WorkbookTemplate() { return Utf8(AppPath) + QString::fromUtf8("Templates\\数量計算書.xltx"); }

// An alignment of 1 gives right and 2 gives centre; every other value, 0 included, falls to left.
Kaltrin::BoxAlign BoxAlignment(int alignment) {
  return alignment == 1 ? Kaltrin::BoxAlign::Right : alignment == 2 ? Kaltrin::BoxAlign::Center : Kaltrin::BoxAlign::Left;
}

// The picture's place in twips, as the system gives a control's.
QRectF TwipsOf(const QWidget* w) {
  // A child widget's x and y count from its parent, so these rectangles compare with box positions
  // only within the same parent. At 15 twips to the pixel, a left of 100 pixels becomes 1500.
  return QRectF(platform::PxToTwips(w->x()), platform::PxToTwips(w->y()), platform::PxToTwips(w->width()),
                platform::PxToTwips(w->height()));
}

void ShowError(const QString& text, const QString& title) {
  platform::MsgBox(text, platform::mb::Exclamation | platform::mb::SetForeground, title);
}

void ReportUnwritten(const QString& path, const QString& title) {
  ShowError(QString::fromUtf8(Kaltrin::ExchangeWriteFailedText) + "\r\n" + path, title);
}

// A missing workbook template stops the output before anything is made.
bool WorkbookTemplatePresent() {
  const QString path = WorkbookTemplate();
  if (pathutil::FileExists(Native(path))) return true;
  ShowError(QString::fromUtf8(Kaltrin::TemplateMissingText) + "\r\n" + path, kExcelTitle);
  return false;
}

// Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
// gives it on every way out of the scope, an early return included.
class BusyPointer {
 public:
  BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// The flags come from the same option buttons that decide the shown rows of the workbook's table,
// so computed and listed rows agree. Both output routes call this before they collect their table.
void frmCalculate::ComputeQuantities() {
  std::array<bool, 18> shown{};
  for (int k = 0; k < 18; ++k) shown[k] = sheet::OwnVisible(optCalName[k]);
  Sheet.ComputeQuantities(shown, ShownInputs(), Digits());
}

// Makes the file the outputs read the figure from, and returns its path, or an empty string if
// copying or saving failed. With keepRecording the metafile recording stays open so that
// WriteBoxValues can add to it, and the caller must end it. A host that does not load still leaves
// a valid copy, so a caller that needs the picture must test WmfForm itself.
QString frmCalculate::WriteTempCopy(bool keepRecording) {
  const QString original = platform::ResolvePath(SheetPath());
  const QString copy = platform::ResolvePath(Utf8(AppPath) + "Temp\\Temp.dat");
  // QFile::copy refuses to overwrite, so the copy of an earlier output has to go first.
  pathutil::KillFile(copy.toStdString());
  bool copied = QFile::copy(original, copy);
  if (copied) {
    TakeShownValues();
    // A copy without the sheet as it stands would hand on the file's own.
    copied = Sheet.SaveCopy(copy.toStdString());
  }
  if (copied) {
    // The recording fits the first picture, whose scale sizes the handed-back box values.
    if (frmWMF* host = frmWMF::Load(kExcelTitle, TwipsOf(Picture1))) {
      // This also leaves Picture1 scaled to the figure. OutputFigureExchange and WriteBoxValues
      // measure that scale later, so they must run after this step.
      CNV::DrawFigureToMetafile(host->Lumaret(), Picture1->surface(), copy.toStdString(), 0.9);
      if (!keepRecording) {
        com::Invoke(host->Lumaret(), com::DispId::EndDraw, com::InvokeKind::Method, {});
        host->Unload();
      }
    }
  }
  return copied ? copy : QString();
}

// Turns each used box's place in twips into figure coordinates and stores it through Sheet. The
// callers read WorldX and WorldY from Boxes straight afterwards, so this has to run again after a
// box moves or the figure's extent changes. Picture3 must be fitted first, because the conversion
// works from its fitted scale and its twip frame together.
void frmCalculate::FigureBoxWorld() {
  auto& s = Picture3->surface();
  Module1::FitPictureScale(s, FigureHead.MinX, FigureHead.MinY, FigureHead.MaxX, FigureHead.MaxY, 0.9);
  Kaltrin::FigurePicture p;
  p.Fitted = {float(s.ScaleLeft), float(s.ScaleTop), float(s.ScaleWidth), float(s.ScaleHeight)};
  const QRectF twips = TwipsOf(Picture3);
  p.Twips = {0, 0, float(twips.width()), float(twips.height())};
  p.FrameLeft = std::nearbyint(twips.left());
  p.FrameTop = std::nearbyint(twips.top());
  // Boxes count from 1 to 30, and the same number n picks the button in txtBtn.
  for (int n = 1; n <= 30; ++n) {
    const SheetBox& b = Boxes[n];
    if (!b.Used) continue;
    const Kaltrin::WorldPoint w = Kaltrin::FigureBoxWorld(p, b.Left, b.Top);
    Sheet.SetBoxWorld(n, w.X, w.Y);
  }
}

Kaltrin::ListTable frmCalculate::OutputListTable(bool rowsByOption) const {
  Kaltrin::ListTable t;
  t.StructureName = lblNames[0]->text().toStdString();
  t.LengthShown = Lengths[0].Shown == 1;
  t.LengthText = txtNum[18]->text().toStdString();
  t.LengthUnit = Lengths[0].Unit;
  t.Decimals = Digits();
  for (int k = 0; k < 18; ++k) {
    // The row starts as a copy of the stored record; only its shown flag, name and material are
    // replaced by what the controls hold now.
    Kaltrin::NameRecord row = NameRows[k];
    // The list table goes by the row's check box, the workbook by its option button.
    row.Shown = (rowsByOption ? sheet::OwnVisible(optCalName[k]) : chkName[k]->isChecked()) ? 1 : 0;
    row.Name = optCalName[k]->text().toStdString();
    row.Material = cmbAmass[k]->currentText().toStdString();
    t.Rows.push_back(row);
  }
  return t;
}

// Gathers the figure, its kept texts and the box values for the editor. A copy that cannot be read
// leaves the shape at its default while texts and boxes are still filled in. WriteTempCopy must
// have run before, both for the file and for the scale of Picture1.
Kaltrin::FigureExchange frmCalculate::OutputFigureExchange(const QString& copyPath) {
  Kaltrin::FigureExchange ex;
  if (auto figure = Kaltrin::ReadFigure(copyPath.toStdString())) ex.Shape = *figure;
  for (int i = 1; i <= 100; ++i) {
    const FigureTextSlot& slot = FigureTexts[i];
    // The End slot closes the list, so nothing behind it is looked at; a slot that is not kept is
    // merely skipped.
    if (slot.State == TextSlotState::End) break;
    if (!TextKept(slot)) continue;
    ex.Texts.push_back({{slot.X, slot.Y, slot.Angle, slot.Bold, slot.Italic, slot.Size, slot.FontName, slot.Text},
                        slot.BoxX, slot.BoxY});
  }
  FigureBoxWorld();
  for (int n = 1; n <= 30; ++n) {
    const SheetBox& b = Boxes[n];
    if (b.Used) ex.Boxes.push_back({b.WorldX, b.WorldY, txtBtn[n]->text().toStdString(), BoxAlignment(Alignment)});
  }
  ex.WorldPerPixel = CNV::MeasurePictureScale(Picture1->surface());
  ex.FontName = platform::GetSetting("Font", "FontName").toStdString();
  return ex;
}

// Hands the sheet to the editor. Failing to write the copy ends the attempt: the tab comes back,
// the message is shown and the main form is closed. Without the frame drawing both structures stay
// empty and SendSheetToEditor is still called.
void frmCalculate::cmdCad_Click() {
  Kaltrin::FigureExchange figure;
  Kaltrin::ListTable table;
  // Without the frame drawing the hand-back itself refuses, with its message.
  if (pathutil::FileExists(AppPath + "Templates\\数量計算書.kzc")) {
    ComputeQuantities();
    const QString copy = WriteTempCopy(false);
    SSTab1->hide();
    PicExcel->surface().Cls();
    if (copy.isEmpty()) {
      ReportUnwritten(Utf8(AppPath) + "Temp\\Temp.dat", QString::fromUtf8("図面へ出力"));
      SSTab1->show();
      if (MainForm) MainForm->close();
      return;
    }
    figure = OutputFigureExchange(copy);
    table = OutputListTable(false);
  }
  const bool sent = SendSheetToEditor(figure, table, [this] {
    // A save that could not write keeps the flags, so the close question still comes.
    if (Sheet.Unsaved()) RunSaveSequence();
  });
  // The tab hidden above returns only after a refused hand-back, and only if SheetForm still
  // points to this form once the call is over.
  if (!sent && SheetForm == this) SSTab1->show();
}

// Target 4 writes the values on Picture4; any other target writes them into the open recording, or
// does nothing when there is no host.
void frmCalculate::WriteBoxValues(int target) {
  double k = 1;
  auto& s = Picture4->surface();
  if (target == 4) {
    s.Scale(0, 0, platform::PxToTwips(s.PixelWidth()), platform::PxToTwips(s.PixelHeight()));
    // The boxes are placed over Picture1, so Picture4 enlarges them by the ratio of the heights.
    // With heights of 300 and 600 pixels k is 2: the font size becomes 18, and a box 600 twips
    // right of Picture1's edge is written at 1200.
    k = Picture1->height() > 0 ? double(Picture4->height()) / Picture1->height() : 1;
    s.Font.size = 9 * k;
    // A pixel height or rotation left by an earlier text must not carry over to the values.
    s.Font.pixelHeight = 0;
    s.Font.escapement = 0;
  } else if (WmfForm) {
    com::PutProperty(WmfForm->Lumaret(), com::DispId::ScaleMode, std::int16_t(1));
  } else {
    return;
  }
  FigureBoxWorld();
  const QRectF picture1 = TwipsOf(Picture1);
  // The control may be null here only for target 4, which never draws through this object.
  CNV::MetafileTarget metafile(WmfForm ? WmfForm->Lumaret() : nullptr, CNV::MeasurePictureScale(Picture1->surface()));
  for (int n = 1; n <= 30; ++n) {
    const SheetBox& b = Boxes[n];
    if (!b.Used) continue;
    const QString text = Utf8(Kaltrin::PrintedBoxText(txtBtn[n]->text().toStdString(), BoxAlignment(Alignment)));
    if (target == 4) {
      s.TextOut(k * (b.Left - picture1.left()), k * (b.Top - picture1.top()), text, s.ForeColor);
      continue;
    }
    Kaltrin::FigureText t;
    t.X = b.WorldX;
    t.Y = b.WorldY;
    t.Size = 9;
    // Figure records hold their strings in code page 932 and the renderer converts them back to
    // UTF-8, so UTF-8 put here directly would be decoded wrongly.
    t.FontName = cp932::FromUtf8(kBoxFont);
    t.Text = cp932::FromUtf8(text.toStdString() + "null");
    metafile.Text(t);
  }
}

// Returns the figure with its box values as metafile bytes, or an empty string after a failure.
// The order is fixed: the recording is opened, the values are added, the recording is ended and
// only then saved.
std::string frmCalculate::CopyFigurePicture() {
  if (WriteTempCopy(true).isEmpty()) {
    ReportUnwritten(Utf8(AppPath) + "Temp\\Temp.dat", kExcelTitle);
    return {};
  }
  if (!WmfForm) return {};  // the host has said why
  WriteBoxValues(6);
  com::Dispatch* control = WmfForm->Lumaret();
  // The picture travels in a file of our own: the user's clipboard stays as it is.
  QTemporaryDir dir;
  const QString file = dir.filePath("figure.emf");
  std::string bytes;
  // Invoke gives a true result on failure, hence the negations; a failed end of the recording
  // skips the save.
  if (!com::Invoke(control, com::DispId::EndDraw, com::InvokeKind::Method, {}) && dir.isValid() &&
      !com::Invoke(control, com::DispId::Save, com::InvokeKind::Method, {file})) {
    // The bytes are read here because the temporary folder and its file vanish when dir goes out
    // of scope.
    if (const auto read = pathutil::ReadWholeFile(file.toStdString())) bytes = *read;
  }
  if (bytes.empty()) ReportUnwritten(file, kExcelTitle);
  return bytes;
}

// Shared course of export and print; the maker decides what becomes of the filled workbook. An
// empty picture ends it silently, since CopyFigurePicture or the host has already told the user.
void frmCalculate::WorkbookOutput(const WorkbookMaker& make) {
  if (!WorkbookTemplatePresent()) return;
  ComputeQuantities();
  const std::string emf = CopyFigurePicture();
  if (emf.empty()) return;
  BusyPointer busy;
  const spreadsheet::Outcome done = make(Native(WorkbookTemplate()), OutputListTable(true), emf);
  if (!done) ShowError(Utf8(done.error), kExcelTitle);
}

void frmCalculate::cmdExcel_Click() {
  // The stand-in never takes over the user's running spreadsheet program:
  // every export is a new workbook of its own.
  WorkbookOutput([](const std::string& path, const Kaltrin::ListTable& table, const std::string& emf) {
    spreadsheet::Application app;
    return Kaltrin::ExportQuantityWorkbook(app, path, table, emf);
  });
}

void frmCalculate::cmdPrint_Click() {
  WorkbookOutput([](const std::string& path, const Kaltrin::ListTable& table, const std::string& emf) {
    return Kaltrin::PrintQuantityWorkbook(path, table, emf);
  });
}
}  // namespace Kaltrin
