// The exam walk: steer with the on-screen joystick (press, then drag the way to go), gather books on
// the current platform, stand on the desk's mat until they are all handed in, and walk on once the
// platform's staircase has its four steps (the wall is open then). Blue books are the right ones: the
// aim win gathers those; the aim lose takes the red ones first. The exam cannot be lost.
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "app/bot/PolicyRegistry.h"

namespace bot {
namespace {

class ExamPolicy final : public Policy {
 public:
  static constexpr int kPlatforms = 2;
  static constexpr int kBooksPerHandIn = 4;
  static constexpr float kCarriedAbove = 0.9f;  // lying books are below this height, carried ones above
  static constexpr float kArrived = 0.35f;
  static constexpr engine::Vector2 kStickCentre{540.f, 500.f};
  static constexpr float kStickRange = 150.f;

  void Act(BotContext& bot) override {
    aimWin_ = bot.aim() == Aim::Win;
    const auto player = bot.ExpectObject("Player");
    if (!player) return;
    const Perception& screen = bot.screen();
    if (platform_ > kPlatforms) {
      if (const auto finish = bot.ExpectObject("Finish")) SteerTo(bot, player->world, finish->world);
      return;
    }
    const std::string p = std::to_string(platform_);
    const auto gate = bot.ExpectObject("Gate" + p);
    const auto wall = bot.ExpectObject("Wall" + p);
    if (!gate || !wall) return;
    const int carried = Carried(screen, player->world);
    const bool open = static_cast<int>(screen.FindObjects("Step" + p + "_").size()) >= kBooksPerHandIn;

    if (open && carried == 0) {
      const engine::Vector3 beyond{0.f, 0.f, wall->world.z + 3.f};
      if (player->world.z > wall->world.z + 1.5f) {
        ++platform_;
        bot.Note("on to platform " + std::to_string(platform_));
      }
      SteerTo(bot, player->world, beyond);
      return;
    }
    const std::optional<engine::Vector3> book = NextBook(screen, p, player->world);
    if (carried >= kBooksPerHandIn || (carried > 0 && !book)) {
      SteerTo(bot, player->world, gate->world);
      return;
    }
    if (book) {
      SteerTo(bot, player->world, *book);
      return;
    }
    bot.Fail("no book left on platform " + p + " and the wall is still closed");
  }

 private:
  static bool Lying(const SeenObject& o) { return o.world.y < kCarriedAbove; }

  static int Carried(const Perception& screen, const engine::Vector3& at) {
    int n = 0;
    for (const char* kind : {"RightBook", "WrongBook"})
      for (const SeenObject& b : screen.FindObjects(kind))
        if (!Lying(b) &&
            engine::Distance(engine::Vector3{b.world.x, 0, b.world.z}, engine::Vector3{at.x, 0, at.z}) < 1.5f)
          ++n;
    return n;
  }

  // The nearest lying book of the platform, the wanted kind first.
  std::optional<engine::Vector3> NextBook(const Perception& screen, const std::string& p,
                                          const engine::Vector3& at) const {
    // Named arrays: the lists of a conditional would die before the loop runs over them.
    static constexpr const char* kWanted[] = {"RightBook"};
    static constexpr const char* kUnwantedFirst[] = {"WrongBook", "RightBook"};
    const std::span<const char* const> kinds = aimWin_ ? std::span<const char* const>(kWanted)
                                                       : std::span<const char* const>(kUnwantedFirst);
    for (const char* kind : kinds) {
      std::optional<engine::Vector3> best;
      for (const SeenObject& b : screen.FindObjects(std::string(kind) + p + "_")) {
        if (!Lying(b)) continue;
        if (!best || engine::Distance(b.world, at) < engine::Distance(*best, at)) best = b.world;
      }
      if (best) return best;
    }
    return std::nullopt;
  }

  void SteerTo(BotContext& bot, const engine::Vector3& from, const engine::Vector3& to) {
    Actions& input = bot.input();
    const engine::Vector2 way{to.x - from.x, to.z - from.z};
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    if (length < kArrived) {
      if (input.pointerHeld()) input.PointerUp();
      return;
    }
    if (!input.pointerHeld()) {
      input.PointerDown(kStickCentre);  // the stick centres where the finger lands
      return;
    }
    input.PointerMove({kStickCentre.x + way.x / length * kStickRange, kStickCentre.y + way.y / length * kStickRange});
  }

  int platform_ = 1;
  bool aimWin_ = true;
};

}  // namespace

BOT_SCENE_POLICY(ExamPolicy, "exam");

}  // namespace bot
