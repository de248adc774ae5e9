#include "app/web/WebServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "app/web/WebGame.h"

namespace web {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Requests one kept-alive connection carries before it is closed.
constexpr int kRequestsPerConnection = 100;
// A refused request's connection is read (and what comes is dropped) this long after the answer,
// so that closing it with unread bytes does not reset the answer away.
constexpr std::chrono::milliseconds kLinger{2000};
// How long an event stream waits for the game before it writes a keep-alive comment; also how soon
// a stream notices that the server stops.
constexpr std::chrono::milliseconds kStreamWait{250};
constexpr int kPageWorkers = 2;
constexpr int kCommandWorkers = 4;
// The tabs, and two to answer the streams the game refuses.
constexpr int kStreamWorkers = WebGame::kMaxTabs + 2;

// Reads raw bytes, so no line-ending translation alters the file. `out` is left as it was when the
// file cannot be opened.
bool ReadFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// A file whose real path (links followed) lies inside `root`: a link inside the folder that leads
// out of it serves nothing.
bool ReadFileInside(const fs::path& root, const fs::path& file, std::string& out) {
  std::error_code ec;
  const fs::path realRoot = fs::canonical(root, ec);
  if (ec) return false;
  const fs::path real = fs::canonical(file, ec);
  if (ec) return false;
  const auto [r, f] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
  if (r != realRoot.end() || f == real.end() || !fs::is_regular_file(real, ec)) return false;
  return ReadFile(real, out);
}

std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

std::string AnswerBody(int status, const std::string& message) {
  return Dump({{"ok", status == 200}, {"message", message}});
}

void Answer(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(AnswerBody(status, message), "application/json");
}

const httplib::Headers& DefaultHeaders() {
  // Another site may not frame the page: framed, its requests would be the page's own.
  static const httplib::Headers headers = {{"Cache-Control", "no-store"},
                                           {"X-Content-Type-Options", "nosniff"},
                                           {"X-Frame-Options", "DENY"},
                                           {"Content-Security-Policy", "frame-ancestors 'none'"}};
  return headers;
}

// A whole answer for a request refused before it reached a handler; the connection closes after it.
std::string RefusalAnswer(int status, const std::string& message) {
  const char* reason = status == 400   ? "Bad Request"
                       : status == 408 ? "Request Timeout"
                       : status == 411 ? "Length Required"
                       : status == 413 ? "Payload Too Large"
                       : status == 431 ? "Request Header Fields Too Large"
                                       : "Service Unavailable";
  const std::string body = AnswerBody(status, message);
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
  for (const auto& [name, value] : DefaultHeaders()) out += name + ": " + value + "\r\n";
  out += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n";
  return out + body;
}

// Why a request is not the served page's own, or empty when it is. A page of another site reaches
// this port through the browser too: under a name of its own (DNS rebinding), which the Host shows,
// or under ours, which the browser's Origin (else Referer) shows; for the API, Sec-Fetch-Site also
// shows a request without either. A request with none of them is a typed address, a bookmark or a
// plain client: the user's own.
std::string ForeignRequest(const httplib::Request& req, int port) {
  const std::string host = req.get_header_value("Host");
  const std::string p = std::to_string(port);
  if (req.get_header_value_count("Host") != 1 || (host != "127.0.0.1:" + p && host != "localhost:" + p))
    return "this server answers only under its own address";
  const std::string own = "http://" + host;
  if (req.has_header("Origin")) {
    if (req.get_header_value_count("Origin") != 1 || req.get_header_value("Origin") != own)
      return "this server answers only the page it served";
  } else if (req.has_header("Referer")) {
    const std::string referer = req.get_header_value("Referer");
    if (referer != own && referer.rfind(own + "/", 0) != 0) return "this server answers only the page it served";
  }
  const std::string site = req.get_header_value("Sec-Fetch-Site");
  if (req.path.rfind("/api/", 0) == 0 && req.has_header("Sec-Fetch-Site") && site != "same-origin" && site != "none")
    return "this server answers only the page it served";
  return {};
}

void Address(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  const int r = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len)
                     : ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  if (r != 0 || a.sin_family != AF_INET) return;
  char text[INET_ADDRSTRLEN] = {};
  if (::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text)) ip = text;
  port = ntohs(a.sin_port);
}

