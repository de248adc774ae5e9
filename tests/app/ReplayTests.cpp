// Sessions on the bot's test game: a recorded run replays to the same record and save byte for byte,
// a state that differs stops the replay at its frame with one line and a dashcam, bad or foreign
// session files are refused by line or by build, a save given to replay is written only as allowed,
// --update re-records the digests, a failed autoplay keeps its dashcam, diff aligns two records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "BotFixture.h"
#include "TempFolder.h"
#include "app/autoplay/Autoplay.h"
#include "app/buildinfo/BuildInfo.h"
#include "app/replay/Diff.h"
#include "app/replay/Replay.h"
#include "app/replay/Session.h"

namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testsupport::ReadFile;

// Most tests here take one path: Run plays and records a session, Lines reads it, one line is
// edited as JSON or text, WriteLines stores the result under a new name, and Replay builds the
// options for app::RunReplay, whose result and output files are then compared. The SessionPlay
// tests keep their files in the fixture's temporary folder, so names need to differ only within
// one test. The diff tests compare small analytics files written by hand, or whole recorded runs.
// The last tests drive a GameHost directly, to check which inputs its recorder hears and how an
// element's path leads back to the element.
std::vector<std::string> Lines(const std::string& file) {
  std::istringstream in(ReadFile(file));
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Binary mode keeps "\n" as one byte, so files can be compared byte for byte. With lastNewline
// false the last line ends without its newline, the way a file cut off in the middle of a write
// would. An existing file of the name is replaced, and no lines at all give an empty file.
void WriteLines(const std::string& file, const std::vector<std::string>& lines, bool lastNewline = true) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (std::size_t i = 0; i < lines.size(); ++i) out << lines[i] << (i + 1 < lines.size() || lastNewline ? "\n" : "");
}

// googletest makes a new fixture object for each test, so each starts with a new folder and sees
// no session or save of another.
class SessionPlay : public ::testing::Test {
 protected:
  // Returns the options rather than the report, because the tests need the paths of the save, the
  // record and the output. With no save given the run has its own under its name; a save that is
  // given is played on and changed. A failed run is only an EXPECT, so the calling test goes on
  // after it.
  app::AutoplayOptions Run(const std::string& name, int levels, const std::string& save = "") {
    app::AutoplayOptions o;
    o.contentRoot = bot_test::FixtureContent();
    o.saveDir = save.empty() ? folder_.File(name + "/save") : save;
    o.outputFolder = folder_.File(name + "/run");
    o.recordFile = folder_.File(name + "/session.jsonl");
    o.levels = levels;
    // One fixed seed for all runs made here; a test that needs a run to go differently has to fill
    // in its own options.
    o.seed = 7;
    const app::AutoplayReport r = app::Autoplay(o).Run();
    EXPECT_TRUE(r.ok()) << r.fault;
    return o;
  }
  // Only fills in the options: nothing plays until they are passed to app::RunReplay. Save folder,
  // update and force keep their defaults, and a test sets them on the returned copy.
  app::ReplayOptions Replay(const std::string& session, const std::string& name) {
    app::ReplayOptions o;
    o.sessionFile = session;
    o.outputFolder = folder_.File(name);
    o.contentRoot = bot_test::FixtureContent();
    return o;
  }
  // The index of the n-th digest line of a session.
  static std::size_t DigestLine(const std::vector<std::string>& lines, int n) {
    // n counts from 0 and drops only on lines that hold a digest, since && skips n-- on the
    // others. With digests at indexes 2, 5 and 9 and n = 2, index 2 takes n to 1, index 5 takes it
    // to 0, and index 9 is returned.
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find("\"digest\"") != std::string::npos && n-- == 0) return i;
    // The failure is recorded but the caller runs on with index 0, the header line, so what it
    // reports after this follows from the missing digest.
    ADD_FAILURE() << "no such digest";
    return 0;
  }
  testsupport::TempFolder folder_;
};

