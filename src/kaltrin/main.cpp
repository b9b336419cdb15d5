// Kaltrin, the quantity-sheet program.
#include <QApplication>

#include "kaltrin/shell/frm_main.h"
#include "kaltrin/shell/kaltrin_start.h"
#include "kaltrin/sheet/frm_calculate.h"
#include "platform/message_box.h"
#include "platform/qt_translations.h"

int main(int argc, char** argv) {
  using namespace Kaltrin;
  QApplication app(argc, argv);
  QApplication::setApplicationName("Kaltrin");
  QApplication::setOrganizationName("QuendraCAD");
  platform::LoadQtTranslations();
  platform::KeepCNumberFormats();
  platform::SetMessageBoxService(platform::CreateQtMessageBoxService());
  InstallSheetWindow();
  if (!Kaltrin::Module1::Main()) return 0;
  const int code = QApplication::exec();
  if (MainForm) MainForm->EndRun();
  return code;
}
