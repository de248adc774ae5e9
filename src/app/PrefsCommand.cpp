#include "PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/host/SaveLock.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/text/NearestName.h"
#include "platform/text/PrintableText.h"

namespace app {
namespace {

std::string StorePath(const std::string& saveDir) { return (std::filesystem::path(saveDir) / "prefs.db").string(); }

const char* TypeName(engine::PrefType t) {
  switch (t) {
    case engine::PrefType::Int: return "int";
    case engine::PrefType::Float: return "float";
    case engine::PrefType::String: return "string";
  }
  return "?";
}

std::string ValueText(const engine::PrefsStore::Entry& e) {
  switch (e.type) {
    case engine::PrefType::Int: return std::to_string(e.intValue);
    case engine::PrefType::Float: {
      char buf[64];
      // Without a precision, to_chars writes the shortest text that reads back as the same float,
      // so 0.1f prints as 0.1.
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, e.floatValue);
      return ec == std::errc() ? std::string(buf, end) : "nan";
    }
    case engine::PrefType::String: return e.stringValue;
  }
  return {};
}

// One entry as a JSON line: the value as a number or a string, as its type says.
std::string JsonLine(const engine::PrefsStore::Entry& e) {
  nlohmann::ordered_json line = {{"key", e.key}, {"type", TypeName(e.type)}};
  switch (e.type) {
    case engine::PrefType::Int: line["value"] = e.intValue; break;
    case engine::PrefType::Float:
      // As the plain list writes it (0.1, not the double nearest the float).
      line["value"] = std::isfinite(e.floatValue) ? nlohmann::ordered_json::parse(ValueText(e))
                                                  : nlohmann::ordered_json();
      break;
    case engine::PrefType::String: line["value"] = e.stringValue; break;
  }
  // A save may hold bytes that are not UTF-8: they are replaced, never passed on raw.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int Usage(const std::string& message) {
  std::cerr
      << "lifegame prefs: " << engine::PrintableText(message) << "\n"
      << "usage: lifegame prefs [--save DIR] list | get KEY | set KEY int|float|string VALUE | delete KEY | reset\n";
  return 2;
}

}  // namespace

int RunPrefs(const PrefsRequest& r) {
  const std::string path = StorePath(r.saveDir);
  const bool writes = r.action == "set" || r.action == "delete" || r.action == "reset";
  const std::size_t wanted = r.action == "set" ? 3 : (r.action == "get" || r.action == "delete") ? 1 : 0;
  if (r.action != "list" && r.action != "get" && !writes)
    return Usage("unknown action '" + r.action + "'" + [&] {
      const std::string near = engine::NearestName(r.action, {"list", "get", "set", "delete", "reset"});
      return near.empty() ? std::string() : " (did you mean '" + near + "'?)";
    }());
  if (r.json && r.action != "list") return Usage("--json goes with list");
  if (r.args.size() != wanted) return Usage("'" + r.action + "' takes " + std::to_string(wanted) + " argument(s)");

  // Keys and values come from a file that may hold anything: what is printed stays printable.
  using engine::PrintableText;
  try {
    if (!writes) {
      // Reading never changes a byte on disk nor creates a file, not even a store for a missing one.
      const std::vector<engine::PrefsStore::Entry> entries = engine::PrefsStore::ReadFile(path);
      if (r.action == "list") {
        if (r.json) {
          for (const auto& e : entries) std::cout << JsonLine(e) << "\n";
          return 0;
        }
        for (const auto& e : entries)
          std::cout << PrintableText(e.key) << "\t" << TypeName(e.type) << "\t" << PrintableText(ValueText(e)) << "\n";
        return 0;
      }
      for (const auto& e : entries)
        if (e.key == r.args[0]) {
          std::cout << PrintableText(ValueText(e)) << "\n";
          return 0;
        }
      std::error_code ec;
      if (!std::filesystem::exists(path, ec)) {
        std::cerr << "no save at " << PrintableText(path) << "\n";
      } else {
        std::cerr << "no key '" << PrintableText(r.args[0]) << "' in " << PrintableText(path) << "\n";
      }
      return 1;
    }

    std::filesystem::create_directories(r.saveDir);
    // A change while a game runs on the save would be undone by the game's next commit, or undo
    // what the game counts on: one process per save.
    SaveLock lock(r.saveDir, "prefs");
    auto store = engine::PrefsStore::OpenFile(path, r.store);
    if (r.action == "set") {
      const std::string& key = r.args[0];
      const std::string& type = r.args[1];
      const std::string& text = r.args[2];
      if (type == "int") {
        int v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size()) return Usage("'" + text + "' is not an int");
        store->SetInt(key, v);
      } else if (type == "float") {
        char* end = nullptr;
        float v = std::strtof(text.c_str(), &end);
        if (text.empty() || *end != '\0') return Usage("'" + text + "' is not a float");
        store->SetFloat(key, v);
      } else if (type == "string") {
        store->SetString(key, text);
      } else {
        return Usage("type must be int, float or string, not '" + type + "'");
      }
    } else if (r.action == "delete") {
      store->DeleteKey(r.args[0]);
    } else if (r.action == "reset") {
      store->DeleteAll();
    }
    // One attempt: a failed commit is reported here, and the store does not try again on closing.
    store->Commit();
  } catch (const std::exception& e) {
    std::cerr << "lifegame prefs: " << PrintableText(e.what()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace app
