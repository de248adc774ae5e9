#include "ScenePlayTest.h"

#include <cstdlib>
#include <filesystem>

#include "common/SceneNames.h"

namespace testsupport {

std::string ShippedContentFolder() {
  const char* src = std::getenv("LIFEGAME_SOURCE_DIR");
  return (std::filesystem::path(src ? src : ".") / "content").string();
}

void ScenePlayTest::TearDown() {
  session_.reset();
  log_.reset();
}

app::GameHost& ScenePlayTest::Start(const ScenePlayOptions& options) {
  session_.reset();
  log_ = std::make_unique<LogCapture>();
  app::HostOptions h;
  h.contentRoot = options.content;
  h.saveDir = options.saveDir;
  h.seed = options.seed;
  h.fillRate = options.fillRate;
  h.watchAds = options.watchAds;
  h.online = options.online;
  h.logToStderr = false;
  bot::BotOptions b;
  b.seed = options.seed;
  b.acceptOffers = options.offerChance;
  session_ = std::make_unique<app::BotSession>(h, b);
  if (options.boot) Boot();
  return session_->host();
}

void ScenePlayTest::Boot() {
  host().LoadScene(SceneNames::BOOT_INDEX);
  // The boot scene loads, then routes to the save's level at its first frame: past that the kept
  // objects are in place. The routed level may not exist in the build list yet: that is no fault
  // of the scene under test.
  for (int frame = 0; frame < 10; ++frame) {
    if (auto fault = session_->Step(); fault && fault->missingScene.empty()) {
      ADD_FAILURE() << "booting: " << fault->text;
      return;
    }
  }
}

ScenePlayResult ScenePlayTest::PlayScene(const std::string& scene, bot::Aim aim) {
  if (!session_) Start();
  ScenePlayResult result;
  player().SetAim(aim);
  if (!host().LoadScene(scene)) {
    result.fault = "the build list has no scene '" + scene + "'";
    return result;
  }
  const std::int64_t startFrame = host().frame();
  const double startTime = host().gameTime();
  bool entered = false;
  bool ended = false;
  // The bot's own time limit ends every play; the frame cap only guards against a bot that never
  // looks at the clock.
  const std::int64_t cap = startFrame + 4 * 60 * 60 * 60;
  while (host().frame() < cap) {
    if (auto fault = session_->Step()) {
      result.fault = fault->text;
      break;
    }
    if (auto visit = player().TakeEndedVisit(); visit && entered && visit->scene == scene) {
      result.outcome = visit->outcome;
      result.canLose = visit->canLose;
      result.leftFor = player().visit().scene;
      ended = true;
      break;
    }
    const bot::SceneVisit& visit = player().visit();
    if (entered) OnPlayFrame();
    if (!entered) {
      entered = visit.scene == scene;
      continue;
    }
    if (aim == bot::Aim::Lose && visit.outcome == bot::Outcome::Lost) break;
  }
  if (!ended) {
    result.outcome = player().visit().outcome;
    result.canLose = player().visit().canLose;
  }
  result.gameSeconds = host().gameTime() - startTime;
  result.frames = host().frame() - startFrame;
  return result;
}

void ScenePlayTest::Step(int frames) {
  for (int i = 0; i < frames; ++i) session_->Step();
}

std::vector<engine::ServiceCall> ScenePlayTest::Analytics(std::string_view service, std::string_view call) const {
  return session_->host().services().recorder().Calls(service, call);
}

}  // namespace testsupport
