#pragma once
// Application: what the program knows of itself and of the device it runs on.
#include <string>
#include <vector>

namespace engine {

enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,
  ChineseTraditional,
  Hindi,
  Unknown
};
const char* SystemLanguageName(SystemLanguage lang);
// By name as SystemLanguageName gives it; Unknown for anything else.
SystemLanguage SystemLanguageFromName(const std::string& name);

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer };

class Application {
 public:
  static const std::string& version();
  static const std::string& identifier();
  static const std::string& productName();
  static void SetInfo(std::string version, std::string identifier, std::string productName);

  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform p);
  static bool isPlaying() { return true; }

  static SystemLanguage systemLanguage();
  static void SetSystemLanguage(SystemLanguage lang);

  // Opening a page is recorded; the host decides whether anything is shown.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedURLs();

  // The host pauses and resumes the app; every live component hears OnApplicationPause.
  static void SetPaused(bool paused);
  static bool isPaused();

  static void Quit();
  static bool quitRequested();

  static void Reset();  // back to defaults, for a new engine
};

class Screen {
 public:
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
  static int sleepTimeout();
  static void SetSleepTimeout(int value);
  static int width() { return 1080; }
  static int height() { return 1920; }
};

}  // namespace engine
