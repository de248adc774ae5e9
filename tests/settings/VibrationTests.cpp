#include <gtest/gtest.h>

#include <optional>

#include "SettingsTest.h"
#include "common/SettingsSaver.h"
#include "common/VibrationManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Haptics.h"

using namespace engine;

namespace {

using Vibration = settingstest::SettingsTest;

TEST_F(Vibration, BothHapticsGiveOneLightPulseOnlyWhileVibroIsExactlyOne) {
  struct Case {
    std::optional<int> vibro;  // empty: the key is absent
    int pulsesPerCall;
  };
  // An absent key counts as on, while 2 does not: being nonzero is not enough. With 1 stored, the
  // two calls give 2 * 1 = 2 pulses.
  const Case cases[] = {{std::nullopt, 1}, {1, 1}, {0, 0}, {2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vibro ? std::to_string(*c.vibro) : "absent");
    if (c.vibro)
      PlayerPrefs::SetInt(SettingsSaver::VIBRO, *c.vibro);
    else
      PlayerPrefs::DeleteKey(SettingsSaver::VIBRO);
    Haptics::Clear();
    VibrationManager::LightHaptic();
    VibrationManager::MediumHaptic();
    EXPECT_EQ(static_cast<int>(Haptics::pulses().size()), 2 * c.pulsesPerCall);
    EXPECT_EQ(Haptics::Count(HapticKind::Light), 2 * c.pulsesPerCall) << "medium is a light pulse too";
  }
}

TEST_F(Vibration, ASecondManagerTakesItsWholeObjectAway) {
  EXPECT_FALSE(VibrationManager::I);
  VibrationManager::LightHaptic();  // callers that do not check for the instance are safe
  EXPECT_EQ(Haptics::Count(HapticKind::Light), 1);

  VibrationManager* first = Add<VibrationManager>(Make("First"));
  Add<VibrationManager>(Make("Second"));
  EXPECT_EQ(VibrationManager::I.get(), first);
  Step();
  EXPECT_EQ(GameObject::Find("Second"), nullptr);
  EXPECT_NE(GameObject::Find("First"), nullptr);

  Object::Destroy(&first->gameObject());
  Step();
  EXPECT_FALSE(VibrationManager::I) << "a destroyed instance reads as empty";
  VibrationManager* third = Add<VibrationManager>(Make("Third"));
  EXPECT_EQ(VibrationManager::I.get(), third);
}

}  // namespace