enum class Route { Page, Command, Events };

// The path as cpp-httplib routes it: the target up to its query, percent escapes decoded.
std::string RoutedPath(std::string_view target) {
  target = target.substr(0, target.find_first_of("?#"));
  std::string path;
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i] == '%' && i + 2 < target.size() && std::isxdigit(static_cast<unsigned char>(target[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(target[i + 2]))) {
      path += static_cast<char>(std::stoi(std::string(target.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      path += target[i];
    }
  }
  return path;
}

Route RouteOf(std::string_view method, std::string_view target) {
  const std::string path = RoutedPath(target);
  if (path == "/api/events" && (method == "GET" || method == "HEAD")) return Route::Events;
  return path.rfind("/api/", 0) == 0 ? Route::Command : Route::Page;
}

// A connection while its next request arrives, and the request's parts found so far.
struct Connection {
  int fd = -1;
  std::string in;  // read and not yet handled: the next request's start
  Clock::time_point deadline;
  bool started = false;  // a byte of the request arrived (before that, the idle time runs)
  int served = 0;
  // The head, found by a scan that goes on where the last one stopped.
  std::size_t scanned = 0;
  std::size_t lines = 0;
  std::size_t headEnd = 0;
  std::size_t requestLength = 0;  // head and body, once the head is read
  Route route = Route::Page;
  // A refusal on its way out; the connection closes after it.
  bool closing = false;
  std::string out;

  void NextRequest() {
    scanned = lines = headEnd = requestLength = 0;
    route = Route::Page;
  }
};

// A request's answer is written from the bytes the reception read: no read waits on the client, and
// each write is bounded in all (not per byte).
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(const Connection& c, std::chrono::milliseconds writeTime, const std::atomic<bool>& stopping)
      : fd_(c.fd),
        in_(c.in),
        length_(c.requestLength),
        stream_(c.route == Route::Events),
        writeTime_(writeTime),
        stopping_(stopping) {}

  bool is_readable() const override { return pos_ < length_; }
  bool is_writable() const override { return !stopping_ && WaitWritable(Clock::now() + writeTime_); }

  ssize_t read(char* ptr, size_t size) override {
    const std::size_t n = std::min(size, length_ - pos_);
    std::memcpy(ptr, in_.data() + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    const auto deadline = Clock::now() + writeTime_;
    std::size_t done = 0;
    while (done < size) {
      if (stopping_) return -1;
      const ssize_t n = ::send(fd_, ptr + done, size - done, MSG_NOSIGNAL);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!WaitWritable(deadline)) return -1;
      } else {
        return -1;
      }
    }
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(fd_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(fd_, false, ip, port); }
  socket_t socket() const override { return fd_; }

 private:
  bool WaitWritable(Clock::time_point deadline) const {
    // A stream's tab sends nothing after its request: a hang-up or more bytes mean it has gone.
    const short gone = POLLERR | POLLHUP | POLLNVAL | (stream_ ? POLLRDHUP | POLLIN : 0);
    for (;;) {
      if (stopping_) return false;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{fd_, static_cast<short>(POLLOUT | (stream_ ? POLLRDHUP | POLLIN : 0)), 0};
      // In short steps, to notice the server stopping.
      const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 200)));
      if (r < 0 && errno != EINTR) return false;
      if (r <= 0) continue;
      if (p.revents & gone) return false;
      if (p.revents & POLLOUT) return true;
    }
  }

  int fd_;
  const std::string& in_;
  std::size_t length_;
  std::size_t pos_ = 0;
  bool stream_;
  std::chrono::milliseconds writeTime_;
  const std::atomic<bool>& stopping_;
};

// cpp-httplib parses requests and writes answers; the connections are this server's own.
class HttpServer final : public httplib::Server {
 public:
  std::function<void(int)> accepted;

  bool Serve(httplib::Stream& stream, bool last, bool& closed) {
    return process_request(stream, last, closed, nullptr);
  }

  // cpp-httplib listens with a backlog of 5: a burst of tabs would wait for the kernel to retry them.
  void Backlog(int n) {
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, n);
  }

  // Ends the accepting loop, whether or not it has started.
  void CloseListener() {
    const socket_t s = svr_sock_.exchange(INVALID_SOCKET);
    if (s == INVALID_SOCKET) return;
    ::shutdown(s, SHUT_RDWR);
    ::close(s);
  }

 private:
  bool process_and_close_socket(socket_t sock) override {
    accepted(sock);
    return true;
  }
};

