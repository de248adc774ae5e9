// WebGame's tabs: who controls the game, and each tab's queue of messages.
#include "app/web/WebGame.h"

#include "app/web/WebGameParts.h"

namespace web {
using nlohmann::json;

using namespace detail;

// Called with mutex_ held. Frame messages carry only changes, so losing one would leave a tab
// wrong for good: the whole queue goes, this message included, and the next Publish sends a full
// view.
void WebGame::Send(Tab& tab, std::shared_ptr<const std::string> message) {
  if (tab.queue.size() >= kMaxQueuedMessages) {
    // A tab that does not keep up (a background tab, a slow link) starts afresh from a full view.
    tab.queue.clear();
    tab.needsFull = true;
    return;
  }
  tab.queue.push_back(std::move(message));
}

std::string WebGame::ControlMessage(const std::string& tab) const {
  const bool has = tab == controller_;
  json j = {{"tab", tab}, {"controller", has}};
  if (!has)
    j["notice"] = controller_.empty()
                      ? "No tab controls the game: take control to play."
                      : "Another tab took control of this game. This tab watches; take control to play here.";
  return Event("control", Dump(j));
}

// Called with mutex_ held. Each tab has one control slot, so a notice not yet read is replaced and
// the tab learns only the latest state.
void WebGame::HandOverControl() {
  for (auto& [id, tab] : tabs_) tab.control = ControlMessage(id);
  changed_.notify_all();
}

std::optional<std::string> WebGame::Connect() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (static_cast<int>(tabs_.size()) >= kMaxTabs || stopping_) return std::nullopt;
  const std::uint64_t order = nextTab_++;
  const std::string id = "tab" + std::to_string(order);
  Tab& tab = tabs_[id];
  tab.order = order;
  // A new tab takes control from whichever had it.
  controller_ = id;
  HandOverControl();
  return id;
}

void WebGame::Disconnect(const std::string& id) {
  bool released = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!tabs_.erase(id)) return;
    // A watching tab that leaves changes nothing for the others.
    if (controller_ != id) return;
    // The newest remaining tab plays on.
    controller_.clear();
    std::uint64_t newest = 0;
    // Compared by number, since as text "tab10" sorts before "tab9". With no tab left, controller_
    // stays empty.
    for (const auto& [other, tab] : tabs_)
      if (tab.order > newest) newest = tab.order, controller_ = other;
    HandOverControl();
    released = true;
  }
  // ReleasePointer locks mutex_ itself, so it is called after the block above has let go of it.
  if (released && !stopping_) ReleasePointer();
}

// No value ends the stream; an empty string means the wait passed with nothing to send.
std::optional<std::string> WebGame::NextMessage(const std::string& id, std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto has = [&] {
    auto it = tabs_.find(id);
    return stopping_ || it == tabs_.end() || it->second.control || !it->second.queue.empty();
  };
  changed_.wait_for(lock, wait, has);
  // Looked up again, because the wait releases the lock and Disconnect may have erased the tab.
  auto it = tabs_.find(id);
  if (stopping_ || it == tabs_.end()) return std::nullopt;
  Tab& tab = it->second;
  std::string out;
  // The control notice goes ahead of the queued frames.
  if (tab.control) out = std::move(*tab.control);
  tab.control.reset();
  // Everything queued goes in one write.
  while (!tab.queue.empty()) {
    out += *tab.queue.front();
    tab.queue.pop_front();
  }
  return out;
}

std::optional<std::string> WebGame::controller() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (controller_.empty()) return std::nullopt;
  return controller_;
}

}  // namespace web
