#include "feedback/HapticVibroController.h"

namespace game {

void HapticVibroController::Awake() { Instance = this; }

void HapticVibroController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void HapticVibroController::OnVibration() {}
void HapticVibroController::OnVibrationLight() {}
void HapticVibroController::OnVibrationHard() {}

}  // namespace game
