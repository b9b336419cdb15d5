/*
 * Installs Qt's Japanese catalogue on the running application, which must exist by then, and
 * separately pins the C library's number format.
 */
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

namespace platform {

bool LoadQtTranslations() {
  static QTranslator* installed = nullptr;
  if (installed) return true;
  // The programs speak Japanese whatever the desktop's language.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  // Remembered only on success, so after a failure a later call tries again.
  installed = translator;
  return true;
}

void KeepCNumberFormats() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace platform
