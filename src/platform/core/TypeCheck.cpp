#include "platform/core/TypeCheck.h"

#include <mutex>
#include <unordered_map>

namespace engine::detail {

std::uint32_t ClassIdOf(const std::type_info& type) {
  static std::mutex mutex;
  // By address, which hashes no name: a type with two type_info objects (one per shared library)
  // gets two ids, which only costs a second dynamic_cast, since each id's verdicts are worked out.
  static std::unordered_map<const std::type_info*, std::uint32_t> ids;
  const std::lock_guard lock(mutex);
  return ids.try_emplace(&type, static_cast<std::uint32_t>(ids.size() + 1)).first->second;
}

}  // namespace engine::detail
