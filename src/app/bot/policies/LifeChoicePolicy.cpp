// The life-choice runners (the births, the partner, the clothes, the car, the house, the pet, the pet
// run): the character runs on its own and a person steers it sideways by dragging, into the side of
// each gate that they like and towards the pick-ups they want.
//
// What the bot looks for, by the names the scenes give their objects:
//   "Gate..."       a two-sided gate: left or right half of the road, a seeded choice per gate;
//   "TripleGate..." a three-lane gate: left, middle or right lane;
//   "Good..."       a pick-up a person wants (taken most of the time), "Bad..." one they avoid.
// None of these levels can be lost: the run always reaches its finish.
#include <map>
#include <optional>

#include "app/bot/PolicyRegistry.h"

namespace bot {
namespace {

class LifeChoicePolicy final : public Policy {
 public:
  static constexpr std::string_view kPlayer = "Player";
  // Half-width of a gate's side and a three-lane gate's lane offset, in world units.
  static constexpr float kSideOffset = 1.5f;
  static constexpr float kLaneOffset = 1.8f;
  // How far ahead a pick-up is worth steering for, and how close counts as lined up.
  static constexpr float kLookAhead = 8.f;
  static constexpr float kLinedUp = 0.15f;
  // Pixels of drag per world unit still to go: the game moves about 0.01 units per pixel, so this
  // closes about half the gap each look.
  static constexpr float kDragPerUnit = 50.f;
  static constexpr float kMaxDrag = 80.f;
  static constexpr engine::Vector2 kPress{540.f, 420.f};
  static constexpr double kTakePickUp = 0.85;
  static constexpr float kAlongside = 1.f;

  void Act(BotContext& bot) override {
    const auto player = bot.ExpectObject(kPlayer);
    if (!player) return;
    if (const std::optional<float> aim = Target(bot, *player)) target_ = *aim;
    // Beside a pick-up it does not want a person keeps their line until it is behind them.
    for (const SeenObject& bad : bot.screen().FindObjects("Bad")) {
      const float dz = bad.world.z - player->world.z;
      if (dz > -kAlongside && dz < kAlongside) {
        if (bot.input().pointerHeld()) bot.input().PointerUp();
        return;
      }
    }
    Steer(bot, player->world.x);
  }

 private:
  // The x to run at: the side chosen for the next gate, else the next pick-up wanted.
  std::optional<float> Target(BotContext& bot, const SeenObject& player) {
    const Perception& screen = bot.screen();
    std::optional<SeenObject> next;
    bool triple = false;
    for (const char* prefix : {"Gate", "TripleGate"}) {
      for (const SeenObject& gate : screen.FindObjects(prefix)) {
        // A gate fires once the character is less than a unit before it.
        if (gate.world.z - player.world.z < 1.f) continue;
        if (!next || gate.world.z < next->world.z) {
          next = gate;
          triple = prefix[0] == 'T';
        }
      }
    }
    if (next) {
      auto chosen = sides_.find(next->object);
      if (chosen == sides_.end()) {
        const float x = next->world.x + Choose(bot, next->name(), triple);
        chosen = sides_.emplace(next->object, x).first;
      }
      return chosen->second;
    }
    std::optional<SeenObject> pick;
    for (const SeenObject& good : screen.FindObjects("Good")) {
      const float ahead = good.world.z - player.world.z;
      if (ahead < 0.f || ahead > kLookAhead) continue;
      if (!pick || good.world.z < pick->world.z) pick = good;
    }
    if (!pick) return std::nullopt;
    auto wanted = wanted_.find(pick->object);
    if (wanted == wanted_.end())
      wanted = wanted_.emplace(pick->object, bot.Decide("take the " + pick->name(), kTakePickUp)).first;
    if (wanted->second) return pick->world.x;
    // Not this one: the other half of the road.
    return pick->world.x < 0.f ? kSideOffset : -kSideOffset;
  }

  float Choose(BotContext& bot, const std::string& gate, bool triple) {
    if (!triple) return bot.Decide("pass " + gate + " on the right", 0.5) ? kSideOffset : -kSideOffset;
    if (bot.Decide("take the middle lane of " + gate, 1.0 / 3.0)) return 0.f;
    return bot.Decide("take the right lane of " + gate, 0.5) ? kLaneOffset : -kLaneOffset;
  }

  void Steer(BotContext& bot, float x) {
    Actions& input = bot.input();
    const float gap = target_ - x;
    if (gap > -kLinedUp && gap < kLinedUp) {
      if (input.pointerHeld()) input.PointerUp();
      return;
    }
    if (!input.pointerHeld()) {
      input.PointerDown(kPress);
      return;
    }
    float drag = gap * kDragPerUnit;
    drag = drag > kMaxDrag ? kMaxDrag : drag < -kMaxDrag ? -kMaxDrag : drag;
    engine::Vector2 p = input.pointerPosition();
    p.x += drag;
    // A finger at the screen's edge lifts and starts again from the middle.
    if (p.x < 60.f || p.x > 1020.f) {
      input.PointerUp();
      return;
    }
    input.PointerMove(p);
  }

  float target_ = 0.f;
  std::map<engine::GameObject*, float> sides_;
  std::map<engine::GameObject*, bool> wanted_;
};

}  // namespace

BOT_SCENE_POLICY(LifeChoicePolicy, "birth_1", "birth_2", "choose_your_love", "choose_style", "choose_car",
                 "choose_house", "choose_pet", "run_with_pet");

}  // namespace bot
