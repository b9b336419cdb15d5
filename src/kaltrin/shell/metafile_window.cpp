/*
 * Keeps at most one loaded host window, reached through WmfForm. Load creates the control first
 * and builds the window around it only if that worked; a later Load just moves the control of the
 * existing window. A click on the control ends in Unload, which clears WmfForm at once but leaves
 * the deletion to the event loop.
 */
#include "kaltrin/shell/metafile_window.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/com_objects.h"
#include "platform/metafile_host.h"

namespace Kaltrin {
frmWMF* WmfForm = nullptr;

namespace com = platform::com;

frmWMF::frmWMF(std::shared_ptr<com::Dispatch> control) : lumaret_(std::move(control)) {
  setObjectName("frmWMF");
  setWindowTitle("Form2");
  if (QScreen* screen = QGuiApplication::primaryScreen(); screen && !screen->availableGeometry().isEmpty())
    setGeometry(screen->availableGeometry());
  setWindowState(Qt::WindowMaximized);
  if (QWidget* w = com::WidgetOf(lumaret_.get())) {
    w->setObjectName("Lumaret");
    w->setParent(this);
  }
  platform::LoadMetafileHostProperties(lumaret_.get());
  clickCookie_ = com::Advise(lumaret_.get(), [this](int id, std::vector<com::Variant>&) {
    if (id == com::EventId::Click) Unload();
  });
}

frmWMF::~frmWMF() {
  // After Unload, WmfForm may already point to a newer window, so it is cleared only when it is
  // still this one.
  if (WmfForm == this) WmfForm = nullptr;
  // The click handler captures this, so it is detached while lumaret_ still holds the control.
  com::Unadvise(lumaret_.get(), clickCookie_);
}

frmWMF* frmWMF::Load(const QString& title, const QRectF& place) {
  if (!WmfForm) {
    std::shared_ptr<com::Dispatch> control = platform::CreateMetafileControl(title);
    if (!control) return nullptr;
    WmfForm = new frmWMF(std::move(control));
  }
  WmfForm->Place(place);
  return WmfForm;
}

void frmWMF::Place(const QRectF& p) {
  com::PutProperty(lumaret_.get(), com::DispId::Top, p.top());
  com::PutProperty(lumaret_.get(), com::DispId::Left, p.left());
  com::PutProperty(lumaret_.get(), com::DispId::Width, p.width());
  com::PutProperty(lumaret_.get(), com::DispId::Height, p.height());
}

void frmWMF::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  if (WmfForm == this) WmfForm = nullptr;
  hide();
  deleteLater();
}
}  // namespace Kaltrin
