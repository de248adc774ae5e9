/*
 * Keeps notification channels and timed notifications in memory and mirrors them to a JSON store,
 * so that they outlast a run. Open loads the store and has to succeed with a non-empty path before
 * anything is saved; until then changes live in memory only. Registering, sending and cancelling
 * change the lists and then rewrite the whole file through Write. Time is not driven by timers:
 * Update, called repeatedly, compares fire times with the wall clock and records each delivery
 * once, while status queries make the same comparison themselves. Calls and deliveries go to the
 * context's recorder.
 */
#include "platform/services/LocalNotificationsSimulator.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"
#include "platform/content/JsonFile.h"
#include "platform/core/Debug.h"
#include "platform/prefs/SaveFile.h"
#include "platform/services/ServiceError.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Indexed by the numeric value of NotificationImportance, so the order must match the enum:
// "default" sits at index 2, as Default does. Write and the recorder turn a value into text here,
// and Open searches it for the way back.
constexpr const char* kImportance[] = {"none", "low", "default", "high"};

// Drops any part below a millisecond: a fire time 1500.7 ms after the epoch is stored as 1500 and
// comes back as 1500 after a reload.
std::int64_t ToUnixMs(WallTime t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
// The milliseconds a WallTime can hold (its ticks are finer): some 292 years either side of 1970.
constexpr std::int64_t kMaxUnixMs =
    std::chrono::duration_cast<std::chrono::milliseconds>(WallTime::duration::max()).count();
constexpr std::int64_t kMinUnixMs =
    std::chrono::duration_cast<std::chrono::milliseconds>(WallTime::duration::min()).count();
// The cast multiplies into the clock's finer ticks and would overflow outside kMinUnixMs to
// kMaxUnixMs, so callers check the range first, as Open does.
WallTime FromUnixMs(std::int64_t ms) {
  return WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::milliseconds(ms)));
}

// UTC, for people reading the file and the record; the store reads back the milliseconds.
std::string IsoUtc(WallTime t) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  // The text takes 20 characters for a four-digit year, plus the terminator.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

// Reads one member of the store, or throws naming the file and the member.
class StoreReader {
 public:
  explicit StoreReader(const std::string& path) : path_(path) {}
  [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const {
    throw ServiceError(path_ + ": not a valid notification store: " + pointer + ": " + what);
  }
  // The check has to come first, since operator[] on a const object must not be given a missing
  // key. The result refers into the parsed document and is valid only as long as that document.
  const Json& Member(const Json& object, const std::string& pointer, const char* name) const {
    if (!object.contains(name)) Fail(pointer + "/" + name, "missing");
    return object[name];
  }
  std::string Text(const Json& object, const std::string& pointer, const char* name) const {
    const Json& v = Member(object, pointer, name);
    if (!v.is_string()) Fail(pointer + "/" + name, "not a text");
    return v.get<std::string>();
  }
  // A number written with a fraction, even 1.0, is refused, because the parser holds it as
  // floating point.
  std::int64_t Integer(const Json& object, const std::string& pointer, const char* name) const {
    const Json& v = Member(object, pointer, name);
    if (!v.is_number_integer()) Fail(pointer + "/" + name, "not an integer");
    return v.get<std::int64_t>();
  }
  // Serves top-level members only, hence the empty parent pointer: "channels" is reported as
  // "/channels".
  const Json& Array(const Json& object, const char* name) const {
    const Json& v = Member(object, "", name);
    if (!v.is_array()) Fail(std::string("/") + name, "not an array");
    return v;
  }

 private:
  std::string path_;
};

}  // namespace

