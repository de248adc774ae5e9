// Walks with pick-ups (school_corridor, cyber_runner, daemons, just_married): the character goes forward
// on its own and a drag steers it sideways. A person looks at what lies ahead and steers to the lane
// with the most good things soonest and the fewest bad ones: the green pick-ups and arches, hearts,
// gifts; away from the red ones, devils, grey troubles. The wedding walk ends on its own next button.
// None of these levels can be lost.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/bot/PolicyRegistry.h"
#include "app/bot/policies/RunnerSteering.h"

namespace bot {
namespace {

struct WalkScene {
  std::string_view scene;
  std::string_view player;
  std::vector<std::string_view> good;
  std::vector<std::string_view> bad;
  float minX, maxX;
  std::string_view nextButton;  // tapped when it shows ("" when the level ends by itself)
};

const std::vector<WalkScene>& Scenes() {
  static const std::vector<WalkScene> scenes = {
      {"school_corridor", "Player", {"RightPickUp", "RightArch"}, {"WrongPickUp", "WrongArch"}, -2.4f, 2.4f, ""},
      {"cyber_runner", "Player", {"RightPickUp", "RightArch"}, {"WrongPickUp", "WrongArch"}, -2.4f, 2.4f, ""},
      {"daemons", "Player", {"Heart"}, {"Devil"}, -2.4f, 2.4f, ""},
      {"just_married", "Groom", {"RightItem"}, {"WrongItem"}, -1.5f, 2.3f, "WeddingNextBtn"},
  };
  return scenes;
}

class PickUpWalkPolicy final : public Policy {
 public:
  static constexpr float kLookAhead = 12.f;
  static constexpr float kLaneStep = 0.25f;
  static constexpr float kGoodReach = 0.6f;  // a good thing this close sideways is picked
  static constexpr float kBadReach = 0.9f;   // a bad thing this close sideways is hit

  void Act(BotContext& bot) override {
    const WalkScene* walk = Find(bot.scene());
    if (!walk) {
      bot.Fail("no walk is known for this scene");
      return;
    }
    if (!walk->nextButton.empty() && bot.screen().FindButton(walk->nextButton)) {
      RunnerSteering::Release(bot);
      bot.Tap(walk->nextButton);
      return;
    }
    const auto player = bot.ExpectObject(walk->player);
    if (!player) return;
    steering_.SteerTo(bot, *player, BestLane(bot, *walk, player->world));
  }

 private:
  static const WalkScene* Find(const std::string& scene) {
    for (const WalkScene& w : Scenes())
      if (w.scene == scene) return &w;
    return nullptr;
  }

  struct Thing {
    float dz, x;
    bool good;
  };

  static std::vector<Thing> Ahead(BotContext& bot, const WalkScene& walk, engine::Vector3 at) {
    std::vector<Thing> things;
    auto look = [&](std::string_view prefix, bool good) {
      for (const SeenObject& s : bot.screen().FindObjects(prefix)) {
        const float dz = s.world.z - at.z;
        if (dz > 0.2f && dz < kLookAhead) things.push_back({dz, s.world.x, good});
      }
    };
    for (std::string_view g : walk.good) look(g, true);
    for (std::string_view b : walk.bad) look(b, false);
    return things;
  }

  // The lane worth most: near things count more than far ones, a bad thing twice a good one.
  static float BestLane(BotContext& bot, const WalkScene& walk, engine::Vector3 at) {
    const std::vector<Thing> things = Ahead(bot, walk, at);
    float best = std::clamp(at.x, walk.minX, walk.maxX);
    float bestScore = -1e9f;
    for (float x = walk.minX; x <= walk.maxX + 1e-3f; x += kLaneStep) {
      float score = -0.01f * std::fabs(x - at.x);  // of equal lanes, the one nearest
      for (const Thing& t : things) {
        const float weight = 1.f / (1.f + t.dz);
        if (t.good && std::fabs(x - t.x) < kGoodReach) score += weight;
        if (!t.good && std::fabs(x - t.x) < kBadReach) score -= 2.f * weight;
      }
      if (score > bestScore) {
        bestScore = score;
        best = x;
      }
    }
    return best;
  }

  RunnerSteering steering_;
};

}  // namespace

BOT_SCENE_POLICY(PickUpWalkPolicy, "school_corridor", "cyber_runner", "daemons", "just_married");

}  // namespace bot
