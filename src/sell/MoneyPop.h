#pragma once
// The amount a sold ore brings, popping up where it turned into money and fading as it rises.

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class WorldText;

/// Shows "+amount" (money text) at `at` in `scene`; nothing while the effects switch is off.
/// The pops of a scene are kept under one object and shown again, since a sale makes ten a
/// second: a pop that has faded hides itself until the next one needs it.
void PopMoney(platform::Scene& scene, platform::Vector3 at, int amount);

/// One pop: grows in, rises and fades on game time, then hides.
class MoneyPop : public platform::Component {
 public:
  static constexpr float kRise = 0.8f;
  static constexpr float kSeconds = 0.65f;
  static constexpr float kGrowSeconds = 0.18f;
  static constexpr float kStartScale = 0.4f;

  WorldText* text = nullptr;

  /// Starts the pop at `at`.
  void Show(platform::Vector3 at);
  void Update() override;

 private:
  platform::Vector3 at_;
  float age_ = 0.f;
};

}  // namespace game
