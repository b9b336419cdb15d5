// Metafile bytes for the picture tests: a red rectangle over a frame of
// the given size in 0.01 mm, recorded by our own metafile writer.
#pragma once

#include <QByteArray>

#include <string>

#include "platform/metafile/emf_writer.h"

inline std::string RedRectangleEmf(int widthHmm, int heightHmm) {
  using namespace metafile;
  ReferenceDevice device;
  EmfWriter w(RectL{0, 0, widthHmm, heightHmm}, device, "test");
  const int px = widthHmm * 96 / 2540, py = heightHmm * 96 / 2540;
  w.SelectObject(w.CreateBrush(Gdi::BsSolid, 0x0000FF, 0));
  w.SelectObject(w.CreatePen(Gdi::PsSolid, 1, 0x0000FF));
  w.Rectangle(RectL{0, 0, px, py});
  const QByteArray bytes = w.Finish();
  return std::string(bytes.constData(), size_t(bytes.size()));
}
