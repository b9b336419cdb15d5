// What the start-up installs for the layers below the windows: every hook,
// and the layer list as a view of the layer table.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/hook.h"
#include "editor_fixture.h"
#include "tessaly/store/layer_table.h"

namespace Tessaly {
namespace {

TEST(StartupHooks, EveryHookIsInstalledOnceTheMainWindowExists) {
  hooks::UninstallAll();
  const std::vector<std::string> before = hooks::MissingHooks();
  for (const char* name : {"Cad::NumericInputWindow", "Cad::ShowNewTextBar", "OpenChosenDrawing",
                           "Pendrex::ShowAsBuiltWindow", "ShowConvertedDrawing", "ShowOptionsDialog"})
    EXPECT_NE(std::find(before.begin(), before.end(), name), before.end()) << name;

  TestEnv env;
  Cad::ResetStore();
  Cad::ResetEngineState();
  ASSERT_TRUE(Pendrex::Main({}));
  EXPECT_EQ(hooks::MissingHooks(), std::vector<std::string>{});
  delete MainForm;
  MainForm = nullptr;
  platform::ReleaseInstanceLock("Tessaly");
}

using LayerListView = EditorTest;

TEST_F(LayerListView, TheListShowsTheTableAndTellsItTheUsersChoice) {
  platform::ComboBox* list = MainForm->cmbLayer;
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(Cad::DrawingLayers.Count(), 4);
  EXPECT_EQ(list->currentIndex(), 0);

  Cad::DrawingLayers.Activate(2);  // by the program
  EXPECT_EQ(list->currentText(), "構造物");

  list->setCurrentIndex(3);  // by the user
  emit list->activated(3);
  EXPECT_EQ(Cad::DrawingLayers.CurrentIndex(), 3);
  EXPECT_EQ(Cad::CurrentProperties().layer.name, "S-STR-TXT");

  ASSERT_TRUE(Cad::DrawingLayers.Append("注記"));
  EXPECT_EQ(list->count(), 5);
  EXPECT_EQ(list->itemText(4), "注記");
  EXPECT_EQ(list->currentIndex(), 3) << "an added layer is not made current";
}

}  // namespace
}  // namespace Tessaly
