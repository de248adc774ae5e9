// The headless host: the save's calendar goes on between runs, the device controls reach the ad
// network, the game stands still behind a full-screen ad, error lines of the log are faults with their
// frame and scene, a broken save stops the start with one line and stays as it was, a write of the
// save that fails keeps the files it had, and one process at a time holds a save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "BotFixture.h"
#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "PrefsTestFolder.h"
#include "TempFolder.h"
#include "app/host/GameHost.h"
#include "app/host/SaveLock.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/WallClock.h"

namespace {
namespace fs = std::filesystem;

class Host : public ::testing::Test {
 protected:
  app::HostOptions Options() const {
    app::HostOptions o;
    o.contentRoot = bot_test::FixtureContent();
    o.saveDir = folder_.File("save");
    return o;
  }
  // Loads and shows one rewarded ad on the simulated network; returns the notices that followed.
  static std::vector<std::string> ShowOneRewarded(app::GameHost& host) {
    auto& ads = host.services().mediation();
    ads.SetSdkKey("a key");
    ads.InitializeSdk();
    for (int i = 0; i < 120; ++i) host.Tick();
    ads.LoadRewardedAd("unit");
    for (int i = 0; i < 60; ++i) host.Tick();
    if (ads.IsRewardedAdReady("unit")) ads.ShowRewardedAd("unit", "test");
    for (int i = 0; i < 600; ++i) host.Tick();
    std::vector<std::string> out;
    for (const auto& c : host.services().recorder().Calls(engine::ServiceName::kMediation)) {
      std::string line = c.call;
      if (const auto* w = c.Field("watched_to_end")) line += w->AsBool() ? " watched" : " closed";
      if (c.call == "ad_load_failed" || c.call == "ad_loaded" || c.call == "ad_hidden") out.push_back(line);
    }
    return out;
  }
  // The calendar the save's store holds on its disk now (read from a copy: the host may be running).
  double SavedCalendar() const {
    const std::string copy = folder_.File("copy/prefs.db");
    fs::remove_all(folder_.File("copy"));
    fs::create_directories(folder_.File("copy"));
    for (const char* suffix : {"", "-wal", "-shm"})
      if (fs::exists(folder_.File("save/prefs.db") + suffix))
        fs::copy_file(folder_.File("save/prefs.db") + suffix, copy + suffix);
    return engine::PrefsStore::OpenFile(copy)->HostValue(app::GameHost::kCalendarKey).value_or(-1.0);
  }
  testsupport::TempFolder folder_;
};

TEST_F(Host, TheSavesCalendarGoesOnFromOneRunToTheNext) {
  engine::WallTime end;
  {
    app::GameHost host(Options());
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(engine::WallClock::Now().time_since_epoch()).count(),
              app::GameHost::kFreshSaveUnixSeconds);
    for (int i = 0; i < 600; ++i) host.Tick();  // ten seconds
    end = engine::WallClock::Now();
  }
  EXPECT_TRUE(fs::exists(folder_.File("save/prefs.db")));
  EXPECT_FALSE(fs::exists(folder_.File("save/clock.json"))) << "the calendar is kept in the store";
  app::GameHost again(Options());
  EXPECT_NEAR(std::chrono::duration<double>(engine::WallClock::Now() - end).count(), 0.0, 1e-3);
  EXPECT_NEAR(std::chrono::duration<double>(end.time_since_epoch()).count() - app::GameHost::kFreshSaveUnixSeconds,
              10.0, 0.1);
}

// A crash keeps the calendar of the last frame that changed the game's pairs: it goes to the disk
// in that frame's commit, and a frame that changes nothing writes nothing.
TEST_F(Host, AFrameThatChangesThePairsCommitsTheCalendarWithThem) {
  app::GameHost host(Options());
  for (int i = 0; i < 60; ++i) host.Tick();
  engine::PlayerPrefs::SetInt("coins", 5);
  host.Tick();
  const double committed = SavedCalendar();
  EXPECT_NEAR(committed - app::GameHost::kFreshSaveUnixSeconds, 61 / 60.0, 1e-3) << "the calendar at that frame's end";
  const auto wal = fs::file_size(folder_.File("save/prefs.db-wal"));
  for (int i = 0; i < 60; ++i) host.Tick();
  EXPECT_EQ(fs::file_size(folder_.File("save/prefs.db-wal")), wal) << "frames that change nothing write nothing";
  EXPECT_EQ(SavedCalendar(), committed);
}

