#pragma once
// ILocalNotifications: the phone's local-notification service: channels, notifications sent for a
// fire time (the service gives each a non-zero identifier), their status, and cancelling.
#include <string>

#include "platform/services/WallClock.h"

namespace engine {

enum class NotificationImportance { None, Low, Default, High };

struct NotificationChannel {
  std::string id;  // empty: no such channel
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
  std::string title;
  std::string text;
  WallTime fireTime{};
};

// Unknown: the service has no notification of that identifier.
enum class NotificationStatus { Unknown, Scheduled, Delivered };
inline const char* NotificationStatusName(NotificationStatus status) {
  switch (status) {
    case NotificationStatus::Unknown: return "unknown";
    case NotificationStatus::Scheduled: return "scheduled";
    case NotificationStatus::Delivered: return "delivered";
  }
  return "unknown";
}

class ILocalNotifications {
 public:
  virtual ~ILocalNotifications() = default;

  // The channel of that identifier, or a record with an empty identifier when there is none.
  virtual NotificationChannel GetChannel(const std::string& id) const = 0;
  virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
  // Returns the new notification's identifier (never 0).
  virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
  virtual NotificationStatus CheckScheduledNotificationStatus(int id) const = 0;
  virtual void CancelNotification(int id) = 0;
};

}  // namespace engine
