// The editor started on the virtual clock with a small program folder: the
// main window loaded and shown, ready for a drawing.
#pragma once

#include <gtest/gtest.h>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "common/cp932.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/module1.h"
#include "tessaly/shell/pendrex.h"
#include "platform/single_instance.h"
#include "test_env.h"

namespace Tessaly {
// Starts the editor anew for each test and takes it down again. SetUp resets the global store
// first, then writes the layer file and settings, because Pendrex::Main runs on what is there at
// startup. TearDown also reports the failures that the environment's boxes and dialogs gathered
// during the test.
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Cad::ResetStore();
    Cad::ResetEngineState();
    std::string layers;
    for (const char* l : {"0", "D-BGD", "構造物", "S-STR-TXT"}) layers += cp932::FromUtf8(l) + "\r\n";
    env.writeFile("Templates/Layer.txt", QByteArray::fromStdString(layers));
    platform::SaveSetting("Color", "BackColor", "White");
    platform::SaveSetting("Scale", "PaperSize", "3");  // A3
    platform::SaveSetting("Scale", "Scale", "5");      // 1/100
    ASSERT_TRUE(Pendrex::Main({}));
    MainForm->resize(1280, 900);
  }
  void TearDown() override {
    if (DrawForm) {
      // Cleared first, so that closing finds no unsaved changes in the drawing.
      Cad::Modified = 0;
      DrawForm->CloseDrawing();
    }
    delete MainForm;
    // The pointer is global and outlives the test, so it must not keep the deleted window's
    // address.
    MainForm = nullptr;
    platform::ReleaseInstanceLock("Tessaly");
    for (const QString& f : env.boxes->failures) ADD_FAILURE() << f.toStdString();
    for (const QString& f : env.dialogs->failures) ADD_FAILURE() << f.toStdString();
  }
  TestEnv env;
};
}  // namespace Tessaly
