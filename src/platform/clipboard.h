// The clipboard service: pictures as enhanced-metafile bytes (MIME
// "image/x-emf") with a PNG rendition for other programs, and bitmaps.
#pragma once

#include <QByteArray>
#include <QImage>

namespace platform::clipboard {

inline constexpr const char* kEmfMime = "image/x-emf";

// Empties the clipboard and puts the picture on it; the rendition goes on as
// PNG and as an image beside the metafile.
void SetPicture(const QByteArray& emf, const QImage& rendition);
// Empties the clipboard and puts a bitmap on it.
void SetBitmap(const QImage& image);
// Empty when the clipboard holds no picture or no bitmap.
QByteArray Picture();
QImage Bitmap();

}  // namespace platform::clipboard
