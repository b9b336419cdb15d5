// The toolbar pictures, drawn by the program itself by picture key.
#pragma once

#include <QIcon>
#include <QString>

QIcon ToolbarIcon(const QString& pictureKey);
