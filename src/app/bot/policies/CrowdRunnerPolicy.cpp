// Crowd levels (crowd_friends, weighing): the character runs on its own; the person steers it into
// groups of friends, into people of the crowd's colour and through the better side of each number
// gate, and around obstacles, enemies and people of the other colour. At the Friends gate the person
// picks green (the left side). These levels end at the finish line whatever the crowd: they cannot be
// lost.
#include <cmath>
#include <vector>

#include "app/bot/PolicyRegistry.h"
#include "app/bot/policies/RunnerSteering.h"
#include "platform/render/Shape.h"

namespace bot {
namespace {

class CrowdRunnerPolicy final : public Policy {
 public:
  static constexpr float kLookAhead = 14.f;
  static constexpr float kSlice = 1.5f;  // things this close behind the nearest one are seen together
  static constexpr float kClearance = 0.7f;
  static constexpr float kTrackEdge = 2.3f;
  static constexpr float kRoadEdge = 2.5f;

  void Act(BotContext& bot) override {
    const auto player = bot.ExpectObject("Player");
    if (!player) return;
    steering_.SteerTo(bot, *player, Target(bot, *player));
  }

 private:
  struct Thing {
    float dz;
    float x;
    float halfWidth;
    bool attract;
  };

  static float HalfWidth(const SeenObject& seen, float fallback) {
    const auto* shape = seen.object->GetComponent<engine::Shape>();
    return shape ? shape->size().x * 0.5f * std::fabs(seen.object->transform().lossyScale().x) : fallback;
  }

  void Look(BotContext& bot, float z, std::vector<Thing>& out) {
    const Perception& screen = bot.screen();
    auto ahead = [&](const SeenObject& s) {
      const float dz = s.world.z - z;
      return dz > 0.2f && dz < kLookAhead;
    };
    for (const SeenObject& s : screen.FindObjects("FriendsGate"))
      if (ahead(s)) out.push_back({s.world.z - z, ChildX(s, colour_ + "Side").value_or(-1.5f), 0.f, true});
    for (const SeenObject& s : screen.FindObjects("NumberGate")) {
      if (!ahead(s)) continue;
      const int left = NumberIn(LabelOf(s, "LeftValue").value_or("")).value_or(0);
      const int right = NumberIn(LabelOf(s, "RightValue").value_or("")).value_or(0);
      out.push_back({s.world.z - z,
                     left >= right ? ChildX(s, "LeftPanel").value_or(-1.5f) : ChildX(s, "RightPanel").value_or(1.5f),
                     0.f, true});
    }
    for (const SeenObject& s : screen.FindObjects("Person")) {
      if (!ahead(s)) continue;
      const bool mine = s.name() == "Person" + colour_;
      out.push_back({s.world.z - z, s.world.x, 0.35f, mine});
    }
    for (const SeenObject& s : screen.FindObjects("Group"))
      if (ahead(s)) out.push_back({s.world.z - z, s.world.x, 0.f, true});
    for (const char* name : {"Obstacle", "Enemy"})
      for (const SeenObject& s : screen.FindObjects(name))
        if (ahead(s)) out.push_back({s.world.z - z, s.world.x, HalfWidth(s, 1.5f), false});
  }

  // How far the crowd spreads sideways from the character: what must clear an obstacle.
  static float CrowdHalfWidth(BotContext& bot, const SeenObject& player) {
    float half = 0.f;
    for (const SeenObject& f : bot.screen().FindObjects("Follower"))
      if (std::fabs(f.world.z - player.world.z) < 4.f) half = std::max(half, std::fabs(f.world.x - player.world.x));
    return half;
  }

  float Target(BotContext& bot, const SeenObject& player) {
    std::vector<Thing> things;
    Look(bot, player.world.z, things);
    if (things.empty()) return 0.f;
    float nearest = kLookAhead;
    for (const Thing& t : things) nearest = std::min(nearest, t.dz);
    // What lies in the nearest slice decides: the nearest thing worth running into, kept clear of
    // whatever is to be avoided in the same slice.
    std::optional<float> target;
    float best = kLookAhead;
    for (const Thing& t : things)
      if (t.attract && t.dz <= nearest + kSlice && t.dz < best) {
        best = t.dz;
        target = t.x;
      }
    float x = target.value_or(player.world.x);
    const float crowd = CrowdHalfWidth(bot, player);
    bool avoiding = false;
    for (const Thing& t : things) {
      if (t.attract || t.dz > nearest + kSlice) continue;
      // A person of the wrong colour meets only the character; an obstacle meets the whole crowd.
      const float clearance = t.halfWidth + (t.halfWidth > 0.5f ? std::max(kClearance, crowd + 0.35f) : kClearance);
      if (std::fabs(x - t.x) >= clearance) continue;
      // Go round on the side with more room.
      const float leftOf = t.x - clearance, rightOf = t.x + clearance;
      x = (leftOf >= -kRoadEdge && (rightOf > kRoadEdge || std::fabs(leftOf - x) < std::fabs(rightOf - x))) ? leftOf
                                                                                                            : rightOf;
      avoiding = true;
    }
    // Round an obstacle the character may go to the road's edge; otherwise it stays a little inside.
    const float edge = avoiding ? kRoadEdge : kTrackEdge;
    return std::clamp(x, -edge, edge);
  }

  RunnerSteering steering_;
  std::string colour_ = "Green";
};

}  // namespace

BOT_SCENE_POLICY(CrowdRunnerPolicy, "crowd_friends", "weighing");

}  // namespace bot
