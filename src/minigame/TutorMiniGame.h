#pragma once
// A short hint at the start of a mini game: a hand sweeps left and right, then the hint goes.

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"

namespace game {

/// Sits on the hint panel.
class TutorMiniGame : public platform::Component {
 public:
  static constexpr float kSweepX = 160.f;
  static constexpr float kSweepSeconds = 0.75f;
  static constexpr int kSweepLoops = 20;
  static constexpr float kShownSeconds = 2.f;

  void DeclareRequired(platform::RequiredRefs& r) const override { OREFALL_NEEDS(r, pointer); }

  /// The hint's hand.
  platform::Ref<platform::GameObject> pointer;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float startX_ = 0.f;
  bool hasStart_ = false;
};

}  // namespace game
