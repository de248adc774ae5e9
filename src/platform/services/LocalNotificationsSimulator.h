#pragma once
// LocalNotificationsSimulator: the phone's local-notification service. Channels and notifications
// live in a JSON file (beside the preference store) and are written after every change, so pending
// notifications survive a restart as on a phone. A notification reads as scheduled until its fire
// time passes on the WallClock, then as delivered.
#include <string>
#include <vector>

#include "platform/services/ILocalNotifications.h"
#include "platform/services/ServiceContext.h"

namespace engine {

struct StoredNotification {
  int id = 0;
  std::string channelId;
  LocalNotification notification;
  bool deliveryRecorded = false;  // in memory only: the record notes each delivery once
};

class LocalNotificationsSimulator : public ILocalNotifications {
 public:
  static constexpr const char* kFileName = "notifications.json";

  explicit LocalNotificationsSimulator(ServiceContext& context) : context_(context) {}

  // Reads the store at `path` (a missing file is an empty store) and writes every later change there.
  // An empty path keeps the store in memory. Throws ServiceError naming the file when it is not a
  // valid store; the file is left as it was, and the simulator keeps what it had in memory only.
  void Open(const std::string& path);
  const std::string& path() const { return path_; }

  // Records the deliveries whose fire time has passed; the service host calls it every frame.
  void Update();

  const std::vector<NotificationChannel>& channels() const { return channels_; }
  const std::vector<StoredNotification>& notifications() const { return notifications_; }

  // ILocalNotifications
  NotificationChannel GetChannel(const std::string& id) const override;
  void RegisterNotificationChannel(const NotificationChannel& channel) override;
  int SendNotification(const LocalNotification& notification, const std::string& channelId) override;
  NotificationStatus CheckScheduledNotificationStatus(int id) const override;
  void CancelNotification(int id) override;

 private:
  void Write() const;

  ServiceContext& context_;
  std::string path_;
  std::vector<NotificationChannel> channels_;
  std::vector<StoredNotification> notifications_;
  int nextId_ = 1;
};

}  // namespace engine
