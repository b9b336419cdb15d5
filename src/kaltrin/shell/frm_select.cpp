// The structure file selection window.
#include "kaltrin/shell/frm_select.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/app_path.h"
#include "common/path_util.h"
#include "kaltrin/shell/figure_render.h"
#include "kaltrin/shell/dialog_window.h"
#include "kaltrin/shell/frm_add_file.h"
#include "kaltrin/shell/frm_help.h"
#include "kaltrin/shell/sheet_helpers.h"
#include "platform/picture_box.h"
#include "kaltrin/store/dxf_figure.h"
#include "kaltrin/store/figure_records.h"
#include "kaltrin/store/structure_file.h"
#include "kaltrin/store/structure_name.h"
#include "platform/clock.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/settings.h"

namespace Kaltrin {
// Lets the user pick, add, rename or delete a structure's .dat file in one of six kind folders,
// with a preview of its figure. Choosing a kind refills the list, and selecting a row puts the
// file name without extension into lblName, from which opening and renaming build their paths.
// Opening stores the choice in the "Dialog" settings and sets Module1::OpenFlag. Closing empties
// Module1::ActiveFormName, which ends the wait in RunSelection. Both ways of adding a drawing meet
// in AddFrom, which converts the DXF file into the chosen kind's folder.
frmSelect* SelectForm = nullptr;
// The index is shared with KindCaptions, optKind and the saved "Kind" setting, so reordering would
// make stored settings mean another kind. These strings are folder names on disk and differ in
// spelling from the captions.
const std::array<const char*, 6> KindFolderNames = {"側溝", "擁壁", "管渠", "ﾎﾞｯｸｽｶﾙﾊﾞｰﾄ", "集水桝", "その他"};

namespace {

const char* const KindCaptions[] = {"側　溝", "擁　壁", "管　渠", "ボックスカルバート", "集水桝", "その他"};

// Both directions use UTF-8, so Japanese names survive the change between Qt text and std::string
// paths.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The rename box: Enter and Esc are the window's.
class RenameBox : public QLineEdit {
 public:
  explicit RenameBox(frmSelect* owner) : QLineEdit(owner), owner_(owner) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // Enter and Esc do not reach the base class, so the key event stays accepted and does not
    // travel on to the parent window.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) owner_->txtName_Key(true);
    else if (e->key() == Qt::Key_Escape) owner_->txtName_Key(false);
    else QLineEdit::keyPressEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    selectAll();
  }

 private:
  frmSelect* owner_;
};

}  // namespace

frmSelect::frmSelect() {
  setObjectName("frmSelect");
  setWindowTitle("ﾌｧｲﾙを開く");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
  auto* grid = new QGridLayout(this);
  auto* kinds = new QGroupBox("種類の選択", this);
  auto* kindLayout = new QVBoxLayout(kinds);
  for (int i = 0; i < 6; ++i) {
    optKind[i] = new QRadioButton(KindCaptions[i], kinds);
    optKind[i]->setObjectName(QString("optKind%1").arg(i));
    kindLayout->addWidget(optKind[i]);
    // clicked fires for the user's choice but not for setChecked, which is why Form_Load calls
    // optKind_Click itself.
    connect(optKind[i], &QRadioButton::clicked, this, [this, i] { optKind_Click(i); });
  }
  grid->addWidget(kinds, 0, 0, 3, 1);
  grid->addWidget(new QLabel("ﾌｧｲﾙ名ﾘｽﾄ:", this), 0, 1);
  File1 = new QListWidget(this);
  File1->setObjectName("File1");
  File1->setContextMenuPolicy(Qt::CustomContextMenu);
  grid->addWidget(File1, 1, 1, 2, 1);
  Picture1 = new platform::PictureBox(240, 180, this);
  Picture1->setObjectName("Picture1");
  grid->addWidget(Picture1, 1, 2);
  grid->addWidget(new QLabel("名称:", this), 3, 0);
  lblName = new QLabel(this);
  lblName->setObjectName("lblName");
  lblName->setFrameShape(QFrame::Box);
  lblName->setStyleSheet("background: white");
  grid->addWidget(lblName, 3, 1, 1, 2);
  txtName = new RenameBox(this);
  txtName->setObjectName("txtName");
  txtName->hide();
  // Shares the grid cells of lblName, so showing it puts the edit box in the label's place.
  grid->addWidget(txtName, 3, 1, 1, 2);
  cmdAdd = new QPushButton("追加...", this);
  cmdAdd->setToolTip("Dｘｆ形式の図面を追加");
  cmdOpoen = new QPushButton("開く", this);
  cmdOpoen->setToolTip("ﾌｧｲﾙを開く");
  cmdOpoen->setEnabled(false);
  cmdCancel = new QPushButton("ｷｬﾝｾﾙ", this);
  cmdHelp = new QPushButton("ﾍﾙﾌﾟ（&H)", this);
  cmdHelp->setToolTip("操作説明");
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {cmdAdd, cmdOpoen, cmdCancel, cmdHelp}) buttons->addWidget(b);
  grid->addLayout(buttons, 4, 2);
  mnuPopFile = new QMenu(this);
  mnuPopFileDelete = mnuPopFile->addAction("削除(&D)");
  mnuPopFileReName = mnuPopFile->addAction("名前の変更(&M)");

  connect(File1, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) File1_Click();
  });
  connect(File1, &QListWidget::itemDoubleClicked, this, [this] { cmdOpoen_Click(); });
  connect(File1, &QListWidget::customContextMenuRequested, this, [this](const QPoint& p) { ShowPopup(p); });
  connect(cmdOpoen, &QPushButton::clicked, this, [this] { cmdOpoen_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(mnuPopFileDelete, &QAction::triggered, this, [this] { Delete_Click(); });
  connect(mnuPopFileReName, &QAction::triggered, this, [this] { ReName_Click(); });
  // frmHelp uses this pointer to hide the window while the tutorial of topic 12 plays.
  SelectForm = this;
  Module1::EnterPressesButtons(this);
  Form_Load();
}

void frmSelect::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Module1::CentreOnScreen(this);
}

