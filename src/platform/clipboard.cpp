/*
 * Puts enhanced-metafile bytes or images on the application's clipboard and reads them back.
 * Without a clipboard object, writes do nothing and reads return empty values.
 */
#include "platform/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::clipboard {

void SetPicture(const QByteArray& emf, const QImage& rendition) {
  QClipboard* cb = QGuiApplication::clipboard();
  if (!cb) return;
  // Never deleted here, because setMimeData takes ownership of the object.
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kEmfMime), emf);
  // A null rendition leaves the metafile as the only form on offer.
  if (!rendition.isNull()) {
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    rendition.save(&buf, "PNG");
    data->setData(QStringLiteral("image/png"), png);
    data->setImageData(rendition);
  }
  cb->clear();
  cb->setMimeData(data);
}

void SetBitmap(const QImage& image) {
  QClipboard* cb = QGuiApplication::clipboard();
  if (!cb) return;
  cb->clear();
  cb->setImage(image);
}

QByteArray Picture() {
  QClipboard* cb = QGuiApplication::clipboard();
  const QMimeData* d = cb ? cb->mimeData() : nullptr;
  return d ? d->data(QString::fromLatin1(kEmfMime)) : QByteArray();
}

QImage Bitmap() {
  QClipboard* cb = QGuiApplication::clipboard();
  return cb ? cb->image() : QImage();
}

}  // namespace platform::clipboard