// Loads into locals and takes them over only at the end, so a throw leaves the lists in memory as
// they were, with saving switched off. An empty path also switches saving off and keeps the lists.
// A file that does not exist is no error: the store starts empty, with identifiers from 1.
void LocalNotificationsSimulator::Open(const std::string& path) {
  // Until the file is read whole, nothing is written anywhere: a store that fails to read is never
  // written over.
  path_.clear();
  if (path.empty()) return;
  std::vector<NotificationChannel> channels;
  std::vector<StoredNotification> notifications;
  int nextId = 1;
  std::error_code ec;
  if (fs::exists(path, ec)) {
    Json doc;
    try {
      // With the content files' limits: the save may hold anything.
      doc = content::ParseJson(content::ReadContentFile(path), path);
    } catch (const content::ContentError& e) {
      throw ServiceError(
          path + ": not a valid notification store: " + (e.position().known() ? e.position().str() + ": " : "") +
          (e.pointer().empty() ? "" : e.pointer() + ": ") + e.reason());
    }
    StoreReader read(path);
    if (!doc.is_object()) read.Fail("", "not an object");
    nextId = static_cast<int>(read.Integer(doc, "", "next_id"));
    if (nextId < 1) read.Fail("/next_id", "must be 1 or more");
    const Json& ch = read.Array(doc, "channels");
    for (std::size_t i = 0; i < ch.size(); ++i) {
      const std::string at = "/channels/" + std::to_string(i);
      if (!ch[i].is_object()) read.Fail(at, "not an object");
      NotificationChannel c;
      c.id = read.Text(ch[i], at, "id");
      c.name = read.Text(ch[i], at, "name");
      c.description = read.Text(ch[i], at, "description");
      const std::string importance = read.Text(ch[i], at, "importance");
      bool known = false;
      for (int k = 0; k < 4; ++k) {
        if (importance == kImportance[k]) {
          c.importance = static_cast<NotificationImportance>(k);
          known = true;
        }
      }
      if (!known) read.Fail(at + "/importance", "not one of none, low, default, high");
      channels.push_back(std::move(c));
    }
    const Json& ns = read.Array(doc, "notifications");
    for (std::size_t i = 0; i < ns.size(); ++i) {
      const std::string at = "/notifications/" + std::to_string(i);
      if (!ns[i].is_object()) read.Fail(at, "not an object");
      StoredNotification n;
      const std::int64_t id = read.Integer(ns[i], at, "id");
      // Identifiers must lie below the counter, or SendNotification could later hand out one
      // already in use. With next_id 5, only 1 to 4 pass.
      if (id < 1 || id >= nextId) read.Fail(at + "/id", "not an identifier below next_id");
      n.id = static_cast<int>(id);
      n.channelId = read.Text(ns[i], at, "channel");
      n.notification.title = read.Text(ns[i], at, "title");
      n.notification.text = read.Text(ns[i], at, "text");
      const std::int64_t fireMs = read.Integer(ns[i], at, "fire_time_unix_ms");
      if (fireMs < kMinUnixMs || fireMs > kMaxUnixMs)
        read.Fail(at + "/fire_time_unix_ms", "not a time the clock can hold");
      n.notification.fireTime = FromUnixMs(fireMs);
      // Deliveries that happened while the app was closed are not recorded as this run's.
      n.deliveryRecorded = n.notification.fireTime <= WallClock::Now();
      notifications.push_back(std::move(n));
    }
  }
  // Nothing below can fail on the file's content any more, so saving is switched on together with
  // the new lists.
  path_ = path;
  channels_ = std::move(channels);
  notifications_ = std::move(notifications);
  nextId_ = nextId;
}

// Saves the full state each time. next_id is stored on its own because the highest listed
// identifier may belong to a notification that was cancelled since.
void LocalNotificationsSimulator::Write() const {
  if (path_.empty()) return;
  Json doc = Json::object();
  doc["next_id"] = nextId_;
  doc["channels"] = Json::array();
  for (const NotificationChannel& c : channels_) {
    doc["channels"].push_back({{"id", c.id},
                               {"name", c.name},
                               {"description", c.description},
                               {"importance", kImportance[static_cast<int>(c.importance)]}});
  }
  doc["notifications"] = Json::array();
  for (const StoredNotification& n : notifications_) {
    doc["notifications"].push_back({{"id", n.id},
                                    {"channel", n.channelId},
                                    {"title", n.notification.title},
                                    {"text", n.notification.text},
                                    {"fire_time", IsoUtc(n.notification.fireTime)},
                                    {"fire_time_unix_ms", ToUnixMs(n.notification.fireTime)}});
  }
  // Written beside, synced and renamed over, so a crash or a full disk leaves the old store or the
  // new one, never half.
  std::error_code ec;
  const fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  // The replace handler swaps invalid UTF-8 in titles or texts for the replacement character; the
  // default handler would throw. The assignment also overwrites any error from creating the
  // directory, so only the result of replacing the file is reported.
  ec = ReplaceFile(path_, doc.dump(2, ' ', false, Json::error_handler_t::replace) + '\n');
  if (ec)
    Debug::LogError("cannot write the notification store " + path_ + ": " + ec.message() +
                    "; the change is kept in memory only");
}

