// The tutorial players of the Guidance folder: the file name a code and a
// number give, and what a control of the still copy starts.
#pragma once

#include <QString>

namespace Vazara {
// A control's tutorial; a null code starts nothing.
struct Tutorial {
  const char* code = nullptr;
  int number = 0;
};

// "GU_" + code + number with at least three digits (two for "TB", none for
// "MUS") + ".exe"; empty for a code no player has.
QString PlayerFileName(const QString& code, int number);
}  // namespace Vazara
