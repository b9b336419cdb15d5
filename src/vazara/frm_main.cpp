/*
 * Builds a still copy of the drawing editor's window, whose menu items, buttons and lists start
 * tutorial programs instead of commands. The constructor makes the widgets from the editor's own
 * tables; Form_Load then picks the edition, fills the lists and pictures and sets ready_. Clicks,
 * and lists gaining the focus, end in RunGuide, which finds the player for a code and number and
 * passes it to RunHidden, where the window stays hidden until that program has ended. RunGuide
 * does nothing while ready_ is false, which is the case until Form_Load or a first paint and again
 * after closing.
 */
#include "vazara/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <span>
#include <type_traits>

#include "common/app_path.h"
#include "common/cp932.h"
#include "common/editor_window_tables.h"
#include "common/path_util.h"
#include "platform/app_paths.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "vazara/edition_ladder.h"

namespace Vazara {
using platform::TwipsRect;
using platform::TwipsToPx;
using Style = platform::Toolbar::Style;
using Vazara::Tutorial;

namespace {

// The two parts are joined without a separator, so AppPath has to end in one.
QString AppFile(const QString& relative) { return platform::ResolvePath(QString::fromStdString(AppPath) + relative); }

// A picture of the program folder; null when it is not there.
QPixmap SupportPicture(const QString& relative) {
  const QString path = AppFile(relative);
  return QFile::exists(path) ? QPixmap(path) : QPixmap();
}

// No picture name, or a file that is not there, gives an empty icon, so that the button can be
// added all the same.
QIcon ToolbarPicture(const char* picture) {
  if (!picture) return QIcon();
  const QPixmap pm = SupportPicture("Support\\Toolbar\\" + QString::fromUtf8(picture) + ".png");
  return pm.isNull() ? QIcon() : QIcon(pm);
}

// The entry of a stored combo index, when the list has one.
void SelectStored(platform::ComboBox* combo, const QString& section, const QString& key) {
  const QString text = platform::GetSetting(section, key);
  if (text.isEmpty()) return;
  // The stored value counts from 0, so "3" selects the fourth entry. The range is tested while the
  // number is still a double, so that a huge value or one that is no number never reaches the cast
  // to int. An unusable value leaves the selection as it was.
  const double i = std::nearbyint(platform::TextToNumber(text));
  if (i >= 0 && i < combo->count()) combo->setCurrentIndex(static_cast<int>(i));
}

// The panel's labels, on its grey ground.
QLabel* PanelLabel(const QString& text, const QColor& colour, int points, bool bold, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setPointSize(points);
  f.setBold(bold);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, colour);
  l->setPalette(p);
  return l;
}

}  // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmMain");
  // BuildToolbars has to run before BuildPropertyBar: both add to the top area, and the break
  // after the first bar puts the property bar on a row of its own.
  BuildMenus();
  BuildToolbars();
  BuildPropertyBar();

  auto* central = new QWidget(this);
  central->setObjectName("picMain");
  central->setAutoFillBackground(true);
  QPalette grey = central->palette();
  grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
  central->setPalette(grey);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The stretches on all four sides keep the panel in the middle of the grey ground at any window
  // size.
  column->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(BuildPanel());
  row->addStretch(1);
  column->addLayout(row);
  column->addStretch(1);
  BuildMessageBar();
  setCentralWidget(central);
  // Each paint makes the window ready again.
  central->installEventFilter(this);

  sbStatusBar = new QStatusBar(this);
  sbStatusBar->setObjectName("sbStatusBar");
  sbStatusBar->setSizeGripEnabled(false);
  sbStatusBar->addWidget(new QLabel("ｽﾃｰﾀｽ", sbStatusBar), 1);
  setStatusBar(sbStatusBar);
}

QAction* frmMain::MenuItem(const QString& name) const {
  // The map holds only the items BuildMenus has added, so an item the copy leaves out gives null.
  auto it = menuItems_.find(name);
  return it == menuItems_.end() ? nullptr : it->second;
}

