#pragma once
// NotificationController: schedules a short series of daily reminders at one local time on a channel
// of the app's own. Each scheduled reminder's identifier is kept under "<channel>_<day offset>", so a
// later launch does not schedule a day again while the earlier reminder is still pending.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/services/ILocalNotifications.h"
#include "sdk/notifications/NotificationSettings.h"
#include "sdk/scripts/DateTimeExtensions.h"
#include "sdk/scripts/Singleton.h"

namespace Korvel::Internal::Notifications {

class NotificationController : public Scripts::Singleton<NotificationController> {
 public:
  // Configuration.
  engine::Ref<::Korvel::Internal::Notifications::NotificationSettings> NotificationSettings;

  // The daily time: today at 20:00:00 until set.
  static Scripts::LocalDateTime NotificationTime();
  // Parses "HH:MM" (24-hour) and sets NotificationTime to today at that time. Throws
  // std::invalid_argument with "Notification time is empty" or "Notification time format is not
  // valid" (also for a part that is not a number or an hour or minute out of range).
  static void SetNotificationTime(const std::string& notificationTime);
  // Back to the initial time (a new launch).
  static void ResetNotificationTime();

  static Scripts::LocalDateTime Now();
  // The app identifier without its dots, then "_channel": a.b.c gives abc_channel.
  static std::string NotificationsChannelName();

  // Creates the channel if needed and schedules the series, then waits one frame.
  engine::Coroutine RegisterNotifications();
  void Init();
  void ScheduleMessageSequenceWithExactTime(const std::vector<NotificationDescription>& descriptions,
                                            const Scripts::LocalDateTime& time);

  const engine::NotificationChannel& defaultNotificationChannel() const { return defaultNotificationChannel_; }

 private:
  engine::NotificationChannel defaultNotificationChannel_;
};

}  // namespace Korvel::Internal::Notifications
