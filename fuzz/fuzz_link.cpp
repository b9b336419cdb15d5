// What a peer sends on the link, in pieces of any size: both sides' line
// reader and message parsing. No line may outgrow the limit, and the reader
// refuses for good once one would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/link_messages.h"

using namespace platform::linkwire;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte sets the piece size, so lines are cut across reads.
  const std::size_t step = std::size_t(data[0]) * 97 + 1;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const std::size_t length = size - 1;
  LineReader reader;
  bool refused = false;
  for (std::size_t at = 0; at < length; at += step) {
    const std::size_t n = length - at < step ? length - at : step;
    std::vector<QByteArray> lines;
    const bool ok = reader.Feed(QByteArrayView(bytes + at, qsizetype(n)), lines);
    if (refused && (ok || !lines.empty())) std::abort();
    refused = !ok;
    for (const QByteArray& line : lines) {
      if (line.size() > MaxLineBytes || line.contains('\n')) std::abort();
      const ClientMessage m = ParseClientLine(line);
      if (m.kind == ClientMessage::None && !m.text.isEmpty()) std::abort();
      ParseServerLine(line);
    }
  }
  // Whatever a message carries comes back whole.
  const QString text = QString::fromUtf8(bytes, qsizetype(length));
  if (ParseClientLine(ExecuteLine(text)).text != text) std::abort();
  if (const auto d = ParseServerLine(DataLine(text, text)); !d || d->value != text) std::abort();
  return 0;
}