void frmMain::BuildMenus() {
  for (const EditorWindow::Menu& m : EditorWindow::MenuBar()) {
    // The copy's titles go without the blank that pads the editor's 挿入 title.
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.caption).trimmed());
    menu->setObjectName(m.name);
    // The editor's separators, but only between two items the copy shows.
    bool separate = false;
    for (const EditorWindow::MenuItem& item : m.items) {
      if (item.Separator()) {
        // A separator is only remembered here and drawn when the next shown item comes. Item,
        // separator, left-out item, separator, item thus gives one line, and a separator at the
        // top or the end of a menu gives none.
        separate = !menu->isEmpty();
        continue;
      }
      const CopiedItem* copy = item.Shown() ? FindCopiedItem(item.name) : nullptr;
      if (!copy) continue;
      if (separate) menu->addSeparator();
      separate = false;
      QAction* a = menu->addAction(QString::fromUtf8(item.caption));
      a->setObjectName(item.name);
      a->setEnabled(copy->enabled);
      // Both sides must agree: the copy's entry allows a shortcut and the editor's item has one.
      if (copy->shortcut && item.shortcut) a->setShortcut(QKeySequence(QString::fromUtf8(item.shortcut)));
      const Tutorial t = copy->tutorial;
      // An item without a tutorial code is shown but not connected, so choosing it does nothing.
      // The tutorial is captured by value and does not depend on the loop's variables.
      if (t.code) connect(a, &QAction::triggered, this, [this, t] { RunGuide(t.code, t.number); });
      menuItems_[item.name] = a;
    }
  }
}

void frmMain::BuildToolbars() {
  // The buttons the editor shows; those the copy has no tutorial for are
  // kept hidden, and a separator stands only between two shown buttons.
  auto fill = [this](platform::Toolbar* bar, std::span<const EditorWindow::Button> buttons,
                     std::span<const CopiedButton> copied) {
    bool separate = false, shownBefore = false;
    for (const EditorWindow::Button& b : buttons) {
      if (!b.Shown()) continue;
      if (b.Separator()) {
        // As in the menus, the separator waits for the next shown button; shownBefore drops one
        // that would stand first in the bar.
        separate = shownBefore;
        continue;
      }
      const bool shown = FindButtonItem(copied, b.key) != nullptr;
      if (shown && separate) {
        bar->AddSeparator();
        separate = false;
      }
      bar->AddButton(QString::fromUtf8(b.key), QString::fromUtf8(b.Tip()), ToolbarPicture(b.picture), Style::Plain);
      // Count() right after the adding is the new button's index, so this hides or shows the
      // button just made. Hidden buttons take an index too.
      bar->Action(bar->Count())->setVisible(shown);
      shownBefore = shownBefore || shown;
    }
    // Dispatched by the button's key, as the editor's toolbars are.
    bar->onButtonClick = [this, copied](const QString& key, int) {
      // The handler holds a span, which does not own its items, so the tables given to fill must
      // outlive the toolbar.
      const CopiedItem* item = FindButtonItem(copied, key.toStdString());
      if (item && item->tutorial.code) RunGuide(item->tutorial.code, item->tutorial.number);
    };
  };
  tbToolBar = new platform::Toolbar("tbToolBar", this);
  fill(tbToolBar, EditorWindow::TopToolbar(), TopButtonItems());
  addToolBar(Qt::TopToolBarArea, tbToolBar);
  // Starts a new row in the top area, for the property bar that is added next.
  addToolBarBreak(Qt::TopToolBarArea);

  ToolbarLeft = new platform::Toolbar("ToolbarLeft", this);
  ToolbarLeft->setOrientation(Qt::Vertical);
  fill(ToolbarLeft, EditorWindow::LeftToolbar(), LeftButtonItems());
  addToolBar(Qt::LeftToolBarArea, ToolbarLeft);

  ToolbarRight = new platform::Toolbar("ToolbarRight", this);
  ToolbarRight->setOrientation(Qt::Vertical);
  fill(ToolbarRight, EditorWindow::RightToolbar(), RightButtonItems());
  addToolBar(Qt::RightToolBarArea, ToolbarRight);
}

