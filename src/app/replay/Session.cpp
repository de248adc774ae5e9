/*
 * Writes a play as a chain of JSON lines and reads such a chain back with its checks.
 * SessionWriter opens the file at the first call that needs it, then turns the host's callbacks
 * into input, step and digest lines until Finish writes the end line. Each digest stores the save
 * as changes from the digest before, so writer and reader must walk the same digests in the same
 * order: lastSave_ and the running save in ReadSession both start empty and move on together. A
 * hash of the whole save in each digest lets FromJson notice a broken chain.
 */
#include "app/replay/Session.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>

#include "app/buildinfo/BuildInfo.h"
#include "common/ActivityManager.h"
#include "common/ShopActivity.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"

namespace app {
namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Folds the bytes into h in place, so successive calls continue one hash and their order matters.
// The product wraps modulo 2^64, which is well defined for an unsigned type.
void Fnv(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * kFnvPrime;
}

// Pads to 16 digits so that every hash has the same width: 10 ends in 000000000000000a. The buffer
// holds those digits and the terminating zero.
std::string Hex(std::uint64_t h) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return std::string("fnv1a64:") + buf;
}

// Binary mode keeps the bytes exactly as they are on disk, which matters because callers hash,
// embed or append to them.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and cuts them into four 6-bit indexes. The single byte 0x41 gives
// v = 0x410000, indexes 16 and 16, then two pads: "QQ==".
std::string ToBase64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The cast comes before the shift because a plain char of 0x80 or more may be negative, and
    // its sign bits would then overwrite the other bytes.
    std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[v & 63] : '=';
  }
  return out;
}

// The inverse of ToBase64, giving nullopt for a length that is not a multiple of 4, a foreign
// character or a misplaced pad. Empty text decodes to empty bytes, so an empty file comes back as
// a value and not as a failure.
std::optional<std::string> FromBase64(const std::string& text) {
  if (text.size() % 4) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t v = 0;
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // strchr also finds the terminator of kBase64, so a zero character is kept away from it;
      // otherwise it would pass as index 64.
      const char* at = c ? std::strchr(kBase64, c) : nullptr;
      // A pad counts only as the third or fourth character of the last group. It still shifts v,
      // so the real bits end up where a full group has them.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
        v <<= 6;
        continue;
      }
      // Refuses a letter after a pad too, as in "QQ=A".
      if (!at || pad) return std::nullopt;
      v = (v << 6) | static_cast<std::uint32_t>(at - kBase64);
    }
    out += static_cast<char>((v >> 16) & 255);
    // Each pad takes one byte off the end: "QQ==" has v = 0x410000 and pad 2, so only 0x41 is
    // written.
    if (pad < 2) out += static_cast<char>((v >> 8) & 255);
    if (pad < 1) out += static_cast<char>(v & 255);
  }
  return out;
}

// Copies the open store into a map, which puts the keys in a fixed order for hashing and
// comparing. The type tag matters in comparisons: the JSON numbers 1 and 1.0 are equal, while
// ["int",1] and ["float",1.0] are not. With no store open the result is empty.
SaveValues CurrentSave() {
  SaveValues out;
  engine::PrefsStore* store = engine::PlayerPrefs::Store();
  if (!store) return out;
  for (const auto& e : store->Entries()) {
    switch (e.type) {
      case engine::PrefType::Int: out[e.key] = json::array({"int", e.intValue}); break;
      // A float goes through a double exactly; one that is not finite has no JSON number.
      case engine::PrefType::Float:
        out[e.key] = json::array(
            {"float", std::isfinite(e.floatValue) ? json(static_cast<double>(e.floatValue)) : json(nullptr)});
        break;
      case engine::PrefType::String: out[e.key] = json::array({"string", e.stringValue}); break;
    }
  }
  return out;
}

