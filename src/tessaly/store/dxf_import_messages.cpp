/*
 * Shows a UTF-8 import message as an exclamation box with an OK button, taking the title from
 * EditionName at the time of the call.
 */
#include "tessaly/store/dxf_import_messages.h"

#include <QString>

#include "platform/message_box.h"
#include "tessaly/store/app_globals.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace CNV {

void ShowDxfImportMessage(const char* text) {
  platform::MsgBox(QString::fromUtf8(text),
                   platform::mb::OKOnly | platform::mb::Exclamation | platform::mb::SetForeground,
                   QString::fromStdString(EditionName));
}

}  // namespace CNV
}  // namespace Tessaly
