#pragma once
// RunnerSteering: how a person steers a runner character sideways: the finger stays on the screen and
// drags left or right until the character is where the person wants it, then holds still. A finger
// that reaches the edge of the screen is lifted and put down again in the middle.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "app/bot/Policy.h"
#include "platform/ui/Text.h"

namespace bot {

class RunnerSteering {
 public:
  // Pixels of drag per unit of distance still to go, and the most one look drags.
  static constexpr float kGain = 100.f;
  static constexpr float kMaxDrag = 160.f;
  static constexpr float kEdge = 80.f;

  void SteerTo(BotContext& bot, const SeenObject& player, float targetX) {
    Actions& input = bot.input();
    if (!input.pointerHeld()) {
      input.PointerDown(Actions::kScreenCentre);
      return;
    }
    const float drag = std::clamp((targetX - player.world.x) * kGain, -kMaxDrag, kMaxDrag);
    const engine::Vector2 at = input.pointerPosition();
    const float x = at.x + drag;
    if (x < kEdge || x > 1080.f - kEdge) {
      input.PointerUp();
      return;
    }
    input.PointerMove({x, at.y});
  }

  static void Release(BotContext& bot) {
    if (bot.input().pointerHeld()) bot.input().PointerUp();
  }
};

// The label a person reads on a world object's child (a number on a gate, an answer); none when the
// child or its label is not shown.
inline std::optional<std::string> LabelOf(const SeenObject& seen, std::string_view child) {
  engine::Transform* t = seen.object->transform().Find(child);
  if (!t || !t->gameObject().activeInHierarchy()) return std::nullopt;
  const auto* label = t->gameObject().GetComponent<engine::Text>();
  if (!label || !label->enabled()) return std::nullopt;
  return label->text();
}

// A signed whole number as a person reads it ("+5", "-3"); none for anything else.
inline std::optional<int> NumberIn(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// The x of a world object's child, as seen.
inline std::optional<float> ChildX(const SeenObject& seen, std::string_view child) {
  engine::Transform* t = seen.object->transform().Find(child);
  if (!t) return std::nullopt;
  return t->position().x;
}

}  // namespace bot