// Depends on the map's key order and on the compact text of each value, so a change to either
// changes the hashes of sessions already recorded.
std::string SaveHash(const SaveValues& values) {
  std::uint64_t h = kFnvOffset;
  for (const auto& [key, value] : values) {
    const std::string v = value.dump();
    // The size plus one takes in the string's terminating zero as a separator. Without it, key
    // "ab" followed by "c" would hash like "a" followed by "bc".
    Fnv(h, key.data(), key.size() + 1);
    Fnv(h, v.data(), v.size() + 1);
  }
  return Hex(h);
}

// Drops the type tag for messages, so ["int",3] reads as 3; a value of another shape is shown
// whole.
std::string ValueText(const json& v) { return v.is_array() && v.size() == 2 ? v[1].dump() : v.dump(); }

// These words are the file format's "in" field. ReadSession keeps its own list of them, so a new
// kind has to be added in both places.
const char* KindName(HostInput::Kind k) {
  switch (k) {
    case HostInput::Kind::Pointer: return "pointer";
    case HostInput::Kind::Click: return "tap";
    case HostInput::Kind::Type: return "type";
    case HostInput::Kind::LoadScene: return "scene";
    case HostInput::Kind::Online: return "online";
    case HostInput::Kind::FillRate: return "fill_rate";
    case HostInput::Kind::AdPolicy: return "ad_policy";
    case HostInput::Kind::AdDecision: return "ad";
    case HostInput::Kind::AdFinish: return "ad_finish";
    case HostInput::Kind::Save: return "save";
  }
  return "?";
}

// The outcome arrives as a plain int, so a number outside the enum is possible and falls through
// to "?".
const char* OutcomeName(int outcome) {
  switch (static_cast<engine::AdViewOutcome>(outcome)) {
    case engine::AdViewOutcome::WatchToEnd: return "watch";
    case engine::AdViewOutcome::CloseEarly: return "close";
    case engine::AdViewOutcome::Hold: return "hold";
  }
  return "?";
}

const char* FormatName(int format) {
  switch (static_cast<engine::AdFormat>(format)) {
    case engine::AdFormat::Interstitial: return "interstitial";
    case engine::AdFormat::Rewarded: return "rewarded";
    case engine::AdFormat::Banner: return "banner";
  }
  return "?";
}

// The field as a whole number from lo to hi, or a message naming it (a float or an out-of-range
// number is not converted: that would be undefined).
std::int64_t Whole(const json& j, const char* key, std::int64_t lo, std::int64_t hi) {
  // at() throws when the field is absent, and ReadSession turns that into a message with the line
  // number.
  const json& v = j.at(key);
  bool whole = false;
  std::int64_t n = 0;
  // Unsigned has to be tested first, because is_number_integer is true for unsigned values as
  // well. Comparing as uint64 rejects 2^63 and above before the cast to a signed type. hi must not
  // be negative, or its own cast would become a huge limit.
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    whole = u <= static_cast<std::uint64_t>(hi);
    n = whole ? static_cast<std::int64_t>(u) : 0;
  } else if (v.is_number_integer()) {
    n = v.get<std::int64_t>();
    whole = true;
  }
  if (!whole || n < lo || n > hi)
    throw std::runtime_error(engine::Str("\"", key, "\" is not a whole number from ", lo, " to ", hi));
  return n;
}

// The field as a finite number from lo to hi.
double Real(const json& j, const char* key, double lo, double hi) {
  const json& v = j.at(key);
  // Phrased as "not inside the range" so that a NaN, for which both comparisons are false, is
  // refused. Whole numbers are accepted: 1 passes as 1.0.
  if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi))
    throw std::runtime_error(engine::Str("\"", key, "\" is not a number from ", lo, " to ", hi));
  return v.get<double>();
}

// Held as 64-bit values so that Whole can compare a number beyond the int range before anything is
// narrowed to int.
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();

}  // namespace

std::string CurrentSaveHash() { return SaveHash(CurrentSave()); }

