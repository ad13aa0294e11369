// Haptic pulses reach the library through the settings switch, each with its fallback preset.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "feedback/HapticVibroController.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Image.h"
#include "support/SceneFixture.h"

namespace {

using game::HapticVibroController;
using platform::sdk::HapticClip;
using platform::sdk::HapticPreset;

class HapticTest : public ::testing::Test, public testsupport::SceneFixture {
 protected:
  HapticTest() {
    auto rec = std::make_unique<platform::sdk::RecordingHaptics>();
    // Set takes ownership of the recorder, so this pointer is only for reading and is valid until
    // the destructor replaces the library.
    haptics = rec.get();
    platform::sdk::Haptics::Set(std::move(rec));
  }
  ~HapticTest() override {
    // The scenes go first, while the recorder still exists. The controller and the icon also point
    // at the sprites on and off, which are members and outlive this body.
    engine.scenes.UnloadAll();
    platform::sdk::Haptics::Set(nullptr);
  }
  HapticVibroController* Make() {
    Build([&](platform::Scene& s) {
      button = s.CreateGameObject("Haptic Button");
      // Hidden at first, so a visible button after the step proves that the controller showed it.
      button->SetActive(false);
      icon = s.CreateGameObject("Icon")->AddComponent<platform::Image>();
      controller = s.CreateGameObject("Haptics")->AddComponent<HapticVibroController>();
      controller->btnSettingHaptic = button;
      controller->iconHapticStatus = icon;
      controller->hapticIconOn = &on;
      controller->hapticIconOff = &off;
    });
    Step();
    return controller;
  }

  platform::sdk::RecordingHaptics* haptics = nullptr;
  HapticVibroController* controller = nullptr;
  platform::GameObject* button = nullptr;
  platform::Image* icon = nullptr;
  platform::Sprite on, off;
};

TEST_F(HapticTest, EmptyStoreIsOnAndShowsTheButtonWithTheOnIcon) {
  Make();
  EXPECT_EQ(HapticVibroController::Instance, controller);
  EXPECT_EQ(controller->hapticStatus, 1);
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(icon->sprite, &on);
}

TEST_F(HapticTest, StoredOffStartsSilentWithTheOffIcon) {
  // A stored 0 means off. A missing key counts as on, as the test above shows.
  store.SetInt(game::keys::Haptic.name, 0);
  Make();
  EXPECT_EQ(icon->sprite, &off);
  controller->OnVibrationHard();
  EXPECT_TRUE(haptics->pulses.empty());
}

// One pulse strength: the controller call to make, and the clip and fallback preset that must
// arrive together.
struct PulseCase {
  const char* name;
  std::function<void(HapticVibroController&)> pulse;
  HapticClip clip;
  HapticPreset preset;
};

class HapticPulseTest : public HapticTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(HapticPulseTest, PlaysItsClipAfterSettingItsFallback) {
  Make();
  GetParam().pulse(*controller);
  // ASSERT stops the test before the index below if nothing was recorded, and it also rules out a
  // second pulse from one call.
  ASSERT_EQ(haptics->pulses.size(), 1u);
  EXPECT_EQ(haptics->pulses[0].clip, GetParam().clip);
  EXPECT_EQ(haptics->pulses[0].preset, GetParam().preset);
}

// Light and Medium differ only in the clip and share the MediumImpact fallback, while Hard falls
// back to SoftImpact. Clip and preset therefore have to be checked separately.
INSTANTIATE_TEST_SUITE_P(
    Strengths, HapticPulseTest,
    ::testing::Values(
        PulseCase{"Light", [](HapticVibroController& h) { h.OnVibrationLight(); }, HapticClip::Light,
                  HapticPreset::MediumImpact},
        PulseCase{"Medium", [](HapticVibroController& h) { h.OnVibration(); }, HapticClip::Medium,
                  HapticPreset::MediumImpact},
        PulseCase{"Hard", [](HapticVibroController& h) { h.OnVibrationHard(); }, HapticClip::Hard,
                  HapticPreset::SoftImpact}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HapticTest, ToggleWritesTheKeyAndGatesEveryPulse) {
  Make();
  controller->OnChangeStatusHaptic();
  EXPECT_EQ(store.GetInt(game::keys::Haptic.name, -1), 0);
  EXPECT_EQ(icon->sprite, &off);
  controller->OnVibrationLight();
  controller->OnVibration();
  controller->OnVibrationHard();
  EXPECT_TRUE(haptics->pulses.empty());

  controller->OnChangeStatusHaptic();
  EXPECT_EQ(store.GetInt(game::keys::Haptic.name, -1), 1);
  EXPECT_EQ(icon->sprite, &on);
  controller->OnVibration();
  // One pulse, not four: the three requests made while the switch was off are dropped and not kept
  // for later.
  EXPECT_EQ(haptics->pulses.size(), 1u);
}

TEST_F(HapticTest, HardPulseLeavesTheSoftPresetUntilTheNextLighterPulse) {
  Make();
  controller->OnVibrationHard();
  // The preset is state held by the library that outlasts the pulse, so each pulse has to set its
  // own or it would inherit the last one.
  EXPECT_EQ(haptics->preset, HapticPreset::SoftImpact);
  controller->OnVibrationLight();
  EXPECT_EQ(haptics->preset, HapticPreset::MediumImpact);
}

TEST_F(HapticTest, WithoutAnIconTheSwitchStillWorks) {
  // Neither button, icon nor sprites are assigned, so the start and the toggle both have to get by
  // with null pointers. The store is empty, which means on, so the first toggle writes 0.
  Build([&](platform::Scene& s) { controller = s.CreateGameObject("Haptics")->AddComponent<HapticVibroController>(); });
  Step();
  controller->OnChangeStatusHaptic();
  EXPECT_EQ(store.GetInt(game::keys::Haptic.name, -1), 0);
}

TEST(NullHapticsTest, EveryCallIsADebugLine) {
  platform::LogCapture log;
  platform::sdk::NullHaptics null;
  null.SetFallbackPreset(HapticPreset::SoftImpact);
  null.PlayClip(HapticClip::Hard);
  EXPECT_TRUE(log.Contains("soft impact"));
  EXPECT_TRUE(log.Contains("hard clip"));
  EXPECT_EQ(log.CountLevel(spdlog::level::warn), 0);
}

TEST(SdlHapticsTest, WithoutADeviceOpensNothingAndTheStandInStays) {
  // The test machine has no rumble device; a machine with one gets a working library.
  std::unique_ptr<platform::sdk::Haptics> sdl = platform::sdk::SdlHaptics::Open();
  // The expectation below holds only without a device, so the test is skipped when one opens.
  if (sdl) GTEST_SKIP() << "a rumble device is plugged in";
  platform::sdk::Haptics::Set(std::move(sdl));
  EXPECT_NE(dynamic_cast<platform::sdk::NullHaptics*>(&platform::sdk::Haptics::Get()), nullptr);
}

}  // namespace
