#include "feedback/ScalePunch.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tweener.h"

namespace game {

using platform::Vector3;

void ScalePunch::Play(platform::Transform* target, Vector3 punch, float duration, int vibrato, float elasticity,
                      platform::Ease ease) {
  Complete();
  if (!target) return;
  if (punch.x != punch_.x || punch.y != punch_.y || punch.z != punch_.z || duration != pathDuration_ ||
      vibrato != vibrato_ || elasticity != elasticity_) {
    platform::TweenPath<Vector3> path = platform::PunchPath(punch, duration, vibrato, elasticity);
    offsets_ = std::move(path.offsets);
    ends_.clear();
    float at = 0.f;
    for (float d : path.durations) ends_.push_back(at += d);
    duration_ = at;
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
  // As the tween system plays a path: eased within each swing, from the last offset to the next.
  size_t i = 0;
  while (i + 1 < ends_.size() && elapsed_ >= ends_[i]) ++i;
  const float segStart = i == 0 ? 0.f : ends_[i - 1];
  const float segLength = ends_[i] - segStart;
  const float t = segLength > 0.f ? platform::Evaluate(ease_, (elapsed_ - segStart) / segLength) : 1.f;
  const Vector3 offset = platform::tweenmath::Lerp(i == 0 ? Vector3{} : offsets_[i - 1], offsets_[i], t);
  target_->localScale = platform::tweenmath::Add(start_, offset);
}

void ScalePunch::Complete() {
  if (!target_) return;
  target_->localScale = platform::tweenmath::Add(start_, offsets_.empty() ? Vector3{} : offsets_.back());
  target_ = nullptr;
}

}  // namespace game
