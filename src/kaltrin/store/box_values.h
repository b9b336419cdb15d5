// The placed number boxes on the figure: a box's corner in figure units from
// its place on the sheet's figure picture, and its value as the printed
// figure shows it, moved right by blanks by its alignment.
#pragma once

#include <string>

#include "kaltrin/store/hand_back_files.h"

namespace Kaltrin {
// A picture's scale: left, top, width and height.
struct PictureScale {
  float Left = 0, Top = 0, Width = 0, Height = 0;
};

// The figure picture as fitted (user units, height negative as y points up)
// and its size in twips, and its left and top in the frame in whole twips.
struct FigurePicture {
  PictureScale Fitted, Twips;
  double FrameLeft = 0, FrameTop = 0;
};

struct WorldPoint {
  double X = 0, Y = 0;
};
// The top-left corner of a box at (left, top) twips in the frame, as a point
// of the figure; each distance taken in whole twips.
WorldPoint FigureBoxWorld(const FigurePicture& picture, double left, double top);

// The box text with the blanks that put a short value where the sheet shows
// it: right-aligned 6, 4, 3 or 1 blanks for 1 to 4 characters, centred 4, 3,
// 2 or 1, left-aligned none; five or more characters as they are.
std::string PrintedBoxText(const std::string& text, BoxAlign align);
}  // namespace Kaltrin
