/*
 * Rebuilds the session's start save, runs the game on it and feeds it the recorded events frame by
 * frame, while a SessionWriter records the play anew. Two strings steer the loop: applyProblem
 * notes an input or ad that doesn't fit the recording, and difference, once set, ends the play. Ad
 * events are queued beforehand and answered from inside frames; digests are used up in order.
 * Afterwards the new recording is finished, then copied to the dashcam or over the session, and
 * the report is written last. Refusals return before the first recorded input and write no report.
 */
#include "app/replay/Replay.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/buildinfo/BuildInfo.h"
#include "app/replay/Session.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

namespace app {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A missing folder counts as empty. A path that is a file, or a folder that can't be listed,
// doesn't.
bool IsEmptyFolder(const fs::path& dir) {
  std::error_code ec;
  return !fs::exists(dir, ec) || (fs::is_directory(dir, ec) && fs::is_empty(dir, ec));
}

// Puts the session's start save in `dir`; a refusal in words, or empty.
std::string PrepareSave(const fs::path& dir, const std::map<std::string, std::string>& start, bool ours) {
  std::error_code ec;
  // Every save file there, a store or not: a lone notification store is somebody's too.
  std::map<std::string, std::string> there;
  for (const char* name : kSaveFileNames)
    if (fs::is_regular_file(dir / name, ec)) {
      std::ifstream in(dir / name, std::ios::binary);
      there[name] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
  // The maps hold names and exact bytes, so one extra, absent or changed save file is enough to
  // refuse. A folder that is ours is overwritten without this test.
  if (!ours && !IsEmptyFolder(dir) && there != start)
    return "the save folder " + dir.string() +
           " holds another save than the session began with; replay plays only on an empty folder or on the session's own start save";
  fs::create_directories(dir, ec);
  // Removes the save files the start save lacks too; otherwise they would remain beside it and the
  // game would begin from a mixture.
  for (const char* name : kSaveFileNames) fs::remove(dir / name, ec);
  for (const auto& [name, bytes] : start) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) return "cannot write " + (dir / name).string();
  }
  return {};
}

// An unknown word falls through to closing early, the same as "close".
engine::AdViewOutcome ParseOutcome(const std::string& s) {
  if (s == "watch") return engine::AdViewOutcome::WatchToEnd;
  if (s == "hold") return engine::AdViewOutcome::Hold;
  return engine::AdViewOutcome::CloseEarly;
}

void WriteReport(const fs::path& file, const ReplayOptions& o, const ReplayResult& r, const Session& s) {
  nlohmann::ordered_json j;
  j["ok"] = r.ok();
  j["session"] = o.sessionFile;
  j["recorded_by"] = s.header.value("recorded_by", "");
  j["program"] = {{"recorded", s.program()}, {"now", ProgramIdentity()}};
  if (!r.message.empty()) j["difference"] = r.message;
  if (!r.note.empty()) j["note"] = r.note;
  j["frames"] = r.frames;
  j["digests_checked"] = r.digestsChecked;
  j["updated"] = r.updated;
  std::ofstream(file, std::ios::trunc) << j.dump(2) << "\n";
}

}  // namespace

// Errors while creating the folder or copying are dropped, so they can't replace the difference
// being reported; the path is returned either way.
std::string KeepDashcam(const std::string& outputFolder, const std::string& sessionFile, const std::string& logTail) {
  const fs::path dir = fs::path(outputFolder) / "dashcam";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!sessionFile.empty()) fs::copy_file(sessionFile, dir / "session.jsonl", fs::copy_options::overwrite_existing, ec);
  std::ofstream(dir / "log.txt", std::ios::binary | std::ios::trunc) << logTail;
  return dir.string();
}

