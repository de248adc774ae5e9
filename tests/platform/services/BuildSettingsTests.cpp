/*
 * Checks how the build settings are loaded, validated and reported when wrong. The first test
 * loads the real content file and looks up each event name the game uses; the others feed altered
 * or broken text to Parse or Load. Failures arrive as BuildSettingsError, whose message must lead
 * to the file and, where the JSON itself is valid, to the entry by its pointer. The messages must
 * not repeat values from the file, since those may be keys.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServicesTest.h"
#include "platform/services/BuildSettings.h"

using namespace engine;
using services_test::ContentFile;
using services_test::ReadText;

namespace {

// The event names the game looks tokens up by.
std::vector<std::string> GameEventNames() {
  // The lists below make 35 names: 2 fixed ones, then 8, 8, 8 and 9. They must match the keys in
  // the settings file exactly.
  std::vector<std::string> names{"StartAppEventId", "Retention"};
  for (int m : {5, 10, 20, 40, 80, 150, 250, 400}) names.push_back("playtime_" + std::to_string(m));
  // These are texts and not numbers because "05" would lose its leading zero.
  for (const char* v : {"05", "1", "2", "4", "6", "7", "10", "15"})
    names.push_back(std::string("ad_revenue_") + v + "_usd");
  for (int v : {5, 15, 25, 35, 45, 65, 85, 100}) names.push_back("ecpm_" + std::to_string(v) + "_usd");
  for (int v : {1, 5, 10, 20, 25, 45, 100, 200, 500}) names.push_back("ad_impressions_" + std::to_string(v));
  return names;
}

TEST(BuildSettings, TheContentFileLoadsWithEveryEntryTheGameNeeds) {
  const BuildSettings& s = BuildSettings::Load(ContentFile("settings/build.json"));
  // Load fills the shared instance and returns a reference to it, so Get gives the same object
  // afterwards.
  EXPECT_EQ(&s, &BuildSettings::Get());
  EXPECT_EQ(s.applicationIdentifier, "com.example.lifegame");
  EXPECT_FALSE(s.productName.empty());
  EXPECT_EQ(s.sdkKey.size(), 86u);
  // The blank belongs to the value, so trimming while loading would change the ad unit.
  EXPECT_EQ(s.adUnits.interstitial.back(), ' ') << "ad units keep their trailing blank";
  EXPECT_NE(s.adUnits.interstitial, s.adUnits.rewarded);
  EXPECT_EQ(s.attributionAppToken.size(), 12u);
  // A set drops repeats, so two events sharing a token would make it smaller than the list of
  // names.
  std::set<std::string> tokens;
  for (const std::string& name : GameEventNames()) tokens.insert(s.EventToken(name));
  EXPECT_EQ(tokens.size(), GameEventNames().size()) << "every event has a token of its own";
  EXPECT_THAT(s.probeAddress, ::testing::StartsWith("https://"));
  EXPECT_THAT(s.privacyPolicyAddress, ::testing::StartsWith("https://"));
  // Each event token counts as a secret, plus two more values.
  EXPECT_EQ(s.Secrets().size(), 2 + s.eventTokens.size());
  try {
    // An unknown name throws instead of returning an empty token, and the message gives the
    // pointer where the entry would be.
    s.EventToken("playtime_7");
    ADD_FAILURE() << "an unknown event name gave a token";
  } catch (const BuildSettingsError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("/attribution/event_tokens/playtime_7: missing"));
  }
}

// Each case changes one entry of the good file; the error must name the file and the entry, and never
// quote the bad value (it may be a key).
TEST(BuildSettings, ABadEntryIsAnErrorNamingTheFileAndTheEntry) {
  const std::string good = ReadText(ContentFile("settings/build.json"));
  // The last argument lets the parser skip comments, so the settings file may contain them; the
  // one before it makes bad JSON throw.
  const nlohmann::json base = nlohmann::json::parse(good, nullptr, true, true);
  struct Case {
    std::string pointer;   // the entry changed
    nlohmann::json value;  // its new value; null removes it
    std::string expected;
  };
  const std::string shortKey = "Short_KEY_value_123";
  // Several cases break just one rule. 85 letters plus "!" has the right length of 86 but a
  // character outside the set, the rewarded unit lacks only its trailing blank, and the banner
  // unit has only its capital C wrong. Entries that are not known, such as native or a top-level
  // sdk_key, are refused as well, so a misplaced key does not go unnoticed.
  const Case cases[] = {
      {"/mediation/sdk_key", nullptr, "/mediation/sdk_key: missing"},
      {"/mediation/sdk_key", shortKey, "/mediation/sdk_key: must be 86 URL-safe"},
      {"/mediation/sdk_key", std::string(85, 'a') + "!", "/mediation/sdk_key: must be 86 URL-safe"},
      {"/mediation/sdk_key", 12, "/mediation/sdk_key: must be a text"},
      {"/mediation/ad_units/rewarded", "00000000000000b2", "/mediation/ad_units/rewarded: must be 16 lowercase"},
      {"/mediation/ad_units/banner", "00000000000000C3 ", "/mediation/ad_units/banner: must be 16 lowercase"},
      {"/mediation/ad_units", "x", "/mediation/ad_units: must be an object"},
      {"/mediation/ad_units/native", "00000000000000d4 ", "/mediation/ad_units/native: unknown entry"},
      {"/attribution/app_token", "fake0app0to", "/attribution/app_token: must be 12 lowercase"},
      {"/attribution/event_tokens/Retention", "FK0002", "/attribution/event_tokens/Retention: must be 6 lowercase"},
      {"/attribution/event_tokens", nlohmann::json::array(), "/attribution/event_tokens: must be an object"},
      {"/attribution", nullptr, "/attribution: missing"},
      {"/probe_address", "example.com", "/probe_address: must be an http:// or https:// address"},
      {"/privacy_policy_address", "https:// example.com", "/privacy_policy_address: must be an http"},
      {"/application_identifier", "lifegame", "/application_identifier: must be a dotted identifier"},
      {"/store_package_id", "com..example", "/store_package_id: must be a dotted identifier"},
      {"/product_name", " ", "/product_name: must be a non-empty text"},
      {"/sdk_key", "misplaced", "/sdk_key: unknown entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    // Each case starts from a fresh copy, so the only fault in the document is its own.
    nlohmann::json doc = base;
    const nlohmann::json::json_pointer at(c.pointer);
    // Removal goes through the parent object: for /mediation/sdk_key, sdk_key is erased from
    // /mediation. Assigning null would leave the entry present.
    if (c.value.is_null())
      doc[at.parent_pointer()].erase(at.back());
    else
      doc[at] = c.value;
    try {
      // The text is parsed from memory, and the file name given here serves only for the messages.
      BuildSettings::Parse(doc.dump(), "bad/build.json");
      ADD_FAILURE() << "accepted";
    } catch (const BuildSettingsError& e) {
      const std::string message = e.what();
      EXPECT_THAT(message, ::testing::StartsWith("bad/build.json: "));
      EXPECT_THAT(message, ::testing::HasSubstr(c.expected));
      // Very short values are skipped, since a single blank occurs in any message and would be
      // taken for a quote.
      if (c.value.is_string() && c.value.get<std::string>().size() > 3) {
        EXPECT_EQ(message.find(c.value.get<std::string>()), std::string::npos) << "the value is quoted";
      }
    }
  }
}

TEST(BuildSettings, AnUnreadableOrMalformedFileNamesTheFileButQuotesNothing) {
  services_test::TempFolder folder;
  try {
    BuildSettings::Load(folder.File("missing.json"));
    ADD_FAILURE() << "loaded a missing file";
  } catch (const BuildSettingsError& e) {
    // The whole message is compared, so nothing may be added after the reason.
    EXPECT_EQ(std::string(e.what()), folder.File("missing.json") + ": no such file");
  }
  // The second: in broken text a value can read as a key, so a syntax fault names no pointer.
  for (const auto& [broken, at] :
       {std::pair<std::string, std::string>{R"({"mediation": {"sdk_key": "SECRETSECRET_abc" oops}})", "1:46"},
        {R"({"mediation": {"SECRETSECRET_abc", "oops": 1}})", "1:34"}}) {
    SCOPED_TRACE(broken);
    services_test::WriteText(folder.path() / "broken.json", broken);
    try {
      BuildSettings::Load(folder.File("broken.json"));
      ADD_FAILURE() << "loaded broken JSON";
    } catch (const BuildSettingsError& e) {
      // Positions are line and column counted from 1. In the first text column 46 is the "o" of
      // oops, where a comma or brace was due; in the second, column 34 is the comma that stands in
      // place of a colon.
      EXPECT_THAT(e.what(), ::testing::StartsWith(folder.File("broken.json") + ": " + at + ": bad JSON: syntax error"));
      EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << "nothing of the text is quoted";
      EXPECT_EQ(std::string(e.what()).find("oops"), std::string::npos);
    }
    EXPECT_EQ(ReadText(folder.path() / "broken.json"), broken) << "a bad file is left as it was";
  }

  // A value that holds the parser's own words does not get past the cut of its quote.
  for (const std::string text : {"{\"sdk_key\": \"SECRET; expected ':'SECRET\nmore\"}", "{\"SECRET; expected SECRET"}) {
    try {
      // Both texts hold "; expected", words the parser uses in its own errors. Cutting the message
      // at the first such match would leave part of the quoted text in it. The first string is
      // broken by a raw line break, the second is never closed.
      BuildSettings::Parse(text, "build.json");
      ADD_FAILURE() << "parsed broken JSON";
    } catch (const BuildSettingsError& e) {
      EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
      EXPECT_THAT(e.what(), ::testing::HasSubstr("syntax error"));
    }
  }
}

}  // namespace
