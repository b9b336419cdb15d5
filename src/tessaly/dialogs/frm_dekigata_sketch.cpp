// The as-built window's sketch frame: the sketch choice per sheet, the
// drawing file reference, opening a drawing for the sketch, and the preview
// of the open drawing fitted into the picture.
#include <QPointer>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "tessaly/asbuilt/sketch_fit.h"
#include "tessaly/dialogs/frm_dekigata.h"
#include "tessaly/dialogs/frm_file_open.h"
#include "tessaly/output/entity_output.h"
#include "tessaly/output/output_primitives.h"
#include "tessaly/output/output_targets.h"
#include "tessaly/output/text_output.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"

namespace Tessaly {
namespace {

// Records for each sheet whether its sketch is absent, the open drawing or a referenced file, and
// draws the preview of the open drawing. The option buttons and Data.SketchMode are kept equal in
// both directions: a click writes the mode, and a sheet change checks the button for the stored
// mode. A preview takes two steps in order, first fitting the picture's scale to the main canvas
// view and then drawing entities and texts in that scale.
constexpr auto kSketch = Cad::OutputTarget::Sketch;

}  // namespace

void frmDekigata::WireSketch() {
  for (QRadioButton* o : optPic)
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      // A change of choice also signals the button that goes off; only the one going on counts.
      if (on) SketchChosen();
    });
  connect(cmdFileBib, &QPushButton::clicked, this, [this] { cmdFileBib_Click(); });
  connect(cmdFopen, &QPushButton::clicked, this, [this] { cmdFopen_Click(); });
  for (QWidget* w : std::initializer_list<QWidget*>{lblPicFileName, txtPicFileName, cmdFileBib}) w->setEnabled(false);
}

void frmDekigata::SketchChosen() {
  const int s = Sheet();
  const bool file = optPic[2]->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{lblPicFileName, txtPicFileName, cmdFileBib}) w->setEnabled(file);
  if (optPic[0]->isChecked()) {
    Data.SketchMode[s] = 0;
    picRyakuzu->surface().Cls();
    picRyakuzu->update();
  } else if (optPic[1]->isChecked()) {
    Data.SketchMode[s] = 1;
    if (DrawingOpen() && Ready) {
      ScreenDrawSizePicRyakuzu();
      DrawSketchPreview();
    }
  } else if (file) {
    Data.SketchMode[s] = 2;
  }
  // Checking a button in there can lead back here, but by then the button is checked and the mode
  // stored, so the calls end.
  ShowSketchChoice();
}

void frmDekigata::ShowSketchChoice() {
  const int s = Sheet();
  if (s < 0) return;
  const int m = Data.SketchMode[s];
  if (m < 0 || m > 2) return;
  // Only the box is emptied for modes 0 and 1; the stored file name stays and returns with mode 2.
  txtPicFileName->setText(m == 2 ? QString::fromStdString(Data.SketchFile[s]) : QString());
  if (!optPic[m]->isChecked()) optPic[m]->setChecked(true);
}

void frmDekigata::cmdFileBib_Click() {
  hide();
  {
    // The guarded pointer turns null if the dialog is destroyed while it runs, and deleting null
    // does nothing.
    QPointer<frmFileOpen> dialog = new frmFileOpen(this);
    dialog->Form_Load();
    dialog->Tag = "出来形参照";
    dialog->onReferenceChosen = [this](const QString& path) { txtPicFileName->setText(path); };
    platform::ShowModal(dialog);
    delete dialog.data();
  }
  show();
  // If no file was chosen, the box still holds its earlier text and that is stored again.
  Data.SketchFile[Sheet()] = txtPicFileName->text().toStdString();
}

void frmDekigata::cmdFopen_Click() {
  if (DrawingOpen()) {
    hide();
    Warn("現在の図面を閉じてから行ってください。", "略図を開く");
    show();
    return;
  }
  hide();
  {
    QPointer<frmFileOpen> dialog = new frmFileOpen(Cad::Ui().MainWindow());
    dialog->Form_Load();
    dialog->Tag = "出来形";
    platform::ShowModal(dialog);
    delete dialog.data();
  }
  show();
  // The dialog's outcome is read from whether a drawing is open now; if none is, the picture stays
  // as it was.
  if (DrawingOpen()) {
    ScreenDrawSizePicRyakuzu();
    DrawSketchPreview();
  }
}

void frmDekigata::ScreenDrawSizePicRyakuzu() {
  platform::Surface* canvas = Cad::Ui().Canvas();
  if (!canvas) return;
  platform::Surface& s = picRyakuzu->surface();
  const float left = static_cast<float>(canvas->ScaleLeft), top = static_cast<float>(canvas->ScaleTop);
  const float right = left + static_cast<float>(canvas->ScaleWidth);
  const float bottom = top + static_cast<float>(canvas->ScaleHeight);
  const Dekigata::SketchScale fit = Dekigata::FitSketchView(left, top, right, bottom, s.PixelWidth(), s.PixelHeight());
  s.Cls();
  s.Scale(fit.Left, fit.Top, fit.Left + fit.Width, fit.Top + fit.Height);
  UpdateSketchScale();
}

// Finds the drawing units per pixel by switching to pixel scale for a moment: 200 units across 400
// pixels give 0.5. The user scale is saved first and restored at the end, since later drawing
// relies on it.
void frmDekigata::UpdateSketchScale() {
  platform::Surface& s = picRyakuzu->surface();
  const double left = s.ScaleLeft, top = s.ScaleTop, width = s.ScaleWidth, height = s.ScaleHeight;
  s.ScalePixels();
  Cad::SketchUnitsPerPixel = static_cast<float>(width / s.ScaleWidth);
  s.Scale(left, top, left + width, top + height);
}

void frmDekigata::DrawSketchPreview() {
  platform::Surface& s = picRyakuzu->surface();
  s.Cls();
  Cad::ChainStart chain;
  // Records count from 1, and the vector's size is a second limit beside EntityCount.
  for (int e = 1; e <= Cad::EntityCount && e < static_cast<int>(Cad::Entities.size()); ++e) {
    const EntityRecord& rec = Cad::Entities[e];
    if (!Cad::EntityLayerShown(rec.LayerNo)) continue;
    s.DrawStyle = rec.LineType;
    s.DrawWidth = 1;
    Cad::OutEntity(rec, Cad::EntityGeom[e], rec.Color, kSketch, &chain);
  }
  for (int t = 1; t <= Cad::TextCount; ++t) DrawSketchText(t);
  // The last entity's line style would otherwise stay on the surface.
  s.DrawStyle = 0;
  picRyakuzu->update();
}

void frmDekigata::DrawSketchText(int t) {
  if (t < 1 || t >= static_cast<int>(Cad::Texts.size())) return;
  const TextRecord& r = Cad::Texts[t];
  // The text output skips a hidden layer and draws a text too small or too
  // large in pixels as its box.
  Cad::OutText(r, Cad::OutputColor(r.Color), kSketch);
}
}  // namespace Tessaly
