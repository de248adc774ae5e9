// Every text the game stores in the save and parses back: the worn clothes, the SDK's JSON numbers,
// launch dates in both device date forms, the notification time, and the conversion-value lists in
// both decimal forms. Each input is offered to every parser.
#include <cmath>
#include <stdexcept>

#include "FuzzSupport.h"
#include "common/PlayerSaver.h"
#include "platform/prefs/PlayerPrefs.h"
#include "sdk/attribution/AdjustPrefsHelper.h"
#include "sdk/notifications/NotificationController.h"
#include "sdk/scripts/DeviceFormat.h"
#include "sdk/scripts/Saveable.h"

namespace {

using engine::PlayerPrefs;
using Korvel::Internal::Attribution::AdjustPrefsHelper;
using Korvel::Internal::Notifications::NotificationController;
using Korvel::Internal::Scripts::DeviceFormat;
using Korvel::Internal::Scripts::Saveable;
namespace saveable = Korvel::Internal::Scripts::saveable_detail;

// The worn clothes: what is read is written back as the same list.
void WearList(const std::string& text) {
  PlayerPrefs::SetString(PlayerSaver::WEAR_SKIN, text);
  const std::vector<int> wear = PlayerSaver::GetActiveWear();
  fuzz::Check(wear.size() <= static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1,
              "more worn pieces than pieces in the text");
  PlayerSaver::SaveActiveWear(wear);
  fuzz::Check(PlayerSaver::GetActiveWear() == wear, "a worn list reads back otherwise once written");
}

// {"value": n}: a number that reads is written back as the same number, and a Saveable over the
// stored text gives it (or its default, when the text does not read).
void SaveableNumbers(const std::string& text) {
  std::string why;
  if (const auto v = saveable::ReadInt(text, why)) {
    fuzz::Check(saveable::ReadInt(saveable::Write(*v), why) == v, "a stored whole number reads back otherwise");
  }
  if (const auto d = saveable::ReadDouble(text, why)) {
    fuzz::Check(std::isfinite(*d), "a stored number that is not finite");
    fuzz::Check(saveable::ReadDouble(saveable::Write(*d), why) == d, "a stored number reads back otherwise");
  }
  static Saveable<int> number("fuzz saveable", -5);
  PlayerPrefs::SetString(number.name, text);
  const auto expected = saveable::ReadInt(text, why);
  fuzz::Check(number.value() == expected.value_or(-5), "a Saveable reads another number than its text holds");
}

// Launch dates: a date that reads is a real date and reads back from the text the device writes.
void Dates(const std::string& text) {
  for (auto order : {DeviceFormat::DateOrder::MonthDayYear, DeviceFormat::DateOrder::DayMonthYear}) {
    DeviceFormat::SetDateOrder(order);
    const auto t = DeviceFormat::ParseDateTime(text);
    if (!t) continue;
    fuzz::Check(Korvel::Internal::Scripts::DateTimeExtensions::IsValid(*t), "a date that does not exist reads");
    fuzz::Check(DeviceFormat::ParseDateTime(DeviceFormat::DateTime(*t)) == t, "a date reads back otherwise");
  }
  DeviceFormat::Reset();
}

// "HH:MM": either a time of day or std::invalid_argument.
void NotificationTime(const std::string& text) {
  NotificationController::ResetNotificationTime();
  try {
    NotificationController::SetNotificationTime(text);
  } catch (const std::invalid_argument&) {
    return;
  }
  const auto t = NotificationController::NotificationTime();
  fuzz::Check(t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second == 0,
              "a notification time outside the day");
}

// Conversion lists ("2;0;4;0"): reading leaves the stored text alone, and a list that was read is
// written and read again as the same list.
void ConversionLists(const std::string& text) {
  for (char separator : {'.', ','}) {
    DeviceFormat::SetDecimalSeparator(separator);
    const std::string key = AdjustPrefsHelper::PREFS_PREFIX + "fuzz list";
    PlayerPrefs::SetString(key, text);
    const std::vector<double> list = AdjustPrefsHelper::GetArray("fuzz list");
    fuzz::Check(PlayerPrefs::GetString(key, "?") == text, "reading a conversion list changed its text");
    for (double v : list) fuzz::Check(std::isfinite(v), "a conversion list with a number that is not finite");
    AdjustPrefsHelper::SetArray("fuzz list", list);
    fuzz::Check(AdjustPrefsHelper::GetArray("fuzz list") == list,
                "a conversion list reads back otherwise once written: '" + PlayerPrefs::GetString(key, "?") + "'");
  }
  DeviceFormat::Reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  const std::string text = fuzz::Text(data, size);
  WearList(text);
  SaveableNumbers(text);
  Dates(text);
  NotificationTime(text);
  ConversionLists(text);
  PlayerPrefs::DeleteAll();
  return 0;
}