void frmMain::BuildPropertyBar() {
  ToolbarTop = new platform::Toolbar("ToolbarTop", this);
  auto* bar = new QWidget(ToolbarTop);
  bar->setFixedSize(TwipsToPx(12700), TwipsToPx(390));

  // The editor's places on the strip, in twips; a list starts its tutorial
  // when it gets the focus.
  auto list = [this, bar](auto*& c, const char* name, double x, double w, double h, const char* tip, Tutorial t) {
    // The widget's class is taken from the pointer passed in, so one lambda makes both the plain
    // and the picture lists and sets the member itself.
    c = new std::remove_reference_t<decltype(*c)>(bar);
    c->setObjectName(name);
    c->setGeometry(TwipsRect(x, 30, w, h));
    c->setToolTip(QString::fromUtf8(tip));
    c->installEventFilter(this);
    // eventFilter looks a list up in this map by its address. A list needs both the filter and the
    // entry, or gaining the focus starts nothing.
    focusTutorials_[c] = t;
  };
  auto clickButton = [this](QAbstractButton* b, const char* name, const char* tip, Tutorial t) {
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(tip));
    connect(b, &QAbstractButton::clicked, this, [this, t] { RunGuide(t.code, t.number); });
  };
  // Places are absolute, so a wider list means moving those to its right: the paper size list ends
  // at 120 + 855 = 975 and the scale list begins at 1080. The TB numbers count the controls from
  // left to right.
  list(cmbPaperSize, "cmbPaperSize", 120, 855, 300, "用紙サイズ", {"TB", 1});
  list(cmbScale, "cmbScale", 1080, 855, 300, "尺度", {"TB", 2});
  cmdLyrShow = new QToolButton(bar);
  cmdLyrShow->setGeometry(TwipsRect(2040, 30, 300, 300));
  cmdLyrShow->setAutoRaise(true);
  clickButton(cmdLyrShow, "cmdLyrShow", "画層の表示/非表示", {"TB", 3});
  list(cmbLayer, "cmbLayer", 2400, 1815, 300, "画層", {"TB", 4});
  list(ImgCmbColor, "ImgCmbColor", 4320, 1455, 315, "色", {"TB", 5});
  list(ImgCmbLtype, "ImgCmbLtype", 5880, 1935, 315, "線種", {"TB", 6});
  list(ImgCmbLwith, "ImgCmbLwith", 7920, 1335, 315, "線の太さ", {"TB", 7});
  for (auto* c : {ImgCmbColor, ImgCmbLtype, ImgCmbLwith}) c->setIconSize(QSize(TwipsToPx(480), TwipsToPx(210)));
  auto modeButton = [&](QPushButton*& b, const char* name, const char* caption, double x, const char* tip,
                        Tutorial t) {
    b = new QPushButton(QString::fromUtf8(caption), bar);
    b->setGeometry(TwipsRect(x, 30, 975, 330));
    clickButton(b, name, tip, t);
  };
  // These buttons are 975 twips wide but stand 960 apart, so neighbours overlap by 15. The last
  // ends at 11640 + 975 = 12615, within the strip's 12700.
  modeButton(cmdGrid, "cmdGrid", "グリッド", 9720, "グリッドモード ", {"TB", 8});
  modeButton(cmdSnap, "cmdSnap", "スナップ", 10680, "スナップモード ", {"TB", 9});
  modeButton(cmdCross, "cmdCross", "直交モード", 11640, "直交モード ", {"TB", 10});
  ToolbarTop->addWidget(bar);
  addToolBar(Qt::TopToolBarArea, ToolbarTop);
}

