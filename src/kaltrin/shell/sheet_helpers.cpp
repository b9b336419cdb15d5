// Kaltrin's program-wide variables and sheet helpers.
#include "kaltrin/shell/sheet_helpers.h"

#include <cmath>

#include "platform/surface.h"
#include "kaltrin/formula/kaltrin_modules.h"

namespace Kaltrin {
namespace Module1 {

QString AppTitle;
QString ActiveFormName;
QString OpenFlag;
double ZoomFactor = 0.9;
std::int16_t HelpContextId = 0;
QString HelpFile;
hooks::Hook<void(int)> SheetAlignment{"Kaltrin::Module1::SheetAlignment"};

void ResetProgramState() {
  AppTitle.clear();
  ActiveFormName.clear();
  OpenFlag.clear();
  // Must match the initial value at the definition above.
  ZoomFactor = 0.9;
  HelpContextId = 0;
  HelpFile.clear();
}

// Each side is widened by (1 - factor) of the distance s, then the shorter direction is stretched
// to the picture's proportions. For (0, 0) to (30, 40) and factor 0.9, s is 50 and the margin 5,
// giving 40 by 50; a square picture makes that 50 by 50, with left -10 and top 45.
void FitPictureScale(platform::Surface& picture, double x1, double y1, double x2, double y2, double factor) {
  const double s = std::sqrt((x1 - x2) * (x1 - x2) + (y1 + y2) * (y1 + y2));
  const double m = s - s * factor;
  x1 -= m;
  y1 -= m;
  x2 += m;
  y2 += m;
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  double w = x2 - x1, h = y2 - y1;
  // Taken from the old scale, so it must be read before the assignments below; ScaleWidth must not
  // be zero on entry.
  const double r = std::fabs(picture.ScaleHeight / picture.ScaleWidth);
  if (w * r > h) h = w * r;
  else w = h / r;
  picture.ScaleWidth = static_cast<float>((cx + w / 2) - (cx - w / 2));
  // A negative height makes y grow upward, which is why ScaleTop is the largest y.
  picture.ScaleHeight = static_cast<float>(-((cy + h / 2) - (cy - h / 2)));
  picture.ScaleLeft = static_cast<float>(cx - w / 2);
  picture.ScaleTop = static_cast<float>(cy + h / 2);
  picture.ScaleMode = 0;
}

double UnitsPerPixel(const platform::Surface& picture) {
  // A picture without height answers 0 instead of dividing by zero.
  return picture.PixelHeight() > 0 ? std::fabs(picture.ScaleHeight) / picture.PixelHeight() : 0.0;
}

namespace {
void Align(int alignment) {
  if (ActiveFormName == "frmCalculate") SheetAlignment(alignment);
}
}  // namespace

void AlignLeft() { Align(0); }
void AlignCenter() { Align(2); }
void AlignRight() { Align(1); }

// Neighbouring operators each bring their own blanks, so "2*(3" becomes " 2 *  ( 3 ", and empty
// text becomes two blanks.
std::string SpaceOperators(const std::string& text) {
  static const char* const ops[] = {"-", "+", "*", "/", "=", "^", "√", "π", "(", ")"};
  std::string out = " ";
  for (std::size_t i = 0; i < text.size();) {
    bool matched = false;
    for (const char* op : ops) {
      const std::string_view o(op);
      // Compares the operator's full byte length, since √ and π take several bytes; other text is
      // copied byte by byte.
      if (text.compare(i, o.size(), o) == 0) {
        out += " " + std::string(o) + " ";
        i += o.size();
        matched = true;
        break;
      }
    }
    if (!matched) out += text[i++];
  }
  return out + " ";
}

std::string StripBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

std::string TrimTrailingBlanks(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  // Text of blanks alone has no last character to keep and gives an empty string.
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string TrimLeadingBlanks(const std::string& text) {
  const std::size_t b = text.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : text.substr(b);
}

}  // namespace Module1
}  // namespace Kaltrin
