#pragma once
// WebServer: the HTTP side of `lifegame serve` (cpp-httplib), on 127.0.0.1 only. It serves the page
// from the web folder (index.html, player.js, player.css and three.js from web/node_modules), one
// server-sent event stream per tab (/api/events) and the tabs' commands as JSON posts (/api/command).
// Any other path is not found; a file outside that list is never served.
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace web {

class WebGame;

class WebServer {
 public:
  // Larger command bodies are refused unread.
  static constexpr std::size_t kMaxBody = 8 * 1024;

  WebServer(WebGame& game, std::string webRoot);
  ~WebServer();

  // Binds 127.0.0.1 at `port` (0: a free one). The port bound, or -1 when it cannot be bound.
  int Bind(int port);
  // Serves until Stop(); call after Bind.
  void Listen();
  void Stop();

 private:
  WebGame& game_;
  std::string webRoot_;
  int port_ = -1;
  std::unique_ptr<httplib::Server> server_;
};

}  // namespace web
