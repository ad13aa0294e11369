/*
 * Provides vectors, a tile cell, a color and scalar helpers, all passed and returned by value. The
 * types hold plain numbers and their operators work component by component, so they can be copied
 * freely and many can be used in constant expressions. The scalar helpers build on one another:
 * interpolation relies on Clamp01, and PingPong on Repeat. SmoothDamp alone is defined outside the
 * header and changes an argument, the velocity.
 */
#pragma once
// Small value types and the math helpers the game's rules name.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison of both floats; results of arithmetic that should be equal may still differ
  // by rounding.
  constexpr bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Avoids the square root; compare it with a squared distance, so 25 for a range of 5.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vector2 Normalized() const {
    float m = Magnitude();
    // Vectors of length 1e-5 or less give zero, which avoids dividing by zero; callers cannot
    // count on a result of length 1.
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }
  static constexpr Vector2 Up() { return {0, 1}; }
  static constexpr Vector2 Down() { return {0, -1}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine's
  // Drops z without a cast, so passing a Vector3 through a Vector2 and back returns it with z
  // equal to 0.
  constexpr operator Vector2() const { return {x, y}; }  // NOLINT
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

/// Three integers of a tile map cell.
struct Vector3Int {
  int x = 0, y = 0, z = 0;
  constexpr bool operator==(const Vector3Int&) const = default;
  // Orders by x, then y, then z, a strict order consistent with ==, so cells can serve as keys in
  // ordered containers.
  constexpr bool operator<(const Vector3Int& o) const {
    return x != o.x ? x < o.x : (y != o.y ? y < o.y : z < o.z);
  }
};

/// Linear RGBA in [0,1].
struct Color {
  // A default color is opaque white, which leaves another color unchanged when multiplied.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  /// From 0xRRGGBBAA.
  static constexpr Color Hex(uint32_t rgba) {
    // Each byte is shifted down, masked and divided by 255: 0xFF8000FF gives r 1, g about 0.502, b
    // 0 and a 1.
    return {((rgba >> 24) & 255) / 255.f, ((rgba >> 16) & 255) / 255.f, ((rgba >> 8) & 255) / 255.f,
            (rgba & 255) / 255.f};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color Lerp(Color a, Color b, float t) {
    // Values of t outside 0 to 1 return one of the end colors instead of extrapolating.
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

namespace Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;

// Expects lo <= hi. A NaN fails both comparisons and is returned as it is.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// t may lie outside 0 to 1: from 0 to 10, t 1.5 gives 15, where Lerp stops at 10.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The inverse of Lerp: 15 between 10 and 20 gives 0.5. Equal ends return 0 to avoid dividing by
// zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
/// t wrapped into [0, length).
inline float Repeat(float t, float length) {
  // Using floor makes negative t wrap upwards: -1 with length 3 gives -1 + 3 = 2. Clamp keeps
  // rounding errors from leaving the range; length must not be zero.
  return Clamp(t - std::floor(t / length) * length, 0.f, length);
}
/// t bounced back and forth between 0 and length.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.f);
  // With length 3, t 5 stays 5 in the doubled range and gives 3 - 2 = 1, on the way back down.
  return length - std::fabs(t - length);
}
inline float MoveTowards(float current, float target, float maxDelta) {
  // Landing exactly on the target prevents stepping past it: from 8 to 10 with maxDelta 3 the
  // result is 10, not 11.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
/// Rounds to the nearest integer, ties to even.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
inline float Round(float v) { return std::nearbyint(v); }
// Rounds down for negatives too: -1.5 gives -2, where a plain cast would give -1.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }
inline bool Approximately(float a, float b) {
  // The tolerance is 8e-6 for values up to 8 in size and grows with them beyond that, reaching
  // 1e-4 at 100.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
/// Angle in degrees normalized to [0, 360).
inline float NormalizeAngle(float deg) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
  float r = std::fmod(deg, 360.f);
  if (r < 0) r += 360.f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0.
  return r >= 360.f ? 0.f : r;
}
/// Critically damped spring towards target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
// Here maxSpeed limits the length of the movement, not each axis separately.
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = INFINITY);

}  // namespace Mathf

}  // namespace platform
