// The save's notification store (notifications.json beside prefs.db): channels and pending reminders.
#include "FuzzSupport.h"
#include "platform/services/LocalNotificationsSimulator.h"
#include "platform/services/ServiceError.h"

namespace {

namespace fs = std::filesystem;
using engine::LocalNotificationsSimulator;

}  // namespace

// Oracles: a refused store is a ServiceError and the file stays byte-identical; a store that opens
// is written back on the next change and reads again as the same channels and notifications.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  const std::string bytes = fuzz::Text(data, size);
  const fs::path file = fuzz::ScratchFile("notifications.json", bytes);

  engine::ServiceContext context;
  LocalNotificationsSimulator first(context);
  try {
    first.Open(file.string());
  } catch (const engine::ServiceError&) {
    fuzz::Check(fuzz::ReadBytes(file) == bytes, "a refused notification store was changed");
    return 0;
  }
  first.RegisterNotificationChannel({"fuzz_channel", "Fuzz", "For fuzzing", engine::NotificationImportance::Low});

  LocalNotificationsSimulator second(context);
  try {
    second.Open(file.string());
  } catch (const engine::ServiceError& e) {
    fuzz::Fail(std::string("a notification store the game wrote does not open again: ") + e.what());
  }
  fuzz::Check(second.channels().size() == first.channels().size(), "channels lost on reopening");
  fuzz::Check(second.notifications().size() == first.notifications().size(), "notifications lost on reopening");
  for (std::size_t i = 0; i < first.notifications().size(); ++i) {
    const auto &a = first.notifications()[i], &b = second.notifications()[i];
    fuzz::Check(a.id == b.id && a.channelId == b.channelId && a.notification.title == b.notification.title &&
                    a.notification.text == b.notification.text && a.notification.fireTime == b.notification.fireTime,
                "notification " + std::to_string(a.id) + " reads back otherwise");
  }
  return 0;
}
