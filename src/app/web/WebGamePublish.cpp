// WebGame's publishing: after every frame, what changed for every tab, and a tab's full view.
#include "app/web/WebGame.h"

#include "app/web/WebGameParts.h"
#include "common/ActivityManager.h"
#include "common/SceneNames.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"

namespace web {
using nlohmann::json;

using namespace detail;

namespace {

// Without a store the list is empty, not an error. Entries are written in the order the store
// gives them, and since the result is compared as text, a different order also counts as a change.
std::string PrefsJson() {
  engine::PrefsStore* store = engine::PlayerPrefs::Store();
  if (!store) return "[]";
  json out = json::array();
  for (const auto& e : store->Entries()) {
    switch (e.type) {
      case engine::PrefType::Int: out.push_back({{"key", e.key}, {"type", "int"}, {"value", e.intValue}}); break;
      case engine::PrefType::Float:
        // JSON has no NaN or infinity, so such a float is sent as null.
        out.push_back({{"key", e.key},
                       {"type", "float"},
                       {"value", std::isfinite(e.floatValue) ? json(e.floatValue) : json(nullptr)}});
        break;
      case engine::PrefType::String:
        out.push_back({{"key", e.key}, {"type", "string"}, {"value", e.stringValue}});
        break;
    }
  }
  return Dump(out);
}

const char* FormatName(engine::AdFormat f) {
  switch (f) {
    case engine::AdFormat::Interstitial: return "interstitial";
    case engine::AdFormat::Rewarded: return "rewarded";
    case engine::AdFormat::Banner: return "banner";
  }
  // Reached only by a value outside the enumerators above.
  return "ad";
}

// Each scene's default level, by build index.
std::string LevelsJson() {
  json out = json::array();
  // The position in the array is the build index, so every scene needs its entry, in order.
  for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i) out.push_back(DefaultLevel(i));
  return Dump(out);
}

}  // namespace

// Integer division finds the round's first level. If a round had 10 slots, a save at level 23
// would give round 20, and the scene 4 past FIRST_SLOT_INDEX would play level 24.
int detail::DefaultLevel(int buildIndex) {
  using namespace SceneNames;
  const int level = engine::PlayerPrefs::GetInt(ActivityManager::LEVEL_KEY, 0);
  const int round = level / SLOTS_PER_ROUND * SLOTS_PER_ROUND;
  if (buildIndex == FIRST_ROUND_OPENING_INDEX) return round;  // the life's progress stays
  // A save still in the first round has round 0, so the later opening is raised to the first level
  // of the second round.
  if (buildIndex == LATER_ROUND_OPENING_INDEX) return std::max(round, SLOTS_PER_ROUND);
  if (buildIndex > FIRST_SLOT_INDEX && buildIndex < FIRST_SLOT_INDEX + SLOTS_PER_ROUND)
    return round + buildIndex - FIRST_SLOT_INDEX;
  return level;  // boot, the age screen, the bonus levels and the family keep the save's level
}

