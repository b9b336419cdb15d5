// Tessaly, the drafting editor.
#include <QApplication>

#include "tessaly/shell/pendrex.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tessaly");
  QApplication::setOrganizationName("QuendraCAD");
  if (!Pendrex::Main(QApplication::arguments().mid(1))) return 0;
  return QApplication::exec();
}
