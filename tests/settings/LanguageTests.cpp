/*
 * Checks the language chooser, the choice made from the device language, and the game's own table
 * of names and codes. The chooser lists the codes of the loaded tables; a tap moves its index,
 * switches LocalizationManager to that language and shows the code on the label.
 * LocalizationManager is static and remembers the choice by name in the preferences. Tests that
 * need another language or other tables therefore set them before the component starts.
 */
#include <gtest/gtest.h>

#include <set>

#include "SettingsTest.h"
#include "UiTest.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "settings/DefaultLang.h"
#include "settings/LanguageTable.h"
#include "settings/SetLanguage.h"

using namespace engine;
using LM = engine::LocalizationManager;

namespace {

class Language : public settingstest::SettingsTest {
 protected:
  SetLanguage* MakeChooser() {
    // The object names matter, since the tests tap the buttons by path, as in "Chooser/Next".
    // Buttons and label are wired while the object is inactive, so the chooser finds them when it
    // wakes.
    GameObject* go = MakeAsleep("Chooser");
    SetLanguage* chooser = Add<SetLanguage>(go);
    chooser->_nextLanguage = Add<Button>(Make("Next", &go->transform()));
    chooser->_prevLanguage = Add<Button>(Make("Prev", &go->transform()));
    label = Add<Text>(Make("Label", &go->transform()));
    chooser->_currentLangText = label;
    go->SetActive(true);
    Step();  // Start
    return chooser;
  }
  void StartDefaultLang(SystemLanguage device) {
    // The device language has to be set before the step, in which the new component starts and
    // reads it.
    Application::SetSystemLanguage(device);
    Add<DefaultLang>(Make("DefaultLang"));
    Step();
  }
  Text* label = nullptr;
};

TEST_F(Language, EveryLanguageOfTheGameHasATableWithEveryTerm) {
  // Inserting into these sets reports a repeated device language or name, as insert().second is
  // then false.
  std::set<SystemLanguage> devices;
  std::set<std::string_view> names;
  std::vector<std::string> terms;
  // The list comes to 30 + 24 + 9 + 7 = 70 terms, each looked up in every language.
  for (int i = 1; i <= 30; ++i) terms.push_back("level_preview_" + std::to_string(i));
  for (int i = 1; i <= 24; ++i) terms.push_back("next_level_text_" + std::to_string(i));
  for (int i = 1; i <= 3; ++i)
    for (const char* t : {"job_question_", "lover_", "lesson_"}) terms.push_back(t + std::to_string(i));
  for (const char* t : {"months", "years", "yes_btn", "no_btn", "boss_finish", "date_cafe_finish", "lesson_finish"})
    terms.push_back(t);

  for (const LanguageRow& row : LanguageTable::kRows) {
    SCOPED_TRACE(std::string(row.code));
    EXPECT_TRUE(devices.insert(row.device).second) << "one row per device language";
    EXPECT_TRUE(names.insert(row.name).second);
    const std::vector<std::string> codes = LM::GetAllLanguagesCode();
    EXPECT_NE(std::find(codes.begin(), codes.end(), row.code), codes.end()) << "an enabled table";
    // A failed switch ends the test here, because the lookups below would otherwise read the
    // previous language's table.
    ASSERT_TRUE(LM::SetLanguageAndCode(std::string(row.name), std::string(row.code)));
    std::string text;
    for (const std::string& term : terms) EXPECT_TRUE(LM::TryGetTranslation(term, text) && !text.empty()) << term;
  }
}

TEST_F(Language, TheChooserStepsThroughEveryLanguageAndWrapsAroundBothWays) {
  SetLanguage* chooser = MakeChooser();
  const std::vector<std::string> codes = chooser->allLangsCode();
  ASSERT_EQ(codes.size(), LanguageTable::kRows.size());
  ASSERT_EQ(chooser->allLangsNames().size(), codes.size());
  const int count = static_cast<int>(codes.size());
  const int start = chooser->curIndex();
  EXPECT_EQ(codes[static_cast<std::size_t>(start)], LM::CurrentLanguageCode());
  EXPECT_EQ(label->text(), "en-US");

  // Back from the first language lands on the last one.
  for (int i = 0; i < start; ++i) ASSERT_TRUE(testsupport::ClickButton("Chooser/Prev"));
  EXPECT_EQ(chooser->curIndex(), 0);
  // From index 0 a step back wraps to count - 1 instead of reaching -1.
  ASSERT_TRUE(testsupport::ClickButton("Chooser/Prev"));
  EXPECT_EQ(chooser->curIndex(), count - 1);
  EXPECT_EQ(LM::CurrentLanguageCode(), codes.back());
  EXPECT_EQ(label->text(), codes.back());

  // Forward past the last one comes back to the first, and a whole round visits every language
  // under the game's own short name.
  std::set<std::string> shortNames;
  // The round starts on the last index, so the first tap wraps to 0 and tap number count lands on
  // count - 1 again, with each language visited once.
  for (int i = 0; i < count; ++i) {
    ASSERT_TRUE(testsupport::ClickButton("Chooser/Next"));
    const std::string code = LM::CurrentLanguageCode();
    EXPECT_EQ(label->text(), code);
    const LanguageRow* row = LanguageTable::ForCode(code);
    // A code without a row stops the test before row is dereferenced.
    ASSERT_NE(row, nullptr) << code;
    EXPECT_EQ(LM::CurrentLanguage(), row->name);
    shortNames.insert(LM::CurrentLanguage());
  }
  EXPECT_EQ(chooser->curIndex(), count - 1);
  // The set drops repeats, so a full size proves that no two languages share a short name.
  EXPECT_EQ(shortNames.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(PlayerPrefs::GetString(LM::kLanguageKey), LM::CurrentLanguage()) << "the choice is remembered";

  ASSERT_TRUE(LM::SetLanguageCode("de"));
  EXPECT_EQ(LM::GetTranslation("yes_btn"), "Ja");
}

TEST_F(Language, AChooserShownAgainStepsOncePerTap) {
  SetLanguage* chooser = MakeChooser();
  const int start = chooser->curIndex();
  // Hiding and showing the chooser must not leave a button with two listeners, or one tap would
  // move the index by two. The check expects start + 1, so the starting language must not be the
  // last in the list.
  chooser->gameObject().SetActive(false);
  chooser->gameObject().SetActive(true);
  ASSERT_TRUE(testsupport::ClickButton("Chooser/Next"));
  EXPECT_EQ(chooser->curIndex(), start + 1);
}

TEST_F(Language, ALanguageOutsideTheGamesTableKeepsThePackagesName) {
  // The extra table is loaded before the chooser starts, so that its list includes it. Loaded
  // after the folder's tables, it comes last, which is why its index is the size minus one.
  LM::LoadTable(R"({"code": "it", "name": "Italian", "terms": {"yes_btn": "Sì"}})", "it.json");
  SetLanguage* chooser = MakeChooser();
  const int italian = static_cast<int>(chooser->allLangsCode().size()) - 1;
  ASSERT_EQ(chooser->allLangsCode().back(), "it");
  chooser->UpdateLanguage(italian);
  EXPECT_EQ(LM::CurrentLanguage(), "Italian");
  EXPECT_EQ(label->text(), "it");
  // Indices the chooser does not have change nothing.
  chooser->UpdateLanguage(italian + 1);
  // Both sides of the range are tried: one past the last index, and -1.
  chooser->UpdateLanguage(-1);
  EXPECT_EQ(LM::CurrentLanguageCode(), "it");
}

TEST_F(Language, TheChooserStartsAtTheRememberedLanguage) {
  // The language is set before the chooser exists, so its index has to come from the current
  // language and not from a default of 0.
  ASSERT_TRUE(LM::SetLanguageAndCode("JP", "ja"));
  SetLanguage* chooser = MakeChooser();
  EXPECT_EQ(chooser->allLangsCode()[static_cast<std::size_t>(chooser->curIndex())], "ja");
  EXPECT_EQ(label->text(), "ja");
}

TEST_F(Language, AChooserWithoutLanguagesIgnoresItsButtons) {
  // With no entries, wrapping backwards would give -1, so both directions must leave the index at
  // 0.
  LM::ClearTables();
  SetLanguage* chooser = MakeChooser();
  chooser->SwitchLanguageForward(true);
  chooser->SwitchLanguageForward(false);
  EXPECT_EQ(chooser->curIndex(), 0);
}

TEST_F(Language, TheDeviceLanguageChoosesTheGamesLanguageOverAnEarlierChoice) {
  struct Case {
    SystemLanguage device;
    const char* name;
    const char* code;
  };
  const Case cases[] = {
      {SystemLanguage::Japanese, "JP", "ja"},
      {SystemLanguage::Chinese, "ZH_HANS", "zh-CN"},
      {SystemLanguage::Vietnamese, "VN", "vi"},
      {SystemLanguage::Italian, "FR", "fr"},            // not the game's: the earlier choice stays
      {SystemLanguage::ChineseSimplified, "FR", "fr"},  // only plain Chinese is matched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SystemLanguageName(c.device));
    // Each case starts again from French, so an unmatched device must end on FR and not on the
    // language of the case before.
    ASSERT_TRUE(LM::SetLanguageAndCode("FR", "fr"));
    // The log is cleared so that lines from an earlier case cannot satisfy the checks below.
    log().Clear();
    StartDefaultLang(c.device);
    EXPECT_EQ(LM::CurrentLanguage(), c.name);
    EXPECT_EQ(LM::CurrentLanguageCode(), c.code);
    EXPECT_EQ(PlayerPrefs::GetString(LM::kLanguageKey), c.name);
    EXPECT_TRUE(log().Contains(std::string(c.name) + " DEFAULTLANG"));
    EXPECT_TRUE(log().Contains(std::string(c.code) + " DEFAULTCODE"));
  }
}

// No choice was made before, so the package's default remains. The log line is written even though
// the device language has no match.
TEST_F(Language, AnItalianDeviceOnAFirstStartKeepsThePackagesLanguage) {
  StartDefaultLang(SystemLanguage::Italian);
  EXPECT_EQ(LM::CurrentLanguage(), "English");
  EXPECT_EQ(LM::CurrentLanguageCode(), "en-US");
  EXPECT_TRUE(log().Contains("English DEFAULTLANG"));
}

}  // namespace
