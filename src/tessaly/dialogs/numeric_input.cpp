/*
 * Opens the numeric window for the running draw command and supplies what these windows share. A
 * derived constructor builds its boxes, frames and arranges them and then loads; its draw button
 * sends the figure through AddAndDraw, and Form_Unload resets the rubber band. The windows work on
 * the same Cad state as the canvas, so its temporary figures are cleared before one is shown.
 */
#include "tessaly/dialogs/numeric_input.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "common/calsub.h"
#include "tessaly/output/canvas.h"
#include "platform/clock.h"
#include "tessaly/dialogs/frm_num_circle.h"
#include "tessaly/dialogs/frm_num_line.h"
#include "tessaly/dialogs/frm_num_rectangle.h"
#include "tessaly/store/canvas_ui.h"
#include "platform/surface.h"
#include "tessaly/store/store_ops.h"

namespace Tessaly {
using Cad::DrawCommand;

namespace {

// The window stands over the canvas: what the command shows there goes, and
// the bands are drawn anew at the next mouse move after it.
void ClearCanvasFigures() {
  if (platform::Surface* canvas = Cad::Ui().Canvas()) {
    platform::Surface& s = *canvas;
    // Switched off for the Cls alone and put back at once, so the surface keeps the setting it
    // had.
    const bool keep = s.AutoRedraw;
    s.AutoRedraw = false;
    s.Cls();
    s.AutoRedraw = keep;
  }
  Cad::Pointer.SnapMarkOn = 0;
  Cad::Pointer.MouseInCanvas = 0;
  // A running band (1) is marked -1, while one that is off stays 0 and does not come back.
  for (i16* band : {&Cad::Bands.LineBandOn, &Cad::Bands.BoxBandOn, &Cad::Bands.CircleBandOn})
    if (*band == 1) *band = -1;
}

}  // namespace

void OpenNumericInputWindow() {
  // Becomes null by itself if the window is deleted while it is shown, so the test after ShowModal
  // never reaches a dead object.
  QPointer<NumericForm> window;
  QWidget* main = Cad::Ui().MainWindow();
  switch (Cad::Cmd.DrawCmd) {
    case DrawCommand::Line: window = new frmNumLine(main); break;
    case DrawCommand::Rectangle: window = new frmNumRectangle(main); break;
    case DrawCommand::Polyline: window = new frmNumPolyLine(main); break;
    case DrawCommand::Circle: window = new frmNumCircle(main); break;
    // Other commands have no window; leaving before the clear keeps their canvas as it is.
    default: return;
  }
  ClearCanvasFigures();
  platform::ShowModal(window);
  // A wait cut short (the program closing) unloads it as the close box does.
  if (window) {
    window->Unload();
    delete window.data();
  }
}

// Only the pointer to `positionKey` is kept, so the key must live as long as the form; the derived
// constructors pass literals.
NumericForm::NumericForm(QWidget* parent, const char* name, const QString& caption, const char* positionKey)
    : DialogForm(parent, name, caption, true), positionKey_(positionKey) {
  MakeButtons("作　図", "ｷｬﾝｾﾙ");
}

void NumericForm::PlaceWindow() { PlaceFromSetting("Position", positionKey_); }

void NumericForm::Form_Unload() {
  StorePosition("Position", positionKey_);
  Cad::Bands.RubberBand.X2 = Cad::Bands.RubberBand.X1;
  Cad::Bands.RubberBand.Y2 = Cad::Bands.RubberBand.Y1;
}

QGroupBox* NumericForm::Frame(const QString& caption, std::initializer_list<std::pair<QString, dlg::TextBox*>> rows,
                              QLabel** labels) {
  auto* frame = new QGroupBox(caption, this);
  auto* grid = new QGridLayout(frame);
  int row = 0;
  for (const auto& [label, box] : rows) {
    // The boxes were created as children of the form and move into the frame here.
    box->setParent(frame);
    box->escClears = true;
    box->setMinimumWidth(110);
    auto* l = new QLabel(label, frame);
    // The array behind `labels` needs an element for each row.
    if (labels) labels[row] = l;
    grid->addWidget(l, row, 0);
    grid->addWidget(box, row, 1);
    ++row;
  }
  return frame;
}

void NumericForm::Arrange(std::initializer_list<QGroupBox*> frames) {
  auto* row = new QHBoxLayout(this);
  // The window keeps to the layout's preferred size, also where the polyline form hides its start
  // boxes.
  row->setSizeConstraint(QLayout::SetFixedSize);
  for (QGroupBox* f : frames) row->addWidget(f, 0, Qt::AlignTop);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  buttons->addStretch();
  row->addLayout(buttons);
}

void NumericForm::RoundOnLeave(dlg::TextBox* box) {
  OnLeave(box, [box] { box->setText(dlg::DoubleText(CalSub::RoundDecimal(box->Value(), 3))); });
}

void NumericForm::AddAndDraw(float x1, float y1, float x2, float y2, float x3, float y3) {
  const Cad::ItemProperties p = Cad::CurrentProperties();
  Cad::AddEntity(Cad::EntityKindOf(Cad::Cmd.DrawCmd), p, x1, y1, x2, y2, x3, y3);
  // Entities count from 1, so EntityCount is the index of the last one, and an empty store has
  // nothing to draw.
  if (Cad::EntityCount > 0) Cad::DrawEntity(Cad::EntityCount, p.color, 1, "");
}
}  // namespace Tessaly