TEST_F(SessionPlay, ARecordedRunReplaysToTheSameRecordAndSaveByteForByteFromAFreshOrAnEmbeddedSave) {
  const auto first = Run("first", 2);
  // The second run goes on with the first one's life: its session embeds that save.
  const auto second = Run("second", 1, first.saveDir);
  EXPECT_THAT(Lines(first.recordFile)[0], HasSubstr("\"fresh\":true"));
  EXPECT_THAT(Lines(second.recordFile)[0], HasSubstr("\"files\":{"));
  // Read after both runs, because the second one played on in this same folder: this is the save
  // as the second run left it, and the replays must leave it so.
  const std::string saveBefore = ReadFile(fs::path(first.saveDir) / "prefs.db");
  for (const auto* run : {&first, &second}) {
    // The output folder is "<name>/run", so its parent's name gives "first-replay" and
    // "second-replay". The check after the loop finds the second replay's save by that name.
    const app::ReplayOptions r = Replay(run->recordFile,
                                        fs::path(run->outputFolder).parent_path().filename().string() + "-replay");
    const app::ReplayResult result = app::RunReplay(r);
    ASSERT_TRUE(result.ok()) << result.message;
    // Three is the least that either run can give: the second one plays a single level, so it has
    // the boot, that level and the age screen.
    EXPECT_GE(result.digestsChecked, 3) << "the boot, each level and the age screen";
    EXPECT_EQ(ReadFile(fs::path(r.outputFolder) / "analytics.jsonl"),
              ReadFile(fs::path(run->outputFolder) / "analytics.jsonl"));
    EXPECT_EQ(ReadFile(fs::path(r.outputFolder) / "session.jsonl"), ReadFile(run->recordFile))
        << "the replay records the same session";
  }
  // The second replay ends where the life ends: the same save (the calendar in it) as the second run left.
  EXPECT_EQ(ReadFile(fs::path(folder_.File("second-replay")) / "save" / "prefs.db"),
            ReadFile(fs::path(first.saveDir) / "prefs.db"));
  EXPECT_EQ(ReadFile(fs::path(first.saveDir) / "prefs.db"), saveBefore)
      << "replay never writes to the save a session came from";
}

TEST_F(SessionPlay, AStateThatDiffersStopsAtItsFrameWithOneLineAndKeepsTheDashcam) {
  const auto run = Run("run", 3);
  auto lines = Lines(run.recordFile);
  // Counted from 0, this is the fourth digest, so the replay has to get past three that match
  // before it meets the changed one.
  const std::size_t at = DigestLine(lines, 3);
  nlohmann::json digest = nlohmann::json::parse(lines[at]);
  const std::int64_t frame = digest["f"];
  const std::string scene = digest["digest"]["scene"];
  // Any other number of coins would do. The frame and the scene were read from the same line and
  // stay as recorded, so the message can be checked against them.
  digest["digest"]["coins"] = digest["digest"]["coins"].get<int>() + 5;
  lines[at] = digest.dump();
  const std::string tampered = folder_.File("tampered.jsonl");
  WriteLines(tampered, lines);

  const app::ReplayOptions r = Replay(tampered, "replay");
  const app::ReplayResult result = app::RunReplay(r);
  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(result.refused);
  // MatchesRegex has to match the whole message, so nothing may come before the frame or after the
  // list of last inputs.
  EXPECT_THAT(result.message,
              ::testing::MatchesRegex("frame " + std::to_string(frame) + ", scene '" + scene +
                                      "': coins [0-9]+, recorded [0-9]+; last inputs: frame [0-9]+: .*"));
  EXPECT_EQ(result.frames, frame) << "the replay stops at the first difference";
  const fs::path dashcam = fs::path(r.outputFolder) / "dashcam";
  const auto kept = Lines((dashcam / "session.jsonl").string());
  ASSERT_FALSE(kept.empty());
  // The dashcam's session closes with a line that carries the fault, at the frame where the replay
  // stopped.
  EXPECT_THAT(kept.back(), HasSubstr("\"fault\":"));
  EXPECT_EQ(nlohmann::json::parse(kept.back())["f"], frame);
  ASSERT_TRUE(fs::exists(dashcam / "log.txt"));
  EXPECT_THAT(ReadFile(fs::path(r.outputFolder) / "log.txt"), ::testing::EndsWith(ReadFile(dashcam / "log.txt")));
  // The dashcam is itself a session that replays up to the fault.
  EXPECT_TRUE(app::RunReplay(Replay((dashcam / "session.jsonl").string(), "dashcam-replay")).ok());
}

