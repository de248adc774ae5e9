#include "app/simulate/Simulate.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <thread>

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
  if (std::sscanf(text.c_str(), "%d/%d%c", &s.k, &s.n, &tail) != 2 || s.n < 1 || s.k < 1 || s.k > s.n) return std::nullopt;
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

fs::path SummaryFile(const fs::path& out, const std::string& variant, int player) {
  return out / "players" / variant / (std::to_string(player) + ".json");
}

// The summaries of a folder, per variant in the manifest's order.
std::vector<VariantPlayers> ReadSummaries(const fs::path& out, const json& manifest, std::string& error) {
  std::vector<VariantPlayers> vs;
  for (const json& v : manifest["variants"]) {
    VariantPlayers vp;
    vp.name = v["name"].get<std::string>();
    const fs::path dir = out / "players" / vp.name;
    std::map<int, json> byPlayer;
    if (fs::is_directory(dir))
      for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        json p = json::parse(ReadText(e.path()), nullptr, false);
        if (!p.is_object() || !p.contains("player")) {
          error = e.path().string() + ": not a player's figures";
          return {};
        }
        const int player = p["player"].get<int>();
        byPlayer[player] = std::move(p);
      }
    for (auto& [i, p] : byPlayer) vp.players.push_back(std::move(p));
    vs.push_back(std::move(vp));
  }
  return vs;
}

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

int WriteReport(const fs::path& out, const json& manifest, const std::vector<VariantPlayers>& vs, int playedNow) {
  ReportHeader h;
  h.program = ProgramIdentity();
  h.population = fs::path(manifest["population"].get<std::string>()).filename().string();
  h.players = manifest["players"].get<int>();
  h.maxLevels = manifest["levels"].get<int>();
  h.seed = manifest["seed"].get<std::uint64_t>();
  const json report = BuildReport(h, vs, [&](int player, const std::string& v) { return ReplayCommand(manifest, player, v); });
  if (!WriteWhole(out / "report.json", report.dump(2) + "\n") || !WriteWhole(out / "report.html", ReportHtml(report))) {
    std::cerr << "lifegame simulate: cannot write the report in " << out.string() << "\n";
    return 1;
  }
  int played = 0, faulted = 0;
  for (const VariantPlayers& v : vs)
    for (const json& p : v.players) (p.contains("fault") ? faulted : played) += 1;
  std::printf("%d player lives played, %d faulted%s; report: %s, %s\n", played, faulted,
              playedNow >= 0 ? (" (" + std::to_string(playedNow) + " in this run)").c_str() : "", (out / "report.json").c_str(),
              (out / "report.html").c_str());
  for (const json& f : report["faults"])
    std::printf("player %d (%s, seed %s) faulted: %s\n  replay: %s\n", f["player"].get<int>(),
                f["variant"].get<std::string>().c_str(), f["seed"].dump().c_str(), f["fault"].get<std::string>().c_str(),
                f["replay"].get<std::string>().c_str());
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
    return Refuse("--player must be from 0 to " + std::to_string(rq.players - 1) + ", got " + std::to_string(*rq.player));
  Shard shard;
  if (!rq.shard.empty()) {
    const auto s = ParseShard(rq.shard);
    if (!s) return Refuse("--shard must be K/N with 1 <= K <= N, got '" + rq.shard + "'");
    shard = *s;
  }
  if (!fs::is_directory(rq.content)) return Refuse("no content folder at " + rq.content);
  std::vector<std::string> countries = RevenueCountries((fs::path(rq.content) / "settings" / "ad_revenue.json").string());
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
    if (var.name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") != std::string::npos)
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
  for (const Variant& v : variants) vlist.push_back({{"name", v.name}, {"dir", v.dir.empty() ? "" : fs::absolute(v.dir).string()}});
  manifest["variants"] = vlist;
  if (rq.player) manifest["player"] = *rq.player;

  const fs::path manifestFile = out / kManifest;
  if (fs::exists(manifestFile)) {
    const json was = json::parse(ReadText(manifestFile), nullptr, false);
    if (!rq.resume)
      return Refuse(out.string() + " holds a simulation already: --resume goes on with it, or choose another --out");
    if (!was.is_object() || !SameSimulation(was, manifest) || was["shard"] != manifest["shard"] ||
        was.value("player", -1) != manifest.value("player", -1))
      return Refuse(manifestFile.string() + ": a different simulation (population, players, levels, seed, shard or variants); "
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
        for (std::string line; std::getline(in, line);)
          if (line.find(": ok") == std::string::npos) faults += "\n  " + line;
        return Refuse("--variant " + v.name + "=" + v.dir + ": the content does not check:" + faults);
      }
    }
    try {
      ReadRemoteConfig(v.dir);  // the variant's own file, by its own name (the check knows no such file)
    } catch (const HostError& e) {
      return Refuse("--variant " + v.name + "=" + v.dir + ": " + e.what());
    }
  }

  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec || !WriteWhole(manifestFile, manifest.dump(2) + "\n")) {
    std::cerr << "lifegame simulate: cannot write " << manifestFile.string() << "\n";
    return 1;
  }
  // The players still to play.
  struct Task {
    const Variant* variant;
    int player;
  };
  std::vector<Task> tasks;
  int already = 0;
  for (int i = 0; i < rq.players; ++i) {
    if (rq.player ? i != *rq.player : i % shard.n != shard.k - 1) continue;
    for (const Variant& v : variants) {
      // A player whose process died (killed, out of memory) is played again; a life that faulted is not.
      const fs::path file = SummaryFile(out, v.name, i);
      const json done = fs::exists(file) ? json::parse(ReadText(file), nullptr, false) : json();
      if (done.is_object() && !done.value("died", false)) {
        ++already;
        continue;
      }
      tasks.push_back({&v, i});
    }
  }
  for (const Variant& v : variants) fs::create_directories(out / "players" / v.name);
  const int jobs = rq.jobs > 0 ? rq.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const int total = already + static_cast<int>(tasks.size());
  Progress bar(total, !rq.quiet && isatty(STDERR_FILENO));
  std::map<pid_t, Task> running;
  std::size_t next = 0;
  int done = already, faulted = 0;
  bar.Draw(done, faulted);
  std::fflush(stdout);
  std::fflush(stderr);
  while (next < tasks.size() || !running.empty()) {
    while (next < tasks.size() && static_cast<int>(running.size()) < jobs) {
      const Task t = tasks[next++];
      const PlayerDraw draw = DrawPlayer(pop, rq.seed, t.player, rq.levels);
      const fs::path work = out / "work" / t.variant->name / std::to_string(t.player);
      const pid_t pid = fork();
      if (pid < 0) {
        std::cerr << "lifegame simulate: cannot start a worker process: " << std::strerror(errno) << "\n";
        return 1;
      }
      if (pid == 0) {
        // The worker: one life, then its figures, written whole.
        int code = 0;
        try {
          std::error_code ignored;
          fs::remove_all(work, ignored);  // what a killed run left of this player starts afresh
          fs::create_directories(work);
          const json summary = PlayPlayer(draw, t.variant->content, work.string());
          if (!summary.contains("fault")) fs::remove_all(work, ignored);
          code = WriteWhole(SummaryFile(out, t.variant->name, t.player), summary.dump() + "\n") ? 0 : 3;
        } catch (const std::exception& e) {
          std::fprintf(stderr, "%s\n", e.what());
          code = 3;
        }
        _exit(code);
      }
      running.emplace(pid, t);
    }
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) break;
    const auto it = running.find(pid);
    if (it == running.end()) continue;
    const Task t = it->second;
    running.erase(it);
    const fs::path file = SummaryFile(out, t.variant->name, t.player);
    // A worker that died (a crash, a kill) leaves no figures: the player is a fault with its seed.
    if (!fs::exists(file)) {
      const PlayerDraw draw = DrawPlayer(pop, rq.seed, t.player, rq.levels);
      json f;
      f["player"] = t.player;
      f["seed"] = draw.seed;
      f["segment"] = draw.segment;
      f["country"] = draw.country;
      f["died"] = true;
      f["fault"] = WIFSIGNALED(status) ? "the player's process ended on signal " + std::to_string(WTERMSIG(status)) + " (" +
                                             strsignal(WTERMSIG(status)) + ")"
                                       : "the player's process ended with status " + std::to_string(WEXITSTATUS(status)) +
                                             " and no figures";
      WriteWhole(file, f.dump() + "\n");
    }
    const json s = json::parse(ReadText(file), nullptr, false);
    faulted += s.is_object() && s.contains("fault");
    ++done;
    bar.Draw(done, faulted);
  }
  bar.Clear();
  std::error_code ignored;
  for (const Variant& v : variants) fs::remove(out / "work" / v.name, ignored);  // only when empty: a fault's files stay
  fs::remove(out / "work", ignored);
  std::string error;
  const auto vs = ReadSummaries(out, manifest, error);
  if (!error.empty()) {
    std::cerr << "lifegame simulate: " << error << "\n";
    return 1;
  }
  return WriteReport(out, manifest, vs, static_cast<int>(tasks.size()));
}

