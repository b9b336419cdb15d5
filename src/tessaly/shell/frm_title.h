// The title screen shown for two seconds at start.
#pragma once

#include <QDialog>
#include <QLabel>

#include "platform/clock.h"

namespace Tessaly {
class frmTITLE : public QDialog {
  Q_OBJECT
 public:
  explicit frmTITLE(QWidget* parent = nullptr);
  // Shows the window and waits, processing events, until its timer unloads it.
  void ShowModal();
  void Form_Load();
  void Timer1_Timer();
  bool Loaded() const { return loaded_; }

  QLabel* Image1;
  QLabel* lblVersion;
  platform::Timer Timer1{2000};

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool loaded_ = false;
};
}  // namespace Tessaly