TEST_F(SessionPlay, AnInputThatNoLongerAppliesStopsTheReplayAtItsFrame) {
  const auto run = Run("run", 1);
  auto lines = Lines(run.recordFile);
  const auto tap = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("\"in\":\"tap\"") != std::string::npos; });
  // Without a tap in the session the iterator would be the end, and reading through it below would
  // be undefined.
  ASSERT_NE(tap, lines.end());
  nlohmann::json j = nlohmann::json::parse(*tap);
  // Only the path changes. The input keeps its frame, which is why the message is expected to
  // start with the frame still held in j.
  j["path"] = "Canvas/Nowhere";
  *tap = j.dump();
  const std::string file = folder_.File("moved.jsonl");
  WriteLines(file, lines);
  // Update mode has to fail in the same way: it may record digests again, but it can't make up for
  // an input whose element is gone.
  for (const bool update : {false, true}) {
    app::ReplayOptions r = Replay(file, update ? "update" : "check");
    r.update = update;
    const app::ReplayResult result = app::RunReplay(r);
    EXPECT_FALSE(result.ok());
    EXPECT_THAT(result.message, ::testing::StartsWith("frame " + j["f"].dump() + ", scene '"));
    EXPECT_THAT(result.message, HasSubstr("the recorded tap on 'Canvas/Nowhere' finds no such element"));
    EXPECT_FALSE(result.updated);
  }
  EXPECT_EQ(Lines(file), lines) << "a failed update leaves the session as it was";
}

TEST_F(SessionPlay, UpdateRecordsTheDigestsAgainAndTheSessionIsWhatItWasBeforeTheChange) {
  const auto run = Run("run", 2);
  const std::string original = ReadFile(run.recordFile);
  auto lines = Lines(run.recordFile);
  const std::size_t at = DigestLine(lines, 2);
  nlohmann::json digest = nlohmann::json::parse(lines[at]);
  digest["digest"]["player_level"] = 40;
  lines[at] = digest.dump();
  const std::string changed = folder_.File("changed.jsonl");
  WriteLines(changed, lines);
  // A plain replay must notice the change first; otherwise a successful update would show nothing.
  ASSERT_FALSE(app::RunReplay(Replay(changed, "check")).ok());

  app::ReplayOptions update = Replay(changed, "update");
  update.update = true;
  const app::ReplayResult result = app::RunReplay(update);
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_TRUE(result.updated);
  EXPECT_THAT(result.note, HasSubstr("player level"));
  // The whole file is compared, so the update must bring back the changed digest and leave every
  // other line alone. nlohmann::json sorts its keys, so the edited line may also differ from the
  // recorded one in key order, and that has to come back too.
  EXPECT_EQ(ReadFile(changed), original);
  EXPECT_TRUE(app::RunReplay(Replay(changed, "again")).ok());
}

