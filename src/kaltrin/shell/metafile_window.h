// Kaltrin's hidden host window of the metafile drawing control: one control
// `Lumaret` laid over the sheet's first figure picture, recording the figure
// for the hand-back and for the workbook's picture.
#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

#include <memory>

#include "platform/com_dispatch.h"

namespace Kaltrin {
class frmWMF : public QWidget {
 public:
  ~frmWMF() override;

  // Loads the window (a loaded one is used as it is) with its control at
  // `place` (twips: the sheet's first picture). When the control cannot be
  // created the user is told in a box titled `title` and null is answered.
  static frmWMF* Load(const QString& title, const QRectF& place);

  platform::com::Dispatch* Lumaret() const { return lumaret_.get(); }
  void Place(const QRectF& twips);
  // The window goes once the current event is over (the control's Click
  // unloads it from inside its own handler).
  void Unload();

 private:
  explicit frmWMF(std::shared_ptr<platform::com::Dispatch> control);

  std::shared_ptr<platform::com::Dispatch> lumaret_;
  int clickCookie_ = 0;
  bool unloaded_ = false;
};

// The loaded host window; null while none is loaded.
extern frmWMF* WmfForm;
}  // namespace Kaltrin
