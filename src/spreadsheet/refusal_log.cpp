/*
 * Writes a refused outcome to the log as a warning with its step and hands it back unchanged.
 */
#include "spreadsheet/refusal_log.h"

Q_LOGGING_CATEGORY(lcSpreadsheetRefusals, "quendra.spreadsheet.refused")

namespace spreadsheet {

const Outcome& LogRefusal(const char* step, const Outcome& outcome) {
  if (!outcome.ok) qCWarning(lcSpreadsheetRefusals).noquote() << step << ":" << QString::fromStdString(outcome.error);
  return outcome;
}

}  // namespace spreadsheet
