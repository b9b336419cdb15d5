// The whole-picture comparison itself: what it lets pass and what it catches.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <functional>

#include "picture_compare.h"

namespace Tessaly {
namespace {

constexpr QRgb kWhite = 0xFFFFFF;
// Covers x from 150 to 209. The line ends at 120 and the circle at 90, so the word alone lies in
// it.
const QRect kTextBox(150, 40, 60, 30);

// A line, a circle and a word, with one detail open to change.
struct Scene {
  // The defaults are the reference picture; each case below changes one of them.
  int lineY = 100;
  QColor circle = Qt::red;
  bool withCircle = true;
  QString word = "ABC";
  int wordX = 160;
};

QImage Draw(const Scene& s) {
  QImage img(240, 160, QImage::Format_RGB32);
  img.fill(kWhite);
  QPainter p(&img);
  p.setPen(QPen(Qt::blue, 1));
  p.drawLine(20, s.lineY, 120, s.lineY);
  if (s.withCircle) {
    p.setPen(QPen(s.circle, 1));
    p.drawEllipse(QPoint(60, 50), 30, 30);
  }
  QFont f;
  // A size in pixels keeps the word the same height whatever the resolution of the image.
  f.setPixelSize(16);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(s.wordX, 62, s.word);
  return img;
}

TEST(PictureCompareTest, PassesNoiseAndCatchesLostMovedOrRecolouredFigures) {
  const QImage reference = Draw({});
  const struct {
    const char* what;
    std::function<void(Scene&)> change;
    bool same;
  } cases[] = {
      {"the same", [](Scene&) {}, true},
      {"a figure a pixel off", [](Scene& s) { s.lineY += 1; }, true},
      {"a figure three pixels off", [](Scene& s) { s.lineY += 3; }, false},
      {"a figure lost", [](Scene& s) { s.withCircle = false; }, false},
      {"a figure recoloured", [](Scene& s) { s.circle = Qt::darkGreen; }, false},
      {"a text a pixel off", [](Scene& s) { s.wordX += 1; }, true},
      {"a text three pixels off", [](Scene& s) { s.wordX += 3; }, false},
      {"a text lost", [](Scene& s) { s.word.clear(); }, false},
  };
  for (const auto& c : cases) {
    // A fresh scene for each case, so that no change carries over into the next.
    Scene s;
    c.change(s);
    const pictures::Comparison r = pictures::Compare(Draw(s), reference, {kTextBox}, kWhite);
    // front() needs a non-empty list, hence the check before the first fault is added to the
    // message.
    EXPECT_EQ(r.Same(), c.same) << c.what << (r.faults.empty() ? "" : ": " + r.faults.front());
  }
  // Stray pixels of antialiasing are allowed up to a count.
  QImage noisy = reference;
  // Four grey pixels at y = 120, 122, 124 and 126, none touching another and all clear of the
  // figures and the text box.
  for (int k = 0; k < 4; ++k) noisy.setPixel(200, 120 + 2 * k, qRgb(90, 90, 90));
  EXPECT_TRUE(pictures::Compare(noisy, reference, {kTextBox}, kWhite).Same());
  // A picture of half the size, 120 by 80, must count as different.
  EXPECT_FALSE(pictures::Compare(reference.scaled(120, 80), reference, {}, kWhite).Same());
}

}  // namespace
}  // namespace Tessaly
