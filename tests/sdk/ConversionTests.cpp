// The conversion-value kit: stored decimal lists, format names and keys, and the reference revenue
// tables shipped in the content.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "SdkTest.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/ServiceError.h"
#include "sdk/attribution/AdjustConversions.h"
#include "sdk/attribution/AdjustPrefsHelper.h"
#include "sdk/attribution/ConfRevenues.h"

using namespace engine;
using namespace sdktest;
using K::Attribution::AdjustConversions;
using K::Attribution::AdjustPrefsHelper;
using K::Attribution::ConfRevenueItem;
using K::Attribution::ConfRevenues;

namespace {

// Checks how the conversion-value kit stores lists of numbers as text, names its keys and reads
// its revenue tables. Lists are joined with semicolons and written with the device's decimal
// separator, so a test sets the separator before it writes or reads. The separator and the key
// prefix are static and shared by all calls. The table tests walk the shipped rows and then feed
// Parse small broken tables, each of which has to be refused with a message that leads to the
// faulty entry.
class Conversions : public SdkTest {};

TEST_F(Conversions, StoredListsReadBackWithInnerZerosReplacedByThePositiveAverage) {
  struct Case {
    char separator;
    const char* stored;
    std::vector<double> list;
  };
  // In "2;0;4;0" the positive numbers average (2 + 4) / 2 = 3, which replaces the inner zero,
  // while the zero at the end stays. "0;0;5" becomes three fives, and "0;0" has no positive number
  // and is unchanged. One unreadable or empty entry empties the whole list, as does "1.5;2" when
  // the separator is a comma.
  for (Case c :
       {Case{'.', "2;0;4;0", {2, 3, 4, 0}}, Case{'.', "0", {0}}, Case{'.', "0;0;5", {5, 5, 5}},
        Case{'.', "0;0", {0, 0}}, Case{'.', "1.5;0;2.5", {1.5, 2, 2.5}}, Case{',', "1,5;0;2,5", {1.5, 2, 2.5}},
        Case{'.', "", {}}, Case{'.', "x", {}}, Case{'.', "2;x;4", {}}, Case{'.', "2;;4", {}}, Case{',', "1.5;2", {}}}) {
    K::Scripts::DeviceFormat::SetDecimalSeparator(c.separator);
    PlayerPrefs::SetString("sent_points", c.stored);
    EXPECT_EQ(AdjustPrefsHelper::GetArray("sent_points"), c.list) << c.stored;
    EXPECT_EQ(PlayerPrefs::GetString("sent_points"), c.stored) << "reading leaves the stored text";
  }
  // The three messages come from the cases above: the text as read, the average of 3 and the
  // refusal of an unreadable entry.
  EXPECT_TRUE(log().Contains("AdjustConversions:GetArray:arr_str:2;0;4;0"));
  EXPECT_TRUE(log().Contains("AdjustConversions:GetArray:avg_value:3"));
  EXPECT_TRUE(log().Contains("AdjustConversions:GetArray: error conversion"));
}

TEST_F(Conversions, AWrittenListReadsBackAsTheSameNumbersInBothDecimalForms) {
  // Numbers whose shortest text has an exponent (1e-04, 1e+21) are written as plain decimals: the
  // reader takes nothing else.
  const std::vector<double> list{0.0001, 1e21, 2.5, 1e-300, 3};
  for (char separator : {'.', ','}) {
    // Set before the write, so that each pass writes and reads with the same separator.
    K::Scripts::DeviceFormat::SetDecimalSeparator(separator);
    AdjustPrefsHelper::SetArray("sent_points", list);
    // The numbers are compared exactly, so the text must keep every digit that a double needs.
    // 1e-300 is the hard case, with 299 zeros after the decimal point before its first digit.
    EXPECT_EQ(AdjustPrefsHelper::GetArray("sent_points"), list) << PlayerPrefs::GetString("sent_points");
  }
  K::Scripts::DeviceFormat::SetDecimalSeparator(',');
  // The semicolon between entries keeps a decimal comma from being taken for the end of a number:
  // "0,0001;3" is two entries.
  AdjustPrefsHelper::SetArray("sent_points", {0.0001, 3});
  EXPECT_EQ(PlayerPrefs::GetString("sent_points"), "0,0001;3");
}

TEST_F(Conversions, ListsAndValuesAreWrittenUnderThePrefixAndMissingKeysAreCreated) {
  // Reading has a side effect: a key that does not exist is created with an empty value. The same
  // goes for the number and the text further down, which start as 0 and "".
  EXPECT_TRUE(AdjustPrefsHelper::GetArray("collected_points").empty());
  EXPECT_TRUE(PlayerPrefs::HasKey("collected_points")) << "a missing list is written empty";
  AdjustPrefsHelper::SetArray("collected_points", {2, 3.5, 0});
  EXPECT_EQ(PlayerPrefs::GetString("collected_points"), "2;3.5;0");
  EXPECT_TRUE(log().Contains("AdjustConversions:SetArray:arr_str:2;3.5;0"));
  EXPECT_EQ(AdjustPrefsHelper::Join({1, 0.25}, ", "), "1, 0.25");

  EXPECT_EQ(AdjustPrefsHelper::GetInt("is_first_run"), 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("is_first_run"));
  EXPECT_EQ(AdjustPrefsHelper::GetString("country"), "");
  EXPECT_TRUE(PlayerPrefs::HasKey("country"));
  // The prefix is put in front of the name, so "full" is stored as "AdjustConversions:full".
  AdjustPrefsHelper::PREFS_PREFIX = AdjustConversions::PREFS_PREFIX;
  AdjustPrefsHelper::SetFloat("full", 0.5f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("AdjustConversions:full"), 0.5f);
  // The prefix is static and would stay for the tests that follow, which look up their keys
  // without one.
  AdjustPrefsHelper::PREFS_PREFIX.clear();
}

TEST(AdjustConversions, FormatsMapToKeysAndPlacementsIgnoringLetterCase) {
  struct Case {
    const char* format;
    const char* key;
    const char* placement;
  };
  // The key and the placement differ for rewarded ads, reward_video against rewarded_video, so the
  // two cannot stand in for each other. An unknown format such as "native" gets the banner key but
  // an empty placement.
  for (Case c : {Case{"fullscreen", "full", "full"}, Case{"Fullscreen", "full", "full"},
                 Case{"rewarded video", "reward_video", "rewarded_video"},
                 Case{"REWARDED VIDEO", "reward_video", "rewarded_video"}, Case{"banner", "banner", "banner"},
                 Case{"native", "banner", ""}}) {
    EXPECT_EQ(AdjustConversions::GetKeyByAdFormat(c.format), c.key) << c.format;
    EXPECT_EQ(AdjustConversions::GetPlacementString(c.format), c.placement) << c.format;
  }
  EXPECT_EQ(AdjustConversions::GetCountry(), "");
  EXPECT_EQ(AdjustConversions::GetSumRevenueByAdFormat("fullscreen"), 0.0);
  try {
    AdjustConversions::GetRevenueList();
    // Without this line the test would pass even if no exception came. It records a failure and
    // does not throw, so the catch below does not take it.
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Error: Revenues should be set in Korvel settings");
  }
}

TEST_F(Conversions, TheShippedTablesHoldEveryRowWithOnlyTheSuppliedRevenues) {
  const auto& hc = ConfRevenues::revenues_HC();
  const auto& idle = ConfRevenues::revenues_IDLE();
  // 576 is 192 countries with three placements each. The other table has 190 countries, 51 of them
  // without a banner row: 190 * 3 - 51 = 519.
  ASSERT_EQ(hc.size(), 576u);
  ASSERT_EQ(idle.size(), 519u);
  EXPECT_EQ(ConfRevenues::conversion_rate, 0.f);

  // Collects the countries in table order by comparing each row with the one before. It relies on
  // the rows of a country being together; a country split in two places would be listed twice and
  // upset the counts below.
  auto countries = [](const std::vector<ConfRevenueItem>& rows) {
    std::vector<std::string> order;
    for (const auto& r : rows)
      if (order.empty() || order.back() != r.country) order.push_back(r.country);
    return order;
  };
  const auto hcKeys = countries(hc);
  ASSERT_EQ(hcKeys.size(), 192u);
  EXPECT_EQ(std::vector<std::string>(hcKeys.begin(), hcKeys.begin() + 5),
            (std::vector<std::string>{"TW", "US", "JP", "KR", "MC"}));
  // "#N/A" is a country key like the others in the table, with its own three revenues below.
  EXPECT_EQ(hcKeys[29], "#N/A");
  EXPECT_EQ(hcKeys.back(), "NE");
  const auto idleKeys = countries(idle);
  ASSERT_EQ(idleKeys.size(), 190u);
  EXPECT_EQ(idleKeys.front(), "US");
  EXPECT_EQ(idleKeys.back(), "BT");

  const std::set<std::string> noBanner = {"FO", "ZM", "BO", "UZ", "AO", "PA", "GT", "MN", "AG", "TZ", "CD", "MV", "SL",
                                          "BJ", "GU", "BB", "BS", "KG", "MG", "MP", "IM", "VC", "DJ", "DM", "MU", "FJ",
                                          "GF", "PG", "AI", "SD", "SN", "UG", "GY", "SR", "PW", "TJ", "CV", "AW", "MR",
                                          "BZ", "MH", "RW", "ML", "CM", "SO", "YE", "CG", "NA", "ZW", "GM", "BT"};
  // A set drops duplicates, so this guards the list above: a code typed twice would leave fewer
  // than 51.
  ASSERT_EQ(noBanner.size(), 51u);
  for (const std::string& country : idleKeys) {
    int banners = 0;
    // The comparison adds 1 for each matching row, so a banner row listed twice for one country
    // also fails the check.
    for (const auto& r : idle) banners += r.country == country && r.placement == "banner";
    EXPECT_EQ(banners, noBanner.count(country) ? 0 : 1) << country;
  }

  struct Supplied {
    // The table is told apart by its address, since the same country and placement occur in both
    // with different revenues.
    const std::vector<ConfRevenueItem>* table;
    const char* country;
    const char* placement;
    float revenue;
  };
  const std::vector<Supplied> supplied = {{&hc, "US", "full", 0.028966362f},
                                          {&hc, "US", "rewarded_video", 0.032754622f},
                                          {&hc, "US", "banner", 0.0009462149f},
                                          {&hc, "JP", "full", 0.02752747f},
                                          {&hc, "JP", "rewarded_video", 0.033054456f},
                                          {&hc, "JP", "banner", 0.0007580592f},
                                          {&hc, "#N/A", "full", 0.006744132f},
                                          {&hc, "#N/A", "rewarded_video", 0.008710797f},
                                          {&hc, "#N/A", "banner", 0.00032068708f},
                                          {&idle, "US", "rewarded_video", 0.036115937f},
                                          {&idle, "US", "full", 0.027780231f},
                                          {&idle, "US", "banner", 0.000363236f},
                                          {&idle, "JP", "rewarded_video", 0.03218474f},
                                          {&idle, "JP", "full", 0.027413815f},
                                          {&idle, "JP", "banner", 0.000254625f}};
  int withRevenue = 0;
  for (const auto* table : {&hc, &idle}) {
    for (const ConfRevenueItem& row : *table) {
      const Supplied* s = nullptr;
      for (const Supplied& candidate : supplied)
        if (candidate.table == table && row.country == candidate.country && row.placement == candidate.placement)
          s = &candidate;
      if (!s) {
        // A row with no known revenue must be empty and not 0, so that it cannot be taken for a
        // real revenue of nothing.
        EXPECT_FALSE(row.revenue.has_value()) << row.country << " " << row.placement << " is not supplied";
        continue;
      }
      ++withRevenue;
      ASSERT_TRUE(row.revenue.has_value()) << row.country << " " << row.placement;
      EXPECT_FLOAT_EQ(*row.revenue, s->revenue) << row.country << " " << row.placement;
    }
  }
  // Nine rows of the first table and six of the second. The loop starts from the table rows and
  // would not notice an expected row that is absent, but this count does.
  EXPECT_EQ(withRevenue, 15);
  // The US rows keep the order each table lists them in.
  EXPECT_EQ(hc[3].placement, "full");
  // The US rows begin at index 3 in the first table, after the three of TW, and at index 0 in the
  // second.
  EXPECT_EQ(idle[0].placement, "rewarded_video");
}

TEST(ConfRevenues, ABrokenTableNamesTheFileAndTheEntry) {
  struct Case {
    const char* text;
    const char* where;
  };
  // The paths read as table, row, column, counted from 0: /revenues_HC/0/2 is the revenue of the
  // first row. 1e300 is a valid double but beyond the float maximum of about 3.4e38, so it is
  // refused at its entry, while 1e999 does not even fit a double and fails as the text is parsed.
  // For a repeated country and placement the later row is named.
  for (Case c :
       {Case{"{", "byte"}, Case{R"({"revenues_IDLE": []})", "/revenues_HC"},
        Case{R"({"revenues_HC": [["US", "full"]], "revenues_IDLE": []})", "/revenues_HC/0"},
        Case{R"({"revenues_HC": [["usa", "full", 1]], "revenues_IDLE": []})", "/revenues_HC/0/0"},
        Case{R"({"revenues_HC": [["US", "fullscreen", 1]], "revenues_IDLE": []})", "/revenues_HC/0/1"},
        Case{R"({"revenues_HC": [["US", "full", -1]], "revenues_IDLE": []})", "/revenues_HC/0/2"},
        Case{R"({"revenues_HC": [], "revenues_IDLE": [["US", "full", "0.1"]]})", "/revenues_IDLE/0/2"},
        Case{R"({"revenues_HC": [["US", "full", 1e300]], "revenues_IDLE": []})", "/revenues_HC/0/2"},
        Case{R"({"revenues_HC": [["US", "full", 1e999]], "revenues_IDLE": []})", "a number out of range"},
        Case{R"({"revenues_HC": [["US", "full", 1], ["US", "full", null]], "revenues_IDLE": []})", "/revenues_HC/1"}}) {
    try {
      ConfRevenues::Parse(c.text, "conf.json");
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const ServiceError& e) {
      // The name passed to Parse must open the message, so that a reader of the log knows which
      // file to correct.
      EXPECT_THAT(e.what(), ::testing::StartsWith("conf.json: ")) << c.text;
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.where)) << c.text;
    }
  }
}

}  // namespace
