// The figure section of a structure file: the header and its records, each
// taken record written again.
#include "fuzz_support.h"
#include "kaltrin/store/figure_records.h"

namespace Kaltrin {
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto figure = Kaltrin::ParseFigure({reinterpret_cast<const char*>(data), size});
  if (figure)
    for (const Kaltrin::FigureRecord& r : figure->Records) Kaltrin::EncodeFigureRecord(r);
  return 0;
}
}  // namespace Kaltrin
