// The development tool's runs without its window: the form-level state, the
// draw buttons, the undo, the known-point pick and the area table's placement.
#pragma once

#include <functional>
#include <string>

#include "tessaly/development/area_table.h"
#include "tessaly/development/development_style.h"
#include "tessaly/development/figure_lists.h"
#include "tessaly/development/known_points.h"
#include "tessaly/development/store_writer.h"

namespace Tessaly {
namespace Helon {

struct DevelopmentSession {
  FigureGrids Grids;
  KnownPointBoxes Boxes;
  UnitAndDecimals Units;
  AreaTableTitles Titles;
  bool FaceNumbers = true;  // chkMenNo
  bool Dimensions = true;   // chkDim
  bool Metres() const { return Units.UnitFactor != 1.0; }
  RunUndo LastRun;
  std::string Message;  // the window's Message label
  // The tool window hides while the canvas waits for the user's clicks, so
  // the whole canvas can be reached, and shows again when the wait ends.
  std::function<void(bool shown)> ShowWindow;
  bool Waiting = false;  // a pick or placement waits: no second one starts

  // The unit, the decimals and the text bar's font as the window's load reads them.
  void LoadSettings();
};

// While a session is given, the canvas's known-point overlay reads its boxes.
void InstallKnownPointSource(DevelopmentSession* session);

// All figures of the shown list; false when a check or the engine refused.
bool DrawAllFigures(DevelopmentSession& s, bool measuredTab);
// One figure (its number) with every figure before it laid out; the number
// drawn, 0 when refused.
int DrawOneFigure(DevelopmentSession& s, bool measuredTab, int figure);
// A run over tables read from a workbook (3 planned, 13 measured) with its
// checks: -1 when a check refused, the figure that stopped the engine, each
// told; 0 when it went through, after `afterwards`, the zoom to the extents
// and the closing notice.
int DrawWorkbookTables(DevelopmentSession& s, int kind, const FigureTables& t, const std::function<void()>& afterwards);
// The 作図 button of the planned tab: the run with its undo record; true
// when the undo is offered afterwards.
bool DrawButton(DevelopmentSession& s, bool single, int figure);
// 元に戻す: false when the store no longer holds the run as it left it.
bool UndoLastRun(DevelopmentSession& s);

// The known-point pick; false when cancelled or refused. waited tells
// whether the canvas was waited on (a refusal or a second pick does not).
bool PickKnownPointsFor(DevelopmentSession& s, bool byBearing, bool* waited = nullptr);

// The area table of the shown list, placed where the user clicks; false when cancelled.
bool PlaceAreaTable(DevelopmentSession& s, bool measuredTab);
// Writes it at (x0, y0) without the wait.
void WriteAreaTable(DevelopmentSession& s, bool measuredTab, float x0, float y0);

}  // namespace Helon
}  // namespace Tessaly
