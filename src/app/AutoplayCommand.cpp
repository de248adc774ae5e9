/*
 * Runs the autoplay command from request to exit code. RunAutoplay turns the text arguments into
 * options, rejects bad ones, runs the content check, and only then builds the Autoplay run, whose
 * callbacks feed the table and the progress bar. A bad argument returns 2, faulty content or a
 * host error returns 1, and a finished run returns the report's own code. Error messages go to
 * stderr, while the table and summary go to stdout.
 */
#include "AutoplayCommand.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>

#include "CheckCommand.h"
#include "app/autoplay/ProgressLine.h"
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

// The progress bar, only on a terminal.
class ProgressBar {
 public:
  explicit ProgressBar(bool shown) : line_(shown) {}
  void Draw(const AutoplayProgress& p) {
    // A long scene name is cut to fit the buffer, since snprintf never writes past its size.
    char text[256];
    std::snprintf(text, sizeof text, "%d/%d levels  %s  %.0f s of game time", p.levelsCounted, p.levelsWanted,
                  p.scene.c_str(), p.gameSeconds);
    line_.Draw(p.levelsCounted, p.levelsWanted, text);
  }
  void Clear() { line_.Clear(); }

 private:
  ProgressLine line_;
};

// The faults `lifegame check` finds in the content, without its "ok" lines and its summary.
std::vector<std::string> ContentFaults(const std::string& contentRoot) {
  std::ostringstream out;
  // A zero result means the check passed, and an empty list tells the caller so; the captured text
  // matters only on failure.
  if (RunCheck(contentRoot, out) == 0) return {};
  std::vector<std::string> faults;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    // A line counts as passed when it ends in ": ok" or continues with a bracketed note, as in
    // "x.json: ok (3 languages)". The search runs from the right, so an earlier ": ok" inside a
    // path does not decide it.
    const std::size_t ok = line.rfind(": ok");
    const bool fine = ok != std::string::npos && (ok + 4 == line.size() || line.compare(ok + 4, 2, " (") == 0);
    if (!fine && line.rfind("checked ", 0) != 0) faults.push_back(line);
  }
  // The check failed although no line was kept. An empty list would read as a pass, so one general
  // fault stands in.
  if (faults.empty()) faults.push_back(contentRoot + ": the content check failed");
  return faults;
}

void PrintHeader() {
  std::printf("%6s %4s  %-22s %-6s %-5s %7s %5s %4s %8s\n", "level", "slot", "scene", "aim", "end", "coins", "gift",
              "ads", "game s");
}

void PrintRow(const LevelRow& r) {
  std::printf("%6d %4d  %-22s %-6s %-5s %7d %5.2f %4d %8.1f\n", r.playerLevel, r.slot, r.scene.c_str(), r.aim.c_str(),
              r.outcome.c_str(), r.coins, r.fill, r.adsShown, r.gameSeconds);
  // Stdout is usually block-buffered when piped; flushing lets a reader see each level as it ends.
  std::fflush(stdout);
}

void PrintSummary(const AutoplayReport& r, const AutoplayOptions& o) {
  std::printf("%d level%s counted (player level %d -> %d), %d level scene%s played, coins %d -> %d, %d ad%s shown\n",
              r.levelsCounted, r.levelsCounted == 1 ? "" : "s", r.playerLevelStart, r.playerLevelEnd, r.scenesPlayed,
              r.scenesPlayed == 1 ? "" : "s", r.coinsStart, r.coinsEnd, r.adsShown, r.adsShown == 1 ? "" : "s");
  // The rate is printed as 0 when no wall time was measured, which avoids a division by zero.
  std::printf("%.0f s of game time in %lld frames, %.2f s of wall time (%.0f game seconds per second)\n", r.gameSeconds,
              static_cast<long long>(r.frames), r.wallSeconds, r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0.0);
  if (!r.stopped.empty()) std::printf("stopped early: %s\n", r.stopped.c_str());
  std::printf("files: %s/{analytics.jsonl,log.txt,report.json}\n", o.outputFolder.c_str());
  if (!o.recordFile.empty()) std::printf("session: %s\n", o.recordFile.c_str());
  if (!r.ok()) std::printf("dashcam: %s/dashcam/{session.jsonl,log.txt}\n", o.outputFolder.c_str());
}

// NaN is refused too, because both comparisons are false for it.
bool IsChance(double p) { return p >= 0.0 && p <= 1.0; }

}  // namespace

