/*
 * Keeps a slow pick moving by pushing it along its own velocity, on physics steps and on contacts,
 * and spawns an effect where it hits.
 */
#include "minigame/MiniPickController.h"

#include "economy/PoolObjectText.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

void MiniPickController::Awake() {
  rb = GetComponent<platform::Rigidbody2D>();
}

void MiniPickController::FixedUpdate() {
  if (!rb) return;
  const platform::Vector2 v = rb->velocity();
  // At velocity (0, 4) the force is (0, 6); a pick at rest gets none, since the push has no
  // direction of its own.
  if (v.Magnitude() <= kMinSpeed) rb->AddForce(v * kPushFactor, platform::ForceMode2D::Force);
}

void MiniPickController::OnCollisionEnter2D(const platform::Collision2D& collision) {
  if (rb) {
    const platform::Vector2 v = rb->velocity();
    if (v.Magnitude() <= kBounceSpeed) rb->AddForce(v * kBounceFactor, platform::ForceMode2D::Impulse);
  }
  if (collision.contactCount > 0)
    if (PoolObjectText* dirt = PoolObjectText::Instance) {
      const platform::Vector2 p = collision.GetContact(0).point;
      dirt->SpawnEffectPs(platform::Vector3(p.x, p.y, 0.f));
    }
}

}  // namespace game
