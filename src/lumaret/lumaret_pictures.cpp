// Showing and playing the control's picture, the clipboard, and its
// enhanced-metafile, metafile and bitmap files.
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "platform/atomic_file.h"
#include "platform/clipboard.h"
#include "platform/metafile/emf_player.h"
#include "platform/metafile/emf_reader.h"
#include "lumaret/lumaret_control.h"
#include "lumaret/lumaret_errors.h"
#include "platform/metafile/wmf_reader.h"

namespace lumaret {

using namespace platform::com;

namespace {

// Whole files are written to a temporary file beside the target and renamed
// over it, so a failed write leaves the old file as it was.
Error WriteWhole(const QString& fileName, const std::function<bool(QIODevice&)>& write) {
  // The content is built in memory first, so a failed encoding never reaches the disk; an empty
  // name, a failed encoding and a failed replacement all give the same file access error.
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  if (fileName.isEmpty() || !write(out) ||
      !platform::WriteFileAtomic(fileName, out.data()))
    return FileAccess(fileName);
  return {};
}

}  // namespace

// Renders through PaintPicture into an off-screen image for the clipboard and the bitmap file.
// Each side is at least one pixel, so a 0 by 40 client area gives a 1 by 40 image that a painter
// can open.
QImage Lumaret::PictureImage(QSize size) const {
  QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  QPainter p(&img);
  PaintPicture(p, img.rect());
  return img;
}

// playRect_ holds left, top, right and bottom. Equal left and right edges count as no rectangle,
// and then nothing is drawn.
void Lumaret::Play(const Variant& target) {
  QPainter* painter = PainterOf(target);
  if (picture_.isEmpty() || playRect_[0] == playRect_[2] || !painter) return;
  metafile::PlayEmf(*painter, picture_,
                    QRectF(QPointF(playRect_[0], playRect_[1]), QPointF(playRect_[2], playRect_[3])));
}

void Lumaret::PlayGetRect(const Variant& window) {
  if (QWidget* w = WindowOf(window)) {
    playRect_[0] = 0, playRect_[1] = 0, playRect_[2] = w->width(), playRect_[3] = w->height();
  }
}

void Lumaret::Copy() {
  if (picture_.isEmpty()) return;
  platform::clipboard::SetPicture(picture_, PictureImage(ClientSize()));
}

void Lumaret::CopyBitmap() {
  if (picture_.isEmpty()) return;
  platform::clipboard::SetBitmap(PictureImage(ClientSize()));
}

// An empty picture reports success and leaves the file untouched; a short write counts as a
// failure.
Error Lumaret::SaveFile(const QString& fileName) {
  if (picture_.isEmpty()) return {};
  return WriteWhole(fileName, [this](QIODevice& d) { return d.write(picture_) == picture_.size(); });
}

Error Lumaret::SaveBitmap(const QString& fileName) {
  if (picture_.isEmpty()) return {};
  const QImage img = PictureImage(ClientSize());
  return WriteWhole(fileName, [&img](QIODevice& d) { return img.save(&d, "BMP"); });
}

Error Lumaret::LoadFile(const QString& fileName) {
  // A load during a recording is ignored without an error.
  if (recording_) return {};
  // The old picture goes before any check, so every load that fails past this point leaves the
  // control empty, and the repaint shows that.
  picture_.clear();
  if (window_) window_->update();
  QFile in(fileName);
  if (fileName.isEmpty() || !in.exists())
    return {ErrorNumber::FileNotFound, QStringLiteral("File not found: ") + fileName};
  // Checked before reading, so an oversized file is not pulled into memory.
  if (in.size() > qint64(metafile::kMaxMetafileBytes))
    return {ErrorNumber::InvalidPicture, QStringLiteral("Invalid picture")};
  if (!in.open(QIODevice::ReadOnly)) return FileAccess(fileName);
  const QByteArray bytes = in.readAll();
  QString why;
  if (metafile::LooksLikeEmf(bytes)) {
    if (!metafile::ParseEmf(bytes, &why)) return {ErrorNumber::InvalidPicture, QStringLiteral("Invalid picture: ") + why};
    picture_ = bytes;
  } else if (metafile::LooksLikeWmf(bytes)) {
    // A Windows metafile is converted once here, so picture_ gets enhanced-metafile bytes
    // whichever of the two formats was loaded.
    auto emf = metafile::ConvertWmfToEmf(bytes, metafile::ScreenReferenceDevice(), &why);
    if (!emf) return {ErrorNumber::InvalidPicture, QStringLiteral("Invalid picture: ") + why};
    picture_ = *emf;
  } else {
    // A bitmap or an icon is a picture, but of the wrong type.
    QImageReader reader(fileName);
    if (reader.canRead()) return {ErrorNumber::InvalidPictureType, QStringLiteral("Invalid picture type")};
    return {ErrorNumber::InvalidPicture, QStringLiteral("Invalid picture")};
  }
  if (window_) window_->update();
  return {};
}

Error Lumaret::DrawPicture(const Variant& picture, float x1, float y1, float x2, float y2, const Variant& rop,
                           const Variant& stretchMode) {
  if (!recording_) return {};
  metafile::RectL dest;
  // All four coordinates are converted before the picture is looked at, so a bad one is reported
  // even when no picture was passed.
  if (Error e = PixelsFromX(x1, &dest.left)) return e;
  if (Error e = PixelsFromY(y1, &dest.top)) return e;
  if (Error e = PixelsFromX(x2, &dest.right)) return e;
  if (Error e = PixelsFromY(y2, &dest.bottom)) return e;
  Picture* pic = Query<Picture>(picture.toObject().get());
  if (!pic) return {};
  // Corners may come in reverse order: from x 50 to 10 gives a width of 40, while dest keeps the
  // order. A zero extent becomes one pixel.
  const QSize size(std::max(1, std::abs(dest.right - dest.left)), std::max(1, std::abs(dest.bottom - dest.top)));
  switch (pic->type()) {
    case Picture::EnhMetafile:
    case Picture::Metafile: {
      // A metafile goes in as an image of its destination size.
      QByteArray emf = pic->bytes();
      if (pic->type() == Picture::Metafile) {
        auto converted = metafile::ConvertWmfToEmf(emf, metafile::ScreenReferenceDevice());
        if (!converted) return {};
        emf = *converted;
      }
      // Bytes that don't parse end the call without an error and without adding to the recording.
      if (!metafile::ParseEmf(emf)) return {};
      QImage img(size, QImage::Format_RGB32);
      img.fill(Qt::white);
      {
        QPainter p(&img);
        metafile::PlayEmf(p, emf, QRectF(QPointF(0, 0), QSizeF(size)));
      }
      // For metafiles rop and stretchMode have no effect; the copy mode is fixed.
      recording_->StretchDIBits(dest, img, metafile::Gdi::SrcCopy);
      break;
    }
    case Picture::Bitmap: {
      // The mode must be recorded ahead of the bitmap it is to affect; a missing or zero argument
      // records none.
      if (!stretchMode.isEmpty() && stretchMode.toInt() != 0)
        recording_->SetStretchBltMode(static_cast<std::uint32_t>(stretchMode.toInt()));
      const std::uint32_t code = rop.isEmpty() ? metafile::Gdi::SrcCopy : static_cast<std::uint32_t>(rop.toInt());
      recording_->StretchDIBits(dest, pic->image(), code);
      break;
    }
    default: break;
  }
  return {};
}

}  // namespace lumaret