void frmMain::BuildMessageBar() {
  // The editor's message strip, still, above the status bar.
  auto* strip = new QFrame(this);
  strip->setObjectName("picMsg");
  strip->setFrameShape(QFrame::StyledPanel);
  strip->setFixedSize(TwipsToPx(14700), TwipsToPx(330));
  struct L {
    // The address of the window's member, so that the loop below can store each new label in it.
    QLabel** label;
    const char* name;
    const char* caption;
    double x, w;
    bool visible, bordered;
  };
  const L labels[] = {
      {&lblMsg, "lblMsg", "", 120, 6975, true, false},
      {&Label3, "Label3", "X:", 8880, 225, true, false},
      {&lblX, "lblX", "", 9120, 975, true, true},
      {&Label4, "Label4", "Y:", 10080, 225, true, false},
      {&lblY, "lblY", "", 10320, 975, true, true},
      {&lblNumTitle1, "lblNumTitle1", "角度:", 11400, 585, false, false},
      {&lblNum1, "lblNum1", "", 12000, 855, false, true},
      {&lblNumTitle2, "lblNumTitle2", "長さ:", 12960, 705, false, false},
      {&lblNum2, "lblNum2", "", 13680, 855, false, true},
  };
  for (const L& l : labels) {
    auto* label = new QLabel(QString::fromUtf8(l.caption), strip);
    label->setObjectName(l.name);
    label->setGeometry(TwipsRect(l.x, 30, l.w, 255));
    if (l.bordered) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The angle and length titles and their fields are made but start hidden.
    label->setVisible(l.visible);
    *l.label = label;
  }
  // The strip is wrapped in a toolbar because only a toolbar can be docked in the main window's
  // bottom area, between the central widget and the status bar.
  auto* bottom = new platform::Toolbar("picMsgBar", this);
  bottom->addWidget(strip);
  addToolBar(Qt::BottomToolBarArea, bottom);
}

QWidget* frmMain::BuildPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName("fraGuide");
  auto* grid = new QGridLayout(panel);
  grid->setVerticalSpacing(TwipsToPx(120));
  lblTitle = PanelLabel("操 作 説 明", QColor(0, 0, 0xFF), 28, true, panel);
  lblTitle->setAlignment(Qt::AlignCenter);
  grid->addWidget(lblTitle, 0, 0, 1, 3);
  Image1 = new QLabel(panel);
  Image1->setObjectName("Image1");
  Image2 = new QLabel(panel);
  Image2->setObjectName("Image2");
  auto* pictures = new QHBoxLayout;
  pictures->addStretch(1);
  pictures->addWidget(Image1);
  pictures->addWidget(Image2);
  pictures->addStretch(1);
  grid->addLayout(pictures, 1, 0, 1, 3);
  auto* lead = PanelLabel("ご覧になりたいボタンをクリックしてください！", QColor(0xFF, 0xFF, 0), 14, true, panel);
  lead->setAlignment(Qt::AlignCenter);
  grid->addWidget(lead, 2, 0, 1, 3);
  auto* lead2 = PanelLabel("音声と動画の操作説明が観覧できます。", Qt::white, 11, false, panel);
  lead2->setAlignment(Qt::AlignCenter);
  grid->addWidget(lead2, 3, 0, 1, 3);

  // Panel buttons 0 to 6 and their tutorials.
  static const Tutorial kPanelTutorials[7] = {{"MUS", 0}, {"T", 1}, {"T", 11}, {"T", 2},
                                              {"T", 22},  {"T", 3}, {"T", 33}};
  for (int i = 0; i < 7; ++i) {
    // Button 0 is the mouse tutorial; after it the odd numbers are the basic and the even ones the
    // detailed version of a subject.
    cmdBtn[i] = new QPushButton(i == 0 ? "マウスの基本操作" : i % 2 ? "基本編" : "詳細編", panel);
    cmdBtn[i]->setObjectName(QStringLiteral("cmdBtn(%1)").arg(i));
    const Tutorial t = kPanelTutorials[i];
    connect(cmdBtn[i], &QPushButton::clicked, this, [this, t] { RunGuide(t.code, t.number); });
  }
  grid->addWidget(cmdBtn[0], 4, 0, 1, 3, Qt::AlignHCenter);
  const char* const rows[] = {"展開図の作成方法：", "出来形管理図の作成方法：", "構造物数量計算の作成方法："};
  for (int r = 0; r < 3; ++r) {
    grid->addWidget(PanelLabel(QString::fromUtf8(rows[r]), Qt::white, 11, true, panel), 5 + r, 0, Qt::AlignRight);
    // Row r takes the buttons 1 + 2r and 2 + 2r: the middle row, r = 1, has buttons 3 and 4, which
    // run tutorials T 2 and T 22.
    grid->addWidget(cmdBtn[1 + 2 * r], 5 + r, 1);
    grid->addWidget(cmdBtn[2 + 2 * r], 5 + r, 2);
  }
  auto* note = PanelLabel("操作説明の画面が表示されない場合は「Flash Player インストール」のボタンをクリックして"
                          "インストールしてください。",
                          Qt::white, 9, false, panel);
  note->setWordWrap(true);
  note->setMaximumWidth(TwipsToPx(7200));
  grid->addWidget(note, 8, 0, 1, 3);
  cmdInst = new QPushButton("Flash Player インストール", panel);
  cmdInst->setObjectName("cmdInst");
  connect(cmdInst, &QPushButton::clicked, this, [this] { cmdInst_Click(); });
  cmdExit = new QPushButton("閉じる", panel);
  cmdExit->setObjectName("cmdExit");
  connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdInst);
  buttons->addWidget(cmdExit);
  grid->addLayout(buttons, 9, 0, 1, 3);
  return panel;
}

