// The sheet window's controls: the four tabs and their control arrays,
// placed in twips as the window lays them out.
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>

#include <algorithm>

#include "kaltrin/sheet/frm_calculate.h"
#include "kaltrin/sheet/sheet_controls.h"
#include "platform/list_controls.h"
#include "platform/twips.h"

namespace Kaltrin {
namespace {

// Sets the place in twips, 1440 to the inch, and returns the same pointer with its own type, so a
// control can be made, placed and stored in one expression.
template <class W>
W* Place(W* w, double left, double top, double width, double height) {
  w->setGeometry(platform::TwipsRect(left, top, width, height));
  return w;
}

// The default height of 240 twips suits one line of text. The parent owns the label, so callers
// may drop the pointer when the text never changes.
QLabel* Label(QWidget* parent, const QString& text, double left, double top, double width, double height = 240) {
  return Place(new QLabel(text, parent), left, top, width, height);
}

// The surface needs its size in pixels when it is made, so the twips are converted before
// construction. The colour is set before Cls so that the cleared surface takes it.
sheet::SheetPicture* Picture(QWidget* parent, const char* name, double left, double top, double w, double h,
                             unsigned back) {
  auto* p = new sheet::SheetPicture(platform::TwipsToPx(w), platform::TwipsToPx(h), parent);
  p->setObjectName(name);
  p->move(platform::TwipsToPx(left), platform::TwipsToPx(top));
  p->surface().BackColor = back;
  p->surface().Cls();
  return p;
}

// A combo at the design's place, as tall as its font's Japanese line needs
// (never below the design): kana and kanji stand taller than the Latin line
// the style measures by, and the design's height cut them.
platform::ComboBox* Combo(QWidget* parent, double left, double top, double width, double height, bool editable) {
  auto* c = Place(new platform::ComboBox(parent), left, top, width, height);
  c->setEditable(editable);
  const QFontMetrics fm(c->font());
  // The font's nominal height can be less than what the kana and kanji of the sample really take,
  // so the larger of the two counts.
  const int line = std::max(fm.height(), fm.boundingRect(QStringLiteral("数量計算書のかなカナ")).height());
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = editable;
  // The style adds its frame and margins to the line height. If the design gives 17 pixels and the
  // style asks for 22, the combo becomes 22; if it asks for 15, it stays 17.
  const QSize need = c->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(c->width(), line), c);
  c->resize(c->width(), std::max(c->height(), need.height()));
  return c;
}

// Gives object names such as "cmbName_3" for index 3.
QString Indexed(const char* name, int i) { return QString("%1_%2").arg(name).arg(i); }

}  // namespace

// Makes the title line and the two buttons each of the four tabs has. tab counts from 0, but the
// title's object name counts from 1: tab 0 gets lblName1, cmdHelp_0 and cmdCancel_0.
void frmCalculate::BuildCommon(QWidget* page, int tab) {
  lblNames[tab] = Label(page, QString(), 240, 120, 6000);
  lblNames[tab]->setObjectName(QString("lblName%1").arg(tab + 1));
  cmdHelp[tab] = Place(new QPushButton("ﾍﾙﾌﾟ（&H)", page), 12600, 9240, 1095, 375);
  cmdHelp[tab]->setToolTip("操作説明");
  cmdCancel[tab] = Place(new QPushButton("閉じる", page), 13800, 9240, 1095, 375);
  cmdHelp[tab]->setObjectName(Indexed("cmdHelp", tab));
  cmdCancel[tab]->setObjectName(Indexed("cmdCancel", tab));
}

