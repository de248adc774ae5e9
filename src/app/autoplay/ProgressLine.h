#pragma once
// ProgressLine: one line on standard error, redrawn in place, only on a terminal; a bar of how much
// is done. Autoplay's levels and simulate's players both show theirs with it.
#include <algorithm>
#include <cstdio>
#include <string>

namespace app {

class ProgressLine {
 public:
  explicit ProgressLine(bool shown) : shown_(shown) {}
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  bool shown() const { return shown_; }
  // "[#####.....] " and then `text`.
  void Draw(int done, int total, const std::string& text) {
    if (!shown_) return;
    constexpr int kWidth = 24;
    const int filled = std::clamp(done * kWidth / std::max(1, total), 0, kWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kWidth - filled), '.');
    std::fprintf(stderr, "\r\033[K[%s] %s", bar.c_str(), text.c_str());
    std::fflush(stderr);
    drawn_ = true;
  }
  void Clear() {
    if (!drawn_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    drawn_ = false;
  }

 private:
  bool shown_;
  bool drawn_ = false;
};

}  // namespace app
