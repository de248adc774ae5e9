#include "app/web/WebGame.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <thread>

#include "TempFolder.h"
#include "app/web/WebServer.h"

namespace {
using nlohmann::json;
using namespace std::chrono_literals;

// The real game on the shipped content, in mobile_watch, at a frame a millisecond.
class WebGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    web::WebGameOptions o;
    o.host.saveDir = save_.path();
    o.host.seed = 5;
    o.startScene = "mobile_watch";
    o.framePace = 1ms;
    game_ = std::make_unique<web::WebGame>(o);
    game_->Start();
  }
  void TearDown() override { game_.reset(); }

  web::CommandResult Send(const std::string& tab, json body) {
    body["tab"] = tab;
    return game_->Command(body);
  }
  // The stream of a tab until `until` appears in it (or two seconds pass).
  std::string ReadUntil(const std::string& tab, const std::string& until) {
    std::string all;
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (all.find(until) == std::string::npos && std::chrono::steady_clock::now() < end) {
      const auto m = game_->NextMessage(tab, 100ms);
      if (!m) break;
      all += *m;
    }
    return all;
  }
  void WaitFrames(std::int64_t n) {
    const std::int64_t target = game_->frame() + n;
    for (int i = 0; i < 2000 && game_->frame() < target; ++i) std::this_thread::sleep_for(1ms);
  }

  testsupport::TempFolder save_;
  std::unique_ptr<web::WebGame> game_;
};

TEST_F(WebGameTest, TheNewestTabTakesControlAndTheOtherWatches) {
  const std::string first = *game_->Connect();
  const std::string second = *game_->Connect();
  EXPECT_EQ(game_->controller(), second);
  EXPECT_NE(ReadUntil(first, "Another tab took control").find("\"controller\":false"), std::string::npos);
  EXPECT_EQ(Send(first, {{"type", "pointer"}, {"action", "down"}, {"x", 540}, {"y", 900}}).status, 409)
      << "a watching tab plays nothing";
  EXPECT_EQ(Send(first, {{"type", "scene"}, {"name", "exam"}}).status, 409);
  EXPECT_EQ(Send(second, {{"type", "pointer"}, {"action", "move"}, {"x", 540}, {"y", 900}}).status, 200);

  EXPECT_EQ(Send(first, {{"type", "control"}}).status, 200);
  EXPECT_EQ(game_->controller(), first);
  EXPECT_NE(ReadUntil(second, "Another tab took control").find("Another tab took control"), std::string::npos);

  // The tab in control goes away: the newest remaining one plays on.
  game_->Disconnect(first);
  EXPECT_EQ(game_->controller(), second);
  EXPECT_EQ(Send(first, {{"type", "control"}}).status, 404) << "a closed tab is gone";
  game_->Disconnect(second);
  EXPECT_EQ(game_->controller(), std::nullopt);
  game_->Disconnect(second);  // twice: nothing happens
}

TEST_F(WebGameTest, TabsBeyondTheLimitAreRefused) {
  for (int i = 0; i < web::WebGame::kMaxTabs; ++i) ASSERT_TRUE(game_->Connect());
  EXPECT_FALSE(game_->Connect());
}

TEST_F(WebGameTest, AStreamStartsWithTheWholeViewThenSendsChanges) {
  const std::string tab = *game_->Connect();
  std::string start = ReadUntil(tab, "event: full");
  ASSERT_NE(start.find("event: control"), std::string::npos);
  const std::size_t full = start.find("event: full");
  ASSERT_NE(full, std::string::npos);
  EXPECT_LT(start.find("event: control"), full);
  const std::string frames = ReadUntil(tab, "event: frame");
  EXPECT_NE(frames.find("event: frame"), std::string::npos);
  EXPECT_EQ(frames.find("event: full"), std::string::npos) << "an up-to-date tab gets only changes";

  // A tab that reads nothing for a long while is not kept waiting on a growing queue: it starts over
  // from a whole view.
  WaitFrames(web::WebGame::kMaxQueuedMessages + 20);
  const auto late = game_->NextMessage(tab, 100ms);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->rfind("event: full", 0), 0u) << late->substr(0, 80);
}

