#include "app/web/WebGame.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "TempFolder.h"
#include "app/web/WebServer.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

// The real game on the shipped content, in mobile_watch, at a frame a millisecond.
class WebGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    web::WebGameOptions o;
    // Saves go to this test's own folder, so one test never starts from the progress of another.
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
  // The stream of a tab until `until` appears in it. The bound only ends a test that would fail: a
  // loaded machine may run the game thread late, never skip what it sends.
  std::string ReadUntil(const std::string& tab, const std::string& until) {
    std::string all;
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (all.find(until) == std::string::npos && std::chrono::steady_clock::now() < end) {
      const auto m = game_->NextMessage(tab, 100ms);
      if (!m) break;
      all += *m;
    }
    return all;
  }
  template <class Condition>
  static bool WaitUntil(Condition done) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  void WaitFrames(std::int64_t n) {
    const std::int64_t target = game_->frame() + n;
    ASSERT_TRUE(WaitUntil([&] { return game_->frame() >= target; })) << "the game stopped at frame " << game_->frame();
  }

  // The data of every event in a stream's text, in order.
  static std::vector<json> Events(const std::string& stream) {
    std::vector<json> out;
    for (std::size_t at = stream.find("data: "); at != std::string::npos; at = stream.find("data: ", at)) {
      at += 6;
      out.push_back(json::parse(stream.substr(at, stream.find('\n', at) - at)));
    }
    return out;
  }
  // The tab's messages until `n` frame or full events came, parsed.
  std::vector<json> NextViews(const std::string& tab, std::size_t n) {
    std::vector<json> views;
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (views.size() < n && std::chrono::steady_clock::now() < end) {
      const auto m = game_->NextMessage(tab, 100ms);
      if (!m) break;
      for (json& e : Events(*m))
        if (e.contains("frame")) views.push_back(std::move(e));
    }
    return views;
  }
  // `n` views of the tab from the first that shows `frame` on: those before it were sent before the
  // command that led to it.
  std::vector<json> ViewsFrom(const std::string& tab, std::int64_t frame, std::size_t n) {
    std::vector<json> views;
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (views.size() < n && std::chrono::steady_clock::now() < end) {
      for (json& v : NextViews(tab, 1))
        if (views.size() < n && (!views.empty() || v["frame"].get<std::int64_t>() >= frame))
          views.push_back(std::move(v));
    }
    return views;
  }
  // The latest value of `key` the tab is sent once `done` holds for it.
  template <class Condition>
  json ReadKeyUntil(const std::string& tab, const std::string& key, Condition done) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < end) {
      const auto m = game_->NextMessage(tab, 100ms);
      if (!m) break;
      for (const json& e : Events(*m))
        if (e.contains(key) && done(e[key])) return e[key];
    }
    return nullptr;
  }
  // The id of the first object of the scene tree with that name.
  std::string TreeId(const std::string& tab, const std::string& name, const std::string& other = "") {
    std::string id;
    ReadKeyUntil(tab, "tree", [&](const json& tree) {
      for (const json& o : tree)
        if (o["n"] == name && o["id"] != other) return !(id = o["id"]).empty();
      return false;
    });
    return id;
  }

  static constexpr auto kPatience = 60s;
  // Declared before game_ and so destroyed after it: the folder outlasts the game that saves into
  // it.
  testsupport::TempFolder save_;
  std::unique_ptr<web::WebGame> game_;
};

