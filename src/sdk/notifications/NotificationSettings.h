#pragma once
// NotificationSettings: the texts of the daily reminders, in day order (the first is the next one).
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace Korvel::Internal::Notifications {

struct NotificationDescription {
  std::string _title;
  std::string _message;
  const std::string& Title() const { return _title; }
  const std::string& Message() const { return _message; }
};

class NotificationSettings : public engine::ScriptableObject {
 public:
  std::vector<NotificationDescription> _notifications;
  const std::vector<NotificationDescription>& Notifications() const { return _notifications; }
};

}  // namespace Korvel::Internal::Notifications
