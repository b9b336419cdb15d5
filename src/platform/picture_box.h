// A picture box: a white widget that shows a Surface with a persistent
// image, drawn into by the programs' renderers.
#pragma once

#include <QWidget>

#include <memory>

#include "platform/surface.h"

namespace platform {

class PictureBox : public QWidget {
 public:
  PictureBox(int width, int height, QWidget* parent = nullptr);
  Surface& surface() { return *surface_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::unique_ptr<Surface> surface_;
};

}  // namespace platform
