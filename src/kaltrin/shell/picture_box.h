// A picture box: a widget that shows a Surface, which the figure renderer
// draws into.
#pragma once

#include <QWidget>

#include <memory>

#include "platform/surface.h"

class PictureBox : public QWidget {
 public:
  PictureBox(int width, int height, QWidget* parent = nullptr);
  platform::Surface& surface() { return *surface_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::unique_ptr<platform::Surface> surface_;
};