// The accepting thread hands each connection to the reception at once: no worker is taken before a
// whole request has arrived.
class HandOver final : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {}
};

class Workers {
 public:
  Workers(int count, std::function<void(Connection&)> run) : count_(count), run_(std::move(run)) {}

  void Start() {
    for (int i = 0; i < count_; ++i) threads_.emplace_back([this] { Work(); });
  }
  // False when stopping, or, with `freeOnly`, when every worker has a connection already; the
  // connection is then left as it was.
  bool Post(Connection& c, bool freeOnly) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_ || (freeOnly && jobs_.size() + busy_ >= static_cast<std::size_t>(count_))) return false;
    jobs_.push_back(std::move(c));
    c.fd = -1;
    wake_.notify_one();
    return true;
  }
  // Joins the workers; the connections none of them took.
  std::deque<Connection> Shutdown() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    return std::move(jobs_);
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      Connection c = std::move(jobs_.front());
      jobs_.pop_front();
      ++busy_;
      lock.unlock();
      run_(c);
      lock.lock();
      --busy_;
    }
  }

  int count_;
  std::function<void(Connection&)> run_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Connection> jobs_;
  std::size_t busy_ = 0;  // connections being answered
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

class WebServer::Impl {
 public:
  Impl(WebGame& game, std::string webRoot, WebServerLimits limits);
  ~Impl();
  int Bind(int port);
  void Listen();
  void Stop();

 private:
  void Routes();
  void Accepted(int fd);
  void Receive();
  void Read(Connection& c, Clock::time_point now);
  void Advance(Connection& c, Clock::time_point now);
  // The request's status so far: 0 while more is to come, 200 when it is whole, else the refusal.
  int Examine(Connection& c, std::string& why) const;
  void Dispatch(Connection& c, Clock::time_point now);
  void Serve(Connection& c);
  void Refuse(Connection& c, int status, const std::string& message, Clock::time_point now);
  void Flush(Connection& c);
  void Linger(Connection& c, short events);
  void Close(Connection& c);
  void Wake();

  WebGame& game_;
  std::string webRoot_;
  WebServerLimits limits_;
  int port_ = -1;
  HttpServer http_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> open_{0};
  int wake_ = -1;

  std::mutex inboxMutex_;
  std::vector<Connection> inbox_;  // accepted, or back from a worker for their next request

  Workers page_;
  Workers commands_;
  Workers streams_;
  std::thread reception_;
};

WebServer::Impl::Impl(WebGame& game, std::string webRoot, WebServerLimits limits)
    : game_(game),
      webRoot_(std::move(webRoot)),
      limits_(limits),
      wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      page_(kPageWorkers, [this](Connection& c) { Serve(c); }),
      commands_(kCommandWorkers, [this](Connection& c) { Serve(c); }),
      streams_(kStreamWorkers, [this](Connection& c) { Serve(c); }) {
  http_.new_task_queue = [] { return new HandOver(); };
  http_.accepted = [this](int fd) { Accepted(fd); };
  http_.set_payload_max_length(kMaxBody);
  http_.set_keep_alive_max_count(kRequestsPerConnection);
  http_.set_keep_alive_timeout(
      std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(limits_.idle).count()));
  http_.set_default_headers(DefaultHeaders());
  Routes();
}

WebServer::Impl::~Impl() {
  Stop();
  if (wake_ >= 0) ::close(wake_);
}