// Runs in a fixed order: compare the new view with the last one, collect what else changed, write
// one message, then store the view and queue the message for the tabs. Prefs, ad, host and play
// mode are compared as JSON text with what was last sent, so an unchanged part costs no traffic.
void WebGame::Publish() {
  SceneView view = SceneView::Capture();
  const SceneDiff diff = Diff(view_, view);

  std::vector<std::string> calls;
  engine::ServiceRecorder& recorder = host_->services().recorder();
  // Turned into text before the recorder is cleared, since the same lines go both into this
  // message and into analytics_ for later tabs.
  for (const engine::ServiceCall& c : recorder.calls()) calls.push_back(engine::ServiceRecorder::ToJsonLine(c));
  // The record file (when there is one) has every call; memory keeps only what a new tab is shown.
  recorder.Clear();
  for (const std::string& c : calls) {
    analytics_.push_back(c);
    if (analytics_.size() > kAnalyticsKept) analytics_.pop_front();
  }

  std::optional<std::string> prefs;
  // Listing the whole store is done only every kPrefsEvery frames; while broken_ is set, it is
  // done on every publish.
  if (host_->frame() % kPrefsEvery == 0 || broken_) {
    std::string now = PrefsJson();
    if (now != prefsJson_) {
      prefs = prefsJson_ = std::move(now);
      // The default levels follow from the saved level, itself a pref, so they are rebuilt and
      // sent only along with changed prefs.
      levelsJson_ = LevelsJson();
    }
  }

  std::optional<std::string> ad;
  {
    const auto showing = host_->services().mediation().showingAd();
    // No ad is the JSON text null, so an ad's end is a change and is sent once.
    std::string now = showing ? Dump({{"format", FormatName(showing->format)}, {"placement", showing->placement}})
                              : "null";
    if (now != adJson_) ad = adJson_ = std::move(now);
  }

  std::vector<std::string> faults;
  if (host_->faultCount() > faultsSent_) {
    const auto all = host_->faults();
    // faultsSent_ counts the faults already sent: with 3 sent and 5 in the list, those at index 3
    // and 4 go out now.
    for (std::size_t i = faultsSent_; i < all.size(); ++i) faults.push_back(all[i].Describe());
    faultsSent_ = all.size();
  }

  const std::string hostNow = Dump(
      {{"online", host_->services().online()}, {"fillRate", host_->fillRate()}, {"broken", broken_}});
  const bool hostChanged = hostNow != hostJson_;
  hostJson_ = hostNow;

  // The frame's changes, the same text for every tab that is up to date.
  std::string m = "{\"frame\":" + std::to_string(host_->frame()) + ",\"time\":" + Dump(host_->gameTime()) +
                  ",\"scene\":" + Dump(host_->activeSceneName()) + ",\"camera\":" + view.camera + ",\"set\":[";
  for (std::size_t i = 0; i < diff.set.size(); ++i) m += (i ? "," : "") + *diff.set[i];
  m += "],\"gone\":" + Dump(diff.gone);
  if (!calls.empty()) {
    m += ",\"analytics\":[";
    for (std::size_t i = 0; i < calls.size(); ++i) m += (i ? "," : "") + calls[i];
    m += "]";
  }
  if (prefs) m += ",\"prefs\":" + *prefs + ",\"levels\":" + levelsJson_;
  if (ad) m += ",\"ad\":" + *ad;
  if (hostChanged) m += ",\"host\":" + hostNow;
  if (!faults.empty()) m += ",\"faults\":" + Dump(faults);
  // Must come before the closing brace, and before FullMessage below, which reads the caches this
  // call updates.
  PublishPlayMode(m);
  m += "}";
  // Only now may view_ be replaced: the diff above needed the old one, and FullMessage below needs
  // the new one.
  view_ = std::move(view);
  auto message = std::make_shared<const std::string>(Event("frame", m));

  // The lock is taken only after the frame's message is built, so threads waiting in NextMessage
  // are not held up by that work.
  std::lock_guard<std::mutex> lock(mutex_);
  std::shared_ptr<const std::string> full;
  for (auto& [id, tab] : tabs_) {
    if (tab.needsFull) {
      // Built at most once per publish, and only if a tab needs it. It already contains this
      // frame, so that tab does not get the frame message as well.
      if (!full) full = std::make_shared<const std::string>(Event("full", FullMessage()));
      tab.queue.clear();
      tab.queue.push_back(full);
      tab.needsFull = false;
    } else {
      Send(tab, message);
    }
  }
  changed_.notify_all();
}

// Valid only once Publish has stored the new view and refreshed the cached texts; called earlier,
// it would mix two frames.
std::string WebGame::FullMessage() const {
  std::string m = "{\"frame\":" + std::to_string(host_->frame()) + ",\"time\":" + Dump(host_->gameTime()) +
                  ",\"scene\":" + Dump(host_->activeSceneName()) + ",\"camera\":" + view_.camera + ",\"items\":[";
  bool first = true;
  for (const auto& [id, item] : view_.items) {
    m += (first ? "" : ",") + item;
    first = false;
  }
  m += "],\"analytics\":[";
  for (std::size_t i = 0; i < analytics_.size(); ++i) m += (i ? "," : "") + analytics_[i];
  m += "],\"prefs\":" + prefsJson_ + ",\"ad\":" + adJson_ + ",\"host\":" + hostJson_ + ",\"scenes\":" + scenesJson_ +
       ",\"levels\":" + levelsJson_ + ",\"looks\":" + looksJson_ + ",\"hints\":" + hintsJson_ + PlayModeFull() + "}";
  return m;
}

}  // namespace web
