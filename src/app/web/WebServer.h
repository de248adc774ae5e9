#pragma once
// WebServer: the HTTP side of `lifegame serve` (cpp-httplib), on 127.0.0.1 only. It serves the page
// from the web folder (index.html, player.js, player.css and three.js from web/node_modules), one
// server-sent event stream per tab (/api/events) and the tabs' commands as JSON posts (/api/command).
// Any other path is not found; a file outside that list, or whose real path leaves its folder, is
// never served.
//
// Only the page this server served may use it: a request that names another host (DNS rebinding),
// or that the browser says comes from another page (Origin, else Referer; for the API also
// Sec-Fetch-Site), is refused, on every path.
//
// Slow or hostile clients cannot hold the server: one thread receives every request whole (within
// its time and header limits) before a worker sees it, so a client that trickles bytes holds no
// worker; the page's files, the commands and the event streams have workers of their own; a stream
// beyond the tab limit is refused at once; and Stop() ends every connection, whatever its client does.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace web {

class WebGame;

// How long a client may take, in all (a client that sends or reads a byte now and then does not
// extend it).
struct WebServerLimits {
  // From a connection's first byte to its whole request, head and body.
  std::chrono::milliseconds request{5000};
  // One write of an answer: its head, its body, or one message of an event stream.
  std::chrono::milliseconds write{5000};
  // A kept-alive connection waits this long for its next request.
  std::chrono::milliseconds idle{5000};
};

class WebServer {
 public:
  // Larger command bodies are refused unread.
  static constexpr std::size_t kMaxBody = 8 * 1024;
  // A request's head (its request line and headers): more is refused unread (431).
  static constexpr std::size_t kMaxHeaders = 100;
  static constexpr std::size_t kMaxHead = 32 * 1024;
  // Open connections (a browser keeps about six per server); more are answered 503 at once.
  static constexpr int kMaxConnections = 256;

  WebServer(WebGame& game, std::string webRoot, WebServerLimits limits = {});
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds 127.0.0.1 at `port` (0: a free one). The port bound, or -1 when it cannot be bound.
  int Bind(int port);
  // Serves until Stop(); call after Bind. Returns when every connection is closed.
  void Listen();
  // From any thread, before or during Listen; returns at once, and Listen soon after.
  void Stop();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace web
