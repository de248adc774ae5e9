// The daily reminders: the time setting, the channel, and the series across launches.
#include <gtest/gtest.h>

#include <stdexcept>

#include "SdkTest.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Services.h"

using namespace engine;
using namespace sdktest;
using K::Notifications::NotificationController;
using K::Scripts::DateTimeExtensions;

namespace {

class Notifications : public SdkTest {
 protected:
  // The base fixture is set up first, then the application's identity, from which the channel's
  // identifier and name are made.
  void SetUp() override {
    SdkTest::SetUp();
    Application::SetInfo("1.0.0", "com.example.lifegame", "Life Game");
  }
  // One launch at local time `now` with the daily time `time`: the start-up's notification step.
  void Launch(const LocalDateTime& now, const std::string& time = "20:30", int descriptions = 3) {
    Relaunch();
    Application::SetInfo("1.0.0", "com.example.lifegame", "Life Game");
    // Pointing each launch at the same file is what lets a later launch find the reminders of an
    // earlier one.
    ServiceSettings services;  // the phone keeps its reminders across launches
    services.notificationsPath = folder().File("notifications.json");
    Host().Configure(services);
    SetLocalTime(now);
    // The controller gets a plain pointer, so the fixture owns the settings. Each sits in its own
    // unique_ptr and keeps its address when the vector grows on a later launch.
    auto* settings = new_settings_.emplace_back(std::make_unique<K::Notifications::NotificationSettings>()).get();
    for (int i = 0; i < descriptions; ++i)
      settings->_notifications.push_back({"Title " + std::to_string(i), "Message " + std::to_string(i)});
    // Made asleep so that the settings are in place before the controller wakes.
    GameObject* go = MakeAsleep("Korvel");
    auto* controller = go->AddComponent<NotificationController>();
    controller->NotificationSettings = settings;
    Wake(go);
    // The time has to be set before the coroutine runs, because the fire times are worked out from
    // it.
    NotificationController::SetNotificationTime(time);
    controller->StartCoroutine(controller->RegisterNotifications());
    Step();
  }
  // What this launch scheduled: "title@local fire time".
  std::vector<std::string> Scheduled() const {
    std::vector<std::string> out;
    // The service's list also holds reminders from earlier launches. Those whose identifier does
    // not appear in a recorded schedule call are skipped, which is how an unchanged series gives
    // an empty result.
    for (const auto& n : ServiceHost::Get().notifications().notifications()) {
      bool thisLaunch = false;
      for (const auto& c : Calls(ServiceName::kNotifications, "schedule"))
        if (c.Field("id")->AsInt() == n.id) thisLaunch = true;
      if (!thisLaunch) continue;
      const LocalDateTime t = DateTimeExtensions::ToLocal(n.notification.fireTime);
      char when[32];
      std::snprintf(when, sizeof when, "%02d-%02d %02d:%02d", t.month, t.day, t.hour, t.minute);
      // Each reminder carries the message written with its title.
      EXPECT_EQ(n.notification.text, "Message " + n.notification.title.substr(std::string("Title ").size()));
      out.push_back(n.notification.title + "@" + when);
    }
    return out;
  }
  // Settings of every launch in the test, kept until the fixture goes away.
  std::vector<std::unique_ptr<K::Notifications::NotificationSettings>> new_settings_;
};

TEST_F(Notifications, AMorningLaunchSchedulesThreeDaysStartingTodayInKeysZeroToTwo) {
  Launch({2026, 3, 10, 10, 0, 0});
  EXPECT_EQ(Scheduled(),
            (std::vector<std::string>{"Title 0@03-10 20:30", "Title 1@03-11 20:30", "Title 2@03-12 20:30"}));
  // The key's suffix is the number of days from the launch day, and its value the service's
  // identifier for that reminder. Zero is also what a missing key reads as, so it cannot pass
  // here.
  for (int offset : {0, 1, 2})
    EXPECT_NE(PlayerPrefs::GetInt("comexamplelifegame_channel_" + std::to_string(offset)), 0) << offset;
  EXPECT_FALSE(PlayerPrefs::HasKey("comexamplelifegame_channel_3"));
  const auto channel = Calls(ServiceName::kNotifications, "register_channel");
  ASSERT_EQ(channel.size(), 1u);
  EXPECT_EQ(channel[0].Field("channel")->AsText(), "comexamplelifegame_channel");
  EXPECT_EQ(channel[0].Field("name")->AsText(), "Life Game Channel");
  EXPECT_EQ(channel[0].Field("description")->AsText(), "For Generic notifications");
  EXPECT_EQ(channel[0].Field("importance")->AsText(), "default");

  // The same morning again: everything is still pending, and the channel exists.
  Launch({2026, 3, 10, 11, 0, 0});
  EXPECT_TRUE(Scheduled().empty());
  EXPECT_EQ(Count(ServiceName::kNotifications, "register_channel"), 0);

  // The next morning: day 0's reminder was delivered, so the first text goes to today; days 1 and 2
  // still hold yesterday's pending reminders, due today and tomorrow, and stay.
  Launch({2026, 3, 11, 9, 0, 0});
  EXPECT_EQ(Scheduled(), std::vector<std::string>{"Title 0@03-11 20:30"});
  int today = 0;
  for (const auto& n : Host().notifications().notifications()) {
    const LocalDateTime t = DateTimeExtensions::ToLocal(n.notification.fireTime);
    // The time check leaves out reminders already delivered, so only those still to come on the
    // 11th are counted.
    if (t.day == 11 && n.notification.fireTime > WallClock::Now()) ++today;
  }
  EXPECT_EQ(today, 2) << "yesterday's second and today's first";
}

TEST_F(Notifications, AnEveningLaunchAfterTheTimeStartsTomorrowInKeysOneToThree) {
  // 21:00 is past 20:30, so today is skipped. The last day of March also makes the series cross
  // into April.
  Launch({2026, 3, 31, 21, 0, 0});
  EXPECT_EQ(Scheduled(),
            (std::vector<std::string>{"Title 0@04-01 20:30", "Title 1@04-02 20:30", "Title 2@04-03 20:30"}));
  // Offset 0 means today, for which nothing was scheduled, so its key is never written. The first
  // text goes to key 1.
  EXPECT_FALSE(PlayerPrefs::HasKey("comexamplelifegame_channel_0"));
  for (int offset : {1, 2, 3})
    EXPECT_NE(PlayerPrefs::GetInt("comexamplelifegame_channel_" + std::to_string(offset)), 0) << offset;
}

TEST_F(Notifications, NoDescriptionsScheduleNothingButTheChannelIsMade) {
  // Zero descriptions give an empty list, yet the channel is registered all the same: it does not
  // depend on there being anything to schedule.
  Launch({2026, 3, 10, 10, 0, 0}, "20:30", 0);
  EXPECT_TRUE(Scheduled().empty());
  EXPECT_EQ(Count(ServiceName::kNotifications, "register_channel"), 1);
  EXPECT_EQ(NotificationController::instance()->defaultNotificationChannel().id, "comexamplelifegame_channel");
}

TEST_F(Notifications, TheTimeSettingIsHourColonMinuteAndAnythingElseFailsWithItsMessage) {
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
    // Read only for accepted texts; rejected cases leave them at 0.
    int hour = 0, minute = 0;
  };
  // A one-digit hour is accepted, and so is midnight as 00:00. Blanks alone count as empty and get
  // that message; a missing part, a third part, letters, a sign, hour 24 and minute 60 get the
  // format message.
  for (Case c :
       {Case{"20:30", "", 20, 30}, Case{"7:05", "", 7, 5}, Case{"00:00", "", 0, 0},
        Case{"20", "Notification time format is not valid"}, Case{"20:30:00", "Notification time format is not valid"},
        Case{"", "Notification time is empty"}, Case{"   ", "Notification time is empty"},
        Case{"20:", "Notification time format is not valid"}, Case{":30", "Notification time format is not valid"},
        Case{"ab:cd", "Notification time format is not valid"}, Case{"24:00", "Notification time format is not valid"},
        Case{"20:60", "Notification time format is not valid"},
        Case{"-1:30", "Notification time format is not valid"}}) {
    // Starts each case from the default time, so that a time accepted earlier in the loop cannot
    // affect the check after a rejection.
    NotificationController::ResetNotificationTime();
    try {
      NotificationController::SetNotificationTime(c.text);
      // Reached only when nothing was thrown, so a text that should have been refused fails here
      // with its expected message.
      EXPECT_STREQ(c.error, "") << "accepted '" << c.text << "'";
      const LocalDateTime t = NotificationController::NotificationTime();
      EXPECT_EQ(t.hour, c.hour) << c.text;
      EXPECT_EQ(t.minute, c.minute) << c.text;
      EXPECT_EQ(t.second, 0);
      EXPECT_EQ(t.day, kFirstLaunch.day) << "today";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.error) << "'" << c.text << "'";
      // 20 is the hour that the reset above left in place. A rejected text must not change it, not
      // even in part, as "7" from a half-read value would.
      EXPECT_EQ(NotificationController::NotificationTime().hour, 20) << "the time stays as it was";
    }
  }
}

TEST_F(Notifications, TheChannelIsTheIdentifierWithoutDots) {
  Application::SetInfo("1.0.0", "a.b.c", "Game");
  // Every dot goes, not only the first: "a.b.c" becomes "abc" before the suffix is added.
  EXPECT_EQ(NotificationController::NotificationsChannelName(), "abc_channel");
}

}  // namespace
