#include "picks/PickController.h"

#include <algorithm>

#include "base/Tags.h"
#include "economy/PoolObjectText.h"
#include "feedback/AudioManager.h"
#include "feedback/HapticVibroController.h"
#include "hub/GameManager.h"
#include "mine/CameraController.h"
#include "mine/TileController.h"
#include "picks/SpawnerController.h"
#include "picks/SpawnerPickMain.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleTrail.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

void PickController::WearOut() {
  if (!removed_) Leave();
}

void PickController::SetHome(SpawnerPickMain* home, int key) {
  home_ = home;
  homeKey_ = key;
}

// removed_ goes up before anything else, so a wall contact or WearOut that still arrives is
// ignored. Park refuses a pick when its key fits no pool or that pool is full.
void PickController::Leave() {
  removed_ = true;
  if (SpawnerPickMain* home = home_.Get(); home && home->Park(this)) return;
  platform::Destroy(gameObject());
}

// Health and angular drag are saved here, before play changes them, because Rearm has no other
// record of the template's values.
void PickController::Awake() {
  rb = GetComponent<platform::Rigidbody2D>();
  fullHealth_ = health;
  if (rb) firstAngularDrag_ = rb->angularDrag();
}

// home_ and homeKey_ are left alone on purpose: the pick returns to the same pool after the next
// shot too.
void PickController::Rearm() {
  // The body stopped when it was hidden; the particle systems dropped what they showed.
  CancelAllTimers();
  stiffenIn_ = 0.f;
  health = fullHealth_;
  sinceWall_ = 0.f;
  age_ = 0.f;
  impactVelocity_ = Vector2::Zero();
  removed_ = false;
  // The first wall contact of the previous shot raised the drag to 0.5, so without this a reused
  // pick would start with a stiff spin.
  if (rb) rb->SetAngularDrag(firstAngularDrag_);
  if (psSpeed) psSpeed->emitting = false;
  Arm();
}

void PickController::OnEnable() {
  Enlist(this);
}

void PickController::OnDisable() {
  Unlist(this);
}

void PickController::Start() {
  Arm();
}

// Speed and cap are read once per shot, so an upgrade reaches a pick only when it is fired again.
// Level 10, for example, gives a cap of 4.4, while level 22 lies past the table and keeps 4.
void PickController::Arm() {
  listMaxSpeedValue.assign(kMaxSpeedBySpeedLevel.begin(), kMaxSpeedBySpeedLevel.end());
  touchWall = 0;
  rb = GetComponent<platform::Rigidbody2D>();
  _speedMove = 1.025f;
  maxSpeed = 4.f;
  speed = 1.5f;
  if (SpawnerController* spawner = SpawnerController::Instance) {
    speed = spawner->GetSpeedPick();
    const int lvl = spawner->lvlSpeed;
    if (lvl >= 0 && lvl < static_cast<int>(listMaxSpeedValue.size()))
      maxSpeed = listMaxSpeedValue[static_cast<size_t>(lvl)];
  }
  if ((typePick == TypePick::Dynamite || typePick == TypePick::Ball) && psEffectStartSpeed)
    psEffectStartSpeed->Play();
}

void PickController::Update() {
  if (psSpeed && rb) psSpeed->emitting = rb->velocity().Magnitude() > 3.f;
  // Real time, as the spin stiffens even while the game is paused.
  if (stiffenIn_ > 0.f) {
    stiffenIn_ -= platform::Engine::Get().time.unscaledDeltaTime;
    if (stiffenIn_ <= 0.f && rb) rb->SetAngularDrag(0.5f);
  }
}

void PickController::FixedUpdate() {
  if (!rb) return;
  const Vector2 v = rb->velocity();
  const float s = v.Magnitude();
  // The push follows the velocity: a pick moving at 0.5 gets a force of 0.5125, but one at
  // complete rest gets none and waits for something else to move it.
  if (s < 1.f) rb->AddForce(v * _speedMove);
  if (typePick == TypePick::Ball && s < 10.f) rb->AddForce(v * 2.f);
  impactVelocity_ = v;

  // A pick that wears nothing any more (lying on other picks, or simply too old) leaves.
  const float dt = platform::Engine::Get().time.fixedDeltaTime;
  sinceWall_ += dt;
  age_ += dt;
  if (!removed_ && ((idleLimit > 0.f && sinceWall_ >= idleLimit) || (lifeLimit > 0.f && age_ >= lifeLimit)))
    Retire();
}

// The effects come before Leave because Leave may hide the pick, and the explosion takes its scene
// from it.
void PickController::Retire() {
  removed_ = true;
  const Vector3 at = transform()->position();
  if (typePick == TypePick::Dynamite) {
    // A dynamite that found no wall still goes off where it lies.
    if (TileController* tiles = TileController::Instance) tiles->ExplosiveDynamite(at);
    Explode(Vector2(at.x, at.y), 1.f);
    PlaySound(Sound::Explosive);
  } else if (typePick == TypePick::Ball) {
    Explode(Vector2(at.x, at.y), 0.25f);
    PlaySound(Sound::MagicEffect);
  } else if (PoolObjectText* pool = PoolObjectText::Instance) {
    pool->SpawnEffectPs(at);
  }
  Leave();
}

