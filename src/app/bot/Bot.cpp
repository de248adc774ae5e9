#include "app/bot/Bot.h"

#include <cmath>

namespace bot {

namespace {
// splitmix64: the bot's own generator, apart from the game's and the services'.
std::uint64_t Next(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// Two seconds of not asking and a wait for a button starts afresh.
constexpr double kWaitGap = 2.0;
// Real seconds before the same button is tapped again.
constexpr double kRetapSeconds = 0.75;
}  // namespace

class Bot::Context final : public BotContext {
 public:
  explicit Context(Bot& bot) : bot_(bot) {}

  const Perception& screen() const override { return bot_.screen_; }
  Actions& input() override { return bot_.input_; }
  Aim aim() const override { return bot_.visit_.aim; }
  const std::string& scene() const override { return bot_.visit_.scene; }
  double sceneGameTime() const override { return engine::Time::timeAsDouble() - bot_.visit_.startGameTime; }
  double sceneRealTime() const override { return engine::Time::unscaledTimeAsDouble() - bot_.visit_.startRealTime; }

  bool Decide(std::string_view what, double chanceYes) override {
    const double draw = static_cast<double>(Next(bot_.random_) >> 11) * 0x1.0p-53;
    const bool yes = draw < chanceYes;
    ++bot_.decisions_;
    Note(engine::Str(what, ": ", yes ? "yes" : "no"));
    return yes;
  }

  bool Tap(std::string_view name, float patience) override {
    // A person taps a button once and watches what it does: a window closing keeps its buttons on
    // the screen for a moment, and a second tap there is no second decision.
    const double now = engine::Time::unscaledTimeAsDouble();
    if (auto last = bot_.taps_.find(name); last != bot_.taps_.end() && now - last->second < kRetapSeconds) return false;
    engine::Button* button = Expect(name, patience);
    if (!button || !bot_.input_.Click(*button)) return false;
    bot_.taps_[std::string(name)] = now;
    Note(engine::Str("tap ", name));
    return true;
  }

  engine::Button* Expect(std::string_view name, float patience) override {
    engine::Button* button = bot_.screen_.FindButton(name);
    if (Waited(engine::Str("button:", name), button != nullptr, patience))
      Fail(engine::Str("looked for the button '", name, "' for ", std::lround(patience),
                       " s and it did not come (buttons on the screen: ", bot_.screen_.DescribeButtons(), ")"));
    return button;
  }

  std::optional<SeenObject> ExpectObject(std::string_view name, float patience) override {
    std::optional<SeenObject> seen = bot_.screen_.FindObject(name);
    if (Waited(engine::Str("object:", name), seen.has_value(), patience))
      Fail(engine::Str("looked for the object '", name, "' for ", std::lround(patience), " s and did not see it"));
    return seen;
  }

  void Fail(std::string what) override { bot_.FailNow(std::move(what)); }
  bool failed() const override { return bot_.failed(); }

  void ReportOutcome(Outcome outcome) override {
    if (bot_.visit_.outcome == outcome) return;
    bot_.visit_.outcome = outcome;
    Note(engine::Str("the level is ", OutcomeName(outcome)));
  }
  Outcome outcome() const override { return bot_.visit_.outcome; }

  double offerChance() const override { return bot_.options_.acceptOffers; }
  double skipLevelChance() const override { return bot_.options_.skipLevelChance; }
  double notLikeChance() const override {
    const bool again = bot_.previousScene_ == bot_.visit_.scene && bot_.previousOutcome_ == Outcome::Won;
    return again ? 0.0 : bot_.options_.notLikeChance;
  }

  void Note(std::string_view text) override {
    engine::Debug::Log(engine::Str("[bot] ", bot_.visit_.scene, ": ", text));
  }

 private:
  // Keeps the time a policy has been asking for something; true once it has asked for longer than
  // `patience` without a break.
  bool Waited(const std::string& key, bool found, float patience) {
    const double now = engine::Time::unscaledTimeAsDouble();
    auto it = bot_.waits_.find(key);
    if (found) {
      if (it != bot_.waits_.end()) bot_.waits_.erase(it);
      return false;
    }
    if (it == bot_.waits_.end() || now - it->second.last > kWaitGap) {
      bot_.waits_[key] = {now, now};
      return false;
    }
    it->second.last = now;
    return now - it->second.since > patience;
  }

