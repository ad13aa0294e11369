/*
 * Plays haptic pulses of three strengths through one shared path and keeps the on/off switch in
 * the store. Start loads the switch before the icon is drawn from it, and each toggle updates
 * memory, store and icon together.
 */
#include "feedback/HapticVibroController.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "base/StoredKeys.h"

namespace game {

using platform::sdk::HapticClip;
using platform::sdk::HapticPreset;

void HapticVibroController::Start() {
  if (btnSettingHaptic) btnSettingHaptic->SetActive(true);
  hapticStatus = ReadInt(keys::Haptic);
  UpdateIcon();
}

void HapticVibroController::OnVibration() { Pulse(hapticClipMedium, HapticPreset::MediumImpact); }
void HapticVibroController::OnVibrationLight() { Pulse(hapticClipLight, HapticPreset::MediumImpact); }
// Devices without clip support get a softer bump for the strongest pulse: a hard one rattles.
void HapticVibroController::OnVibrationHard() { Pulse(hapticClipHard, HapticPreset::SoftImpact); }

void HapticVibroController::OnChangeStatusHaptic() {
  hapticStatus = hapticStatus == 0 ? 1 : 0;
  WriteInt(keys::Haptic, hapticStatus);
  UpdateIcon();
}

// The preset is set before each clip because the strengths do not all share one; otherwise a pulse
// could fall back to the preceding pulse's preset.
void HapticVibroController::Pulse(HapticClip clip, HapticPreset fallback) {
  if (hapticStatus == 0) return;
  platform::sdk::Haptics& haptics = platform::sdk::Haptics::Get();
  haptics.SetFallbackPreset(fallback);
  haptics.PlayClip(clip);
}

// Shows on only for 1, whereas Pulse plays for any nonzero value, so the status must stay 0 or 1.
void HapticVibroController::UpdateIcon() {
  if (iconHapticStatus) iconHapticStatus->sprite = hapticStatus == 1 ? hapticIconOn : hapticIconOff;
}

}  // namespace game
