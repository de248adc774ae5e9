#include "app/web/WebServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/web/WebGame.h"

namespace web {
namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void Answer(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(nlohmann::json({{"ok", status == 200}, {"message", message}}).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                  "application/json");
}

}  // namespace

WebServer::WebServer(WebGame& game, std::string webRoot)
    : game_(game), webRoot_(std::move(webRoot)), server_(std::make_unique<httplib::Server>()) {
  httplib::Server& s = *server_;
  // Every tab holds one worker for its stream; the rest answer files and commands.
  s.new_task_queue = [] { return new httplib::ThreadPool(WebGame::kMaxTabs + 8); };
  s.set_payload_max_length(kMaxBody);
  s.set_read_timeout(5, 0);
  s.set_write_timeout(5, 0);
  s.set_default_headers({{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}});

  auto file = [this](const std::string& name, const char* type) {
    return [this, name, type](const httplib::Request&, httplib::Response& res) {
      std::string body;
      if (!ReadFile(fs::path(webRoot_) / name, body)) return Answer(res, 404, "no " + name + " in " + webRoot_);
      res.set_content(body, type);
    };
  };
  s.Get("/", file("index.html", "text/html; charset=utf-8"));
  s.Get("/index.html", file("index.html", "text/html; charset=utf-8"));
  s.Get("/player.js", file("player.js", "text/javascript; charset=utf-8"));
  s.Get("/player.css", file("player.css", "text/css; charset=utf-8"));
  // three.js's module files, by plain file name only: nothing else of node_modules is reachable.
  s.Get(R"(/vendor/three/([a-z0-9_.-]+\.js))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    std::string body;
    if (name.find("..") != std::string::npos ||
        !ReadFile(fs::path(webRoot_) / "node_modules" / "three" / "build" / name, body))
      return Answer(res, 404, "no three.js file " + name + " (run scripts/setup.sh to install web/node_modules)");
    res.set_content(body, "text/javascript; charset=utf-8");
  });

  // Only the page itself may drive the game: a page of another site reaches this port through the
  // browser too, but cannot name it as its host nor post JSON here without a preflight we never grant.
  auto fromThisHost = [this](const httplib::Request& req) {
    const std::string host = req.get_header_value("Host");
    const std::string port = std::to_string(port_);
    return host == "127.0.0.1:" + port || host == "localhost:" + port;
  };

  s.Get("/api/events", [this, fromThisHost](const httplib::Request& req, httplib::Response& res) {
    if (!fromThisHost(req)) return Answer(res, 403, "this server answers only pages it served");
    const std::optional<std::string> tab = game_.Connect();
    if (!tab) return Answer(res, 503, "too many tabs are open on this game");
    res.set_header("X-Accel-Buffering", "no");
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, id = *tab](std::size_t, httplib::DataSink& sink) {
          const std::optional<std::string> chunk = game_.NextMessage(id, std::chrono::milliseconds(1000));
          if (!chunk) return false;
          // A comment line keeps an idle stream open and finds a closed tab.
          const std::string& data = chunk->empty() ? std::string(": idle\n\n") : *chunk;
          return sink.is_writable() && sink.write(data.data(), data.size());
        },
        [this, id = *tab](bool) { game_.Disconnect(id); });
  });

  // "Download this session": the session recorded so far, as a file.
  s.Get("/api/session", [this, fromThisHost](const httplib::Request& req, httplib::Response& res) {
    if (!fromThisHost(req)) return Answer(res, 403, "this server answers only pages it served");
    const std::optional<std::string> session = game_.SessionSnapshot();
    if (!session) return Answer(res, 404, "this game is not recorded (start lifegame serve with --record DIR)");
    res.set_header("Content-Disposition", "attachment; filename=\"session.jsonl\"");
    res.set_content(*session, "application/x-ndjson");
  });

  s.Post("/api/command", [this, fromThisHost](const httplib::Request& req, httplib::Response& res) {
    if (!fromThisHost(req)) return Answer(res, 403, "this server answers only pages it served");
    if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0)
      return Answer(res, 415, "a command is sent as application/json");
    const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_discarded()) return Answer(res, 400, "the command is not valid JSON");
    const CommandResult r = game_.Command(body);
    Answer(res, r.status, r.message);
  });
}

WebServer::~WebServer() = default;

int WebServer::Bind(int port) {
  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else {
    port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
  }
  return port_;
}

void WebServer::Listen() { server_->listen_after_bind(); }

void WebServer::Stop() { server_->stop(); }

}  // namespace web
