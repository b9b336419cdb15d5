#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform {

double ScreenDpi() {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (QScreen* s = app->primaryScreen()) return s->logicalDotsPerInch();
  return 96.0;
}

int TwipsToPx(double twips) { return static_cast<int>(std::lround(twips * ScreenDpi() / 1440.0)); }
double PxToTwips(int px) { return px * 1440.0 / ScreenDpi(); }

}  // namespace platform