void frmCalculate::BuildQuantityTab(QWidget* page) {
  fraCmdPosT0 = Place(new QGroupBox(page), 120, 480, 8400, 6500);
  Picture1 = Picture(fraCmdPosT0, "Picture1", 240, 360, 7815, 5895, 0x00F0F0F0);
  lblPicUnit = Label(fraCmdPosT0, "入力単位：ｍｍ", 6600, 6260, 1500);
  for (int n = 1; n <= 30; ++n) {
    // The inputs belong to the frame, not the picture, and are made after it so they lie on top.
    // They wait hidden at 0,0 until LayBoxInputs places them; index 0 is not used.
    txtBtn[n] = Place(new sheet::TextBox(fraCmdPosT0), 0, 0, 555, 230);
    txtBtn[n]->setObjectName(Indexed("txtBtn", n));
    txtBtn[n]->setText("0.000");
    txtBtn[n]->setAlignment(Qt::AlignRight);
    txtBtn[n]->hide();
  }
  fraName[0] = Place(new QGroupBox("名称", page), 8640, 480, 6240, 5400);
  Label(fraName[0], "　材　　　料　", 2400, 200, 2000);
  Label(fraName[0], "数値入力", 4800, 200, 1200);
  for (int k = 0; k < 18; ++k) {
    // Rows are 270 twips apart: row 0 starts at 460 and row 17 at 5050, ending at 5305, just
    // inside the frame's 5400.
    const double top = 460 + 270 * k;
    // Radio buttons with the same parent exclude each other, so one row at most is chosen for
    // calculation.
    optCalName[k] = Place(new QRadioButton(fraName[0]), 120, top, 2200, 255);
    cmbAmass[k] = Combo(fraName[0], 2400, top, 2300, 255, true);
    // Qt would otherwise add a typed text by itself on Enter; ConnectCombos inserts it in sorted
    // order and marks the list changed.
    cmbAmass[k]->setInsertPolicy(QComboBox::NoInsert);
    txtNum[k] = Place(new sheet::TextBox(fraName[0]), 4800, top, 1300, 255);
    txtNum[k]->setAlignment(Qt::AlignRight);
    optCalName[k]->setObjectName(Indexed("optCalName", k));
    cmbAmass[k]->setObjectName(Indexed("cmbAmass", k));
    txtNum[k]->setObjectName(Indexed("txtNum", k));
  }
  for (int j = 0; j < 2; ++j) {
    lblName[j] = Label(page, QString(), 8760, 6000 + 330 * j, 2000);
    // The length boxes continue the txtNum array at 18 and 19 but lie on the page, outside the
    // name frame, so hiding or disabling that frame would not touch them.
    txtNum[18 + j] = Place(new sheet::TextBox(page), 10800, 6000 + 330 * j, 1300, 285);
    txtNum[18 + j]->setAlignment(Qt::AlignRight);
    txtNum[18 + j]->setObjectName(Indexed("txtNum", 18 + j));
  }
  // Only the first length has a unit label.
  lblLunit = Label(page, QString(), 12200, 6000, 800);
  fraCalculate[0] = Place(new QGroupBox(page), 120, 7080, 12360, 2040);
  Label(fraCalculate[0], "計算式：", 120, 240, 900);
  // Two lines for a long formula, wrapped inside the frame.
  lblCalculate = Place(new sheet::WrappingLabel(fraCalculate[0]), 1080, 240, 11000, 480);
  // WrappingLabel draws with this alignment, so a short formula stays on the first of the two
  // lines.
  lblCalculate->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label(fraCalculate[0], "数量：", 120, 760, 900);
  lblAns = Label(fraCalculate[0], QString(), 1080, 760, 2400);
  lblUnitT0 = Label(fraCalculate[0], QString(), 3600, 760, 1000);
  Label(fraCalculate[0], "小数点桁数：", 120, 1120, 1400);
  // Not editable: Digits uses the position in the list, and a typed text would have none.
  cmbDigit = Combo(fraCalculate[0], 1560, 1080, 1000, 300, false);
  cmbDigit->setObjectName("cmbDigit");
  cmdCad = Place(new QPushButton("図面へ出力", fraCalculate[0]), 8000, 1440, 1800, 420);
  cmdExcel = Place(new QPushButton("ｴｸｾﾙ出力", fraCalculate[0]), 10000, 1440, 1800, 420);
  BuildCommon(page, 0);
}

