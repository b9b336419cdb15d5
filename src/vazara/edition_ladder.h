// The edition the launcher shows: chosen from the title pictures present in
// the program folder's Support folder, with the window icon that goes with it.
#pragma once

#include <QString>

#include <string>

namespace Vazara {
// The program-wide edition name (caption and message titles).
extern std::string EditionName;

struct EditionChoice {
  QString name;
  // The title picture that chose it; empty when none is present.
  QString picture;
  // Relative to the program folder; empty: the window keeps its own icon.
  QString icon;
};

// Each title picture present, tested in the ladder's order, replaces the
// choice before it; "QuendraCAD" with its logo when none is present.
EditionChoice ChooseEdition(const QString& appPath);
}  // namespace Vazara
