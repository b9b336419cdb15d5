/*
 * Answers the Cad::CanvasUi interface with the widgets of MainForm and DrawForm, so the drawing
 * code can prompt, read lists and press buttons without holding a window itself. Each public call
 * that needs a window tests its global pointer first and without it does nothing or returns an
 * empty, false, null or -1 answer. Menu items and property lists arrive as enum values, which the
 * private lookups turn into widgets; those lookups use MainForm untested, so the test must come
 * before them. The one state kept here is the metafile window, held from LoadMetafileHost to
 * UnloadMetafileHost.
 */
#include "tessaly/shell/shell_canvas_ui.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>

#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/frm_wmf.h"
#include "tessaly/shell/module1.h"
#include "tessaly/store/canvas_ui.h"

namespace Tessaly {
namespace {

using Cad::MenuItem;
using Cad::PropertyList;

// Each call looks for the windows afresh: either may come and go.
class ShellCanvasUi final : public Cad::CanvasUi {
 public:
  QWidget* MainWindow() override { return MainForm; }
  QWidget* CanvasWindow() override { return DrawForm; }
  platform::Surface* Canvas() override { return DrawForm ? &DrawForm->surface() : nullptr; }
  bool DrawingOpen() override { return MainForm && MainForm->DrawingOpen(); }

  void ShowPanPicture(const QImage& image) override {
    if (!DrawForm) return;
    QLabel* pic = DrawForm->PicMove;
    // The label covers the drawing window from its corner, and with left and top alignment the
    // image's first pixel lies on the window's first pixel.
    pic->setGeometry(0, 0, DrawForm->width(), DrawForm->height());
    pic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The canvas's clicks and moves drive the pan through the picture.
    pic->setAttribute(Qt::WA_TransparentForMouseEvents);
    pic->setPixmap(QPixmap::fromImage(image));
    pic->setVisible(true);
    // Raised last so that the picture lies above the other children of the same parent.
    pic->raise();
  }
  void HidePanPicture() override {
    if (!DrawForm) return;
    DrawForm->PicMove->setVisible(false);
    DrawForm->PicMove->clear();
  }
  std::vector<QWidget*> CommandToolbars() override {
    if (!MainForm) return {};
    return {MainForm->tbToolBar, MainForm->ToolbarLeft, MainForm->ToolbarRight};
  }

  QString Prompt() override { return MainForm ? MainForm->lblMsg->text() : QString(); }
  void SetPrompt(const QString& text) override {
    if (MainForm) MainForm->lblMsg->setText(text);
  }
  QString PointerReadoutX() override { return MainForm ? MainForm->lblX->text() : QString(); }
  QString PointerReadoutY() override { return MainForm ? MainForm->lblY->text() : QString(); }
  // Field 1 is the first caption and value pair; any other number means the second. The value is
  // emptied so that an earlier command's number does not show under the new title.
  void ShowValueField(int field, const QString& title) override {
    if (!MainForm) return;
    QLabel* caption = field == 1 ? MainForm->lblNumTitle1 : MainForm->lblNumTitle2;
    QLabel* value = field == 1 ? MainForm->lblNum1 : MainForm->lblNum2;
    caption->setText(title);
    caption->setVisible(true);
    value->setText(QString());
    value->setVisible(true);
  }
  void HideValueFields() override {
    if (!MainForm) return;
    for (QLabel* l : {MainForm->lblNumTitle1, MainForm->lblNum1, MainForm->lblNumTitle2, MainForm->lblNum2})
      l->setVisible(false);
  }

  bool Checked(MenuItem item) override { return MainForm && Action(item)->isChecked(); }
  void SetChecked(MenuItem item, bool checked) override {
    if (MainForm) Action(item)->setChecked(checked);
  }
  bool Enabled(MenuItem item) override { return MainForm && Action(item)->isEnabled(); }
  void SetEnabled(MenuItem item, bool enabled) override {
    if (MainForm) Action(item)->setEnabled(enabled);
  }
  // Button and menu item each hold their own pressed state, so both are released. setChecked emits
  // toggled but not triggered, so handlers connected to triggered do not run from here.
  void ReleaseDrawCommands() override {
    frmMain* m = MainForm;
    if (!m) return;
    for (int pos = 1; pos <= 11; ++pos) m->ToolbarLeft->SetPressed(pos, false);
    for (QAction* a : {m->mnuDrawLine, m->mnuDrawRectangle, m->mnuDrawPolyline, m->mnuDrawCircle, m->mnuDrawArc,
                       m->mnuDrawEllipse, m->mnuDrawDimLine, m->mnuDrawDim, m->mnuDrawArrow, m->mnuDrawdrawer,
                       m->mnuDrawString})
      a->setChecked(false);
  }
  void ReleaseEditCommands() override {
    frmMain* m = MainForm;
    if (!m) return;
    // Ten toolbar positions stand against eight menu items, so the two lists do not pair off by
    // index.
    for (int pos = 1; pos <= 10; ++pos) m->ToolbarRight->SetPressed(pos, false);
    for (QAction* a : {m->mnuMmodiDelete, m->mnuMmodiCopy, m->mnuModifiMove, m->mnuModifiRectangle,
                       m->mnuModifiTrim, m->mnuModifiExtend, m->mnuModifiFchange, m->mnuModifiPropChange})
      a->setChecked(false);
  }
  void ReleaseViewButtons() override {
    if (!MainForm) return;
    // Pressing one member of the group releases the others.
    MainForm->tbToolBar->SetPressed(kCentreButton, true);
    MainForm->tbToolBar->SetPressed(kCentreButton, false);
  }
  void EnablePreviousView() override {
    if (!MainForm) return;
    MainForm->mnuViewBefore->setEnabled(true);
    MainForm->tbToolBar->SetButtonEnabled(kPreviousViewButton, true);
  }

