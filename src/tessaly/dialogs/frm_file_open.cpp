/*
 * Lets the user pick a drawing by drive, folder and file, with a preview, and hands the path on. A
 * change runs downwards from drive to folder to file list. Tag holds the mode, which Form_Paint
 * applies once after loading; it decides the remembered folder and whether DWG files can be
 * chosen. Opening saves the choice, then returns the path to a callback, converts it or passes it
 * to OpenChosenDrawing.
 */
#include "tessaly/dialogs/frm_file_open.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

#include "tessaly/dialogs/dwg_conversion.h"
#include "tessaly/dialogs/edition.h"
#include "platform/message_box.h"
#include "tessaly/output/output_targets.h"
#include "platform/settings.h"

namespace Tessaly {
// Points to the form created last, and is reset when that form unloads or is destroyed.
frmFileOpen* FileOpenForm = nullptr;
hooks::Hook<void(const QString& path)> OpenChosenDrawing{"OpenChosenDrawing"};

namespace {

// These are compared with Tag, so a caller has to set exactly the same text.
const QString kModeOpen = "mnuOPEN";
const QString kModeAsBuilt = "出来形";
const QString kModeAsBuiltReference = "出来形参照";

// The file types: the editor's drawings, and DWG drawings by the converter.
constexpr int kTypeDrawing = 0;
// The type numbers are positions in cmbFileType and must match the order in which Form_Load adds
// the entries.
constexpr int kTypeDwg = 1;

constexpr int kPreviewWidth = 260;
constexpr int kPreviewHeight = 200;

// The section that remembers the mode's folder.
QString FolderSection(const QString& mode) { return mode == kModeOpen ? "Dialog" : "Dekigata"; }

}  // namespace

PreviewPicture::PreviewPicture(int width, int height, QWidget* parent)
    : QWidget(parent), surface_(std::make_unique<platform::Surface>(width, height)) {
  setObjectName("PicPreview");
  setFixedSize(width, height);
  surface_->BackColor = platform::MakeRgb(255, 255, 255);
  surface_->AutoRedraw = true;
  surface_->Cls();
  // Drawing goes to the off-screen surface; each reported change asks Qt for a repaint, which
  // copies the image to the widget.
  surface_->onChanged = [this] { update(); };
}

void PreviewPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, surface_->Screen());
}

frmFileOpen::frmFileOpen(QWidget* parent)
    : FormWindow(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmFileOpen");
  setWindowTitle("開く");
  setFont(EditionFont(9, false));
  FileOpenForm = this;

  Label1 = new QLabel("ファイルの場所:", this);
  Drive1 = new DriveListBox(this);
  Drive1->setObjectName("Drive1");
  Dir1 = new DirListBox(this);
  Dir1->setObjectName("Dir1");
  File1 = new FileListBox(this);
  File1->setObjectName("File1");
  Frame1 = new QGroupBox("プレビュー", this);
  PicPreview = new PreviewPicture(kPreviewWidth, kPreviewHeight, Frame1);
  PicPreview->setVisible(false);
  lblFileName = new QLabel(this);
  lblFileName->setObjectName("lblFileName");
  lblFileName->setFrameShape(QFrame::Box);
  lblFileName->setAutoFillBackground(true);
  QPalette white = lblFileName->palette();
  white.setColor(QPalette::Window, Qt::white);
  lblFileName->setPalette(white);
  cmbFileType = new QComboBox(this);
  cmbFileType->setObjectName("cmbFileType");
  // Stays locked until Form_Paint knows the mode.
  cmbFileType->setEnabled(false);
  cmdOpen = new QPushButton("開く", this);
  cmdOpen->setObjectName("cmdOpen");
  cmdCancel = new QPushButton("ｷｬﾝｾﾙ", this);
  cmdCancel->setObjectName("cmdCancel");

  auto* left = new QVBoxLayout;
  left->addWidget(Label1);
  left->addWidget(Drive1);
  left->addWidget(Dir1, 1);
  left->addWidget(File1, 1);
  auto* frame = new QVBoxLayout(Frame1);
  frame->addWidget(PicPreview);
  // The frame keeps its size while the picture is hidden.
  frame->setSizeConstraint(QLayout::SetMinimumSize);
  Frame1->setMinimumSize(kPreviewWidth + 24, kPreviewHeight + 36);
  auto* right = new QVBoxLayout;
  right->addWidget(Frame1);
  right->addWidget(new QLabel("ファイル名:", this));
  right->addWidget(lblFileName);
  right->addWidget(new QLabel("ファイルの種類:", this));
  right->addWidget(cmbFileType);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOpen);
  buttons->addWidget(cmdCancel);
  right->addLayout(buttons);
  right->addStretch(1);
  auto* all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addLayout(right);
  setMinimumWidth(kPreviewWidth * 2 + 80);
  // Taken after the layouts are filled, as the size hint depends on them.
  setFixedSize(sizeHint().expandedTo(minimumSize()));

  Drive1->onChange = [this] { Drive1_Change(); };
  Dir1->onChange = [this] { Dir1_Change(); };
  File1->onPathChange = [this] { File1_PathChange(); };
  File1->onClick = [this] { File1_Click(); };
  File1->onDblClick = [this] { File1_DblClick(); };
  connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmbFileType, &QComboBox::activated, this, [this] { cmbFileType_Click(); });
}