ReplayResult RunReplay(const ReplayOptions& o) {
  ReplayResult result;
  auto refuse = [&](std::string why) {
    result.refused = true;
    result.message = std::move(why);
    return result;
  };
  Session session;
  try {
    session = ReadSession(o.sessionFile);
  } catch (const SessionError& e) {
    return refuse(e.what());
  }
  const std::string program = ProgramIdentity();
  const std::string content = ContentHash(o.contentRoot);
  if (session.program() != program || session.content() != content) {
    const std::string what = "the session was recorded by lifegame " + session.program() + " on content " +
                             session.content() + "; this is lifegame " + program + " on content " + content;
    // Without force this returns before a folder is created or a save is touched.
    if (!o.force) return refuse(what + " (--force plays it anyway)");
    result.note = what + ": played anyway";
  }
  if (o.outputFolder.empty()) return refuse("replay needs an output folder");
  std::error_code ec;
  fs::create_directories(o.outputFolder, ec);
  const fs::path out(o.outputFolder);
  const bool ownSave = o.saveDir.empty();
  const fs::path saveDir = ownSave ? out / "save" : fs::path(o.saveDir);
  std::map<std::string, std::string> startFiles;
  try {
    startFiles = session.SaveFiles();
  } catch (const SessionError& e) {
    return refuse(e.what());
  }
  if (std::string why = PrepareSave(saveDir, startFiles, ownSave); !why.empty()) return refuse(why);

  // The recorded host options are kept, frame length among them; only the content root and the
  // folders are this run's.
  HostOptions ho = session.Host();
  ho.contentRoot = o.contentRoot;
  ho.saveDir = saveDir.string();
  ho.outputFolder = o.outputFolder;
  const std::string ownPath = (out / "session.jsonl").string();
  // Declared before the host, so it is destroyed after it: the host holds a pointer to this
  // recorder. The optionals let both be built inside the try and live on after it.
  std::optional<SessionWriter> own;
  std::optional<GameHost> hostHolder;
  try {
    own.emplace(ownPath, ho, session.header.value("recorded_by", "replay"));
    hostHolder.emplace(ho);
    hostHolder->SetRecorder(&*own);
  } catch (const std::exception& e) {
    return refuse(e.what());
  }
  GameHost& host = *hostHolder;

  std::deque<std::string> recent;
  std::string difference;
  // The first difference wins; later calls return at once.
  auto differ = [&](const std::string& what) {
    if (!difference.empty()) return;
    std::string line = engine::Str("frame ", host.frame(), ", scene '", host.activeSceneName(), "': ", what);
    if (!recent.empty()) {
      line += "; last inputs: ";
      for (std::size_t i = 0; i < recent.size(); ++i) line += (i ? "; " : "") + recent[i];
    }
    difference = line;
  };
  std::string applyProblem;

  // Ad decisions are made inside frames, in the order recorded.
  std::deque<const json*> ads;
  // The queue points into session.events, which must not change while the replay runs.
  for (const Session::Line& l : session.events)
    if (l.json.value("in", "") == "ad") ads.push_back(&l.json);
  auto replayAds = [&](const engine::AdView& view) {
    engine::AdViewDecision d;
    if (ads.empty()) {
      if (applyProblem.empty())
        applyProblem = "a full-screen ad '" + view.placement + "' showed that the recording does not have";
      return d;
    }
    const json& e = *ads.front();
    ads.pop_front();
    // Placement and frame must both match. The recorded outcome is returned even on a mismatch,
    // and the first problem noted is kept.
    if ((e.value("placement", "") != view.placement || e.value("f", std::int64_t{0}) != host.frame()) &&
        applyProblem.empty())
      applyProblem = engine::Str("a full-screen ad '", view.placement, "' showed; the recording had '",
                                 e.value("placement", ""), "' at frame ", e.value("f", std::int64_t{0}));
    d.outcome = ParseOutcome(e.value("outcome", "close"));
    d.click = e.value("click", false);
    return d;
  };

  auto apply = [&](const json& e) {
    const std::string kind = e.value("in", "");
    bool ok = true;
    // The early returns after a failed lookup skip the list of recent inputs, so the failing input
    // is named in the problem and not among the last inputs.
    auto element = [&]() -> engine::GameObject* {
      engine::GameObject* go = FindElement(e.value("path", ""));
      if (!go) applyProblem = "the recorded " + kind + " on '" + e.value("path", "") + "' finds no such element";
      return go;
    };
    if (kind == "pointer") {
      host.SetPointer(e["held"].get<bool>(), {e["x"].get<float>(), e["y"].get<float>()});
    } else if (kind == "tap") {
      engine::GameObject* go = element();
      if (!go) return;
      if (auto* b = go->GetComponent<engine::Button>())
        ok = host.Click(*b);
      else if (auto* t = go->GetComponent<engine::Toggle>())
        ok = host.Click(*t);
      else
        return void(applyProblem = "the recorded tap on '" + e.value("path", "") + "' finds no button or toggle there");
    } else if (kind == "type") {
      engine::GameObject* go = element();
      if (!go) return;
      auto* field = go->GetComponent<engine::InputField>();
      if (!field)
        return void(applyProblem = "the recorded text for '" + e.value("path", "") + "' finds no text field there");
      ok = host.Type(*field, e["text"].get<std::string>());
    } else if (kind == "scene") {
      const std::string name = e.value("name", "");
      // A recorded name takes precedence; the index serves only when the name is empty.
      ok = name.empty() ? host.LoadScene(e["index"].get<int>()) : host.LoadScene(name);
    } else if (kind == "online") {
      host.SetOnline(e["value"].get<bool>());
    } else if (kind == "fill_rate") {
      host.SetFillRate(e["value"].get<double>());
    } else if (kind == "ad_policy") {
      host.SetAdPolicy(replayAds, e.value("policy", "custom"));
    } else if (kind == "ad_finish") {
      ok = host.FinishAd(e["watched"].get<bool>());
    } else if (kind == "save") {
      host.Save();
    }
    // What counts is agreement with the recording: an input refused then and refused again now is
    // no problem. Without a recorded "ok", success is expected.
    if (ok != e.value("ok", true) && applyProblem.empty()) {
      const std::string what = DescribeInput(e);
      applyProblem = "the recorded " + what.substr(what.find(": ") + 2) +
                     (ok ? " was refused then and is taken now" : " was taken then and is refused now");
    }
    if (kind != "save") {
      recent.push_back(DescribeInput(e));
      if (recent.size() > 3) recent.pop_front();
    }
  };

  // Digests differing is what --update is for; inputs that no longer apply are not.
  const bool strict = o.check && !o.update;
  // Tested before the first frame, since a wrongly rebuilt save would show up later as a
  // misleading game difference. A header without a hash skips the test.
  if (const auto h = session.header["save"].find("hash"); h != session.header["save"].end() && *h != CurrentSaveHash())
    return refuse("the save the session began with (" + h->get<std::string>() + ") is not the one rebuilt from it (" +
                  CurrentSaveHash() + ")");
  float dt = ho.frameSeconds;
  std::size_t next = 0;
  std::size_t digest = 0;
  std::string scene = host.activeSceneName();
  const std::int64_t endFrame = session.end->frame;
  std::string firstDigestChange;  // --update: what the new digests change
  // When not strict, a changed digest doesn't stop the play; the first change is remembered for
  // the update note.
  auto compare = [&](const StateDigest& recorded) {
    const StateDigest now = StateDigest::Take(host);
    const std::string d = now.DifferenceFrom(recorded);
    ++result.digestsChecked;
    if (d.empty()) return;
    if (strict)
      differ(d);
    else if (firstDigestChange.empty())
      firstDigestChange = engine::Str("frame ", host.frame(), ": ", d);
  };
  while (difference.empty()) {
    // Inputs due at a frame go in before the tick that leaves it: an event of frame 10 is applied
    // while the host is at 10. The end test comes after this loop, so events of the last frame are
    // applied too.
    for (; next < session.events.size() && session.events[next].frame <= host.frame(); ++next) {
      const json& e = session.events[next].json;
      // A new step length holds for every tick from here until the next step event. Ad events are
      // passed over because replayAds takes them from its queue.
      if (e.contains("step")) {
        dt = e["step"].get<float>();
      } else if (e.value("in", "") != "ad") {
        apply(e);
      }
      if (!applyProblem.empty()) break;
    }
    if (!applyProblem.empty() && (o.check || o.update)) {
      differ(applyProblem);
      break;
    }
    applyProblem.clear();
    if (host.frame() >= endFrame) break;
    host.Tick(dt);
    // Ads are decided inside Tick, so a problem can arise there after the inputs were already
    // checked.
    if (!applyProblem.empty() && (o.check || o.update)) {
      differ(applyProblem);
      break;
    }
    applyProblem.clear();
    const std::string nowScene = host.activeSceneName();
    const bool recordedHere = digest < session.digests.size() && session.digests[digest].frame == host.frame();
    // Either sign uses up one recorded digest, so a scene change at frame 120 with a digest
    // recorded at 120 is compared once, not twice.
    if (nowScene != scene || recordedHere) {
      scene = nowScene;
      if (digest < session.digests.size())
        compare(session.digests[digest++]);
      else if (strict)
        differ("the scene changed to '" + nowScene + "', which the recording does not have");
    } else if (digest < session.digests.size() && session.digests[digest].frame < host.frame() && strict) {
      differ(engine::Str("the recording's scene ended at frame ", session.digests[digest].frame, " (to '",
                         session.digests[digest].scene, "'); the replay stays in '", nowScene, "'"));
    }
  }
  // The end state counts as a digest: four compared in the loop make five in the result.
  if (difference.empty()) compare(*session.end);
  result.frames = host.frame();
  result.message = difference;
  if (!difference.empty()) {
    // Finish has to come before KeepDashcam, which copies this file. A matching replay is finished
    // with the fault the recording itself ended with, if it had one.
    own->Finish(host, difference);
    KeepDashcam(o.outputFolder, ownPath, host.LogTail(GameHost::kLogFramesKept));
  } else {
    own->Finish(host, session.endFault);
  }
  if (o.update && difference.empty()) {
    if (!firstDigestChange.empty())
      result.note += (result.note.empty() ? "" : "; ") + ("digests re-recorded from " + firstDigestChange);
    // Copied beside the session first and then renamed over it, so a copy that fails halfway
    // leaves the old recording whole.
    const fs::path temp = o.sessionFile + ".tmp";
    fs::copy_file(ownPath, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temp, o.sessionFile, ec);
    // Setting the message makes ok() false, so a failed write fails the command although the play
    // matched.
    if (ec) result.message = "cannot write " + o.sessionFile + ": " + ec.message();
    result.updated = !ec;
  }
  WriteReport(out / "report.json", o, result, session);
  return result;
}

}  // namespace app