frmSelect::~frmSelect() {
  if (SelectForm == this) SelectForm = nullptr;
  // After a normal close closeEvent has already emptied the name. Doing it again in this later
  // deletion could wipe the name of a window that became active since, such as the sheet.
  if (!unloaded_) Module1::ActiveFormName.clear();
}

void frmSelect::Form_Load() {
  Module1::ActiveFormName = "frmSelect";
  Module1::OpenFlag.clear();
  int kind = platform::GetSettingInt("Dialog", "Kind");
  // A value outside 0 to 5 would index past the ends of optKind and KindFolderNames.
  if (kind < 0 || kind > 5) kind = 0;  // never written by the program
  optKind[kind]->setChecked(true);
  optKind_Click(kind);
  const double idx = platform::GetSettingNumber("Dialog", "lstIdx");
  // The row can be restored only now that optKind_Click has filled the list. With three files rows
  // 0 to 2 pass; with none the upper bound is -1 and nothing does. The test is made on the double,
  // so the cast sees only values in range.
  if (idx >= 0 && idx <= File1->count() - 1) File1->setCurrentRow(static_cast<int>(idx));
}

// The folder name is appended directly, so DrawingPath has to end with a separator: "D:\Data\"
// gives "D:\Data\擁壁". The result has no separator at its end, and callers add one before the file
// name.
std::string frmSelect::KindFolder() const {
  const std::string root = S(platform::GetSetting("Settings", "DrawingPath"));
  for (int i = 0; i < 6; ++i)
    if (optKind[i]->isChecked()) return root + KindFolderNames[i];
  return root;
}

void frmSelect::RefreshList() {
  // Clearing and filling can move the current row, which would run File1_Click on a half-built
  // list. Afterwards no row is selected, and the callers must reset the label, button or preview
  // themselves.
  File1->blockSignals(true);
  File1->clear();
  QDir dir(Q(pathutil::Resolve(KindFolder())));
  // The sorting by name gives the saved "lstIdx" its meaning: it finds the same file again only
  // while the folder's contents are unchanged.
  File1->addItems(dir.entryList({"*.dat"}, QDir::Files, QDir::Name));
  File1->setCurrentRow(-1);
  File1->blockSignals(false);
}

void frmSelect::ClearPreview() {
  Picture1->surface().Cls();
  Picture1->update();
}

void frmSelect::ShowPreview(const std::string& path) {
  // Cleared first, so a missing file shows an empty picture and not the previous figure.
  ClearPreview();
  if (pathutil::FileExists(path)) CNV::DrawFigure(Picture1->surface(), 0, path, 0.9);
  Picture1->update();
}

