#include "AutoplayCommand.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>

#include "CheckCommand.h"
#include "app/host/GameHost.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentError.h"
#include "platform/text/PrintableText.h"

namespace app {
namespace {

int BadArgument(const std::string& message) {
  std::cerr << "lifegame autoplay: " << message << "\n";
  return 2;
}

// The progress bar: one line on standard error, redrawn in place, only on a terminal.
class ProgressBar {
 public:
  explicit ProgressBar(bool shown) : shown_(shown) {}
  ~ProgressBar() { Clear(); }
  void Draw(const AutoplayProgress& p) {
    if (!shown_) return;
    constexpr int kWidth = 24;
    const int wanted = p.levelsWanted > 0 ? p.levelsWanted : 1;
    const int filled = std::min(kWidth, p.levelsCounted * kWidth / wanted);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kWidth - filled), '.');
    std::fprintf(stderr, "\r\033[K[%s] %d/%d levels  %s  %.0f s of game time", bar.c_str(), p.levelsCounted, p.levelsWanted,
                 p.scene.c_str(), p.gameSeconds);
    std::fflush(stderr);
    drawn_ = true;
  }
  void Clear() {
    if (!drawn_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    drawn_ = false;
  }

 private:
  bool shown_;
  bool drawn_ = false;
};

// The faults `lifegame check` finds in the content, without its "ok" lines and its summary.
std::vector<std::string> ContentFaults(const std::string& contentRoot) {
  std::ostringstream out;
  if (RunCheck(contentRoot, out) == 0) return {};
  std::vector<std::string> faults;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    const std::size_t ok = line.rfind(": ok");
    const bool fine = ok != std::string::npos && (ok + 4 == line.size() || line.compare(ok + 4, 2, " (") == 0);
    if (!fine && line.rfind("checked ", 0) != 0) faults.push_back(line);
  }
  if (faults.empty()) faults.push_back(contentRoot + ": the content check failed");
  return faults;
}

void PrintHeader() {
  std::printf("%6s %4s  %-22s %-6s %-5s %7s %5s %4s %8s\n", "level", "slot", "scene", "aim", "end", "coins", "gift", "ads",
              "game s");
}

void PrintRow(const LevelRow& r) {
  std::printf("%6d %4d  %-22s %-6s %-5s %7d %5.2f %4d %8.1f\n", r.playerLevel, r.slot, r.scene.c_str(), r.aim.c_str(),
              r.outcome.c_str(), r.coins, r.fill, r.adsShown, r.gameSeconds);
  std::fflush(stdout);
}

void PrintSummary(const AutoplayReport& r, const AutoplayOptions& o) {
  std::printf("%d level%s counted (player level %d -> %d), %d level scene%s played, coins %d -> %d, %d ad%s shown\n",
              r.levelsCounted, r.levelsCounted == 1 ? "" : "s", r.playerLevelStart, r.playerLevelEnd, r.scenesPlayed,
              r.scenesPlayed == 1 ? "" : "s", r.coinsStart, r.coinsEnd, r.adsShown, r.adsShown == 1 ? "" : "s");
  std::printf("%.0f s of game time in %lld frames, %.2f s of wall time (%.0f game seconds per second)\n", r.gameSeconds,
              static_cast<long long>(r.frames), r.wallSeconds, r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0.0);
  if (!r.stopped.empty()) std::printf("stopped early: %s\n", r.stopped.c_str());
  std::printf("files: %s/{analytics.jsonl,log.txt,report.json}\n", o.outputFolder.c_str());
}

}  // namespace

int RunAutoplay(const AutoplayRequest& request) {
  AutoplayOptions o = request.options;
  o.keepRows = false;  // each row is printed as it comes and kept in report.json
  if (o.levels < 1) return BadArgument("--levels must be at least 1, got " + std::to_string(o.levels));
  if (!(o.fillRate >= 0.0 && o.fillRate <= 1.0)) return BadArgument("--fill-rate must be from 0 to 1, got " + std::to_string(o.fillRate));
  if (!(o.offerChance >= 0.0 && o.offerChance <= 1.0))
    return BadArgument("--offer-chance must be from 0 to 1, got " + std::to_string(o.offerChance));
  if (!IsCountryCode(o.country))
    return BadArgument("--country must be a two-letter country code such as US, got '" + o.country + "'");
  if (request.aim == "win") {
    o.aim = bot::Aim::Win;
  } else if (request.aim == "lose") {
    o.aim = bot::Aim::Lose;
  } else {
    return BadArgument("--aim must be win or lose, got '" + request.aim + "'");
  }
  if (o.saveDir.empty()) return BadArgument("--save needs a folder");
  if (o.outputFolder.empty()) return BadArgument("--out needs a folder");
  if (o.only) {
    try {
      bool known = false;
      std::string names;
      for (const auto& e : engine::content::BuildList::Read(o.contentRoot)) {
        if (e.isHole()) continue;
        known = known || e.name == *o.only;
        names += (names.empty() ? "" : ", ") + e.name;
      }
      if (!known) return BadArgument("--only: no scene '" + *o.only + "' in the build list (scenes: " + names + ")");
    } catch (const engine::content::ContentError& e) {
      std::cerr << "lifegame autoplay: " << e.what() << "\n";
      return 1;
    }
  }

  // Content that does not check would end the run somewhere in its middle, or worse let it play on
  // wrongly: the run does not start on it.
  if (const std::vector<std::string> faults = ContentFaults(o.contentRoot); !faults.empty()) {
    std::cerr << "lifegame autoplay: the content does not check: " << faults.front();
    if (faults.size() > 1) std::cerr << " (and " << faults.size() - 1 << " more)";
    std::cerr << "; lifegame check " << engine::PrintableText(o.contentRoot) << " lists every fault\n";
    return 1;
  }

  const bool table = !request.quiet;
  ProgressBar bar(!request.quiet && isatty(STDERR_FILENO));
  AutoplayReport report;
  try {
    Autoplay run(o);
    bool headed = false;
    report = run.Run(
        [&](const LevelRow& row) {
          if (!table) return;
          bar.Clear();
          if (!headed) PrintHeader();
          headed = true;
          PrintRow(row);
        },
        [&](const AutoplayProgress& p) { bar.Draw(p); });
  } catch (const HostError& e) {
    bar.Clear();
    std::cerr << "lifegame autoplay: " << e.what() << "\n";
    return 1;
  }
  bar.Clear();
  PrintSummary(report, o);
  if (!report.ok()) std::cerr << "lifegame autoplay: " << report.fault << "\n";
  return report.ExitCode();
}

}  // namespace app
