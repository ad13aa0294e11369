#pragma once
// A gate of the sell area: multiplies, adds to or swallows the money falling through it.

#include <string>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "feedback/ScalePunch.h"

namespace game {

class WorldText;

enum class TypeMultiplier : int { Multiplier = 0, Addition = 1, Subtraction = 2 };

/// Sits on the gate's trigger (it sees money only). Adding and multiplying gates rename what
/// they handle to their marker, so the bodies they make never go through them again.
class MoneyMultiplier : public platform::Component {
 public:
  static constexpr float kNewMoneySize = 0.5f;
  /// The slide runs centre - 3 .. centre + 3 and back every 6 seconds.
  static constexpr float kSlideHalfWidth = 3.f;

  // Scene data.
  int value = 2;
  TypeMultiplier typeMultiplier = TypeMultiplier::Multiplier;
  /// The value label (every type has one); may be missing.
  platform::Ref<WorldText> subtractionValueText;
  bool isMove = false;
  float centerXPos = 0.f;
  bool inverse = false;
  bool blink = false;
  float timeDelayBlink = 1.f;
  float startTimeDelay = 0.f;

  // Start-up.
  float timerBlink = 0.f;
  platform::Ref<platform::SpriteRenderer> spriteRenderer;
  platform::Ref<platform::BoxCollider2D> bc;
  bool isAnimStart = false;
  int _id = 0;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(platform::Collider2D* other) override;

  /// One blink toggle: the trigger switches, the picture and label follow it.
  void ChangeBlink();
  /// Punch of the value label, one at a time.
  void AnimTextScale();
  /// "x3", "+2", "-4" (or "0" once spent) by type.
  std::string LabelText() const;
  /// The name a body handled by this gate carries.
  std::string Marker() const;

 private:
  void Swallow(platform::GameObject* body);
  void Multiply(platform::GameObject* body, int count);
  void UpdateLabel();

  ScalePunch punch_;
  /// Marker() made once: the gate names every body it handles.
  std::string marker_;
};

}  // namespace game
