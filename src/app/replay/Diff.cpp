/*
 * Turns each side into a list of comparable call strings, gathering counts on the way, then
 * compares the two lists and prints the first stretch that differs and a table. Load decides what
 * a path is, replays a session into a scratch folder if needed, and fills one Side. The verdict
 * rests on the kept call strings alone; the counts and the end state only feed the table. Both
 * sides must load before anything goes to the output stream, and the scratch folder is removed
 * once they are in memory.
 */
#include "app/replay/Diff.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <tuple>

#include <unistd.h>

#include "app/replay/Replay.h"
#include "app/replay/Session.h"

namespace app {
namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The three vectors grow together, so index i is the same call in each; ignored calls are in none
// of them. coins and playerLevel stay empty when no end state could be read.
struct Side {
  std::string name;
  std::vector<std::string> keys;   // what is compared, one per call kept
  std::vector<std::string> lines;  // the calls as written, for the context
  std::vector<int> lineNumbers;
  std::map<std::string, int> perService;
  int levelsCompleted = 0;
  int levelsFailed = 0;
  int ads = 0;
  double revenue = 0.0;
  std::optional<int> coins;
  std::optional<int> playerLevel;
};

bool Ignored(const std::vector<std::string>& ignore, const std::string& service, const std::string& call) {
  for (const std::string& i : ignore) {
    // Matches are exact and case-sensitive. An entry is split at its first colon: "shop:buy"
    // leaves out only the call "buy" of service "shop", while "shop" leaves out the whole service.
    const std::size_t colon = i.find(':');
    if (colon == std::string::npos ? i == service : (i.substr(0, colon) == service && i.substr(colon + 1) == call))
      return true;
  }
  return false;
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, hence the cast to unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsSessionFile(const fs::path& file) {
  std::ifstream in(file);
  std::string first;
  // Only the first line decides. A file that can't be opened gives an empty line and so counts as
  // no session.
  std::getline(in, first);
  return first.find("\"lifegame_session\"") != std::string::npos;
}

// The end state a folder or session records: the session's end line, else autoplay's report.
void ReadEndState(const fs::path& session, const fs::path& report, Side& side) {
  std::error_code ec;
  if (fs::is_regular_file(session, ec)) {
    try {
      // Success returns at once, so the report is read only when the session file is absent or
      // rejected.
      const Session s = ReadSession(session.string());
      side.coins = s.end->coins;
      side.playerLevel = s.end->playerLevel;
      return;
    } catch (const SessionError&) {
    }
  }
  if (fs::is_regular_file(report, ec)) {
    std::ifstream in(report);
    // Parsing without exceptions gives a discarded value for a broken report; that is not an
    // object, so both end values stay empty.
    const json j = json::parse(in, nullptr, false);
    auto end = [&](const char* key) -> std::optional<int> {
      if (!j.is_object() || !j.contains(key) || !j[key].is_object() || !j[key].contains("end")) return std::nullopt;
      const json& v = j[key]["end"];
      // The range is checked in 64 bits before narrowing: 3000000000 becomes "no value" instead of
      // a wrapped int.
      if (!v.is_number_integer() || v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
          v.get<std::int64_t>() > std::numeric_limits<int>::max())
        return std::nullopt;
      return static_cast<int>(v.get<std::int64_t>());
    };
    side.coins = end("coins");
    side.playerLevel = end("player_level");
  }
}

// Reads one side; an error in words, or empty.
std::string Load(const DiffOptions& o, const std::string& path, Side& side, const std::string& scratch) {
  side.name = path;
  std::error_code ec;
  fs::path analytics;
  if (fs::is_directory(path, ec)) {
    analytics = fs::path(path) / "analytics.jsonl";
    ReadEndState(fs::path(path) / "session.jsonl", fs::path(path) / "report.json", side);
  } else if (fs::is_regular_file(path, ec) && IsSessionFile(path)) {
    // A session is played to see what it calls; every input goes in whatever the state.
    ReplayOptions r;
    r.sessionFile = path;
    r.outputFolder = scratch;
    r.contentRoot = o.contentRoot;
    r.force = true;
    r.check = false;
    // Cleared first, so that an analytics.jsonl already lying there can't be taken for this
    // play's.
    fs::remove_all(scratch, ec);
    const ReplayResult result = RunReplay(r);
    // Only a refusal is an error. With check and update off, a play that drifts from its recording
    // is still used: its calls are what gets compared.
    if (result.refused) return result.message;
    analytics = fs::path(scratch) / "analytics.jsonl";
    // The empty report path is no regular file, so only the replay's own session can supply the
    // end state.
    ReadEndState(fs::path(scratch) / "session.jsonl", {}, side);
  } else if (fs::is_regular_file(path, ec)) {
    analytics = path;
  } else {
    return "no run folder, analytics file or session at " + path;
  }
  std::ifstream in(analytics);
  if (!in) return "cannot read " + analytics.string();
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // The ordered variant keeps fields as written, so the same fields in another order make a
    // different key. A blank line doesn't parse and is an error too.
    ordered_json j = ordered_json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("service") || !j.contains("call"))
      return analytics.string() + ", line " + std::to_string(number) + ": not an analytics call";
    const std::string service = j["service"].is_string() ? j["service"].get<std::string>() : "";
    const std::string call = j["call"].is_string() ? j["call"].get<std::string>() : "";
    // Skipping before the counters keeps ignored calls out of the table as well. The line number
    // has already moved on, so later numbers still match the file.
    if (Ignored(o.ignore, service, call)) continue;
    ++side.perService[service];
    if (service == "mediation" && call == "ad_displayed") ++side.ads;
    if (service == "mediation" && call == "ad_revenue_paid" && j.contains("revenue") && j["revenue"].is_number())
      side.revenue += j["revenue"].get<double>();
    if (service == "progression" && call == "progression" && j.contains("status") && j["status"].is_string()) {
      const std::string status = Lower(j["status"].get<std::string>());
      // rfind at position 0 is a prefix test: "Complete" and "completed" both count.
      if (status.rfind("complete", 0) == 0) ++side.levelsCompleted;
      if (status.rfind("fail", 0) == 0) ++side.levelsFailed;
    }
    if (!o.time) {
      j.erase("frame");
      j.erase("time");
    }
    // The key is the re-dumped JSON, so spacing in the file makes no difference; the raw line is
    // kept beside it for printing, frame and time included.
    side.keys.push_back(j.dump());
    side.lines.push_back(line);
    side.lineNumbers.push_back(number);
  }
  return {};
}