// Delivered notifications stay in the list, so their status can still be asked for. The flag is
// not part of the store, so no Write is needed; Open works it out again from the fire time.
void LocalNotificationsSimulator::Update() {
  const WallTime now = WallClock::Now();
  for (StoredNotification& n : notifications_) {
    if (n.deliveryRecorded || n.notification.fireTime > now) continue;
    n.deliveryRecorded = true;
    context_.recorder.Record(ServiceName::kNotifications, "delivered", {{"id", n.id}, {"channel", n.channelId}});
  }
}

// Returns a copy, so changing it does not alter the registered channel.
NotificationChannel LocalNotificationsSimulator::GetChannel(const std::string& id) const {
  for (const NotificationChannel& c : channels_)
    if (c.id == id) return c;
  return NotificationChannel{};
}

// The call is recorded before the identifier is checked, so a refused registration shows in the
// record too.
void LocalNotificationsSimulator::RegisterNotificationChannel(const NotificationChannel& channel) {
  context_.recorder.Record(ServiceName::kNotifications, "register_channel",
                           {{"channel", channel.id},
                            {"name", channel.name},
                            {"description", channel.description},
                            {"importance", kImportance[static_cast<int>(channel.importance)]}});
  if (channel.id.empty()) {
    Debug::LogError("notifications: a channel needs an identifier; nothing registered");
    return;
  }
  for (NotificationChannel& c : channels_) {
    if (c.id == channel.id) {
      c = channel;  // the phone updates a channel registered again
      Write();
      return;
    }
  }
  channels_.push_back(channel);
  Write();
}

// Identifiers count up from the stored counter and are not reused after a cancel. An unregistered
// channel only causes a warning; the notification is kept all the same. One whose fire time has
// already passed is recorded as delivered at the next Update, unlike a past one loaded by Open.
int LocalNotificationsSimulator::SendNotification(const LocalNotification& notification, const std::string& channelId) {
  const int id = nextId_++;
  context_.recorder.Record(ServiceName::kNotifications, "schedule",
                           {{"id", id},
                            {"channel", channelId},
                            {"title", notification.title},
                            {"text", notification.text},
                            {"fire_time", IsoUtc(notification.fireTime)}});
  if (GetChannel(channelId).id.empty())
    Debug::LogWarning("notifications: notification " + std::to_string(id) + " sent on unregistered channel '" +
                      channelId + "'");
  notifications_.push_back(StoredNotification{id, channelId, notification, false});
  Write();
  return id;
}

NotificationStatus LocalNotificationsSimulator::CheckScheduledNotificationStatus(int id) const {
  for (const StoredNotification& n : notifications_) {
    if (n.id != id) continue;
    // A fire time equal to now counts as delivered, matching Update. The answer comes from the
    // clock, so it may be Delivered before Update has recorded the delivery.
    return WallClock::Now() < n.notification.fireTime ? NotificationStatus::Scheduled : NotificationStatus::Delivered;
  }
  return NotificationStatus::Unknown;
}

// Removes delivered notifications as well as waiting ones; the identifier then answers Unknown. An
// unknown identifier is still recorded but leaves the file untouched.
void LocalNotificationsSimulator::CancelNotification(int id) {
  context_.recorder.Record(ServiceName::kNotifications, "cancel", {{"id", id}});
  const auto removed = std::erase_if(notifications_, [id](const StoredNotification& n) { return n.id == id; });
  if (removed > 0) Write();
}

}  // namespace engine