std::string ContentHash(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), folder).generic_string());
  // Directory order differs between file systems, so the paths are sorted to give the same folder
  // the same hash everywhere. generic_string has already made the separators alike.
  std::sort(files.begin(), files.end());
  std::uint64_t h = kFnvOffset;
  for (const std::string& f : files) {
    const std::string bytes = ReadFile(fs::path(folder) / f);
    const std::uint64_t size = bytes.size();
    Fnv(h, f.data(), f.size() + 1);
    // The length goes in ahead of the bytes so that the end of one file cannot be mistaken for the
    // start of the next path.
    Fnv(h, &size, sizeof size);
    Fnv(h, bytes.data(), bytes.size());
  }
  return Hex(h);
}

// --- the digest ---

StateDigest StateDigest::Take(GameHost& host) {
  StateDigest d;
  d.frame = host.frame();
  d.scene = host.activeSceneName();
  d.playerLevel = engine::PlayerPrefs::GetInt(ActivityManager::LEVEL_KEY, 0);
  d.coins = engine::PlayerPrefs::GetInt(ShopActivity::COINS_KEY, 0);
  d.save = CurrentSave();
  return d;
}

// Checks from the general to the particular and stops at the first difference. With 95 coins now
// and 120 recorded, all else before it equal, the text is "coins 95, recorded 120".
std::string StateDigest::DifferenceFrom(const StateDigest& r) const {
  if (frame != r.frame) return engine::Str("the scene ended at frame ", frame, ", recorded at frame ", r.frame);
  if (scene != r.scene) return "scene '" + scene + "', recorded '" + r.scene + "'";
  if (playerLevel != r.playerLevel) return engine::Str("player level ", playerLevel, ", recorded ", r.playerLevel);
  if (coins != r.coins) return engine::Str("coins ", coins, ", recorded ", r.coins);
  // The recorded keys are walked first, which finds absent and changed values; the second loop is
  // needed for keys that exist only now.
  for (const auto& [key, value] : r.save) {
    auto it = save.find(key);
    if (it == save.end()) return "save key '" + key + "' missing, recorded " + ValueText(value);
    if (it->second != value)
      return "save key '" + key + "' " + ValueText(it->second) + ", recorded " + ValueText(value);
  }
  for (const auto& [key, value] : save)
    if (!r.save.count(key)) return "save key '" + key + "' " + ValueText(value) + ", not in the recording";
  return {};
}

// Leaves the frame out, as the callers put it in the line's "f" field. From {a:1, b:2} to {a:1,
// c:3} the line gets save_set with c and save_removed with b, while save_hash covers the whole new
// save.
ordered_json StateDigest::ToJson(const SaveValues& before) const {
  ordered_json j = {{"scene", scene}, {"player_level", playerLevel}, {"coins", coins}, {"save_hash", SaveHash(save)}};
  json set = json::object();
  json removed = json::array();
  for (const auto& [key, value] : save) {
    auto it = before.find(key);
    if (it == before.end() || it->second != value) set[key] = value;
  }
  for (const auto& [key, value] : before)
    if (!save.count(key)) removed.push_back(key);
  if (!set.empty()) j["save_set"] = set;
  if (!removed.empty()) j["save_removed"] = removed;
  return j;
}

// Needs the same `before` that ToJson was given, or the rebuilt save will not match its hash. The
// frame stays 0 here and ReadSession fills it in from the line.
StateDigest StateDigest::FromJson(const json& j, const SaveValues& before) {
  StateDigest d;
  d.scene = j.at("scene").get<std::string>();
  d.playerLevel = static_cast<int>(Whole(j, "player_level", kIntMin, kIntMax));
  d.coins = static_cast<int>(Whole(j, "coins", kIntMin, kIntMax));
  d.save = before;
  if (auto it = j.find("save_set"); it != j.end())
    for (auto& [key, value] : it->items()) {
      // Only the shape is checked here; the type name itself is not compared with the known ones.
      if (!value.is_array() || value.size() != 2 || !value[0].is_string())
        throw std::runtime_error("save_set." + key + " is not [type, value]");
      d.save[key] = value;
    }
  if (auto it = j.find("save_removed"); it != j.end())
    for (const auto& key : *it) d.save.erase(key.get<std::string>());
  if (auto it = j.find("save_hash"); it != j.end() && it->get<std::string>() != SaveHash(d.save))
    throw std::runtime_error("the save's changes do not give its hash " + it->get<std::string>());
  return d;
}

