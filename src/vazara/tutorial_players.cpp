#include "vazara/tutorial_players.h"

#include <QStringList>

namespace Vazara {
QString PlayerFileName(const QString& code, int number) {
  static const QStringList menuCodes = {"F", "E", "V", "I", "T", "S", "D", "M", "H"};
  // At least so many digits: a larger number keeps all of its own.
  auto digits = [number](int width) { return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0')); };
  if (menuCodes.contains(code)) return "GU_" + code + digits(3) + ".exe";
  if (code == "TB") return "GU_TB" + digits(2) + ".exe";
  if (code == "MUS") return "GU_MUS.exe";
  return QString();
}
}  // namespace Vazara
