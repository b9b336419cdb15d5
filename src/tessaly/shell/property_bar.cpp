/*
 * Turns the bar's controls into changes of the shared Cad state and of the canvas. A choice is
 * stored first; during the property change command it also marks that property as changed,
 * provided something is selected. Paper and scale share one path that refits the view only when
 * the list index really moved. Handlers reach the window through MainForm and do nothing without
 * it, and ConnectPropertyBar has to run once before any control responds.
 */
#include "tessaly/shell/property_bar.h"

#include <QEvent>
#include <QKeyEvent>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "tessaly/output/canvas.h"
#include "tessaly/engine/commands.h"
#include "tessaly/store/drawing_file.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/layer_combo.h"
#include "tessaly/shell/module1.h"
#include "tessaly/engine/property_combos.h"
#include "platform/settings.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
using Cad::EditCommand;

namespace {

// Keys go on to the drawing after every use of the bar.
void FocusCanvas() {
  if (DrawForm) DrawForm->setFocus();
}

// Both combos share ComboStartIndex, which is taken when one gets the focus. Focus at index 3 and
// a click on 3 redraws nothing; a click on 5 does, and 5 becomes the new start, so choosing it
// again is free.
void PaperOrScale_Click(platform::ComboBox* combo) {
  frmMain* m = MainForm;
  if (!m || m->FormReady == 0) return;
  if (combo->ListIndex() != m->ComboStartIndex) {
    Cad::SetPaperOutline();
    // While a file is read its own view follows once the store is complete.
    if (m->DrawingOpen() && !Cad::OpeningDrawing) {
      // Read after SetPaperOutline above, so that the view is fitted to the new paper and not the
      // previous one.
      const ViewRect& paper = Cad::ViewRects[1];
      Cad::SetView(paper.X1, paper.Y1, paper.X2, paper.Y2);
      Cad::RedrawAll();
    }
    m->ComboStartIndex = static_cast<i16>(combo->ListIndex());
  }
  if (m->DrawingOpen()) FocusCanvas();
}

// During the property change a combo's choice counts only with a selection.
void PropertyChangeRule(i16& changed, const char* prompt) {
  // Sets the property's own flag and the common PropChanged together, -1 for true and 0 for false.
  // Without a selection the common flag is cleared too, even if another property had set it.
  frmMain* m = MainForm;
  if (Cad::Ui().SelectionCount() > 0) {
    m->lblMsg->setText(QString::fromUtf8(prompt));
    changed = Cad::Changes.PropChanged = -1;
  } else {
    m->lblMsg->setText("'プロパティ変更'  変更するデータを選択して下さい。 ");
    changed = Cad::Changes.PropChanged = 0;
  }
}
constexpr const char* kRunPrompt = "'プロパティ変更'  変更するデータを選択して下さい。[実行:Entreキー/右クリック] ";
constexpr const char* kConfirmPrompt = "'プロパティ変更'  変更するデータを選択して下さい。[確定:Entreキー/右クリック] ";

// A stored layer name against the layer list's text; the list holds the
// names of the layer list file unpadded, the store 12 padded characters.
bool SameLayerName(const FixedString<12>& stored, const QString& listText) {
  // Both sides go through the same 12-character type and are trimmed, so padding makes no
  // difference.
  return stored.trimmed() == FixedString<12>(listText.toStdString()).trimmed();
}

// Some entity or text shows the layer's visibility: by its number, or by
// the name it was stored with.
bool LayerInUse(int layer, const QString& listText) {
  // Stops at the first match, so a full scan of entities and texts happens only for a layer
  // nothing uses.
  for (int i = 1; i <= Cad::EntityCount; ++i) {
    const EntityRecord& e = Cad::Entities[std::size_t(i)];
    if (e.LayerNo == layer || SameLayerName(e.LayerName, listText)) return true;
  }
  for (int t = 1; t <= Cad::TextCount; ++t) {
    const TextRecord& r = Cad::Texts[std::size_t(t)];
    if (r.LayerNo == layer || SameLayerName(r.LayerName, listText)) return true;
  }
  return false;
}

void ToggleMode(i16& mode, QPushButton* button) {
  // Flags hold -1 for on and 0 for off, so test them against zero and not against 1.
  mode = mode ? 0 : -1;
  frmMain::SetModeButtonLook(button, mode != 0);
}

// Typed characters never reach the image combos, and a mouse moving over
// the mode buttons or the prompt takes the canvas's rubber band off.
class PropertyBarFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    frmMain* m = MainForm;
    if (!m) return false;
    if (e->type() == QEvent::KeyPress &&
        (watched == m->ImgCmbColor || watched == m->ImgCmbLtype || watched == m->ImgCmbLwith)) {
      const QString text = static_cast<QKeyEvent*>(e)->text();
      // Keys without text, such as the arrows, and Tab still reach the combo, which keeps it
      // usable from the keyboard.
      if (text.isEmpty() || text == "\t") return false;
      FocusCanvas();
      // The typed character is swallowed: the focus moves to the canvas, but this key press is not
      // passed on to it.
      return true;
    }
    if (e->type() == QEvent::MouseMove &&
        (watched == m->cmdGrid || watched == m->cmdSnap || watched == m->cmdCross || watched == m->lblMsg))
      Cad::EraseRubberBand();
    // Mouse moves are only observed; the widget still gets them.
    return false;
  }
};

}  // namespace