TEST_F(WebGameTest, TheNewestTabTakesControlAndTheOtherWatches) {
  const std::string first = *game_->Connect();
  const std::string second = *game_->Connect();
  EXPECT_EQ(game_->controller(), second);
  // Losing control is told to the old tab in its own stream, so its page can show that it only
  // watches now.
  EXPECT_NE(ReadUntil(first, "Another tab took control").find("\"controller\":false"), std::string::npos);
  EXPECT_EQ(Send(first, {{"type", "pointer"}, {"action", "down"}, {"x", 540}, {"y", 900}}).status, 409)
      << "a watching tab plays nothing";
  EXPECT_EQ(Send(first, {{"type", "scene"}, {"name", "exam"}}).status, 409);
  EXPECT_EQ(Send(second, {{"type", "pointer"}, {"action", "move"}, {"x", 540}, {"y", 900}}).status, 200);

  // A watching tab may still send this command, as it is how a tab takes control back.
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

// Whatever the game thread publishes before a tab reads, the tab learns whether it plays: a new
// tab's queued frames give way to its full view, a tab that fell behind has its queue dropped, and
// neither may take the control message with them (the page would show "live" and drop every command).
TEST_F(WebGameTest, ATabAlwaysLearnsWhetherItPlays) {
  const std::string first = *game_->Connect();
  WaitFrames(2);  // a frame published after Connect: the full view is queued for the new tab
  const std::string start = ReadUntil(first, "event: full");
  ASSERT_NE(start.find("event: full"), std::string::npos);
  EXPECT_NE(start.find("\"controller\":true"), std::string::npos) << start.substr(0, 120);
  EXPECT_LT(start.find("event: control"), start.find("event: full")) << "the page knows its tab before it draws";

  const std::string second = *game_->Connect();
  WaitFrames(web::WebGame::kMaxQueuedMessages + 20);  // the first tab reads nothing: its queue overflows
  const std::string late = ReadUntil(first, "event: full");
  ASSERT_NE(late.find("event: full"), std::string::npos);
  EXPECT_NE(late.find("\"controller\":false"), std::string::npos) << late.substr(0, 120);
  EXPECT_NE(ReadUntil(second, "\"controller\":true").find("\"controller\":true"), std::string::npos);
}

TEST_F(WebGameTest, TabsBeyondTheLimitAreRefused) {
  // No tab is closed in between, so the next Connect is the first one over the limit.
  for (int i = 0; i < web::WebGame::kMaxTabs; ++i) ASSERT_TRUE(game_->Connect());
  EXPECT_FALSE(game_->Connect());
}

TEST_F(WebGameTest, AStreamStartsWithTheWholeViewThenSendsChanges) {
  const std::string tab = *game_->Connect();
  std::string start = ReadUntil(tab, "event: full");
  ASSERT_NE(start.find("event: control"), std::string::npos);
  const std::size_t full = start.find("event: full");
  // npos is the largest size, so without this check a missing full event would pass the order test
  // below.
  ASSERT_NE(full, std::string::npos);
  EXPECT_LT(start.find("event: control"), full);
  // The full event was taken off the queue by the first read, so a second one here would mean that
  // the view was sent whole again.
  const std::string frames = ReadUntil(tab, "event: frame");
  EXPECT_NE(frames.find("event: frame"), std::string::npos);
  EXPECT_EQ(frames.find("event: full"), std::string::npos) << "an up-to-date tab gets only changes";

  // A tab that reads nothing for a long while is not kept waiting on a growing queue: it starts over
  // from a whole view.
  WaitFrames(web::WebGame::kMaxQueuedMessages + 20);
  const auto late = game_->NextMessage(tab, 100ms);
  ASSERT_TRUE(late);
  // rfind from position 0 can match only at the very start, so the first message waiting must be
  // the new whole view, with no old changes before it.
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
      {{{"tab", tab}, {"type", "scene"}, {"name", "exam"}, {"level", -1}}, 400},
      {{{"tab", tab}, {"type", "scene"}, {"name", "exam"}, {"level", 2.5}}, 400},
      {{{"tab", tab}, {"type", "scene"}, {"name", "exam"}, {"level", "7"}}, 400},
      {{{"tab", tab}, {"type", "scene"}, {"name", "exam"}, {"level", 100001}}, 400},
      {{{"tab", tab}, {"type", "play"}, {"action", "rewind"}}, 400},
      {{{"tab", tab}, {"type", "time_scale"}, {"value", 0.2}}, 400},
      {{{"tab", tab}, {"type", "time_scale"}, {"value", 4.5}}, 400},
      {{{"tab", tab}, {"type", "time_scale"}, {"value", "2"}}, 400},
      {{{"tab", tab}, {"type", "colliders"}, {"value", 1}}, 400},
      {{{"tab", tab}, {"type", "select"}, {"id", "4000000.1"}}, 404},
      {{{"tab", tab}, {"type", "select"}, {"id", 3}}, 400},
      {{{"tab", tab}, {"type", "set"}, {"id", "4000000.1"}, {"component", 1}, {"field", "x"}, {"value", 1}}, 404},
      {{{"tab", tab}, {"type", "set"}, {"id", "1.1"}, {"component", 1.5}, {"field", "x"}, {"value", 1}}, 400},
      {{{"tab", tab}, {"type", "set"}, {"id", "1.1"}, {"component", 1}, {"value", 1}}, 400},
      {{{"tab", tab}, {"type", "set"}, {"id", "1.1"}, {"component", 1}, {"field", "x"}}, 400},
  };
  for (const Case& c : cases) EXPECT_EQ(game_->Command(c.body).status, c.status) << c.body.dump();
  const std::int64_t before = game_->frame();
  WaitFrames(5);
  EXPECT_GT(game_->frame(), before) << "the game plays on";
  EXPECT_NE(ReadUntil(tab, "\"scene\":\"mobile_watch\"").find("\"scene\":\"mobile_watch\""), std::string::npos);
  const std::string watcher = *game_->Connect();
  const json play = ReadKeyUntil(watcher, "play", [](const json&) { return true; });
  EXPECT_EQ(play, json({{"colliders", false}, {"paused", false}, {"scale", 1.0}, {"selected", nullptr}}))
      << "no refused play-mode command took effect";
}

