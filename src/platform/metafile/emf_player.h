// Plays an enhanced metafile onto a QPainter: its frame stretched onto a
// target rectangle, every record read with bounds checks.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>

class QPainter;

namespace metafile {

// False (nothing drawn) when the bytes are no sound enhanced metafile.
bool PlayEmf(QPainter& painter, const QByteArray& emf, const QRectF& target);

// The picture painted at the given size on a background colour.
QImage RenderEmf(const QByteArray& emf, QSize size, QColor background = Qt::white);

// The frame of the picture in pixels of its reference device; empty when
// the bytes are unsound.
QRectF FramePixels(const QByteArray& emf);

}  // namespace metafile
