// Kaltrin's program-wide variables and the small helpers the shell and the
// sheet window share: picture fitting, units per pixel, formula text blanks.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "common/hook.h"
#include "kaltrin/formula/kaltrin_modules.h"

namespace platform {
class Surface;
}

namespace Kaltrin {
namespace Module1 {

extern QString AppTitle;        // "構造物数量計算"
extern QString ActiveFormName;  // "frmSelect", "frmCalculate" or ""
extern QString OpenFlag;        // "OPEN", "CANCEL" or ""
extern double ZoomFactor;
extern std::int16_t HelpContextId;
extern QString HelpFile;        // AppPath + "Kaltrin.hlp"
// Puts every variable back to its start value (tests).
void ResetProgramState();

// Gives the picture a user scale, y upward, in which the extent widened by
// its margin (from the distance between (x1, -y1) and (x2, y2), as the
// stored boxes expect) fits centred.
void FitPictureScale(platform::Surface& picture, double x1, double y1, double x2, double y2, double factor);
// User units per pixel of the picture's height.
double UnitsPerPixel(const platform::Surface& picture);

// The sheet's alignment of its number texts (0 left, 1 right, 2 centre),
// installed by the sheet window's layer and called only while the sheet
// is the active form.
extern hooks::Hook<void(int alignment)> SheetAlignment;
void AlignLeft();
void AlignCenter();
void AlignRight();

std::string SpaceOperators(const std::string& text);
std::string StripBlanks(const std::string& text);
std::string TrimTrailingBlanks(const std::string& text);
std::string TrimLeadingBlanks(const std::string& text);

}  // namespace Module1
}  // namespace Kaltrin
