// Qt's own Japanese texts (the standard dialogs' buttons, labels and
// messages), installed at start-up by every program.
#pragma once

namespace platform {

// Installs them on the running application once; false when the
// translation files are not installed (Qt's English texts remain).
bool LoadQtTranslations();

// Qt takes the C library's locale from the environment; numbers written
// with printf and read with strtod must keep their "." whatever it says.
void KeepCNumberFormats();

}  // namespace platform