TEST_F(SessionPlay, ABadSessionFileIsRefusedNamingItsLineAndNothingIsPlayed) {
  const auto run = Run("run", 1);
  const auto lines = Lines(run.recordFile);
  // The cases below change lines by fixed index, up to an insertion before index 5. Seven lines or
  // more keep these in range.
  ASSERT_GT(lines.size(), 6u);
  // change edits a copy of the good lines and may clear the flag for the last newline. line is the
  // number the message must name, counted from 1, and says is a piece of its reason.
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&, bool&)> change;
    std::string line;
    const char* says;
  };
  const std::string last = std::to_string(lines.size());
  const std::vector<Case> cases = {
      {"cut short", [](auto& l, bool& nl) { l.back().resize(l.back().size() / 2), nl = false; }, last, "truncated"},
      {"without its end", [](auto& l, bool&) { l.pop_back(); }, std::to_string(lines.size() - 1),
       "without its end line"},
      {"not JSON", [](auto& l, bool&) { l[4] = "{\"f\": 3, "; }, "5", "not a JSON object"},
      {"unknown input", [](auto& l, bool&) { l[3] = R"({"f":1,"in":"shake"})"; }, "4", "unknown input 'shake'"},
      {"pointer without a point", [](auto& l, bool&) { l[3] = R"({"f":1,"in":"pointer","held":true})"; }, "4", "x"},
      {"a save that does not add up",
       [](auto& l, bool&) {
         // Cuts the line at its save_hash key, then adds another hash and the two closing braces,
         // of the digest and of the line. The line is still good JSON, so the refusal has to come
         // from the hash itself.
         l[2] = l[2].substr(0, l[2].find("\"save_hash\"")) + R"("save_hash":"fnv1a64:0000000000000000"}})";
       },
       "3", "hash"},
      {"a frame past any whole number", [](auto& l, bool&) { l[3] = R"({"f":9.3e19,"in":"save"})"; }, "4",
       "\"f\" is not a whole number"},
      {"a point far off the screen",
       [](auto& l, bool&) { l[3] = R"({"f":1,"in":"pointer","held":true,"x":1e300,"y":0})"; }, "4",
       "\"x\" is not a number"},
      {"the frame goes back", [](auto& l, bool&) { l.insert(l.begin() + 5, R"({"f":0,"in":"save"})"); }, "6",
       "goes back"},
      {"another format",
       [](auto& l, bool&) { l[0].replace(l[0].find("\"lifegame_session\":1"), 20, "\"lifegame_session\":9"); }, "1",
       "format 9"},
      {"not a session", [](auto& l, bool&) { l[0] = "{\"frame\":1}"; }, "1", "not a lifegame session"},
      {"an embedded file with a path",
       [](auto& l, bool&) { l[0].replace(l[0].find("\"fresh\":true"), 12, "\"files\":{\"../x\":\"AAAA\"}"); }, "1",
       "'../x'"},
  };
  for (const Case& c : cases) {
    auto changed = lines;
    bool newline = true;
    c.change(changed, newline);
    // The address of c less the start of the vector is the case's index, which gives each case its
    // own file and output folder. This works only while the loop takes c by reference; a copy
    // would lie outside the vector.
    const std::string file = folder_.File(std::string("bad-") + std::to_string(&c - cases.data()) + ".jsonl");
    WriteLines(file, changed, newline);
    const app::ReplayOptions r = Replay(file, std::string("out-") + std::to_string(&c - cases.data()));
    const app::ReplayResult result = app::RunReplay(r);
    EXPECT_TRUE(result.refused) << c.what;
    EXPECT_THAT(result.message, HasSubstr(file + ", line " + c.line + ":")) << c.what;
    EXPECT_THAT(result.message, HasSubstr(c.says)) << c.what;
    EXPECT_FALSE(fs::exists(fs::path(r.outputFolder) / "save")) << c.what << ": nothing is played";
  }
}

TEST_F(SessionPlay, ASessionOfAnotherProgramOrContentIsRefusedNamingBothAndForcePlaysIt) {
  const auto run = Run("run", 1);
  auto lines = Lines(run.recordFile);
  // ordered_json keeps the keys in the order they were read, where the plain json type would sort
  // them. The header written back therefore has its fields in their recorded order.
  nlohmann::ordered_json header = nlohmann::ordered_json::parse(lines[0]);
  for (const char* field : {"program", "content"}) {
    // Each round starts from the unchanged header and lines, so just one of the two fields is
    // foreign at a time.
    auto h = header;
    // Kept before the field is overwritten, since the refusal has to name both the session's value
    // and the one of this build.
    const std::string now = h[field];
    h[field] = std::string(field) == "program" ? "0.0.9 (0123456789ab)" : "fnv1a64:0123456789abcdef";
    auto changed = lines;
    changed[0] = h.dump();
    const std::string file = folder_.File(std::string(field) + ".jsonl");
    WriteLines(file, changed);
    app::ReplayOptions r = Replay(file, std::string(field) + "-out");
    const app::ReplayResult refused = app::RunReplay(r);
    EXPECT_TRUE(refused.refused) << field;
    EXPECT_THAT(refused.message, HasSubstr(h[field].get<std::string>())) << field;
    EXPECT_THAT(refused.message, HasSubstr(now)) << field;
    EXPECT_THAT(refused.message, HasSubstr("--force"));
    // The same options are used again with only force added, so nothing else can explain why the
    // session now plays.
    r.force = true;
    const app::ReplayResult forced = app::RunReplay(r);
    EXPECT_TRUE(forced.ok()) << forced.message;
    EXPECT_THAT(forced.note, HasSubstr("played anyway"));
  }
}

