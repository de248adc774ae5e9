/*
 * Exercises the simulated analytics services and checks the record they leave. Calls go in through
 * the Services accessors, the host's recorder keeps each one with its frame, time, service and
 * fields, and the same calls are written as JSON lines to the output folder. Tests compare the
 * two, or read the recorder alone when only the fields matter. Configure must come before the
 * calls that depend on changed settings, and a test that loops over settings calls it again for
 * each case.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "ServicesTest.h"

using namespace engine;
using services_test::ReadText;

namespace {

using Analytics = services_test::ServicesTest;

TEST_F(Analytics, TheRecordIsWrittenAsValidJsonLinesInCallOrder) {
  ServiceSettings s = BaseSettings();
  s.outputFolder = folder_.File("run");  // made when missing
  Configure(s);

  // Moves to frame 3 so that the first record has a frame number that is not just the starting
  // value.
  Step(3);
  Services::ProgressionAnalytics().NewProgressionEvent(ProgressionStatus::Start, "7");
  Services::ProgressionAnalytics().NewProgressionEvent(ProgressionStatus::Fail, "7", "exam", "b");
  // Quotes, UTF-8 bytes and a line break must be escaped in the file, or this one call would
  // spread over two lines and fail to parse.
  Services::ProgressionAnalytics().NewDesignEvent("Anna \"the\" \xC3\xA9l\xC3\xA8ve\nsecond line");
  Services::ProgressionAnalytics().NewDesignEvent("ad_impressions_1", 2.5);
  Services::ProgressionAnalytics().NewAdEvent(AdAction::Show, AdType::RewardedVideo, "MAX", "skip_level_ 7");
  // Puts game time between the fifth and sixth calls, so their recorded times must differ.
  AdvanceGameTime(1.f);
  Services::EventAnalytics().LogEvent("ad_impression", {{"ad_platform", "max"}, {"value", 0.002}, {"count", 3}});
  Services::ProfileAnalytics().ReportEvent("impressionAchivements", {{"Ad Impressions", "> 1"}});
  Services::ProfileAnalytics().ReportUserProfile(UserProfile().Apply("PlayTime", 1).Apply("Inter Density", 2));
  Services::SocialAnalytics().Init();
  Services::SocialAnalytics().LogAppEvent("Ad Revenue", 0.f, {{"AdRevenue", "0.002"}});
  Services::SocialAnalytics().LogAppEvent("no value");
  // Sent on purpose before any Start, to get the before_start mark checked at the end.
  Services::Attribution().TrackEvent(AttributionEvent("fk0001"));
  Services::InGameAds().Init();

  const auto& calls = host().recorder().calls();
  // The file is read while the host is still running, so each call must already have been written
  // out by now.
  std::istringstream lines(ReadText(folder_.path() / "run" / ServiceHost::kRecordFileName));
  std::string line;
  std::size_t n = 0;
  while (std::getline(lines, line)) {
    SCOPED_TRACE(line);
    // Guards the index into calls if the file has more lines than the recorder has entries.
    ASSERT_LT(n, calls.size());
    nlohmann::json j = nlohmann::json::parse(line);  // throws on a line that is not JSON
    EXPECT_EQ(j["frame"].get<std::int64_t>(), calls[n].frame);
    EXPECT_DOUBLE_EQ(j["time"].get<double>(), calls[n].time);
    EXPECT_EQ(j["service"], calls[n].service);
    EXPECT_EQ(j["call"], calls[n].call);
    // The four extra keys are frame, time, service and call; a call's own fields sit beside them
    // at the top level.
    EXPECT_EQ(j.size(), calls[n].fields.size() + 4) << "every field of the call, nothing more";
    ++n;
  }
  // Catches a file that is too short, which the loop alone would accept.
  ASSERT_EQ(n, calls.size());
  // Thirteen calls were made above and each leaves one record, the two Init calls included. The
  // fixed indices below rely on this.
  ASSERT_EQ(n, 13u);

  const std::string text = ReadText(folder_.path() / "run" / ServiceHost::kRecordFileName);
  auto line0 = nlohmann::json::parse(text.substr(0, text.find('\n')));
  // A whole-object comparison also shows that progression levels not given are left out rather
  // than written as empty or null.
  EXPECT_EQ(line0, (nlohmann::json{{"frame", 3},
                                   {"time", calls[0].time},
                                   {"service", "progression"},
                                   {"call", "progression"},
                                   {"status", "start"},
                                   {"progression1", "7"}}));
  EXPECT_EQ(calls[1].Field("progression3")->AsText(), "b");
  EXPECT_EQ(calls[2].Field("event_id")->AsText(), "Anna \"the\" \xC3\xA9l\xC3\xA8ve\nsecond line");
  EXPECT_EQ(calls[4].Field("ad_type")->AsText(), "rewarded_video");
  EXPECT_EQ(calls[4].Field("network")->AsText(), "MAX");
  EXPECT_EQ(calls[4].Field("placement")->AsText(), "skip_level_ 7");
  EXPECT_GT(calls[5].time, calls[4].time);
  EXPECT_EQ(calls[5].Field("params")->Find("count")->AsInt(), 3);
  EXPECT_DOUBLE_EQ(calls[5].Field("params")->Find("value")->AsNumber(), 0.002);
  EXPECT_EQ(calls[7].call, "user_profile");
  // Two Apply calls on different attributes travel as a single user_profile record.
  EXPECT_EQ(calls[7].Field("attributes")->AsFields().size(), 2u);
  // Here the caller passed 0 itself, so a number is recorded; the next call passed none and gets
  // null.
  EXPECT_DOUBLE_EQ(calls[9].Field("value_to_sum")->AsNumber(), 0.0);
  EXPECT_TRUE(calls[10].Field("value_to_sum")->IsNull()) << "no value to sum is not a value of 0";
  EXPECT_EQ(calls[11].Field("token")->AsText(), "fk0001");
  EXPECT_TRUE(calls[11].Field("before_start")->AsBool()) << "an event before the start is marked";
}

TEST_F(Analytics, RemoteConfigIsTheHostsValueOrTheCallersDefault) {
  // One remote configuration, the value the caller should receive, and whether it should be marked
  // as remote.
  struct Case {
    std::map<std::string, std::string> remote;
    const char* expected;
    bool fromRemote;
  };
  // An entry that exists but is empty still wins over the default, so presence decides and not
  // content. A key under another name leaves the default of 3.
  for (const Case& c : {Case{{}, "3", false}, Case{{{"level_ads", "5"}}, "5", true},
                        Case{{{"level_ads", ""}}, "", true}, Case{{{"other", "9"}}, "3", false}}) {
    ServiceSettings s = BaseSettings();
    s.remoteConfigs = c.remote;
    Configure(s);
    EXPECT_EQ(Services::ProgressionAnalytics().GetRemoteConfigsValueAsString("level_ads", "3"), c.expected);
    // Reading a value is itself a recorded call, so the newest entry describes the read just made.
    const ServiceCall& read = host().recorder().calls().back();
    EXPECT_EQ(read.Field("remote")->AsBool(), c.fromRemote);
    EXPECT_EQ(read.Field("default")->AsText(), "3");
  }
  // A value set during the run takes effect at the next read, without another Configure; the last
  // case had fallen back to 3.
  host().progression().SetRemoteConfig("level_ads", "8");
  EXPECT_EQ(Services::ProgressionAnalytics().GetRemoteConfigsValueAsString("level_ads", "3"), "8");
}

TEST_F(Analytics, TheDependencyCheckAnswersTheConfiguredStatusLater) {
  for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing,
                                  DependencyStatus::UnavailableUpdateRequired}) {
    ServiceSettings s = BaseSettings();
    s.dependencyStatus = status;
    // With two frames of delay the callback must stay silent after the first Step and have run
    // after the second.
    s.dependencyCheckFrames = 2;
    Configure(s);
    std::optional<DependencyStatus> answer;
    // The callback writes to answer by reference, so it has to run before this loop pass ends; the
    // two steps below see to that.
    Services::EventAnalytics().CheckAndFixDependenciesAsync([&](DependencyStatus st) { answer = st; });
    Step();
    EXPECT_FALSE(answer) << "not before its frames";
    Step();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, status) << DependencyStatusName(status);
  }
  EXPECT_EQ(Services::EventAnalytics().DefaultInstance().name, "[DEFAULT]");
}

TEST_F(Analytics, AUserProfileKeepsOneValuePerAttributeInOrder) {
  UserProfile p;
  // The second PlayTime replaces the value in place: it stays at index 0 with 2, and Rewarded
  // Density stays behind it.
  p.Apply("PlayTime", 1).Apply("Rewarded Density", 3).Apply("PlayTime", 2);
  ASSERT_EQ(p.attributes().size(), 2u);
  EXPECT_EQ(p.attributes()[0].name, "PlayTime");
  EXPECT_DOUBLE_EQ(p.attributes()[0].value.AsNumber(), 2.0);
  Services::ProfileAnalytics().ReportUserProfile(p);
  Services::ProfileAnalytics().SendEventsBuffer();
  EXPECT_EQ(CallNames(ServiceName::kProfile), (std::vector<std::string>{"user_profile", "send_events_buffer"}));
  // The send records how many events it flushed, here the one profile report, and leaves the
  // buffer empty.
  EXPECT_EQ(host().recorder().calls().back().Field("events")->AsInt(), 1);
  EXPECT_EQ(host().profile().bufferedEvents(), 0);
}

TEST_F(Analytics, AttributionRecordsItsStartWithoutTheAppTokenAndEventsWithTheirFields) {
  AttributionConfig config;
  config.appToken = "fake0app0tok";
  config.environment = AttributionEnvironment::Production;
  config.allowSuppressLogLevel = true;
  config.logLevel = AttributionLogLevel::Suppress;
  config.preinstallTracking = true;
  Services::Attribution().Start(config);
  AttributionEvent e("fk0002");
  e.SetRevenue(0.5, "USD");
  e.AddCallbackParameter("level", "4");
  Services::Attribution().TrackEvent(e);
  // A repeated start is recorded and counted again rather than ignored.
  Services::Attribution().Start(config);  // on resume

  auto starts = host().recorder().Calls(ServiceName::kAttribution, "start");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].Field("environment")->AsText(), "production");
  EXPECT_EQ(starts[0].Field("log_level")->AsText(), "suppress");
  EXPECT_TRUE(starts[0].Field("preinstall_tracking")->AsBool());
  // Looks through the serialised form of each call, so the app token would be found under whatever
  // field it was stored.
  for (const ServiceCall& c : host().recorder().calls())
    EXPECT_EQ(ServiceRecorder::ToJsonLine(c).find("fake0app0tok"), std::string::npos);
  // at(0) throws if no track call was recorded, which ends the test instead of reading past the
  // list.
  auto track = host().recorder().Calls(ServiceName::kAttribution, "track").at(0);
  EXPECT_EQ(track.Field("token")->AsText(), "fk0002");
  EXPECT_DOUBLE_EQ(track.Field("revenue")->AsNumber(), 0.5);
  EXPECT_EQ(track.Field("currency")->AsText(), "USD");
  EXPECT_EQ(track.Field("callback_params")->Find("level")->AsText(), "4");
  // The field is absent, not false, when the event follows a start.
  EXPECT_EQ(track.Field("before_start"), nullptr);
  EXPECT_EQ(host().attribution().startCount(), 2);
}

TEST_F(Analytics, AnUnwritableOutputFolderIsAClearError) {
  // A file already sits where the folder should be made, so creating the folder cannot succeed.
  services_test::WriteText(folder_.path() / "taken", "a file, not a folder");
  ServiceSettings s = BaseSettings();
  s.outputFolder = folder_.File("taken");
  try {
    Configure(s);
    FAIL() << "accepted a file as the output folder";
  } catch (const ServiceError& e) {
    // The message has to name the path, so that whoever set the folder can tell which one was
    // refused.
    EXPECT_THAT(e.what(), ::testing::HasSubstr(folder_.File("taken")));
  }
  // The failed set-up must not have replaced or emptied the file.
  EXPECT_EQ(ReadText(folder_.path() / "taken"), "a file, not a folder");
}

}  // namespace
