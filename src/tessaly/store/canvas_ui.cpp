#include "tessaly/store/canvas_ui.h"

#include "tessaly/store/cad_state.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

// No window at all: nothing is shown, and what is read is what an absent
// control gives.
class HeadlessCanvasUi final : public CanvasUi {
 public:
  QWidget* MainWindow() override { return nullptr; }
  QWidget* CanvasWindow() override { return nullptr; }
  platform::Surface* Canvas() override { return nullptr; }
  bool DrawingOpen() override { return false; }
  void ShowPanPicture(const QImage&) override {}
  void HidePanPicture() override {}
  std::vector<QWidget*> CommandToolbars() override { return {}; }

  QString Prompt() override { return QString(); }
  void SetPrompt(const QString&) override {}
  QString PointerReadoutX() override { return QString(); }
  QString PointerReadoutY() override { return QString(); }
  void ShowValueField(int, const QString&) override {}
  void HideValueFields() override {}

  bool Checked(MenuItem) override { return false; }
  void SetChecked(MenuItem, bool) override {}
  bool Enabled(MenuItem) override { return false; }
  void SetEnabled(MenuItem, bool) override {}
  void ReleaseDrawCommands() override {}
  void ReleaseEditCommands() override {}
  void ReleaseViewButtons() override {}
  void EnablePreviousView() override {}

  int ListCount(PropertyList) override { return 0; }
  QString ListItem(PropertyList, int) override { return QString(); }
  // With a count of 0 there is no item 0 to select, so the index has to be -1.
  int ListIndex(PropertyList) override { return -1; }
  QString ListText(PropertyList) override { return QString(); }
  void SetListIndex(PropertyList, int) override {}
  void SetListEnabled(PropertyList, bool) override {}
  void FocusList(PropertyList) override {}
  void FocusLayerButton() override {}
  void EnableLayerButton(bool) override {}
  void ShowLayerVisibility(const QIcon&, bool) override {}

  platform::com::Dispatch* LoadMetafileHost(const QString&) override { return nullptr; }
  void UnloadMetafileHost() override {}

 protected:
  void ShowSelectionNumber(long) override {}
  void ShowSelectionLabels(bool) override {}
};

HeadlessCanvasUi headless;
CanvasUi* current = &headless;

}  // namespace

long CanvasUi::SelectionCount() const { return Cmd.SelectNum; }

// Changing Cmd.SelectNum directly, as ResetEngineState does, leaves the label showing the old
// number.
void CanvasUi::SetSelectionCount(long count) {
  Cmd.SelectNum = count;
  ShowSelectionNumber(count);
}

// Hiding clears the count as well as showing does: with 5 items counted, either call leaves
// Cmd.SelectNum at 0. Read the count before calling this if it is still needed.
void CanvasUi::ShowSelectionCount(bool shown) {
  ShowSelectionLabels(shown);
  SetSelectionCount(0);
}

CanvasUi& Ui() { return *current; }

// Only the pointer is kept, so the caller owns the object and must pass null here before
// destroying it. References taken from Ui() earlier still refer to the previous object.
void SetCanvasUi(CanvasUi* ui) { current = ui ? ui : &headless; }

}  // namespace Cad
}  // namespace Tessaly
