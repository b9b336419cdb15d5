// The events the control's window raises to the host: mouse, keys, click
// and double click, and drag and drop in both directions, each with its
// arguments by reference.
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include "platform/clipboard.h"
#include "common/cp932.h"
#include "lumaret/lumaret_control.h"
#include "platform/key_codes.h"

namespace lumaret {

using namespace platform::com;

namespace {

// Gives the one button that changed, for press and release; ButtonsOf gives the sum of those held,
// so left and right together are 3.
int ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

int ButtonsOf(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// The bits add up: Shift with Alt gives 5.
int ShiftOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int KeyCodeOf(const QKeyEvent* e) {
  // The shared table goes first; the keys below are tried when it yields 0.
  if (const int code = platform::KeyCode(e)) return code;
  switch (e->key()) {
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Insert: return 45;
    default: return 0;
  }
}

// The character code of a typed character in the ANSI code page: a
// double-byte character as its two bytes in one 16-bit value.
std::int16_t KeyAsciiOf(const QString& text) {
  // For あ the bytes are 82 A0, so the value is 0x82A0, which as a signed 16-bit number reads
  // -32096.
  const std::string b = cp932::FromUtf8(text.left(1).toStdString());
  if (b.size() >= 2)
    return static_cast<std::int16_t>((std::uint8_t(b[0]) << 8) | std::uint8_t(b[1]));
  return b.empty() ? 0 : static_cast<std::int16_t>(std::uint8_t(b[0]));
}

int EffectsOf(Qt::DropActions a) {
  return (a & Qt::CopyAction ? DropEffect::Copy : 0) | (a & Qt::MoveAction ? DropEffect::Move : 0);
}

Variant Object(const std::shared_ptr<DataObject>& d) { return std::static_pointer_cast<Dispatch>(d); }

}  // namespace

// --- Drag from the control ----------------------------------------------------------

void Lumaret::StartOleDrag() {
  auto data = DataObject::Create();
  std::int32_t allowed = DropEffect::None;
  if (oleDragMode_ == 1 && !picture_.isEmpty()) {
    // An automatic drag carries the picture as the clipboard has it.
    Copy();
    data->Clear();
    data->SetData(std::static_pointer_cast<Dispatch>(
                      Picture::FromMetafile(Picture::EnhMetafile, platform::clipboard::Picture())),
                  ClipFormat::EnhMetafile);
    allowed = DropEffect::Copy;
  }
  std::vector<Variant> args{Object(data), allowed};
  RaiseEvent(EventId::OLEStartDrag, args);
  // The host may have put another object or other effects into the arguments, so both are read
  // back before the drag.
  const auto given = args[0].toObject();
  // The new pointer shares ownership with the object the host gave; a separate shared_ptr made
  // from the raw pointer would delete it twice.
  if (DataObject* other = Query<DataObject>(given.get())) data = std::shared_ptr<DataObject>(given, other);
  allowed = args[1].toInt();

  int effect = DropEffect::None;
  const QPointer<LumaretWindow> window = window_;
  // With no data, or neither copy nor move allowed, no drag runs, but OLECompleteDrag below is
  // still raised, with no effect.
  if (window && !data->Formats().empty() && (allowed & (DropEffect::Copy | DropEffect::Move))) {
    // The drag runs its own event loop: the control may be gone when it ends.
    QMimeData* mime = DataObject::ToMimeData(data, [this, window, data](int format) {
      if (!window) return;
      std::vector<Variant> a{Object(data), std::int16_t(format)};
      RaiseEvent(EventId::OLESetData, a);
    });
    effect = RunDrag(window, mime, allowed, [this, window](int offered) {
      if (!window) return;
      std::vector<Variant> a{std::int32_t(offered), true};
      RaiseEvent(EventId::OLEGiveFeedback, a);
    });
    // Once the window is gone the control may be too, so no member may be touched from here on.
    if (!window) return;
  }
  std::vector<Variant> done{std::int32_t(effect)};
  RaiseEvent(EventId::OLECompleteDrag, done);
}

void Lumaret::ApplyOleDropMode() {
  // Qt sends a widget no drag or drop events unless it accepts drops, so this has to run again
  // whenever the mode or the window changes.
  if (window_) window_->setAcceptDrops(oleDropMode_ == 1);
}

// --- The window's events ------------------------------------------------------------

void LumaretWindow::RaiseMouse(int event, int button, Qt::KeyboardModifiers modifiers, QPointF at) {
  std::vector<Variant> args{std::int16_t(button), std::int16_t(ShiftOf(modifiers)),
                            float(control_->WindowUnits(at.x(), true)), float(control_->WindowUnits(at.y(), false))};
  control_->RaiseEvent(event, args);
}

void LumaretWindow::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton;
  if (!control_) return;
  // Set before the event, because the host's handler may take the control away.
  control_->dragPending_ = true;
  RaiseMouse(EventId::MouseDown, ButtonOf(e->button()), e->modifiers(), e->position());
}

void LumaretWindow::mouseMoveEvent(QMouseEvent* e) {
  if (!control_) return;
  // Becomes null when the window is destroyed during an event; control_ is a member of the window
  // and may be read only while this still points to it.
  const QPointer<LumaretWindow> self(this);
  // Only the first move after a press may start an automatic drag.
  if (control_->dragPending_) {
    // Cleared before the drag starts, since the drag runs its own event loop and a further move
    // must not start a second one.
    control_->dragPending_ = false;
    if (control_->oleDragMode_ == 1 && !control_->picture_.isEmpty()) control_->StartOleDrag();
    if (!self || !control_) return;
  }
  RaiseMouse(EventId::MouseMove, ButtonsOf(e->buttons()), e->modifiers(), e->position());
}

void LumaretWindow::mouseReleaseEvent(QMouseEvent* e) {
  // A click needs a left press and a left release inside the window. It is worked out before
  // MouseUp is raised, as the handler may destroy the window.
  const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  if (!control_) return;
  control_->dragPending_ = false;
  const QPointer<LumaretWindow> self(this);
  RaiseMouse(EventId::MouseUp, ButtonOf(e->button()), e->modifiers(), e->position());
  if (click && self && control_) {
    std::vector<Variant> none;
    control_->RaiseEvent(EventId::Click, none);  // a host may unload its window here
  }
}

void LumaretWindow::mouseDoubleClickEvent(QMouseEvent*) {
  // The second press of a double click raises DblClick in place of MouseDown.
  if (!control_) return;
  // pressed_ stays false from the first release, so the second release raises MouseUp but no
  // further Click.
  std::vector<Variant> none;
  control_->RaiseEvent(EventId::DblClick, none);
}

void LumaretWindow::keyPressEvent(QKeyEvent* e) {
  if (!control_) return;
  const QPointer<LumaretWindow> self(this);
  std::vector<Variant> down{std::int16_t(KeyCodeOf(e)), std::int16_t(ShiftOf(e->modifiers()))};
  control_->RaiseEvent(EventId::KeyDown, down);
  // Keys without text, such as the arrows, stop here and raise no KeyPress. The window is checked
  // first, as KeyDown may have closed it.
  if (!self || !control_ || e->text().isEmpty()) return;
  std::vector<Variant> press{KeyAsciiOf(e->text())};
  control_->RaiseEvent(EventId::KeyPress, press);
}

void LumaretWindow::keyReleaseEvent(QKeyEvent* e) {
  if (!control_ || e->isAutoRepeat()) return;  // a held key goes up once
  std::vector<Variant> up{std::int16_t(KeyCodeOf(e)), std::int16_t(ShiftOf(e->modifiers()))};
  control_->RaiseEvent(EventId::KeyUp, up);
}

// --- Drops on the control -------------------------------------------------------------

void LumaretWindow::RaiseDrop(QDropEvent* e, int state) {
  if (!control_ || control_->oleDropMode_ != 1) return e->ignore();
  // One object is made for the whole drag, so the host sees the same one from entering to
  // dropping.
  if (!dropData_) dropData_ = DataObject::FromMimeData(e->mimeData());
  // Kept for dragLeaveEvent, whose event carries no position.
  dropPosition_ = e->position();
  const auto data = dropData_;
  std::vector<Variant> args{Object(data), std::int32_t(EffectsOf(e->possibleActions())),
                            std::int16_t(ButtonsOf(e->buttons())), std::int16_t(ShiftOf(e->modifiers())),
                            float(control_->WindowUnits(dropPosition_.x(), true)),
                            float(control_->WindowUnits(dropPosition_.y(), false))};
  // The state is 0 on entering, 1 on leaving and 2 on moving; a drop passes -1, which leaves the
  // argument out and raises OLEDragDrop instead.
  if (state >= 0) args.emplace_back(std::int16_t(state));
  const QPointer<LumaretWindow> self(this);
  control_->RaiseEvent(state >= 0 ? EventId::OLEDragOver : EventId::OLEDragDrop, args);
  if (!self) return;
  // The effect the host leaves decides what the drop does.
  const int effect = args[1].toInt() & EffectsOf(e->possibleActions());
  if (effect & DropEffect::Copy) e->setDropAction(Qt::CopyAction);
  else if (effect & DropEffect::Move) e->setDropAction(Qt::MoveAction);
  if (effect) e->accept();
  else e->ignore();
  if (state < 0) dropData_.reset();
}

void LumaretWindow::dragEnterEvent(QDragEnterEvent* e) {
  // A new drag brings new data, so an object left from an earlier one must not be reused.
  dropData_.reset();
  RaiseDrop(e, 0);
}

void LumaretWindow::dragMoveEvent(QDragMoveEvent* e) { RaiseDrop(e, 2); }

void LumaretWindow::dragLeaveEvent(QDragLeaveEvent*) {
  if (!control_ || control_->oleDropMode_ != 1 || !dropData_) return;
  const auto data = dropData_;
  // Released before the event, while the window surely still exists; the local copy keeps the
  // object alive for the host.
  dropData_.reset();
  std::vector<Variant> args{Object(data), std::int32_t(DropEffect::None), std::int16_t(0), std::int16_t(0),
                            float(control_->WindowUnits(dropPosition_.x(), true)),
                            float(control_->WindowUnits(dropPosition_.y(), false)), std::int16_t(1)};
  control_->RaiseEvent(EventId::OLEDragOver, args);
}

void LumaretWindow::dropEvent(QDropEvent* e) { RaiseDrop(e, -1); }

}  // namespace lumaret
