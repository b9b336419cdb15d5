// The editions the program can be installed as: names, pictures, help files.
#pragma once

#include <QFont>
#include <QString>

namespace Tessaly {
inline constexpr const char* kProgramVersion = "3.70";

struct Edition {
  const char* name;
  const char* titlePicture;  // tested at start, in table order
  const char* helpFile;
  const char* logo;          // in Support, "" for none
};

// In the order the start-up tests the title pictures.
const Edition* Editions(int* count);
const Edition* FindEdition(const QString& name);

// The edition chosen from the title pictures present under the program
// folder: the last one present in table order wins; "Tessaly" with none.
QString ChooseEdition(const QString& appPath);

// The system's dialog font ("ＭＳ Ｐゴシック") with a Japanese fallback.
QFont EditionFont(double points, bool bold);
}  // namespace Tessaly