  Bot& bot_;
};

Bot::Bot(BotOptions options)
    : options_(options), context_(std::make_unique<Context>(*this)), random_(options.seed ^ 0xB07B07B07ull) {}

Bot::~Bot() = default;

void Bot::FailNow(std::string what) {
  if (failed()) return;
  failure_ = engine::Str("scene '", visit_.scene, "', frame ", engine::Time::frameCount(), ": ", what);
  engine::Debug::Log(engine::Str("[bot] ", failure_));
  input_.PointerUp();
}

void Bot::StartVisit() {
  const engine::Scene scene = engine::SceneManager::GetActiveScene();
  SceneVisit next;
  next.scene = scene.name();
  next.buildIndex = scene.buildIndex();
  next.startFrame = engine::Time::frameCount();
  next.startGameTime = engine::Time::timeAsDouble();
  next.startRealTime = engine::Time::unscaledTimeAsDouble();
  // A level lost on purpose is played again, to be won.
  const bool lostOnPurpose = visit_.buildIndex >= 0 && visit_.aim == Aim::Lose && visit_.outcome == Outcome::Lost;
  next.aim = lostOnPurpose && visit_.scene == next.scene ? Aim::Win : options_.aim;
  if (visit_.buildIndex >= 0) ended_ = visit_;
  previousScene_ = visit_.scene;
  previousOutcome_ = visit_.outcome;
  visit_ = std::move(next);
  waits_.clear();
  taps_.clear();
  framesToThink_ = 0;
  input_.PointerUp();

  policy_.reset();
  windows_.clear();
  if (visit_.buildIndex < 0) return;  // the engine's empty first scene
  if (const ScenePolicyEntry* entry = PolicyRegistry::ForScene(visit_.scene)) {
    policy_ = entry->make();
    visit_.canLose = policy_->CanLose();
  } else {
    FailNow("no bot policy plays this scene (add one in src/app/bot/policies/)");
    return;
  }
  for (const WindowPolicyEntry* w : PolicyRegistry::Windows()) windows_.push_back(w->make());
  context_->Note(engine::Str("playing (aim ", AimName(visit_.aim), ")"));
}

void Bot::BeforeFrame() {
  if (failed()) return;
  input_.BeforeFrame();
  if (!policy_) return;
  if (--framesToThink_ > 0) return;
  framesToThink_ = options_.thinkEveryFrames;
  // An ad fills the screen: nothing to tap; once it is gone a person takes a moment to see the
  // game again.
  const double now = engine::Time::unscaledTimeAsDouble();
  if (screenCovered_ && screenCovered_()) {
    coveredAt_ = now;
    return;
  }
  if (coveredAt_ && now - *coveredAt_ < kAfterAdSeconds) return;
  screen_.Refresh();
  for (auto& window : windows_) {
    const bool held = input_.pointerHeld();
    if (window->Act(*context_)) {
      // A person lifts the finger from the level to deal with a window.
      if (held && input_.pointerHeld()) input_.PointerUp();
      return;
    }
    if (failed()) return;
  }
  policy_->Act(*context_);
}

void Bot::AfterFrame() {
  if (failed()) return;
  const engine::Scene scene = engine::SceneManager::GetActiveScene();
  if (scene.handle() != sceneHandle_) {
    sceneHandle_ = scene.handle();
    StartVisit();
    return;
  }
  if (!policy_) return;
  visit_.canLose = policy_->CanLose();
  if (context_->sceneGameTime() > options_.sceneGameLimit || context_->sceneRealTime() > 4.0 * options_.sceneGameLimit)
    FailNow(engine::Str("the scene did not end within ", std::lround(options_.sceneGameLimit), " s of game time (",
                        std::lround(context_->sceneGameTime()), " s of game time, ",
                        std::lround(context_->sceneRealTime()), " s of real time)"));
}

std::optional<SceneVisit> Bot::TakeEndedVisit() {
  std::optional<SceneVisit> out;
  out.swap(ended_);
  return out;
}

}  // namespace bot
