#include "platform/prefs/PlayerPrefs.h"

#include "FileSizeLimit.h"
#include "PrefsTestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>

namespace {

using engine::PlayerPrefs;
using engine::PrefsStore;
using prefs_test::TempFolder;

// Leaves the facade as it found it, whatever a test does.
struct FacadeReset {
  ~FacadeReset() {
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
  }
};

TEST(PlayerPrefs, ForwardsToTheCurrentStoreOrElseTheFallback) {
  FacadeReset reset;
  ASSERT_NE(PlayerPrefs::Store(), nullptr);
  PlayerPrefs::SetInt("where", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);

  TempFolder folder;
  auto store = PrefsStore::OpenFile(folder.File("prefs.db"));
  PlayerPrefs::SetStore(store.get());
  EXPECT_EQ(PlayerPrefs::Store(), store.get());
  EXPECT_FALSE(PlayerPrefs::HasKey("where"));
  PlayerPrefs::SetString("name", "Ann");
  PlayerPrefs::SetFloat("fill", 0.25f);
  EXPECT_EQ(store->GetString("name"), "Ann");
  EXPECT_TRUE(store->dirty());

  PlayerPrefs::EndFrame();
  EXPECT_FALSE(store->dirty());
  // A second connection sees only what reached the file.
  auto reader = PrefsStore::OpenFile(folder.File("prefs.db"));
  EXPECT_EQ(reader->GetString("name"), "Ann");
  EXPECT_EQ(reader->GetFloat("fill"), 0.25f);

  PlayerPrefs::SetStore(nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST(PlayerPrefs, AFrameNeverWaitsOnALockAndAProblemIsReportedWhenItStarts) {
  FacadeReset reset;
  TempFolder folder;
  const std::string file = folder.File("prefs.db");
  engine::PrefsOptions options;
  options.lockWait = std::chrono::seconds(20);  // would show as a stalled test if a frame used it
  options.frameLockWait = std::chrono::milliseconds(1);
  auto store = PrefsStore::OpenFile(file, options);
  PlayerPrefs::SetStore(store.get());
  const auto reported = [] {
    try {
      PlayerPrefs::EndFrame();
    } catch (const engine::PrefsError& e) {
      return std::string(e.what());
    }
    return std::string();
  };

  PlayerPrefs::SetInt("level", 5);
  {
    prefs_test::LockHolder other(file);
    ASSERT_TRUE(other.locked());
    const auto start = std::chrono::steady_clock::now();
    PlayerPrefs::Save();  // game code saving in a frame neither waits nor throws for a lock
    EXPECT_EQ(reported(),
              "preference store " + file +
                  " is locked by another program; the changes stay in memory and are saved once it is free");
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(reported(), "") << "reported again at frame " << frame;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(store->dirty());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);
  }
  EXPECT_EQ(reported(), "");
  EXPECT_FALSE(store->dirty()) << "the first frame after the lock is free saves";

  // A failing write is reported once too, and again once it comes back after a success.
  PlayerPrefs::SetString("big", std::string(2 << 20, 'b'));
  {
    testsupport::FileSizeLimit limit(1 << 20);
    ASSERT_TRUE(limit.applied());
    EXPECT_THAT(reported(), testing::HasSubstr("could not be saved"));
    EXPECT_EQ(reported(), "");
  }
  EXPECT_EQ(reported(), "");
  EXPECT_FALSE(store->dirty());
  PlayerPrefs::SetString("big", std::string(3 << 20, 'c'));
  {
    testsupport::FileSizeLimit limit(1 << 20);
    EXPECT_THAT(reported(), testing::HasSubstr("could not be saved"));
  }
  PlayerPrefs::SetStore(nullptr);
}

// Each frame writes a key of its own and new values of shared keys; a half-written frame shows
// as slots that disagree.
constexpr int kSlots = 16;
std::string FrameKey(int frame) { return "frame." + std::to_string(frame); }
std::string SlotKey(int slot) { return "slot." + std::to_string(slot); }
std::string FramePayload(int frame) { return std::to_string(frame) + std::string(1500, 'p'); }

// The child: plays frames the way the engine does, carrying on from what the store holds.
[[noreturn]] void RunFrames(const std::string& file, int reportFd) {
  try {
    auto store = PrefsStore::OpenFile(file);
    PlayerPrefs::SetStore(store.get());
    for (int frame = PlayerPrefs::GetInt("frame") + 1; frame < 10'000'000; ++frame) {
      PlayerPrefs::SetInt("frame", frame);
      for (int slot = 0; slot < kSlots; ++slot) PlayerPrefs::SetInt(SlotKey(slot), frame);
      PlayerPrefs::SetFloat("half", frame * 0.5f);
      PlayerPrefs::SetString(FrameKey(frame), FramePayload(frame));
      PlayerPrefs::EndFrame();
      if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(3);
    }
  } catch (...) {
    _exit(2);
  }
  _exit(0);
}

// Runs the child until it has completed `frames` more frames, kills it, and returns the last frame
// it reported. `delay` spins the parent a little before the kill, so that rounds hit different
// points of a frame rather than always the start of the one after a report.
int RunAndKill(const std::string& file, int frames, int delay) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    close(fds[0]);
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test run that dies
    RunFrames(file, fds[1]);
  }
  close(fds[1]);
  int frame = 0;
  int first = 0;
  int last = 0;
  while (read(fds[0], &frame, sizeof frame) == sizeof frame) {
    if (first == 0) first = frame;
    last = frame;
    if (last - first + 1 >= frames) break;
  }
  std::atomic<int> spin{0};  // atomic, so the spin is not optimised away
  while (spin.fetch_add(1, std::memory_order_relaxed) < delay) {
  }
  kill(child, SIGKILL);
  while (read(fds[0], &frame, sizeof frame) == sizeof frame) last = frame;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return killed && last - first + 1 >= frames ? last : -1;
}

TEST(PlayerPrefs, AKilledProcessKeepsEveryFrameItCompleted) {
  FacadeReset reset;
  TempFolder folder;
  const std::string file = folder.File("prefs.db");
  // Several kills over the same file: each run must also open what the previous crash left.
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int lastReported = RunAndKill(file, 100, round * 23'000);
    ASSERT_GT(lastReported, 0) << "the child failed or ended before it was killed";

    auto store = PrefsStore::OpenFile(file);
    const int saved = store->GetInt("frame");
    // The frame in flight may have committed without reporting it; nothing else may be missing.
    ASSERT_TRUE(saved == lastReported || saved == lastReported + 1) << saved << " vs " << lastReported;
    for (int slot = 0; slot < kSlots; ++slot) EXPECT_EQ(store->GetInt(SlotKey(slot)), saved) << slot;
    EXPECT_EQ(store->GetFloat("half"), saved * 0.5f);
    EXPECT_FALSE(store->HasKey(FrameKey(saved + 1)));
    int missing = 0;
    for (int f = 1; f <= saved; ++f) {
      if (store->GetString(FrameKey(f)) != FramePayload(f)) ++missing;
    }
    ASSERT_EQ(missing, 0);
  }
}

}  // namespace
