// The toolbar pictures, drawn by the program itself by picture key.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace Tessaly {
QIcon ToolbarIcon(const QString& pictureKey);
// Every key that has a picture of its own (the build lays them into Support).
QStringList ToolbarPictureKeys();
}  // namespace Tessaly
