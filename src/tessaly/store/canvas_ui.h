// What the engine, the output routines and the dialogs reach of the editor's
// windows. The shell installs its own at start-up; until then a headless
// one answers as the program does with no window open.
#pragma once

#include <QString>

#include <vector>
#include "tessaly/store/editor_modules.h"

class QIcon;
class QImage;
class QWidget;
namespace platform {
class Surface;
namespace com {
class Dispatch;
}
}  // namespace platform

namespace Tessaly {
namespace Cad {

// The menu items whose check and enabled states the engine reads and sets.
enum class MenuItem {
  ViewZoom,
  ViewCenter,
  ViewMove,
  ViewBefore,
  ViewLyrOff1,
  ViewLyrOff2,
  ModifiTrim,
  ModifiExtend,
  PicUndo,
  PicStop,
  PicClose,
  PicNum,
};

// The lists of the property bar.
enum class PropertyList { PaperSize, Scale, Layer, Color, LineType, LineWidth };

class CanvasUi {
 public:
  virtual ~CanvasUi() = default;

  // The main window (the dialogs' parent), the drawing window and its
  // surface; null while there is none (no drawing open for the last two).
  virtual QWidget* MainWindow() = 0;
  virtual QWidget* CanvasWindow() = 0;
  virtual platform::Surface* Canvas() = 0;
  virtual bool DrawingOpen() = 0;
  // The still picture a pan drags, laid over the whole canvas; and its end.
  virtual void ShowPanPicture(const QImage& image) = 0;
  virtual void HidePanPicture() = 0;
  // The top, left and right toolbars, which a text change holds still.
  virtual std::vector<QWidget*> CommandToolbars() = 0;

  // The message bar: the prompt, the pointer position as its read-outs
  // show it, the running command's two value fields (1 or 2: its title
  // shown, the value empty) and the selection count: the engine's own
  // (Cmd.SelectNum), which its label shows; shown or hidden, it starts
  // again at 0.
  virtual QString Prompt() = 0;
  virtual void SetPrompt(const QString& text) = 0;
  virtual QString PointerReadoutX() = 0;
  virtual QString PointerReadoutY() = 0;
  virtual void ShowValueField(int field, const QString& title) = 0;
  virtual void HideValueFields() = 0;
  long SelectionCount() const;
  void SetSelectionCount(long count);
  void ShowSelectionCount(bool shown);

  // Menu items: unchecked and disabled with no window.
  virtual bool Checked(MenuItem item) = 0;
  virtual void SetChecked(MenuItem item, bool checked) = 0;
  virtual bool Enabled(MenuItem item) = 0;
  virtual void SetEnabled(MenuItem item, bool enabled) = 0;
  // The drawing commands' buttons and Draw menu items released, the editing
  // commands' buttons and Modify menu items, the view buttons' group; the
  // previous view's item and button enabled.
  virtual void ReleaseDrawCommands() = 0;
  virtual void ReleaseEditCommands() = 0;
  virtual void ReleaseViewButtons() = 0;
  virtual void EnablePreviousView() = 0;

  // The property bar's lists, 0-based; -1 selects nothing. A selection by
  // program runs the click handler of the paper-size, scale and layer lists.
  virtual int ListCount(PropertyList list) = 0;
  virtual QString ListItem(PropertyList list, int index) = 0;
  virtual int ListIndex(PropertyList list) = 0;
  virtual QString ListText(PropertyList list) = 0;
  virtual void SetListIndex(PropertyList list, int index) = 0;
  virtual void SetListEnabled(PropertyList list, bool enabled) = 0;
  virtual void FocusList(PropertyList list) = 0;
  // The layer button beside them: focus, enabled, and the picture and
  // state of the current layer's visibility.
  virtual void FocusLayerButton() = 0;
  virtual void EnableLayerButton(bool enabled) = 0;
  virtual void ShowLayerVisibility(const QIcon& icon, bool visible) = 0;

  // The metafile control in its host window, loaded for one recording
  // (null when it could not be created: the user has been told in a box
  // titled `title`), and unloaded after it.
  virtual platform::com::Dispatch* LoadMetafileHost(const QString& title) = 0;
  virtual void UnloadMetafileHost() = 0;

 protected:
  // The selection count's label: its number, and the label with its title.
  virtual void ShowSelectionNumber(long count) = 0;
  virtual void ShowSelectionLabels(bool shown) = 0;
};

// The windows in use; a headless one until the shell sets its own.
CanvasUi& Ui();
// Null puts the headless one back.
void SetCanvasUi(CanvasUi* ui);

}  // namespace Cad
}  // namespace Tessaly