// The index is ignored; RefreshList asks KindFolder, which reads the radio buttons, so the new
// button must be checked before this is called.
void frmSelect::optKind_Click(int) {
  lblName->setText(QString());
  cmdOpoen->setEnabled(false);
  ClearPreview();
  RefreshList();
}

void frmSelect::File1_Click() {
  QListWidgetItem* item = File1->currentItem();
  if (!item) return;
  const QString file = item->text();
  // Cut at the last dot, as Save As names a file: "W1.5.dat" is "W1.5".
  lblName->setText(file.contains('.') ? file.left(file.lastIndexOf('.')) : file);
  cmdOpoen->setEnabled(!lblName->text().isEmpty());
  ShowPreview(KindFolder() + "\\" + S(file));
}

void frmSelect::cmdOpoen_Click() {
  int kind = 0;
  for (int i = 0; i < 6; ++i)
    if (optKind[i]->isChecked()) {
      kind = i;
      break;
    }
  // The sheet opens only a file whose sections hold, its figure too: a
  // sheet could not save its texts into a figure it cannot read.
  const std::string chosen = KindFolder() + "\\" + S(lblName->text()) + ".dat";
  if (!Kaltrin::ReadStructureFile(chosen) || !Kaltrin::ReadFigure(chosen)) {
    platform::MsgBox(Kaltrin::UnreadableDataText, platform::mb::Exclamation, Module1::AppTitle);
    return;
  }
  const QString root = platform::GetSetting("Settings", "DrawingPath");
  // Reached only after both reads succeeded. PathName ends with a separator and FileName has no
  // extension: for "W1.5.dat" it holds "W1.5".
  platform::SaveSettings({{"Dialog", "PathName", root + KindFolderNames[kind] + "\\"},
                          {"Dialog", "Kind", QString::number(kind)},
                          {"Dialog", "lstIdx", QString::number(File1->currentRow())},
                          {"Dialog", "FileName", lblName->text()}});
  pathutil::KillFile(S(root) + "Font.tmp");
  // Must precede close(): closeEvent empties ActiveFormName, which lets RunSelection return to
  // frmMain::mnuFileOpen_Click, where this flag is read.
  Module1::OpenFlag = "OPEN";
  close();
}

void frmSelect::cmdCancel_Click() {
  // Closing by the title bar leaves the flag empty, as Form_Load set it, and mnuFileOpen_Click
  // treats both alike.
  Module1::OpenFlag = "CANCEL";
  close();
}

void frmSelect::cmdHelp_Click() {
  Module1::HelpContextId = 12;
  frmHelp::Run();
}

void frmSelect::ShowPopup(const QPoint& at) {
  const bool selected = File1->currentItem() != nullptr;
  mnuPopFileDelete->setEnabled(selected);
  mnuPopFileReName->setEnabled(selected);
  mnuPopFile->popup(File1->mapToGlobal(at));
}

void frmSelect::Delete_Click() {
  QListWidgetItem* item = File1->currentItem();
  if (!item) return;
  const QString file = item->text();
  if (platform::MsgBox("「" + file + "」" + "を削除してもいいですか？", platform::mb::YesNo | platform::mb::Exclamation,
                       "ファイルの削除") != platform::mb::Yes)
    return;
  pathutil::KillFile(KindFolder() + "\\" + S(file));
  ClearPreview();
  RefreshList();
  // RefreshList blocks the list's signals, so File1_Click does not run and the button has to be
  // disabled here.
  cmdOpoen->setEnabled(false);
}

// Only opens the edit box; the renaming is done in txtName_Key, which takes the old name from
// lblName, so the label must not change in between.
void frmSelect::ReName_Click() {
  txtName->setText(lblName->text());
  txtName->show();
  txtName->setFocus();
  txtName->selectAll();
}