void frmCalculate::BuildNameSetupTab(QWidget* page) {
  fraName[1] = Place(new QGroupBox("名称の設定", page), 120, 480, 7200, 5400);
  fraLeng = Place(new QGroupBox("長さ名称の設定", page), 120, 6000, 7200, 1000);
  for (int k = 0; k < 20; ++k) {
    // The 18 rows go into the upper frame and the two lengths into the lower, where counting
    // starts again: k = 17 lies at 300 + 4590 = 4890, k = 18 at 300 and k = 19 at 600.
    QWidget* frame = k < 18 ? static_cast<QWidget*>(fraName[1]) : fraLeng;
    const double top = k < 18 ? 300 + 270 * k : 300 + 300 * (k - 18);
    chkName[k] = Place(new QCheckBox(frame), 120, top, 300, 255);
    chkName[k]->setToolTip("ﾁｪｯｸを入れると表示されます");
    cmbName[k] = Combo(frame, 480, top, 3600, 255, true);
    cmbName[k]->setInsertPolicy(QComboBox::NoInsert);
    chkNum[k] = Place(new QCheckBox(frame), 4200, top, 300, 255);
    chkNum[k]->setToolTip("ﾁｪｯｸを入れると数値入力ができます");
    lblNum[k] = Label(frame, "数値入力", 4560, top, 1200, 255);
    chkName[k]->setObjectName(Indexed("chkName", k));
    cmbName[k]->setObjectName(Indexed("cmbName", k));
    chkNum[k]->setObjectName(Indexed("chkNum", k));
    if (k >= 18) {  // lengths always take a number
      chkNum[k]->setChecked(true);
      chkNum[k]->setEnabled(false);
    }
  }
  Label(page, "図形:", 7560, 480, 800);
  Picture2 = Picture(page, "Picture2", 7560, 780, 4455, 3375, 0x00FFFFFF);
  BuildCommon(page, 1);
}