// Meant to run once after the constructor: the paper size, scale and picture lists are added to
// without being cleared, so a second run would double their entries. The wait cursor set here is
// taken back on the last line, so a return added in between would leave it on.
void frmMain::Form_Load() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString appPath = QString::fromStdString(AppPath);
  // The edition comes first because its name titles this window and the message boxes, and its
  // picture is shown further down.
  const Vazara::EditionChoice edition = Vazara::ChooseEdition(appPath);
  EditionName = edition.name.toStdString();
  setWindowTitle(edition.name);
  if (!edition.icon.isEmpty() && platform::FileExists(appPath + edition.icon))
    setWindowIcon(QIcon(AppFile(edition.icon)));

  for (const char* p : EditorWindow::PaperSizes()) cmbPaperSize->AddItem(QString::fromUtf8(p));
  // The list must be filled before this call, since an index beyond its current count is ignored.
  SelectStored(cmbPaperSize, "Scale", "PaperSize");
  for (const char* s : EditorWindow::Scales()) cmbScale->AddItem(QString::fromUtf8(s));
  SelectStored(cmbScale, "Scale", "Scale");
  LoadLayerList();
  FillImageCombos();
  cmdLyrShow->setIcon(QIcon(SupportPicture("Support\\LyrOn.ico")));
  // The title picture the edition was chosen by, and the tutorial's own picture.
  const QPixmap title = edition.picture.isEmpty() ? QPixmap() : SupportPicture(edition.picture);
  if (!title.isNull()) Image1->setPixmap(title.scaledToWidth(TwipsToPx(3600), Qt::SmoothTransformation));
  const QPixmap guide = SupportPicture("Support\\Toolbar\\Vazara.png");
  if (!guide.isNull()) Image2->setPixmap(guide.scaled(guide.size() * 3, Qt::KeepAspectRatio, Qt::SmoothTransformation));

  // Panel buttons 1 to 6: only with their player installed.
  static const int kNumbers[7] = {0, 1, 11, 2, 22, 3, 33};
  // The number is padded to three digits: button 2 looks for GU_T011.exe and button 5 for
  // GU_T003.exe. These numbers must stay in step with the panel's tutorial table in BuildPanel.
  // Button 0 is not tested and stays enabled.
  for (int i = 1; i <= 6; ++i)
    cmdBtn[i]->setEnabled(
        !platform::ResolveProgram(appPath + QStringLiteral("Guidance\\GU_T%1.exe").arg(kNumbers[i], 3, 10, QLatin1Char('0')))
             .isEmpty());

  lblMsg->clear();
  // The close button has no tutorial, so the window does not begin with the focus in a list that
  // would start one.
  cmdExit->setFocus();
  ready_ = true;
  QApplication::restoreOverrideCursor();
}