void frmSelect::txtName_Key(bool enter) {
  if (enter) {
    const QString name = Q(Kaltrin::StructureNameOf(S(txtName->text())));
    // An empty name ends the renaming without a message.
    if (!name.isEmpty()) {
      if (!Kaltrin::IsValidStructureName(S(name))) {
        platform::MsgBox("このファイル名は使用できません。", platform::mb::Exclamation, "ファイル名の変更");
      } else {
        const std::string oldFile = KindFolder() + "\\" + S(lblName->text()) + ".dat";
        const std::string newFile = KindFolder() + "\\" + S(name) + ".dat";
        // Tested beforehand so that the user gets a message, since QFile::rename does not
        // overwrite an existing file. An unchanged name ends up here too.
        if (pathutil::FileExists(newFile)) {
          platform::MsgBox("このファイル名を既に存在します", platform::mb::Exclamation, "ファイル名の変更");
        } else {
          QFile::rename(Q(pathutil::Resolve(oldFile)), Q(pathutil::Resolve(newFile)));
          lblName->setText(QString());
          cmdOpoen->setEnabled(false);
          ClearPreview();
          RefreshList();
        }
      }
    }
  }
  // Reached after Esc, a refused name and a rename alike, so the box closes in each case and
  // another try starts from the menu.
  txtName->hide();
  File1->setFocus();
}

void frmSelect::cmdAdd_Click() {
  // Removes the answer of an earlier run; if Tag is still empty after the dialog, it was closed
  // without a button.
  Tag.clear();
  const std::string handed = AppPath + "Dxf\\AddData.dxf";
  // Without a handed-over drawing the dialog would have only the DXF choice to offer, so it is
  // skipped and that answer is set directly.
  if (pathutil::FileExists(handed)) frmAddFile::Run(this);
  else Tag = "DXF_AddData";
  if (Tag == "CANCEL" || Tag.isEmpty()) return;
  if (Tag != "DXF_AddData") {
    // AddFrom selects the new row by the label's text, so the label is set first.
    lblName->setText(Tag);
    AddFrom(handed, Tag);
    return;
  }
  platform::FileDialogRequest request;
  request.title = "DXF 形式のファイル読み込み";
  request.filter = "DXFﾌｧｲﾙ (*.dxf)|*.DXF";
  request.fileName = "*.dxf";
  const QString chosen = platform::FileDialogs().Run(request);
  if (chosen.isEmpty()) return;
  if (!pathutil::FileExists(S(chosen))) {
    platform::MsgBox("ﾌｧｲﾙ[" + chosen + "]が見つかりません。", platform::mb::Exclamation, "読み込み");
    return;
  }
  // Keeps what follows the last separator of either kind: in "C:\a\W1.dxf" it stands at 4, so the
  // name starts at 5. With no separator both searches give -1 and the whole text is kept.
  QString name = chosen.mid(std::max(chosen.lastIndexOf('\\'), chosen.lastIndexOf('/')) + 1);
  if (name.contains('.')) {
    name = Q(Kaltrin::StructureNameOf(S(name)));
    lblName->setText(name);
  }
  AddFrom(S(chosen), name);
}

void frmSelect::AddFrom(const std::string& dxfPath, const QString& name) {
  if (!Kaltrin::IsValidStructureName(S(name))) {
    platform::MsgBox("この構造物名称は使用できません。", platform::mb::Exclamation, "構造物の追加");
    return;
  }
  const std::string target = KindFolder() + "\\" + S(name) + ".dat";
  // A failed conversion leaves the list and the preview as they were.
  if (!CNV::ConvertDxfToFigure(dxfPath, target)) return;
  ShowPreview(target);
  RefreshList();
  // Needs the refilled list. Selecting the row runs File1_Click, which sets the label and enables
  // the open button.
  SelectContaining(lblName->text());
}

void frmSelect::SelectContaining(const QString& name) {
  for (int i = 0; i < File1->count(); ++i)
    if (File1->item(i)->text().contains(name)) {
      File1->setCurrentRow(i);
      return;
    }
}

void frmSelect::closeEvent(QCloseEvent* e) {
  e->accept();
  if (!unloaded_) {
    unloaded_ = true;
    Module1::ActiveFormName.clear();
  }
  // Deferred because close() is called from this window's own button handlers, which are still
  // running.
  deleteLater();
}

void RunSelection() {
  // The constructor has set ActiveFormName to "frmSelect", so the wait below lasts until
  // closeEvent empties it. The window deletes itself on closing, so the pointer must not be used
  // after ShowModal.
  auto* window = new frmSelect;
  platform::ShowModal(window);
  platform::PumpEventsUntil([] { return Module1::ActiveFormName.isEmpty(); });
}
}  // namespace Kaltrin
