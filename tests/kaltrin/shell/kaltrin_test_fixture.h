// Kaltrin started on the virtual clock with a program folder and the kind
// folders under a drawing folder.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "common/app_path.h"
#include "kaltrin/shell/frm_main.h"
#include "kaltrin/shell/frm_select.h"
#include "kaltrin/shell/sheet_helpers.h"
#include "platform/single_instance.h"
#include "test_env.h"

namespace Kaltrin {
// Gives a test clean program state, a program folder and one drawing folder for each kind, and
// clears up after it. TearDown removes the windows and the instance lock, which outlive a test
// otherwise, and turns unexpected or unanswered boxes into failures.
class KaltrinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Module1::ResetProgramState();
    AppPath = env.appPath().toStdString();
    for (const char* k : KindFolderNames) QDir(env.root()).mkpath(QString("drawings/") + k);
    platform::SaveSetting("Settings", "DrawingPath", env.file("drawings/"));
  }
  void TearDown() override {
    // Tests create these windows without keeping or deleting them, so they are found by object
    // name.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmSelect" || w->objectName() == "frmHelp") delete w;
    delete MainForm;
    // The pointer is global; the next test may check that no main window exists.
    MainForm = nullptr;
    platform::ReleaseInstanceLock("Kaltrin");
    for (const QString& f : env.boxes->failures) ADD_FAILURE() << f.toStdString();
    for (const QString& f : env.dialogs->failures) ADD_FAILURE() << f.toStdString();
    EXPECT_TRUE(env.boxes->AllSeen());
  }
  QString kind(int k) const { return env.file("drawings/") + KindFolderNames[k]; }
  TestEnv env;
};
}  // namespace Kaltrin
