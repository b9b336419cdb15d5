// Tessaly, the drafting editor.
#include <QApplication>

#include "platform/message_box.h"
#include "platform/qt_translations.h"
#include "tessaly/shell/pendrex.h"

int main(int argc, char** argv) {
  using namespace Tessaly;
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tessaly");
  QApplication::setOrganizationName("QuendraCAD");
  platform::LoadQtTranslations();
  platform::KeepCNumberFormats();
  platform::SetMessageBoxService(platform::CreateQtMessageBoxService());
  if (!Pendrex::Main(QApplication::arguments().mid(1))) return 0;
  return QApplication::exec();
}
