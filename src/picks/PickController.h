#pragma once
// A pick body: keeps a slow pick moving, re-bounces it off walls, counts its wall contacts and
// plays the special behaviours of the dynamite and the fire ball.

#include <array>
#include <cstdint>
#include <vector>

#include "base/EnabledList.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Template.h"

namespace game {

class SpawnerPickMain;

class PickController : public platform::Component, public EnabledList<PickController> {
 public:
  enum class TypePick : int32_t { None = 0, Dynamite = 1, Ball = 2, Shuriken = 3 };

  /// Tap-boost cap by speed level 0..21; a level outside keeps 4.
  static constexpr std::array<float, 22> kMaxSpeedBySpeedLevel = {
      4.f,   4.f,  4.1f, 4.15f, 4.2f, 4.2f, 4.2f, 4.3f, 4.3f, 4.3f, 4.4f,
      4.45f, 4.5f, 4.5f, 4.5f,  4.6f, 4.6f, 4.6f, 4.7f, 4.7f, 4.7f, 4.8f,
  };

  // Template data.
  TypePick typePick = TypePick::None;
  /// Wall contacts left; the pick is removed when it reaches 0.
  float health = 12.f;
  /// Speed trail, emitting while the pick is fast.
  platform::Ref<platform::ParticleTrail> psSpeed;
  /// Fire of a boosted pick; always burning on the dynamite and the fire ball.
  platform::Ref<platform::ParticleSystem> psEffectStartSpeed;
  /// Explosion at the end of a dynamite or a fire ball; it removes itself when it has played.
  platform::Template psExplosiveDynamite;
  /// Game seconds a pick may go without a wall contact (resting on picks, ore or nothing that
  /// wears) before it leaves; 0: no limit. Keeps picks from piling up.
  float idleLimit = 0.f;
  /// Game seconds a pick lives at most; 0: no limit. Bounds how many picks the mine holds.
  float lifeLimit = 0.f;

  // Start-up.
  /// Bounce factor of a re-bounce.
  float speed = 1.5f;
  /// Tap boosts stop at this speed.
  float maxSpeed = 4.f;
  int touchWall = 0;
  std::vector<float> listMaxSpeedValue;
  platform::Rigidbody2D* rb = nullptr;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const platform::Collision2D& collision) override;

  /// A tap tick: a 70 % push while under the cap, and the fire effect.
  void AddForceSpeed();
  /// The tap ended: shovels put their fire out.
  void StopEffectFireSpeed();

  /// Every pick shown in any scene, oldest first (the tap area boosts them all).
  static const std::vector<PickController*>& All() { return Enabled(); }
  /// Worn out at once (the mine holds only so many picks): hidden back in its pool at once, or
  /// destroyed at the end of the frame.
  void WearOut();
  bool removed() const { return removed_; }

  /// Where the pick goes at the end of its life: back to its pipe's pool, hidden, instead of
  /// destroyed. Without a home (special picks, tests) it is destroyed.
  void SetHome(SpawnerPickMain* home, int key);
  int homeKey() const { return homeKey_; }
  /// A pooled pick fired again: everything a fresh pick starts with, while still hidden.
  void Rearm();

 private:
  void Explode(platform::Vector2 at, float scale);
  /// Leaves the mine where it is, as at the end of its wall contacts.
  void Retire();
  /// The end of the pick: back to its pool, or destroyed.
  void Leave();
  /// What Start sets up, again for every shot of a pooled pick.
  void Arm();
  /// Real seconds until the spin stiffens after the first wall contact; 0: not counting.
  static constexpr float kStiffenDelay = 0.5f;
  float stiffenIn_ = 0.f;
  float sinceWall_ = 0.f;
  float age_ = 0.f;

  float _speedMove = 1.025f;
  /// Velocity going into the last physics step: the heading the pick met a wall with, for a
  /// contact that left it with no outgoing direction of its own.
  platform::Vector2 impactVelocity_;
  bool removed_ = false;
  platform::Ref<SpawnerPickMain> home_;
  int homeKey_ = -1;
  /// Template values the pick wears down or changes during its life.
  float fullHealth_ = 12.f;
  float firstAngularDrag_ = 0.05f;
};

}  // namespace game
