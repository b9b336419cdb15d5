// Tessaly, the drafting editor.
#include <QApplication>

#include "tessaly/shell/pendrex.h"

int main(int argc, char** argv) {
  using namespace Tessaly;
  QApplication app(argc, argv);
  Pendrex::PrepareApplication();
  // mid(1) drops the program's own name; a false result exits before the event loop starts.
  if (!Pendrex::Main(QApplication::arguments().mid(1))) return 0;
  return QApplication::exec();
}