int RunSimulateMerge(const std::vector<std::string>& dirs, const std::string& outDir) {
  if (dirs.empty()) return Refuse("merge needs the shard folders");
  for (const std::string& d : dirs) {
    std::error_code ec;
    if (fs::equivalent(d, outDir, ec)) return Refuse("merge: --out " + outDir + " is one of the shard folders");
  }
  json first;
  std::vector<VariantPlayers> merged;
  std::set<std::pair<std::string, int>> seen;
  for (const std::string& d : dirs) {
    const fs::path file = fs::path(d) / kManifest;
    if (!fs::exists(file)) return Refuse(d + ": no " + kManifest + " (not a simulate output folder)");
    const json m = json::parse(ReadText(file), nullptr, false);
    if (!m.is_object() || !m.contains("variants")) return Refuse(file.string() + ": not a simulation's manifest");
    if (first.is_null()) {
      first = m;
      for (const json& v : m["variants"]) merged.push_back({v["name"].get<std::string>(), {}});
    } else if (!SameSimulation(first, m)) {
      return Refuse(file.string() + ": a different simulation from " + dirs[0] + " (population, players, levels, seed or variants)");
    }
    std::string error;
    auto vs = ReadSummaries(d, m, error);
    if (!error.empty()) return Refuse(error);
    for (std::size_t i = 0; i < vs.size(); ++i)
      for (json& p : vs[i].players) {
        const int player = p["player"].get<int>();
        if (!seen.insert({vs[i].name, player}).second) continue;  // a player two shards both hold: the same life
        merged[i].players.push_back(std::move(p));
      }
  }
  for (VariantPlayers& v : merged)
    std::sort(v.players.begin(), v.players.end(),
              [](const json& a, const json& b) { return a["player"].get<int>() < b["player"].get<int>(); });
  const int players = first["players"].get<int>();
  for (const VariantPlayers& v : merged)
    if (static_cast<int>(v.players.size()) < players)
      std::cerr << "lifegame simulate merge: " << players - static_cast<int>(v.players.size()) << " of " << players
                << " players of '" << v.name << "' are in no shard folder yet; the report holds the others\n";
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