std::map<std::string, std::string> ReadSaveFiles(const std::string& saveDir) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  if (saveDir.empty() || !fs::is_directory(saveDir, ec)) return out;
  for (const char* name : kSaveFileNames)
    if (fs::is_regular_file(fs::path(saveDir) / name, ec)) out[name] = ReadFile(fs::path(saveDir) / name);
  // Only a store makes a save; a folder of leftovers is a fresh one.
  if (!out.count(GameHost::kPrefsFile)) out.clear();
  return out;
}

// --- writing ---

SessionWriter::SessionWriter(std::string path, const HostOptions& host, std::string recordedBy)
    : path_(std::move(path)), options_(host), recordedBy_(std::move(recordedBy)), step_(host.frameSeconds) {
  // Read now and kept in memory, because once the host has the store open its files may no longer
  // hold the save the play began from.
  saveFiles_ = ReadSaveFiles(host.saveDir);
}

// Writes the header once; later calls return at once. The host is null when an input comes before
// any attach, and then the header has no save hash and scene_ stays empty, so the first frame end
// in a named scene writes a digest.
void SessionWriter::Begin(GameHost* host) {
  if (begun_) return;
  std::error_code ec;
  // An error from creating the folders is not looked at, since the open below fails in that case
  // and reports the path.
  if (fs::path(path_).has_parent_path()) fs::create_directories(fs::path(path_).parent_path(), ec);
  out_.open(path_, std::ios::binary | std::ios::trunc);
  if (!out_) throw SessionError("cannot write the session file " + path_);
  // Set only after the file is open, so a failed open leaves the writer unstarted.
  begun_ = true;
  ordered_json save = ordered_json::object();
  if (saveFiles_.empty()) {
    save["fresh"] = true;
  } else {
    ordered_json files = ordered_json::object();
    for (const auto& [name, bytes] : saveFiles_) files[name] = ToBase64(bytes);
    save["files"] = files;
  }
  // The first digest holds the whole save (a reader cannot look inside an embedded store); the later
  // ones what changed since the one before.
  if (host) {
    // lastSave_ is deliberately not set here: staying empty is what makes the first digest list
    // every key.
    save["hash"] = SaveHash(CurrentSave());
    scene_ = host->activeSceneName();
  }
  ordered_json h;
  h["lifegame_session"] = kSessionFormat;
  h["program"] = ProgramIdentity();
  // Hashing reads every content file, so it is done here only when SetContentHash gave no value.
  h["content"] = contentHash_.empty() ? ContentHash(options_.contentRoot) : contentHash_;
  h["recorded_by"] = recordedBy_;
  h["seed"] = options_.seed;
  h["host"] = {{"frame_seconds", options_.frameSeconds},
               {"fill_rate", options_.fillRate},
               {"watch_ads", options_.watchAds},
               {"country", options_.country},
               {"online", options_.online}};
  // The player's chances decide ads from the seed, as autoplay's default does; written only when set,
  // so sessions of earlier programs read the same. Offline spells are not settings here: the host's
  // switches at their edges are recorded as inputs.
  if (options_.watchChance) h["host"]["watch_chance"] = *options_.watchChance;
  if (options_.clickChance > 0.0) h["host"]["click_chance"] = options_.clickChance;
  if (options_.awaySeconds > 0.0) h["host"]["away_seconds"] = options_.awaySeconds;
  h["save"] = save;
  Write(h);
  // The header now holds the bytes in base64, so the copies are released.
  saveFiles_.clear();
}