// Saves from before kept the calendar in clock.json: it moves into the store once and the file goes.
// A run killed between the two leaves both, and the store's is the newer.
TEST_F(Host, ACalendarFileOfAnOlderSaveMovesIntoTheStoreOnce) {
  struct Case {
    const char* name;
    bool storeHoldsOne;
    double expected;  // Unix seconds the game starts on
  };
  const double inFile = app::GameHost::kFreshSaveUnixSeconds + 86400.5;
  const Case cases[] = {{"only the file", false, inFile},
                        {"the store's and a file left behind", true, app::GameHost::kFreshSaveUnixSeconds + 10.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_.File("save"));
    fs::create_directories(folder_.File("save"));
    {
      auto store = engine::PrefsStore::OpenFile(folder_.File("save/prefs.db"));
      store->SetInt("Levelnew_", 4);
      if (c.storeHoldsOne)
        store->SetHostValue(app::GameHost::kCalendarKey, app::GameHost::kFreshSaveUnixSeconds + 10.0);
    }
    testsupport::WriteFile(folder_.File("save/clock.json"), "{\"unix_seconds\": " + std::to_string(inFile) + "}");
    {
      app::GameHost host(Options());
      EXPECT_NEAR(std::chrono::duration<double>(engine::WallClock::Now().time_since_epoch()).count(), c.expected, 1e-3);
      EXPECT_FALSE(fs::exists(folder_.File("save/clock.json")));
      EXPECT_NEAR(SavedCalendar(), c.expected, 1e-3) << "in the store before the game runs";
      EXPECT_EQ(engine::PlayerPrefs::GetInt("Levelnew_"), 4);
    }
    app::GameHost again(Options());
    EXPECT_NEAR(std::chrono::duration<double>(engine::WallClock::Now().time_since_epoch()).count(), c.expected, 1e-3);
  }
}

TEST_F(Host, TheDeviceControlsReachTheAdNetwork) {
  {
    app::GameHost host(Options());
    host.SetWatchAds(true);
    EXPECT_EQ(ShowOneRewarded(host), (std::vector<std::string>{"ad_loaded", "ad_hidden watched"}));
  }
  {
    // This host opens the same save as the one above, so the result also shows that the watch
    // setting did not carry over.
    app::GameHost host(Options());  // watchAds is off by default: closed early
    EXPECT_EQ(ShowOneRewarded(host), (std::vector<std::string>{"ad_loaded", "ad_hidden closed"}));
  }
  {
    app::GameHost host(Options());
    host.SetFillRate(0.0);
    EXPECT_EQ(ShowOneRewarded(host), (std::vector<std::string>{"ad_load_failed"}));
  }
  {
    app::GameHost host(Options());
    host.SetOnline(false);
    EXPECT_EQ(ShowOneRewarded(host), (std::vector<std::string>{"ad_load_failed"}));
  }
}

TEST_F(Host, TheGameStandsStillBehindAFullScreenAdWhileRealTimeGoesOn) {
  for (const bool watch : {true, false}) {
    app::GameHost host(Options());
    host.SetWatchAds(watch);
    auto& ads = host.services().mediation();
    ads.SetSdkKey("a key");
    ads.InitializeSdk();
    for (int i = 0; i < 120; ++i) host.Tick();
    ads.LoadRewardedAd("unit");
    for (int i = 0; i < 60; ++i) host.Tick();
    ASSERT_TRUE(ads.IsRewardedAdReady("unit"));
    ads.ShowRewardedAd("unit", "test");
    ASSERT_TRUE(ads.showingAd());
    const double gameTime = host.gameTime(), realTime = host.realTime();
    const std::int64_t frame = host.frame();
    const engine::WallTime calendar = engine::WallClock::Now();
    int ticks = 0;
    while (ads.showingAd() && ticks < 6000) {
      host.Tick();
      ++ticks;
      ASSERT_EQ(host.gameTime(), gameTime) << "tick " << ticks;
      // Frames are still counted, one a tick, so that a session's inputs keep a frame each.
      ASSERT_EQ(host.frame(), frame + ticks) << "tick " << ticks;
    }
    ASSERT_FALSE(ads.showingAd()) << "the ad never ended";
    EXPECT_GT(ticks, 1);
    EXPECT_NEAR(host.realTime() - realTime, ticks / 60.0, 1e-3);
    EXPECT_NEAR(std::chrono::duration<double>(engine::WallClock::Now() - calendar).count(), ticks / 60.0, 1e-3);
    // Once it is gone the game runs again.
    host.Tick();
    EXPECT_EQ(host.frame(), frame + ticks + 1);
    EXPECT_GT(host.gameTime(), gameTime);
  }
}

