#pragma once
// The settings panel with its switches.

#include <string>

#include "platform/Forward.h"

namespace game {

class AudioController;
class HapticVibroController;
class SettingManager;

struct SettingsParts {
  platform::GameObject* root = nullptr;
  SettingManager* manager = nullptr;
  AudioController* audio = nullptr;
  HapticVibroController* haptics = nullptr;
  /// The panel body; hidden until the gear opens it.
  platform::GameObject* content = nullptr;
  platform::Button* soundButton = nullptr;
  platform::Button* musicButton = nullptr;
  platform::Button* hapticButton = nullptr;
  /// The effects switch (floating texts and effects); its owner, the hub, lives in the main scene.
  platform::Button* effectsButton = nullptr;
  platform::Button* privacyButton = nullptr;
  platform::Button* closeButton = nullptr;
  platform::Button* background = nullptr;
  platform::Button* versionButton = nullptr;
  platform::Text* versionText = nullptr;
  platform::Image* soundIcon = nullptr;
  platform::Image* musicIcon = nullptr;
  platform::Image* hapticIcon = nullptr;
  platform::Image* effectsIcon = nullptr;
  /// The stand-in consent screen.
  platform::GameObject* consentPanel = nullptr;
  platform::Button* consentAccept = nullptr;
};

/// The settings panel on a canvas of its own over the game's, closed. Open it with
/// `parts.manager->Show()` (the top bar's gear).
SettingsParts BuildSettings(platform::Scene& scene);

}  // namespace game
