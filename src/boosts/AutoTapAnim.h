#pragma once
// The auto-tap offer: a spinning backdrop, a swaying title, a pressing cursor, and a close after a while.

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/tween/TweenHandle.h"

namespace game {

class AutoTapAnim : public platform::Component {
 public:
  platform::GameObject* decorBg = nullptr;
  platform::GameObject* titleText = nullptr;
  /// Optional.
  platform::GameObject* cursorPointer = nullptr;
  /// Optional.
  platform::ParticleSystem* psEffectClick = nullptr;
  /// Sways the other way, faster.
  bool inverseAnimText = false;
  bool isAlreadyClose = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnClosePanel();

 private:
  platform::SequenceHandle pointer_;
};

}  // namespace game
