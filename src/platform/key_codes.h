// The system's key-down codes of Qt key events.
#pragma once

class QKeyEvent;

namespace platform {

// Letters as upper-case codes, the numeric pad 96 .. 105, F1 .. F12
// 112 .. 123, Enter 13, Esc 27, Delete 46, "," 188, "/" 191; 0 for keys
// without one.
int KeyCode(const QKeyEvent* e);

}  // namespace platform
