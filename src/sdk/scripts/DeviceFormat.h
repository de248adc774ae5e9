#pragma once
// DeviceFormat: the phone's regional text forms of numbers and dates, which the SDK uses where it
// writes a number or a date as text (event names, stored dates, stored lists). The host or a test sets
// the region; the default is the US form (decimal point, month/day/year, 12-hour clock).
//   "0.5"  "12/24/2026"  "12/24/2026 8:05:09 PM"      (MonthDayYear, '.')
//   "0,5"  "24.12.2026"  "24.12.2026 20:05:09"        (DayMonthYear, ',')
#include <optional>
#include <string>

#include "sdk/scripts/DateTimeExtensions.h"

namespace Korvel::Internal::Scripts {

class DeviceFormat {
 public:
  enum class DateOrder { MonthDayYear, DayMonthYear };

  DeviceFormat() = delete;

  static char DecimalSeparator();
  static void SetDecimalSeparator(char separator);  // '.' or ','
  static DateOrder dateOrder();
  static void SetDateOrder(DateOrder order);
  static void Reset();

  // The shortest text that reads back as the same value, with the device's separator: 0.5, 15, 0.002.
  static std::string Number(float value);
  static std::string Number(double value);
  // The same value as a plain decimal, never with an exponent (0.0001, 100000000000000000000), so that
  // ParseNumber reads it back exactly: the form of stored lists.
  static std::string Decimal(double value);
  // A plain decimal in the device's form (optional sign, digits, one separator); nothing else.
  static std::optional<double> ParseNumber(const std::string& text);

  static std::string ShortDate(const LocalDateTime& t);
  // The default date-and-time text of the platform.
  static std::string DateTime(const LocalDateTime& t);
  // Reads DateTime's form back; empty for any other text or for a date that does not exist.
  static std::optional<LocalDateTime> ParseDateTime(const std::string& text);
};

}  // namespace Korvel::Internal::Scripts