TEST_F(WebGameTest, BadCommandsAreRefusedAndChangeNothing) {
  const std::string tab = *game_->Connect();
  ReadUntil(tab, "event: full");
  struct Case {
    json body;
    int status;
  };
  const std::vector<Case> cases = {
      {json::array({1, 2}), 400},
      {{{"type", "tap"}}, 400},  // no tab
      {{{"tab", "tab999"}, {"type", "tap"}, {"id", "1.1"}}, 404},
      {{{"tab", tab}}, 400},
      {{{"tab", tab}, {"type", "explode"}}, 400},
      {{{"tab", tab}, {"type", "pointer"}, {"action", "wiggle"}, {"x", 1}, {"y", 1}}, 400},
      {{{"tab", tab}, {"type", "pointer"}, {"action", "down"}, {"x", "1"}, {"y", 1}}, 400},
      {{{"tab", tab}, {"type", "pointer"}, {"action", "down"}, {"x", 1e30}, {"y", 1}}, 400},
      {{{"tab", tab}, {"type", "tap"}, {"id", "4000000.1"}}, 404},
      {{{"tab", tab}, {"type", "tap"}, {"id", 7}}, 400},
      {{{"tab", tab}, {"type", "type"}, {"id", "1.1"}, {"text", std::string(5000, 'a')}}, 400},
      {{{"tab", tab}, {"type", "scene"}, {"name", "no_such_scene"}}, 404},
      {{{"tab", tab}, {"type", "fill_rate"}, {"value", 1.5}}, 400},
      {{{"tab", tab}, {"type", "fill_rate"}, {"value", "all"}}, 400},
      {{{"tab", tab}, {"type", "online"}, {"value", 1}}, 400},
      {{{"tab", tab}, {"type", "ad"}, {"action", "watch"}}, 409},  // none is playing
  };
  for (const Case& c : cases) EXPECT_EQ(game_->Command(c.body).status, c.status) << c.body.dump();
  const std::int64_t before = game_->frame();
  WaitFrames(5);
  EXPECT_GT(game_->frame(), before) << "the game plays on";
  EXPECT_NE(ReadUntil(tab, "\"scene\":\"mobile_watch\"").find("\"scene\":\"mobile_watch\""), std::string::npos);
}

TEST_F(WebGameTest, HostControlsAndSceneJumpsReachTheGame) {
  const std::string tab = *game_->Connect();
  ReadUntil(tab, "event: full");
  EXPECT_EQ(Send(tab, {{"type", "fill_rate"}, {"value", 0.25}}).status, 200);
  EXPECT_EQ(Send(tab, {{"type", "online"}, {"value", false}}).status, 200);
  const std::string host = ReadUntil(tab, "\"online\":false");
  EXPECT_NE(host.find("\"fillRate\":0.25,\"online\":false"), std::string::npos) << host.substr(0, 200);
  EXPECT_EQ(Send(tab, {{"type", "scene"}, {"name", "exam"}}).status, 200);
  EXPECT_NE(ReadUntil(tab, "\"scene\":\"exam\"").find("\"scene\":\"exam\""), std::string::npos);
}

// A jump from the scene panel plays a level scene as its slot's level (its title and HUD are the
// slot's); a jump to boot goes where the save leads, since the boot scene's objects live on already.
TEST_F(WebGameTest, AJumpPlaysTheSceneAsItsSlotsLevelAndBootGoesWhereTheSaveLeads) {
  const std::string tab = *game_->Connect();
  ReadUntil(tab, "event: full");
  const std::string level14 = "{\"key\":\"Levelnew_\",\"type\":\"int\",\"value\":14}";
  ASSERT_EQ(Send(tab, {{"type", "scene"}, {"name", "cafe_food"}}).status, 200);
  const std::string jumped = ReadUntil(tab, level14);
  EXPECT_NE(jumped.find(level14), std::string::npos) << "cafe_food is slot 14";
  EXPECT_NE(jumped.find("\"scene\":\"cafe_food\""), std::string::npos);
  ASSERT_EQ(Send(tab, {{"type", "scene"}, {"name", "boot"}}).status, 200);
  WaitFrames(30);  // a boot scene would have loaded by now: its frames are in what the tab reads next
  const std::string after = ReadUntil(tab, "\"scene\":\"cafe_food\"");
  EXPECT_EQ(after.find("\"scene\":\"boot\""), std::string::npos) << "boot is not loaded a second time";
  EXPECT_NE(after.find("\"scene\":\"cafe_food\""), std::string::npos) << "the save's level plays";
}

