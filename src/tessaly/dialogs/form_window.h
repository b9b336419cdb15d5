// A window of the editor on a plain widget, so that Enter and Esc do only
// what its boxes say: the setup on its first paint, its close box and its
// unload.
#pragma once

#include <QCloseEvent>
#include <QWidget>

namespace Tessaly {
class FormWindow : public QWidget {
 public:
  using QWidget::QWidget;
  // Runs on every showing and paint; the window does its setup once per
  // showing (its flag is cleared by its unload).
  virtual void Form_Paint() = 0;
  // The window's close box.
  virtual void CloseBox() = 0;
  // What the window writes and gives back when it goes.
  virtual void Form_Unload() = 0;
  // Form_Unload once, then the window goes (which ends a modal wait on it).
  void Unload() {
    if (!unloaded_) {
      unloaded_ = true;
      Form_Unload();
    }
    hide();
    deleteLater();
  }
  bool Unloaded() const { return unloaded_; }

 protected:
  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    Form_Paint();
  }
  void paintEvent(QPaintEvent* e) override {
    QWidget::paintEvent(e);
    Form_Paint();
  }
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    CloseBox();
  }

 private:
  bool unloaded_ = false;
};
}  // namespace Tessaly
