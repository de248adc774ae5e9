#pragma once
// LocalDateTime and DateTimeExtensions: the phone's local calendar as the SDK reads it. "Now" comes
// from engine::WallClock, so tests and headless runs set the date; the time zone is the process's.
#include <cstdint>

#include "platform/services/WallClock.h"

namespace Korvel::Internal::Scripts {

struct LocalDateTime {
  int year = 1;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

class DateTimeExtensions {
 public:
  DateTimeExtensions() = delete;

  static LocalDateTime Now();
  static LocalDateTime ToLocal(engine::WallTime time);
  // The instant of a local date and time (daylight saving decided by the calendar).
  static engine::WallTime ToWallTime(const LocalDateTime& local);
  // The same time of day, `days` calendar days later (earlier when negative).
  static LocalDateTime AddDays(const LocalDateTime& local, int days);
  // Seconds from 0001-01-01 00:00:00 to `local`, counting every day as 86400 seconds.
  static double TotalSeconds(const LocalDateTime& local);
  // Whether the fields name a real date and time of day.
  static bool IsValid(const LocalDateTime& local);

  // Days since 0001-01-01 of a proleptic Gregorian date.
  static std::int64_t DayNumber(int year, int month, int day);
  static int DaysInMonth(int year, int month);
};

}  // namespace Korvel::Internal::Scripts
