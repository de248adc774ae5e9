#include "app/simulate/Simulate.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>
#include <type_traits>

#include "app/autoplay/ProgressLine.h"
#include "app/buildinfo/BuildInfo.h"
#include "app/host/GameHost.h"
#include "app/simulate/PlayerLife.h"
#include "app/simulate/Population.h"
#include "app/simulate/Report.h"

namespace app {
namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using namespace sim;

namespace {

constexpr const char* kManifest = "simulation.json";

int Refuse(const std::string& message) {
  std::cerr << "lifegame simulate: " << message << "\n";
  return 2;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Written whole or not at all: a killed simulate leaves no half a file.
bool WriteWhole(const fs::path& file, const std::string& text) {
  const fs::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  return !ec;
}

// FNV-1a of the population file, so that shards and a resumed run know they play the same people.
std::string Fingerprint(const std::string& text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

struct Variant {
  std::string name;
  std::string dir;      // as given ("" for the base)
  std::string content;  // the content folder its players play
};

struct Shard {
  int k = 1, n = 1;
};

std::optional<Shard> ParseShard(const std::string& text) {
  Shard s;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d/%d%c", &s.k, &s.n, &tail) != 2 || s.n < 1 || s.k < 1 || s.k > s.n)
    return std::nullopt;
  return s;
}

// Runs `fn` in a child process with its standard output caught; returns its exit code.
int InChild(const std::function<int()>& fn, std::string& output) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return -1;
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(pipefd[0]);
    dup2(pipefd[1], STDOUT_FILENO);
    dup2(pipefd[1], STDERR_FILENO);
    int code = 1;
    try {
      code = fn();
    } catch (const std::exception& e) {
      std::printf("%s\n", e.what());
    }
    std::fflush(stdout);
    _exit(code);
  }
  close(pipefd[1]);
  char buf[4096];
  for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) output.append(buf, static_cast<std::size_t>(n));
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The base content with the variant's files laid over it.
void LayOver(const fs::path& base, const fs::path& over, const fs::path& into) {
  std::error_code ec;
  fs::remove_all(into, ec);
  fs::create_directories(into);
  fs::copy(base, into, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy(over, into, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Players done, their rate and the time left, on a terminal.
class Progress {
 public:
  Progress(int total, bool shown) : total_(total), line_(shown), start_(std::chrono::steady_clock::now()) {}
  void Draw(int done, int faulted) {
    if (!line_.shown()) return;
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double rate = secs > 0 ? done / secs : 0.0;
    const double left = rate > 0 ? (total_ - done) / rate : 0.0;
    char text[160];
    std::snprintf(text, sizeof text, "%d/%d players  %.1f players/s  %.0f s left", done, total_, rate, left);
    line_.Draw(done, total_, text + (faulted ? "  " + std::to_string(faulted) + " faulted" : std::string()));
  }
  void Clear() { line_.Clear(); }

 private:
  int total_;
  ProgressLine line_;
  std::chrono::steady_clock::time_point start_;
};

// A player to play, in one variant. The player's draw is made again where it is needed, so that the
// parent holds a few numbers per task.
struct Task {
  std::size_t variant = 0;
  int player = 0;
  int levels = 0;  // the levels the player's draw will play: the longest lives are played first
};

// The folder of the lives being played: their saves and each session's files. Nothing in it needs
// to outlast the run, as every life is played from a fresh save: a life cut short (a killed worker
// or run) is played again from nothing, and its save was of no more use. So it lies in memory
// (/dev/shm) where there is one, where a save's syncs to the disk cost nothing: with every core
// playing, those syncs queued on the one disk. The folder is named after the output folder, so that
// a run resumed after a kill clears what the killed one left.
class Scratch {
 public:
  explicit Scratch(const fs::path& out) {
    std::error_code ec;
    fs::path base = "/dev/shm";
    if (access(base.c_str(), W_OK | X_OK) != 0) base = fs::temp_directory_path(ec);
    path_ = base / ("lifegame-simulate-" + Fingerprint(fs::absolute(out, ec).string()));
    fs::remove_all(path_, ec);
    ok_ = fs::create_directories(path_, ec) && !ec;
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  bool ok() const { return ok_; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool ok_ = false;
};

// All `size` bytes through `io` (read or write), across short counts and interruptions; false at an
// error or the pipe's end.
template <typename Void>
bool Whole(ssize_t (*io)(int, Void*, std::size_t), int fd, Void* data, std::size_t size) {
  auto* p = static_cast<std::conditional_t<std::is_const_v<Void>, const char, char>*>(data);
  while (size > 0) {
    const ssize_t n = io(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}
bool ReadFull(int fd, void* data, std::size_t size) { return Whole(&::read, fd, data, size); }
bool WriteFull(int fd, const void* data, std::size_t size) { return Whole(&::write, fd, data, size); }

// J long-lived worker processes, each playing one life at a time (the engine is process-wide) and
// many lives in turn, so a process and its start are paid once per worker, not once per player. A
// worker is handed a task at its start and the next one as it reports the last; one that dies is
// replaced, and the life it was playing reported as died.
class WorkerPool {
 public:
  // In the worker: plays the task and writes its figures; true when the life faulted. Throws when the
  // figures cannot be written (the worker then ends without them).
  using Play = std::function<bool(const Task&)>;
  // In the parent, per task: `status` is -1 when the worker played it, else the wait status of the
  // worker that died with it.
  using Done = std::function<void(const Task&, bool faulted, int status)>;

  WorkerPool(int jobs, const std::vector<Task>& tasks, Play play)
      : jobs_(jobs), tasks_(tasks), play_(std::move(play)) {}

  // False when no worker could be started while tasks were left.
  bool Run(const Done& done) {
    // A worker that died leaves its task pipe without a reader: writing to it must fail, not end us.
    struct sigaction ignore {
    }, was{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &was);
    workers_.assign(static_cast<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(jobs_), tasks_.size())),
                    Worker{});
    bool ok = true;
    for (Worker& w : workers_) ok = Start(w) && ok;
    while (true) {
      std::vector<pollfd> fds;
      std::vector<Worker*> whose;
      for (Worker& w : workers_)
        if (w.pid > 0) {
          fds.push_back({w.results, POLLIN, 0});
          whose.push_back(&w);
        }
      if (fds.empty()) break;
      if (poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      for (std::size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        Worker& w = *whose[i];
        std::int32_t reply[2];
        if (ReadFull(w.results, reply, sizeof reply)) {
          const int task = w.task;
          Give(w);  // the worker plays on while its figures are folded
          done(tasks_[static_cast<std::size_t>(task)], reply[1] != 0, -1);
          continue;
        }
        // The worker ended: told there was nothing more to play, or dying in a life.
        close(w.results);
        if (w.tasks >= 0) close(w.tasks);
        int status = 0;
        waitpid(w.pid, &status, 0);
        const int task = w.task;
        w = Worker{};
        if (task >= 0) {
          done(tasks_[static_cast<std::size_t>(task)], false, status);
          if (next_ < tasks_.size()) ok = Start(w) && ok;
        }
      }
    }
    sigaction(SIGPIPE, &was, nullptr);
    return ok || next_ >= tasks_.size();
  }

 private:
  struct Worker {
    pid_t pid = -1;
    int tasks = -1, results = -1;  // the parent's ends of its pipes
    int task = -1;                 // the task it plays, -1 when none
  };

  bool Start(Worker& w) {
    int in[2], back[2];
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    if (pipe2(back, O_CLOEXEC) != 0) {
      close(in[0]);
      close(in[1]);
      return false;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
      for (int fd : {in[0], in[1], back[0], back[1]}) close(fd);
      return false;
    }
    if (pid == 0) {
      // Only its own pipes: a sibling's task pipe held open here would never tell the sibling to end.
      for (const Worker& o : workers_)
        for (int fd : {o.tasks, o.results})
          if (fd >= 0) close(fd);
      close(in[1]);
      close(back[0]);
      Serve(in[0], back[1]);
    }
    close(in[0]);
    close(back[1]);
    w.pid = pid;
    w.tasks = in[1];
    w.results = back[0];
    Give(w);
    return true;
  }

  void Give(Worker& w) {
    if (next_ < tasks_.size()) {
      w.task = static_cast<int>(next_++);
      const std::int32_t t = w.task;
      WriteFull(w.tasks, &t, sizeof t);  // a worker gone by now is seen at its pipe's end
    } else {
      w.task = -1;
      close(w.tasks);  // nothing more: the worker ends
      w.tasks = -1;
    }
  }

  [[noreturn]] void Serve(int in, int back) {
    for (std::int32_t t; ReadFull(in, &t, sizeof t);) {
      std::int32_t reply[2] = {t, 0};
      try {
        reply[1] = play_(tasks_[static_cast<std::size_t>(t)]) ? 1 : 0;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::fflush(stderr);
        _exit(3);
      }
      std::fflush(stdout);
      if (!WriteFull(back, reply, sizeof reply)) _exit(3);
    }
    _exit(0);
  }

  int jobs_;
  const std::vector<Task>& tasks_;
  Play play_;
  std::vector<Worker> workers_;
  std::size_t next_ = 0;
};

fs::path SummaryFile(const fs::path& out, const std::string& variant, int player) {
  return out / "players" / variant / (std::to_string(player) + ".json");
}

// Folds a player's figures from `file` into `fold`; false (with `error`) when the file holds none.
bool FoldFile(const fs::path& file, VariantFold& fold, std::string& error) {
  const json p = json::parse(ReadText(file), nullptr, false);
  if (!p.is_object() || !p.contains("player")) {
    error = file.string() + ": not a player's figures";
    return false;
  }
  fold.Add(p);
  return true;
}

// One variant's players of this run in player order, folded as soon as all before them are done:
// whatever order the workers finish in, the sums are taken in player order, and only the figures'
// files wait on disk, not in memory.
class OrderedFold {
 public:
  OrderedFold(VariantFold& fold, fs::path dir, std::vector<int> players)
      : fold_(fold), dir_(std::move(dir)), players_(std::move(players)), done_(players_.size(), false) {}
  // Player `player`'s figures are in their file.
  void Done(int player) {
    const auto at = std::lower_bound(players_.begin(), players_.end(), player);
    done_[static_cast<std::size_t>(at - players_.begin())] = true;
    while (next_ < players_.size() && done_[next_] && error_.empty()) {
      FoldFile(dir_ / (std::to_string(players_[next_]) + ".json"), fold_, error_);
      ++next_;
    }
  }
  const std::string& error() const { return error_; }

 private:
  VariantFold& fold_;
  fs::path dir_;
  std::vector<int> players_;
  std::vector<bool> done_;
  std::size_t next_ = 0;
  std::string error_;
};

std::string ReplayCommand(const json& m, int player, const std::string& variant) {
  std::string cmd = m["program"].get<std::string>() + " simulate --population " + m["population"].get<std::string>() +
                    " --players " + std::to_string(m["players"].get<int>()) + " --levels " +
                    std::to_string(m["levels"].get<int>()) + " --seed " + m["seed"].dump() + " --content " +
                    m["content"].get<std::string>() + " --player " + std::to_string(player);
  for (const json& v : m["variants"])
    if (v["name"] == variant && !v["dir"].get<std::string>().empty())
      cmd += " --variant " + variant + "=" + v["dir"].get<std::string>();
  return cmd + " --out replay-" + std::to_string(player);
}

int WriteReport(const fs::path& out, const json& manifest, const std::vector<VariantFold>& vs, int playedNow) {
  ReportHeader h;
  h.program = ProgramIdentity();
  h.population = fs::path(manifest["population"].get<std::string>()).filename().string();
  h.players = manifest["players"].get<int>();
  h.maxLevels = manifest["levels"].get<int>();
  h.seed = manifest["seed"].get<std::uint64_t>();
  const json report = BuildReport(h, vs,
                                  [&](int player, const std::string& v) { return ReplayCommand(manifest, player, v); });
  if (!WriteWhole(out / "report.json", report.dump(2) + "\n") || !WriteWhole(out / "report.html", ReportHtml(report))) {
    std::cerr << "lifegame simulate: cannot write the report in " << out.string() << "\n";
    return 1;
  }
  int played = 0, faulted = 0;
  for (const VariantFold& v : vs) {
    played += v.played();
    faulted += v.faulted();
  }
  std::printf("%d player lives played, %d faulted%s; report: %s, %s\n", played, faulted,
              playedNow >= 0 ? (" (" + std::to_string(playedNow) + " in this run)").c_str() : "",
              (out / "report.json").c_str(), (out / "report.html").c_str());
  for (const json& f : report["faults"])
    std::printf("player %d (%s, seed %s) faulted: %s\n  replay: %s\n", f["player"].get<int>(),
                f["variant"].get<std::string>().c_str(), f["seed"].dump().c_str(),
                f["fault"].get<std::string>().c_str(), f["replay"].get<std::string>().c_str());
  return faulted ? 1 : 0;
}

// What two manifests must agree on to be the same simulation (the shard and the program aside).
bool SameSimulation(const json& a, const json& b) {
  for (const char* key : {"population_fingerprint", "players", "levels", "seed"})
    if (a[key] != b[key]) return false;
  // Variants by name: a shard on another machine finds their folders elsewhere.
  auto names = [](const json& m) {
    std::vector<std::string> n;
    for (const json& v : m["variants"]) n.push_back(v["name"].get<std::string>());
    return n;
  };
  return names(a) == names(b);
}

}  // namespace

int RunSimulate(const SimulateRequest& rq) {
  // Everything is checked before any player runs.
  if (rq.population.empty()) return Refuse("--population FILE is needed");
  if (rq.players < 1) return Refuse("--players must be at least 1, got " + std::to_string(rq.players));
  if (rq.levels < 1) return Refuse("--levels must be at least 1, got " + std::to_string(rq.levels));
  if (rq.jobs < 0) return Refuse("--jobs must be at least 1, got " + std::to_string(rq.jobs));
  if (rq.player && (*rq.player < 0 || *rq.player >= rq.players))
    return Refuse("--player must be from 0 to " + std::to_string(rq.players - 1) + ", got " +
                  std::to_string(*rq.player));
  Shard shard;
  if (!rq.shard.empty()) {
    const auto s = ParseShard(rq.shard);
    if (!s) return Refuse("--shard must be K/N with 1 <= K <= N, got '" + rq.shard + "'");
    shard = *s;
  }
  if (!fs::is_directory(rq.content)) return Refuse("no content folder at " + rq.content);
  std::vector<std::string> countries = RevenueCountries(
      (fs::path(rq.content) / "settings" / "ad_revenue.json").string());
  if (countries.empty()) countries = {"US"};
  Population pop;
  try {
    pop = LoadPopulation(rq.population, countries);
  } catch (const PopulationError& e) {
    return Refuse(e.what());
  }
  try {
    ReadRemoteConfig(rq.content);
  } catch (const HostError& e) {
    return Refuse(e.what());
  }
  const fs::path out(rq.out);
  std::vector<Variant> variants{{"base", "", fs::absolute(rq.content).string()}};
  std::set<std::string> names{"base"};
  for (const std::string& v : rq.variants) {
    const auto eq = v.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == v.size())
      return Refuse("--variant must be NAME=DIR, got '" + v + "'");
    Variant var{v.substr(0, eq), v.substr(eq + 1), ""};
    if (var.name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") !=
        std::string::npos)
      return Refuse("--variant " + v + ": a name of letters, digits, _ and - only");
    if (!names.insert(var.name).second) return Refuse("--variant " + v + ": a second variant named '" + var.name + "'");
    if (!fs::is_directory(var.dir)) return Refuse("--variant " + v + ": no folder at " + var.dir);
    // The variant's content is laid out in the output folder: not inside the folder it copies.
    const fs::path dir = fs::weakly_canonical(var.dir), in = fs::weakly_canonical(out);
    if (std::mismatch(dir.begin(), dir.end(), in.begin(), in.end()).first == dir.end())
      return Refuse("--variant " + v + ": the output folder " + rq.out + " lies in the variant's folder");
    variants.push_back(var);
  }

  json manifest;
  // A replay command works from any folder: the program by its full path when it was started by one.
  manifest["program"] = rq.program.find('/') != std::string::npos ? fs::absolute(rq.program).string() : rq.program;
  manifest["population"] = fs::absolute(rq.population).string();
  manifest["population_fingerprint"] = Fingerprint(pop.text);
  manifest["players"] = rq.players;
  manifest["levels"] = rq.levels;
  manifest["seed"] = rq.seed;
  manifest["content"] = fs::absolute(rq.content).string();
  manifest["shard"] = std::to_string(shard.k) + "/" + std::to_string(shard.n);
  json vlist = json::array();
  for (const Variant& v : variants)
    vlist.push_back({{"name", v.name}, {"dir", v.dir.empty() ? "" : fs::absolute(v.dir).string()}});
  manifest["variants"] = vlist;
  if (rq.player) manifest["player"] = *rq.player;

  const fs::path manifestFile = out / kManifest;
  if (fs::exists(manifestFile)) {
    const json was = json::parse(ReadText(manifestFile), nullptr, false);
    if (!rq.resume)
      return Refuse(out.string() + " holds a simulation already: --resume goes on with it, or choose another --out");
    if (!was.is_object() || !SameSimulation(was, manifest) || was["shard"] != manifest["shard"] ||
        was.value("player", -1) != manifest.value("player", -1))
      return Refuse(manifestFile.string() +
                    ": a different simulation (population, players, levels, seed, shard or variants); "
                    "--resume goes on only with the same");
  }
  // A variant's content: the base with the variant's files over it, checked as `lifegame check` does.
  for (Variant& v : variants) {
    if (v.dir.empty()) continue;
    v.content = fs::absolute(out / "variants" / v.name / "content").string();
    try {
      LayOver(rq.content, v.dir, v.content);
    } catch (const fs::filesystem_error& e) {
      return Refuse("--variant " + v.name + "=" + v.dir + ": " + e.what());
    }
    if (rq.check) {
      std::string lines;
      if (InChild([&] { return rq.check(v.content); }, lines) != 0) {
        std::string faults;
        std::istringstream in(lines);
        const std::string copy = v.content + "/";
        for (std::string line; std::getline(in, line);) {
          if (line.find(": ok") != std::string::npos) continue;
          // A fault of a file the variant brought names the variant's file, not its copy here.
          if (line.compare(0, copy.size(), copy) == 0) {
            const std::string file = line.substr(copy.size(), line.find(':', copy.size()) - copy.size());
            if (fs::exists(fs::path(v.dir) / file))
              line = (fs::path(v.dir) / file).string() + line.substr(copy.size() + file.size());
          }
          faults += "\n  " + line;
        }
        return Refuse("--variant " + v.name + "=" + v.dir + ": the content does not check:" + faults);
      }
    }
  }

  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec || !WriteWhole(manifestFile, manifest.dump(2) + "\n")) {
    std::cerr << "lifegame simulate: cannot write " << manifestFile.string() << "\n";
    return 1;
  }
  // The players of this run, per variant in player order, and those still to play.
  std::vector<int> mine;
  for (int i = 0; i < rq.players; ++i)
    if (rq.player ? i == *rq.player : i % shard.n == shard.k - 1) mine.push_back(i);
  std::vector<VariantFold> folds;
  for (const Variant& v : variants) folds.emplace_back(v.name, rq.levels);
  std::vector<OrderedFold> ordered;
  for (std::size_t k = 0; k < variants.size(); ++k)
    ordered.emplace_back(folds[k], out / "players" / variants[k].name, mine);
  std::vector<Task> tasks;
  int already = 0;
  for (int i : mine) {
    const PlayerDraw draw = DrawPlayer(pop, rq.seed, i, rq.levels);
    for (std::size_t k = 0; k < variants.size(); ++k) {
      // A player whose process died (killed, out of memory) is played again; a life that faulted is not.
      const fs::path file = SummaryFile(out, variants[k].name, i);
      const json done = fs::exists(file) ? json::parse(ReadText(file), nullptr, false) : json();
      if (done.is_object() && !done.value("died", false)) {
        ordered[k].Done(i);
        ++already;
        continue;
      }
      tasks.push_back({k, i, draw.levels});
    }
  }
  // The longest lives first, so that no worker is left with a long one while the others idle at the
  // end. The figures do not depend on the order (they are folded in player order).
  std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return a.levels > b.levels; });
  for (const Variant& v : variants) fs::create_directories(out / "players" / v.name);
  const Scratch scratch(out);
  if (!scratch.ok()) {
    std::cerr << "lifegame simulate: cannot make a scratch folder for the players' saves: " << std::strerror(errno)
              << "\n";
    return 1;
  }
  const int jobs = rq.jobs > 0 ? rq.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const int total = already + static_cast<int>(tasks.size());
  Progress bar(total, !rq.quiet && isatty(STDERR_FILENO));
  int done = already, faulted = 0;
  bar.Draw(done, faulted);

  const auto play = [&](const Task& t) {
    const Variant& v = variants[t.variant];
    const fs::path work = scratch.path() / v.name / std::to_string(t.player);
    std::error_code ignored;
    fs::create_directories(work);
    const json summary = PlayPlayer(DrawPlayer(pop, rq.seed, t.player, rq.levels), v.content, work.string());
    const bool fault = summary.contains("fault");
    // A faulted life's files are kept in the output folder for a look.
    if (fault) {
      const fs::path kept = out / "work" / v.name / std::to_string(t.player);
      fs::remove_all(kept, ignored);
      fs::create_directories(kept.parent_path(), ignored);
      fs::copy(work, kept, fs::copy_options::recursive, ignored);
    }
    fs::remove_all(work, ignored);
    if (!WriteWhole(SummaryFile(out, v.name, t.player), summary.dump() + "\n"))
      throw std::runtime_error("cannot write the player's figures");
    return fault;
  };
  WorkerPool pool(jobs, tasks, play);
  const bool started = pool.Run([&](const Task& t, bool lifeFaulted, int status) {
    const Variant& v = variants[t.variant];
    const fs::path file = SummaryFile(out, v.name, t.player);
    // A worker that died (a crash, a kill) leaves no figures: the player is a fault with its seed.
    if (status >= 0) {
      const PlayerDraw draw = DrawPlayer(pop, rq.seed, t.player, rq.levels);
      json f;
      f["player"] = t.player;
      f["seed"] = draw.seed;
      f["segment"] = draw.segment;
      f["country"] = draw.country;
      f["died"] = true;
      f["fault"] = WIFSIGNALED(status) ? "the player's process ended on signal " + std::to_string(WTERMSIG(status)) +
                                             " (" + strsignal(WTERMSIG(status)) + ")"
                                       : "the player's process ended with status " +
                                             std::to_string(WEXITSTATUS(status)) + " and no figures";
      WriteWhole(file, f.dump() + "\n");
      lifeFaulted = true;
      // What the life left is kept for a look, as a faulted life's is.
      std::error_code ignored;
      const fs::path kept = out / "work" / v.name / std::to_string(t.player);
      fs::remove_all(kept, ignored);
      fs::create_directories(kept.parent_path(), ignored);
      fs::copy(scratch.path() / v.name / std::to_string(t.player), kept, fs::copy_options::recursive, ignored);
    }
    faulted += lifeFaulted;
    ++done;
    ordered[t.variant].Done(t.player);
    bar.Draw(done, faulted);
  });
  bar.Clear();
  if (!started) {
    std::cerr << "lifegame simulate: cannot start a worker process: " << std::strerror(errno) << "\n";
    return 1;
  }
  std::error_code ignored;
  fs::remove(out / "work", ignored);  // only when empty: a fault's files stay
  for (const OrderedFold& o : ordered)
    if (!o.error().empty()) {
      std::cerr << "lifegame simulate: " << o.error() << "\n";
      return 1;
    }
  return WriteReport(out, manifest, folds, static_cast<int>(tasks.size()));
}

int RunSimulateMerge(const std::vector<std::string>& dirs, const std::string& outDir) {
  if (dirs.empty()) return Refuse("merge needs the shard folders");
  for (const std::string& d : dirs) {
    std::error_code ec;
    if (fs::equivalent(d, outDir, ec)) return Refuse("merge: --out " + outDir + " is one of the shard folders");
  }
  json first;
  for (const std::string& d : dirs) {
    const fs::path file = fs::path(d) / kManifest;
    if (!fs::exists(file)) return Refuse(d + ": no " + kManifest + " (not a simulate output folder)");
    const json m = json::parse(ReadText(file), nullptr, false);
    if (!m.is_object() || !m.contains("variants")) return Refuse(file.string() + ": not a simulation's manifest");
    if (first.is_null()) {
      first = m;
    } else if (!SameSimulation(first, m)) {
      return Refuse(file.string() + ": a different simulation from " + dirs[0] +
                    " (population, players, levels, seed or variants)");
    }
  }
  // Player by player, from the first folder that holds it (two shards that both hold a player hold
  // the same life).
  const int players = first["players"].get<int>();
  std::vector<VariantFold> merged;
  for (const json& v : first["variants"]) {
    VariantFold& fold = merged.emplace_back(v["name"].get<std::string>(), first["levels"].get<int>());
    for (int i = 0; i < players; ++i)
      for (const std::string& d : dirs) {
        const fs::path file = SummaryFile(d, fold.name(), i);
        if (!fs::exists(file)) continue;
        std::string error;
        if (!FoldFile(file, fold, error)) return Refuse(error);
        break;
      }
    const int missing = players - fold.played() - fold.faulted();
    if (missing > 0)
      std::cerr << "lifegame simulate merge: " << missing << " of " << players << " players of '" << fold.name()
                << "' are in no shard folder yet; the report holds the others\n";
  }
  const fs::path out(outDir);
  std::error_code ec;
  fs::create_directories(out, ec);
  json manifest = first;
  manifest["shard"] = "merged";
  if (ec || !WriteWhole(out / kManifest, manifest.dump(2) + "\n")) {
    std::cerr << "lifegame simulate merge: cannot write in " << out.string() << "\n";
    return 1;
  }
  return WriteReport(out, manifest, merged, -1);
}

}  // namespace app
