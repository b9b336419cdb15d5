/*
 * Answers which tutorial a menu item or toolbar button starts. Menu items are found by name in one
 * table that holds the tutorials; the toolbar tables hold only a key and an item name, so a button
 * is resolved in two steps, key to name and name to row. A button therefore cannot disagree with
 * its menu item here. All tables are compile-time constants, so the returned pointers and spans
 * stay valid for the whole run.
 */
#include "vazara/mirror_tutorials.h"

namespace Vazara {
namespace {

// Names must be unique, because the search stops at the first match. A row with an empty tutorial,
// such as mnuInsFile or mnuHelpAbout, is still found, so a caller has to check the code as well as
// the pointer.
constexpr CopiedItem kItems[] = {
    {"mnuFileNew", {"F", 1}, true, true},
    {"mnuFileOpen", {"F", 2}},
    {"mnuFileClose", {"F", 3}},
    {"mnuFileSave", {"F", 4}},
    {"mnuFileSaveAs", {"F", 5}},
    {"mnuFileSaveOut", {"F", 6}},
    {"mnuFileObjOut", {"F", 7}},
    {"mnuFileOpenDxf", {"F", 8}},
    {"mnuFileSaveDxf", {"F", 9}},
    {"mnuFilePrint", {"F", 10}},
    {"mnuFileExit", {"F", 11}},
    {"mnuEditCopy", {"E", 1}},
    {"mnuViewZoom", {"V", 1}},
    {"mnuViewExpand", {"V", 2}},
    {"mnuViewReduction", {"V", 3}},
    {"mnuViewCenter", {"V", 4}},
    {"mnuViewMove", {"V", 5}},
    {"mnuViewRetryDraw", {"V", 6}},
    {"mnuViewZumenDraw", {"V", 7}},
    {"mnuViewZukeiDraw", {"V", 8}},
    {"mnuViewBefore", {"V", 9}},
    {"mnuViewLyrOn", {"V", 10}},
    {"mnuViewLyrOff", {"V", 11}},
    {"mnuViewLyrOff1", {"V", 12}},
    {"mnuViewLyrOff2", {"V", 13}},
    {"mnuViewToolbar", {"V", 14}},
    {"mnuViewStatusBar", {"V", 15}},
    {"mnuViewOptions", {"V", 16}},
    {"mnuInsFile", {}, false},
    {"mnuToolHelon", {"T", 1}},
    {"mnuToolDekigata", {"T", 2}},
    {"mnuToolKozou", {"T", 3}},
    {"mnuToolsFontStyle", {"S", 1}},
    {"mnuToolsDimStyle", {"S", 2}},
    {"mnuToolsArrow", {"S", 3}},
    {"mnuToolsGrid", {"S", 4}},
    {"mnuDrawLine", {"D", 1}},
    {"mnuDrawRectangle", {"D", 2}},
    {"mnuDrawPolyline", {"D", 3}},
    {"mnuDrawCircle", {"D", 4}},
    {"mnuDrawArc", {"D", 5}},
    {"mnuDrawEllipse", {"D", 6}},
    {"mnuDrawDimLine", {"D", 7}},
    {"mnuDrawDim", {"D", 8}},
    {"mnuDrawArrow", {"D", 9}},
    {"mnuDrawdrawer", {"D", 10}},
    {"mnuDrawString", {"D", 11}},
    {"mnuMmodiDelete", {"M", 1}},
    {"mnuMmodiCopy", {"M", 2}},
    {"mnuModifiMove", {"M", 3}},
    {"mnuModifiRectangle", {"M", 4}},
    {"mnuModifiTrim", {"M", 5}},
    {"mnuModifiExtend", {"M", 6}},
    {"mnuModifiFchange", {"M", 7}},
    {"mnuModifiPropChange", {"M", 8}},
    {"mnuHelpContents", {"H", 1}},
    {"mnuHelpVazaraance", {"H", 2}},
    // The still copy has no about box: the item does nothing.
    {"mnuHelpAbout", {}},
};

// The second text must match a name in kItems letter for letter, odd spellings included. A
// mistyped one still compiles, but the lookup then gives null, the same answer as for a hidden
// button.
constexpr CopiedButton kTop[] = {
    {"新規作成", "mnuFileNew"},
    {"開く", "mnuFileOpen"},
    {"上書き保存", "mnuFileSave"},
    {"ｵﾌﾞｼﾞｪｸﾄを送る", "mnuFileObjOut"},
    {"印刷", "mnuFilePrint"},
    {"ｺﾋﾟｰ", "mnuEditCopy"},
    {"ヘロン展開図", "mnuToolHelon"},
    {"出来形管理図", "mnuToolDekigata"},
    {"構造物数量計算", "mnuToolKozou"},
    {"画面移動", "mnuViewMove"},
    {"範囲拡大", "mnuViewZoom"},
    {"拡大", "mnuViewExpand"},
    {"縮小", "mnuViewReduction"},
    {"中心点", "mnuViewCenter"},
    {"図面全体表示", "mnuViewZumenDraw"},
    {"図形全体表示", "mnuViewZukeiDraw"},
    {"前画面表示", "mnuViewBefore"},
    {"図形描画", "mnuViewRetryDraw"},
    {"すべてのﾚｲﾔを表示", "mnuViewLyrOn"},
    {"現在のﾚｲﾔ以外を非表示", "mnuViewLyrOff"},
    {"選択したﾃﾞｰﾀのﾚｲﾔ以外を非表示", "mnuViewLyrOff1"},
    {"選択したﾃﾞｰﾀのﾚｲﾔを非表示", "mnuViewLyrOff2"},
    {"操作説明", "mnuHelpVazaraance"},
    {"ﾍﾙﾌﾟ", "mnuHelpContents"},
};

constexpr CopiedButton kLeft[] = {
    {"直線", "mnuDrawLine"},       {"矩形", "mnuDrawRectangle"}, {"連続線", "mnuDrawPolyline"},
    {"円", "mnuDrawCircle"},       {"円弧", "mnuDrawArc"},       {"楕円", "mnuDrawEllipse"},
    {"寸法線", "mnuDrawDimLine"},  {"寸法", "mnuDrawDim"},       {"矢印", "mnuDrawArrow"},
    {"引出線", "mnuDrawdrawer"},   {"文字", "mnuDrawString"},
};

// 削除 is listed here but not in kTop, so the same key gives {"M", 1} for this toolbar and null for
// the top one.
constexpr CopiedButton kRight[] = {
    {"削除", "mnuMmodiDelete"},       {"複写", "mnuMmodiCopy"},      {"移動", "mnuModifiMove"},
    {"回転", "mnuModifiRectangle"},   {"切り取り", "mnuModifiTrim"}, {"延長", "mnuModifiExtend"},
    {"文字変更", "mnuModifiFchange"}, {"プロパティ変更", "mnuModifiPropChange"},
};

}  // namespace

// Compares the characters and not the pointers, so the name may come from any buffer. It must not
// be built from a null pointer, which a string_view does not allow; the null name of a separator
// has to be sorted out before the call.
const CopiedItem* FindCopiedItem(std::string_view name) {
  for (const CopiedItem& i : kItems)
    if (name == i.name) return &i;
  return nullptr;
}

// With the top toolbar, 印刷 gives mnuFilePrint and then the row with {"F", 10}. Null comes back
// when the key is not in the toolbar or when its item name is not in kItems. As above, a
// separator's null key must not be passed.
const CopiedItem* FindButtonItem(std::span<const CopiedButton> toolbar, std::string_view key) {
  for (const CopiedButton& b : toolbar)
    if (key == b.key) return FindCopiedItem(b.item);
  return nullptr;
}

// The span carries the length of the array, so a row added to the table is searched without any
// other change.
std::span<const CopiedButton> TopButtonItems() { return kTop; }
std::span<const CopiedButton> LeftButtonItems() { return kLeft; }
std::span<const CopiedButton> RightButtonItems() { return kRight; }
}  // namespace Vazara
