#pragma once
// The sound and music switches of the settings screen, and click sounds for panel buttons.

#include <string>

#include "feedback/AudioManager.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"

namespace game {

class AudioController : public platform::Component {
 public:
  const platform::Sprite* soundOn = nullptr;
  const platform::Sprite* soundOff = nullptr;
  const platform::Sprite* musicOn = nullptr;
  const platform::Sprite* musicOff = nullptr;
  /// The switch buttons' images; either may be absent.
  platform::Image* soundSetting = nullptr;
  platform::Image* musicSetting = nullptr;
  /// 1 on, 0 off.
  int soundStatus = 1;
  int musicStatus = 1;

  void Start() override;

  void ChangeSound();
  void ChangeMusic();
  void PlayClick();
  void PlayClick2();
  void Play(Sound name);
  void Play(const std::string& name);
  void PlayOrPauseBgMusic(bool isPlay);

 private:
  void ShowIcons();
};

}  // namespace game
