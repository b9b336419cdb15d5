// A Windows metafile converted to an enhanced one and played onto a picture.
#include <QByteArray>

#include "fuzz_support.h"
#include "platform/metafile/emf_player.h"
#include "platform/metafile/wmf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ProgramFolder();
  const QByteArray wmf(reinterpret_cast<const char*>(data), qsizetype(size));
  if (const auto emf = metafile::ConvertWmfToEmf(wmf, metafile::ReferenceDevice{}))
    metafile::RenderEmf(*emf, QSize(64, 48));
  return 0;
}
