/*
 * Converts points, angles and scales between a node's own space and the world, and keeps the
 * parent and child links consistent. World values are not stored: each read walks the parent
 * chain, and each world setter converts back into the local fields. Points go up through
 * TransformPoint and down through ParentToLocal, both using a cached sine and cosine. Links are
 * kept on both sides, so a change to parent_ must also update the parent's children_.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/HierarchyEpoch.h"
#include "platform/core/LayoutEpoch.h"

namespace platform {

namespace {
// A template because Transform::Turn is private and cannot be named here. With c = 0 and s = 1 (90
// degrees), (1, 0) becomes (0, 1); z passes through.
template <class T>
Vector3 Rotate(Vector3 v, const T& t) {
  return {v.x * t.c - v.y * t.s, v.x * t.s + v.y * t.c, v.z};
}
// The float's bits (std::bit_cast is missing from the browser toolchain's library).
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
}  // namespace

// localRotation is a public field with no setter to reset the cache, so the angle is compared on
// each call.
const Transform::Turn& Transform::Forward() const {
  // The same cosine and sine as taking them again: only the angle decides them (to the bit: -0
  // and +0 turn into sines of their own sign).
  if (Bits(forward_.angle) != Bits(localRotation)) {
    const float r = localRotation * Mathf::Deg2Rad;
    forward_ = {localRotation, std::cos(r), std::sin(r)};
  }
  return forward_;
}

const Transform::Turn& Transform::Back() const {
  if (Bits(back_.angle) != Bits(localRotation)) {
    const float r = -localRotation * Mathf::Deg2Rad;
    // The key is the rotation as set, not the negated angle, so that it matches the test above.
    back_ = {localRotation, std::cos(r), std::sin(r)};
  }
  return back_;
}

// Orphaned children become roots with their local values unchanged, which from then on count as
// world values.
Transform::~Transform() {
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  for (Transform* c : children_) c->parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  HierarchyEpoch::Bump();
  // Parenting a node to itself or to a descendant would close a loop, and the walks up the chain
  // would never end.
  assert(!newParent || !newParent->IsChildOf(this));
  // Read before relinking, because these values are computed through the old parent.
  Vector3 worldPos = position();
  float worldRot = rotation();
  Vector3 worldScale = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
    // A world scale of 6 under a parent scale of 2 gives 3; a parent axis of 0 cannot be divided
    // out and gives 0.
    localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                  ps.z != 0 ? worldScale.z / ps.z : 0};
  }
  if (gameObject) gameObject->OnParentChanged();
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  HierarchyEpoch::Bump();
  if (gameObject && gameObject->HasKind(Component::kKindRectTransform)) LayoutEpoch::Bump();
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The range is that of the list without this node: moving A to 1 in A, B, C gives B, A, C. The
  // huge index from SetAsLastSibling is cut to the end here.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

// Looks at direct children only, not deeper ones.
Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->gameObject && c->gameObject->name == childName) return c;
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

// Adds up angles alone, so scales have no effect: 300 under a parent at 90 gives 390, read as 30.
float Transform::rotation() const {
  float r = localRotation;
  for (Transform* p = parent_; p; p = p->parent_) r += p->localRotation;
  return Mathf::NormalizeAngle(r);
}

void Transform::SetRotation(float worldDegrees) {
  float parentRot = parent_ ? parent_->rotation() : 0.f;
  localRotation = Mathf::NormalizeAngle(worldDegrees - parentRot);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale;
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale);
  return s;
}

// Scale, then turn, then move. With scale 2, rotation 90 and position (5, 0), the point (1, 0)
// becomes (2, 0), (0, 2) and finally (5, 2).
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 scaled = Vector3::Scale(local, localScale);
  Vector3 inParent = Rotate(scaled, Forward()) + localPosition;
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// The recursion reaches the root first, then undoes one level at a time on the way down.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  return ParentToLocal(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::ParentToLocal(const Vector3* inParent, Vector3* local, size_t count) const {
  const Turn& t = Back();
  for (size_t i = 0; i < count; ++i) {
    // The input is copied before the output is written, so both pointers may name the same array.
    // The arithmetic must stay the same as in the single-point version below.
    Vector3 v = Rotate(inParent[i] - localPosition, t);
    local[i] = {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0,
                localScale.z != 0 ? v.z / localScale.z : v.z};
  }
}

// Undoes TransformPoint's steps in reverse. A zero x or y scale yields 0, while a zero z scale
// leaves z undivided.
Vector3 Transform::ParentToLocal(Vector3 inParent) const {
  Vector3 v = Rotate(inParent - localPosition, Back());
  return {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0,
          localScale.z != 0 ? v.z / localScale.z : v.z};
}

Vector2 Transform::up() const {
  float r = rotation() * Mathf::Deg2Rad;
  return {-std::sin(r), std::cos(r)};
}

Vector2 Transform::right() const {
  float r = rotation() * Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}

// A node counts as its own child here, which SetParent's assertion relies on.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace platform
