// The canvas view: user scale for a world rectangle, previous view, zoom,
// centring, fitting the figures, the pan with its moving picture and the
// paper outline.
#pragma once

#include <string>
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

void UpdatePixelScale();
void SetView(float x1, float y1, float x2, float y2);
void PreviousView();
void SetPaperOutline();

// Zoom by 1.3 about the view's centre ("CENTER") or the point of the cursor
// read-outs ("WHEEL").
void ZoomIn(const std::string& mode);
void ZoomOut(const std::string& mode);
void CenterView(float px, float py);
// The figure extents into slot 2; false (slot 2 kept) when no figure gives a point.
bool ComputeExtents();
void ZoomExtents();

void BeginPan();
// dx, dy: the mouse travel in pixels.
void EndPan(float dx, float dy);
// Ends an armed or running pan by returning to the view before it.
void LeavePanMode();
// The same for a view command that interrupts a pan: the view, the prompt
// and the canvas modes from before the pan come back.
void CancelPan();

}  // namespace Cad
}  // namespace Tessaly