void PickController::OnCollisionEnter2D(const platform::Collision2D& collision) {
  if (removed_ || !collision.gameObject || !collision.gameObject->CompareTag(Tags::Wall)) return;
  if (collision.contactCount < 1 || !rb) return;
  const platform::ContactPoint2D& contact = collision.GetContact(0);
  const Vector2 p = contact.point;
  // The engine's normal points from the wall toward the pick, away from the wall.
  const Vector2 n = contact.normal.Normalized();

  if (PoolObjectText* pool = PoolObjectText::Instance) pool->SpawnEffectPs(Vector3(p.x, p.y, 0.f));

  // touchWall is raised further down, so it is 0 here only on the first contact of a shot; later
  // contacts do not restart the countdown.
  if (touchWall == 0) stiffenIn_ = kStiffenDelay;

  // Slow is judged on what the solver left the pick with; a pick that hit fast but lost its
  // speed against the wall needs the bounce as much as one that came in slow.
  const Vector2 after = rb->velocity();
  const float afterLen = after.Magnitude();
  if (afterLen < 1.2f) {
    // Leave along the outgoing velocity when the solver gave one; otherwise along the impact
    // heading reflected at the wall, so the fresh bounce always leaves it.
    Vector2 d = afterLen > 0.00001f ? after / afterLen : Vector2::Zero();
    // Example: a pick falls at (0, -4) onto a floor with normal (0, 1) and stops dead. The impact
    // heading is (0, -1), into is -1, and the reflection gives (0, 1), so it leaves upward at 0.5.
    if (Vector2::Dot(d, n) <= 0.05f) {
      const float inLen = impactVelocity_.Magnitude();
      d = inLen > 0.00001f ? impactVelocity_ / inLen : d;
      // Capped at 0 so that a heading already pointing away from the wall is not turned back into
      // it.
      const float into = std::min(Vector2::Dot(d, n), 0.f);
      d = d - n * (2.f * into);
    }
    const float s = std::max(0.5f + afterLen * speed, 0.f);
    rb->SetVelocity(d * s);
  }

  ++touchWall;
  sinceWall_ = 0.f;

  if (AudioManager* audio = AudioManager::Instance) {
    if (GameManager* hub = GameManager::Instance; hub && !hub->isMoveDown && !hub->isPauseScene)
      audio->PlayRandomHitGround();
  }

  // A dynamite ends on its first wall contact, whatever health it has left.
  if (typePick == TypePick::Dynamite) {
    if (TileController* tiles = TileController::Instance) tiles->ExplosiveDynamite(Vector3(p.x, p.y, 0.f));
    Explode(p, 1.f);
    if (CameraController* cam = CameraController::Instance) cam->ShakeCameraSmall();
    PlaySound(Sound::Explosive);
    if (HapticVibroController* haptic = HapticVibroController::Instance) haptic->OnVibrationLight();
    Leave();
    return;
  }

  if (typePick == TypePick::Ball) {
    if (CameraController* cam = CameraController::Instance) cam->ShakeCameraSmall();
    PlaySound(Sound::CrunchOre);
  }

  // With the default health of 12, the twelfth contact brings it to 0 and ends the pick.
  health -= 1.f;
  if (health <= 0.f) {
    if (typePick == TypePick::Ball) {
      Explode(p, 0.25f);
      PlaySound(Sound::MagicEffect);
    }
    Leave();
  }
}

void PickController::Explode(Vector2 at, float scale) {
  if (!psExplosiveDynamite) return;
  platform::GameObject* fx =
      platform::InstantiateIn(*gameObject()->scene(), psExplosiveDynamite, Vector3(at.x, at.y, 0.f), 0.f);
  if (fx && scale != 1.f) fx->transform.localScale = fx->transform.localScale * scale;
}

// The cap is tested before the push, so it decides who gets a boost, not the final speed: with a
// mass of 1 and a cap of 4, a pick at 3.9 goes to 6.63.
void PickController::AddForceSpeed() {
  if (!rb) return;
  const Vector2 v = rb->velocity();
  if (maxSpeed > v.Magnitude()) rb->AddForce(v * 0.7f, platform::ForceMode2D::Impulse);
  if (psEffectStartSpeed && psEffectStartSpeed->isStopped()) psEffectStartSpeed->Play();
}

// The dynamite and the fire ball return early because their fire was lit in Arm and burns for
// their whole life.
void PickController::StopEffectFireSpeed() {
  if (typePick != TypePick::None && typePick != TypePick::Shuriken) return;
  if (psEffectStartSpeed && psEffectStartSpeed->isPlaying()) psEffectStartSpeed->Stop();
}

}  // namespace game
