// catch_up: four school-mates run about the playground; the joystick (a drag on the lower screen)
// steers the character. A free school-mate blinks its marker ("CatchMe") every few seconds and a caught
// one never again, so a person chases the nearest one that blinked lately, and walks round whatever
// stops the character. To lose, the person leaves the joystick alone until the timer runs out.
#include <cmath>
#include <map>
#include <optional>

#include "app/bot/PolicyRegistry.h"

namespace bot {
namespace {

class CatchUpPolicy final : public Policy {
 public:
  static constexpr engine::Vector2 kStickCentre{540.f, 450.f};
  static constexpr float kStickReach = 140.f;  // pixels from the centre: a full stick
  static constexpr double kBlinkMemory = 3.5;  // a marker blinks at least this often
  static constexpr double kStuckSeconds = 0.5;
  static constexpr double kDetourSeconds = 0.6;

  bool CanLose() const override { return true; }

  void Act(BotContext& bot) override {
    Actions& input = bot.input();
    if (bot.aim() == Aim::Lose) {
      if (input.pointerHeld()) input.PointerUp();
      return;
    }
    const auto player = bot.ExpectObject("Player");
    if (!player) return;
    const double now = bot.sceneGameTime();
    for (const SeenObject& marker : bot.screen().FindObjects("CatchMe"))
      if (engine::GameObject* mate = marker.object->parentObject()) lastBlink_[mate] = now;

    const SeenObject* target = nullptr;
    float nearest = 1e9f;
    const std::vector<SeenObject> mates = bot.screen().FindObjects("SchoolMate");
    for (const SeenObject& m : mates) {
      const auto seen = lastBlink_.find(m.object);
      const bool free = seen == lastBlink_.end() ? now < kBlinkMemory : now - seen->second < kBlinkMemory;
      const float d = engine::Distance(m.world, player->world);
      if (free && d < nearest) {
        nearest = d;
        target = &m;
      }
    }
    if (!target) {
      if (input.pointerHeld()) input.PointerUp();
      return;
    }
    engine::Vector2 dir{target->world.x - player->world.x, target->world.z - player->world.z};
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (length < 1e-3f) return;
    dir /= length;
    dir = Detour(now, player->world, dir);
    if (!input.pointerHeld()) {
      input.PointerDown(kStickCentre);
      return;
    }
    // Screen up is the playground's +z: the camera stands behind the character.
    input.PointerMove({kStickCentre.x + dir.x * kStickReach, kStickCentre.y + dir.y * kStickReach});
  }

 private:
  // A character that has not got anywhere for a while walks another way for a moment: to one side,
  // the other side, then back, in turn (wedged between caught school-mates or against the fence,
  // one side alone may be blocked too).
  engine::Vector2 Detour(double now, engine::Vector3 at, engine::Vector2 dir) {
    if (now < detourUntil_) {
      switch (detours_ % 3) {
        case 0: return {-dir.y, dir.x};
        case 1: return {dir.y, -dir.x};
        default: return {-dir.x, -dir.y};
      }
    }
    if (!lastMove_ || engine::Distance(at, lastMove_->first) > 0.1f) {
      lastMove_ = {at, now};
    } else if (now - lastMove_->second > kStuckSeconds) {
      if (now - detourUntil_ > kStuckSeconds + kDetourSeconds)
        detours_ = 0;  // stuck afresh
      else
        ++detours_;
      detourUntil_ = now + kDetourSeconds;
      lastMove_.reset();
    }
    return dir;
  }

  std::map<const engine::GameObject*, double> lastBlink_;
  std::optional<std::pair<engine::Vector3, double>> lastMove_;
  double detourUntil_ = -1.0;
  int detours_ = 0;
};

}  // namespace

BOT_SCENE_POLICY(CatchUpPolicy, "catch_up");

}  // namespace bot
