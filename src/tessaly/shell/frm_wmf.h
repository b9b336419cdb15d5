// The hidden host window of the metafile drawing control: one control
// `Lumaret`, sized by the purpose of the recording (Cad::WmfMode) and
// reached by the output routines as targets 5 and 6 while it is loaded.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "platform/com_dispatch.h"

namespace Tessaly {
class frmWMF : public QWidget {
  Q_OBJECT
 public:
  ~frmWMF() override;

  // Loads the window for one recording: creates the control by its class
  // name, gives it its stored properties, sizes it by Cad::WmfMode and
  // registers it for targets 5 and 6. A window still loaded is unloaded
  // first. When the control cannot be created the user is told in a box
  // titled `title` and null is answered.
  static frmWMF* Load(const QString& title);

  platform::com::Dispatch* Lumaret() const { return lumaret_.get(); }
  // The control's own window on this one.
  QWidget* LumaretWindow() const;

  // Unregisters the control; the window goes once the current event is
  // over (the control's Click unloads it from inside its own handler).
  void Unload();

 private:
  explicit frmWMF(std::shared_ptr<platform::com::Dispatch> control);
  void Form_Load();
  void Lumaret_Click();

  std::shared_ptr<platform::com::Dispatch> lumaret_;
  int clickCookie_ = 0;
  bool unloaded_ = false;
};

// The loaded host window; null while none is loaded.
extern frmWMF* WmfForm;
}  // namespace Tessaly
