// What Kaltrin's start-up installs for the shell below the sheet window:
// every hook is set once the main window exists, and a call to one that
// is not is reported.
#include <gtest/gtest.h>

#include <QPushButton>

#include <algorithm>

#include "../shell/kaltrin_test_fixture.h"
#include "common/hook.h"
#include "kaltrin/sheet/program_start.h"

namespace Kaltrin {
namespace {

using StartupHooks = KaltrinTest;

TEST_F(StartupHooks, EveryHookIsInstalledOnceTheMainWindowExists) {
  hooks::UninstallAll();
  const std::vector<std::string> before = hooks::MissingHooks();
  for (const char* name : {"Kaltrin::frmMain::ShowSheetWindow", "Kaltrin::frmMain::CloseSheetWindow",
                           "Kaltrin::frmMain::PressSheetButton", "Kaltrin::frmHelp::SheetWindow",
                           "Kaltrin::Module1::SheetAlignment"})
    EXPECT_NE(std::find(before.begin(), before.end(), name), before.end()) << name;

  std::vector<std::string> reported;
  hooks::SetMissingHookReporter([&](const char* name) { reported.emplace_back(name); });
  Module1::ActiveFormName = "frmCalculate";
  Module1::AlignRight();
  Module1::ActiveFormName.clear();
  hooks::SetMissingHookReporter(nullptr);
  EXPECT_EQ(reported, std::vector<std::string>{"Kaltrin::Module1::SheetAlignment"});

  platform::SaveSetting("Settings", "AppRun", "Kaltrin");
  ASSERT_TRUE(StartProgram());
  ASSERT_TRUE(MainForm);
  EXPECT_EQ(hooks::MissingHooks(), std::vector<std::string>{});
  SelectForm->cmdCancel->click();
}

}  // namespace
}  // namespace Kaltrin