// A paused game runs no frame until one is asked for: a frame of the time scale's length, or one fixed
// step; the page is sent a view all the while, and the frame and game time it shows.
TEST_F(WebGameTest, APausedGameRunsOnlyTheStepsAskedForAtTheTimeScale) {
  const std::string tab = *game_->Connect();
  ReadUntil(tab, "event: full");
  // The level's time runs once a tap has started it (the announcer takes a tap once it has come in).
  double started = 0;
  for (int tap = 0; tap < 100 && started <= 0.2; ++tap) {
    for (const char* action : {"down", "up"})
      ASSERT_EQ(Send(tab, {{"type", "pointer"}, {"action", action}, {"x", 540}, {"y", 900}}).status, 200);
    const auto views = NextViews(tab, 10);
    ASSERT_FALSE(views.empty());
    started = views.back()["time"];
  }
  ASSERT_GT(started, 0.2) << "the level's time runs";
  ASSERT_EQ(Send(tab, {{"type", "play"}, {"action", "pause"}}).status, 200);
  const std::int64_t paused = game_->frame();
  auto views = ViewsFrom(tab, paused, 5);
  ASSERT_EQ(views.size(), 5u);
  const double time = views.back()["time"];
  for (const json& v : views) EXPECT_EQ(v["frame"], paused) << "a paused game stands still";
  EXPECT_EQ(game_->frame(), paused);

  struct Step {
    const char* action;
    double scale;
    double seconds;  // the game time the step runs
  };
  const Step steps[] = {
      {"frame", 1.0, 1.0 / 60}, {"fixed", 1.0, 0.02}, {"frame", 0.25, 1.0 / 240}, {"frame", 4.0, 4.0 / 60}};
  double before = time;
  for (const Step& step : steps) {
    ASSERT_EQ(Send(tab, {{"type", "time_scale"}, {"value", step.scale}}).status, 200);
    const std::int64_t frame = game_->frame();
    ASSERT_EQ(Send(tab, {{"type", "play"}, {"action", step.action}}).status, 200);
    views = ViewsFrom(tab, frame + 1, 4);  // the step's frame, then views of the paused game
    ASSERT_EQ(views.size(), 4u);
    for (const json& v : views) EXPECT_EQ(v["frame"], frame + 1) << step.action << ": one frame runs";
    EXPECT_NEAR(views.back()["time"].get<double>() - before, step.seconds, 1e-4) << step.action << " at " << step.scale;
    before = views.back()["time"];
  }
  EXPECT_EQ(Send(tab, {{"type", "play"}, {"action", "resume"}}).status, 200);
  WaitFrames(10);
  EXPECT_EQ(ReadKeyUntil(tab, "play", [](const json& p) { return !p["paused"]; })["scale"], 4.0);
}

TEST_F(WebGameTest, RestartLoadsThePlayingSceneAfresh) {
  const std::string tab = *game_->Connect();
  ReadUntil(tab, "event: full");
  const std::string player = TreeId(tab, "Player");
  ASSERT_FALSE(player.empty());
  ASSERT_EQ(Send(tab, {{"type", "play"}, {"action", "pause"}}).status, 200);
  ASSERT_EQ(Send(tab, {{"type", "play"}, {"action", "restart"}}).status, 200);
  const std::string again = TreeId(tab, "Player", player);
  EXPECT_FALSE(again.empty()) << "a new Player, of the scene loaded again, while paused";
  EXPECT_EQ(ReadKeyUntil(tab, "scene", [](const json&) { return true; }), "mobile_watch");
}

// The inspector shows the selected object's reflected fields live and sets them through the
// reflection; a value the field cannot take is refused with a line saying why, and nothing changes.
TEST_F(WebGameTest, TheInspectorSetsReflectedFieldsAndRefusesWhatTheyCannotHold) {
  const std::string tab = *game_->Connect();
  ReadUntil(tab, "event: full");
  const std::string timer = TreeId(tab, "Timer");
  ASSERT_FALSE(timer.empty());
  ASSERT_EQ(Send(tab, {{"type", "select"}, {"id", timer}}).status, 200);
  // The field of a component in the inspector's view, or null.
  auto field = [](const json& inspect, const std::string& type, const std::string& name) -> json {
    for (const json& c : inspect["components"])
      if (c["type"] == type)
        for (const json& f : c["fields"])
          if (f["name"] == name) return f;
    return nullptr;
  };
  json inspect = ReadKeyUntil(tab, "inspect", [&](const json& i) { return i.is_object() && i["id"] == timer; });
  ASSERT_TRUE(inspect.is_object());
  const json maxTime = field(inspect, "LevelWithTimer", "_levelMaxTime");
  ASSERT_TRUE(maxTime.is_object()) << inspect.dump();
  EXPECT_EQ(maxTime["value"], 30.0);
  EXPECT_EQ(maxTime["min"], 0.0);
  EXPECT_TRUE(maxTime["edit"]);
  int component = -1;
  for (const json& c : inspect["components"])
    if (c["type"] == "LevelWithTimer") component = c["i"];

  auto set = [&](json c, const std::string& name, json value) {
    return Send(tab, {{"type", "set"}, {"id", timer}, {"component", c}, {"field", name}, {"value", value}});
  };
  ASSERT_EQ(set(component, "_levelMaxTime", 45).status, 200);
  ASSERT_EQ(set("transform", "p", {1, 2, 3}).status, 200);
  inspect = ReadKeyUntil(tab, "inspect", [&](const json& i) {
    return field(i, "LevelWithTimer", "_levelMaxTime")["value"] == 45.0 && i["transform"]["p"] == json({1.0, 2.0, 3.0});
  });
  ASSERT_TRUE(inspect.is_object()) << "the changes reached the component and the transform";

  struct Refusal {
    json component;
    const char* field;
    json value;
    int status;
    const char* says;
  };
  const std::vector<Refusal> refusals = {
      {component, "_levelMaxTime", "long", 400, "finite number"},
      {component, "_levelMaxTime", -1, 400, "at least 0"},
      {component, "_levelMaxTime", 1e39, 400, "number from"},
      {component, "_levelMaxTime", nullptr, 400, "finite number"},
      {component, "_noSuchField", 1, 404, "has no field '_noSuchField'"},
      {99, "_levelMaxTime", 1, 404, "no component 99"},
      {-1, "_levelMaxTime", 1, 404, "no component -1"},
      {"transform", "p", {1, 2}, 400, "expected 3 numbers"},
      {"transform", "p", {1e7, 0, 0}, 400, "beyond"},
      {"transform", "s", {1, "a", 1}, 400, "expected 3 numbers"},
      {"transform", "q", {0, 0, 0}, 404, "not 'q'"},
  };
  for (const Refusal& r : refusals) {
    const web::CommandResult result = set(r.component, r.field, r.value);
    EXPECT_EQ(result.status, r.status) << r.field << " " << r.value.dump();
    EXPECT_NE(result.message.find(r.says), std::string::npos) << result.message;
  }
  WaitFrames(3);
  ASSERT_EQ(set("transform", "r", {0, 90, 0}).status, 200);  // a change after them: the view is new
  inspect = ReadKeyUntil(tab, "inspect", [](const json& i) { return i["transform"]["r"][1] == 90.0; });
  ASSERT_TRUE(inspect.is_object());
  EXPECT_EQ(field(inspect, "LevelWithTimer", "_levelMaxTime")["value"], 45.0) << "no refused value was written";
  EXPECT_EQ(inspect["transform"]["p"], json({1.0, 2.0, 3.0}));
  EXPECT_EQ(inspect["transform"]["s"], json({1.0, 1.0, 1.0}));
}