// Builds the figure with its draggable buttons, the name choice, the formula line and the keypad.
// The formula line, unit combo and confirm button start disabled, and the keypad keys hidden.
void frmCalculate::BuildFormulaTab(QWidget* page) {
  fraCmdPos = Place(new QGroupBox("数値入力ﾎﾞｯｸｽ", page), 120, 480, 10300, 6500);
  fraCmdPos->setObjectName("fraCmdPos");
  Picture3 = Picture(fraCmdPos, "Picture3", 240, 360, 7815, 5895, 0x00C0C0C0);
  // Left and top of three small buttons. The first two touch, since 8520 + 480 = 9000, and the
  // third lies under the first.
  const double palette[3][2] = {{8520, 2040}, {9000, 2040}, {8520, 2280}};
  for (int i = 0; i < 3; ++i) {
    cmdPos[i] = Place(new QPushButton(fraCmdPos), palette[i][0], palette[i][1], 480, 230);
    cmdPos[i]->hide();
  }
  Label10 = Label(fraCmdPos, " 数値入力ﾎﾞｯｸｽ ", 8520, 1740, 1500);
  Label10->setToolTip(" 図面へﾄﾞﾗｯｸﾞﾄﾞﾛｯﾌﾟします ");
  Label(fraCmdPos, " 表　　示 ", 8520, 360, 1500);
  const char* legend[3] = {"算式なし", "代入式", "算式組込み"};
  const char* tips[3] = {"この色で表示されているボックスは計算式は組み込まれいないので、数値入力ができます",
                         "この色で表示されているボックスは代入式が組み込まれています",
                         "この色で表示されているボックスは計算式が組み込まれています"};
  for (int i = 0; i < 3; ++i) {
    picCol[i] = Label(fraCmdPos, QString(), 8520, 660 + 300 * i, 240, 200);
    // A label does not paint its own background otherwise, and the colour set next would not show.
    picCol[i]->setAutoFillBackground(true);
    // The index is the formula type given to BoxColor, so the legend and the buttons a1 to a30
    // take their colours from one place: 0 no formula, 1 assignment, 2 calculation.
    sheet::SetBackColor(picCol[i], BoxColor(i));
    picCol[i]->setToolTip(tips[i]);
    Label(fraCmdPos, legend[i], 8840, 640 + 300 * i, 1300);
  }
  for (int n = 1; n <= 30; ++n) {
    // Made after Picture3, so the buttons lie above the figure; they stay at 0,0 until PlaceButton
    // moves them.
    cmdTxt[n] = Place(new sheet::DragButton(QString("a%1").arg(n), fraCmdPos), 0, 0, 480, 230);
    cmdTxt[n]->setObjectName(Indexed("cmdTxt", n));
    cmdTxt[n]->setAutoFillBackground(true);
    // A disabled button gets no mouse events, so it cannot be dragged until it is enabled.
    cmdTxt[n]->setEnabled(false);
  }
  cmdMove = Place(new QPushButton("位置指定", fraCmdPos), 8520, 4560, 1440, 375);
  cmdMove->setToolTip(" 数値入力ﾎﾞｯｸｽ の位置を移動します");
  cmdGrid = Place(new QPushButton("位置の整列", fraCmdPos), 8520, 5040, 1440, 375);
  cmdGrid->setToolTip(" 数値入力ﾎﾞｯｸｽ の位置を整列します");

  fraName[2] = Place(new QGroupBox("名称", page), 10560, 480, 4320, 6500);
  for (int k = 0; k < 18; ++k) {
    // All the optName buttons share this frame, so choosing a row releases the first length's
    // button and the other way round. The unit combo relies on that to write to one record only.
    optName[k] = Place(new QRadioButton(fraName[2]), 120, 300 + 270 * k, 3000, 255);
    optName[k]->setToolTip("「算式」を作成します");
    // Captions count from 1 while indexes count from 0: cmdCal[0] is n1, cmdCal[17] is n18, and
    // the lengths L1 and L2 are cmdCal[18] and cmdCal[19].
    cmdCal[k] = Place(new QPushButton(QString("n%1").arg(k + 1), fraName[2]), 3240, 300 + 270 * k, 480, 255);
    optName[k]->setObjectName(Indexed("optName", k));
    cmdCal[k]->setObjectName(Indexed("cmdCal", k));
  }
  // Has no caption of its own: lblLength[0] stands beside it at the same height and shows the
  // name.
  optName[18] = Place(new QRadioButton(fraName[2]), 120, 5280, 300, 255);
  optName[18]->setToolTip("「単位」を設定します");
  optName[18]->setObjectName("optName_18");
  for (int j = 0; j < 2; ++j) {
    lblLength[j] = Label(fraName[2], QString(), 480, 5280 + 300 * j, 2600);
    cmdCal[18 + j] = Place(new QPushButton(QString("L%1").arg(j + 1), fraName[2]), 3240, 5280 + 300 * j, 480, 255);
    cmdCal[18 + j]->setObjectName(Indexed("cmdCal", 18 + j));
  }

  fraCalculate[2] = Place(new QGroupBox("計算式", page), 120, 7080, 9000, 2040);
  // These two sit in another frame than optName, so choosing between name and box does not undo
  // the choice of row.
  optCalType[0] = Place(new QRadioButton("名称", fraCalculate[2]), 120, 240, 1400, 255);
  optCalType[0]->setToolTip("名称の「算式」を作成します");
  optCalType[1] = Place(new QRadioButton("数値入力ﾎﾞｯｸｽ", fraCalculate[2]), 1560, 240, 2000, 255);
  optCalType[1]->setToolTip("数値入力ﾎﾞｯｸｽの「算式」を作成します");
  lblCalName = Label(fraCalculate[2], "算式：", 120, 600, 6000);
  QFont bold = lblCalName->font();
  bold.setBold(true);
  lblCalName->setFont(bold);
  txtCal = Place(new sheet::TextBox(fraCalculate[2]), 120, 900, 8700, 300);
  txtCal->setObjectName("txtCal");
  // Holds a formula to 128 characters, however they are entered.
  txtCal->setMaxLength(128);
  txtCal->setFont(QFont("Monospace"));
  txtCal->setEnabled(false);
  cmdWrite = Place(new QPushButton("確　定", fraCalculate[2]), 7400, 1380, 1400, 420);
  cmdWrite->setToolTip("計算式を登録します");
  cmdWrite->setEnabled(false);
  lblUnitT2 = Label(fraCalculate[2], "単位:", 120, 1440, 700);
  cmbUnit = Combo(fraCalculate[2], 840, 1400, 1600, 300, true);
  cmbUnit->setObjectName("cmbUnit");
  cmbUnit->setInsertPolicy(QComboBox::NoInsert);
  cmbUnit->setEnabled(false);

  fraKey = Place(new QGroupBox(page), 9240, 7080, 5640, 2040);
  // Five rows of five keys; "0" takes two places.
  const char* captions[24] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", " ",
                              "=", "/", "*", "-", "+", "^", "√", "π", "(", ")", "BS", "AC"};
  // Row and column of each key, in the order of captions; an entry moved in one table must be
  // moved in the other.
  const int grid[24][2] = {{4, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 0}, {2, 1}, {2, 2}, {1, 0},
                           {1, 1}, {1, 2}, {4, 2}, {4, 3}, {4, 4}, {0, 0}, {0, 1}, {0, 2},
                           {0, 3}, {1, 3}, {2, 3}, {2, 4}, {3, 3}, {3, 4}, {0, 4}, {1, 4}};
  for (int e = 0; e < 24; ++e) {
    // The double key also covers the gap of 60 between columns: 480 + 60 + 480 = 1020.
    const double w = e == 0 ? 2 * 480 + 60 : 480;
    // Columns are 540 apart and rows 360. "0" runs from 120 to 1140 in the last row, so "." with
    // column 2 starts clear of it at 120 + 1080 = 1200.
    cmdKey[e] = Place(new QPushButton(captions[e], fraKey), 120 + 540 * grid[e][1], 120 + 360 * grid[e][0], w, 330);
    cmdKey[e]->setObjectName(Indexed("cmdKey", e));
    // Clicking a key must not take the focus, or the formula line would lose it at every key.
    cmdKey[e]->setFocusPolicy(Qt::NoFocus);
    cmdKey[e]->hide();
  }
  BuildCommon(page, 2);
}

