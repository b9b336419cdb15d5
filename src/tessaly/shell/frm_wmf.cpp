#include "tessaly/shell/frm_wmf.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>

#include "tessaly/store/cad_state.h"
#include "platform/com_objects.h"
#include "platform/com_registry.h"
#include "tessaly/shell/frm_draw.h"
#include "platform/metafile_host.h"
#include "tessaly/output/output_targets.h"
#include "platform/twips.h"
#include "tessaly/store/view_state.h"

namespace Tessaly {
frmWMF* WmfForm = nullptr;

namespace {

using platform::com::Variant;
namespace DispId = platform::com::DispId;

// The window's design size, in twips.
constexpr double kDesignWidth = 10740, kDesignHeight = 7605;
// The longer side of the print-out's text picture, in pixels: about 0.05 mm
// of A3 paper a pixel.
constexpr int kPrintPixels = 8000;

struct Placement {
  double left, top, width, height;  // twips
};

// The canvas's place in the main window and its drawing area, whose
// proportions the recording of the view must keep.
bool CanvasPlacement(Placement& p) {
  if (!DrawForm) return false;
  const QWidget* frame = DrawForm->subWindow() ? static_cast<QWidget*>(DrawForm->subWindow()) : DrawForm;
  const platform::Surface& s = DrawForm->surface();
  p = {platform::PxToTwips(frame->x()), platform::PxToTwips(frame->y()), platform::PxToTwips(s.PixelWidth()),
       platform::PxToTwips(s.PixelHeight())};
  return true;
}

void Place(platform::com::Dispatch* control, const Placement& p) {
  platform::com::PutProperty(control, DispId::Top, p.top);
  platform::com::PutProperty(control, DispId::Left, p.left);
  platform::com::PutProperty(control, DispId::Width, p.width);
  platform::com::PutProperty(control, DispId::Height, p.height);
}

}  // namespace

frmWMF::frmWMF(std::shared_ptr<platform::com::Dispatch> control) : lumaret_(std::move(control)) {
  setObjectName("frmWMF");
  setWindowTitle("Form2");
  // The window opens maximised: its width is the screen's.
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen && !screen->availableGeometry().isEmpty())
    setGeometry(screen->availableGeometry());
  else
    resize(platform::TwipsToPx(kDesignWidth), platform::TwipsToPx(kDesignHeight));
  setWindowState(Qt::WindowMaximized);
  if (QWidget* w = LumaretWindow()) {
    w->setObjectName("Lumaret");
    w->setParent(this);
  }
  platform::LoadMetafileHostProperties(lumaret_.get());
  Place(lumaret_.get(), {240, 240, 2055, 1335});
  clickCookie_ = platform::com::Advise(lumaret_.get(), [this](int id, std::vector<Variant>&) {
    if (id == platform::com::EventId::Click) Lumaret_Click();
  });
}

frmWMF::~frmWMF() {
  if (!unloaded_) {
    if (Cad::MetafileControl() == lumaret_.get()) Cad::SetMetafileControl(nullptr);
    if (WmfForm == this) WmfForm = nullptr;
  }
  platform::com::Unadvise(lumaret_.get(), clickCookie_);
}

frmWMF* frmWMF::Load(const QString& title) {
  if (WmfForm) WmfForm->Unload();
  std::shared_ptr<platform::com::Dispatch> control = platform::CreateMetafileControl(title);
  if (!control) return nullptr;
  auto* form = new frmWMF(std::move(control));
  form->Form_Load();
  WmfForm = form;
  Cad::SetMetafileControl(form->Lumaret());
  return form;
}

QWidget* frmWMF::LumaretWindow() const { return platform::com::WidgetOf(lumaret_.get()); }

void frmWMF::Form_Load() {
  Placement p;
  switch (Cad::Output.WmfMode) {
    case 1:
    case 5:
      if (CanvasPlacement(p)) Place(lumaret_.get(), p);
      break;
    case 3: {
      // The paper's proportions, finely enough that the texts' whole-pixel
      // heights keep their size on every paper and whatever the screen.
      const ViewRect& paper = Cad::ViewRects[1];
      if (paper.X2 > 0 && paper.Y2 > 0) {
        const double longer = platform::PxToTwips(kPrintPixels);
        const double w = paper.X2 >= paper.Y2 ? longer : longer * paper.X2 / paper.Y2;
        Place(lumaret_.get(), {0, 0, w, w * paper.Y2 / paper.X2});
      }
      break;
    }
    case 4:
      if (CanvasPlacement(p)) Place(lumaret_.get(), {5 * p.left, 5 * p.top, 5 * p.width, 5 * p.height});
      break;
    default: break;  // the design placement
  }
}

void frmWMF::Lumaret_Click() { Unload(); }

void frmWMF::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  if (Cad::MetafileControl() == lumaret_.get()) Cad::SetMetafileControl(nullptr);
  if (WmfForm == this) WmfForm = nullptr;
  hide();
  deleteLater();
}
}  // namespace Tessaly
