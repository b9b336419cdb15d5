// What the as-built window's files share: its colours, settings access and
// list texts.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QString>

#include <string>
#include <vector>

#include "platform/settings.h"

namespace Tessaly {
namespace deki {

inline const QColor CurrentRow(255, 255, 192);
inline const QColor CurrentHeader(112, 176, 211);
inline const QColor CurrentCaption(128, 255, 255);

// Designed column widths in twips, kept until a width setting replaces them:
// a spec grid's five columns, the station grid's first five.
inline constexpr int SpecDesignWidths[5] = {540, 2100, 1020, 1020, 720};
inline constexpr int StationDesignWidths[5] = {540, 1500, 1100, 1100, 900};

inline QString Setting(const QString& key) { return platform::GetSetting("Dekigata", key); }
inline void Save(const QString& key, const QString& value) { platform::SaveSetting("Dekigata", key, value); }

inline QString Utf(const std::string& s) { return QString::fromStdString(s); }
inline std::string Std(const QString& s) { return s.toStdString(); }

// The items of a list, in list order.
inline std::vector<std::string> Items(const QComboBox* c) {
  std::vector<std::string> out;
  for (int k = 0; k < c->count(); ++k) out.push_back(Std(c->itemText(k)));
  return out;
}

}  // namespace deki
}  // namespace Tessaly