void frmMain::LoadLayerList() {
  cmbLayer->clear();
  const auto bytes = pathutil::ReadWholeFile(AppPath + "Templates\\Layer.txt");
  // Without the file the list simply stays empty.
  if (!bytes) return;
  const QStringList lines = QString::fromStdString(cp932::ToUtf8(*bytes)).split('\n');
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    // The text is split at line feeds, so files with CR LF leave a carriage return at the end of
    // each piece. "A", "B", each ended by CR LF, split into three pieces; the last is empty and is
    // dropped below, while empty lines further up stay as entries.
    if (line.endsWith('\r')) line.chop(1);
    // A final line break ends the last line; it is not an entry of its own.
    if (i == lines.size() - 1 && line.isEmpty()) break;
    cmbLayer->AddItem(line);
  }
  if (cmbLayer->count() > 0) cmbLayer->setCurrentIndex(0);
}

void frmMain::FillImageCombos() {
  auto fill = [](platform::ImageCombo* combo, std::span<const EditorWindow::ListPicture> pictures) {
    // A missing picture leaves its entry with the text alone.
    for (const auto& p : pictures)
      combo->AddItem(QString::fromUtf8(p.text), QIcon(SupportPicture("Support\\" + QString::fromUtf8(p.file))));
    combo->SelectItem(1);
  };
  fill(ImgCmbColor, EditorWindow::ColourPictures());
  fill(ImgCmbLtype, EditorWindow::LineTypePictures());
  fill(ImgCmbLwith, EditorWindow::LineWidthPictures());
}

void frmMain::RunGuide(const QString& code, int number) {
  // The call may come from the timer eventFilter sets, by which time the window may have been
  // closed; ready_ is then false and no player starts.
  if (!ready_) return;
  const QString file = Vazara::PlayerFileName(code, number);
  if (file.isEmpty()) return;
  const QString program = platform::ResolveProgram(QString::fromStdString(AppPath) + "Guidance\\" + file);
  // An unknown tutorial or a player that is not installed ends here without a message, unlike a
  // missing installer in cmdInst_Click.
  if (program.isEmpty()) return;
  RunHidden(program, platform::WindowShow::Maximized);
}

void frmMain::cmdInst_Click() {
  const QString program =
      platform::ResolveProgram(QString::fromStdString(AppPath) + "Guidance\\flashplayer9r115_winax.exe");
  if (program.isEmpty()) {
    platform::MsgBox("セットアップに必要なファイルが見つかりません。",
                     platform::mb::OKOnly | platform::mb::SetForeground, QString::fromStdString(EditionName));
    return;
  }
  // Goes to RunHidden directly, so ready_ is not asked here.
  RunHidden(program, platform::WindowShow::Normal);
}

void frmMain::RunHidden(const QString& program, platform::WindowShow show) {
  // The window is created to stay on top, so left visible it would cover the program it starts.
  hide();
  // A program that cannot be started ends the wait at once.
  platform::Processes().StartAndWait(program, {}, AppFile("Guidance"), show);
  // The control that had the focus must not start its tutorial again when
  // the window comes back.
  cmdExit->setFocus();
  // The window comes back maximised whatever its size was before it was hidden.
  showMaximized();
  activateWindow();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && watched == centralWidget()) {
    // closeEvent clears the flag, and the paint that follows when the window is shown again sets
    // it, without another Form_Load.
    ready_ = true;
  } else if (auto it = focusTutorials_.find(watched); it != focusTutorials_.end()) {
    switch (event->type()) {
      case QEvent::FocusIn: {
        // The focus a window gives back on activation is no user's choice.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        // Without this test, coming back from another program with the focus still in a list would
        // start its tutorial unasked.
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) break;
        // Started once the focus has settled, outside the focus change.
        const Tutorial t = it->second;
        QTimer::singleShot(0, this, [this, t] { RunGuide(t.code, t.number); });
        break;
      }
      // A still copy: the lists never open and never change.
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::Wheel:
        // Returning true keeps the event from the list. A click still starts the tutorial, because
        // Qt moves the focus to the clicked widget before the filters see the press. A second
        // click on a list that already has the focus brings no FocusIn; RunHidden moves the focus
        // away, so the same list can be chosen again.
        return true;
      default:
        break;
    }
  }
  // Everything not swallowed above, the paint and focus events included, goes on to its widget as
  // usual.
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event) {
  // Stops a tutorial start that is still waiting in the event queue from running after the window
  // has gone.
  ready_ = false;
  event->accept();
}
}  // namespace Vazara