  int ListCount(PropertyList list) override { return MainForm ? Combo(list)->count() : 0; }
  QString ListItem(PropertyList list, int index) override {
    return MainForm ? Combo(list)->itemText(index) : QString();
  }
  int ListIndex(PropertyList list) override { return MainForm ? Combo(list)->currentIndex() : -1; }
  // The text lists and the picture lists are different widget classes, each with its own Text(),
  // so the kind is settled first.
  QString ListText(PropertyList list) override {
    if (!MainForm) return QString();
    if (const platform::ComboBox* combo = TextList(list)) return combo->Text();
    // The cast holds because TextList has just returned null, which leaves the three picture
    // lists. A new text list has to be added to TextList, or it would be cast to the wrong class
    // here.
    return static_cast<const platform::ImageCombo*>(Combo(list))->Text();
  }
  // The index counts from 0 for both kinds, but SelectItem is given it plus one: index 0 becomes
  // item 1 in a picture list and stays 0 in a text list.
  void SetListIndex(PropertyList list, int index) override {
    if (!MainForm) return;
    if (platform::ComboBox* combo = TextList(list)) combo->SetListIndex(index);
    else static_cast<platform::ImageCombo*>(Combo(list))->SelectItem(index + 1);
  }
  void SetListEnabled(PropertyList list, bool enabled) override {
    if (MainForm) Combo(list)->setEnabled(enabled);
  }
  void FocusList(PropertyList list) override {
    if (MainForm) Combo(list)->setFocus();
  }
  void FocusLayerButton() override {
    if (MainForm) MainForm->cmdLyrShow->setFocus();
  }
  void EnableLayerButton(bool enabled) override {
    if (MainForm) MainForm->cmdLyrShow->setEnabled(enabled);
  }
  void ShowLayerVisibility(const QIcon& icon, bool visible) override {
    if (!MainForm) return;
    MainForm->cmdLyrShow->setIcon(icon);
    // The state is also kept as a property on the button, since it cannot be read back from the
    // icon.
    MainForm->cmdLyrShow->setProperty("layerVisible", visible);
  }

  platform::com::Dispatch* LoadMetafileHost(const QString& title) override {
    host_ = frmWMF::Load(title);
    return host_ ? host_->Lumaret() : nullptr;
  }
  void UnloadMetafileHost() override {
    // host_ turns null by itself when the window is destroyed elsewhere, so Unload is not called
    // on a dead window.
    if (host_) host_->Unload();
    host_ = nullptr;
  }

 protected:
  void ShowSelectionNumber(long count) override {
    if (MainForm) MainForm->lblSelectNum->setText(QString::number(count));
  }
  void ShowSelectionLabels(bool shown) override {
    if (!MainForm) return;
    MainForm->lblSelect->setVisible(shown);
    MainForm->lblSelectNum->setVisible(shown);
  }

 private:
  // Button positions on tbToolBar; they must follow that toolbar's layout when buttons are added
  // or moved.
  static constexpr int kCentreButton = 26, kPreviousViewButton = 29;

  // Needs an open main window. The switch has no default, so a compiler can warn when a new
  // MenuItem is left out; a value outside the enum falls through to mnuPicNum, and callers may use
  // the result without a null test.
  static QAction* Action(MenuItem item) {
    frmMain* m = MainForm;
    switch (item) {
      case MenuItem::ViewZoom: return m->mnuViewZoom;
      case MenuItem::ViewCenter: return m->mnuViewCenter;
      case MenuItem::ViewMove: return m->mnuViewMove;
      case MenuItem::ViewBefore: return m->mnuViewBefore;
      case MenuItem::ViewLyrOff1: return m->mnuViewLyrOff1;
      case MenuItem::ViewLyrOff2: return m->mnuViewLyrOff2;
      case MenuItem::ModifiTrim: return m->mnuModifiTrim;
      case MenuItem::ModifiExtend: return m->mnuModifiExtend;
      case MenuItem::PicUndo: return m->mnuPicUndo;
      case MenuItem::PicStop: return m->mnuPicStop;
      case MenuItem::PicClose: return m->mnuPicClose;
      case MenuItem::PicNum: return m->mnuPicNum;
    }
    return m->mnuPicNum;
  }
  // The lists of texts; null for the picture lists.
  static platform::ComboBox* TextList(PropertyList list) {
    switch (list) {
      case PropertyList::PaperSize: return MainForm->cmbPaperSize;
      case PropertyList::Scale: return MainForm->cmbScale;
      case PropertyList::Layer: return MainForm->cmbLayer;
      default: return nullptr;
    }
  }
  // Finds the widget of either kind as its common base, enough for count, text by index, enabling
  // and focus. A value that neither switch knows gives null, which the callers do not test for.
  static QComboBox* Combo(PropertyList list) {
    switch (list) {
      case PropertyList::Color: return MainForm->ImgCmbColor;
      case PropertyList::LineType: return MainForm->ImgCmbLtype;
      case PropertyList::LineWidth: return MainForm->ImgCmbLwith;
      default: return TextList(list);
    }
  }

  QPointer<frmWMF> host_;
};

}  // namespace

// The static object lives until the program ends, so the pointer handed over stays valid after the
// windows are gone.
void InstallShellCanvasUi() {
  static ShellCanvasUi ui;
  Cad::SetCanvasUi(&ui);
}
}  // namespace Tessaly
