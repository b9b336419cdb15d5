// Kaltrin's DXF import: the sections read into figure records, and the
// whole conversion into a new structure file.
#include <QFile>

#include "common/dxf_shared.h"
#include "fuzz_support.h"
#include "kaltrin/store/dxf_figure.h"

namespace Kaltrin {
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CNV::DxfInput in(bytes);
  std::vector<Kaltrin::FigureRecord> records;
  CNV::ResetExtent();
  CNV::ReadDxfSections(in, records);
  const std::string dxf = fuzz::WriteFile("Dxf/In.dxf", bytes);
  const std::string figure = fuzz::ProgramFolder() + "Temp/Figure.dat";
  QFile::remove(QString::fromStdString(figure));
  CNV::ConvertDxfToFigure(dxf, figure);
  return 0;
}
}  // namespace Kaltrin
