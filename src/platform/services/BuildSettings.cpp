/*
 * Reads the build's settings from a JSON text and holds one loaded set for the whole process. Load
 * reads the file and passes its text to Parse, where a Reader checks presence, type and form of
 * each entry and stops at the first fault with a BuildSettingsError. Get serves the loaded set and
 * needs a successful Load before it. Error texts describe the expected form and leave out the
 * value found, because some entries are secrets.
 */
#include "platform/services/BuildSettings.h"

#include <cctype>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>

#include "platform/content/JsonFile.h"

namespace engine {
namespace {

using Json = content::Json;

// Null until the first successful Load. The function-local static is built on first use, so static
// initialisation order in other files does not matter.
std::unique_ptr<BuildSettings>& Current() {
  static std::unique_ptr<BuildSettings> settings;
  return settings;
}

bool AllOf(const std::string& s, const std::function<bool(char)>& ok) {
  for (char c : s)
    if (!ok(c)) return false;
  return true;
}
// Explicit ranges instead of std::isalnum, so the accepted characters do not depend on the C
// locale.
bool LowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool UrlSafe(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool IsSdkKey(const std::string& s) { return s.size() == 86 && AllOf(s, UrlSafe); }
// The closing blank is part of the value: 16 digits without it have size 17 - 1 = 16 and are
// refused. The size test comes first, so back() is never called on an empty text.
bool IsAdUnit(const std::string& s) {
  return s.size() == 17 && s.back() == ' ' &&
         AllOf(s.substr(0, 16), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
bool IsAppToken(const std::string& s) { return s.size() == 12 && AllOf(s, LowerAlnum); }
bool IsEventToken(const std::string& s) { return s.size() == 6 && AllOf(s, LowerAlnum); }
bool IsAddress(const std::string& s) {
  for (const char* scheme : {"https://", "http://"}) {
    const std::string prefix = scheme;
    if (s.rfind(prefix, 0) == 0 && s.size() > prefix.size() && s[prefix.size()] != '/')
      return AllOf(s, [](char c) { return c > ' ' && c != '"' && c != '<' && c != '>' && c != 0x7f; });
  }
  return false;
}
// Dot-separated names, at least two: com.example.game.
bool IsDottedIdentifier(const std::string& s) {
  int parts = 0;
  std::size_t start = 0;
  // The `<=` lets a trailing dot produce an empty last part: "com." has size 4, the second round
  // starts at 4, and the empty part is refused. For "com.example.game" the rounds start at 0, 4
  // and 12, then start becomes 17, past size 16, with three parts counted.
  while (start <= s.size()) {
    std::size_t end = s.find('.', start);
    if (end == std::string::npos) end = s.size();
    const std::string part = s.substr(start, end - start);
    // The cast is needed because std::isalpha is undefined for negative char values.
    if (part.empty() || !std::isalpha(static_cast<unsigned char>(part[0])) ||
        !AllOf(part, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }))
      return false;
    ++parts;
    start = end + 1;
  }
  return parts >= 2;
}
bool IsNonEmpty(const std::string& s) { return s.find_first_not_of(" \t\r\n") != std::string::npos; }

// Walks the document, checking each entry; every error names the file and the JSON pointer.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  // Never returns, so callers can use the checked value straight after. An empty pointer, the
  // document's root, is shown as "/".
  [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const {
    throw BuildSettingsError(source_, pointer.empty() ? "/" : pointer, what);
  }

  // Fetches a nested object and checks its member names in one go. The result refers into
  // `parent`, so the document must outlive it.
  const Json& Object(const Json& parent, const std::string& pointer, const char* name,
                     std::initializer_list<const char*> members) const {
    const std::string at = content::PointerJoin(pointer, name);
    if (!parent.contains(name)) Fail(at, "missing");
    const Json& v = parent[name];
    if (!v.is_object()) Fail(at, "must be an object");
    OnlyMembers(v, at, members);
    return v;
  }

  // Refuses names outside the list. Run before the entries are read, it reports a misspelt name as
  // unknown at its own place, not as a missing entry elsewhere.
  void OnlyMembers(const Json& object, const std::string& pointer, std::initializer_list<const char*> members) const {
    const std::set<std::string> known(members.begin(), members.end());
    for (const auto& item : object.items())
      if (!known.count(item.key())) Fail(content::PointerJoin(pointer, item.key()), "unknown entry");
  }

  // The value is never part of the message: some entries are secrets.
  std::string Text(const Json& parent, const std::string& pointer, const std::string& name,
                   bool (*valid)(const std::string&), const char* expected) const {
    const std::string at = content::PointerJoin(pointer, name);
    if (!parent.contains(name)) Fail(at, "missing");
    const Json& v = parent[name];
    if (!v.is_string()) Fail(at, "must be a text");
    std::string text = v.get<std::string>();
    // `expected` completes the sentence "must be ...", so it has to describe the form and never
    // quote the text.
    if (!valid(text)) Fail(at, std::string("must be ") + expected);
    return text;
  }

 private:
  std::string source_;
};

}  // namespace

BuildSettings BuildSettings::Parse(const std::string& text, const std::string& source) {
  Json doc;
  try {
    // The parser's own messages quote the text they read; here only the position and the kind of
    // fault are shown.
    doc = content::ParseJson(text, source, content::JsonEcho::Never);
  } catch (const content::ContentError& e) {
    // Callers then have one error type to catch, for bad JSON and bad entries alike, with the
    // position kept.
    throw BuildSettingsError(e.file(), e.pointer(), e.reason(), e.position());
  }
  Reader read(source);
  // The root must be known to be an object before its members are walked.
  if (!doc.is_object()) read.Fail("", "must be an object");
  read.OnlyMembers(doc, "",
                   {"application_identifier", "product_name", "store_package_id", "privacy_policy_address",
                    "probe_address", "mediation", "attribution"});

  BuildSettings s;
  s.source = source;
  s.applicationIdentifier = read.Text(doc, "", "application_identifier", IsDottedIdentifier,
                                      "a dotted identifier such as com.example.game");
  s.productName = read.Text(doc, "", "product_name", IsNonEmpty, "a non-empty text");
  s.storePackageId = read.Text(doc, "", "store_package_id", IsDottedIdentifier,
                               "a dotted identifier such as com.example.game");
  s.privacyPolicyAddress = read.Text(doc, "", "privacy_policy_address", IsAddress, "an http:// or https:// address");
  s.probeAddress = read.Text(doc, "", "probe_address", IsAddress, "an http:// or https:// address");

  const Json& mediation = read.Object(doc, "", "mediation", {"sdk_key", "ad_units"});
  s.sdkKey = read.Text(mediation, "/mediation", "sdk_key", IsSdkKey,
                       "86 URL-safe characters (letters, digits, - and _)");
  const Json& units = read.Object(mediation, "/mediation", "ad_units", {"interstitial", "rewarded", "banner"});
  const char* unitForm = "16 lowercase hexadecimal digits followed by one blank";
  s.adUnits.interstitial = read.Text(units, "/mediation/ad_units", "interstitial", IsAdUnit, unitForm);
  s.adUnits.rewarded = read.Text(units, "/mediation/ad_units", "rewarded", IsAdUnit, unitForm);
  s.adUnits.banner = read.Text(units, "/mediation/ad_units", "banner", IsAdUnit, unitForm);

  const Json& attribution = read.Object(doc, "", "attribution", {"app_token", "event_tokens"});
  s.attributionAppToken = read.Text(attribution, "/attribution", "app_token", IsAppToken,
                                    "12 lowercase letters and digits");
  // Event names are free, so Reader::Object with its fixed member list does not fit, and the same
  // checks are made by hand. An empty object is accepted; each token present must have the right
  // form.
  if (!attribution.contains("event_tokens")) read.Fail("/attribution/event_tokens", "missing");
  const Json& tokens = attribution["event_tokens"];
  if (!tokens.is_object()) read.Fail("/attribution/event_tokens", "must be an object of event names to tokens");
  for (const auto& item : tokens.items()) {
    s.eventTokens[item.key()] = read.Text(tokens, "/attribution/event_tokens", item.key(), IsEventToken,
                                          "6 lowercase letters and digits");
  }
  return s;
}

const BuildSettings& BuildSettings::Load(const std::string& path) {
  std::string text;
  try {
    text = content::ReadContentFile(path);
  } catch (const content::ContentError& e) {
    throw BuildSettingsError(e.file(), e.pointer(), e.reason(), e.position());
  }
  // Parse finishes before the current settings are replaced, so a failed Load leaves the earlier
  // ones in force. A successful second Load destroys them, and references obtained from Get before
  // it dangle.
  auto settings = std::make_unique<BuildSettings>(Parse(text, path));
  Current() = std::move(settings);
  return *Current();
}

const BuildSettings& BuildSettings::Get() {
  // Calling too early is a programming error, hence logic_error and not BuildSettingsError.
  if (!Current()) throw std::logic_error("BuildSettings::Get before BuildSettings::Load");
  return *Current();
}

bool BuildSettings::loaded() { return Current() != nullptr; }

const std::string& BuildSettings::EventToken(const std::string& name) const {
  auto it = eventTokens.find(name);
  if (it == eventTokens.end())
    throw BuildSettingsError(source, content::PointerJoin("/attribution/event_tokens", name), "missing");
  return it->second;
}

// Collects the SDK key, the app token and every event token as copies, so the list stays valid
// after another Load.
std::vector<std::string> BuildSettings::Secrets() const {
  std::vector<std::string> secrets{sdkKey, attributionAppToken};
  for (const auto& [name, token] : eventTokens) secrets.push_back(token);
  return secrets;
}

}  // namespace engine
