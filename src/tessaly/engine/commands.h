// Beginning, ending and resetting the drawing and editing commands.
#pragma once

#include <string>

#include "common/hook.h"

#include "tessaly/store/canvas_ui.h"
#include "tessaly/store/command_codes.h"

#include "tessaly/engine/view.h"  // LeavePanMode and ZoomExtents, which the command ends and the canvas call
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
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

void EndDrawCommand();
void EndEditCommand();
void ResetViewModeUI();
void ReleaseViewButton();
void SetCanvasCursor();
// A view mode's or the trim or extend command's check (Cad::Checks), and
// the same set with its menu item's check; false for other items.
bool ModeChecked(MenuItem item);
void SetModeChecked(MenuItem item, bool checked);

// The numeric input window of the running command; installed by the shell.
extern hooks::Hook<void()> NumericInputWindow;

}  // namespace Cad

namespace Cad {
// Steps of the running polyline; they act once the drawing commands are
// in place.
void ClosePolyline();
void StopPolyline();
void UndoLastPoint();
}  // namespace Cad
}  // namespace Tessaly