TEST_F(SessionPlay, ASaveGivenToReplayIsWrittenOnlyWhenEmptyOrTheSessionsOwnStart) {
  const auto first = Run("first", 2);
  // This run plays on in the first one's folder. From here first.saveDir holds the life after both
  // runs, while the second session embeds the save as it was between them.
  const auto second = Run("second", 1, first.saveDir);
  // A folder with another save (the life after the second run) stays as it was.
  const std::string other = folder_.File("other");
  fs::copy(first.saveDir, other);
  const std::string before = ReadFile(fs::path(other) / "prefs.db");
  app::ReplayOptions r = Replay(second.recordFile, "refused");
  r.saveDir = other;
  const app::ReplayResult refused = app::RunReplay(r);
  EXPECT_TRUE(refused.refused);
  EXPECT_THAT(refused.message, HasSubstr(other));
  EXPECT_EQ(ReadFile(fs::path(other) / "prefs.db"), before);
  // A fresh session on a folder that holds a notification store alone leaves it too.
  const std::string lone = folder_.File("lone");
  folder_.Write("lone/notifications.json", "{}");
  // The first session starts fresh, without an embedded save, so a folder that already holds
  // something can't be its start.
  r = Replay(first.recordFile, "lone-out");
  r.saveDir = lone;
  EXPECT_TRUE(app::RunReplay(r).refused);
  EXPECT_EQ(ReadFile(fs::path(lone) / "notifications.json"), "{}");
  // An empty folder gets the session's start save and the life it leads to.
  r = Replay(second.recordFile, "played");
  r.saveDir = folder_.File("empty");
  fs::create_directories(r.saveDir);
  ASSERT_TRUE(app::RunReplay(r).ok());
  // The second session's start save plus its one level must lead to the save the second run itself
  // left in first.saveDir.
  EXPECT_EQ(ReadFile(fs::path(r.saveDir) / "prefs.db"), ReadFile(fs::path(first.saveDir) / "prefs.db"));
  EXPECT_FALSE(fs::exists(fs::path(r.outputFolder) / "save")) << "the save named is the one played on";
}

TEST_F(SessionPlay, AFailedAutoplayKeepsItsDashcamAndAGoodOneLeavesNoPartialSession) {
  app::AutoplayOptions o;
  o.contentRoot = bot_test::FixtureContent();
  o.saveDir = folder_.File("save");
  o.outputFolder = folder_.File("run");
  o.levels = 6;  // the fixture's build list ends before the sixth level
  const app::AutoplayReport failed = app::Autoplay(o).Run();
  // The rest of this part checks what a failure leaves behind, so a run that passed would make it
  // meaningless.
  ASSERT_FALSE(failed.ok());
  const fs::path dashcam = fs::path(o.outputFolder) / "dashcam";
  const auto kept = Lines((dashcam / "session.jsonl").string());
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(nlohmann::json::parse(kept.back())["fault"], failed.fault);
  const std::string log = ReadFile(dashcam / "log.txt");
  // Checked first because every text ends with an empty one: an empty dashcam log would pass the
  // EndsWith below.
  EXPECT_FALSE(log.empty());
  EXPECT_THAT(ReadFile(fs::path(o.outputFolder) / "log.txt"), ::testing::EndsWith(log)) << "the log's last frames";
  EXPECT_FALSE(fs::exists(fs::path(o.outputFolder) / app::Autoplay::kDashcamSessionFile));

  o.levels = 1;
  // A new save and output folder, so the good run neither goes on with the failed one's life nor
  // finds its dashcam.
  o.saveDir = folder_.File("save2");
  o.outputFolder = folder_.File("run2");
  ASSERT_TRUE(app::Autoplay(o).Run().ok());
  EXPECT_FALSE(fs::exists(fs::path(o.outputFolder) / app::Autoplay::kDashcamSessionFile));
  EXPECT_FALSE(fs::exists(fs::path(o.outputFolder) / "dashcam"));
}

