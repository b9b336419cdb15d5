/*
 * Keeps one list of live hooks, which constructors join and destructors leave, and answers from it
 * which are empty. Emptying every hook leaves the list intact, so they all then count as missing.
 */
#include "common/hook.h"

#include <algorithm>
#include <cstdio>

namespace hooks {
namespace {

// Function-local, so that hooks defined in any file find it built.
std::vector<HookBase*>& Registry() {
  static std::vector<HookBase*> all;
  return all;
}

std::function<void(const char*)>& Reporter() {
  static std::function<void(const char*)> report;
  return report;
}

}  // namespace

HookBase::HookBase(const char* name) : name_(name) { Registry().push_back(this); }

// The list is complete before the first hook's constructor ends, so static hooks are destroyed
// before it.
HookBase::~HookBase() { std::erase(Registry(), this); }

void HookBase::ReportMissing() const {
  if (Reporter()) Reporter()(name_);
  else std::fprintf(stderr, "hook %s called before it was installed\n", name_);
}

std::vector<std::string> MissingHooks() {
  std::vector<std::string> names;
  for (const HookBase* h : Registry())
    if (!h->Installed()) names.emplace_back(h->Name());
  // Static hooks in different files register in no fixed order; sorting makes the result stable.
  std::sort(names.begin(), names.end());
  return names;
}

void UninstallAll() {
  for (HookBase* h : Registry()) h->Uninstall();
}

void SetMissingHookReporter(std::function<void(const char* name)> report) { Reporter() = std::move(report); }

}  // namespace hooks