void cmbPaperSize_Click() {
  if (!MainForm) return;
  // Stored before the shared handler runs and even while the form is not ready, so Cad::View
  // matches the combo from the start.
  Cad::View.PaperSize = MainForm->cmbPaperSize->Text().toStdString();
  PaperOrScale_Click(MainForm->cmbPaperSize);
}

void cmbScale_Click() {
  if (!MainForm) return;
  Cad::View.Scale = MainForm->cmbScale->Text().toStdString();
  PaperOrScale_Click(MainForm->cmbScale);
}

void cmbPaperSize_GotFocus() {
  if (MainForm) MainForm->ComboStartIndex = static_cast<i16>(MainForm->cmbPaperSize->ListIndex());
}

void cmbScale_GotFocus() {
  if (MainForm) MainForm->ComboStartIndex = static_cast<i16>(MainForm->cmbScale->ListIndex());
}

void cmbLayer_Click() {
  frmMain* m = MainForm;
  if (!m) return;
  // Told before the readiness test, so choices made while the form loads are passed on as well.
  m->cmbLayerView->TellChoice();
  if (m->FormReady == 0) return;
  Cad::ShowLayerButtonIcon();
  if (!m->DrawingOpen()) return;
  if (Cad::Cmd.EditCmd == EditCommand::PropertyChange) PropertyChangeRule(Cad::Changes.LayerChanged, kRunPrompt);
  FocusCanvas();
}

void cmdLyrShow_Click() {
  frmMain* m = MainForm;
  if (!m) return;
  // The list index counts from 0 and layers from 1. No choice, index -1, becomes 0 and is rejected
  // by the range test.
  const int layer = Cad::DrawingLayers.CurrentIndex() + 1;
  if (layer < 1 || layer > Cad::MaxLayers) return;
  LayerRecord& l = Cad::Layers[std::size_t(layer)];
  l.Visible = l.Visible != 0 ? 0 : -1;
  Cad::ShowLayerButtonIcon();
  // Toggling a layer that nothing uses changes only the icon and spares the redraw.
  if (LayerInUse(layer, QString::fromStdString(Cad::DrawingLayers.Current().name))) Cad::RedrawAll();
}

// Qt also emits released when a press is dragged off the button, so the focus returns even when no
// click follows.
void cmdLyrShow_MouseUp() { FocusCanvas(); }

void ImgCmbColor_Click() {
  frmMain* m = MainForm;
  if (!m) return;
  Cad::ChooseColor(m->ImgCmbColor->Text());
  if (Cad::Cmd.EditCmd == EditCommand::PropertyChange) PropertyChangeRule(Cad::Changes.ColorChanged, kConfirmPrompt);
  FocusCanvas();
}

void ImgCmbLtype_Click() {
  frmMain* m = MainForm;
  if (!m) return;
  // The position in this table is the stored line type: "一点鎖線" gives 3. Reordering it would change
  // what is stored. A text not listed leaves the current type as it was.
  static const char* const kTypes[] = {"実線", "鎖線", "点線", "一点鎖線", "二点鎖線"};
  const QString text = m->ImgCmbLtype->Text();
  for (int i = 0; i < 5; ++i)
    if (text == QString::fromUtf8(kTypes[i])) Cad::CurLineType = static_cast<i16>(i);
  if (Cad::Cmd.EditCmd == EditCommand::PropertyChange) PropertyChangeRule(Cad::Changes.LineTypeChanged, kRunPrompt);
  FocusCanvas();
}

