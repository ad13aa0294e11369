/*
 * Moves a value smoothly towards a target, one time step per call, with the velocity kept by the
 * caller between calls. The vector form limits the offset by its length and then runs the scalar
 * form on each axis.
 */
#include "platform/core/Math.h"

namespace platform::Mathf {

// Critically damped spring, integrated with the usual rational approximation of exp(-x).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // Keeps the division below finite when smoothTime is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * deltaTime;
  // With smoothTime 0.5 and deltaTime 0.1, omega is 4, x is 0.4 and this gives about 0.670, close
  // to exp(-0.4).
  float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // Limiting the offset pulls the target nearer, so originalTarget is kept for the overshoot test.
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((originalTarget - current > 0.f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0.f;
  }
  return output;
}

Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
  float maxChange = maxSpeed * smoothTime;
  Vector2 change = current - target;
  float m = change.Magnitude();
  // Scaling the whole vector keeps its direction: offset (3, 4) with limit 2.5 becomes (1.5, 2).
  if (m > maxChange) change = change * (maxChange / m);
  Vector2 clampedTarget = current - change;
  Vector2 out{SmoothDamp(current.x, clampedTarget.x, velocity.x, smoothTime, deltaTime),
              SmoothDamp(current.y, clampedTarget.y, velocity.y, smoothTime, deltaTime)};
  return out;
}

}  // namespace platform::Mathf
