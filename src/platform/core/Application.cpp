/*
 * Holds the program's identity, platform, language, pause and quit flags, opened links and sleep
 * timeout in one process-wide AppState, which the static methods of Application and Screen read
 * and write. SetPaused also passes the change on to the running Engine. Reset, called from the
 * Engine constructor, restores the defaults but keeps the identity given to SetInfo.
 */
#include "platform/core/Application.h"

#include <array>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace engine {
namespace {
struct AppState {
  std::string version = "1.0.0";
  std::string identifier = "com.lifegame.app";
  std::string productName = "Life Game";
  RuntimePlatform platform = RuntimePlatform::Android;
  SystemLanguage language = SystemLanguage::English;
  std::vector<std::string> urls;
  bool paused = false;
  bool quit = false;
  int sleepTimeout = Screen::SystemSetting;
};
// Built on the first call, so code running during static initialization of another source file can
// use it too.
AppState& State() {
  static AppState s;
  return s;
}

// Indexed by the value of SystemLanguage, so both lists must keep the same order and length:
// English is 10 in the enum and at index 10 here, Unknown is 43 and last.
constexpr std::array<const char*, 44> kLanguageNames = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Hindi",      "Unknown"};
}  // namespace

const char* SystemLanguageName(SystemLanguage lang) {
  // The unsigned cast turns a negative value into a huge one, so the single bound check below
  // covers both ends.
  auto i = static_cast<std::size_t>(lang);
  return i < kLanguageNames.size() ? kLanguageNames[i] : "Unknown";
}

SystemLanguage SystemLanguageFromName(const std::string& name) {
  // Compares exactly, including case: "english" finds nothing and gives Unknown.
  for (std::size_t i = 0; i < kLanguageNames.size(); ++i)
    if (name == kLanguageNames[i]) return static_cast<SystemLanguage>(i);
  return SystemLanguage::Unknown;
}

const std::string& Application::version() { return State().version; }
const std::string& Application::identifier() { return State().identifier; }
const std::string& Application::productName() { return State().productName; }
void Application::SetInfo(std::string version, std::string identifier, std::string productName) {
  State().version = std::move(version);
  State().identifier = std::move(identifier);
  State().productName = std::move(productName);
}

RuntimePlatform Application::platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform p) { State().platform = p; }
SystemLanguage Application::systemLanguage() { return State().language; }
void Application::SetSystemLanguage(SystemLanguage lang) { State().language = lang; }

void Application::OpenURL(const std::string& url) {
  State().urls.push_back(url);
  Debug::Log(Str("open URL ", url));
}
const std::vector<std::string>& Application::openedURLs() { return State().urls; }

void Application::SetPaused(bool paused) {
  if (State().paused == paused) return;
  // Stored before the dispatch, so a hook that asks isPaused sees the new state.
  State().paused = paused;
  if (Engine* e = Engine::TryCurrent()) e->DispatchApplicationPause(paused);
}
bool Application::isPaused() { return State().paused; }

void Application::Quit() { State().quit = true; }
bool Application::quitRequested() { return State().quit; }

void Application::Reset() {
  AppState fresh;
  AppState& s = State();
  // The product's identity is set once by the host and kept across engines.
  fresh.version = s.version;
  fresh.identifier = s.identifier;
  fresh.productName = s.productName;
  // Replaces everything at once, so a field added to AppState goes back to its default here unless
  // it is copied above.
  s = std::move(fresh);
}

int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { State().sleepTimeout = value; }

}  // namespace engine
