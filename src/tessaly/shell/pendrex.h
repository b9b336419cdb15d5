// The editor's start-up.
#pragma once

#include <QString>
#include <QStringList>

namespace Pendrex {

// The drawing file named by the program's arguments: the first argument,
// its enclosing quotes removed, when it ends in ".kzc" in any case; empty otherwise.
QString CommandLineDrawing(const QStringList& arguments);

// Starts the editor; false when it must end at once (a copy already runs).
bool Main(const QStringList& arguments);

}  // namespace Pendrex