// diff on small analytics files: what counts as a difference and where the first one is.
TEST(SessionDiff, AlignsCallsOverServiceCallAndParametersAndSaysWhereTheyFirstDiffer) {
  testsupport::TempFolder folder;
  // Three calls, one JSON object to a line. The variants below are copies of this text with one
  // thing changed, so each case tests one kind of difference.
  const std::string base =
      R"({"frame":1,"time":0.1,"service":"progression","call":"initialize"})"
      "\n"
      R"({"frame":2,"time":0.2,"service":"mediation","call":"load_rewarded","ad_unit":"r"})"
      "\n"
      R"({"frame":3,"time":0.3,"service":"progression","call":"progression","status":"Complete","progression1":"a"})"
      "\n";
  folder.Write("a/analytics.jsonl", base);
  // b is the text of the second file; the first stays the base. ignore lists services, or single
  // calls as "service:call", whose parameters are left out of the comparison. exit is 0 for equal
  // records and 1 for a difference.
  struct Case {
    const char* what;
    std::string b;
    std::vector<std::string> ignore;
    bool time;
    int exit;
    const char* says;
  };
  // 20 is the length of the text replaced, from the quote before frame to the end of 0.2. Only the
  // second call's frame and time change, which counts as a difference only when time is compared.
  const std::string later = std::string(base).replace(base.find("\"frame\":2,\"time\":0.2"), 20,
                                                      "\"frame\":9,\"time\":0.9");
  const std::string other = std::string(base).replace(base.find("\"ad_unit\":\"r\""), 13, "\"ad_unit\":\"x\"");
  const std::string extra = base + R"({"frame":4,"time":0.4,"service":"event","call":"log_event","name":"x"})"
                                   "\n";
  const std::vector<Case> cases = {
      {"the same", base, {}, false, 0, "equal (3 calls)"},
      {"only later", later, {}, false, 0, "equal"},
      {"later, with time", later, {}, true, 1, "first difference at call 2 (A line 2, B line 2)"},
      {"another parameter",
       other,
       {},
       false,
       1,
       "- {\"frame\":2,\"time\":0.2,\"service\":\"mediation\",\"call\":\"load_rewarded\",\"ad_unit\":\"r\"}"},
      {"another parameter, ignored by call", other, {"mediation:load_rewarded"}, false, 0, "equal"},
      {"another parameter, ignored by service", other, {"mediation"}, false, 0, "equal"},
      {"another call ignored leaves the rest", other, {"mediation:show_rewarded"}, false, 1, "first difference"},
      {"one more call", extra, {}, false, 1, "+ {\"frame\":4"},
  };
  for (const Case& c : cases) {
    // Only b is written again for each case; a keeps the base throughout.
    folder.Write("b/analytics.jsonl", c.b);
    app::DiffOptions o;
    o.a = folder.File("a");
    o.b = folder.File("b");
    o.ignore = c.ignore;
    o.time = c.time;
    std::ostringstream out, err;
    EXPECT_EQ(app::RunDiff(o, out, err), c.exit) << c.what << "\n" << out.str() << err.str();
    EXPECT_THAT(out.str(), HasSubstr(c.says)) << c.what << "\n" << out.str();
  }
  std::ostringstream out, err;
  app::DiffOptions o;
  o.a = folder.File("a");
  o.b = folder.File("b");
  // The base plus one event call, so the summary has both a row that is equal and a row that
  // differs.
  folder.Write("b/analytics.jsonl", extra);
  app::RunDiff(o, out, err);
  // The one progression call with status Complete is in both files, so the count is 1 on each
  // side.
  EXPECT_THAT(out.str(), ::testing::ContainsRegex("levels completed +1 +1"));
  // A service that only B calls still gets a row, with 0 for A and a star because the counts
  // differ.
  EXPECT_THAT(out.str(), ::testing::ContainsRegex("  event +0 +1 +\\*"));
  EXPECT_THAT(out.str(), ::testing::ContainsRegex("\n +A +B\n")) << "the heading marks nothing";
  folder.Write("b/analytics.jsonl", "not json\n");
  // A record that can't be read gives 2, apart from the 1 of a real difference, and the reason
  // goes to the error stream.
  EXPECT_EQ(app::RunDiff(o, out, err), 2);
  EXPECT_THAT(err.str(), HasSubstr("analytics.jsonl, line 1: not an analytics call"));
}

TEST_F(SessionPlay, DiffOfTwoSessionFilesPlaysThemAndComparesTheirRecords) {
  const auto a = Run("a", 2);
  // Filled in by hand because Run fixes the seed at 7; this run differs from the other in its
  // seed, 8, and its folders.
  app::AutoplayOptions b;
  b.contentRoot = bot_test::FixtureContent();
  b.saveDir = folder_.File("b/save");
  b.outputFolder = folder_.File("b/run");
  b.recordFile = folder_.File("b/session.jsonl");
  b.levels = 2;
  b.seed = 8;
  ASSERT_TRUE(app::Autoplay(b).Run().ok());
  app::DiffOptions o;
  // Needed here because session files have to be played before their records can be compared.
  o.contentRoot = bot_test::FixtureContent();
  o.a = a.recordFile;
  // One side may be a session file and the other a run's output folder. Both come from the same
  // run, so playing the file must give the record in the folder.
  o.b = a.outputFolder;
  std::ostringstream out, err;
  EXPECT_EQ(app::RunDiff(o, out, err), 0) << out.str() << err.str();
  o.b = b.recordFile;
  EXPECT_EQ(app::RunDiff(o, out, err), 1) << out.str() << err.str();
  // out still holds the text of the first diff, but that one found the records equal, so this line
  // comes from the second.
  EXPECT_THAT(out.str(), HasSubstr("first difference at call"));
}

}  // namespace