// The edit script of the middle part (after the common ends): LCS over a table when it is small
// enough; otherwise everything left in the middle counts as changed.
struct Hunk {
  // With a0 == a1 nothing of A is replaced: the calls exist only in B.
  std::size_t a0, a1, b0, b1;  // [a0, a1) of A replaced by [b0, b1) of B
};

Hunk FirstHunk(const Side& A, const Side& B) {
  std::size_t p = 0;
  while (p < A.keys.size() && p < B.keys.size() && A.keys[p] == B.keys[p]) ++p;
  // The tail is trimmed no further than p, so no call belongs to both ends. For A = x x and B = x,
  // p is 1 and the tail loop stops at once, leaving [1, 2) of A against nothing.
  std::size_t ea = A.keys.size(), eb = B.keys.size();
  while (ea > p && eb > p && A.keys[ea - 1] == B.keys[eb - 1]) --ea, --eb;
  const std::size_t n = ea - p, m = eb - p;
  // 16777216 cells of four bytes, about 64 MiB: a middle of 4096 by 4096 calls still gets a table,
  // 4097 by 4096 doesn't. If one middle is empty, the hunk is known without a table.
  constexpr std::size_t kMaxCells = 16u << 20;
  if (n == 0 || m == 0 || n * m > kMaxCells) return {p, ea, p, eb};
  // lcs[i][j]: the longest common run of A[p+i..] and B[p+j..].
  std::vector<std::uint32_t> lcs((n + 1) * (m + 1), 0);
  auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return lcs[i * (m + 1) + j]; };
  // Filled from the ends backwards, because a cell needs its neighbours at i + 1 and j + 1; the
  // extra last row and column stay 0 as the base case.
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      at(i, j) = A.keys[p + i] == B.keys[p + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
  // Walk from the start: the first run of changes ends at the next common call.
  std::size_t i = 0, j = 0;
  // Steps to the side that keeps the longer common rest. For middles a b c and b x, dropping a
  // leaves 1 common call and dropping b leaves 0, so i moves to 1, where b meets b: the hunk is a,
  // only in A.
  while (i < n && j < m && A.keys[p + i] != B.keys[p + j]) {
    if (at(i + 1, j) >= at(i, j + 1))
      ++i;
    else
      ++j;
  }
  return {p, p + i, p, p + j};
}

std::string Money(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

std::string Opt(const std::optional<int>& v) { return v ? std::to_string(*v) : "-"; }

}  // namespace

