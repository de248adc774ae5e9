#pragma once
// BuildSettings: the outside-service identifiers of this build, read once from
// content/settings/build.json: the mediation SDK key and ad units, the attribution app token and
// event tokens, the probe address, the store package, the privacy-policy address, the application
// identifier and product name. Every entry is checked; an error names the file and the entry and
// never quotes a value. Keys and tokens are secrets: never log, show or record them.
#include <map>
#include <string>
#include <vector>

#include "platform/content/ContentError.h"

namespace engine {

// A settings file that can't be read or holds a bad entry: a content error naming the file and the
// entry's JSON pointer (bad JSON: the line and column), never a value.
class BuildSettingsError : public content::ContentError {
 public:
  using content::ContentError::ContentError;
};

struct AdUnitIdentifiers {
  std::string interstitial;  // 16 lowercase hexadecimal digits and one blank, passed on unchanged
  std::string rewarded;
  std::string banner;
};

class BuildSettings {
 public:
  static constexpr const char* kDefaultPath = "content/settings/build.json";

  // Reads and checks the file (at most content::kMaxFileBytes) and keeps it as the build's settings.
  // Throws BuildSettingsError.
  static const BuildSettings& Load(const std::string& path);
  // The settings loaded last; throws std::logic_error before any Load.
  static const BuildSettings& Get();
  static bool loaded();
  // Checks a text as Load checks a file; `source` names it in errors.
  static BuildSettings Parse(const std::string& text, const std::string& source);

  // The token of an attribution event by its name; throws BuildSettingsError naming the entry.
  const std::string& EventToken(const std::string& name) const;
  // Every value that must never reach a log line: the SDK key, the app token, the event tokens.
  std::vector<std::string> Secrets() const;

  std::string source;  // the file read
  std::string applicationIdentifier;
  std::string productName;
  std::string storePackageId;
  std::string privacyPolicyAddress;
  std::string probeAddress;
  std::string sdkKey;
  AdUnitIdentifiers adUnits;
  std::string attributionAppToken;
  std::map<std::string, std::string> eventTokens;  // event name to token
};

}  // namespace engine
