#pragma once
// AdjustConstants: the attribution SDK's event tokens by event name. The tokens are build settings
// (content/settings/build.json, /attribution/event_tokens); Load copies the ones the SDK sends and
// fails, naming the entry, when one is missing. Tokens are secrets: never log them.
#include <map>
#include <string>
#include <vector>

namespace engine {
class BuildSettings;
}

namespace Korvel::Internal::Attribution {

class AdjustConstants {
 public:
  AdjustConstants() = delete;

  using TokenTable = std::map<std::string, std::string>;

  // The event names each table is keyed by, in the order the milestones are listed.
  static const std::vector<std::string>& PlaytimeEventNames();
  static const std::vector<std::string>& OtherEventNames();
  static constexpr const char* kStartAppEventName = "StartAppEventId";
  static constexpr const char* kRetentionEventName = "Retention";
  // Every name above: what the SDK can send to the attribution SDK.
  static std::vector<std::string> AllEventNames();

  // Fills the tables from the build settings. Throws engine::BuildSettingsError naming the first
  // missing entry, and then keeps the tables it had.
  static void Load(const engine::BuildSettings& settings);
  // Loads from the build settings of the run if nothing is loaded yet and they are; true if loaded.
  static bool EnsureLoaded();
  static bool loaded();
  static void Clear();

  static const TokenTable& TokensForPlaytime();
  static const TokenTable& TokensForOther();
  static const std::string& StartAppEventId();
  static const std::string& Retention();

  // The token under `name`, or null when the table has none (the caller logs the name, not a token).
  static const std::string* Find(const TokenTable& table, const std::string& name);
};

}  // namespace Korvel::Internal::Attribution
