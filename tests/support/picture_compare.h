// Whole pictures against reference PNGs in tests/fixtures/pictures: figures
// pixel by pixel within a pixel's reach, texts by their ink and its centre,
// so that font rendering may differ a little but a lost, moved or
// recoloured figure or text does not pass. QUENDRA_UPDATE_PICTURES=1 writes
// the references instead.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace pictures {

// Largest channel difference of two colours.
inline int ColorDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

struct Tolerance {
  int reach = 1;          // pixels a figure may stray
  int colorDistance = 48;  // channel difference still the same colour
  int strayPixels = 6;     // pixels outside the texts allowed to have no match
  double textShift = 1.5;  // pixels the centre of a text's ink may move
  double textInk = 0.35;   // share by which a text's ink may grow or shrink
};

struct Comparison {
  std::vector<std::string> faults;
  int strayPixels = 0;
  bool Same() const { return faults.empty(); }
};

namespace detail {

// True when the other picture has a pixel of about this colour near (x, y).
inline bool MatchedNear(const QImage& other, int x, int y, QRgb c, const Tolerance& t) {
  for (int dy = -t.reach; dy <= t.reach; ++dy)
    for (int dx = -t.reach; dx <= t.reach; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= other.width() || py >= other.height()) continue;
      if (ColorDistance(other.pixel(px, py), c) <= t.colorDistance) return true;
    }
  return false;
}

inline bool InAny(const std::vector<QRect>& rects, int x, int y) {
  return std::any_of(rects.begin(), rects.end(), [&](const QRect& r) { return r.contains(x, y); });
}

struct Ink {
  int count = 0;
  double cx = 0, cy = 0;
  double r = 0, g = 0, b = 0;  // mean colour
  QRgb Mean() const { return qRgb(int(r + 0.5), int(g + 0.5), int(b + 0.5)); }
};

// The pixels of a rectangle that differ from the background, and their centre.
inline Ink InkOf(const QImage& img, const QRect& r, QRgb background, int distance) {
  Ink ink;
  const QRect box = r.intersected(img.rect());
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (const QRgb p = img.pixel(x, y); ColorDistance(p, background) > distance) {
        ++ink.count;
        ink.cx += x, ink.cy += y;
        ink.r += qRed(p), ink.g += qGreen(p), ink.b += qBlue(p);
      }
  if (ink.count > 0) {
    ink.cx /= ink.count, ink.cy /= ink.count;
    ink.r /= ink.count, ink.g /= ink.count, ink.b /= ink.count;
  }
  return ink;
}

}  // namespace detail

// Figures outside the text rectangles: each pixel must find one of about
// its colour within reach in the other picture, both ways. Inside each
// text rectangle: about as much ink as the reference, centred where it is.
inline Comparison Compare(const QImage& actualIn, const QImage& referenceIn, const std::vector<QRect>& texts,
                          QRgb background, const Tolerance& t = {}) {
  Comparison c;
  const QImage actual = actualIn.convertToFormat(QImage::Format_RGB32);
  const QImage reference = referenceIn.convertToFormat(QImage::Format_RGB32);
  if (actual.size() != reference.size()) {
    c.faults.push_back("size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) +
                       " against " + std::to_string(reference.width()) + "x" + std::to_string(reference.height()));
    return c;
  }
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x) {
      if (detail::InAny(texts, x, y)) continue;
      if (!detail::MatchedNear(reference, x, y, actual.pixel(x, y), t) ||
          !detail::MatchedNear(actual, x, y, reference.pixel(x, y), t))
        ++c.strayPixels;
    }
  if (c.strayPixels > t.strayPixels) c.faults.push_back(std::to_string(c.strayPixels) + " figure pixels differ");
  for (const QRect& r : texts) {
    const detail::Ink a = detail::InkOf(actual, r, background, t.colorDistance);
    const detail::Ink e = detail::InkOf(reference, r, background, t.colorDistance);
    const std::string where = "text at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + ": ";
    if (e.count == 0) {
      if (a.count > 0) c.faults.push_back(where + "ink where the reference has none");
      continue;
    }
    if (std::abs(a.count - e.count) > t.textInk * e.count) {
      c.faults.push_back(where + std::to_string(a.count) + " ink pixels against " + std::to_string(e.count));
      continue;
    }
    if (std::hypot(a.cx - e.cx, a.cy - e.cy) > t.textShift) c.faults.push_back(where + "its ink has moved");
    if (ColorDistance(a.Mean(), e.Mean()) > t.colorDistance) c.faults.push_back(where + "another colour");
  }
  return c;
}

inline QString ReferencePath(const QString& name) {
  return QStringLiteral(QUENDRA_FIXTURES) + "/pictures/" + name + ".png";
}

inline bool Updating() {
  const char* v = std::getenv("QUENDRA_UPDATE_PICTURES");
  return v && std::string(v) == "1";
}

// Compares with the named reference, or writes it when asked to.
inline void ExpectPicture(const QImage& actual, const QString& name, const std::vector<QRect>& texts,
                          QRgb background, const Tolerance& t = {}) {
  const QString path = ReferencePath(name);
  if (Updating()) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(actual.convertToFormat(QImage::Format_RGB32).save(path, "PNG")) << path.toStdString();
    return;
  }
  const QImage reference(path);
  ASSERT_FALSE(reference.isNull()) << "no reference picture " << path.toStdString()
                                   << " (QUENDRA_UPDATE_PICTURES=1 writes it)";
  const Comparison c = Compare(actual, reference, texts, background, t);
  if (c.Same()) return;
  std::string all;
  for (const std::string& f : c.faults) all += f + "\n";
  // The picture drawn goes beside the temporary files, to be looked at.
  const QString drawn = QDir::temp().filePath(name + ".actual.png");
  actual.save(drawn, "PNG");
  ADD_FAILURE() << name.toStdString() << " (drawn: " << drawn.toStdString() << "):\n" << all;
}

}  // namespace pictures
