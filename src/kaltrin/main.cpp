// Kaltrin, the quantity-sheet program.
#include <QApplication>

#include "kaltrin/shell/frm_main.h"
#include "kaltrin/sheet/program_start.h"
#include "platform/message_box.h"
#include "platform/qt_translations.h"

int main(int argc, char** argv) {
  using namespace Kaltrin;
  // Has to exist before any widget is made and outlives the event loop below.
  QApplication app(argc, argv);
  QApplication::setApplicationName("Kaltrin");
  QApplication::setOrganizationName("QuendraCAD");
  platform::LoadQtTranslations();
  platform::KeepCNumberFormats();
  platform::SetMessageBoxService(platform::CreateQtMessageBoxService());
  // A refused start ends with exit code 0 and without an event loop.
  if (!StartProgram()) return 0;
  const int code = QApplication::exec();
  // Runs after the loop has ended, while the application object still exists.
  if (MainForm) MainForm->EndRun();
  return code;
}
