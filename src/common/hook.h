// A call from a lower layer up to a window, installed at start-up by the
// layer that owns the window. Every hook is listed, so that a test can ask
// which are missing once the main window exists; a call to a missing one
// is reported instead of passing unseen.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hooks {

class HookBase {
 public:
  explicit HookBase(const char* name);
  HookBase(const HookBase&) = delete;
  HookBase& operator=(const HookBase&) = delete;
  virtual ~HookBase();
  const char* Name() const { return name_; }
  virtual bool Installed() const = 0;
  virtual void Uninstall() = 0;

 protected:
  // Tells the program's log that the hook was called before it was installed.
  void ReportMissing() const;

 private:
  const char* name_;
};

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> : public HookBase {
 public:
  using HookBase::HookBase;
  template <class F>
  Hook& operator=(F&& f) {
    fn_ = std::forward<F>(f);
    return *this;
  }
  bool Installed() const override { return static_cast<bool>(fn_); }
  void Uninstall() override { fn_ = nullptr; }
  explicit operator bool() const { return Installed(); }
  // A missing hook answers with a default value, once it has been reported.
  R operator()(Args... args) const {
    if (!fn_) {
      ReportMissing();
      return R();
    }
    return fn_(std::forward<Args>(args)...);
  }

 private:
  std::function<R(Args...)> fn_;
};

// The names of the hooks linked into the program that are not installed.
std::vector<std::string> MissingHooks();
// Every hook emptied, as before start-up (tests).
void UninstallAll();
// Where a call to a missing hook is reported; stderr until a program sets it.
void SetMissingHookReporter(std::function<void(const char* name)> report);

}  // namespace hooks