int RunDiff(const DiffOptions& o, std::ostream& out, std::ostream& err) {
  Side A, B;
  // The process id keeps diffs running at the same time out of each other's folders.
  const fs::path scratch = fs::temp_directory_path() / ("lifegame-diff-" + std::to_string(::getpid()));
  for (auto [path, side, dir] : {std::tuple{&o.a, &A, scratch / "a"}, std::tuple{&o.b, &B, scratch / "b"}}) {
    if (std::string why = Load(o, *path, *side, dir.string()); !why.empty()) {
      err << "lifegame diff: " << why << "\n";
      std::error_code ec;
      fs::remove_all(scratch, ec);
      return 2;
    }
  }
  std::error_code ec;
  fs::remove_all(scratch, ec);

  const bool equal = A.keys == B.keys;
  if (equal) {
    out << "the analytics streams are equal (" << A.keys.size() << " calls"
        << (o.ignore.empty() ? "" : ", some ignored") << ")\n";
  } else {
    const Hunk h = FirstHunk(A, B);
    // A side that has run out has no line at this index, so its kept count plus one is shown.
    auto lineOf = [](const Side& s, std::size_t i) {
      return i < s.lineNumbers.size() ? s.lineNumbers[i] : static_cast<int>(s.lineNumbers.size()) + 1;
    };
    out << "first difference at call " << h.a0 + 1 << " (A line " << lineOf(A, h.a0) << ", B line " << lineOf(B, h.b0)
        << "):\n";
    // Compared before subtracting, as the unsigned difference would wrap: with context 3, a0 = 10
    // starts at 7 and a0 = 2 starts at 0.
    const std::size_t from = h.a0 > static_cast<std::size_t>(o.context) ? h.a0 - o.context : 0;
    for (std::size_t i = from; i < h.a0; ++i) out << "  " << A.lines[i] << "\n";
    constexpr std::size_t kShown = 12;
    for (std::size_t i = h.a0; i < h.a1 && i < h.a0 + kShown; ++i) out << "- " << A.lines[i] << "\n";
    if (h.a1 - h.a0 > kShown) out << "- ... " << (h.a1 - h.a0 - kShown) << " more only in A\n";
    for (std::size_t i = h.b0; i < h.b1 && i < h.b0 + kShown; ++i) out << "+ " << B.lines[i] << "\n";
    if (h.b1 - h.b0 > kShown) out << "+ ... " << (h.b1 - h.b0 - kShown) << " more only in B\n";
    for (std::size_t i = h.a1, k = 0; i < A.lines.size() && k < static_cast<std::size_t>(o.context); ++i, ++k)
      out << "  " << A.lines[i] << "\n";
  }

  // The summary: the two sides column by column.
  char row[256];
  // The star compares the printed texts, so revenues that differ only past the sixth decimal get
  // none.
  auto line = [&](const std::string& what, const std::string& a, const std::string& b, bool marked = true) {
    std::snprintf(row, sizeof row, "%-28s %14s %14s%s\n", what.c_str(), a.c_str(), b.c_str(),
                  marked && a != b ? "  *" : "");
    out << row;
  };
  out << "\n";
  line("", "A", "B", false);
  line("calls", std::to_string(A.keys.size()), std::to_string(B.keys.size()));
  std::map<std::string, int> services = A.perService;
  // emplace leaves A's entries alone and adds the services only B has; the stored numbers aren't
  // printed, since count looks each side up again.
  for (const auto& [s, n] : B.perService) services.emplace(s, 0);
  for (const auto& entry : services) {
    const std::string& service = entry.first;
    auto count = [&service](const Side& side) {
      auto it = side.perService.find(service);
      return std::to_string(it == side.perService.end() ? 0 : it->second);
    };
    line("  " + service, count(A), count(B));
  }
  line("levels completed", std::to_string(A.levelsCompleted), std::to_string(B.levelsCompleted));
  line("levels failed", std::to_string(A.levelsFailed), std::to_string(B.levelsFailed));
  line("player level at the end", Opt(A.playerLevel), Opt(B.playerLevel));
  line("coins at the end", Opt(A.coins), Opt(B.coins));
  line("ads shown", std::to_string(A.ads), std::to_string(B.ads));
  line("revenue", Money(A.revenue), Money(B.revenue));
  out << "A: " << A.name << "\nB: " << B.name << "\n";
  return equal ? 0 : 1;
}

}  // namespace app
