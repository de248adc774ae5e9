// Stored texts the SDK parses back, damaged: each logs one line naming its key, falls back to the
// first-run value, keeps the frame running and leaves every other key alone.
#include <gtest/gtest.h>

#include "SdkTest.h"
#include "platform/prefs/PlayerPrefs.h"
#include "sdk/attribution/AdjustPrefsHelper.h"
#include "sdk/scripts/OpenEventScript.h"
#include "sdk/scripts/PlaytimeAchivements.h"

using namespace engine;
using namespace sdktest;

namespace {

// How a damaged value is put in the store.
struct Damage {
  const char* label;
  // The key arrives at call time, so one list of damages serves whichever key a test is about.
  std::function<void(const std::string& key)> write;
};

// Stores each text as a string, then adds two values of another type. For a key that holds text, a
// well-formed 7 or 7.5 is damage as well, so every caller gets these two cases without listing
// them.
std::vector<Damage> Damages(std::vector<const char*> texts) {
  std::vector<Damage> out;
  for (const char* t : texts) {
    std::string text = t;
    // The label keeps the caller's pointer, so the texts must outlive the list, as string literals
    // do. The closure holds its own copy of the text.
    out.push_back({t, [text](const std::string& key) { PlayerPrefs::SetString(key, text); }});
  }
  out.push_back({"an int", [](const std::string& key) { PlayerPrefs::SetInt(key, 7); }});
  out.push_back({"a float", [](const std::string& key) { PlayerPrefs::SetFloat(key, 7.5f); }});
  return out;
}

class CorruptValues : public SdkTest {
 protected:
  // A key of the game that must outlive every damaged SDK value.
  static void PlantNeighbour() { PlayerPrefs::SetInt("Levelnew_", 7); }
  static void ExpectNeighbour() { EXPECT_EQ(PlayerPrefs::GetInt("Levelnew_", -1), 7); }
  // Every stored pair as text.
  std::vector<std::string> Snapshot() {
    // The type goes in beside all three value fields, so a key rewritten with another type shows
    // up as a difference too.
    std::vector<std::string> out;
    for (const auto& e : prefs().Entries())
      out.push_back(e.key + "=" + std::to_string(static_cast<int>(e.type)) + ":" + std::to_string(e.intValue) + ":" +
                    std::to_string(e.floatValue) + ":" + e.stringValue);
    return out;
  }
  // Matches the key anywhere in a line and skips Info lines, so a key that is part of another name
  // would be counted with it.
  int LinesNaming(const std::string& key) {
    int n = 0;
    for (const auto& line : log().lines())
      if (line.level != LogLevel::Info && line.text.find(key) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(CorruptValues, ADamagedPlayTimeStartsAgainFromZero) {
  for (const Damage& d : Damages({"", "garbage", "{", "[60]", "{}", R"({"value": "60"})", R"({"value": 1.5})",
                                  R"({"value": 1e12})", R"({"value": null})", R"({"other": 60})"})) {
    SCOPED_TRACE(d.label);
    // Each damage needs its own launch: the count of exactly one line holds only if the lines of
    // the previous case are gone.
    Relaunch();
    PlantNeighbour();
    d.write("playTime");
    Make("Korvel")->AddComponent<K::Scripts::PlaytimeAchivements>();
    // 181 seconds covers three full minutes with a second to spare, which gives the 180 expected
    // below.
    AdvanceGameTime(60.f * 3 + 1.f, 0.3f);
    EXPECT_EQ(LinesNaming("playTime:"), 1) << "one line, not one per read";
    EXPECT_EQ(PlayerPrefs::GetString("playTime"), "{\"value\":180}") << "counted on from the first-run value";
    ExpectNeighbour();
  }
}

TEST_F(CorruptValues, ADamagedLaunchDateSendsNoRetentionAndStaysAsItIs) {
  // Besides plain garbage: a date in the other region's order, month 13 with day 45, hour 13 on a
  // twelve-hour clock, a 30th of February, and a valid date with text after it.
  for (const Damage& d : Damages({"garbage", "24.12.2025 10:00:00", "13/45/2026 1:00:00 PM", "3/10/2026 13:00:00 PM",
                                  "2/30/2026 10:00:00 AM", "3/10/2026 10:00:00 AM trailing"})) {
    SCOPED_TRACE(d.label);
    Relaunch();
    PlantNeighbour();
    d.write("LaunchDate");
    // Taken after the damage is written, so the comparison at the end shows only what the SDK
    // itself changed.
    const auto before = Snapshot();
    SetLocalTime({2026, 3, 11, 12, 0, 0});  // a day after a first launch on 10 March
    Make("Open")->AddComponent<K::Scripts::OpenEventScript>();
    Step();
    StartAttribution();
    EXPECT_EQ(TrackedNames(), std::vector<std::string>{"StartAppEventId"});
    EXPECT_EQ(LinesNaming("LaunchDate"), 1);
    EXPECT_EQ(Snapshot(), before) << "nothing written, nothing deleted";
    ExpectNeighbour();
  }
}

TEST_F(CorruptValues, ADamagedConversionListReadsEmpty) {
  // One bad item empties the whole list: "1;;2" must not come back as 1 and 2. Exponents, hex,
  // "nan" and "inf" are refused although common number parsers take them.
  for (const Damage& d : Damages({"abc", "1;;2", "1;2;", ";", "1e5", "nan", "inf", "0x10", "1,5"})) {
    SCOPED_TRACE(d.label);
    Relaunch();
    PlantNeighbour();
    d.write("sent_points");
    EXPECT_TRUE(K::Attribution::AdjustPrefsHelper::GetArray("sent_points").empty());
    EXPECT_EQ(LinesNaming("sent_points"), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("sent_points")) << "the stored value is kept";
    ExpectNeighbour();
  }
}

TEST_F(CorruptValues, ADamagedReminderIdentifierIsScheduledAgain) {
  using K::Notifications::NotificationController;
  Application::SetInfo("1.0.0", "com.example.lifegame", "Life Game");
  // The channel name is built from the application identifier, so SetInfo has to run first. Here
  // the key becomes "comexamplelifegame_channel_0", the slot for today's reminder.
  const std::string key = NotificationController::NotificationsChannelName() + "_0";
  for (const Damage& d : Damages({"abc"})) {
    SCOPED_TRACE(d.label);
    // Damages adds the int case by itself. A stored 7 reads as a proper identifier, so the log
    // line expected below would not appear.
    if (std::string(d.label) == "an int") continue;  // an identifier the service no longer knows: no damage
    Relaunch();
    Application::SetInfo("1.0.0", "com.example.lifegame", "Life Game");
    PlantNeighbour();
    d.write(key);
    K::Notifications::NotificationSettings texts;
    texts._notifications = {{"Title", "Message"}};
    GameObject* go = Make("Korvel");
    auto* controller = go->AddComponent<NotificationController>();
    controller->NotificationSettings = &texts;
    // The time must still lie ahead on the test's day. Once it has passed, the series starts at
    // offset 1 and the damaged key "_0" would not be rewritten.
    NotificationController::SetNotificationTime("20:00");
    controller->Init();
    EXPECT_EQ(Count(ServiceName::kNotifications, "schedule"), 1);
    // The damaged text has been replaced by the identifier the service handed out for the new
    // reminder.
    EXPECT_EQ(PlayerPrefs::GetInt(key), Calls(ServiceName::kNotifications, "schedule")[0].Field("id")->AsInt());
    EXPECT_EQ(LinesNaming(key), 1);
    ExpectNeighbour();
    // The settings object lives on this iteration's stack, so the controller must let go of it
    // before the scope ends.
    controller->NotificationSettings = nullptr;
  }
}

}  // namespace
