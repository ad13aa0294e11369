#pragma once
// A buy button that has just become affordable beats twice with a soft pop, so the player sees
// what their coins can buy now; it stops as soon as the price is out of reach again. It can also
// colour a price text green or red to match.

#include <functional>
#include <optional>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenHandle.h"

namespace game {

class AffordPulse : public platform::Component {
 public:
  /// Whether the player can pay the price now; read every frame.
  std::function<bool()> affordable;
  /// Tinted okColor or noColor when set.
  platform::Ref<platform::Text> priceText;
  platform::Color okColor = platform::Color(173 / 255.f, 1.f, 83 / 255.f, 1.f);
  platform::Color noColor = platform::Color(1.f, 83 / 255.f, 92 / 255.f, 1.f);

  void Update() override;
  void OnDisable() override;

  /// The beat is running.
  bool pulsing() const { return pulse_.IsActive(); }

 private:
  void StartPulse();
  void StopPulse();

  std::optional<bool> was_;
  platform::TweenHandle pulse_;
  platform::Vector3 restScale_{1.f, 1.f, 1.f};
};

}  // namespace game
