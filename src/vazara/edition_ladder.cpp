/*
 * Chooses the edition's name, title picture and icon by testing which title pictures exist.
 */
#include "vazara/edition_ladder.h"

#include "platform/app_paths.h"

namespace Vazara {
std::string EditionName = "QuendraCAD";

EditionChoice ChooseEdition(const QString& appPath) {
  static const struct {
    const char* picture;
    const char* name;
    const char* icon;
  } ladder[] = {
      {"Support\\TitlePravik.jpg", "Pravik", "Support\\Pravik16.ico"},
      {"Support\\TitleSorrin.jpg", "Sorrin", ""},
      {"Support\\TitleKZ.jpg", "ZU-VIZ", "Support\\KZcad32.ico"},
      {"Support\\TitleMirrel.jpg", "Mirrel", "Support\\Mirrel32.ico"},
      {"Support\\Title.jpg", "QuendraCAD", "Support\\Logo16.ico"},
      {"Support\\Title_Tessaly.jpg", "Tessaly", "Support\\Tessaly_16.ico"},
  };
  EditionChoice choice{"QuendraCAD", "", "Support\\Logo16.ico"};
  // There is no break, so the last picture found wins. With the first two rows' pictures present,
  // the second row is taken whole, its empty icon included, and nothing of the first remains.
  for (const auto& step : ladder)
    if (platform::FileExists(appPath + QString::fromUtf8(step.picture)))
      choice = {QString::fromUtf8(step.name), QString::fromUtf8(step.picture), QString::fromUtf8(step.icon)};
  return choice;
}
}  // namespace Vazara
