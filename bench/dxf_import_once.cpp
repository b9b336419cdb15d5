// One DXF import in a process of its own, start-up and exit included: the
// whole-process side that dxf_import_bench times beside a whole ezdxf run.
//   dxf_import_once FILE.dxf   (exit 0 when the import took the file)
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/app_path.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/dxf_load.h"
#include "tessaly/store/dxf_scan.h"
#include "tessaly/store/layer_table.h"

int main(int argc, char** argv) {
  using namespace Tessaly;
  if (argc != 2) {
    std::fprintf(stderr, "usage: dxf_import_once FILE.dxf\n");
    return 2;
  }
  // Settings and scratch files in a folder of the run's own.
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1);
  AppPath = dir.path().toStdString() + "/";
  std::filesystem::create_directories(AppPath + "Temp");
  const std::string scan = AppPath + "Temp\\Dxf.dat";
  Tessaly::Cad::EntityCount = Tessaly::Cad::TextCount = 0;
  Tessaly::Cad::DrawingLayers.Reset({"0"});
  Tessaly::Cad::Layers[1].Name = "0";
  return Tessaly::CNV::ScanDxf(argv[1], scan) && Tessaly::CNV::LoadDxfData(scan) ? 0 : 1;
}
