#pragma once
// A level-up is seen: a white flash over the screen and a punch of the level panel, the moment
// the collector's level number rises (the collector gives the haptic pulse).

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class LevelUpFlash : public platform::Component {
 public:
  /// Full-screen white image, clear until a level-up.
  platform::Ref<platform::Image> flash;
  /// Punched at a level-up (the level panel).
  platform::Ref<platform::GameObject> punchTarget;
  float peakAlpha = 0.55f;
  float seconds = 0.4f;

  void Update() override;
  /// Flashes now (effects switch allowing).
  void Play();

 private:
  int seenLevel_ = 0;
};

}  // namespace game
