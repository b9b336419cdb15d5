// The system's paths (AppPath + "Support\Title.jpg") as native paths.
#pragma once

#include <QString>

namespace platform {

// Backslashes to slashes, each existing component matched without regard to case.
QString ResolvePath(const QString& path);
bool FileExists(const QString& path);
bool DirExists(const QString& path);
// A program named the Windows way ("Kaltrin.exe", "Guidance\Vazara.exe")
// resolved to the installed executable ("kaltrin", "Guidance/vazara");
// empty when it is not installed.
QString ResolveProgram(const QString& path);

}  // namespace platform
