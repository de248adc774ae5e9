#include "platform/core/TypeCheck.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine::detail {

std::uint32_t ClassIdOf(const std::type_info& type) {
  static std::mutex mutex;
  static std::unordered_map<std::type_index, std::uint32_t> ids;
  const std::lock_guard lock(mutex);
  const auto [at, added] = ids.try_emplace(type, static_cast<std::uint32_t>(ids.size() + 1));
  return at->second;
}

}  // namespace engine::detail
