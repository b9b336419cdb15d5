/*
 * Carries out the development tool's actions on a DevelopmentSession. A drawing run turns the
 * grids into tables with FillTables, checks the connections, and hands the tables to
 * BuildDevelopment, which draws through a StoreWriter; failures are shown in a message box and
 * come back as a return value. The known-point pick and the table placement hide the window while
 * the canvas waits, and the session's Waiting flag keeps a second wait from starting. DrawButton
 * alone wraps a run in the undo record.
 */
#include "tessaly/development/development_run.h"

#include <QString>

#include "platform/message_box.h"
#include "platform/settings.h"
#include "tessaly/development/canvas_protocol.h"
#include "tessaly/development/layout_engine.h"
#include "tessaly/engine/view.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/store_ops.h"

namespace Tessaly {
namespace Helon {

namespace {

void DataError(const std::string& text) {
  platform::MsgBox(QString::fromStdString(text),
                   platform::mb::OKOnly | platform::mb::Exclamation | platform::mb::SetForeground,
                   QString::fromUtf8(DataErrorTitle));
}

// The checks of a run up to the last row; false (told) when one fails.
bool ConnectionsPass(const FigureTables& t, int lastRow) {
  // The numbers are checked before the sides, and the first failure ends the check, so the user
  // gets one message per run.
  if (const int f = CheckConnectionNumbers(t, lastRow)) {
    DataError(FigureMessage(f, ConnectionNumberErrorText));
    return false;
  }
  if (const int f = CheckConnectionSides(t, lastRow)) {
    DataError(FigureMessage(f, ConnectionSideErrorText));
    return false;
  }
  return true;
}

LayoutOptions OptionsOf(const DevelopmentSession& s, const DevelopmentStyle& style) {
  LayoutOptions o;
  o.UnitFactor = s.Units.UnitFactor;
  o.DimDecimals = s.Units.DimDecimals;
  o.AreaDecimals = s.Units.AreaDecimals;
  o.TextSize = style.TextSize;
  o.NumProp = style.NumProp;
  o.FaceNumbers = s.FaceNumbers;
  o.Dimensions = s.Dimensions;
  return o;
}

// The engine's run into the writer; the figure that stopped it, 0 when it went through.
int Run(DevelopmentSession& s, int kind, int chosenRow, const FigureTables& t, const DevelopmentStyle& style,
        StoreWriter& writer) {
  const LayoutOptions o = OptionsOf(s, style);
  const int e = BuildDevelopment(kind, chosenRow, t, s.Grids, o, writer).Error;
  if (e != 0) {
    DataError(FigureMessage(e, DataErrorText));
    return e;
  }
  // Only a full planned run changes the view; single figures and measured runs leave the user's
  // zoom as it is.
  if (kind == PlannedAll) Cad::ZoomExtents();
  s.Message = RunFinishedText;
  return 0;
}

bool DrawAll(DevelopmentSession& s, bool measuredTab, StoreWriter& writer, const DevelopmentStyle& style) {
  Cad::Modified = -1;
  const FigureTables t = FillTables(s.Grids, measuredTab, false);
  if (!ConnectionsPass(t, t.RowCount)) return false;
  return Run(s, measuredTab ? MeasuredAll : PlannedAll, 0, t, style, writer) == 0;
}

// Takes a figure number but works with table rows, which lie one further down: figure 3 is row 4.
// The checks go up to that row only, so a bad connection in a later figure does not block this
// one.
int DrawOne(DevelopmentSession& s, bool measuredTab, int figure, StoreWriter& writer,
            const DevelopmentStyle& style) {
  Cad::Modified = -1;
  const int q = figure + 1;
  const FigureTables t = FillTables(s.Grids, measuredTab, measuredTab);
  // The bound is the table's size, not RowCount, because FillTables sets RowCount to the measured
  // grid's row count for a single measured figure. With 5 figures the size is 7, so rows 2 to 6
  // pass, while RowCount may be 11.
  if (q < 2 || q >= static_cast<int>(t.Planned.size())) return 0;
  if (!ConnectionsPass(t, q)) return 0;
  return Run(s, measuredTab ? MeasuredOne : PlannedOne, q, t, style, writer) == 0 ? q - 1 : 0;
}

// Not owned. The overlay callback captures nothing and reaches the session through this pointer,
// so InstallKnownPointSource(nullptr) has to be called before the session is destroyed.
DevelopmentSession* KnownPointSession = nullptr;

// The window hidden for the length of one wait on the canvas.
class HiddenWhileWaiting {
 public:
  explicit HiddenWhileWaiting(DevelopmentSession& s) : s_(s) {
    s_.Waiting = true;
    if (s_.ShowWindow) s_.ShowWindow(false);
  }
  // Being a destructor, this brings the window back on every way out of the scope, exceptions
  // included. Waiting is cleared last, so nothing started while the window is being shown can
  // begin a second wait.
  ~HiddenWhileWaiting() {
    if (s_.ShowWindow) s_.ShowWindow(true);
    s_.Waiting = false;
  }

