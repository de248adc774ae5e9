#pragma once
// RecentRecord: an append-only record for tests and viewers that keeps only its latest entries and
// counts all of them, so that a record living as long as the game (haptics, a sound source that
// survives scene loads) stays bounded however long the game runs.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class T, std::size_t Keep = 256>
class RecentRecord {
 public:
  void push_back(T entry) {
    // Dropping the older half at once keeps an append amortised O(1) and the storage at 2 * Keep.
    if (items_.size() == 2 * Keep) items_.erase(items_.begin(), items_.begin() + Keep);
    items_.push_back(std::move(entry));
    ++total_;
  }
  // The latest entries, oldest first: every one of the last Keep at least.
  const std::vector<T>& items() const { return items_; }
  // Every entry ever added since the last clear.
  std::int64_t total() const { return total_; }
  void clear() {
    items_.clear();
    total_ = 0;
  }

 private:
  std::vector<T> items_;
  std::int64_t total_ = 0;
};

}  // namespace engine
