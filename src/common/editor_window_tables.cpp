/*
 * Holds the editor's main window as constant tables: menus, toolbars and the entries of its
 * property combos, handed out through the functions at the end. Menus point to their item arrays
 * by span, and separators are entries of their own, so they count in every position. The flags
 * give the state at start alone; the tables are constant, so a later change of state has to be
 * kept by whoever builds the window. The texts are data too, and the half-width, full-width and
 * blank characters in them are part of the captions.
 */
#include "common/editor_window_tables.h"

namespace EditorWindow {
namespace {

// A separator is known by its null name, so code that looks items up by name must test Separator()
// before it reads the name.
constexpr MenuItem kSep{nullptr, nullptr};
// A command that shows a check mark while it runs but starts disabled. Checked is not set, so it
// also starts without its mark.
constexpr unsigned kCheckOff = Off | Checkable;

// Entries that leave out the flags get 0 and start enabled: here New, Open, the DXF open and Exit,
// which make sense with no drawing loaded. The rest wait for Off to be lifted.
constexpr MenuItem kFile[] = {
    {"mnuFileNew", "新規作成(&N)", 0, "Ctrl+N"},
    {"mnuFileOpen", "開く(&O)...", 0, "Ctrl+O"},
    {"mnuFileClose", "閉じる(&C)", Off},
    kSep,
    {"mnuFileSave", "上書き保存(&S)", Off},
    {"mnuFileSaveAs", "名前を付けて保存(&A)...", Off},
    kSep,
    {"mnuFileSaveOut", "出力(&M)", Off},
    {"mnuFileObjOut", "オブジェクトを送る(&T)", Off},
    kSep,
    {"mnuFileOpenDxf", "DXFファイルを開く(&I)..."},
    {"mnuFileSaveDxf", "DXFファイルを保存(&D)...", Off},
    // Never shown and never enabled: the SVG open is reached by no user.
    {"mnuFileOpenSvg", "SVGファイルを開く(&G)...", Off | Hidden},
    kSep,
    {"mnuFilePageSetup", "ﾍﾟｰｼﾞ設定(&U)...", Off | Hidden},
    {"mnuFilePrint", "印刷(&P)...", Off},
    kSep,
    {"mnuFileExit", "終了(&X)"},
};

// A single entry still needs an array, because Menu takes its items as a span.
constexpr MenuItem kEdit[] = {{"mnuEditCopy", "ｺﾋﾟｰ(&C)", Off}};

// The two bar switches start enabled and checked, so the toolbars and the status bar have to be
// visible at start for the marks to be true. Options is enabled as well; the other entries start
// disabled.
constexpr MenuItem kView[] = {
    {"mnuViewZoom", "範囲拡大(&Z)", kCheckOff},
    {"mnuViewExpand", "拡大(&E)", Off},
    {"mnuViewReduction", "縮小(&R)", Off},
    {"mnuViewCenter", "中心点(&C)", kCheckOff},
    kSep,
    {"mnuViewMove", "画面移動(&M)", kCheckOff},
    kSep,
    {"mnuViewRetryDraw", "再表示(&R)", Off},
    {"mnuViewZumenDraw", "図面全体表示(&M)", Off},
    {"mnuViewZukeiDraw", "図形全体表示(&F)", Off},
    {"mnuViewBefore", "前画面表示(&B)", Off},
    kSep,
    {"mnuViewLyrOn", "すべてのﾚｲﾔを表示(&A)", Off},
    {"mnuViewLyrOff", "現在のﾚｲﾔ以外を非表示(&N)", Off},
    {"mnuViewLyrOff1", "選択したﾚｲﾔ以外を非表示(&S)", kCheckOff},
    {"mnuViewLyrOff2", "選択したﾚｲﾔを非表示(&O)", kCheckOff},
    kSep,
    {"mnuViewToolbar", "ﾂｰﾙ ﾊﾞｰ(&T)", Checkable | Checked},
    {"mnuViewStatusBar", "ｽﾃｰﾀｽ ﾊﾞｰ(&B)", Checkable | Checked},
    kSep,
    {"mnuViewOptions", "ｵﾌﾟｼｮﾝ(&O)..."},
};

constexpr MenuItem kIns[] = {{"mnuInsFile", "ﾌｧｲﾙ(&F)", Off}};

constexpr MenuItem kTool[] = {
    {"mnuToolHelon", "展開図(&H)", Off},
    {"mnuToolDekigata", "出来形管理図(&D)", Off},
    {"mnuToolKozou", "構造物数量計算(&S)", Off},
};

// Unlike the drawing commands, the style and grid entries start enabled; Options here starts
// disabled, while the one in the view menu does not.
constexpr MenuItem kToolS[] = {
    {"mnuToolsFontStyle", "文字ｽﾀｲﾙ管理(&S)"},
    {"mnuToolsDimStyle", "寸法ｽﾀｲﾙ管理(&D)"},
    {"mnuToolsArrow", "矢印ｽﾀｲﾙ管理(&A)"},
    kSep,
    {"mnuToolsGrid", "グリッド設定(&G)"},
    kSep,
    {"mnuToolsOptions", "ｵﾌﾟｼｮﾝ(&O)...", Off},
};

// The drawing and editing commands show which one runs by their check.
constexpr MenuItem kDraw[] = {
    {"mnuDrawLine", "直線(&L)", kCheckOff},
    {"mnuDrawRectangle", "矩形(&R)", kCheckOff},
    {"mnuDrawPolyline", "連続線(&P)", kCheckOff},
    kSep,
    {"mnuDrawCircle", "円（&C)", kCheckOff},
    {"mnuDrawArc", "円弧(&A)", kCheckOff},
    {"mnuDrawEllipse", "楕円(&E)", kCheckOff},
    kSep,
    {"mnuDrawDimLine", "寸法線(&S)", kCheckOff},
    {"mnuDrawDim", "寸法(&D)", kCheckOff},
    {"mnuDrawArrow", "矢印(&Y)", kCheckOff},
    {"mnuDrawdrawer", "引出線(&H)", kCheckOff},
    kSep,
    {"mnuDrawString", "文字(&X)", kCheckOff},
};

// Each command is checkable and starts disabled, as in the drawing menu. The order without the
// separators is also that of the right toolbar, so a new command belongs in both tables.
constexpr MenuItem kModifi[] = {
    {"mnuMmodiDelete", "削除(&D)", kCheckOff},
    {"mnuMmodiCopy", "複写(&C)", kCheckOff},
    {"mnuModifiMove", "移動(&M)", kCheckOff},
    {"mnuModifiRectangle", "回転(&R)", kCheckOff},
    kSep,
    {"mnuModifiTrim", "切り取り(&T)", kCheckOff},
    {"mnuModifiExtend", "延長(&E)", kCheckOff},
    kSep,
    {"mnuModifiFchange", "文字変更(&S)", kCheckOff},
    {"mnuModifiPropChange", "プロパティ変更(&P)", kCheckOff},
};

// No flags at all: help can be opened before any drawing is.
constexpr MenuItem kHelp[] = {
    {"mnuHelpContents", "目次(&C)"},
    kSep,
    {"mnuHelpVazaraance", "操作説明(&A)..."},
    kSep,
    {"mnuHelpAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)"},
};

// The order here is the order in the menu bar. Each span takes its length from its array,
// separators included, so kHelp gives five entries for three commands. The arrays must stay at
// namespace scope, since the spans hold pointers to them and no copies.
constexpr Menu kMenus[] = {
    {"mnuFile", "ﾌｧｲﾙ(&F)", kFile},
    {"mnuEdit", "編集(&E)", kEdit},
    {"mnuView", "表示(&V)", kView},
    // The caption ends with an ideographic space.
    {"mnuIns", "挿入(&I)　", kIns},
    {"mnuTool", "ツール(&T)", kTool},
    {"mnuToolS", "設定(&S)", kToolS},
    {"mnuDraw", "作成(&D)", kDraw},
    {"mnuModifi", "修正(&M)", kModifi},
    {"mnuHelp", "ﾍﾙﾌﾟ(&H)", kHelp},
};

// Cancel, move and zoom start enabled; the entries that start disabled depend on a command being
// under way or on something to act upon.
constexpr MenuItem kPic[] = {
    {"mnuPicCancel", "ｷｬﾝｾﾙ(&E)"},
    kSep,
    {"mnuPicMove", "画面移動(&P)"},
    {"mnuPicZoom", "画面拡大(&Z)"},
    kSep,
    {"mnuPicClose", "閉じる(&C)", Off},
    {"mnuPicStop", "中断（&D)", Off},
    {"mnuPicUndo", "元に戻す(&U)", Off},
    kSep,
    {"mnuPicNum", "数値入力(&N)", Off},
};
// Kept apart from kMenus so that a loop over the menu bar does not meet it.
constexpr Menu kCanvasMenu{"mnuPic", "画像", kPic};

using enum ButtonStyle;
// The null key makes it a separator. Tip() returns null for it too, as it falls back to the key,
// so test Separator() first.
constexpr Button kBar{nullptr, nullptr, nullptr};
// Holds a separator's position in a toolbar without showing it. Both tests apply to it:
// Separator() is true and Shown() is false.
constexpr Button kHiddenBar{nullptr, nullptr, nullptr, Plain, Hidden};

// The buttons that need an open drawing start disabled; the load enables
// the two tools that work without one.
constexpr Button kTop[] = {
    {"新規作成", nullptr, "New"},
    {"開く", nullptr, "Open"},
    {"上書き保存", nullptr, "Save", Plain, Off},
    kBar,
    {"ｵﾌﾞｼﾞｪｸﾄを送る", nullptr, "Objout", Plain, Off},
    {"印刷", nullptr, "Print", Plain, Off},
    kBar,
    {"切り取り", nullptr, "Cut"},
    {"ｺﾋﾟｰ", nullptr, "Copy", Plain, Off},
    {"貼り付け", nullptr, "Paste"},
    {"削除", nullptr, "Delete"},
    kBar,
    {"ヘロン展開図", nullptr, "Ｈｅｌｏｎ", Plain, Off},
    {"出来形管理図", nullptr, "Dekigata", Plain, Off},
    {"構造物数量計算", nullptr, "Suryou", Plain, Off},
    kBar,
    kBar,
    {"左揃え", nullptr, "Align Left", Group},
    {"中央揃え", nullptr, "Center", Group},
    {"右揃え", nullptr, "Align Right", Group},
    kBar,
    {"画面移動", nullptr, "HandMove", Plain, Off},
    {"範囲拡大", nullptr, "Zoom1", Plain, Off},
    {"拡大", nullptr, "Zoom2", Plain, Off},
    {"縮小", nullptr, "Zoom3", Plain, Off},
    {"中心点", nullptr, "ZoomCenter", Plain, Off},
    {"図面全体表示", nullptr, "Zoom4", Plain, Off},
    {"図形全体表示", nullptr, "Zoom5", Plain, Off},
    {"前画面表示", nullptr, "Zoom6", Plain, Off},
    {"図形描画", nullptr, "Drawing", Plain, Off},
    kBar,
    {"すべてのﾚｲﾔを表示", nullptr, "LayerOn", Plain, Off},
    {"現在のﾚｲﾔ以外を非表示", nullptr, "LayerOff", Plain, Off},
    {"選択したﾃﾞｰﾀのﾚｲﾔ以外を非表示", "選択したｵﾌﾞｼﾞｪｸﾄのﾚｲﾔ以外を非表示", "LayerSel1", Plain, Off},
    {"選択したﾃﾞｰﾀのﾚｲﾔを非表示", "選択したｵﾌﾞｼﾞｪｸﾄのﾚｲﾔを非表示", "LayerSel2", Plain, Off},
    {"小型英大文字", nullptr, "Small Caps"},
    kBar,
    {"操作説明", nullptr, "Vazara"},
    {"ﾍﾙﾌﾟ", nullptr, "Help"},
    kBar,
    {"読み込み", nullptr, nullptr},
};

// Only the eleven drawing commands are shown; the rest are kept for their
// positions. The commands need an open drawing.
constexpr Button kLeft[] = {
    {"直線", nullptr, "Line", Group, Off},
    {"矩形", nullptr, "Rectangle", Group, Off},
    {"連続線", nullptr, "Polyline", Group, Off},
    {"円", nullptr, "Circle", Group, Off},
    {"円弧", nullptr, "Arc", Group, Off},
    {"楕円", nullptr, "Ellipse", Group, Off},
    {"寸法線", nullptr, "Dim1", Group, Off},
    {"寸法", nullptr, "Dim3", Group, Off},
    {"矢印", nullptr, "Dim2", Group, Off},
    {"引出線", nullptr, "Hikidasi", Group, Off},
    {"文字", nullptr, "String", Group, Off},
    {"下線", nullptr, "Underline", Plain, Hidden},
    kHiddenBar,
    {"左揃え", nullptr, "Align Left", Group, Hidden},
    {"中央揃え", nullptr, "Center", Group, Hidden},
    {"右揃え", nullptr, "Align Right", Group, Hidden},
    kHiddenBar,
    {"画面移動", nullptr, "Move", Plain, Hidden},
    {"範囲拡大", nullptr, "Zoom1", Plain, Hidden},
    {"拡大", nullptr, "Zoom2", Plain, Hidden},
    {"縮小", nullptr, "Zoom3", Plain, Hidden},
    {"図面全体表示", nullptr, "Zoom4", Plain, Hidden},
    {"図形全体表示", nullptr, "Zoom5", Plain, Hidden},
    {"前画面表示", nullptr, "Zoom6", Plain, Hidden},
    {"図形描画", nullptr, "Drawing", Plain, Hidden},
    {"小型英大文字", nullptr, "Small Caps", Plain, Hidden},
    kHiddenBar,
    {"ﾍﾙﾌﾟ", nullptr, "Help", Plain, Hidden},
};

// The first eight follow the commands of kModifi in order, as the first eleven of kLeft follow
// those of kDraw. The last two have empty but non-null keys, so they are hidden buttons and not
// separators, and Tip() returns their empty text. The tip of the second button differs from its
// key by a trailing blank.
constexpr Button kRight[] = {
    {"削除", nullptr, "Delete", Group, Off},
    {"複写", "複写 ", "DataCopy", Group, Off},
    {"移動", nullptr, "DataMove", Group, Off},
    {"回転", nullptr, "Rotate", Group, Off},
    {"切り取り", nullptr, "Trim", Group, Off},
    {"延長", nullptr, "Extend", Group, Off},
    {"文字変更", nullptr, "Fchange", Group, Off},
    {"プロパティ変更", nullptr, "Prop", Group, Off},
    {"", "", nullptr, Plain, Off | Hidden},
    {"", "", nullptr, Plain, Off | Hidden},
};

// A4 and A5 appear once per orientation, so a position is not the paper's number: A4 takes 4 and
// 5, A5 takes 6 and 7, counted from 0.
constexpr const char* kPaperSizes[] = {"A0", "A1", "A2", "A3", "A4 横", "A4 縦", "A5 横", "A5 縦"};
// Ordered from the largest scale to the smallest. The entries are texts, so a reader has to take
// the number after "1/" itself.
constexpr const char* kScales[] = {"1/10",  "1/20",  "1/30",  "1/40",  "1/50", "1/100",
                                   "1/200", "1/250", "1/300", "1/400", "1/500"};

// The file numbers skip 01 and 08, so a position is not the number in the file name: counted from
// 0, Col09.bmp stands at 7 and Col16.bmp at 14. Inserting or reordering entries shifts the
// positions after them.
constexpr ListPicture kColours[] = {{"Col00.bmp", "白/黒"}, {"Col02.bmp", "赤"},   {"Col03.bmp", "緑"},
                                    {"Col04.bmp", "青"},    {"Col05.bmp", "黄色"}, {"Col06.bmp", "ﾏｼﾞｪﾝﾀ"},
                                    {"Col07.bmp", "ｼｱﾝ"},   {"Col09.bmp", "牡丹"}, {"Col10.bmp", "茶"},
                                    {"Col11.bmp", "橙"},    {"Col12.bmp", "薄緑"}, {"Col13.bmp", "明青"},
                                    {"Col14.bmp", "青紫"},  {"Col15.bmp", "明灰"}, {"Col16.bmp", "暗灰"}};
// Counted from 0, the positions agree with the results of LineTypeOfName: 0 is the solid line, 3
// the one-dot chain line and 4 the two-dot one. The file numbers are one higher.
constexpr ListPicture kLineTypes[] = {{"Line1.bmp", "実線"},
                                      {"Line2.bmp", "鎖線"},
                                      {"Line3.bmp", "点線"},
                                      {"Line4.bmp", "一点鎖線"},
                                      {"Line5.bmp", "二点鎖線"}};
constexpr ListPicture kLineWidths[] = {{"Lwith1.bmp", "①"}, {"Lwith2.bmp", "②"}, {"Lwith3.bmp", "③"}};

}  // namespace

// The spans and the reference returned from here on point at constant data that lives as long as
// the program, so callers may keep them and need not free anything.
std::span<const Menu> MenuBar() { return kMenus; }
const Menu& CanvasMenu() { return kCanvasMenu; }
std::span<const Button> TopToolbar() { return kTop; }
std::span<const Button> LeftToolbar() { return kLeft; }
std::span<const Button> RightToolbar() { return kRight; }
std::span<const char* const> PaperSizes() { return kPaperSizes; }
std::span<const char* const> Scales() { return kScales; }
std::span<const ListPicture> ColourPictures() { return kColours; }
std::span<const ListPicture> LineTypePictures() { return kLineTypes; }
std::span<const ListPicture> LineWidthPictures() { return kLineWidths; }

}  // namespace EditorWindow
