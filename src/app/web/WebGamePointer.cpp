// WebGame's pointer queue: a finger's presses, moves and releases from the page, handed to the game
// one change of the press per frame.
#include "app/web/WebGame.h"

#include "app/web/WebGameParts.h"
#include "platform/input/Input.h"

namespace web {
using nlohmann::json;

using namespace detail;

namespace {

// A screen point from the page: the screen is 1080 x 1920; a drag may leave it a little.
constexpr float kPointerSlack = 2000.f;

engine::Vector2 ToScreen(engine::Vector3 p) { return {p.x, p.y}; }

}  // namespace

void WebGame::ApplyPointer() {
  // One change of the press per frame: a press and its release sent within one frame still make a
  // tap the game sees. Moves in between are merged.
  while (!pointer_.empty()) {
    const PointerEvent e = pointer_.front();
    const bool change = e.down != pressed_;
    pointer_.pop_front();
    pressed_ = e.down;
    host_->SetPointer(pressed_, e.at);
    if (change) break;
  }
}

CommandResult WebGame::PointerCommand(const json& body) {
  std::string action;
  double x = 0, y = 0;
  if (!ReadString(body, "action", action, 8) || (action != "down" && action != "move" && action != "up"))
    return Refused(400, "a pointer command has an action: down, move or up");
  if (!ReadNumber(body, "x", x) || !ReadNumber(body, "y", y) || std::fabs(x) > kPointerSlack ||
      std::fabs(y) > kPointerSlack)
    return Refused(400, "a pointer command has a screen point (x, y in pixels of the 1080 x 1920 screen)");
  const PointerEvent e{action == "move" ? false : action == "down", action != "move",
                       engine::Vector2{static_cast<float>(x), static_cast<float>(y)}};
  return RunOnGame([this, e](app::GameHost&) {
    PointerEvent ev = e;
    // A move keeps the press as it is (as the last queued event leaves it).
    if (!ev.changesPress) ev.down = pointer_.empty() ? pressed_ : pointer_.back().down;
    pointer_.push_back(ev);
    return CommandResult{};
  });
}

void WebGame::ReleasePointer() {
  // A finger that was down on a closed tab comes off the screen.
  std::lock_guard<std::mutex> lock(mutex_);
  auto done = std::make_shared<std::promise<CommandResult>>();
  commands_.push_back({[this](app::GameHost&) {
                         if (pressed_ || !pointer_.empty()) {
                           const engine::Vector2 at = pointer_.empty() ? ToScreen(engine::Input::mousePosition())
                                                                       : pointer_.back().at;
                           pointer_.clear();
                           pointer_.push_back({false, true, at});
                         }
                         return CommandResult{};
                       },
                       done});
}

}  // namespace web
