/*
 * Loads small language tables from a temporary folder and checks how a language is chosen,
 * remembered and looked up, how labels follow it, and how bad tables are refused. The manager is
 * used through static calls, so its tables outlive a test and the fixture clears them before and
 * after. Tests start from the same four files; some write another file and load the folder again.
 * The last test reads the game's own tables instead.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineTest.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/Localize.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace {
using namespace engine;
using LM = LocalizationManager;

// A fresh folder of tables and a preference file per test, so that a restart reads back the choice.
class Localization : public testsupport::PersistentEngineTest {
 protected:
  void SetUp() override {
    LM::ClearTables();
    // Only English has "no_btn", so the other tables can show what a missing term gives, and the
    // disabled "xx" shows what the language lists leave out.
    Write("de.json", R"({"code": "de", "name": "German", "terms": {"yes_btn": "Ja"}})");
    Write("en-US.json", R"({"code": "en-US", "name": "English",
      "terms": {"yes_btn": "Yes", "no_btn": "No", "months": "months"}})");
    Write("ja.json", R"({"code": "ja", "name": "Japanese", "terms": {"yes_btn": "はい"}})");
    Write("xx.json", R"({"code": "xx", "name": "Hidden", "enabled": false, "terms": {}})");
    PersistentEngineTest::SetUp();
    LM::LoadFolder(dir_);
  }
  void TearDown() override {
    PersistentEngineTest::TearDown();
    LM::ClearTables();
  }
  // Only puts the file on disk; the manager sees it at the next LoadFolder.
  void Write(const std::string& file, const std::string& text) { tables_.Write(file, text); }
  testsupport::TempFolder tables_;
  // Must stay declared after tables_, since members are initialized in declaration order and this
  // one reads from it.
  const std::string dir_ = tables_.dir();
};

TEST_F(Localization, TheFirstRunSpeaksEnglishAndListsTheEnabledLanguagesInFileOrder) {
  // German is first in the list, so English here is a real default and not just the first table.
  EXPECT_EQ(LM::CurrentLanguage(), "English");
  EXPECT_EQ(LM::CurrentLanguageCode(), "en-US");
  EXPECT_EQ(LM::GetAllLanguages(), (std::vector<std::string>{"German", "English", "Japanese"}));
  EXPECT_EQ(LM::GetAllLanguagesCode(), (std::vector<std::string>{"de", "en-US", "ja"}));
  // Passing false cuts the region from the code, so "en-US" becomes "en".
  EXPECT_EQ(LM::GetAllLanguagesCode(false), (std::vector<std::string>{"de", "en", "ja"}));
  // Here false brings in the disabled language as well, making four.
  EXPECT_EQ(LM::GetAllLanguages(false).size(), 4u);
}

TEST_F(Localization, AMissingTermReadsAsTheTermItself) {
  struct Case {
    const char* code;
    const char* term;
    const char* text;
  };
  // Japanese lacks "no_btn" while English has it, so the third case also shows that a missing term
  // does not borrow the English text.
  for (Case c : {Case{"en-US", "yes_btn", "Yes"}, Case{"ja", "yes_btn", "はい"}, Case{"ja", "no_btn", "no_btn"},
                 Case{"de", "level_preview_7", "level_preview_7"}}) {
    ASSERT_TRUE(LM::SetLanguageCode(c.code));
    EXPECT_EQ(LM::GetTranslation(c.term), c.text) << c.code << " " << c.term;
  }
}

TEST_F(Localization, ALanguageIsFoundByNameThenCodeThenTheCodesLanguageAndKeepsTheNamesGiven) {
  struct Case {
    const char* name;
    const char* code;
    bool found;
    const char* yes;  // which table answers
  };
  // "JP" matches no name, so the code "ja" decides. "EN" with "en" matches no name or full code,
  // only the language part of "en-US". "German" with "zz" shows that the name is enough when the
  // code is unknown.
  for (Case c : {Case{"Japanese", "", true, "はい"}, Case{"JP", "ja", true, "はい"}, Case{"EN", "en", true, "Yes"},
                 Case{"German", "zz", true, "Ja"}, Case{"IT", "it", false, nullptr}}) {
    // Starting each case from German gives the failing case a known language that it must leave in
    // place.
    LM::SetLanguageCode("de");
    EXPECT_EQ(LM::SetLanguageAndCode(c.name, c.code), c.found) << c.name;
    if (!c.found) {
      EXPECT_EQ(LM::CurrentLanguage(), "German") << "an unknown language changes nothing";
      continue;
    }
    // The manager reports the caller's own strings, such as "EN" and "en", and not the table's
    // "English" and "en-US".
    EXPECT_EQ(LM::CurrentLanguage(), c.name);
    EXPECT_EQ(LM::CurrentLanguageCode(), c.code);
    EXPECT_EQ(LM::GetTranslation("yes_btn"), c.yes) << c.name;
  }
}

TEST_F(Localization, TheRememberedChoiceSurvivesARestart) {
  ASSERT_TRUE(LM::SetLanguageAndCode("JP", "ja"));
  // This changes the running language only, so the restart must bring back the earlier choice.
  ASSERT_TRUE(LM::SetLanguageAndCode("DE", "de", /*remember=*/false));
  Restart();
  // No table is named "JP", so after the restart the table has to be found again through the saved
  // code.
  EXPECT_EQ(LM::CurrentLanguage(), "JP");
  EXPECT_EQ(LM::CurrentLanguageCode(), "ja");
  EXPECT_EQ(LM::GetTranslation("yes_btn"), "はい");
  EXPECT_EQ(PlayerPrefs::GetString(LM::kLanguageKey), "JP");
}

