// The food-serving levels: an order shows as pictures in a bubble; the player takes one thing at a time
// from a table (walk into it with the joystick) and walks into the serving table to hand it over. The
// bot reads the first picture of the order as a person would ("food_cake" is the cake table's food),
// takes that food and serves it, then waits for the next order to show. Consecutive orders of the
// scenes differ, so a bubble showing the order just served is the old one fading out.
//
// The cafe cannot be lost (its last serve ends the date); the job is lost with too few right serves,
// so there the aim lose takes something other than what the customer asks for.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "app/bot/PolicyRegistry.h"
#include "platform/ui/Image.h"

namespace bot {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

template <bool kJob>
class FoodPolicy final : public Policy {
 public:
  static constexpr std::string_view kServing = kJob ? "Counter" : "ServingTable";
  static constexpr std::string_view kTables[] = {"CakeTable",  "StrawberryTable", "CoffeeTable",    "IceCreamTable",
                                                 "PhoneTable", "SoccerBallTable", "HeadPhonesTable"};
  // Pressing against a table this close without moving on means the player touches it.
  static constexpr float kReach = 1.7f;
  static constexpr float kStill = 0.02f;
  static constexpr double kPushTime = 0.3;
  static constexpr double kInHand = 1.1;  // the longest jump of a picked food into the hand
  static constexpr double kServeSeen = 2.5;
  static constexpr double kOrderPatience = 20.0;
  static constexpr engine::Vector2 kStickCentre{540.f, 500.f};
  static constexpr float kStickRange = 150.f;

  bool CanLose() const override { return kJob; }

  void Act(BotContext& bot) override {
    const auto player = bot.ExpectObject("Player");
    if (!player) return;
    RetryAServeThatDidNotCount(bot);
    const std::optional<std::string> order = CurrentOrder(bot.screen());
    const double now = bot.sceneGameTime();
    if (!orderSeen_) orderSeen_ = now;
    if (!order) {
      Stop(bot);
      // A customer walks up, or the next order fades in, within a few seconds.
      if (now - *orderSeen_ > kOrderPatience)
        bot.Fail("looked for a new order in the bubbles OrderBubble1 to 3 and none came");
      return;
    }
    orderSeen_ = now;
    if (!holding_) {
      const std::string want = bot.aim() == Aim::Win || !kJob ? *order : OtherThan(bot, *order);
      const auto table = FindTable(bot, want);
      if (!table) return;
      if (Touching(bot, player->world, table->world)) {
        holding_ = want;
        takenFor_ = lastSignature_;
        takenAt_ = bot.sceneGameTime();
        bot.Note("took the " + want);
        Stop(bot);
        return;
      }
      SteerTo(bot, player->world, table->world);
      return;
    }
    // The food flies into the hand first; a person waits to hold it before walking off.
    if (bot.sceneGameTime() - takenAt_ < kInHand) return;
    const auto serving = bot.ExpectObject(kServing);
    if (!serving) return;
    if (Touching(bot, player->world, serving->world)) {
      bot.Note("served the " + *holding_);
      servedSignature_ = takenFor_;
      served_ = holding_;
      servedAt_ = bot.sceneGameTime();
      holding_.reset();
      Stop(bot);
      return;
    }
    SteerTo(bot, player->world, serving->world);
  }

 private:
  // A served order's bubble goes away within a second (a new order, or the customer's bubble fading);
  // one still there later did not take the serve. Most often the food was still flying into the hand:
  // serve it again. When that did not count either, the take did not count (the table was touched
  // while the game stood still, behind the no-internet window): go back to the table.
  void RetryAServeThatDidNotCount(BotContext& bot) {
    if (!served_ || bot.sceneGameTime() - servedAt_ < kServeSeen) return;
    for (const char* bubble : {"OrderBubble1", "OrderBubble2", "OrderBubble3"})
      if (const auto seen = bot.screen().FindWidget(bubble); seen && Signature(*seen) == servedSignature_) {
        if (servedAgain_) {
          bot.Note("the serve did not count again: take the " + *served_ + " again");
          servedAgain_ = false;
        } else {
          bot.Note("the serve did not count: serve again");
          holding_ = served_;
          takenAt_ = -kInHand;
          servedAgain_ = true;
        }
        servedSignature_.clear();
        served_.reset();
        return;
      }
    served_.reset();
    servedAgain_ = false;
  }

