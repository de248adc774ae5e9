/*
 * Wraps the bot's two halves around each tick of the headless host and turns what went wrong into
 * at most one fault a frame. A fault logged by the host comes before the bot's own failure. A
 * scene missing from the build list is recognised by the wording of the log line, and gets its own
 * text so that a caller can tell it from other faults.
 */
#include "app/autoplay/BotSession.h"

#include <regex>

namespace app {
namespace {

// The engine's line for a scene the build list lacks, by index or by name.
const std::regex kMissingByIndex(
    "Scene with build index (-?[0-9]+) couldn't be loaded because it is not in the build list");
const std::regex kMissingByName("Scene '(.*)' couldn't be loaded because it is not in the build list");

std::string MissingScene(const std::string& line) {
  std::smatch m;
  if (std::regex_search(line, m, kMissingByIndex)) return "build index " + m[1].str();
  if (std::regex_search(line, m, kMissingByName)) return "the scene '" + m[1].str() + "'";
  return {};
}

}  // namespace

BotSession::BotSession(const HostOptions& host, const bot::BotOptions& bot) : host_(host), bot_(bot) {
  bot_.SetScreenCovered([this] { return host_.services().mediation().showingAd().has_value(); });
  // device_ is declared after bot_, so it is built later; in the constructor's body both exist.
  bot_.SetDevice(&device_);
}

std::optional<SessionFault> BotSession::Step() {
  bot_.BeforeFrame();
  host_.Tick();
  bot_.AfterFrame();
  if (host_.faultCount() > faultsSeen_) {
    const HostFault f = host_.faults()[faultsSeen_];
    // Jumps to the full count: if a frame logs three faults, the first is returned and the other
    // two are not reported by later steps.
    faultsSeen_ = host_.faultCount();
    SessionFault out;
    out.missingScene = MissingScene(f.text);
    out.text = out.missingScene.empty() ? f.Describe()
                                        : engine::Str("scene '", f.scene, "', frame ", f.frame, ": the game asked for ",
                                                      out.missingScene, ", which the build list lacks");
    return out;
  }
  // The bot never clears its failure, so once it has failed each further step returns a fault.
  if (bot_.failed()) return SessionFault{bot_.failure(), {}};
  return std::nullopt;
}

}  // namespace app