// Colliders and triggers are sent as shapes to draw while the page asks for them.
TEST_F(WebGameTest, CollidersAreSentWhileAskedFor) {
  const std::string tab = *game_->Connect();
  ReadUntil(tab, "event: full");
  ASSERT_EQ(Send(tab, {{"type", "colliders"}, {"value", true}}).status, 200);
  const json shapes = ReadKeyUntil(tab, "colliders", [](const json& c) { return !c.empty(); });
  ASSERT_TRUE(shapes.is_array());
  bool capsule = false, trigger = false;
  for (const json& s : shapes) {
    capsule = capsule || (s["k"] == "Capsule" && s["r"].get<double>() > 0 && s["h"].get<double>() > 0);
    trigger = trigger || (s["k"] == "Sphere" && s.contains("tr"));
  }
  EXPECT_TRUE(capsule) << "the character's capsule";
  EXPECT_TRUE(trigger) << "a coin's trigger sphere";
  ASSERT_EQ(Send(tab, {{"type", "colliders"}, {"value", false}}).status, 200);
  EXPECT_EQ(ReadKeyUntil(tab, "colliders", [](const json& c) { return c.empty(); }), json::array());
}

TEST_F(WebGameTest, HostControlsAndSceneJumpsReachTheGame) {
  const std::string tab = *game_->Connect();
  ReadUntil(tab, "event: full");
  EXPECT_EQ(Send(tab, {{"type", "fill_rate"}, {"value", 0.25}}).status, 200);
  EXPECT_EQ(Send(tab, {{"type", "online"}, {"value", false}}).status, 200);
  const std::string host = ReadUntil(tab, "\"online\":false");
  // Both settings are looked for in one piece of text, so the first command's value must still
  // hold when the second one shows.
  EXPECT_NE(host.find("\"fillRate\":0.25,\"online\":false"), std::string::npos) << host.substr(0, 200);
  EXPECT_EQ(Send(tab, {{"type", "scene"}, {"name", "exam"}}).status, 200);
  EXPECT_NE(ReadUntil(tab, "\"scene\":\"exam\"").find("\"scene\":\"exam\""), std::string::npos);
}

// A jump from the scene panel plays a level scene as its slot's level (its title and HUD are the
// slot's) unless it names another; a jump to boot goes where the save leads, since the boot scene's
// objects live on already.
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
  // Asked for a level, the jump plays the scene as that level.
  const std::string level40 = "{\"key\":\"Levelnew_\",\"type\":\"int\",\"value\":40}";
  ASSERT_EQ(Send(tab, {{"type", "scene"}, {"name", "cafe_food"}, {"level", 40}}).status, 200);
  EXPECT_NE(ReadUntil(tab, level40).find(level40), std::string::npos);
}

// A client socket that sends exactly what a test says, as slowly as it says, and reads what comes.
class RawClient {
 public:
  explicit RawClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  // What arrived, read until `until` is in it, the server closes the connection, or `by` passes.
  std::string ReadUntil(std::string_view until, std::chrono::steady_clock::time_point by) {
    while (!closed_ && received_.find(until) == std::string::npos && std::chrono::steady_clock::now() < by) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[16 * 1024];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) closed_ = true;
      if (n > 0) received_.append(buf, static_cast<std::size_t>(n));
    }
    return received_;
  }
  std::string ReadUntil(std::string_view until) { return ReadUntil(until, std::chrono::steady_clock::now() + 60s); }
  // True when the server closed the connection (within the bound).
  bool ReadToClose(std::chrono::steady_clock::time_point by) {
    ReadUntil("\x01never\x02", by);
    return closed_;
  }
  // The status of the answer, once its first line is in (0: none came).
  int Status(std::chrono::steady_clock::time_point by) {
    const std::string r = ReadUntil("\r\n", by);
    return r.rfind("HTTP/1.1 ", 0) == 0 && r.size() >= 12 ? std::atoi(r.c_str() + 9) : 0;
  }
  int Status() { return Status(std::chrono::steady_clock::now() + 60s); }

 private:
  int fd_ = -1;
  bool closed_ = false;
  std::string received_;
};

