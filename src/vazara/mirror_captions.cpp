/*
 * Keeps the window's texts in fixed tables and hands each out by const reference, one for the
 * menus and one for each of three toolbars. A row pairs what is shown with a Tutorial, whose code
 * and number PlayerFileName turns into a program name: {"F", 10} gives GU_F010.exe. Each table is
 * built on the first call of its function and stays unchanged after that, so the functions can be
 * called in any order. A visible button carries the same code and number as the menu item of its
 * command, and mirror_tutorials.cpp holds these pairs too, so a renumbered tutorial has to change
 * in all of these places.
 */
#include "vazara/mirror_captions.h"

namespace Vazara {
namespace {

// Only the null name tells a separator from an item. The other fields do not: enabled keeps its
// default of true here, and the empty tutorial is also found on real items such as mnuHelpAbout.
const MenuItemEntry kSep{nullptr, nullptr, {}};
// Recognised by the null key alone. A null picture is no sign of a separator, since the last top
// button, 読み込み, has a key but no picture.
const ButtonEntry kBar{nullptr, nullptr, nullptr, {}};

}  // namespace

// Tutorial numbers are written out and not counted from the position. They run on across
// separators, as from {"F", 3} on mnuFileClose to {"F", 4} on mnuFileSave, so inserting or moving
// a row does not renumber the others.
const std::vector<MenuEntry>& MirrorMenus() {
  // Fields are filled by position, which is why mnuFileNew spells out the default true: the
  // shortcut comes after it. mnuInsFile is the one item switched off, and it has no tutorial
  // either. An ampersand in a caption marks the access key of the letter behind it.
  static const std::vector<MenuEntry> menus = {
      {"mnuFile",
       "ﾌｧｲﾙ(&F)",
       {{"mnuFileNew", "新規作成(&N)", {"F", 1}, true, "Ctrl+N"},
        {"mnuFileOpen", "開く(&O)...", {"F", 2}},
        {"mnuFileClose", "閉じる(&C)", {"F", 3}},
        kSep,
        {"mnuFileSave", "上書き保存(&S)", {"F", 4}},
        {"mnuFileSaveAs", "名前を付けて保存(&A)...", {"F", 5}},
        kSep,
        {"mnuFileSaveOut", "出力(&M)", {"F", 6}},
        {"mnuFileObjOut", "オブジェクトを送る(&T)", {"F", 7}},
        kSep,
        {"mnuFileOpenDxf", "DXFファイルを開く(&I)...", {"F", 8}},
        {"mnuFileSaveDxf", "DXFファイルを保存(&D)...", {"F", 9}},
        kSep,
        {"mnuFilePrint", "印刷(&P)...", {"F", 10}},
        kSep,
        {"mnuFileExit", "終了(&X)", {"F", 11}}}},
      {"mnuEdit", "編集(&E)", {{"mnuEditCopy", "ｺﾋﾟｰ(&C)", {"E", 1}}}},
      {"mnuView",
       "表示(&V)",
       {{"mnuViewZoom", "範囲拡大(&Z)", {"V", 1}},
        {"mnuViewExpand", "拡大(&E)", {"V", 2}},
        {"mnuViewReduction", "縮小(&R)", {"V", 3}},
        {"mnuViewCenter", "中心点(&C)", {"V", 4}},
        kSep,
        {"mnuViewMove", "画面移動(&M)", {"V", 5}},
        kSep,
        {"mnuViewRetryDraw", "再表示(&R)", {"V", 6}},
        {"mnuViewZumenDraw", "図面全体表示(&M)", {"V", 7}},
        {"mnuViewZukeiDraw", "図形全体表示(&F)", {"V", 8}},
        {"mnuViewBefore", "前画面表示(&B)", {"V", 9}},
        kSep,
        {"mnuViewLyrOn", "すべてのﾚｲﾔを表示(&A)", {"V", 10}},
        {"mnuViewLyrOff", "現在のﾚｲﾔ以外を非表示(&N)", {"V", 11}},
        {"mnuViewLyrOff1", "選択したﾚｲﾔ以外を非表示(&S)", {"V", 12}},
        {"mnuViewLyrOff2", "選択したﾚｲﾔを非表示(&O)", {"V", 13}},
        kSep,
        {"mnuViewToolbar", "ﾂｰﾙ ﾊﾞｰ(&T)", {"V", 14}},
        {"mnuViewStatusBar", "ｽﾃｰﾀｽ ﾊﾞｰ(&B)", {"V", 15}},
        kSep,
        {"mnuViewOptions", "ｵﾌﾟｼｮﾝ(&O)...", {"V", 16}}}},
      {"mnuIns", "挿入(&I)", {{"mnuInsFile", "ﾌｧｲﾙ(&F)", {}, false}}},
      {"mnuTool",
       "ツール(&T)",
       {{"mnuToolHelon", "展開図(&H)", {"T", 1}},
        {"mnuToolDekigata", "出来形管理図(&D)", {"T", 2}},
        {"mnuToolKozou", "構造物数量計算(&S)", {"T", 3}}}},
      {"mnuToolS",
       "設定(&S)",
       {{"mnuToolsFontStyle", "文字ｽﾀｲﾙ管理(&S)", {"S", 1}},
        {"mnuToolsDimStyle", "寸法ｽﾀｲﾙ管理(&D)", {"S", 2}},
        {"mnuToolsArrow", "矢印ｽﾀｲﾙ管理(&A)", {"S", 3}},
        kSep,
        {"mnuToolsGrid", "グリッド設定(&G)", {"S", 4}}}},
      {"mnuDraw",
       "作成(&D)",
       {{"mnuDrawLine", "直線(&L)", {"D", 1}},
        {"mnuDrawRectangle", "矩形(&R)", {"D", 2}},
        {"mnuDrawPolyline", "連続線(&P)", {"D", 3}},
        kSep,
        {"mnuDrawCircle", "円（&C)", {"D", 4}},
        {"mnuDrawArc", "円弧(&A)", {"D", 5}},
        {"mnuDrawEllipse", "楕円(&E)", {"D", 6}},
        kSep,
        {"mnuDrawDimLine", "寸法線(&S)", {"D", 7}},
        {"mnuDrawDim", "寸法(&D)", {"D", 8}},
        {"mnuDrawArrow", "矢印(&Y)", {"D", 9}},
        {"mnuDrawdrawer", "引出線(&H)", {"D", 10}},
        kSep,
        {"mnuDrawString", "文字(&X)", {"D", 11}}}},
      {"mnuModifi",
       "修正(&M)",
       {{"mnuMmodiDelete", "削除(&D)", {"M", 1}},
        {"mnuMmodiCopy", "複写(&C)", {"M", 2}},
        {"mnuModifiMove", "移動(&M)", {"M", 3}},
        {"mnuModifiRectangle", "回転(&R)", {"M", 4}},
        kSep,
        {"mnuModifiTrim", "切り取り(&T)", {"M", 5}},
        {"mnuModifiExtend", "延長(&E)", {"M", 6}},
        kSep,
        {"mnuModifiFchange", "文字変更(&S)", {"M", 7}},
        {"mnuModifiPropChange", "プロパティ変更(&P)", {"M", 8}}}},
      {"mnuHelp",
       "ﾍﾙﾌﾟ(&H)",
       {{"mnuHelpContents", "目次(&C)", {"H", 1}},
        kSep,
        {"mnuHelpVazaraance", "操作説明(&A)...", {"H", 2}},
        kSep,
        // The still copy has no about box: the item does nothing.
        {"mnuHelpAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)", {}}}},
  };
  // The static vector lives until the program ends, so callers may keep pointers to its rows and
  // texts.
  return menus;
}

// Each row with visible false has an empty tutorial, and each visible button has a code. The
// numbers follow the menu and not the place on the bar: HandMove is {"V", 5} and stands before
// Zoom1 with {"V", 1}.
const std::vector<ButtonEntry>& TopToolbarButtons() {
  // The editor's own layout; the buttons it keeps hidden are hidden here too.
  static const std::vector<ButtonEntry> buttons = {
      {"新規作成", nullptr, "New", {"F", 1}},
      {"開く", nullptr, "Open", {"F", 2}},
      {"上書き保存", nullptr, "Save", {"F", 4}},
      kBar,
      {"ｵﾌﾞｼﾞｪｸﾄを送る", nullptr, "Objout", {"F", 7}},
      {"印刷", nullptr, "Print", {"F", 10}},
      kBar,
      {"切り取り", nullptr, "Cut", {}, false},
      {"ｺﾋﾟｰ", nullptr, "Copy", {"E", 1}},
      {"貼り付け", nullptr, "Paste", {}, false},
      {"削除", nullptr, "Delete", {}, false},
      kBar,
      {"ヘロン展開図", nullptr, "Ｈｅｌｏｎ", {"T", 1}},
      {"出来形管理図", nullptr, "Dekigata", {"T", 2}},
      {"構造物数量計算", nullptr, "Suryou", {"T", 3}},
      kBar,
      {"左揃え", nullptr, "Align Left", {}, false},
      {"中央揃え", nullptr, "Center", {}, false},
      {"右揃え", nullptr, "Align Right", {}, false},
      {"画面移動", nullptr, "HandMove", {"V", 5}},
      {"範囲拡大", nullptr, "Zoom1", {"V", 1}},
      {"拡大", nullptr, "Zoom2", {"V", 2}},
      {"縮小", nullptr, "Zoom3", {"V", 3}},
      {"中心点", nullptr, "ZoomCenter", {"V", 4}},
      {"図面全体表示", nullptr, "Zoom4", {"V", 7}},
      {"図形全体表示", nullptr, "Zoom5", {"V", 8}},
      {"前画面表示", nullptr, "Zoom6", {"V", 9}},
      {"図形描画", nullptr, "Drawing", {"V", 6}},
      kBar,
      {"すべてのﾚｲﾔを表示", nullptr, "LayerOn", {"V", 10}},
      {"現在のﾚｲﾔ以外を非表示", nullptr, "LayerOff", {"V", 11}},
      {"選択したﾃﾞｰﾀのﾚｲﾔ以外を非表示", "選択したｵﾌﾞｼﾞｪｸﾄのﾚｲﾔ以外を非表示", "LayerSel1", {"V", 12}},
      {"選択したﾃﾞｰﾀのﾚｲﾔを非表示", "選択したｵﾌﾞｼﾞｪｸﾄのﾚｲﾔを非表示", "LayerSel2", {"V", 13}},
      {"小型英大文字", nullptr, "Small Caps", {}, false},
      kBar,
      {"操作説明", nullptr, "Vazara", {"H", 2}},
      {"ﾍﾙﾌﾟ", nullptr, "Help", {"H", 1}},
      {"読み込み", nullptr, nullptr, {}, false},
  };
  return buttons;
}

// These are the eleven items of the mnuDraw menu in the same order, without its separators, so the
// numbers run from 1 to 11 under code D.
const std::vector<ButtonEntry>& LeftToolbarButtons() {
  // The digit in a picture name is unrelated to the tutorial number: Dim3 belongs to {"D", 8} and
  // Dim2 to {"D", 9}.
  static const std::vector<ButtonEntry> buttons = {
      {"直線", nullptr, "Line", {"D", 1}},      {"矩形", nullptr, "Rectangle", {"D", 2}},
      {"連続線", nullptr, "Polyline", {"D", 3}}, {"円", nullptr, "Circle", {"D", 4}},
      {"円弧", nullptr, "Arc", {"D", 5}},       {"楕円", nullptr, "Ellipse", {"D", 6}},
      {"寸法線", nullptr, "Dim1", {"D", 7}},    {"寸法", nullptr, "Dim3", {"D", 8}},
      {"矢印", nullptr, "Dim2", {"D", 9}},      {"引出線", nullptr, "Hikidasi", {"D", 10}},
      {"文字", nullptr, "String", {"D", 11}},
  };
  return buttons;
}

// Keys are unique within one toolbar only. 削除 and 切り取り also occur in the top toolbar, hidden and
// without a tutorial, while here they start {"M", 1} and {"M", 5}, so a key must be looked up
// together with its toolbar.
const std::vector<ButtonEntry>& RightToolbarButtons() {
  // The tip of 複写 differs from its key by a closing blank, so the two texts cannot stand in for
  // each other in a comparison.
  static const std::vector<ButtonEntry> buttons = {
      {"削除", nullptr, "Delete", {"M", 1}},     {"複写", "複写 ", "DataCopy", {"M", 2}},
      {"移動", nullptr, "DataMove", {"M", 3}},   {"回転", nullptr, "Rotate", {"M", 4}},
      {"切り取り", nullptr, "Trim", {"M", 5}},   {"延長", nullptr, "Extend", {"M", 6}},
      {"文字変更", nullptr, "Fchange", {"M", 7}}, {"プロパティ変更", nullptr, "Prop", {"M", 8}},
  };
  return buttons;
}
}  // namespace Vazara
