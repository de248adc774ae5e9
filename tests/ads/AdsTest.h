#pragma once
// AdsTest: an engine with the mediation simulator configured per test, the shipped build settings,
// and a build list whose boot scene is either the shipped boot scene file or a scene made in code;
// indices 1, 2 and 31 are plain stand-in scenes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "ads/MaxAdsManager.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/BuildList.h"
#include "platform/core/Core.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/ServiceHost.h"

namespace adstest {

inline std::string ShippedContent() {
  const char* src = std::getenv("LIFEGAME_SOURCE_DIR");
  return (std::filesystem::path(src ? src : ".") / "content").string();
}

class AdsTest : public testsupport::PersistentEngineTest {
 protected:
  void SetUp() override {
    PersistentEngineTest::SetUp();
    Configure([](engine::ServiceSettings&) {});
  }

  // The services as a test wants them; `edit` changes the defaults (everything fills, nothing clicks).
  void Configure(const std::function<void(engine::ServiceSettings&)>& edit) {
    engine::ServiceSettings s;
    s.fillRate = 1.0;
    s.initDelay = 1.0;
    s.loadLatency = 0.5;
    edit(s);
    engine::ServiceHost::Get().Configure(s);
    settings_ = s;
  }
  // Changes the mediation simulator's behaviour from now on, keeping everything else.
  void Reconfigure(const std::function<void(engine::ServiceSettings&)>& edit) {
    edit(settings_);
    Host().mediation().Configure(settings_, {});
  }

  engine::ServiceHost& Host() { return engine::ServiceHost::Get(); }
  const engine::BuildSettings& Build() { return engine::BuildSettings::Get(); }

  // Build list: 0 = `boot`, then stand-ins up to 31.
  void InstallBuildList(std::function<void(engine::Scene)> boot) {
    std::vector<engine::BuildEntry> list;
    list.push_back({"boot", std::move(boot)});
    for (int i = 1; i <= 31; ++i) {
      std::string name = i == 1 ? "age_increase" : "level_" + std::to_string(i);
      list.push_back({name, [name](engine::Scene) { engine::GameObject::Create(name + "_root"); }});
    }
    SetBuildList(std::move(list));
  }
  // The shipped boot scene file, as the shipped build list names it at index 0.
  void InstallShippedBoot() {
    const std::string root = ShippedContent();
    const auto entries = engine::content::BuildList::Read(root);
    ASSERT_FALSE(entries.empty());
    ASSERT_EQ(entries[0].name, "boot");
    const std::string scene = entries[0].scene;
    engine::content::AssetDatabase::Current().SetRoot(root);
    InstallBuildList([root, scene](engine::Scene) {
      auto& db = engine::content::AssetDatabase::Current();
      db.SetRoot(root);
      db.BuildScene(scene);
    });
  }
  // A boot scene holding only the ad manager (reading the shipped build settings).
  void InstallManagerOnly() {
    engine::content::AssetDatabase::Current().SetRoot(ShippedContent());
    InstallBuildList([](engine::Scene) { engine::GameObject::Create("ads")->AddComponent<MaxAdsManager>(); });
  }

  MaxAdsManager& Manager() {
    if (!MaxAdsManager::instance) throw std::runtime_error("no ad manager");
    return *MaxAdsManager::instance;
  }
  int ActiveIndex() const { return engine::SceneManager::GetActiveScene().buildIndex(); }

  // Boots and waits until the SDK is ready and both full-screen ads are loaded.
  void BootReady() {
    LoadNow(0);
    ASSERT_TRUE(StepUntil([&] {
      auto& m = Host().mediation();
      return MaxAdsManager::instance && Manager().AdsInit() && m.IsInterstitialReady(Build().adUnits.interstitial) &&
             m.IsRewardedAdReady(Build().adUnits.rewarded);
    }));
  }

  std::vector<engine::ServiceCall> Calls(const char* service, const char* call) const {
    return engine::ServiceHost::Get().recorder().Calls(service, call);
  }
  int Count(const char* service, const char* call) const { return static_cast<int>(Calls(service, call).size()); }
  // The progression SDK's ad events as "type:placement".
  std::vector<std::string> AdEvents() const {
    std::vector<std::string> out;
    for (const engine::ServiceCall& c : Calls(engine::ServiceName::kProgression, "ad"))
      out.push_back(c.Field("ad_type")->AsText() + ":" + c.Field("placement")->AsText());
    return out;
  }

  engine::ServiceSettings settings_;
};

}  // namespace adstest
