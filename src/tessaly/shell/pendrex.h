// The editor's start-up.
#pragma once

#include <QString>
#include <QStringList>

#include "common/hook.h"

namespace Tessaly {
namespace Pendrex {

// The drawing file named by the program's arguments: the first argument,
// its enclosing quotes removed, when it ends in ".kzc" in any case; empty otherwise.
QString CommandLineDrawing(const QStringList& arguments);

// The application's names, translations, number formats and message boxes,
// set before the editor starts.
void PrepareApplication();

// Starts the editor; false when it must end at once (a copy already runs).
bool Main(const QStringList& arguments);

// The tool launchers: they name the tool in ActiveToolName, show it and
// return when it has gone, or at once while a launcher already waits.
void ShowDevelopmentTool();
void ShowAsBuiltTool();
// Shows the as-built tool modally; installed with the main window's
// commands. Without it the as-built launcher opens nothing.
extern hooks::Hook<void()> ShowAsBuiltWindow;

}  // namespace Pendrex
}  // namespace Tessaly
