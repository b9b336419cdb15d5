// Window geometry in twips: 1440 twips per inch at the screen's logical DPI.
#pragma once

#include <QRect>

namespace platform {

double ScreenDpi();
int TwipsToPx(double twips);
double PxToTwips(int px);
inline QRect TwipsRect(double x, double y, double w, double h) {
  return QRect(TwipsToPx(x), TwipsToPx(y), TwipsToPx(w), TwipsToPx(h));
}

}  // namespace platform