// The preview widget still exists here, since Qt deletes child widgets later, in the base
// destructor. Both steps test for this form first, so running them again after Form_Unload does no
// harm.
frmFileOpen::~frmFileOpen() {
  ReleasePreviewTarget();
  if (FileOpenForm == this) FileOpenForm = nullptr;
}

void frmFileOpen::Form_Load() {
  // Makes the next paint apply the mode again when the form is loaded anew.
  setupDone_ = false;
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
  cmbFileType->clear();
  cmbFileType->addItem("図面（*.kzc)");
  cmbFileType->addItem("DWG（*.dwg)");
  // A stored index no entry has, or the DWG type without its converter, falls back to entry 0.
  const double stored = platform::GetSettingNumber("Dialog", "FpoenList");
  // The range is tested before the conversion, so a huge or invalid number never reaches the cast.
  // With two entries, 1 is kept and 2 becomes 0.
  int index = stored >= 0 && stored < cmbFileType->count() ? static_cast<int>(stored) : kTypeDrawing;
  // Switched here without a word; left to cmbFileType_Click, it would bring up the message while
  // the form is loading.
  if (index == kTypeDwg && DwgConverter().isEmpty()) index = kTypeDrawing;
  SetFileType(index);
}

// Setting the index in code does not raise the activated signal, so the handler is called
// directly.
void frmFileOpen::SetFileType(int index) {
  cmbFileType->setCurrentIndex(index);
  cmbFileType_Click();
}

void frmFileOpen::cmbFileType_Click() {
  lblFileName->clear();
  if (cmbFileType->currentIndex() == kTypeDwg && DwgConverter().isEmpty()) {
    TellDwgConverterMissing();
    // The handler then carries on with the drawing type, so the pattern and preview match the
    // entry shown.
    cmbFileType->setCurrentIndex(kTypeDrawing);
  }
  if (cmbFileType->currentIndex() == kTypeDrawing) {
    File1->SetPattern("*.kzc");
    PicPreview->setVisible(true);
  } else {
    // A DWG file has no preview.
    File1->SetPattern("*.dwg");
    // Wiped as well as hidden, so the last drawing does not reappear when the preview returns.
    PicPreview->surface().Cls();
    PicPreview->setVisible(false);
    if (File1->ListCount() > 0) File1->SetListIndex(0);
  }
}

void frmFileOpen::ApplyStoredFolder(const QString& section) {
  // A stored drive or folder that is gone leaves the lists where they are.
  const QString drive = platform::GetSetting(section, "FpoenDrv");
  // The drive comes before the folder, because Drive1_Change points the folder list at the drive
  // and would undo a folder set earlier.
  if (!drive.isEmpty()) Drive1->SetDrive(drive);
  const QString folder = platform::GetSetting(section, "FpoenPath");
  if (!folder.isEmpty()) Dir1->SetPath(folder);
}

// Mode setup waits for the first paint, so that a Tag set after loading still counts.
void frmFileOpen::Form_Paint() {
  if (setupDone_) return;
  // Set before the work below, so a paint caused by it does not start the setup again.
  setupDone_ = true;
  if (Tag == kModeAsBuiltReference) {
    setWindowTitle("ファイルの参照");
    cmdOpen->setText("OK");
  }
  if (Tag == kModeOpen || Tag == kModeAsBuilt || Tag == kModeAsBuiltReference) {
    // These modes start with drawings, whatever type Form_Load restored.
    SetFileType(kTypeDrawing);
    ApplyStoredFolder(FolderSection(Tag));
  }
  // Only the main window's Open converts DWG drawings.
  cmbFileType->setEnabled(Tag == kModeOpen);
}