void WebServer::Impl::Routes() {
  HttpServer& s = http_;
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    const std::string why = ForeignRequest(req, port_);
    if (why.empty()) return httplib::Server::HandlerResponse::Unhandled;
    Answer(res, 403, why);
    return httplib::Server::HandlerResponse::Handled;
  });

  auto file = [this](const std::string& name, const char* type) {
    return [this, name, type](const httplib::Request&, httplib::Response& res) {
      std::string body;
      if (!ReadFileInside(webRoot_, fs::path(webRoot_) / name, body))
        return Answer(res, 404, "no " + name + " in the web folder (run scripts/setup.sh)");
      res.set_content(body, type);
    };
  };
  s.Get("/", file("index.html", "text/html; charset=utf-8"));
  s.Get("/index.html", file("index.html", "text/html; charset=utf-8"));
  s.Get("/player.js", file("player.js", "text/javascript; charset=utf-8"));
  s.Get("/player.css", file("player.css", "text/css; charset=utf-8"));
  // The page's own modules, by plain file name only.
  s.Get(R"(/src/([a-z][a-z0-9_-]*\.js))", [file](const httplib::Request& req, httplib::Response& res) {
    file("src/" + std::string(req.matches[1]), "text/javascript; charset=utf-8")(req, res);
  });
  // three.js's module files, by plain file name only: nothing else of node_modules is reachable.
  s.Get(R"(/vendor/three/([a-z0-9_.-]+\.js))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    const fs::path modules = fs::path(webRoot_) / "node_modules";
    std::string body;
    if (name.find("..") != std::string::npos || !ReadFileInside(modules, modules / "three" / "build" / name, body))
      return Answer(res, 404, "no three.js file " + name + " (run scripts/setup.sh to install web/node_modules)");
    res.set_content(body, "text/javascript; charset=utf-8");
  });

  s.Get("/api/events", [this](const httplib::Request&, httplib::Response& res) {
    const std::optional<std::string> tab = game_.Connect();
    if (!tab) return Answer(res, 503, "too many tabs are open on this game");
    res.set_header("X-Accel-Buffering", "no");
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, id = *tab](std::size_t, httplib::DataSink& sink) {
          const std::optional<std::string> chunk = game_.NextMessage(id, kStreamWait);
          if (!chunk) return false;
          // A comment line keeps an idle stream open and finds a closed tab.
          const std::string& data = chunk->empty() ? std::string(": idle\n\n") : *chunk;
          return sink.is_writable() && sink.write(data.data(), data.size());
        },
        [this, id = *tab](bool) { game_.Disconnect(id); });
  });

  // "Download this session": the session recorded so far, as a file.
  s.Get("/api/session", [this](const httplib::Request&, httplib::Response& res) {
    const std::optional<std::string> session = game_.SessionSnapshot();
    if (!session) return Answer(res, 404, "this game is not recorded (start lifegame serve with --record DIR)");
    res.set_header("Content-Disposition", "attachment; filename=\"session.jsonl\"");
    res.set_content(*session, "application/x-ndjson");
  });

  s.Post("/api/command", [this](const httplib::Request& req, httplib::Response& res) {
    if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0)
      return Answer(res, 415, "a command is sent as application/json");
    const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_discarded()) return Answer(res, 400, "the command is not valid JSON");
    const CommandResult r = game_.Command(body);
    Answer(res, r.status, r.message);
  });
}

int WebServer::Impl::Bind(int port) {
  if (port == 0) {
    port_ = http_.bind_to_any_port("127.0.0.1");
  } else {
    port_ = http_.bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (port_ > 0) http_.Backlog(SOMAXCONN);
  return port_;
}

void WebServer::Impl::Listen() {
  if (stopping_ || wake_ < 0) return;
  page_.Start();
  commands_.Start();
  streams_.Start();
  reception_ = std::thread([this] { Receive(); });
  http_.listen_after_bind();
  // Also when the listening socket failed: everything ends as on Stop.
  Stop();
  reception_.join();
  for (Workers* w : {&page_, &commands_, &streams_})
    for (Connection& c : w->Shutdown()) Close(c);
  // Handed over while the reception ended.
  std::lock_guard<std::mutex> lock(inboxMutex_);
  for (Connection& c : inbox_) Close(c);
  inbox_.clear();
}

void WebServer::Impl::Stop() {
  stopping_ = true;
  http_.CloseListener();
  // Workers notice it within a step of their wait (a write to a tab that reads nothing, a stream
  // waiting for the game).
  Wake();
}

void WebServer::Impl::Wake() {
  const std::uint64_t one = 1;
  // A failed write leaves the counter set: the reception wakes anyway.
  if (wake_ >= 0 && ::write(wake_, &one, sizeof one) < 0) {
  }
}

void WebServer::Impl::Accepted(int fd) {
  if (stopping_ || open_ >= kMaxConnections) {
    // Answered at once, not left waiting; what the client sent so far is read first, or closing
    // would reset the connection before the answer is read.
    const std::string answer = RefusalAnswer(503,
                                             stopping_ ? "the server is stopping" : "too many connections are open");
    char buf[16 * 1024];
    for (int i = 0; i < 4 && ::recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0; ++i) {
    }
    if (::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT) > 0) ::shutdown(fd, SHUT_WR);
    ::close(fd);
    return;
  }
  ++open_;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  const int on = 1;
  // Frames go out as they are written.
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  Connection c;
  c.fd = fd;
  c.deadline = Clock::now() + limits_.idle;
  {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    inbox_.push_back(std::move(c));
  }
  Wake();
}