 private:
  DevelopmentSession& s_;
};

}  // namespace

void DevelopmentSession::LoadSettings() {
  Units = ReadUnitAndDecimals();
  Cad::Texts[0].FontName = platform::GetSetting("Font", "FontName").toStdString();
}

void InstallKnownPointSource(DevelopmentSession* session) {
  KnownPointSession = session;
  if (!session) {
    Cad::KnownPointSource = nullptr;
    return;
  }
  Cad::KnownPointSource = [](float& x1, float& y1, float& x2, float& y2) {
    return KnownPointSession && KnownPointsOf(KnownPointSession->Boxes, x1, y1, x2, y2);
  };
}

bool DrawAllFigures(DevelopmentSession& s, bool measuredTab) {
  const DevelopmentStyle style = ReadDrawSettings();
  StoreWriter writer(style);
  return DrawAll(s, measuredTab, writer, style);
}

int DrawOneFigure(DevelopmentSession& s, bool measuredTab, int figure) {
  const DevelopmentStyle style = ReadDrawSettings();
  StoreWriter writer(style);
  return DrawOne(s, measuredTab, figure, writer, style);
}

// The tables come ready made, so FillTables is skipped and the checks run on them directly. A
// refused check returns before the Modified flag or the store is touched. The afterwards callback
// runs before the zoom, so whatever it draws can count towards the extents.
int DrawWorkbookTables(DevelopmentSession& s, int kind, const FigureTables& t, const std::function<void()>& afterwards) {
  if (!ConnectionsPass(t, t.RowCount)) return -1;
  Cad::Modified = -1;
  const DevelopmentStyle style = ReadDrawSettings();
  StoreWriter writer(style);
  FigureGrids untouched = s.Grids;  // the figures are the workbook's; the lists stay as stored
  const LayoutOptions o = OptionsOf(s, style);
  if (const int e = BuildDevelopment(kind, 0, t, untouched, o, writer).Error) {
    // Unlike the window's runs, this message gives the number without a sign place.
    DataError(std::to_string(e) + DataErrorText);
    return e;
  }
  if (afterwards) afterwards();
  Cad::ZoomExtents();
  s.Message = RunFinishedText;
  return 0;
}

bool DrawButton(DevelopmentSession& s, bool single, int figure) {
  s.Message.clear();
  s.LastRun.Begin();
  const DevelopmentStyle style = ReadDrawSettings();
  StoreWriter writer(style);
  // DrawOne gives a figure number and DrawAll a bool; both are brought to one form in which 0
  // means refused.
  const int r = single ? DrawOne(s, false, figure, writer, style) : (DrawAll(s, false, writer, style) ? 1 : 0);
  if (r == 0) {
    s.LastRun.Disable();
    return false;
  }
  // Begin, the run and Seal belong together in this order, and Seal needs the same writer that
  // drew the run.
  s.LastRun.Seal(writer);
  return s.LastRun.Available();
}

bool UndoLastRun(DevelopmentSession& s) {
  s.Message.clear();
  return s.LastRun.Undo();
}

bool PickKnownPointsFor(DevelopmentSession& s, bool byBearing, bool* waited) {
  if (waited) *waited = false;
  if (s.Waiting) return false;
  s.Message.clear();
  const double uf = s.Units.UnitFactor;
  const i16 dec = s.Units.DimDecimals;
  if (byBearing) {
    SecondPointFromBearing(s.Boxes, uf, dec);
    // A zero distance gives no second point and so no direction, so the run is refused before the
    // window is hidden; waited stays false.
    if (CellNumber(s.Boxes.Leng) == 0) {
      DataError(ZeroDistanceText);
      return false;
    }
  } else {
    ShowKnownPointBearing(s.Boxes, uf, dec);
  }
  bool picked = false;
  if (waited) *waited = true;
  {
    // The inner scope ends the hiding before the function returns. The bearing boxes are refreshed
    // inside it, after a cancel too, so the window comes back with current values.
    HiddenWhileWaiting hidden(s);
    picked = PickKnownPoints([&](const PickedLine& l) { StorePickedPoints(s.Boxes, l.X1, l.Y1, l.X2, l.Y2, dec); });
    ShowKnownPointBearing(s.Boxes, uf, dec);
  }
  return picked;
}

bool PlaceAreaTable(DevelopmentSession& s, bool measuredTab) {
  if (s.Waiting) return false;
  Cad::Modified = -1;
  s.Message.clear();
  const DevelopmentStyle style = ReadDrawSettings();
  const int n = s.Grids.PlannedRowCount();
  const float h = style.AreaTextSize;
  // Computed here only to size the preview box. WriteAreaTable computes the contents again after
  // the click, from the grids and settings as they are then.
  const AreaTableContents c = ComputeAreaTable(s.Grids, s.Units.UnitFactor, s.Units.DimDecimals,
                                               s.Units.AreaDecimals, h, s.Titles, Cad::TextWidth);
  std::optional<PlacePoint> placed;
  {
    HiddenWhileWaiting hidden(s);
    placed = WaitForPlacement(c.TotalWidth(), PreviewHeight(measuredTab, h, n));
  }
  if (!placed) return false;
  WriteAreaTable(s, measuredTab, placed->X, placed->Y);
  return true;
}

void WriteAreaTable(DevelopmentSession& s, bool measuredTab, float x0, float y0) {
  const DevelopmentStyle style = ReadDrawSettings();
  const int n = s.Grids.PlannedRowCount();
  const float h = style.AreaTextSize;
  const AreaTableContents c = ComputeAreaTable(s.Grids, s.Units.UnitFactor, s.Units.DimDecimals,
                                               s.Units.AreaDecimals, h, s.Titles, Cad::TextWidth);
  const TableLayout layout =
      measuredTab ? MeasuredAreaTable(c, s.Titles, x0, y0, h, n) : PlannedAreaTable(c, s.Titles, x0, y0, h, n);
  StoreWriter writer(style);
  for (const TableRule& r : layout.Rules) writer.AddRule(r);
  for (const TableText& t : layout.Texts) writer.AddTableText(t, h);
}

}  // namespace Helon
}  // namespace Tessaly