// The HTTP side on a free loopback port, serving `webRoot_` within `limits_`.
class WebServerTest : public WebGameTest {
 protected:
  void SetUp() override {
    WebGameTest::SetUp();
    server_ = std::make_unique<web::WebServer>(*game_, webRoot_, limits_);
    port_ = server_->Bind(0);
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] {
      server_->Listen();
      listened_ = true;
    });
  }
  void TearDown() override {
    game_->Stop();
    server_->Stop();
    thread_.join();
    WebGameTest::TearDown();
  }
  httplib::Client Client() {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(kPatience);
    return c;
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  // A whole request as a client would send it, under this server's name unless `headers` has a Host.
  std::string Request(const std::string& method, const std::string& path, const std::string& headers = "",
                      const std::string& body = "") const {
    std::string r = method + " " + path + " HTTP/1.1\r\n";
    if (headers.find("Host:") == std::string::npos) r += "Host: " + Host() + "\r\n";
    r += headers;
    if (!body.empty()) r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    return r + "\r\n" + body;
  }
  static auto Soon() { return std::chrono::steady_clock::now() + kPatience; }

  // Event streams whose tabs read on, as a page does, once Read() is called and until Stop().
  struct Tabs {
    std::vector<std::unique_ptr<RawClient>> clients;
    std::atomic<bool> reading{false};
    std::thread thread;
    // A tab, once it has learnt whether it plays.
    bool Open(int port, const std::string& request) {
      clients.push_back(std::make_unique<RawClient>(port));
      return clients.back()->Send(request) &&
             clients.back()->ReadUntil("event: control").find("event: control") != std::string::npos;
    }
    void Read() {
      reading = true;
      thread = std::thread([this] {
        while (reading)
          for (auto& c : clients) c->ReadUntil("\x01never\x02", std::chrono::steady_clock::now() + 5ms);
      });
    }
    void Stop() {
      reading = false;
      if (thread.joinable()) thread.join();
    }
    ~Tabs() { Stop(); }
  };

  std::string webRoot_ = LIFEGAME_WEB_DIR;
  web::WebServerLimits limits_;
  std::unique_ptr<web::WebServer> server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> listened_{false};
};

