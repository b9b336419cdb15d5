// The per-user settings store of application QuendraCAD: one INI file shared
// by all programs, sections and keys compared without regard to case.
#pragma once

#include <QString>

#include <vector>

namespace platform {

// Path of the INI file: $XDG_CONFIG_HOME/QuendraCAD/QuendraCAD.ini
// (~/.config when the variable is unset). Read anew on every call so that a
// test or another program that changes the variable or the file is seen.
QString SettingsFilePath();

// A missing section or key reads as the empty string.
QString GetSetting(const QString& section, const QString& key);
// The numeric value of a setting as the system's readers take it: the
// leading number of the text, 0 when there is none.
double GetSettingNumber(const QString& section, const QString& key);
// True only for a Boolean text ("True", "-1", "1"); anything else is false.
bool GetSettingBool(const QString& section, const QString& key);

// Writes one key under a lock; other programs see it on their next read.
bool SaveSetting(const QString& section, const QString& key, const QString& value);
bool DeleteSetting(const QString& section, const QString& key);

// Several keys written at once: one lock and one rewrite of the file (none
// when every value is already there).
struct SettingWrite {
  QString section;
  QString key;
  QString value;
};
bool SaveSettings(const std::vector<SettingWrite>& writes);

// The numeric value of a text the way the programs convert settings.
double TextToNumber(const QString& text);
// "True"/"False" and -1/1 count as Boolean texts; nullopt-like: ok false otherwise.
bool TextToBool(const QString& text, bool* ok = nullptr);

}  // namespace platform
