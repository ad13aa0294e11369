#pragma once
// Position, rotation about the view axis and scale of a GameObject, with its parent and children.

#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject* const gameObject;

  Vector3 localPosition{};
  /// Rotation about the view axis in degrees (as set; read world rotation normalized).
  float localRotation = 0.f;
  Vector3 localScale{1, 1, 1};

  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  Transform* Find(std::string_view childName) const;
  Transform* root();

  /// World position.
  Vector3 position() const;
  void SetPosition(Vector3 world);
  /// World rotation in degrees, normalized to [0, 360).
  float rotation() const;
  void SetRotation(float worldDegrees);
  /// Euler angles (0, 0, rotation) in degrees, normalized.
  Vector3 eulerAngles() const { return {0, 0, rotation()}; }
  Vector3 localEulerAngles() const { return {0, 0, Mathf::NormalizeAngle(localRotation)}; }
  /// Product of the scales up the chain (exact without rotated non-uniform parents).
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  /// A point of the parent's space in this transform's own: InverseTransformPoint's last step, for
  /// walks down the hierarchy that carry a point (the same arithmetic, so the same result).
  Vector3 ParentToLocal(Vector3 inParent) const;
  /// ParentToLocal of `count` points at once.
  void ParentToLocal(const Vector3* inParent, Vector3* local, size_t count) const;
  Vector2 up() const;
  Vector2 right() const;
  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  bool IsChildOf(const Transform* other) const;

 private:
  /// The cosine and sine of the rotation (forward) and of its opposite (back), kept for the
  /// angle they were taken of: points go through transforms far more often than they turn.
  struct Turn {
    float angle, c, s;
  };
  const Turn& Forward() const;
  const Turn& Back() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // As taken of a rotation of +0: sin(+0) is +0, the back turn's sin(-0) is -0.
  mutable Turn forward_{0.f, 1.f, 0.f}, back_{0.f, 1.f, -0.f};
};

}  // namespace platform
