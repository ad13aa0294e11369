#pragma once
// The 2D part of a transform chain as one matrix: cheaper than TransformPoint per corner.

#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace platform {

/// world = (a*x + c*y + tx, b*x + d*y + ty)
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 operator()(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  Vector2 operator()(Vector2 p) const { return (*this)(p.x, p.y); }
  /// this after `inner`.
  Affine2D operator*(const Affine2D& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
  }

  /// The local-to-world matrix of a transform (x and y; z is ignored).
  static Affine2D Of(const Transform& t) {
    float r = t.localRotation * Mathf::Deg2Rad;
    float cs = t.localRotation == 0.f ? 1.f : std::cos(r), sn = t.localRotation == 0.f ? 0.f : std::sin(r);
    Affine2D local{cs * t.localScale.x, sn * t.localScale.x, -sn * t.localScale.y,
                   cs * t.localScale.y, t.localPosition.x,   t.localPosition.y};
    return t.parent() ? Of(*t.parent()) * local : local;
  }
};

}  // namespace platform