void SessionWriter::OnAttach(GameHost& host) { Begin(&host); }

void SessionWriter::Write(const ordered_json& line) {
  // An indent of -1 keeps the object on one line and JSON escapes line breaks inside strings, so
  // one record is one line. Invalid UTF-8 is replaced instead of throwing in the middle of a play.
  out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
}

void SessionWriter::OnInput(const HostInput& in) {
  // Nothing may follow the end line, as ReadSession refuses a file where something does.
  if (finished_) return;
  if (!begun_) Begin(nullptr);
  // The frame is the one the input carries, not one asked of the host. The line reaches the disk
  // at the next flush, normally at the end of the frame.
  ordered_json j = {{"f", in.frame}, {"in", KindName(in.kind)}};
  switch (in.kind) {
    case HostInput::Kind::Pointer:
      j["held"] = in.held;
      j["x"] = static_cast<double>(in.at.x);
      j["y"] = static_cast<double>(in.at.y);
      break;
    case HostInput::Kind::Click:
      j["path"] = in.path;
      j["ok"] = in.ok;
      break;
    case HostInput::Kind::Type:
      j["path"] = in.path;
      j["text"] = in.text;
      j["ok"] = in.ok;
      break;
    case HostInput::Kind::LoadScene:
      j["index"] = in.index;
      j["name"] = in.text;
      j["ok"] = in.ok;
      break;
    case HostInput::Kind::Online: j["value"] = in.flag; break;
    case HostInput::Kind::FillRate: j["value"] = in.value; break;
    case HostInput::Kind::AdPolicy: j["policy"] = in.text; break;
    case HostInput::Kind::AdDecision:
      j["format"] = FormatName(in.format);
      j["placement"] = in.text;
      j["outcome"] = OutcomeName(in.outcome);
      j["click"] = in.flag;
      break;
    case HostInput::Kind::AdFinish:
      j["watched"] = in.flag;
      j["ok"] = in.ok;
      break;
    case HostInput::Kind::Save: break;
  }
  Write(j);
}

void SessionWriter::OnFrameEnd(GameHost& host, float dt) {
  if (finished_) return;
  if (!begun_) Begin(&host);
  // Only a changed step is written. step_ starts as the header's frame_seconds, so a play at a
  // constant step has no step lines at all.
  if (dt != step_) {
    step_ = dt;
    Write({{"f", host.frame()}, {"step", dt}});
  }
  const std::string scene = host.activeSceneName();
  if (scene != scene_) {
    // A scene ended: the state it left.
    scene_ = scene;
    const StateDigest d = StateDigest::Take(host);
    Write({{"f", d.frame}, {"digest", d.ToJson(lastSave_)}});
    // Moves on only after the line is written, because the reader applies the next changes to
    // exactly this save.
    lastSave_ = d.save;
  }
  out_.flush();  // a killed process keeps every frame it played
}

// Later calls do nothing, so the first fault given is the one kept. The save is again written as
// changes from the last digest.
void SessionWriter::Finish(GameHost& host, const std::string& fault) {
  if (finished_) return;
  if (!begun_) Begin(&host);
  const StateDigest d = StateDigest::Take(host);
  ordered_json j = {{"f", d.frame}, {"end", d.ToJson(lastSave_)}};
  if (!fault.empty()) j["fault"] = fault;
  Write(j);
  out_.flush();
  finished_ = true;
}

std::string SessionWriter::Snapshot(GameHost& host) {
  if (!begun_) Begin(&host);
  // The file is read back through a separate stream, which would not see lines still in out_'s
  // buffer.
  out_.flush();
  std::string text = ReadFile(path_);
  // The end line goes only into the returned copy. lastSave_ and finished_ stay as they are, so
  // the file's own chain of digests continues undisturbed.
  if (!finished_) {
    const StateDigest d = StateDigest::Take(host);
    text += ordered_json({{"f", d.frame}, {"end", d.ToJson(lastSave_)}})
                .dump(-1, ' ', false, json::error_handler_t::replace) +
            "\n";
  }
  return text;
}

