/*
 * Swings a transform's scale around the value it had when the punch began. Play stores that start
 * scale and the path, Advance adds the path's offset for the elapsed time, and Complete adds the
 * last offset and lets go of the target.
 */
#include "feedback/ScalePunch.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tweener.h"

namespace game {

using platform::Vector3;

void ScalePunch::Play(platform::Transform* target, Vector3 punch, float duration, int vibrato, float elasticity,
                      platform::Ease ease) {
  // Must come before anything below changes: it needs the old path's last offset, and start_ would
  // otherwise be read from a half-swung scale.
  Complete();
  if (!target) return;
  if (punch.x != punch_.x || punch.y != punch_.y || punch.z != punch_.z || duration != pathDuration_ ||
      vibrato != vibrato_ || elasticity != elasticity_) {
    platform::TweenPath<Vector3> path = platform::PunchPath(punch, duration, vibrato, elasticity);
    offsets_ = std::move(path.offsets);
    platform::PathEnds(path.durations, ends_);
    duration_ = ends_.empty() ? 0.f : ends_.back();
    punch_ = punch;
    pathDuration_ = duration;
    vibrato_ = vibrato;
    elasticity_ = elasticity;
  }
  target_ = target;
  start_ = target->localScale;
  elapsed_ = 0.f;
  ease_ = ease;
}

void ScalePunch::Advance(float dt) {
  if (!target_) return;
  elapsed_ += dt;
  if (elapsed_ >= duration_ || offsets_.empty()) {
    Complete();
    return;
  }
  target_->localScale = platform::tweenmath::Add(start_, platform::PathOffsetAt(offsets_, ends_, elapsed_, ease_));
}

void ScalePunch::Complete() {
  if (!target_) return;
  target_->localScale = platform::tweenmath::Add(start_, offsets_.empty() ? Vector3{} : offsets_.back());
  target_ = nullptr;
}

}  // namespace game
