/*
 * Schedules one local reminder per configured description, on consecutive days at a shared time of
 * day. RegisterNotifications runs Init, which finds or creates the channel and then hands the
 * descriptions and the daily time to the scheduling method. That method remembers each reminder's
 * identifier in the preferences and asks the service about it on later runs. A new time must be
 * set before Init to affect the reminders it schedules, because those still pending are left
 * alone.
 */
#include "sdk/notifications/NotificationController.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Reflection.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Services.h"
#include "sdk/Korvel.h"

namespace Korvel::Internal::Notifications {
namespace {

using Scripts::DateTimeExtensions;
using Scripts::LocalDateTime;

// Empty means that no time has been chosen; NotificationTime then fills in the default on first
// use.
std::optional<LocalDateTime>& StoredTime() {
  static std::optional<LocalDateTime> time;
  return time;
}

LocalDateTime TodayAt(int hour, int minute) {
  LocalDateTime t = DateTimeExtensions::Now();
  t.hour = hour;
  t.minute = minute;
  t.second = 0;
  return t;
}

// A decimal integer with optional surrounding blanks.
std::optional<int> ParseInt(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  const auto last = text.find_last_not_of(" \t");
  // A blank text sets both positions to npos, so this must be checked before the substring is
  // taken.
  if (first == std::string::npos) return std::nullopt;
  const std::string digits = text.substr(first, last - first + 1);
  // At most four digits keeps the value at 9999 or less, so the int cannot overflow. The hour and
  // minute limits are checked by the caller.
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The identifier stored for one day, or 0. A value of another type than an integer is not one of
// ours: it is logged, taken as none, and replaced when the day is scheduled.
int StoredIdentifier(const std::string& key) {
  using engine::PlayerPrefs;
  const int id = PlayerPrefs::GetInt(key, 0);
  // The two reads use different defaults to tell the cases apart: a stored integer 0 reads as 0
  // both times, while a value of another type reads as 0 and then as 1.
  if (id == 0 && PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key, 1) == 1)
    LogWarning("stored value of " + key + " is not a notification identifier; the day is scheduled again");
  return id;
}

}  // namespace

LocalDateTime NotificationController::NotificationTime() {
  if (!StoredTime()) StoredTime() = TodayAt(20, 0);
  return *StoredTime();
}

void NotificationController::ResetNotificationTime() { StoredTime().reset(); }

void NotificationController::SetNotificationTime(const std::string& notificationTime) {
  if (notificationTime.find_first_not_of(" \t\r\n") == std::string::npos)
    throw std::invalid_argument("Notification time is empty");
  const auto colons = std::count(notificationTime.begin(), notificationTime.end(), ':');
  if (colons != 1) throw std::invalid_argument("Notification time format is not valid");
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= notificationTime.size()) {
    std::size_t end = notificationTime.find(':', start);
    if (end == std::string::npos) end = notificationTime.size();
    // Empty parts are skipped, so ":30" or "20:" leaves a single part and is rejected below.
    if (end > start) parts.push_back(notificationTime.substr(start, end - start));
    start = end + 1;
  }
  if (parts.size() < 2) throw std::invalid_argument("Notification time format is not valid");
  const std::optional<int> hour = ParseInt(parts[0]);
  const std::optional<int> minute = ParseInt(parts[1]);
  // ParseInt accepts no sign, so only the upper limits need checking. " 8 : 05 " passes as 8 and
  // 5; "24:00" does not.
  if (!hour || !minute || *hour > 23 || *minute > 59)
    throw std::invalid_argument("Notification time format is not valid");
  // Set only after all checks have passed, so a rejected text leaves the earlier time in force.
  StoredTime() = TodayAt(*hour, *minute);
}

LocalDateTime NotificationController::Now() { return DateTimeExtensions::Now(); }

std::string NotificationController::NotificationsChannelName() {
  std::string name;
  for (char c : engine::Application::identifier())
    if (c != '.') name += c;
  return name + "_channel";
}

engine::Coroutine NotificationController::RegisterNotifications() {
  Init();
  co_await engine::NextFrame{};
}

void NotificationController::Init() {
  auto& service = engine::Services::LocalNotifications();
  const std::string channel = NotificationsChannelName();
  defaultNotificationChannel_ = service.GetChannel(channel);
  // An empty identifier is taken to mean that the channel does not exist yet.
  if (defaultNotificationChannel_.id.empty()) {
    engine::NotificationChannel c;
    c.id = channel;
    c.name = engine::Application::productName() + " Channel";
    c.description = "For Generic notifications";
    c.importance = engine::NotificationImportance::Default;
    service.RegisterNotificationChannel(c);
    defaultNotificationChannel_ = c;
  }
  // Used when no settings asset is assigned; the empty list makes the scheduling method return at
  // once.
  static const std::vector<NotificationDescription> kNone;
  ScheduleMessageSequenceWithExactTime(NotificationSettings ? NotificationSettings->Notifications() : kNone,
                                       NotificationTime());
}

void NotificationController::ScheduleMessageSequenceWithExactTime(
    const std::vector<NotificationDescription>& descriptions, const LocalDateTime& time) {
  if (descriptions.empty()) return;
  using engine::PlayerPrefs;
  auto& service = engine::Services::LocalNotifications();
  const std::string channel = NotificationsChannelName();
  const LocalDateTime now = Now();
  // With a time of 20:00 today, a run at 21:15 gives 1 and the series starts tomorrow; a run at
  // 18:00 gives 0 and it starts today. Without the shift the first reminder would lie in the past.
  const int late = now > time ? 1 : 0;
  // The date comes from now and only the clock from time, since time carries the date of the day
  // it was set.
  LocalDateTime today = now;
  today.hour = time.hour;
  today.minute = time.minute;
  today.second = time.second;
  for (std::size_t i = 0; i < descriptions.size(); ++i) {
    // Three descriptions give offsets 0, 1 and 2, or 1, 2 and 3 when today's time has passed. The
    // offset picks both the key and the day, while i picks the text.
    const int offset = static_cast<int>(i) + late;
    const std::string key = channel + "_" + std::to_string(offset);
    const int id = StoredIdentifier(key);
    if (id != 0) {
      // A pending reminder keeps its slot along with the title and text it was sent with, so
      // edited descriptions show up only once it is no longer pending.
      if (service.CheckScheduledNotificationStatus(id) == engine::NotificationStatus::Scheduled) continue;
      // The identifier is stale, so it goes before a new reminder is sent and its identifier is
      // stored under the same key.
      PlayerPrefs::DeleteKey(key);
    }
    engine::LocalNotification n;
    n.title = descriptions[i].Title();
    n.text = descriptions[i].Message();
    n.fireTime = DateTimeExtensions::ToWallTime(DateTimeExtensions::AddDays(today, offset));
    PlayerPrefs::SetInt(key, service.SendNotification(n, channel));
  }
}

ENGINE_RECORD(NotificationDescription) {
  Field("_title", &NotificationDescription::_title);
  Field("_message", &NotificationDescription::_message);
}

ENGINE_ASSET(NotificationSettings) { Field("_notifications", &NotificationSettings::_notifications); }

// defaultNotificationChannel_ is not listed here: Init fills it at run time.
ENGINE_COMPONENT(NotificationController) {
  Field("NotificationSettings", &NotificationController::NotificationSettings);
}

}  // namespace Korvel::Internal::Notifications
