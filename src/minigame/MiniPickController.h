#pragma once
// A pick of the mini game: flies without gravity and keeps its pace.

#include "platform/Forward.h"
#include "platform/core/Component.h"

namespace game {

class MiniPickController : public platform::Component {
 public:
  /// Below this speed the pick is pushed on every step, with this factor of its velocity.
  static constexpr float kMinSpeed = 5.f;
  static constexpr float kPushFactor = 1.5f;
  /// Below this speed a contact gives it an impulse of kBounceFactor times its velocity.
  static constexpr float kBounceSpeed = 4.f;
  static constexpr float kBounceFactor = 0.125f;

  platform::Rigidbody2D* rb = nullptr;

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const platform::Collision2D& collision) override;
};

}  // namespace game
