// The status bar's value read-outs (X, Y, angle, length): wide enough for the
// longest coordinate a drawing holds, and a value longer still is drawn
// smaller rather than cut, so its first digit always shows.
#pragma once

#include <QFont>
#include <QLabel>

namespace Tessaly {
class ReadoutLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // The width, frame included, that shows the longest value at the label's size.
  static int WidthForLongestValue(const QFont& font);
  // The font the value is drawn in: the label's own, or a smaller one that fits.
  QFont FittedFont() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
};
}  // namespace Tessaly
