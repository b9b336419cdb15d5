// Printing the open drawing on one page: paper and orientation from the
// paper combo, the world mapped by the scale combo, the entities drawn on
// the printer and the texts laid over them as one recorded metafile.
#pragma once

namespace Tessaly {
// Expects an open drawing and a printer set up by the printer dialog.
void PrintDrawing();
}  // namespace Tessaly