std::optional<HostOptions::FrameSpan> ParseFrameSpan(const std::string& text, std::string& error) {
  auto number = [](const std::string& digits, std::int64_t& out) {
    // Fifteen digits always fit in 64 bits, so stoll cannot overflow. Allowing digits alone also
    // refuses signs, spaces and a second dash, as in "1-2-3".
    if (digits.empty() || digits.size() > 15 || digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    out = std::stoll(digits);
    return out >= 1;
  };
  const std::size_t dash = text.find('-');
  HostOptions::FrameSpan span;
  // The missing dash is tested first, because the substr calls rely on a valid position.
  // "600-1200" splits at index 3 into 600 and 1200.
  if (dash == std::string::npos || !number(text.substr(0, dash), span.first) ||
      !number(text.substr(dash + 1), span.last)) {
    error = "expected FRAME-FRAME with frames from 1 on, such as 600-1200, got '" + text + "'";
    return std::nullopt;
  }
  // Equal ends are accepted: "600-600" is a span of one frame.
  if (span.first > span.last) {
    error = "the first frame comes after the last in '" + text + "'";
    return std::nullopt;
  }
  return span;
}

int RunAutoplay(const AutoplayRequest& request) {
  AutoplayOptions o = request.options;
  // Parsed spans are added after those already in the options, and the first bad one ends the
  // command.
  for (const std::string& text : request.offline) {
    std::string error;
    const auto span = ParseFrameSpan(text, error);
    if (!span) return BadArgument("--offline: " + error);
    o.offline.push_back(*span);
  }
  const std::pair<const char*, double> chances[] = {{"--watch-ads", o.watchAds},
                                                    {"--click-chance", o.clickChance},
                                                    {"--skip-chance", o.skipLevelChance},
                                                    {"--not-like-chance", o.notLikeChance}};
  for (const auto& [flag, p] : chances)
    if (!IsChance(p)) return BadArgument(std::string(flag) + " must be from 0 to 1, got " + std::to_string(p));
  o.keepRows = false;  // each row is printed as it comes and kept in report.json
  if (o.levels < 1) return BadArgument("--levels must be at least 1, got " + std::to_string(o.levels));
  // Written as a negated range so that NaN, which fails every comparison, is rejected as well.
  if (!(o.fillRate >= 0.0 && o.fillRate <= 1.0))
    return BadArgument("--fill-rate must be from 0 to 1, got " + std::to_string(o.fillRate));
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
  // A scene name is looked up before the run, so a misspelt one gets a message listing the valid
  // names. An unknown name is a bad argument and returns 2; a build list that cannot be read is a
  // content fault and returns 1.
  if (o.only) {
    try {
      bool known = false;
      std::string names;
      for (const auto& e : engine::content::BuildList::Read(o.contentRoot)) {
        // Holes in the build list are neither matched nor offered in the message.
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
    // Just the first fault is printed, with a count of the others: three faults give the first and
    // "(and 2 more)".
    std::cerr << "lifegame autoplay: the content does not check: " << faults.front();
    if (faults.size() > 1) std::cerr << " (and " << faults.size() - 1 << " more)";
    std::cerr << "; lifegame check " << engine::PrintableText(o.contentRoot) << " lists every fault\n";
    return 1;
  }

  const bool table = !request.quiet;
  // The bar needs both a request that is not quiet and a terminal on stderr, so redirected error
  // output holds no bar text. It is declared outside the try block so that the handler can clear
  // it too.
  ProgressBar bar(!request.quiet && isatty(STDERR_FILENO));
  AutoplayReport report;
  try {
    Autoplay run(o);
    // The header waits for the first row, so a run that ends before any level is counted prints no
    // empty table.
    bool headed = false;
    report = run.Run(
        [&](const LevelRow& row) {
          if (!table) return;
          // The bar is wiped before a row is printed, otherwise the two would mix on one terminal
          // line; the next progress call draws it again.
          bar.Clear();
          if (!headed) PrintHeader();
          headed = true;
          PrintRow(row);
        },
        [&](const AutoplayProgress& p) { bar.Draw(p); });
  } catch (const HostError& e) {
    // Clears a half-drawn bar so the error starts on a clean line. No summary follows, as Run
    // returned no report.
    bar.Clear();
    std::cerr << "lifegame autoplay: " << e.what() << "\n";
    return 1;
  }
  bar.Clear();
  PrintSummary(report, o);
  // A run that ended with a fault still prints its summary first, then the fault on stderr.
  if (!report.ok()) std::cerr << "lifegame autoplay: " << report.fault << "\n";
  return report.ExitCode();
}

}  // namespace app
