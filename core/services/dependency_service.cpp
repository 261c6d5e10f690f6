// SPDX-License-Identifier: MIT
#include "core/services/dependency_service.h"

#include "host/base/log.h"

namespace vornix {

std::unordered_map<std::type_index, DependencyService::Entry>& DependencyService::instances_() {
  static std::unordered_map<std::type_index, Entry> instances;
  return instances;
}

void DependencyService::Cleanup() {
  host::Log::Info("DependencyService::cleanup");
  // Dispose from a moved-out copy: a Dispose that looks services up sees an empty registry
  // rather than a half-torn one.
  auto entries = std::move(instances_());
  instances_().clear();
  for (auto& [key, entry] : entries) {
    if (!entry.dispose) continue;
    if (auto p = entry.Get()) entry.dispose(p.get());
  }
}

}  // namespace vornix
