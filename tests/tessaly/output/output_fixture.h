// Every output target of the editor off screen: four image surfaces for the
// canvas, preview, sketch and printer (one unit a pixel, y upward), the
// recording control for the metafile and the DXF text of the writers.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "common/app_path.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/dxf_entity_writer.h"
#include "tessaly/output/output_targets.h"
#include "recording_dispatch.h"
#include "platform/surface.h"
#include "test_env.h"

namespace Tessaly {
class OutputTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kGreen = 0x00FF00;

  void SetUp() override {
    Cad::ResetStore();
    Cad::ResetEngineState();
    Cad::ResetOutputTargets();
    AppPath = env.appPath().toStdString();
    CNV::DxfOutput.clear();
    CNV::LayerName = "0";
    CNV::ColorNumber = 7;
    // The palette of a black canvas.
    Cad::Palette.Colors = {0,        0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0,
                           0x8000C0, 0x4080C0, 0x0080FF, 0x80C080, 0xFF8000, 0xFF4080, 0xC0C0C0, 0x808080};
    for (platform::Surface* s : {&canvas, &preview, &sketch, &printer}) s->Scale(0, 300, 400, 0);
    canvas.BackColor = kBlack;
    canvas.Cls();
    printer.BackColor = 0x808080;
    printer.Cls();
    Cad::SetTargetSurface(1, &canvas);
    Cad::SetTargetSurface(2, &preview);
    Cad::SetTargetSurface(3, &sketch);
    Cad::SetTargetSurface(7, &printer);
    Cad::SetMetafileControl(control.get());
    Cad::View.UnitsPerPixel = Cad::View.PreviewUnitsPerPixel = Cad::SketchUnitsPerPixel = 1;
  }
  void TearDown() override { Cad::ResetOutputTargets(); }

  platform::Surface* SurfaceOf(i16 target) {
    switch (target) {
      case 1: return &canvas;
      case 2: return &preview;
      case 3: return &sketch;
      case 7: return &printer;
      default: return nullptr;
    }
  }

  // The float arguments of each call of one control member, in order.
  std::vector<std::vector<float>> ArgsOf(int dispid) const {
    std::vector<std::vector<float>> out;
    for (const DispatchCall& c : control->callsOf(dispid)) {
      std::vector<float> a;
      for (const auto& v : c.args) a.push_back(v.toSingle());
      out.push_back(a);
    }
    return out;
  }
  // The member names of the recorded calls, for order checks.
  std::vector<int> DispIds() const {
    std::vector<int> ids;
    for (const DispatchCall& c : control->calls()) ids.push_back(c.dispid);
    return ids;
  }
  int Count(const std::string& needle) const {
    int n = 0;
    for (std::size_t p = CNV::DxfOutput.find(needle); p != std::string::npos; p = CNV::DxfOutput.find(needle, p + 1))
      ++n;
    return n;
  }

  TestEnv env;
  platform::Surface canvas{400, 300}, preview{400, 300}, sketch{400, 300}, printer{400, 300};
  std::shared_ptr<RecordingDispatch> control = std::make_shared<RecordingDispatch>();
};

inline int InkCount(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}
}  // namespace Tessaly