// The HTTP side on a free loopback port.
class WebServerTest : public WebGameTest {
 protected:
  void SetUp() override {
    WebGameTest::SetUp();
    server_ = std::make_unique<web::WebServer>(*game_, LIFEGAME_WEB_DIR);
    port_ = server_->Bind(0);
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_->Listen(); });
  }
  void TearDown() override {
    game_->Stop();
    server_->Stop();
    thread_.join();
    WebGameTest::TearDown();
  }
  httplib::Client Client() {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(3, 0);
    return c;
  }

  std::unique_ptr<web::WebServer> server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(WebServerTest, ServesThePageAndNothingElse) {
  httplib::Client c = Client();
  const auto page = c.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("/player.js"), std::string::npos);
  const auto three = c.Get("/vendor/three/three.module.js");
  ASSERT_TRUE(three);
  EXPECT_EQ(three->status, 200);
  EXPECT_EQ(three->get_header_value("Content-Type").rfind("text/javascript", 0), 0u);
  for (const char* path : {"/vendor/three/../package.json", "/vendor/three/..%2f..%2fpackage.json", "/package.json",
                           "/../CMakeLists.txt", "/node_modules/three/package.json", "/vendor/three/three.module.js.map"}) {
    const auto r = c.Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
  }
}

TEST_F(WebServerTest, RefusesCommandsThatAreNotTheScenePagesOwn) {
  httplib::Client c = Client();
  const std::string tab = *game_->Connect();
  const std::string ok = json({{"tab", tab}, {"type", "fill_rate"}, {"value", 0.5}}).dump();
  auto r = c.Post("/api/command", ok, "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200) << r->body;
  r = c.Post("/api/command", "{\"tab\":", "application/json");
  EXPECT_EQ(r->status, 400);
  r = c.Post("/api/command", std::string(web::WebServer::kMaxBody + 1, ' '), "application/json");
  EXPECT_EQ(r->status, 413) << "an oversized body is refused";
  r = c.Post("/api/command", ok, "text/plain");
  EXPECT_EQ(r->status, 415) << "a plain form post of another site does not reach the game";
  httplib::Headers foreign = {{"Host", "evil.example:" + std::to_string(port_)}};
  r = c.Post("/api/command", foreign, ok, "application/json");
  EXPECT_EQ(r->status, 403) << "a page that reached this port under another name drives nothing";
  // A stream let through would never end: the answer's status is all that is read.
  int status = 0;
  c.Get(
      "/api/events", foreign,
      [&](const httplib::Response& res) {
        status = res.status;
        return false;
      },
      [](const char*, std::size_t) { return false; });
  EXPECT_EQ(status, 403) << "no stream is opened for another host";
}

TEST_F(WebServerTest, AStreamClosedMidwayLeavesTheGameRunning) {
  std::atomic<int> chunks{0};
  {
    httplib::Client c = Client();
    c.Get("/api/events", [&](const char*, std::size_t) { return ++chunks < 5; });  // the tab closes
  }
  EXPECT_GE(chunks.load(), 5);
  // The server notices at its next write at the latest.
  for (int i = 0; i < 300 && game_->controller(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(game_->controller(), std::nullopt) << "the closed tab is gone";
  const std::int64_t before = game_->frame();
  WaitFrames(5);
  EXPECT_GT(game_->frame(), before);
}

}  // namespace