TEST_F(Host, ErrorLinesOfTheLogAreFaultsWithTheirFrameAndScene) {
  app::GameHost host(Options());
  ASSERT_TRUE(host.LoadScene("walk_short"));
  for (int i = 0; i < 5; ++i) host.Tick();
  engine::Debug::Log("an ordinary line");
  host.Tick();
  engine::Debug::LogError("something broke");
  // An assertion that ends the test, because the next line reads the first fault. The count of one
  // also proves that the ordinary line made none.
  ASSERT_EQ(host.faultCount(), 1u);
  // Five ticks and then one more make frame 6; an error logged between ticks belongs to the last
  // frame run.
  EXPECT_EQ(host.faults()[0].Describe(), "scene 'walk_short', frame 6: something broke");
  EXPECT_FALSE(host.LoadScene(42)) << "no such build index: nothing is asked";
  EXPECT_FALSE(host.LoadScene("nowhere"));
}

TEST_F(Host, ACalendarOutOfTheClocksRangeStopsTheStartWithOneLine) {
  fs::create_directories(folder_.File("save"));
  for (const char* text : {R"({"unix_seconds": 1e300})", R"({"unix_seconds": -1e12})", R"({"unix_seconds": "soon"})"}) {
    testsupport::WriteFile(folder_.File("save/clock.json"), text);
    try {
      app::GameHost host(Options());
      ADD_FAILURE() << "the host started on " << text;
    } catch (const app::HostError& e) {
      EXPECT_THAT(e.what(),
                  ::testing::HasSubstr("the save's calendar " + folder_.File("save/clock.json") + " is not valid"));
    }
  }
  fs::remove(folder_.File("save/clock.json"));
  engine::PrefsStore::OpenFile(folder_.File("save/prefs.db"))->SetHostValue(app::GameHost::kCalendarKey, 1e300);
  try {
    app::GameHost host(Options());
    ADD_FAILURE() << "the host started on a calendar of 1e300 seconds";
  } catch (const app::HostError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("the save's calendar in preference store " +
                                               folder_.File("save/prefs.db") + " is not valid"));
  }
}

TEST_F(Host, ASaveThatIsNotAStoreStopsTheStartWithOneLineAndIsLeftAsItWas) {
  fs::create_directories(folder_.File("save"));
  testsupport::WriteFile(folder_.File("save/prefs.db"), "not a database at all");
  try {
    app::GameHost host(Options());
    FAIL() << "the host started";
  } catch (const app::HostError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr(folder_.File("save/prefs.db")));
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
  }
  EXPECT_EQ(testsupport::ReadFile(folder_.File("save/prefs.db")), "not a database at all");
  // The host that failed to start left no log sink behind that points at it.
  testsupport::LogCapture capture;
  engine::Debug::LogError("a line after the failed start");
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
}

TEST_F(Host, ASaveItCannotWriteStopsTheStartWithOneLineNamingTheFileAndIsLeftAsItWas) {
  const std::string file = folder_.File("save/prefs.db");
  struct Case {
    const char* name;
    fs::path readOnly;
    fs::perms perms;
    std::string says;
  };
  const Case cases[] = {{"read-only file", file, fs::perms::owner_read, file + " cannot be written"},
                        {"read-only folder", folder_.File("save"), fs::perms::owner_read | fs::perms::owner_exec,
                         "cannot write to the save folder " + folder_.File("save")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new save, so nothing from the case before can affect it.
    fs::remove_all(folder_.File("save"));
    { app::GameHost host(Options()); }  // a save of a finished run
    // Taken before the permissions change, as the state the failed start must leave.
    const auto before = prefs_test::Snapshot(folder_.File("save"));
    fs::permissions(c.readOnly, c.perms);
    {
      // Its scope covers only the start that must fail and ends before the permissions are given
      // back.
      prefs_test::ObeyFilePermissions obey;
      try {
        app::GameHost host(Options());
        ADD_FAILURE() << "the host started on a save it cannot write";
      } catch (const app::HostError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr(c.says));
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
      }
    }
    // Write access returns before the folder is used again: entries of a read-only folder cannot
    // be deleted, which the next case and the temp folder's removal need.
    fs::permissions(c.readOnly, fs::perms::owner_all);
    EXPECT_TRUE(prefs_test::Snapshot(folder_.File("save")) == before) << "nothing written, created or removed";
  }
}

// A full disk, as far as this process goes: files may not grow past `bytes` (SQLite and the save's
// writers get EFBIG where a full disk gives ENOSPC).
using testsupport::FileSizeLimit;

