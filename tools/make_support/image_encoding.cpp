// Picture encoders of the generator: JPEG and 24-bit BMP through Qt's writers,
// ICO and CUR containers written from their published layout.
#include "support_files.h"

#include "common/binary_io.h"

#include <QBuffer>
#include <QImageWriter>

namespace make_support {
namespace {

QByteArray EncodeWithQt(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  if (!writer.write(image)) return QByteArray();
  return bytes;
}

// One image of an icon or cursor as a DIB: header with doubled height, 32-bit
// BGRA rows bottom-up, then the 1-bit AND mask (set where fully transparent).
std::string IconDib(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width();
  const int h = image.height();
  const int maskStride = ((w + 31) / 32) * 4;
  binio::Writer dib;
  dib.U32(40);
  dib.I32(w);
  dib.I32(2 * h);
  dib.U16(1);   // planes
  dib.U16(32);  // bits per pixel
  dib.U32(0);   // uncompressed
  dib.U32(static_cast<std::uint32_t>(w * h * 4 + maskStride * h));
  dib.I32(0);
  dib.I32(0);
  dib.U32(0);
  dib.U32(0);
  for (int y = h - 1; y >= 0; --y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) dib.U32(row[x]);  // ARGB32 is BGRA in memory order
  }
  for (int y = h - 1; y >= 0; --y) {
    std::string bits(static_cast<std::size_t>(maskStride), '\0');
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x)
      if (qAlpha(row[x]) == 0) bits[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    dib.Bytes(bits);
  }
  return dib.Take();
}

// ICONDIR, one ICONDIRENTRY per image, then the images. For a cursor (type 2)
// the entry's planes and bit-count words carry the hotspot.
QByteArray EncodeContainer(const std::vector<IconImage>& images, std::uint16_t type) {
  std::vector<std::string> dibs;
  for (const IconImage& i : images) {
    if (i.image.isNull() || i.image.width() > 256 || i.image.height() > 256) return QByteArray();
    dibs.push_back(IconDib(i.image));
  }
  binio::Writer out;
  out.U16(0);
  out.U16(type);
  out.U16(static_cast<std::uint16_t>(images.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t n = 0; n < images.size(); ++n) {
    const QImage& image = images[n].image;
    out.Bytes(std::string(1, static_cast<char>(image.width() & 0xFF)));  // 256 is stored as 0
    out.Bytes(std::string(1, static_cast<char>(image.height() & 0xFF)));
    out.Bytes(std::string(2, '\0'));  // no palette, reserved
    if (type == 2) {
      out.U16(static_cast<std::uint16_t>(images[n].hotspot.x()));
      out.U16(static_cast<std::uint16_t>(images[n].hotspot.y()));
    } else {
      out.U16(1);
      out.U16(32);
    }
    out.U32(static_cast<std::uint32_t>(dibs[n].size()));
    out.U32(offset);
    offset += static_cast<std::uint32_t>(dibs[n].size());
  }
  for (const std::string& d : dibs) out.Bytes(d);
  const std::string& data = out.data();
  return QByteArray(data.data(), static_cast<qsizetype>(data.size()));
}

}  // namespace

QByteArray EncodeJpeg(const QImage& image, int quality) {
  return EncodeWithQt(image.convertToFormat(QImage::Format_RGB32), "jpeg", quality);
}

QByteArray EncodeBmp24(const QImage& image) {
  // Qt writes an image without an alpha channel as 24 bits per pixel.
  return EncodeWithQt(image.convertToFormat(QImage::Format_RGB32), "bmp", -1);
}

QByteArray EncodePng(const QImage& image) { return EncodeWithQt(image, "png", -1); }

QByteArray EncodeIcon(const std::vector<IconImage>& images) { return EncodeContainer(images, 1); }

QByteArray EncodeCursor(const std::vector<IconImage>& images) { return EncodeContainer(images, 2); }

}  // namespace make_support