// --- reading ---

std::string Session::program() const { return header.value("program", ""); }
std::string Session::content() const { return header.value("content", ""); }

// Throws on an absent or out-of-range required field. The last three chances and times are
// optional and keep HostOptions' defaults when the header lacks them.
HostOptions Session::Host() const {
  HostOptions o;
  const json& h = header.at("host");
  if (!header.at("seed").is_number_unsigned()) throw std::runtime_error("\"seed\" is not a whole number from 0");
  o.seed = header.at("seed").get<std::uint64_t>();
  o.frameSeconds = static_cast<float>(Real(h, "frame_seconds", 1e-6, 1.0));
  o.fillRate = Real(h, "fill_rate", 0.0, 1.0);
  o.watchAds = h.at("watch_ads").get<bool>();
  o.country = h.at("country").get<std::string>();
  o.online = h.at("online").get<bool>();
  if (h.contains("watch_chance")) o.watchChance = Real(h, "watch_chance", 0.0, 1.0);
  if (h.contains("click_chance")) o.clickChance = Real(h, "click_chance", 0.0, 1.0);
  if (h.contains("away_seconds")) o.awaySeconds = Real(h, "away_seconds", 0.0, 1e9);
  return o;
}

std::map<std::string, std::string> Session::SaveFiles() const {
  std::map<std::string, std::string> out;
  const json& save = header.at("save");
  if (auto it = save.find("files"); it != save.end())
    for (auto& [name, text] : it->items()) {
      auto bytes = FromBase64(text.get<std::string>());
      // Only the save's own file names: an embedded file never lands anywhere else.
      if (!bytes || std::find(std::begin(kSaveFileNames), std::end(kSaveFileNames), name) == std::end(kSaveFileNames))
        throw SessionError(path + ", line 1: the embedded save file '" + name + "' is not valid");
      out[name] = *bytes;
    }
  return out;
}

