// An enhanced metafile read and played onto a picture.
#include <QByteArray>

#include "fuzz_support.h"
#include "platform/metafile/emf_player.h"
#include "platform/metafile/emf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ProgramFolder();
  const QByteArray emf(reinterpret_cast<const char*>(data), qsizetype(size));
  if (metafile::ParseEmf(emf)) {
    metafile::FramePixels(emf);
    metafile::RenderEmf(emf, QSize(64, 48));
  }
  return 0;
}
