#pragma once
// Haptic pulses: light, medium and hard.

#include "platform/Component.h"

namespace game {

class HapticVibroController : public platform::Component {
 public:
  static inline HapticVibroController* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  /// The medium pulse.
  void OnVibration();
  void OnVibrationLight();
  void OnVibrationHard();
};

}  // namespace game
