// The canvas view: user scale for a world rectangle, the paper outline and
// the previous view.
#pragma once

namespace Cad {

void UpdatePixelScale();
void SetView(float x1, float y1, float x2, float y2);
void PreviousView();
void SetPaperOutline();

}  // namespace Cad
