// Refusals inside a report or an export: the run goes on past a refused
// step, and the refusal goes to the program's log rather than nowhere.
#pragma once

#include <QLoggingCategory>

#include <utility>

#include "spreadsheet/refused.h"

Q_DECLARE_LOGGING_CATEGORY(lcSpreadsheetRefusals)

namespace spreadsheet {

// Logs a refused outcome under "quendra.spreadsheet.refused", naming the step.
const Outcome& LogRefusal(const char* step, const Outcome& outcome);

// Attempt, with a refusal logged.
template <class Writer>
Outcome AttemptLogged(const char* step, Writer&& writer) {
  Outcome outcome = Attempt(std::forward<Writer>(writer));
  LogRefusal(step, outcome);
  return outcome;
}

}  // namespace spreadsheet
