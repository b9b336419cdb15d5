/*
 * Keeps an ini file that maps class names to shared libraries, and turns a name into a live object
 * by loading the library behind it. CreateObject goes from the ini entry through Open to the
 * library's class factory, lends it the host's services and then asks for the instance.
 * RegisterServer and UnregisterServer load through the same Open, but leave the work to the
 * library's own export. Handles stay in one process-wide map until FreeUnusedLibraries finds that
 * a library agrees to go.
 */
#include "platform/com_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <dlfcn.h>

#include <map>

#include "platform/message_box.h"

namespace platform::com {
namespace {

Error CannotCreate(const QString& why) {
  return {ErrorNumber::CannotCreateObject, QStringLiteral("ActiveX component can't create object: ") + why};
}

// The group of a class in the registry file, found without regard to case
// by ProgID or by class GUID.
QString FindGroup(QSettings& s, const QString& name) {
  for (const QString& g : s.childGroups()) {
    if (g.compare(name, Qt::CaseInsensitive) == 0) return g;
    // A GUID match still returns the group's name, so callers get the ProgID whichever of the two
    // names they passed in.
    if (s.value(g + "/CLSID").toString().compare(name, Qt::CaseInsensitive) == 0) return g;
  }
  return QString();
}

struct LoadedLibrary {
  void* handle = nullptr;
};

std::map<QString, LoadedLibrary>& Loaded() {
  static std::map<QString, LoadedLibrary> libs;
  return libs;
}

// One handle is held per path, so a single dlclose balances it. A failed load is not stored and
// will be tried again at the next call.
void* Open(const QString& path, QString* why) {
  auto& libs = Loaded();
  auto it = libs.find(path);
  if (it != libs.end()) return it->second.handle;
  // RTLD_NOW makes unresolved symbols fail here, where dlerror can explain them, instead of at a
  // later call into the library.
  void* h = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    if (why) *why = QString::fromLocal8Bit(::dlerror());
    return nullptr;
  }
  libs[path] = {h};
  return h;
}

template <typename Fn>
Fn Symbol(void* handle, const char* name) {
  return reinterpret_cast<Fn>(::dlsym(handle, name));
}

Error CallRegistration(const QString& libraryPath, const char* exportName) {
  QString why;
  void* h = Open(QFileInfo(libraryPath).absoluteFilePath(), &why);
  if (!h) return {ErrorNumber::FileNotFound, QStringLiteral("Cannot load ") + libraryPath + ": " + why};
  // Both registration exports have the same signature, so one function type serves for either
  // name.
  auto fn = Symbol<DllRegisterServerFn>(h, exportName);
  if (!fn) return {ErrorNumber::InvalidCall, QString::fromLatin1(exportName) + " is missing in " + libraryPath};
  const std::int32_t hr = fn();
  // Only negative codes are failures: False (1) passes as success. The unsigned cast prints the
  // code in its usual form, so Fail reads 0x80004005.
  if (hr < 0) return {ErrorNumber::InvalidCall, QStringLiteral("%1 failed (0x%2)").arg(exportName).arg(std::uint32_t(hr), 8, 16, QChar('0'))};
  return {};
}

int HostMessageBox(const QString& text, int style, const QString& title) {
  return platform::MessageBoxes().Show(text, style, title);
}

int HostRunDrag(QWidget* source, QMimeData* data, int allowedEffects, const DragFeedback& feedback) {
  return RunDrag(source, data, allowedEffects, feedback);
}

// The host's message boxes, for a library's own code.
class LentMessageBoxes : public platform::MessageBoxService {
 public:
  explicit LentMessageBoxes(decltype(HostServices::messageBox) show) : show_(show) {}
  int Show(const QString& text, int style, const QString& title) override { return show_(text, style, title); }

 private:
  decltype(HostServices::messageBox) show_;
};

}  // namespace

HostServices ThisHost() { return {&HostMessageBox, &HostRunDrag}; }

// The address comparison prevents a loop: if the host installed its own HostMessageBox as a lent
// service, that function would ask MessageBoxes() for the service and come back to itself without
// end.
void AdoptHost(const HostServices& host) {
  // In the host itself the services are already its own.
  if (host.messageBox && host.messageBox != &HostMessageBox)
    platform::SetMessageBoxService(std::make_shared<LentMessageBoxes>(host.messageBox));
  if (host.runDrag && host.runDrag != &HostRunDrag)
    SetDragRunner([run = host.runDrag](QWidget* source, QMimeData* data, int allowed, const DragFeedback& feedback) {
      return run(source, data, allowed, feedback);
    });
}