Session ReadSession(const std::string& path) {
  // Binary mode, to match how the writer opened the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SessionError("cannot read the session file " + path);
  Session s;
  s.path = path;
  std::string text;
  int number = 0;
  // The save as of the last digest read, which the next digest's changes are applied to.
  SaveValues save;
  auto fail = [&](const std::string& what) {
    throw SessionError(path + ", line " + std::to_string(number) + ": " + what);
  };
  while (std::getline(in, text)) {
    ++number;
    // getline reaches the end of the file inside the loop only when the last line has no line
    // break. A complete file ends the loop on the next, empty read.
    if (in.eof()) fail("the line is cut short (no end of line): the file is truncated");
    if (s.end) fail("a line after the end line");
    // Parsing without exceptions marks bad text as discarded, which is tested right below.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) fail("not a JSON object");
    try {
      if (number == 1) {
        if (!j.contains("lifegame_session")) fail("not a lifegame session (no \"lifegame_session\" field)");
        if (j["lifegame_session"] != kSessionFormat)
          fail("session format " + j["lifegame_session"].dump() + ", this program reads format " +
               std::to_string(kSessionFormat));
        for (const char* k : {"program", "content", "seed", "host", "save"})
          if (!j.contains(k)) fail(std::string("the header has no \"") + k + "\"");
        s.header = std::move(j);
        // Both results are dropped: the calls are made for their checks, so a bad header is
        // refused here and not when the play is about to start.
        s.Host();
        s.SaveFiles();
        continue;
      }
      const std::int64_t frame = Whole(j, "f", 0, std::numeric_limits<std::int64_t>::max());
      if (auto d = j.find("digest"); d != j.end()) {
        StateDigest digest = StateDigest::FromJson(*d, save);
        digest.frame = frame;
        save = digest.save;
        s.digests.push_back(std::move(digest));
        s.digestLines.push_back(number);
      } else if (auto e = j.find("end"); e != j.end()) {
        StateDigest digest = StateDigest::FromJson(*e, save);
        digest.frame = frame;
        // The end digest is kept apart from digests, and any further line is then refused.
        s.end = std::move(digest);
        s.endFault = j.value("fault", "");
        s.endLine = number;
      } else if (j.contains("step")) {
        // Called only for its range check, like the field checks for inputs below; an exception
        // becomes a message with this line's number.
        Real(j, "step", 0.0, 1.0);
        s.events.push_back({number, frame, std::move(j)});
      } else if (j.contains("in") && j["in"].is_string()) {
        // A copy, because j is moved into the event further down.
        const std::string kind = j["in"];
        static const char* const kKinds[] = {"pointer",   "tap",       "type", "scene",     "online",
                                             "fill_rate", "ad_policy", "ad",   "ad_finish", "save"};
        if (std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds))
          fail("unknown input '" + kind + "'");
        // Screen points as the host takes them (a drag may leave the screen a little).
        if (kind == "pointer") (void)j.at("held").get<bool>(), Real(j, "x", -1e6, 1e6), Real(j, "y", -1e6, 1e6);
        if (kind == "tap" || kind == "type") (void)j.at("path").get<std::string>();
        if (kind == "type") (void)j.at("text").get<std::string>();
        if (kind == "scene") Whole(j, "index", kIntMin, kIntMax);
        if (kind == "online") (void)j.at("value").get<bool>();
        if (kind == "fill_rate") Real(j, "value", 0.0, 1.0);
        if (kind == "ad") (void)j.at("outcome").get<std::string>(), (void)j.at("placement").get<std::string>();
        if (kind == "ad_finish") (void)j.at("watched").get<bool>();
        s.events.push_back({number, frame, std::move(j)});
      } else {
        fail("neither an input, a step, a digest nor the end");
      }
      // Compares the last two events, so several inputs on one frame are fine and a smaller frame
      // is not.
      if (s.events.size() > 1 && s.events.back().frame < s.events[s.events.size() - 2].frame)
        fail("the frame goes back");
    } catch (const SessionError&) {
      // fail throws from inside this try, and its message already has the path and line; passing
      // it on keeps the handler below from adding them twice.
      throw;
    } catch (const std::exception& e) {
      fail(e.what());
    }
  }
  if (number == 0) throw SessionError(path + ": the file is empty");
  if (!s.end)
    throw SessionError(path + ", line " + std::to_string(number) +
                       ": the session stops without its end line: the file is truncated");
  return s;
}

// Absent fields mostly fall back to defaults, so a message can be built from an incomplete line.
std::string DescribeInput(const json& j) {
  std::string out = "frame " + std::to_string(j.value("f", std::int64_t{0})) + ": ";
  const std::string kind = j.value("in", "");
  char buf[64];
  if (kind == "pointer") {
    // Coordinates within the reader's limit of a million either way fit in buf; snprintf cuts
    // anything longer.
    std::snprintf(buf, sizeof buf, "pointer %s (%.1f, %.1f)", j.value("held", false) ? "held" : "up", j.value("x", 0.0),
                  j.value("y", 0.0));
    return out + buf;
  }
  if (kind == "tap") return out + "tap " + j.value("path", "");
  if (kind == "type") return out + "type '" + j.value("text", "") + "' into " + j.value("path", "");
  if (kind == "scene") return out + "scene " + j.value("name", "");
  if (kind == "online") return out + (j.value("value", true) ? "online" : "offline");
  if (kind == "fill_rate") return out + "fill rate " + j["value"].dump();
  if (kind == "ad_policy") return out + "ads decided by " + j.value("policy", "");
  if (kind == "ad")
    return out + "ad " + j.value("format", "") + " '" + j.value("placement", "") + "' " + j.value("outcome", "");
  if (kind == "ad_finish") return out + (j.value("watched", false) ? "ad watched to the end" : "ad closed");
  return out + kind;
}

}  // namespace app