TEST_F(Host, AWriteOfTheSaveThatFailsKeepsTheFilesItHadIsHeardAndTheSaveOpensAfterwards) {
  const std::string prefs = folder_.File("save/prefs.db");
  std::vector<std::string> heard;
  app::HostOptions o = Options();
  o.onSaveFault = [&heard](const std::string& why) { heard.push_back(why); };
  auto host = std::make_unique<app::GameHost>(o);
  engine::PlayerPrefs::SetInt("coins", 10);
  host->Save();
  const double calendarBefore = SavedCalendar();
  for (int i = 0; i < 120; ++i) host->Tick();  // two seconds on the calendar
  heard.clear();
  host->Save();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(SavedCalendar(), calendarBefore) << "the game changed nothing: no write, though the calendar moved";

  const std::string big(2 << 20, 'b');
  engine::PlayerPrefs::SetString("big", big);
  {
    FileSizeLimit limit(1 << 20);
    ASSERT_TRUE(limit.applied());
    try {
      host->Save();
      ADD_FAILURE() << "the save was written past the limit";
    } catch (const app::HostError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("preference store " + prefs + " could not be saved"));
    }
  }
  EXPECT_THAT(heard, ::testing::ElementsAre(::testing::HasSubstr("preference store " + prefs + " could not be saved")));
  EXPECT_EQ(SavedCalendar(), calendarBefore) << "the calendar that was there is kept";
  // With room again the same host writes it all, the calendar with the game's changes.
  heard.clear();
  host->Save();
  EXPECT_TRUE(heard.empty());
  EXPECT_NEAR(SavedCalendar() - calendarBefore, 2.0, 0.01);

  // The write as the host closes cannot throw: it is heard, and the save opens with what the last
  // good write left.
  engine::PlayerPrefs::SetString("big", big + "c");
  {
    FileSizeLimit limit(1 << 20);
    host.reset();
  }
  EXPECT_THAT(heard, ::testing::Contains(::testing::HasSubstr("preference store " + prefs + " could not be saved")));
  app::GameHost again(Options());
  EXPECT_EQ(engine::PlayerPrefs::GetString("big"), big);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("coins"), 10);
}

TEST_F(Host, ASaveIsHeldByOneProcessAtATimeAndTheRefusedOneIsToldWhoHoldsIt) {
  const std::string save = folder_.File("save");
  // Another process tries the save and says what it was told ("" when it got the lock).
  const auto tryFromAnotherProcess = [&] {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return std::string("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
      close(pipeFds[0]);
      std::string told;
      try {
        app::SaveLock lock(save, "prefs");
      } catch (const app::SaveInUse& e) {
        told = e.what();
      }
      [[maybe_unused]] const ssize_t n = write(pipeFds[1], told.data(), told.size());
      _exit(0);
    }
    close(pipeFds[1]);
    std::string told;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
      told.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    return told;
  };

  {
    app::HostOptions o = Options();
    o.command = "serve";
    app::GameHost host(o);
    EXPECT_EQ(tryFromAnotherProcess(), "another lifegame is serving the save " + save + " (lifegame serve, pid " +
                                           std::to_string(getpid()) + "); one process at a time may use a save");
    // Nor can this process take it twice (its own second lock would be no lock at all).
    try {
      app::GameHost second(Options());
      ADD_FAILURE() << "a second host took a save that is held";
    } catch (const app::HostError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("already uses the save " + save));
    }
    EXPECT_NE(tryFromAnotherProcess(), "") << "the refused second host let go of the first one's lock";
  }
  EXPECT_EQ(tryFromAnotherProcess(), "") << "the host let the save go as it closed";
}

// A process refused in the instant between the holder's lock and the holder's line in the file
// still names the holder's command: it looks again until the file names the pid holding the lock.
TEST_F(Host, ARefusedProcessThatLooksBeforeTheHolderWroteItsLineWaitsForIt) {
  const std::string save = folder_.File("save");
  fs::create_directories(save);
  const std::string file = save + "/" + app::SaveLock::kFile;
  // The holder as it stands just after taking the lock: the last holder's line still in the file.
  testsupport::WriteFile(file, "1 serve\n");
  const int fd = open(file.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(fd, F_SETLK, &lock), 0);

  int toParent[2];
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(toParent[0]);
    std::string told = "got the lock";
    [[maybe_unused]] ssize_t n = write(toParent[1], "!", 1);  // about to look
    try {
      app::SaveLock refused(save, "prefs");
    } catch (const app::SaveInUse& e) {
      told = e.what();
    }
    n = write(toParent[1], told.data(), told.size());
    _exit(0);
  }
  close(toParent[1]);
  char mark = 0;
  ASSERT_EQ(read(toParent[0], &mark, 1), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the child looks first
  const std::string line = std::to_string(getpid()) + " autoplay\n";
  ASSERT_EQ(ftruncate(fd, 0), 0);
  ASSERT_EQ(pwrite(fd, line.data(), line.size(), 0), static_cast<ssize_t>(line.size()));
  std::string told;
  char buffer[512];
  for (ssize_t n; (n = read(toParent[0], buffer, sizeof buffer)) > 0;) told.append(buffer, static_cast<std::size_t>(n));
  close(toParent[0]);
  waitpid(child, nullptr, 0);
  close(fd);
  EXPECT_EQ(told, "another lifegame is playing on the save " + save + " (lifegame autoplay, pid " +
                      std::to_string(getpid()) + "); one process at a time may use a save");
}

}  // namespace
