// Beginning, ending and resetting the drawing and editing commands.
#pragma once

#include <string>

#include "platform/surface.h"
#include "tessaly/store/command_codes.h"

#include "tessaly/engine/view.h"  // LeavePanMode and ZoomExtents, which the command ends and the canvas call

namespace Cad {

void ResetCommandState();
void BeginDrawCommand();
void BeginEditCommand();
void BeginTextCommand();
void BeginPickCommand();
void BeginZoomWindow();
void ShowCommandFields();
// "SET" saves and "RESET" restores the command state around a view change.
void SaveRestoreMode(const std::string& mode);
void EraseRubberBand();
void DrawSnapMarker(float x, float y);

// The step prompts of the drawing commands (step 0, 1, 2 and later).
std::string DrawPrompt(DrawCommand drawCmd, int step);

// What SaveRestoreMode keeps, and the snap marker's position.
struct ModeSnapshotRecord {
  float MarkX = 0, MarkY = 0;
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  std::string Prompt;
  bool AutoRedraw = false;
  int DrawMode = platform::PenMode::Copy;
};
extern ModeSnapshotRecord ModeSnapshot;
void EndDrawCommand();
void EndEditCommand();
void ResetViewModeUI();
void ReleaseViewButton();
void SetCanvasCursor();

}  // namespace Cad

namespace Cad {
// Steps of the running polyline; they act once the drawing commands are
// in place.
void ClosePolyline();
void StopPolyline();
void UndoLastPoint();
}  // namespace Cad
