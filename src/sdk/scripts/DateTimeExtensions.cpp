/*
 * Converts between instants, local calendar fields and day counts. ToLocal and ToWallTime go
 * through the C library's tm and the process's time zone, while DayNumber and AddDays use calendar
 * arithmetic alone. Both of these start the year on 1 March, so that a leap day comes last, and
 * work in eras of 400 years, or 146097 days.
 */
#include "sdk/scripts/DateTimeExtensions.h"

#include <ctime>

namespace Korvel::Internal::Scripts {

LocalDateTime DateTimeExtensions::Now() { return ToLocal(engine::WallClock::Now()); }

LocalDateTime DateTimeExtensions::ToLocal(engine::WallTime time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm tm{};
  localtime_r(&seconds, &tm);
  // tm counts years from 1900 and months from 0; ToWallTime applies the reverse shifts.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

engine::WallTime DateTimeExtensions::ToWallTime(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  // A negative value makes mktime work out daylight saving itself; 0 would read a summer time as
  // standard time and shift the instant.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

std::int64_t DateTimeExtensions::DayNumber(int year, int month, int day) {
  // Days from civil (H. Hinnant), shifted so that 0001-01-01 is day 0.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  // Integer division truncates toward zero, so a negative year is lowered first: y = -1 gives era
  // -1 and yoe 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  constexpr std::int64_t kDay1 = -719162;  // 0001-01-01 counted from 1970-01-01
  return era * 146097 + doe - 719468 - kDay1;
}

int DateTimeExtensions::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Keeps the table index in range; callers see 0 for a month that does not exist.
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool DateTimeExtensions::IsValid(const LocalDateTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 &&
         t.second >= 0 && t.second < 60;
}

LocalDateTime DateTimeExtensions::AddDays(const LocalDateTime& local, int days) {
  // Through the civil day number and back, so month and year ends roll over.
  const std::int64_t z = DayNumber(local.year, local.month, local.day) + days + 306;  // from 0000-03-01
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Leap days come out before the division: day 1460, the 29 February closing the fourth year,
  // gives 1459 / 365 = 3, not 4.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  LocalDateTime out = local;
  // One day after 31 December, doy is 306 and mp is 10, which gives day 1, month 1 and the next
  // year.
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
  return out;
}

double DateTimeExtensions::TotalSeconds(const LocalDateTime& t) {
  return static_cast<double>(DayNumber(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 +
         t.second;
}

}  // namespace Korvel::Internal::Scripts
