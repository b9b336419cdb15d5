// The hand-back of a finished sheet to the editor, for the sheet window's
// button: the exchange files, the save of what changed, "DDE Link" on the
// item, and the end of the program's run.
#pragma once

#include <functional>

#include "kaltrin/store/hand_back_files.h"

namespace Kaltrin {
// Writes Temp\構造物図形.kzc and Temp\一覧表.txt under AppPath; only when
// both are written runs saveChanged (the save sequence of a changed sheet)
// and sets the item to "DDE Link". The main window closes in every case.
// True when the sheet was handed back.
bool SendSheetToEditor(const Kaltrin::FigureExchange& figure, const Kaltrin::ListTable& table,
                       const std::function<void()>& saveChanged);
}  // namespace Kaltrin
