// Opening and saving the drawing file: the store, the view slots, the eleven
// settings, the main window's paper-size and scale lists and the layer table.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tessaly/store/drawing_file_format.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// What the drawing file needs of the main window and the drawing window.
// The shell sets the members; one left empty falls back to the value noted.
struct DrawingFileUi {
  // Paper-size and scale lists: selected position, number of items, and
  // selection by program, which runs the list's click handler.
  std::function<int()> paperIndex, scaleIndex;        // empty: 0
  std::function<int()> paperCount, scaleCount;        // empty: 8, 11
  std::function<void(int)> setPaperIndex, setScaleIndex;
  // Drawing window: its window state (0 normal, 1 minimised, 2 maximised),
  // its user scale (ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight in X1, Y1,
  // X2, Y2) and its placement (left, top, width, height in twips). Empty:
  // Cad::DrawWindowState and view slots 5 and 6 are written as they stand.
  std::function<i16()> windowState;
  std::function<ViewRect()> userScale;
  std::function<ViewRect()> placement;
  // Its caption, the drawing's path.
  std::function<QString()> caption;  // empty: "Draw1.kzc"
  std::function<void(const QString&)> setCaption;
};

// The lists and caption of a window-less run (tests, tools): a selection
// is kept and read back, nothing is drawn.
struct HeadlessDrawingWindow {
  int paperIndex = 0;
  int scaleIndex = 0;
  QString caption = "Draw1.kzc";
};
DrawingFileUi HeadlessDrawingFileUi(std::shared_ptr<HeadlessDrawingWindow> window);

// Set by the shell; a headless window until then.
extern DrawingFileUi FileUi;

// True while an opened file is being applied: the paper-size and scale
// click handlers then neither change the view nor redraw (the caller sets
// the stored view and redraws once the store is complete).
extern bool OpeningDrawing;

// Reads the file into the store. False when it was refused (the message
// has been shown); the open drawing then stays as it was.
bool OpenDrawing(const std::string& path);
// Writes the drawing to the path when Cad::Modified is set. False only when
// writing failed (the user has been told; the drawing stays modified).
bool SaveDrawing(const std::string& path);
// Asks for a path, asks before overwriting, writes, then sets the caption
// and Settings/SavePath. False when cancelled or when writing failed.
bool SaveDrawingAs();

// The pieces behind them.
kzc::Limits StoreLimits();
kzc::DrawingFile GatherDrawingFile();
// The settings text of a stored value: up to 7 significant digits, no
// trailing zeros (2.5 gives "2.5", 3 gives "3").
QString SettingText(float value);

}  // namespace Cad
}  // namespace Tessaly
