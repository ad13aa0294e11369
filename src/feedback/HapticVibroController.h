#pragma once
// Haptic pulses: light, medium and hard, behind the settings switch.

#include "base/SceneInstance.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/sdk/Haptics.h"

namespace game {

class HapticVibroController : public SceneInstance<HapticVibroController> {
 public:
  static inline HapticVibroController* Instance = nullptr;

  /// The settings screen's haptics button, shown at start.
  platform::GameObject* btnSettingHaptic = nullptr;
  /// May be absent.
  platform::Image* iconHapticStatus = nullptr;
  const platform::Sprite* hapticIconOn = nullptr;
  const platform::Sprite* hapticIconOff = nullptr;
  platform::sdk::HapticClip hapticClipLight = platform::sdk::HapticClip::Light;
  platform::sdk::HapticClip hapticClipMedium = platform::sdk::HapticClip::Medium;
  platform::sdk::HapticClip hapticClipHard = platform::sdk::HapticClip::Hard;
  /// 1 on, 0 off; read from the store at start.
  int hapticStatus = 1;

  void Start() override;

  /// The medium pulse.
  void OnVibration();
  void OnVibrationLight();
  void OnVibrationHard();
  /// The settings button.
  void OnChangeStatusHaptic();

 private:
  void Pulse(platform::sdk::HapticClip clip, platform::sdk::HapticPreset fallback);
  void UpdateIcon();
};

}  // namespace game
