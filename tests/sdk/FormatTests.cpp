// The calendar arithmetic and the device's text forms the SDK writes and reads back, and the two
// impression handlers that only stay registered.
#include <gtest/gtest.h>

#include "SdkTest.h"
#include "sdk/scripts/ImpressionAchivements.h"

using namespace engine;
using namespace sdktest;
using K::Scripts::DateTimeExtensions;
using K::Scripts::DeviceFormat;

namespace {

TEST(DateTimeExtensions, SecondsCountFromTheFirstDayOfYearOneAndDaysRollOverMonthsAndYears) {
  EXPECT_EQ(DateTimeExtensions::TotalSeconds({1, 1, 1, 0, 0, 0}), 0.0);
  // 719162 days lie between the first day of year one and 1970, and 719162 * 86400 gives this
  // number.
  EXPECT_EQ(DateTimeExtensions::TotalSeconds({1970, 1, 1, 0, 0, 0}), 62135596800.0);
  // One more day is 86400 seconds, and 01:02:03 is 3600 + 120 + 3 = 3723.
  EXPECT_EQ(DateTimeExtensions::TotalSeconds({1970, 1, 2, 1, 2, 3}), 62135596800.0 + 86400 + 3723);
  struct Case {
    LocalDateTime from;
    int days;
    LocalDateTime to;
  };
  // The cases cross a month end, a year end, and the end of February in a leap year (2028) and a
  // common one (2026). A negative count goes backwards, zero changes nothing, and the time of day
  // is kept throughout.
  for (Case c :
       {Case{{2026, 3, 31, 20, 30, 0}, 1, {2026, 4, 1, 20, 30, 0}},
        Case{{2026, 12, 31, 8, 0, 0}, 2, {2027, 1, 2, 8, 0, 0}},
        Case{{2028, 2, 28, 0, 0, 0}, 1, {2028, 2, 29, 0, 0, 0}}, Case{{2026, 2, 28, 0, 0, 0}, 1, {2026, 3, 1, 0, 0, 0}},
        Case{{2026, 3, 1, 0, 0, 0}, -1, {2026, 2, 28, 0, 0, 0}},
        Case{{2026, 3, 10, 1, 2, 3}, 0, {2026, 3, 10, 1, 2, 3}}})
    EXPECT_EQ(DateTimeExtensions::AddDays(c.from, c.days), c.to)
        << c.from.year << "-" << c.from.month << "-" << c.from.day;
  const LocalDateTime t{2026, 7, 4, 15, 45, 10};
  EXPECT_EQ(DateTimeExtensions::ToLocal(DateTimeExtensions::ToWallTime(t)), t);
}

TEST(DeviceFormat, NumbersAndDatesInBothRegionsReadBackAsWritten) {
  // Date order and decimal separator are static state shared by the whole process, so the test
  // sets its own starting point.
  DeviceFormat::Reset();
  EXPECT_EQ(DeviceFormat::Number(0.5f), "0.5");
  EXPECT_EQ(DeviceFormat::Number(15.f), "15");
  EXPECT_EQ(DeviceFormat::Number(0.002), "0.002");
  struct Case {
    LocalDateTime t;
    const char* us;
    const char* eu;
  };
  // The times sit at the edges of the twelve-hour clock: 00:05 is written as 12:05 AM, noon as
  // 12:00 PM and 23:59 as 11:59 PM. A parser that simply adds 12 for PM would fail on noon.
  for (Case c : {Case{{2026, 3, 10, 10, 0, 0}, "3/10/2026 10:00:00 AM", "10.03.2026 10:00:00"},
                 Case{{2026, 12, 24, 0, 5, 9}, "12/24/2026 12:05:09 AM", "24.12.2026 00:05:09"},
                 Case{{2026, 1, 2, 12, 0, 0}, "1/2/2026 12:00:00 PM", "02.01.2026 12:00:00"},
                 Case{{2026, 1, 2, 23, 59, 59}, "1/2/2026 11:59:59 PM", "02.01.2026 23:59:59"}}) {
    // Set again on every pass, because the second half of the body leaves the order at day first.
    DeviceFormat::SetDateOrder(DeviceFormat::DateOrder::MonthDayYear);
    EXPECT_EQ(DeviceFormat::DateTime(c.t), c.us);
    EXPECT_EQ(DeviceFormat::ParseDateTime(c.us), c.t) << c.us;
    EXPECT_FALSE(DeviceFormat::ParseDateTime(c.eu)) << "the other region's text is not read as a date";
    DeviceFormat::SetDateOrder(DeviceFormat::DateOrder::DayMonthYear);
    EXPECT_EQ(DeviceFormat::DateTime(c.t), c.eu);
    EXPECT_EQ(DeviceFormat::ParseDateTime(c.eu), c.t) << c.eu;
  }
  EXPECT_EQ(DeviceFormat::ShortDate({2026, 3, 10}), "10.03.2026");
  DeviceFormat::SetDecimalSeparator(',');
  EXPECT_EQ(DeviceFormat::Number(0.5f), "0,5");
  EXPECT_EQ(DeviceFormat::ParseNumber("0,5"), 0.5);
  // With a comma as separator the point is refused rather than taken as a grouping mark, so a
  // number written under one setting does not silently change its value under the other.
  EXPECT_FALSE(DeviceFormat::ParseNumber("0.5"));
  // Brings back month-first dates and the decimal point, which the checks below rely on, and
  // leaves no setting behind for later tests.
  DeviceFormat::Reset();
  EXPECT_EQ(DeviceFormat::ShortDate({2026, 3, 10}), "3/10/2026");
  // A sign or a point without digits, an exponent, a second point and a leading space all give no
  // value instead of a partial one.
  for (const char* bad : {"", "-", ".", "1e3", "1.2.3", " 1", "+"}) EXPECT_FALSE(DeviceFormat::ParseNumber(bad)) << bad;
  EXPECT_EQ(DeviceFormat::ParseNumber("-2.25"), -2.25);
}

class ImpressionHandlers : public SdkTest {};

TEST_F(ImpressionHandlers, TheFirstOfEachRegistersAndStaysACopyDestroysItsObject) {
  using K::Scripts::MaxImpressionHandler;
  using K::Scripts::MopubImpressionHandler;
  GameObject* first = Make("Handlers");
  first->AddComponent<MaxImpressionHandler>();
  first->AddComponent<MopubImpressionHandler>();
  // Held through Ref because the object is destroyed during the test: the reference then tests
  // false, where a raw pointer would dangle.
  Ref<GameObject> copy = Make("Handlers copy");
  copy->AddComponent<MaxImpressionHandler>();
  Step();
  EXPECT_EQ(MaxImpressionHandler::instance.get(), first->GetComponent<MaxImpressionHandler>());
  EXPECT_EQ(MopubImpressionHandler::instance.get(), first->GetComponent<MopubImpressionHandler>());
  EXPECT_FALSE(copy);
  // The surviving object has been moved to the persistent scene, so its handlers outlast a scene
  // change.
  EXPECT_EQ(first->scene().name(), "DontDestroyOnLoad");
}

}  // namespace
