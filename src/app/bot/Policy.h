#pragma once
// The bot's policies: how a person plays one level family (a scene policy, chosen by the scene's
// name) and how a person answers one kind of window that may come up over any scene (a window
// policy: the announcer, the finish menu, the failed screen, rate-us, the no-internet window).
//
// Each frame the bot first offers the screen to the window policies in their order; the first that
// sees its window acts and takes the frame. Otherwise the scene policy acts. A policy is made fresh
// for every visit of a scene, so it may keep whatever state it likes.
//
// A policy sees the screen through BotContext::screen() and acts through BotContext::input(), taps
// on buttons (BotContext::Tap) and nothing else: it never calls the game's code or reads its state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/bot/Actions.h"
#include "app/bot/Perception.h"

namespace bot {

enum class Aim { Win, Lose };
enum class Outcome { None, Won, Lost };

const char* AimName(Aim aim);
const char* OutcomeName(Outcome outcome);

class BotContext {
 public:
  // How long a policy waits for a button it needs before the run fails (real seconds).
  static constexpr float kDefaultPatience = 20.f;

  virtual ~BotContext() = default;

  virtual const Perception& screen() const = 0;
  virtual Actions& input() = 0;

  // The aim of this visit of the scene: win, or walk the losing path.
  virtual Aim aim() const = 0;
  virtual const std::string& scene() const = 0;
  // Seconds since the scene loaded: game time (stops while the game is frozen) and real time.
  virtual double sceneGameTime() const = 0;
  virtual double sceneRealTime() const = 0;

  // A choice a person makes (take an offer, open the shop): yes with the given chance, drawn from the
  // bot's own seeded generator, so the same seed makes the same choices. Logged with `what`.
  virtual bool Decide(std::string_view what, double chanceYes) = 0;
  // The chance of taking an offer (a bonus level, the coin multiplier, the gift) for Decide.
  virtual double offerChance() const = 0;
  // The chance of skipping a lost level through its ad, and of disliking a life choice (0 when this
  // visit is the level again after a disliked choice: nobody dislikes every choice).
  virtual double skipLevelChance() const = 0;
  virtual double notLikeChance() const = 0;

  // Taps the button `name` when it is drawn and reacts to a tap; returns true when it tapped. While
  // the button is not there it returns false; once the policy has been asking for it for `patience`
  // real seconds, the run fails with the scene, the button's name and the buttons on the screen.
  virtual bool Tap(std::string_view name, float patience = kDefaultPatience) = 0;
  // The same without the tap: the button once it is there, null while waiting.
  virtual engine::Button* Expect(std::string_view name, float patience = kDefaultPatience) = 0;
  // A world object the policy needs, by name: seen through the camera once it is active; none while
  // waiting, and the run fails as for a button once `patience` real seconds have gone by.
  virtual std::optional<SeenObject> ExpectObject(std::string_view name, float patience = kDefaultPatience) = 0;

  // The policy cannot go on (it does not see what it needs): the run stops with this fault, which
  // the bot prefixes with the scene and the frame.
  virtual void Fail(std::string what) = 0;
  virtual bool failed() const = 0;

  // What the player saw at the level's end: the finished screen (won) or the failed screen (lost).
  virtual void ReportOutcome(Outcome outcome) = 0;
  virtual Outcome outcome() const = 0;

  // A line in the run's log: "[bot] <scene>: <text>".
  virtual void Note(std::string_view text) = 0;
};

class Policy {
 public:
  virtual ~Policy() = default;
  // One look at the screen and what a person does about it; called every few frames while no
  // window policy takes the frame.
  virtual void Act(BotContext& bot) = 0;
  // Whether the level can be lost, so that the aim lose has a path to walk.
  virtual bool CanLose() const { return false; }
};

class WindowPolicy {
 public:
  virtual ~WindowPolicy() = default;
  // Looks for its window; when it is on the screen, acts and returns true (nothing else acts in this
  // frame). Returns false when its window is not there.
  virtual bool Act(BotContext& bot) = 0;
};

}  // namespace bot