  static std::string Signature(const SeenWidget& bubble) {
    std::string signature;
    engine::Transform& t = bubble.object->transform();
    for (int i = 0; i < t.childCount(); ++i) {
      const engine::Image* picture = t.GetChild(i)->GetComponent<engine::Image>();
      signature += (picture && picture->sprite() ? picture->sprite()->name() : std::string()) + ";";
    }
    return signature;
  }

  // The order of the bubble on the screen that was not served yet: its pictures' names, the first of
  // which ("food_cake") names the food to take ("cake"). None while no new order shows.
  std::optional<std::string> CurrentOrder(const Perception& screen) const {
    for (const char* bubble : {"OrderBubble1", "OrderBubble2", "OrderBubble3"}) {
      const auto seen = screen.FindWidget(bubble);
      if (!seen) continue;
      const std::string signature = Signature(*seen);
      const std::string first = signature.substr(0, signature.find(';'));
      if (!first.starts_with("food_") || signature == servedSignature_) continue;
      lastSignature_ = signature;
      return first.substr(5);
    }
    return std::nullopt;
  }

  std::optional<SeenObject> FindTable(BotContext& bot, const std::string& food) const {
    for (std::string_view name : kTables)
      if (Lower(std::string(name.substr(0, name.size() - 5))) == food) return bot.ExpectObject(name);
    bot.Fail("no table gives " + food);
    return std::nullopt;
  }

  // Some other food on offer, for a wrong serve.
  std::string OtherThan(BotContext& bot, const std::string& food) const {
    for (std::string_view name : kTables) {
      const std::string other = Lower(std::string(name.substr(0, name.size() - 5)));
      if (other != food && bot.screen().FindObject(name)) return other;
    }
    return food;
  }

  // Pushed towards the target for a while and not moving any more: the player stands against it.
  bool Touching(const BotContext& bot, const engine::Vector3& at, const engine::Vector3& target) {
    const float d = std::hypot(target.x - at.x, target.z - at.z);
    const bool still = last_ && std::hypot(at.x - last_->x, at.z - last_->z) < kStill;
    last_ = at;
    if (!lastTarget_ || std::hypot(target.x - lastTarget_->x, target.z - lastTarget_->z) > 1e-3f) {
      lastTarget_ = target;
      pushedSince_ = bot.sceneGameTime();
    }
    return d < kReach && still && bot.sceneGameTime() - pushedSince_ > kPushTime;
  }

  void SteerTo(BotContext& bot, const engine::Vector3& from, const engine::Vector3& to) {
    Actions& input = bot.input();
    if (!input.pointerHeld()) {
      input.PointerDown(kStickCentre);  // the stick centres where the finger lands
      return;
    }
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float length = std::max(std::hypot(dx, dz), 1e-3f);
    input.PointerMove({kStickCentre.x + dx / length * kStickRange, kStickCentre.y + dz / length * kStickRange});
  }

  void Stop(BotContext& bot) {
    last_.reset();
    lastTarget_.reset();
    if (bot.input().pointerHeld()) bot.input().PointerUp();
  }

  std::optional<std::string> holding_;
  mutable std::string lastSignature_;  // the order on the screen, by its pictures
  std::string takenFor_;               // the order the food in hand is for
  std::string servedSignature_;        // the last order served
  std::optional<std::string> served_;  // what was served last, until its order is seen to go
  bool servedAgain_ = false;           // the serve being watched is a second serve of the same take
  double servedAt_ = 0.0;
  double takenAt_ = -kInHand;
  std::optional<engine::Vector3> last_;
  std::optional<engine::Vector3> lastTarget_;
  double pushedSince_ = 0.0;
  std::optional<double> orderSeen_;
};

using CafePolicy = FoodPolicy<false>;
using JobPolicy = FoodPolicy<true>;

}  // namespace

BOT_SCENE_POLICY(CafePolicy, "cafe_food");
BOT_SCENE_POLICY(JobPolicy, "job_food");

}  // namespace bot
