// The picture box's painting.
#include "platform/picture_box.h"

#include <QPainter>

namespace platform {

// Keeps a widget and its Surface at one fixed size, so painting copies the surface's image
// unscaled from the top left corner.
PictureBox::PictureBox(int width, int height, QWidget* parent)
    : QWidget(parent), surface_(std::make_unique<Surface>(width, height)) {
  setFixedSize(width, height);
  surface_->BackColor = MakeRgb(255, 255, 255);
  surface_->Cls();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, surface_->Screen());
}

}  // namespace platform
