// The system's key-down codes of Qt key events, the numeric pad apart from the main keys.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "platform/key_codes.h"

namespace {

// Makes a key press event from each row's Qt key and modifiers and compares what platform::KeyCode
// returns with the expected number. The rows cover letters, digits, punctuation, editing and
// function keys, and keys that have no code here.
TEST(KeyCodes, MapsQtKeysToTheSystemsCodes) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    int code;
  };
  // The code names the key, not the character: comma and less-than both give 188. The keypad
  // modifier moves 0 from 48 to 96, and F13 and Home give 0.
  const Case cases[] = {
      {Qt::Key_A, Qt::NoModifier, 65},        {Qt::Key_Z, Qt::ShiftModifier, 90},
      {Qt::Key_0, Qt::NoModifier, 48},        {Qt::Key_9, Qt::NoModifier, 57},
      {Qt::Key_0, Qt::KeypadModifier, 96},    {Qt::Key_9, Qt::KeypadModifier, 105},
      {Qt::Key_Enter, Qt::KeypadModifier, 13}, {Qt::Key_Return, Qt::NoModifier, 13},
      {Qt::Key_F1, Qt::NoModifier, 112},      {Qt::Key_F12, Qt::NoModifier, 123},
      {Qt::Key_Escape, Qt::NoModifier, 27},   {Qt::Key_Delete, Qt::NoModifier, 46},
      {Qt::Key_Comma, Qt::NoModifier, 188},   {Qt::Key_Less, Qt::ShiftModifier, 188},
      {Qt::Key_Slash, Qt::NoModifier, 191},   {Qt::Key_Question, Qt::ShiftModifier, 191},
      {Qt::Key_Left, Qt::NoModifier, 37},     {Qt::Key_Down, Qt::NoModifier, 40},
      {Qt::Key_F13, Qt::NoModifier, 0},       {Qt::Key_Home, Qt::NoModifier, 0},
  };
  for (const Case& c : cases) {
    const QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
    EXPECT_EQ(platform::KeyCode(&e), c.code) << "key " << std::hex << c.key << " mods " << int(c.mods);
  }
}

}  // namespace
