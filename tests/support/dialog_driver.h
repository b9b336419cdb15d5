// Driving the editor's dialogs in tests: a window made active so that the
// focus moves as the user's would, modal windows reached inside their wait,
// and the settings file read as "Section/Key" pairs to see what was written.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/clock.h"
#include "platform/settings.h"

namespace dialogs_test {

// Shows the window and makes it the active one.
inline void Activate(QWidget* w) {
  w->show();
  QApplication::setActiveWindow(w);
}

// Runs `act` once, as soon as a wait pumps the virtual clock.
inline void AtNextPump(platform::VirtualClock& clock, std::function<void()> act) {
  auto id = std::make_shared<int>(0);
  *id = clock.StartTimer(1, [&clock, id, act] {
    clock.StopTimer(*id);
    act();
  });
}

// Runs `act` on the visible top-level window of that name as soon as a
// modal wait pumps the virtual clock; fails the test when there is none.
inline void WhenShown(platform::VirtualClock& clock, const QString& name, std::function<void(QWidget*)> act) {
  AtNextPump(clock, [name, act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == name && w->isVisible()) {
        Activate(w);
        act(w);
        return;
      }
    }
    ADD_FAILURE() << "no window " << name.toStdString() << " was shown";
  });
}

// Every setting as "Section/Key" -> value.
inline std::map<QString, QString> AllSettings() {
  std::map<QString, QString> out;
  QFile f(platform::SettingsFilePath());
  if (!f.open(QIODevice::ReadOnly)) return out;
  QString section;
  for (QString line : QString::fromUtf8(f.readAll()).split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.startsWith('[') && line.endsWith(']')) section = line.mid(1, line.size() - 2);
    else if (const int eq = line.indexOf('='); eq > 0) out[section + "/" + line.left(eq)] = line.mid(eq + 1);
  }
  return out;
}

// The keys whose value differs from the snapshot, new ones included.
inline std::set<QString> ChangedSince(const std::map<QString, QString>& before) {
  std::set<QString> changed;
  for (const auto& [key, value] : AllSettings()) {
    auto it = before.find(key);
    if (it == before.end() || it->second != value) changed.insert(key);
  }
  return changed;
}

}  // namespace dialogs_test