void frmCalculate::BuildTextTab(QWidget* page) {
  fraFont = Place(new QGroupBox("文字入力", page), 120, 480, 10300, 7000);
  fraFont->setObjectName("fraFont");
  Picture4 = Picture(fraFont, "Picture4", 600, 480, 7815, 5895, 0x00FFFFFF);
  Picture4->surface().Font.name = "ＭＳ Ｐ明朝";
  Picture4->surface().Font.size = 9;
  const char* captions[6] = {"文字入力", "選　択", "複　写", "移　動", "回　転", "削　除"};
  // Holds the addresses of the members, so the loop can store each new button in its own member.
  // The order must match captions.
  QPushButton** buttons[6] = {&cmdFontIns, &cmdSelect, &cmdCopy, &cmdSelectMove, &cmdRotate, &cmdDel};
  for (int i = 0; i < 6; ++i) *buttons[i] = Place(new QPushButton(captions[i], fraFont), 8880, 600 + 360 * i, 975, 375);
  // Made after Picture4, so it shows above the figure; it stays hidden at 0,0 until a text is to
  // be typed.
  txtIns = Place(new sheet::TextBox(fraFont), 0, 0, 2775, 375);
  txtIns->setObjectName("txtIns");
  txtIns->setMaxLength(60);
  QFont insFont("ＭＳ Ｐゴシック");
  insFont.setPointSizeF(11.25);
  txtIns->setFont(insFont);
  sheet::SetBackColor(txtIns, SheetColor::LightYellow);
  txtIns->hide();
  cmdFont = Place(new QPushButton(fraFont), 0, 0, 360, 360);
  cmdFont->setToolTip("フォント");
  cmdFont->hide();
  lblAngle = Label(fraFont, QString(), 8880, 3000, 975);
  lblAngle->hide();
  BuildCommon(page, 3);
}
}  // namespace Kaltrin