// If the folder list refuses the drive, the drive box goes back to the folder still shown.
void frmFileOpen::Drive1_Change() {
  lblFileName->clear();
  // A drive that cannot be listed (not ready) leaves the folder as it was.
  if (!Dir1->SetPath(Drive1->Drive())) Drive1->ShowDriveOf(Dir1->Path());
}

void frmFileOpen::Dir1_Change() {
  lblFileName->clear();
  // Keeps the drive box in step when the folder changed by another way, such as a stored path.
  Drive1->ShowDriveOf(Dir1->Path());
  File1->SetPath(Dir1->Path());
}

// The old picture is cleared first, so a folder without matching files leaves the preview blank.
void frmFileOpen::File1_PathChange() {
  PicPreview->surface().Cls();
  if (File1->ListCount() > 0) File1->SetListIndex(0);
}

void frmFileOpen::File1_Click() {
  lblFileName->setText(File1->FileName());
  // DWG files show their name alone.
  if (cmbFileType->currentIndex() == kTypeDrawing) DrawPreview(JoinPath(File1->Path(), File1->FileName()));
}

// Checks the choice, saves it and then acts on the mode. The early returns leave the dialog open
// and the settings unchanged.
void frmFileOpen::cmdOpen_Click() {
  const QString name = File1->FileName();
  if (name.isEmpty()) {
    platform::MsgBox("ファイルがみつかりません。", platform::mb::Exclamation | platform::mb::SetForeground, "開く");
    return;
  }
  const bool dwg = cmbFileType->currentIndex() == kTypeDwg;
  if (dwg && DwgConverter().isEmpty()) {
    TellDwgConverterMissing();
    return;
  }
  const QString path = JoinPath(Dir1->Path(), name);
  std::vector<platform::SettingWrite> settings{
      {"Dialog", "FpoenList", QString::number(cmbFileType->currentIndex())}};
  const QString mode = Tag;
  if (mode == kModeOpen || mode == kModeAsBuilt || mode == kModeAsBuiltReference) {
    const QString section = FolderSection(mode);
    settings.push_back({section, "FpoenDrv", Drive1->Drive()});
    settings.push_back({section, "FpoenPath", Dir1->Path()});
    // Opening from the main window also makes this the folder for saving; the as-built modes leave
    // that setting alone.
    if (mode == kModeOpen) settings.push_back({"Settings", "SavePath", JoinPath(Dir1->Path(), "")});
  }
  platform::SaveSettings(settings);
  // Reference mode opens nothing: the callback, if one is set, gets the path and the dialog
  // closes.
  if (mode == kModeAsBuiltReference) {
    if (onReferenceChosen) onReferenceChosen(path);
    Unload();
    return;
  }
  // Hidden first, so the drawing window and any message of the reader show
  // without the dialog in front.
  hide();
  // A drawing that has vanished since it was listed, or a hook with no handler, simply closes the
  // dialog.
  if (dwg) ConvertDwg(path);
  else if (QFileInfo(path).isFile() && OpenChosenDrawing) OpenChosenDrawing(path);
  Unload();
}

void frmFileOpen::Form_Unload() {
  setupDone_ = false;
  // Cleared so that the next use does not inherit this mode.
  Tag.clear();
  ReleasePreviewTarget();
  if (FileOpenForm == this) FileOpenForm = nullptr;
}

void frmFileOpen::showEvent(QShowEvent* e) {
  // The preview output is tied to this picture just while the form is shown, and registered before
  // the base class handles the event.
  Cad::SetTargetSurface(Cad::OutputTarget::Preview, &PicPreview->surface());
  FormWindow::showEvent(e);
}

void frmFileOpen::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  ReleasePreviewTarget();
}

// Lets go of the target if it is still this form's picture, so a surface set by someone else in
// the meantime stays in place.
void frmFileOpen::ReleasePreviewTarget() {
  if (Cad::TargetSurface(Cad::OutputTarget::Preview) == &PicPreview->surface())
    Cad::SetTargetSurface(Cad::OutputTarget::Preview, nullptr);
}
}  // namespace Tessaly