QString ClassRegistryPath() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty()) base = QDir::homePath() + "/.config";
  return base + "/QuendraCAD/classes.ini";
}

bool RegisterClass(const ClassEntry& e) {
  if (e.progId.isEmpty() || e.library.isEmpty()) return false;
  QSettings s(ClassRegistryPath(), QSettings::IniFormat);
  // The old group is removed whatever its case, so registering "foo.bar" over "Foo.Bar" leaves one
  // group with the new spelling and no stale values.
  const QString old = FindGroup(s, e.progId);
  if (!old.isEmpty()) s.remove(old);
  s.beginGroup(e.progId);
  s.setValue("CLSID", e.classId);
  s.setValue("Library", e.library);
  s.setValue("Control", e.control);
  s.setValue("TypeLib", e.typeLibrary);
  s.setValue("TypeLibVersion", e.typeLibraryVersion);
  s.endGroup();
  // Writing out now lets status() report a file that could not be written, which the setValue
  // calls alone would not show.
  s.sync();
  return s.status() == QSettings::NoError;
}

bool UnregisterClass(const QString& name) {
  QSettings s(ClassRegistryPath(), QSettings::IniFormat);
  const QString g = FindGroup(s, name);
  if (g.isEmpty()) return false;
  s.remove(g);
  s.sync();
  return s.status() == QSettings::NoError;
}

std::optional<ClassEntry> FindClass(const QString& name) {
  QSettings s(ClassRegistryPath(), QSettings::IniFormat);
  const QString g = FindGroup(s, name);
  if (g.isEmpty()) return std::nullopt;
  ClassEntry e;
  // The spelling stored in the file, not the one the caller used.
  e.progId = g;
  e.classId = s.value(g + "/CLSID").toString();
  e.library = s.value(g + "/Library").toString();
  e.control = s.value(g + "/Control").toBool();
  e.typeLibrary = s.value(g + "/TypeLib").toString();
  e.typeLibraryVersion = s.value(g + "/TypeLibVersion").toString();
  return e;
}

QString LibraryPathOf(const void* functionInLibrary) {
  Dl_info info{};
  // dladdr answers 0 when the address lies in no loaded object; the caller then gets an empty
  // path.
  if (!::dladdr(functionInLibrary, &info) || !info.dli_fname) return QString();
  return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

std::shared_ptr<Dispatch> CreateObject(const QString& name, Error* error) {
  Error local;
  Error& err = error ? *error : local;
  // Clears what an earlier call left, since the test after CreateInstance reads err to learn
  // whether the factory gave a reason.
  err = {};
  const auto entry = FindClass(name);
  if (!entry) {
    err = CannotCreate(name + " is not registered");
    return nullptr;
  }
  QString why;
  void* h = Open(entry->library, &why);
  if (!h) {
    err = CannotCreate(why);
    return nullptr;
  }
  auto getClass = Symbol<DllGetClassObjectFn>(h, "DllGetClassObject");
  ClassFactory* factory = nullptr;
  // The library is asked by the registered ProgID even when the caller passed a GUID.
  if (!getClass || getClass(entry->progId.toUtf8().constData(), &factory) != HResult::Ok || !factory) {
    err = CannotCreate(entry->library + " offers no " + entry->progId);
    return nullptr;
  }
  // Must come before CreateInstance, so that a control can already use the host's services while
  // it is being built.
  factory->AttachHost(ThisHost());
  std::shared_ptr<Dispatch> object = factory->CreateInstance(&err);
  // The factory's own error wins; the general one fills in only when it returned nothing and gave
  // no reason.
  if (!object && !err) err = CannotCreate(entry->progId);
  return object;
}

Error RegisterServer(const QString& libraryPath) { return CallRegistration(libraryPath, "DllRegisterServer"); }

Error UnregisterServer(const QString& libraryPath) { return CallRegistration(libraryPath, "DllUnregisterServer"); }

// A library without DllCanUnloadNow stays loaded. Those opened for registration sit in the same
// map and are asked as well.
int FreeUnusedLibraries() {
  int n = 0;
  auto& libs = Loaded();
  for (auto it = libs.begin(); it != libs.end();) {
    auto canUnload = Symbol<DllCanUnloadNowFn>(it->second.handle, "DllCanUnloadNow");
    if (canUnload && canUnload() == HResult::Ok) {
      ::dlclose(it->second.handle);
      it = libs.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

}  // namespace platform::com
