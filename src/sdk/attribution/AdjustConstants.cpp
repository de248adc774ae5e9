/*
 * Keeps one process-wide set of attribution tokens, looked up by event name. Load builds a
 * complete local set from the build settings and moves it into the shared one as its last step.
 * The four token getters call EnsureLoaded first, so the first read can trigger the load. After
 * Clear, the next getter loads again if the build settings are there.
 */
#include "sdk/attribution/AdjustConstants.h"

#include "platform/services/BuildSettings.h"

namespace Korvel::Internal::Attribution {
namespace {

struct Tables {
  bool loaded = false;
  AdjustConstants::TokenTable playtime;
  AdjustConstants::TokenTable other;
  std::string startApp;
  std::string retention;
};
Tables& Current() {
  static Tables tables;
  return tables;
}

}  // namespace

const std::vector<std::string>& AdjustConstants::PlaytimeEventNames() {
  static const std::vector<std::string> names = {"playtime_5",  "playtime_10",  "playtime_20",  "playtime_40",
                                                 "playtime_80", "playtime_150", "playtime_250", "playtime_400"};
  return names;
}

const std::vector<std::string>& AdjustConstants::OtherEventNames() {
  static const std::vector<std::string> names = {
      "ad_revenue_05_usd", "ad_revenue_1_usd",  "ad_revenue_2_usd",   "ad_revenue_4_usd",   "ad_revenue_6_usd",
      "ad_revenue_7_usd",  "ad_revenue_10_usd", "ad_revenue_15_usd",  "ecpm_5_usd",         "ecpm_15_usd",
      "ecpm_25_usd",       "ecpm_35_usd",       "ecpm_45_usd",        "ecpm_65_usd",        "ecpm_85_usd",
      "ecpm_100_usd",      "ad_impressions_1",  "ad_impressions_5",   "ad_impressions_10",  "ad_impressions_20",
      "ad_impressions_25", "ad_impressions_45", "ad_impressions_100", "ad_impressions_200", "ad_impressions_500"};
  return names;
}

// The order is start, retention, the 8 playtime names, then the 25 others: 35 names in all.
std::vector<std::string> AdjustConstants::AllEventNames() {
  std::vector<std::string> all{kStartAppEventName, kRetentionEventName};
  all.insert(all.end(), PlaytimeEventNames().begin(), PlaytimeEventNames().end());
  all.insert(all.end(), OtherEventNames().begin(), OtherEventNames().end());
  return all;
}

void AdjustConstants::Load(const engine::BuildSettings& settings) {
  Tables t;
  // EventToken throws naming the entry, never its value.
  for (const std::string& name : PlaytimeEventNames()) t.playtime[name] = settings.EventToken(name);
  for (const std::string& name : OtherEventNames()) t.other[name] = settings.EventToken(name);
  t.startApp = settings.EventToken(kStartAppEventName);
  t.retention = settings.EventToken(kRetentionEventName);
  t.loaded = true;
  // Reached only when no lookup threw, so a failed load leaves the earlier tables untouched.
  Current() = std::move(t);
}

bool AdjustConstants::EnsureLoaded() {
  if (Current().loaded) return true;
  if (!engine::BuildSettings::loaded()) return false;
  try {
    Load(engine::BuildSettings::Get());
  } catch (const engine::BuildSettingsError&) {
    // The missing entry's name is dropped here and the caller only sees false. Nothing is marked
    // as loaded, so the next getter tries again.
    return false;
  }
  return true;
}

bool AdjustConstants::loaded() { return Current().loaded; }
void AdjustConstants::Clear() { Current() = Tables{}; }

// The result of EnsureLoaded is ignored: with nothing loaded the table is simply empty. The
// reference points into the shared set, whose content a later Load or Clear replaces.
const AdjustConstants::TokenTable& AdjustConstants::TokensForPlaytime() {
  EnsureLoaded();
  return Current().playtime;
}
const AdjustConstants::TokenTable& AdjustConstants::TokensForOther() {
  EnsureLoaded();
  return Current().other;
}
const std::string& AdjustConstants::StartAppEventId() {
  EnsureLoaded();
  return Current().startApp;
}
const std::string& AdjustConstants::Retention() {
  EnsureLoaded();
  return Current().retention;
}

// The pointer leads into the table itself, so it must not be kept past a change of that table.
const std::string* AdjustConstants::Find(const TokenTable& table, const std::string& name) {
  auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace Korvel::Internal::Attribution
