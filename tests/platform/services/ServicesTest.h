#pragma once
// ServicesTest: an engine per test with its service host, a scratch folder, and helpers to read the
// record and to tell whether a callback came inside the frame loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "TempFolder.h"
#include "platform/services/ServiceHost.h"
#include "platform/services/Services.h"

namespace services_test {

namespace fs = std::filesystem;

using testsupport::TempFolder;

inline std::string ReadText(const fs::path& file) { return testsupport::ReadFile(file); }
inline void WriteText(const fs::path& file, const std::string& text) { testsupport::WriteFile(file, text); }

// A file of the project's content folder.
inline std::string ContentFile(const std::string& relative) {
  const char* root = std::getenv("LIFEGAME_SOURCE_DIR");
  return (fs::path(root ? root : ".") / "content" / relative).string();
}

// Where in the frame a callback ran: set by a component's Update and LateUpdate.
struct FramePhase : engine::Component {
  static inline const char* phase = "outside";
  void Update() override { phase = "update"; }
  void LateUpdate() override { phase = "late"; }
  void OnDestroy() override { phase = "outside"; }
};

class ServicesTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::WallClock::UseSystemClock();
  }
  void TearDown() override {
    engine::WallClock::UseSystemClock();
    EngineTest::TearDown();
  }

  engine::ServiceHost& host() { return engine::ServiceHost::Get(); }

  // Settings that every test starts from: quick, deterministic, paid from the content's table.
  engine::ServiceSettings BaseSettings() {
    engine::ServiceSettings s;
    s.seed = 11;
    s.initDelay = 0.5;
    s.loadLatency = 0.25;
    s.adDuration = 1.0;
    s.closeEarlyAfter = 0.5;
    s.revenueTablePath = ContentFile("settings/ad_revenue.json");
    return s;
  }
  void Configure(const engine::ServiceSettings& s) { host().Configure(s); }

  // The call names of one service, in order.
  std::vector<std::string> CallNames(const std::string& service) {
    std::vector<std::string> names;
    for (const auto& c : host().recorder().Calls(service)) names.push_back(c.call);
    return names;
  }

  TempFolder folder_;
};

}  // namespace services_test
