// The library's four exports: registration in the per-user class registry,
// the class factory of Lumaret, and whether the library may be unloaded.
#include <QApplication>

#include "platform/com_registry.h"
#include "lumaret/lumaret_control.h"

namespace {

using namespace platform::com;

// Each successful call makes a new Lumaret held by a shared_ptr; without a QApplication the call
// returns null and fills error, if the caller passed one.
class LumaretFactory : public ClassFactory {
 public:
  std::shared_ptr<Dispatch> CreateInstance(Error* error) override {
    // The control is a window: it needs the host's widget application.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
      if (error) *error = {ErrorNumber::CannotCreateObject, QStringLiteral("The control needs a window application")};
      return nullptr;
    }
    return std::make_shared<lumaret::Lumaret>();
  }
};

// One factory serves every request; DllGetClassObject hands out its address, so callers must not
// delete it.
LumaretFactory factory;

// Accepts the ProgID or the class ID in any letter case; null is compared as empty text.
bool Names(const char* classId) {
  const QString id = QString::fromUtf8(classId ? classId : "");
  return id.compare(QLatin1String(lumaret::kProgId), Qt::CaseInsensitive) == 0 ||
         id.compare(QLatin1String(lumaret::kClassId), Qt::CaseInsensitive) == 0;
}

}  // namespace

#define LUMARET_EXPORT extern "C" __attribute__((visibility("default")))

LUMARET_EXPORT std::int32_t DllRegisterServer() {
  ClassEntry e;
  e.progId = QString::fromLatin1(lumaret::kProgId);
  e.classId = QString::fromLatin1(lumaret::kClassId);
  // The address of this function tells LibraryPathOf which loaded library to look up; an empty
  // answer ends the registration before RegisterClass runs.
  e.library = LibraryPathOf(reinterpret_cast<const void*>(&DllRegisterServer));
  e.control = true;
  e.typeLibrary = QString::fromLatin1(lumaret::kTypeLibId);
  e.typeLibraryVersion = QString::fromLatin1(lumaret::kTypeLibVersion);
  if (e.library.isEmpty()) return HResult::SelfRegClass;
  return RegisterClass(e) ? HResult::Ok : HResult::SelfRegClass;
}

LUMARET_EXPORT std::int32_t DllUnregisterServer() {
  UnregisterClass(QString::fromLatin1(lumaret::kProgId));
  return HResult::Ok;
}

// Clears *out before the name check, so an unknown class leaves the caller with null rather than a
// stale pointer.
LUMARET_EXPORT std::int32_t DllGetClassObject(const char* classId, ClassFactory** out) {
  if (!out) return HResult::Fail;
  *out = nullptr;
  if (!Names(classId)) return HResult::ClassNotAvailable;
  *out = &factory;
  return HResult::Ok;
}

LUMARET_EXPORT std::int32_t DllCanUnloadNow() {
  return lumaret::Lumaret::Instances() == 0 ? HResult::Ok : HResult::False;
}
