// The one instance of a platform service that the program uses: created on
// first use by the default backend, replaced by a test.
#pragma once

#include <memory>
#include <utility>

namespace platform {

template <typename Service>
std::shared_ptr<Service>& ServiceSlot() {
  static std::shared_ptr<Service> service;
  return service;
}

template <typename Service>
Service& CurrentService(std::shared_ptr<Service> (*createDefault)()) {
  auto& s = ServiceSlot<Service>();
  if (!s) s = createDefault();
  return *s;
}

template <typename Service>
void InstallService(std::shared_ptr<Service> service) {
  ServiceSlot<Service>() = std::move(service);
}

}  // namespace platform