TEST_F(WebServerTest, ServesThePageAndNothingElse) {
  httplib::Client c = Client();
  const auto page = c.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("/player.js"), std::string::npos);
  // Framed by another site, the page's requests would be its own.
  EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");
  EXPECT_EQ(page->get_header_value("Content-Security-Policy"), "frame-ancestors 'none'");
  for (const char* path : {"/vendor/three/three.module.js", "/src/stream.js"}) {
    const auto module = c.Get(path);
    ASSERT_TRUE(module) << path;
    EXPECT_EQ(module->status, 200) << path;
    EXPECT_EQ(module->get_header_value("Content-Type").rfind("text/javascript", 0), 0u) << path;
  }
  for (const char* path :
       {"/vendor/three/../package.json", "/vendor/three/..%2f..%2fpackage.json", "/package.json",
        "/src/../package.json", "/src/..%2fpackage.json", "/src/test/player.test.mjs", "/src/none.js",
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
  r = c.Post("/api/command", std::string(16 << 20, ' '), "application/json");
  ASSERT_TRUE(r) << "a client still sending its body reads the refusal: " << httplib::to_string(r.error());
  EXPECT_EQ(r->status, 413);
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
  WaitUntil([&] { return !game_->controller(); });
  EXPECT_EQ(game_->controller(), std::nullopt) << "the closed tab is gone";
  const std::int64_t before = game_->frame();
  WaitFrames(5);
  EXPECT_GT(game_->frame(), before);
}

// Whatever its path, a request another page made through the player's browser is refused: a page
// of another site that names this port (its Origin, else its Referer, says so; for the API also
// Sec-Fetch-Site), or that reached it under a name of its own (DNS rebinding). The page's own
// requests, and a plain navigation that carries neither header, are answered.
TEST_F(WebServerTest, OnlyThePageItServedMayUseIt) {
  const std::string tab = *game_->Connect();
  const std::string command = json({{"tab", tab}, {"type", "control"}}).dump();
  const std::string own = "http://" + Host();
  const std::string evil = "http://evil.example";
  struct Case {
    std::string method, path, headers;
    int status;
  };
  const std::vector<Case> cases = {
      {"GET", "/", "", 200},  // typed or bookmarked
      {"GET", "/", "Sec-Fetch-Site: none\r\n", 200},
      {"GET", "/", "Host: localhost:" + std::to_string(port_) + "\r\n", 200},
      {"GET", "/player.js", "Referer: " + own + "/\r\nSec-Fetch-Site: same-origin\r\n", 200},
      {"GET", "/vendor/three/three.module.js", "Origin: " + own + "\r\n", 200},
      {"POST", "/api/command", "Origin: " + own + "\r\nReferer: " + own + "/\r\nSec-Fetch-Site: same-origin\r\n", 200},
      {"POST", "/api/command", "Referer: " + own + "/index.html\r\n", 200},
      {"POST", "/api/command", "", 200},  // a plain client
      {"GET", "/api/events", "Referer: " + own + "/\r\nSec-Fetch-Site: same-origin\r\n", 200},
      {"GET", "/api/events", "", 200},
      // DNS rebinding: the other site's name resolves to 127.0.0.1.
      {"GET", "/", "Host: evil.example:" + std::to_string(port_) + "\r\n", 403},
      {"POST", "/api/command",
       "Host: evil.example:" + std::to_string(port_) + "\r\nOrigin: http://evil.example:" + std::to_string(port_) +
           "\r\n",
       403},
      {"GET", "/api/events", "Host: 127.0.0.1\r\n", 403},
      {"GET", "/", "Host: " + Host() + "\r\nHost: evil.example\r\n", 403},
      // Another page in the player's browser, under our name.
      {"GET", "/", "Origin: " + evil + "\r\n", 403},
      {"GET", "/player.js", "Referer: " + evil + "/game.html\r\n", 403},
      {"GET", "/index.html", "Referer: " + own + ".evil.example/\r\n", 403},
      {"GET", "/vendor/three/three.module.js", "Origin: null\r\n", 403},
      {"GET", "/no/such/file", "Origin: " + evil + "\r\n", 403},
      {"POST", "/api/command", "Origin: " + evil + "\r\n", 403},
      {"POST", "/api/command", "Origin: http://127.0.0.1:" + std::to_string(port_ + 1) + "\r\n", 403},
      {"POST", "/api/command", "Referer: " + evil + "/\r\n", 403},
      {"POST", "/api/command", "Origin: " + evil + "\r\nReferer: " + own + "/\r\n", 403},  // the Origin decides
      {"POST", "/api/command", "Sec-Fetch-Site: cross-site\r\n", 403},  // a page that sends no referrer
      {"GET", "/api/events", "Origin: " + evil + "\r\n", 403},
      {"GET", "/api/events", "Referer: " + evil + "/\r\n", 403},
      {"GET", "/api/events", "Sec-Fetch-Site: same-site\r\n", 403},  // another port of this machine
  };
  for (const Case& c : cases) {
    RawClient client(port_);
    ASSERT_TRUE(client.Send(Request(c.method, c.path, c.headers, c.method == "POST" ? command : "")));
    EXPECT_EQ(client.Status(), c.status) << c.method << " " << c.path << " with " << c.headers;
  }
  // The streams let through have closed: the control comes back to the one tab left.
  EXPECT_TRUE(WaitUntil([&] { return game_->controller() == tab; }));
}

// A request's head is capped in count and size before it is kept: beyond, the answer is 431 and
// nothing of it is held. A body's length must be plain.
TEST_F(WebServerTest, RequestHeadsAreCapped) {
  auto headers = [](std::size_t n) {
    std::string h;
    for (std::size_t i = 0; i < n; ++i) h += "X-Header-" + std::to_string(i) + ": " + std::to_string(i) + "\r\n";
    return h;
  };
  struct Case {
    const char* what;
    std::string headers;
    int status;
  };
  const std::vector<Case> cases = {
      {"as many headers as allowed, the Host among them", headers(web::WebServer::kMaxHeaders - 1), 200},
      {"one header more", headers(web::WebServer::kMaxHeaders), 431},
      {"one header over the size", "X-Big: " + std::string(web::WebServer::kMaxHead, 'a') + "\r\n", 431},
      {"a flood of headers", headers(20000), 431},
      // The reception reads a body whole before a worker sees it: its length is known and plain.
      {"a chunked body", "Transfer-Encoding: chunked\r\n", 411},
      {"two lengths that differ", "Content-Length: 1\r\nContent-Length: 2\r\n", 400},
      {"a length that is no number", "Content-Length: 1a\r\n", 400},
  };
  for (const Case& c : cases) {
    RawClient client(port_);
    client.Send(Request("GET", "/", c.headers));  // a flood may be cut off midway
    EXPECT_EQ(client.Status(), c.status) << c.what;
  }
  EXPECT_EQ(Client().Get("/")->status, 200) << "the server goes on";
}

// Slow clients, whose requests are cut off here after a second.
class SlowClientTest : public WebServerTest {
 protected:
  SlowClientTest() { limits_.request = 1s; }
  // Clients that send their request a byte now and then, from one thread, until they are cut off
  // or the test ends.
  struct Tricklers {
    std::vector<std::unique_ptr<RawClient>> clients;
    std::vector<std::string> rest;
    std::atomic<bool> stop{false};
    std::thread thread;
    void Start() {
      thread = std::thread([this] {
        std::vector<std::size_t> at(clients.size(), 0);
        while (!stop) {
          for (std::size_t i = 0; i < clients.size(); ++i)
            if (at[i] < rest[i].size() && clients[i]->Send(std::string_view(rest[i]).substr(at[i], 1))) ++at[i];
          std::this_thread::sleep_for(20ms);
        }
      });
    }
    ~Tricklers() {
      stop = true;
      if (thread.joinable()) thread.join();
    }
  };
  // `n` clients: half trickle their head, half their command's body.
  void Trickle(Tricklers& t, int n) {
    const std::string padding(4000, 'a');
    for (int i = 0; i < n; ++i) {
      t.clients.push_back(std::make_unique<RawClient>(port_));
      ASSERT_TRUE(t.clients.back()->connected());
      const std::string request = i % 2 ? Request("GET", "/", "X-Slow: " + padding + "\r\n")
                                        : Request("POST", "/api/command", "", "{\"pad\":\"" + padding + "\"}");
      const std::size_t sent = request.find(i % 2 ? "X-Slow" : "{\"pad");
      t.clients.back()->Send(request.substr(0, sent));
      t.rest.push_back(request.substr(sent));
    }
    t.Start();
  }
};

// Twenty clients that send a byte now and then hold no worker, nor do open tabs (whatever spelling
// of the stream's path they use) hold the page's: the page and the commands are served meanwhile,
// and each slow client is cut off once its request has taken too long in all, however often its
// bytes come.
TEST_F(SlowClientTest, SlowClientsHoldNoWorkerAndAreCutOffInTime) {
  Tricklers slow;
  Trickle(slow, 20);
  Tabs tabs;
  for (const char* path : {"/api/events", "/api/%65vents", "/%61pi/events?x=1", "/api%2Fevents"})
    ASSERT_TRUE(tabs.Open(port_, Request("GET", path))) << path;
  tabs.Read();
  const std::string tab = *game_->Connect();
  httplib::Client c = Client();
  for (const char* path : {"/", "/player.js", "/vendor/three/three.module.js"}) {
    const auto r = c.Get(path);
    ASSERT_TRUE(r) << path << " is not served while slow clients trickle";
    EXPECT_EQ(r->status, 200) << path;
  }
  const auto r = c.Post("/api/command", json({{"tab", tab}, {"type", "fill_rate"}, {"value", 0.5}}).dump(),
                        "application/json");
  ASSERT_TRUE(r) << "no command is answered while slow clients trickle";
  EXPECT_EQ(r->status, 200);
  for (auto& client : slow.clients) {
    ASSERT_TRUE(client->ReadToClose(Soon())) << "a client that trickles is never cut off";
    EXPECT_EQ(client->Status(), 408);
  }
}

// Stop ends every connection at once, whatever its client does: trickling a request, holding a
// stream it never reads, idling between requests, or owing the body of a command.
TEST_F(WebServerTest, StopEndsEveryConnectionWhateverItsClientDoes) {
  std::vector<std::unique_ptr<RawClient>> clients;
  auto open = [&](const std::string& bytes) -> RawClient& {
    clients.push_back(std::make_unique<RawClient>(port_));
    EXPECT_TRUE(clients.back()->Send(bytes));
    return *clients.back();
  };
  std::atomic<bool> trickling{true};
  for (int i = 0; i < 20; ++i) open(Request("GET", "/", "X-Slow: a"));
  std::thread trickler([&] {
    while (trickling) {
      for (std::size_t i = 0; i < 20; ++i) clients[i]->Send("a");
      std::this_thread::sleep_for(20ms);
    }
  });
  // A tab that reads nothing after its first messages.
  open(Request("GET", "/api/events")).ReadUntil("event: control");
  RawClient& idle = open(Request("GET", "/player.css"));
  EXPECT_NE(idle.ReadUntil("}").find("200 OK"), std::string::npos);  // kept alive after its answer
  open(Request("POST", "/api/command", "Content-Type: application/json\r\nContent-Length: 100\r\n").append("{\"tab\""));

  server_->Stop();
  const bool stopped = WaitUntil([&] { return listened_.load(); });
  trickling = false;
  trickler.join();
  ASSERT_TRUE(stopped) << "the server did not stop while its clients held on";
  for (std::size_t i = 0; i < clients.size(); ++i) EXPECT_TRUE(clients[i]->ReadToClose(Soon())) << "client " << i;
}

// Event streams beyond the tab limit are answered at once, however many come together and however
// long their clients keep the connection; the tabs stream on.
TEST_F(WebServerTest, StreamsOverTheLimitAreAnsweredAtOnce) {
  Tabs tabs;
  for (int i = 0; i < web::WebGame::kMaxTabs; ++i) ASSERT_TRUE(tabs.Open(port_, Request("GET", "/api/events")));
  const auto controller = game_->controller();
  tabs.Read();
  std::vector<std::unique_ptr<RawClient>> extra;
  for (int i = 0; i < 120; ++i) {
    extra.push_back(std::make_unique<RawClient>(port_));
    ASSERT_TRUE(extra.back()->Send(Request("GET", "/api/events")));
  }
  // One deadline for all: none waits for the others' connections to end.
  const auto by = Soon();
  for (std::size_t i = 0; i < extra.size(); ++i) EXPECT_EQ(extra[i]->Status(by), 503) << "stream " << i;
  tabs.Stop();
  EXPECT_EQ(game_->controller(), controller);
  for (auto& tab : tabs.clients) EXPECT_NE(tab->ReadUntil("event: frame").find("event: frame"), std::string::npos);
}

// Only files whose real path is inside their folder are served: a link inside the web folder or
// web/node_modules that leads out of it serves nothing, and a 404 does not name the folder.
TEST_F(WebServerTest, FilesAreServedOnlyFromInsideTheirFolders) {
  testsupport::TempFolder root, outside;
  outside.Write("hidden.txt", "hidden content");
  root.Write("index.html", "<html>page</html>");
  root.Write("node_modules/three/build/three.module.js", "export {};");
  const fs::path build = root.path() / "node_modules/three/build";
  fs::create_symlink(outside.File("hidden.txt"), root.path() / "player.js");
  fs::create_symlink(outside.File("hidden.txt"), build / "away.js");
  fs::create_symlink("../../../index.html", build / "page.js");  // in the web folder, out of node_modules
  fs::create_symlink("three.module.js", build / "same.js");
  fs::create_directory_symlink(outside.path(), root.path() / "node_modules/elsewhere");
  root.Write("src/view.js", "export {};");
  fs::create_symlink(outside.File("hidden.txt"), root.path() / "src/away.js");
  fs::create_symlink("../../elsewhere/hidden.txt", build / "deep.js");
  web::WebServer server(*game_, root.dir());
  const int port = server.Bind(0);
  ASSERT_GT(port, 0);
  std::thread listen([&] { server.Listen(); });
  struct Case {
    const char* path;
    int status;
  };
  const std::vector<Case> cases = {
      {"/", 200},
      {"/vendor/three/three.module.js", 200},
      {"/vendor/three/same.js", 200},
      {"/player.js", 404},
      {"/vendor/three/away.js", 404},
      {"/vendor/three/page.js", 404},
      {"/vendor/three/deep.js", 404},
      {"/player.css", 404},
      {"/src/view.js", 200},
      {"/src/away.js", 404},
  };
  httplib::Client c("127.0.0.1", port);
  c.set_read_timeout(kPatience);
  for (const Case& k : cases) {
    const auto r = c.Get(k.path);
    ASSERT_TRUE(r) << k.path;
    EXPECT_EQ(r->status, k.status) << k.path;
    EXPECT_EQ(r->body.find("hidden content"), std::string::npos) << k.path;
    EXPECT_EQ(r->body.find(root.dir()), std::string::npos) << k.path << ": " << r->body;
  }
  server.Stop();
  listen.join();
}

// Connections beyond the cap are answered at once rather than left waiting; the server goes on
// once they close.
TEST_F(WebServerTest, ConnectionsOverTheCapAreAnsweredAtOnce) {
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < web::WebServer::kMaxConnections; ++i) {
    held.push_back(std::make_unique<RawClient>(port_));
    ASSERT_TRUE(held.back()->connected());
  }
  RawClient extra(port_);
  ASSERT_TRUE(extra.Send(Request("GET", "/")));
  EXPECT_EQ(extra.Status(), 503);
  held.clear();
  EXPECT_TRUE(WaitUntil([&] {
    RawClient c(port_);
    return c.Send(Request("GET", "/")) && c.Status() == 200;
  }));
}