namespace {

// Writes each input as "kind@frame:" followed by its path and text, so that a whole sequence can
// be compared as plain strings. An input with neither ends at the colon.
struct Heard : app::HostRecorder {
  std::vector<std::string> lines;
  int frames = 0;
  void OnInput(const app::HostInput& in) override {
    lines.push_back(std::to_string(static_cast<int>(in.kind)) + "@" + std::to_string(in.frame) + ":" + in.path +
                    in.text);
  }
  void OnFrameEnd(app::GameHost&, float) override { ++frames; }
};

TEST(HostInputs, EveryInputReachesTheRecorderInOrderWithTheFramesRunBeforeIt) {
  app::HostOptions o;
  o.contentRoot = bot_test::FixtureContent();
  app::GameHost host(o);
  Heard heard;
  host.SetRecorder(&heard);
  using K = app::HostInput::Kind;
  // Builds the expected text in the same form as Heard::OnInput; the two have to change together.
  auto line = [](K k, int frame, const std::string& s = "") {
    return std::to_string(static_cast<int>(k)) + "@" + std::to_string(frame) + ":" + s;
  };
  // The scene is loaded before any tick and so is heard at frame 0. One tick later the pointer and
  // online inputs get frame 1, and after two more ticks the rest get frame 3.
  host.LoadScene(0);
  host.Tick();
  host.SetPointer(true, {10, 20});
  host.SetOnline(false);
  host.Tick();
  host.Tick();
  host.SetFillRate(0.5);
  host.SetWatchAds(true);
  host.Save();
  // A load that fails is heard too, but without a scene name; it is the last entry expected below,
  // with nothing after the colon.
  EXPECT_FALSE(host.LoadScene(99));
  EXPECT_EQ(heard.frames, 3);
  EXPECT_EQ(heard.lines,
            (std::vector<std::string>{line(K::LoadScene, 0, "boot"), line(K::Pointer, 1), line(K::Online, 1),
                                      line(K::FillRate, 3), line(K::AdPolicy, 3, "watch"), line(K::Save, 3),
                                      line(K::LoadScene, 3)}));
  // heard is declared after host and so destroyed before it. Taking it off here keeps the host
  // from holding a pointer to a recorder that is gone.
  host.SetRecorder(nullptr);
}

TEST(HostInputs, AnElementPathFindsItsObjectAmongSiblingsOfTheSameNameAndNamesWithAHash) {
  app::HostOptions o;
  o.contentRoot = bot_test::FixtureContent();
  app::GameHost host(o);
  host.LoadScene(0);
  host.Tick();
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  std::vector<engine::GameObject*> all{root};
  // Three siblings share the name Item, and two are really called "Item#1", which looks like the
  // path of the second Item. Each of them must still get a path of its own.
  for (const char* name : {"Item", "Item", "Item#1", "Item", "#", "Item#1"})
    all.push_back(engine::GameObject::Create(name, &root->transform()));
  all.push_back(engine::GameObject::Create("Next", &all[2]->transform()));
  // A second root of the same name: roots must be told apart as well as siblings.
  all.push_back(engine::GameObject::Create("Canvas"));
  std::set<std::string> paths;
  for (engine::GameObject* go : all) {
    const std::string path = app::ElementPath(*go);
    EXPECT_EQ(app::FindElement(path), go) << path;
    paths.insert(path);
  }
  // A set drops duplicates, so equal sizes mean that no two objects share a path.
  EXPECT_EQ(paths.size(), all.size());
  // all[7] is Next, a child of all[2], the second Item. The first of a name has no number and the
  // second gets #1, so the path goes through "Item#1" and not through the child really called
  // that.
  EXPECT_EQ(app::ElementPath(*all[7]), "Canvas/Item#1/Next");
  // A number beyond the siblings of that name finds nothing, rather than falling back to another
  // Item.
  EXPECT_EQ(app::FindElement("Canvas/Item#7"), nullptr);
  EXPECT_EQ(app::FindElement("Canvas/Nothing/Next"), nullptr);
}

}  // namespace
