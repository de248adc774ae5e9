/*
 * Checks the simulated local notifications: scheduling, delivery by wall clock, cancelling, and
 * the store file that carries them from one run to the next. The fixture pins the clock to a fixed
 * morning and opens a store in a temporary folder. Tests then move the clock by hand, so a status
 * depends on the set time and not on the machine. Step() lets the host record deliveries, while
 * Restart() followed by OpenStore() plays the part of closing and reopening the app.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "ServicesTest.h"

using namespace engine;
using namespace std::chrono_literals;
using services_test::ReadText;
using services_test::WriteText;

namespace {

// 2024-05-01 10:00 UTC: a fixed morning, so fire times are the same on every machine.
const WallTime kMorning = std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + 10h;

class LocalNotifications : public services_test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The clock is pinned before the store opens, so no step of the set-up sees the machine's own
    // time.
    WallClock::Set(kMorning);
    OpenStore();
  }
  std::string StorePath() const { return folder_.File("save/notifications.json"); }
  // Also called again within tests: with the same path it reads back what an earlier run saved,
  // and it throws ServiceError when the file cannot be used.
  void OpenStore() {
    ServiceSettings s = BaseSettings();
    s.notificationsPath = StorePath();
    Configure(s);
  }
  ILocalNotifications& service() { return Services::LocalNotifications(); }
  NotificationChannel Channel() {
    return NotificationChannel{"comexamplelifegame_channel", "Life Game Channel", "For Generic notifications",
                               NotificationImportance::Default};
  }
};

TEST_F(LocalNotifications, ANotificationIsScheduledUntilItsFireTimeThenDelivered) {
  // An unknown channel comes back as an empty value, not as an error, so callers test its id.
  EXPECT_TRUE(service().GetChannel("comexamplelifegame_channel").id.empty()) << "no channel yet";
  service().RegisterNotificationChannel(Channel());
  EXPECT_EQ(service().GetChannel("comexamplelifegame_channel").name, "Life Game Channel");

  const int today = service().SendNotification({"Hi", "Come back", kMorning + 10h}, Channel().id);
  // 34 hours after 10:00 is 20:00 on the following day, one day behind the first.
  const int tomorrow = service().SendNotification({"Hi again", "Still here", kMorning + 34h}, Channel().id);
  // 0 is not a valid identifier for a scheduled notification.
  EXPECT_NE(today, 0);
  EXPECT_NE(today, tomorrow);
  EXPECT_EQ(service().CheckScheduledNotificationStatus(today), NotificationStatus::Scheduled);
  EXPECT_EQ(service().CheckScheduledNotificationStatus(12345), NotificationStatus::Unknown);

  // One second short of the fire time, so the notification must still be waiting.
  WallClock::Advance(10h - 1s);
  EXPECT_EQ(service().CheckScheduledNotificationStatus(today), NotificationStatus::Scheduled);
  WallClock::Advance(1s);
  // The fire time itself counts as delivered, and the status follows the clock even before a frame
  // has run.
  EXPECT_EQ(service().CheckScheduledNotificationStatus(today), NotificationStatus::Delivered);
  EXPECT_EQ(service().CheckScheduledNotificationStatus(tomorrow), NotificationStatus::Scheduled);
  Step();
  // A second frame would show a delivery being recorded again.
  Step();
  auto delivered = host().recorder().Calls(ServiceName::kNotifications, "delivered");
  ASSERT_EQ(delivered.size(), 1u) << "each delivery is recorded once";
  EXPECT_EQ(delivered[0].Field("id")->AsInt(), today);

  service().CancelNotification(tomorrow);
  // A cancelled notification is forgotten and reads the same as an identifier that was never given
  // out.
  EXPECT_EQ(service().CheckScheduledNotificationStatus(tomorrow), NotificationStatus::Unknown);
  auto schedule = host().recorder().Calls(ServiceName::kNotifications, "schedule").at(0);
  // The record holds UTC text: 10:00 plus 10 hours gives 20:00 with a Z.
  EXPECT_EQ(schedule.Field("fire_time")->AsText(), "2024-05-01T20:00:00Z");
  EXPECT_EQ(schedule.Field("title")->AsText(), "Hi");
}

TEST_F(LocalNotifications, PendingNotificationsAndChannelsSurviveARestart) {
  service().RegisterNotificationChannel(Channel());
  const int first = service().SendNotification({"One", "Day one", kMorning + 10h}, Channel().id);
  const int second = service().SendNotification({"Two", "Day two", kMorning + 34h}, Channel().id);

  Restart();
  // The clock moves while the app is closed: 24 hours is past the first fire time at 10 and short
  // of the second at 34.
  WallClock::Set(kMorning + 24h);  // the next morning
  OpenStore();
  EXPECT_EQ(service().GetChannel(Channel().id).description, "For Generic notifications");
  EXPECT_EQ(service().CheckScheduledNotificationStatus(first), NotificationStatus::Delivered);
  EXPECT_EQ(service().CheckScheduledNotificationStatus(second), NotificationStatus::Scheduled);
  const auto& kept = host().notifications().notifications();
  // A delivered notification stays in the store, so the second one is still at index 1.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1].notification.text, "Day two");
  EXPECT_EQ(kept[1].notification.fireTime, kMorning + 34h);
  const int third = service().SendNotification({"Three", "Day three", kMorning + 58h}, Channel().id);
  // The next identifier is stored too, so numbering goes on after a restart.
  EXPECT_GT(third, second) << "identifiers are never handed out twice";
  Step();
  EXPECT_TRUE(host().recorder().Calls(ServiceName::kNotifications, "delivered").empty())
      << "a delivery while the app was closed is not this run's";
}

TEST_F(LocalNotifications, ACorruptStoreIsAClearErrorAndIsLeftAsItWas) {
  struct Case {
    const char* text;
    const char* where;
  };
  // The cases go from broken JSON to wrong types and then to values that do not fit. In the first,
  // column 29 is just past the 28 characters of text. Identifier 7 is refused while next_id is 2,
  // since a later notification could be given 7 again; the last case uses 1, gets past that check
  // and fails on its fire time.
  const Case cases[] = {
      {"{\"next_id\": 3, \"channels\": [",
       "not a valid notification store: 1:29: /channels: the file ends before this list is closed: a ']' is missing"},
      {"{\"next_id\": 1e400}", "not a valid notification store: 1:13: /next_id: number out of range"},
      {"[]", "not an object"},
      {R"({"channels": [], "notifications": []})", "/next_id: missing"},
      {R"({"next_id": 2, "channels": {}, "notifications": []})", "/channels: not an array"},
      {R"({"next_id": 2, "channels": [{"id": "c", "name": "n", "description": "d", "importance": "loud"}],
           "notifications": []})",
       "/channels/0/importance"},
      {R"({"next_id": 2, "channels": [], "notifications": [{"id": 1, "channel": "c", "title": 5, "text": "t",
           "fire_time_unix_ms": 0}]})",
       "/notifications/0/title: not a text"},
      {R"({"next_id": 2, "channels": [], "notifications": [{"id": 7, "channel": "c", "title": "x", "text": "t",
           "fire_time_unix_ms": 0}]})",
       "/notifications/0/id"},
      {R"({"next_id": 2, "channels": [], "notifications": [{"id": 1, "channel": "c", "title": "x", "text": "t",
           "fire_time_unix_ms": 176772767816000001}]})",
       "/notifications/0/fire_time_unix_ms"},
  };
  // The test writes the file itself, before the simulator has had a reason to create the folder.
  std::filesystem::create_directories(std::filesystem::path(StorePath()).parent_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteText(StorePath(), c.text);
    try {
      // The path does not change between cases, so each pass reads the text just written.
      OpenStore();
      ADD_FAILURE() << "accepted a corrupt store";
    } catch (const ServiceError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(StorePath()));
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.where));
    }
    // The service can still be called after the failed open, and the scheduled entry must not
    // reach the file.
    service().SendNotification({"t", "x", kMorning + 1h}, "c");  // the simulator never writes over it
    Step();
    // Compared byte for byte after a frame has run, so a delayed save would show up too.
    EXPECT_EQ(ReadText(StorePath()), c.text);
  }
}

}  // namespace