void WebServer::Impl::Close(Connection& c) {
  if (c.fd < 0) return;
  ::close(c.fd);
  c.fd = -1;
  --open_;
}

// The reception: one thread reads every connection's request, whole, before a worker answers it.
void WebServer::Impl::Receive() {
  std::vector<Connection> conns;
  std::vector<pollfd> fds;
  auto forget = [&] {
    conns.erase(std::remove_if(conns.begin(), conns.end(), [](const Connection& c) { return c.fd < 0; }), conns.end());
  };
  while (!stopping_) {
    Clock::time_point now = Clock::now();
    {
      std::lock_guard<std::mutex> lock(inboxMutex_);
      for (Connection& c : inbox_) {
        conns.push_back(std::move(c));
        // A connection back from a worker may hold its next request already.
        if (!conns.back().in.empty()) Advance(conns.back(), now);
      }
      inbox_.clear();
    }
    forget();

    fds.assign(1, pollfd{wake_, POLLIN, 0});
    Clock::time_point next = now + std::chrono::seconds(1);
    for (const Connection& c : conns) {
      fds.push_back(pollfd{c.fd, static_cast<short>(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
      next = std::min(next, c.deadline);
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    if (::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(wait, 0))) < 0 && errno != EINTR) break;
    if (stopping_) break;
    std::uint64_t drained = 0;
    if ((fds[0].revents & POLLIN) && ::read(wake_, &drained, sizeof drained) < 0) {
    }

    now = Clock::now();
    for (std::size_t i = 0; i < conns.size(); ++i) {
      Connection& c = conns[i];
      const short events = fds[i + 1].revents;
      if (c.closing) {
        Linger(c, events);
      } else if (events & (POLLIN | POLLHUP | POLLERR)) {
        Read(c, now);
      }
      if (c.fd < 0 || now < c.deadline) continue;
      // Out of time, however many bytes it sent: a request that began is answered, an idle
      // connection just closed.
      if (!c.closing && c.started)
        Refuse(c, 408, "the request did not arrive in time", now);
      else
        Close(c);
    }
    forget();
  }
  for (Connection& c : conns) Close(c);
}

void WebServer::Impl::Read(Connection& c, Clock::time_point now) {
  char buf[16 * 1024];
  const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (n <= 0) return Close(c);
  if (!c.started) {
    c.started = true;
    c.deadline = now + limits_.request;
  }
  c.in.append(buf, static_cast<std::size_t>(n));
  Advance(c, now);
}

void WebServer::Impl::Advance(Connection& c, Clock::time_point now) {
  std::string why;
  const int status = Examine(c, why);
  if (status == 200) return Dispatch(c, now);
  if (status != 0) Refuse(c, status, why, now);
}

int WebServer::Impl::Examine(Connection& c, std::string& why) const {
  if (c.headEnd == 0) {
    const std::size_t limit = std::min(c.in.size(), kMaxHead);
    for (std::size_t i = c.scanned; i < limit && c.headEnd == 0; ++i) {
      if (c.in[i] != '\n') continue;
      ++c.lines;
      if (i >= 3 && c.in.compare(i - 3, 4, "\r\n\r\n") == 0) c.headEnd = i + 1;
    }
    c.scanned = c.headEnd ? c.headEnd : limit;
    // Besides the headers: the request line and the empty line that ends the head.
    if (c.lines > kMaxHeaders + 2) {
      why = "a request has at most " + std::to_string(kMaxHeaders) + " headers";
      return 431;
    }
    if (c.headEnd == 0) {
      if (c.in.size() < kMaxHead) return 0;
      why = "a request's head is at most " + std::to_string(kMaxHead / 1024) + " KiB";
      return 431;
    }
    // The parts the reception needs; cpp-httplib reads the whole head again.
    std::string_view head(c.in.data(), c.headEnd - 2);
    const std::size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::size_t sp = requestLine.find(' ');
    const std::string_view method = requestLine.substr(0, sp);
    const std::string_view target = sp == std::string_view::npos ? std::string_view() : requestLine.substr(sp + 1);
    c.route = RouteOf(method, target.substr(0, target.find(' ')));
    std::size_t bodyLength = 0;
    bool hasLength = false;
    for (std::size_t at = lineEnd; at != std::string_view::npos && at + 2 < head.size();) {
      const std::size_t next = head.find("\r\n", at + 2);
      const std::string_view line = head.substr(at + 2, next == std::string_view::npos ? std::string_view::npos
                                                                                       : next - at - 2);
      at = next;
      const std::size_t colon = line.find(':');
      if (colon == std::string_view::npos) continue;
      std::string name(line.substr(0, colon));
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
      if (name == "transfer-encoding") {
        why = "a request body is sent with its Content-Length";
        return 411;
      }
      if (name != "content-length") continue;
      std::size_t n = 0;
      if (value.empty() || value.size() > 9 ||
          !std::all_of(value.begin(), value.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        why = "the Content-Length is not a number";
        return 400;
      }
      for (char ch : value) n = n * 10 + static_cast<std::size_t>(ch - '0');
      if (hasLength && n != bodyLength) {
        why = "the request has two Content-Lengths";
        return 400;
      }
      hasLength = true;
      bodyLength = n;
    }
    if (bodyLength > kMaxBody) {
      why = "a request body is at most " + std::to_string(kMaxBody / 1024) + " KiB";
      return 413;
    }
    c.requestLength = c.headEnd + bodyLength;
  }
  return c.in.size() >= c.requestLength ? 200 : 0;
}

void WebServer::Impl::Dispatch(Connection& c, Clock::time_point now) {
  const Route route = c.route;
  Workers& workers = route == Route::Events ? streams_ : route == Route::Command ? commands_ : page_;
  // A stream holds its worker while the tab is open: one beyond them is answered now, not queued.
  if (workers.Post(c, route == Route::Events)) return;
  Refuse(c, 503, route == Route::Events ? "too many tabs are open on this game" : "the server is stopping", now);
}

void WebServer::Impl::Serve(Connection& c) {
  if (stopping_) return Close(c);
  const bool last = ++c.served >= kRequestsPerConnection || c.route == Route::Events;
  bool closed = false;
  bool ok = false;
  {
    ConnectionStream stream(c, limits_.write, stopping_);
    ok = http_.Serve(stream, last, closed);
  }
  if (!ok || closed || last || stopping_) return Close(c);
  c.in.erase(0, c.requestLength);
  c.NextRequest();
  c.started = !c.in.empty();
  c.deadline = Clock::now() + (c.started ? limits_.request : limits_.idle);
  {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    inbox_.push_back(std::move(c));
  }
  Wake();
}

void WebServer::Impl::Refuse(Connection& c, int status, const std::string& message, Clock::time_point now) {
  c.closing = true;
  c.in.clear();
  c.out = RefusalAnswer(status, message);
  c.deadline = now + kLinger;
  Flush(c);
}

void WebServer::Impl::Flush(Connection& c) {
  if (c.out.empty()) return;
  const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (n < 0) return Close(c);
  c.out.erase(0, static_cast<std::size_t>(n));
  if (c.out.empty()) ::shutdown(c.fd, SHUT_WR);
}

void WebServer::Impl::Linger(Connection& c, short events) {
  if (events & POLLOUT) Flush(c);
  if (c.fd < 0 || !(events & (POLLIN | POLLHUP | POLLERR))) return;
  char buf[16 * 1024];
  const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) Close(c);
}

WebServer::WebServer(WebGame& game, std::string webRoot, WebServerLimits limits)
    : impl_(std::make_unique<Impl>(game, std::move(webRoot), limits)) {}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// complete type to delete it.
WebServer::~WebServer() = default;

int WebServer::Bind(int port) { return impl_->Bind(port); }

void WebServer::Listen() { impl_->Listen(); }

void WebServer::Stop() { impl_->Stop(); }

}  // namespace web
