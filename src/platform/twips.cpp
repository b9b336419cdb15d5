#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

double ScreenDpi() {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (QScreen* s = app->primaryScreen()) return s->logicalDotsPerInch();
  return 96.0;
}

int TwipsToPx(double twips) {
  // Held within int's range: stored positions are whatever a settings file says.
  const double px = std::round(twips * ScreenDpi() / 1440.0);
  if (std::isnan(px)) return 0;
  return static_cast<int>(std::clamp(px, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}
double PxToTwips(int px) { return px * 1440.0 / ScreenDpi(); }

}  // namespace platform
