// The as-built chart data file, decoded into the chart's arrays and, when
// taken, written out again from what was read.
#include "fuzz_support.h"
#include "tessaly/asbuilt/data_file.h"

namespace Tessaly {
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ProgramFolder();
  Dekigata::ChartData chart;
  Dekigata::DecodedChart decoded;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (Dekigata::DecodeDataFile(bytes, chart, decoded) == Dekigata::ReadResult::Read)
    Dekigata::EncodeDataFile(decoded.Header, chart, decoded.Counts);
  return 0;
}
}  // namespace Tessaly
