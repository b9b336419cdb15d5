// The per-user class registry of in-process controls and their creation by
// class name: a control library registers its classes through its own
// exports, and a host creates an instance by ProgID through dlopen.
#pragma once

#include <QString>

#include <optional>

#include "platform/com_dispatch.h"
#include "platform/com_objects.h"

namespace platform::com {

// Result codes of the library exports.
namespace HResult {
inline constexpr std::int32_t Ok = 0;
inline constexpr std::int32_t False = 1;
inline constexpr std::int32_t Fail = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t ClassNotAvailable = static_cast<std::int32_t>(0x80040111u);
inline constexpr std::int32_t SelfRegClass = static_cast<std::int32_t>(0x80040201u);
}  // namespace HResult

// What a host lends the controls it creates: its message boxes and its way
// of running a drag. A control library carries its own copy of this layer,
// so the services reach it through its class factory (as a container's
// site reaches its controls).
struct HostServices {
  int (*messageBox)(const QString& text, int style, const QString& title) = nullptr;
  int (*runDrag)(QWidget* source, QMimeData* data, int allowedEffects, const DragFeedback& feedback) = nullptr;
};

// The services of this program, each call going to the service it has in
// place at that moment.
HostServices ThisHost();
// In a control library: the host's services take the place of its own.
void AdoptHost(const HostServices& host);

// What a control library hands out for one class.
class ClassFactory {
 public:
  virtual ~ClassFactory() = default;
  virtual std::shared_ptr<Dispatch> CreateInstance(Error* error) = 0;
  // Called by CreateObject before the first instance is made.
  virtual void AttachHost(const HostServices& host) { AdoptHost(host); }
};

// The four exports of a control library (our own C ABI):
//   int32_t DllRegisterServer(void);
//   int32_t DllUnregisterServer(void);
//   int32_t DllGetClassObject(const char* classId, platform::com::ClassFactory** factory);
//   int32_t DllCanUnloadNow(void);   // Ok when no instance is alive, else False
// classId is the ProgID or the class GUID in braces. The factory belongs to
// the library and lives as long as it is loaded.
using DllRegisterServerFn = std::int32_t (*)();
using DllUnregisterServerFn = std::int32_t (*)();
using DllGetClassObjectFn = std::int32_t (*)(const char* classId, ClassFactory** factory);
using DllCanUnloadNowFn = std::int32_t (*)();

// One registered class.
struct ClassEntry {
  QString progId;     // "LumaretControl.Lumaret"
  QString classId;    // "{…}"
  QString library;    // absolute path of the shared library
  bool control = false;
  QString typeLibrary;         // its type library's GUID
  QString typeLibraryVersion;  // "1.1"
};

// $XDG_CONFIG_HOME/QuendraCAD/classes.ini (~/.config when unset).
QString ClassRegistryPath();
bool RegisterClass(const ClassEntry& entry);
// Removes the class by ProgID or class GUID; true when it was there.
bool UnregisterClass(const QString& progIdOrClassId);
// By ProgID or class GUID, without regard to case.
std::optional<ClassEntry> FindClass(const QString& progIdOrClassId);

// The path of the shared library that holds the given function of it
// (a library's way of naming itself when it registers).
QString LibraryPathOf(const void* functionInLibrary);

// Creates an instance of a registered class: error 429 when the class is
// not registered, its library cannot be loaded or refuses to create it.
std::shared_ptr<Dispatch> CreateObject(const QString& progIdOrClassId, Error* error = nullptr);

// Loads a control library and calls its registration export (the
// installation's step) or its unregistration export.
Error RegisterServer(const QString& libraryPath);
Error UnregisterServer(const QString& libraryPath);

// Unloads the libraries loaded by CreateObject whose DllCanUnloadNow
// answers Ok; the number unloaded.
int FreeUnusedLibraries();

}  // namespace platform::com