// `lifegame serve` ends soon after SIGTERM whatever its clients do (trickling requests, a tab that
// reads nothing), and writes the save.
TEST(ServeCommandTest, ASignalStopsTheServerWhateverItsClientsDo) {
  testsupport::TempFolder save;
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::execl(LIFEGAME_PROGRAM, LIFEGAME_PROGRAM, "serve", "--port", "0", "--save", save.dir().c_str(), "--scene",
            "mobile_watch", "--seed", "3", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  const auto by = std::chrono::steady_clock::now() + 60s;
  std::string printed;
  auto readSome = [&] {
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) return false;
    char buf[4096];
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n > 0) printed.append(buf, static_cast<std::size_t>(n));
    return n > 0;
  };
  const std::string start = "lifegame serve: http://127.0.0.1:";
  while (printed.find('\n') == std::string::npos && std::chrono::steady_clock::now() < by) readSome();
  const std::size_t at = printed.find(start);
  ASSERT_NE(at, std::string::npos) << printed;
  const int port = std::atoi(printed.c_str() + at + start.size());
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";

  std::vector<std::unique_ptr<RawClient>> clients;
  for (int i = 0; i < 20; ++i) {
    clients.push_back(std::make_unique<RawClient>(port));
    clients.back()->Send("GET / HTTP/1.1\r\n" + host + "X-Slow: a");
  }
  std::atomic<bool> trickling{true};
  std::thread trickler([&] {
    while (trickling) {
      for (auto& c : clients) c->Send("a");
      std::this_thread::sleep_for(20ms);
    }
  });
  RawClient tab(port);
  tab.Send("GET /api/events HTTP/1.1\r\n" + host + "\r\n");
  EXPECT_NE(tab.ReadUntil("event: full", by).find("event: full"), std::string::npos);

  ::kill(pid, SIGTERM);
  int status = 0;
  pid_t ended = 0;
  while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < by)
    std::this_thread::sleep_for(10ms);
  trickling = false;
  trickler.join();
  if (ended == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    FAIL() << "serve did not stop on SIGTERM while its clients held on";
  }
  while (readSome()) {
  }
  ::close(out[0]);
  ASSERT_TRUE(WIFEXITED(status)) << printed;
  EXPECT_EQ(WEXITSTATUS(status), 0) << printed;
  EXPECT_NE(printed.find("lifegame serve: stopped at frame"), std::string::npos) << printed;
  EXPECT_TRUE(fs::exists(save.path() / "prefs.db")) << "the save is written";
}

}  // namespace