void ImgCmbLwith_Click() {
  frmMain* m = MainForm;
  if (!m) return;
  // Unlike line types, widths count from 1, so "②" gives 2.
  static const char* const kWidths[] = {"①", "②", "③"};
  const QString text = m->ImgCmbLwith->Text();
  for (int i = 0; i < 3; ++i)
    if (text == QString::fromUtf8(kWidths[i])) Cad::CurLineWidth = static_cast<i16>(i + 1);
  if (Cad::Cmd.EditCmd == EditCommand::PropertyChange) PropertyChangeRule(Cad::Changes.WidthChanged, kRunPrompt);
  FocusCanvas();
}

void cmdGrid_Click() {
  frmMain* m = MainForm;
  if (!m) return;
  // The running command's band comes off the canvas first and is drawn
  // anew from its fixed point by the next mouse move.
  Cad::EraseRubberBand();
  ToggleMode(Cad::Mode.GridMode, m->cmdGrid);
  // Runs after the toggle, so the new state picks the colour: role 1 when the grid is now on, role
  // 0 when it is now off.
  Cad::DrawGrid(Cad::Palette.ColorRoles[Cad::Mode.GridMode ? 1 : 0]);
  FocusCanvas();
}

void cmdSnap_Click() {
  if (!MainForm) return;
  ToggleMode(Cad::Mode.SnapMode, MainForm->cmdSnap);
  FocusCanvas();
}

void cmdCross_Click() {
  if (!MainForm) return;
  ToggleMode(Cad::Mode.CrossMode, MainForm->cmdCross);
  FocusCanvas();
}

void ConnectPropertyBar(frmMain* m) {
  // The mark is kept on the window itself. A second round of connections would run each toggle
  // twice per click and so cancel it.
  if (m->property("PropertyBarConnected").toBool()) return;
  m->setProperty("PropertyBarConnected", true);
  m->cmbPaperSize->onClick = [] { cmbPaperSize_Click(); };
  m->cmbScale->onClick = [] { cmbScale_Click(); };
  m->cmbPaperSize->onGotFocus = [] { cmbPaperSize_GotFocus(); };
  m->cmbScale->onGotFocus = [] { cmbScale_GotFocus(); };
  m->cmbLayer->onClick = [] { cmbLayer_Click(); };
  m->ImgCmbColor->onClick = [] { ImgCmbColor_Click(); };
  m->ImgCmbLtype->onClick = [] { ImgCmbLtype_Click(); };
  m->ImgCmbLwith->onClick = [] { ImgCmbLwith_Click(); };
  // With m as context object Qt drops these connections when the window is destroyed.
  QObject::connect(m->cmdLyrShow, &QToolButton::clicked, m, [] { cmdLyrShow_Click(); });
  QObject::connect(m->cmdLyrShow, &QToolButton::released, m, [] { cmdLyrShow_MouseUp(); });
  QObject::connect(m->cmdGrid, &QPushButton::clicked, m, [] { cmdGrid_Click(); });
  QObject::connect(m->cmdSnap, &QPushButton::clicked, m, [] { cmdSnap_Click(); });
  QObject::connect(m->cmdCross, &QPushButton::clicked, m, [] { cmdCross_Click(); });
  // The window is the filter's parent and deletes it.
  auto* filter = new PropertyBarFilter(m);
  for (QWidget* w : std::initializer_list<QWidget*>{m->ImgCmbColor, m->ImgCmbLtype, m->ImgCmbLwith})
    w->installEventFilter(filter);
  for (QWidget* w : std::initializer_list<QWidget*>{m->cmdGrid, m->cmdSnap, m->cmdCross, m->lblMsg}) {
    // Without tracking, Qt sends move events only while a button is held, and the rubber band
    // would stay on the canvas as the mouse passes over.
    w->setMouseTracking(true);
    w->installEventFilter(filter);
  }
}
}  // namespace Tessaly