TEST_F(Localization, ARememberedLanguageThatIsGoneFallsBackToEnglish) {
  // Both the name and the code must be unknown, as either one alone could still find a table.
  PlayerPrefs::SetString(LM::kLanguageKey, "Klingon");
  PlayerPrefs::SetString(LM::kLanguageCodeKey, "tlh");
  Restart();
  EXPECT_EQ(LM::CurrentLanguageCode(), "en-US");
}

TEST_F(Localization, LabelsRefreshWhenTheLanguageChangesAndOnlyThen) {
  int changes = 0;
  // The callback captures a local by reference, so it must be removed before the test returns,
  // using the same pair of keys.
  LM::onLanguageChanged.Subscribe(this, &changes, [&] { ++changes; });
  GameObject* go = Make("yes");
  auto* label = Add<Text>(go);
  auto* loc = Add<Localize>(go);
  loc->SetTerm("yes_btn");
  EXPECT_EQ(label->text(), "Yes");
  LM::SetLanguageCode("de");
  EXPECT_EQ(label->text(), "Ja");
  LM::SetLanguageAndCode("German", "de");
  EXPECT_EQ(changes, 1) << "setting the current language again is no change";
  // Force raises the event even though the name and code are already current.
  LM::SetLanguageAndCode("German", "de", true, /*force=*/true);
  EXPECT_EQ(changes, 2);
  go->SetActive(false);
  LM::SetLanguageCode("ja");
  EXPECT_EQ(label->text(), "Ja") << "an inactive label does not listen";
  go->SetActive(true);
  EXPECT_EQ(label->text(), "はい") << "it catches up when shown";
  LM::onLanguageChanged.Unsubscribe(this, &changes);
}

TEST_F(Localization, ABadTableIsRefusedNamingTheFileAndTheFaultAndNothingChanges) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"code": "fr", "name": "French", "terms": {"yes_btn": "Oui",}})",
       "1:60: /terms: a ',' before '}' ends nothing: remove it"},
      {R"({"code": "fr", "name": "French", "terms": {"yes_btn": 1e400}})", "1:55: /terms/yes_btn: number out of range"},
      {R"(["fr"])", "expected an object"},
      {R"({"name": "French", "terms": {}})", "missing \"code\""},
      {R"({"code": "", "name": "French", "terms": {}})", "/code: expected a non-empty string"},
      {R"({"code": "fr", "name": "French", "terms": {"yes_btn": 1}})", "/terms/yes_btn: expected a string"},
      {R"({"code": "fr", "name": "French", "terms": []})", "/terms: expected an object"},
      {R"({"code": "fr", "name": "French", "terms": {}, "font": "x"})", "/font: unknown member"},
      {R"({"code": "fr", "name": "French", "enabled": "yes", "terms": {}})", "/enabled: expected true or false"},
      {R"({"code": "de", "name": "Deutsch", "terms": {}})", "the code \"de\" is already used by"},
      {R"({"code": "fr", "name": "German", "terms": {}})", "the name \"German\" is already used by"},
  };
  LM::SetLanguageCode("de");
  for (const Case& c : cases) {
    // Each case overwrites the same file. Its name sorts after the good tables, so a clash is
    // blamed on this file, and a load that kept partial results would show up in the checks below.
    Write("zz_bad.json", c.text);
    try {
      LM::LoadFolder(dir_);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const LocalizationError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("zz_bad.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    }
    EXPECT_EQ(LM::GetAllLanguages().size(), 3u) << "the tables stay as they were";
    EXPECT_EQ(LM::GetTranslation("yes_btn"), "Ja");
  }
  EXPECT_THROW(LM::LoadFolder(dir_ + "/nowhere"), LocalizationError);
}

TEST_F(Localization, CommentsAreAllowedInTables) {
  Write("fr.json", "// French\n{\"code\": \"fr\", /* short */ \"name\": \"French\", \"terms\": {\"no_btn\": \"Non\"}}");
  // SetUp has already loaded this folder, so a second load has to replace the tables; if it added
  // to them, "de" would be refused as already used.
  LM::LoadFolder(dir_);
  ASSERT_TRUE(LM::SetLanguage("French"));
  EXPECT_EQ(LM::GetTranslation("no_btn"), "Non");
}

TEST_F(Localization, TheGamesTablesLoadAndCoverItsLanguageChooser) {
  const char* root = std::getenv("LIFEGAME_SOURCE_DIR");
  // Stops the test here when the variable is not set, because building a std::string from a null
  // pointer is undefined.
  ASSERT_NE(root, nullptr);
  LM::LoadFolder(std::string(root) + "/content/localization");
  // The device languages the settings window maps, by their codes.
  for (const char* code : {"zh-CN", "en-US", "fr", "de", "id", "ja", "ko", "pt", "ru", "es", "tr", "vi"}) {
    ASSERT_TRUE(LM::SetLanguageCode(code)) << code;
    EXPECT_EQ(LM::CurrentLanguageCode(), code);
    // A missing term reads as its own key, so getting the key back means the table lacks it.
    EXPECT_NE(LM::GetTranslation("yes_btn"), "yes_btn") << code;
  }
  LM::SetLanguageCode("en-US");
  // The numbered texts are checked in English only, with both counts starting at 1.
  for (int i = 1; i <= 30; ++i)
    EXPECT_NE(LM::GetTranslation("level_preview_" + std::to_string(i)), "level_preview_" + std::to_string(i));
  for (int i = 1; i <= 24; ++i)
    EXPECT_NE(LM::GetTranslation("next_level_text_" + std::to_string(i)), "next_level_text_" + std::to_string(i));
}

}  // namespace
