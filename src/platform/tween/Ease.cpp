/*
 * Turns a tween's linear progress into eased progress and gives the curves their names. Evaluate
 * settles both ends itself and passes only what lies strictly between 0 and 1 to Raw, which picks
 * the formula. The name table and the list of eases are both indexed by the enum's numeric value,
 * so they depend on its declaration order and count.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal steepness, each shifted so that neighbours meet at height 1. At t = 1/d
// the first gives n/(d*d) = 1, and the second gives n*(0.5/d)^2 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Expects t strictly inside (0, 1): some formulas miss the ends, as InExpo would give 2^-10 at 0.
float Raw(Ease ease, float t, float s) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.f - t);
    case Ease::InOutQuad:
      // The second half mirrors the first about (0.5, 0.5): t = 0.25 gives 0.125 and t = 0.75
      // gives 0.875.
      return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.f - std::pow(1.f - t, 3.f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.f - std::pow(1.f - t, 4.f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8.f * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 4.f) / 2.f;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return 1.f - std::pow(1.f - t, 5.f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16.f * t * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 5.f) / 2.f;
    case Ease::InExpo:
      return std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo:
      return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    case Ease::InCirc:
      return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                      : (std::sqrt(1.f - std::pow(-2.f * t + 2.f, 2.f)) + 1.f) / 2.f;
    case Ease::InBack:
      // Negative while t < s / (s + 1), about 0.63 for the default overshoot.
      return (s + 1.f) * t * t * t - s * t * t;
    case Ease::OutBack: {
      float u = t - 1.f;
      return 1.f + (s + 1.f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, so a larger factor keeps the default swing near 10 %.
      // The halves meet at 0.5 whatever c is.
      float c = s * 1.525f;
      if (t < 0.5f) return (4.f * t * t * ((c + 1.f) * 2.f * t - c)) / 2.f;
      float u = 2.f * t - 2.f;
      return (u * u * ((c + 1.f) * u + c) + 2.f) / 2.f;
    }
    // Period 0.3 of the unit interval (0.45 for in-out), amplitude 1.
    case Ease::InElastic:
      return -std::pow(2.f, 10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * (2.f * kPi / 3.f));
    case Ease::OutElastic:
      return std::pow(2.f, -10.f * t) * std::sin((10.f * t - 0.75f) * (2.f * kPi / 3.f)) + 1.f;
    case Ease::InOutElastic: {
      // At t = 0.5 the sine is -1, so both branches give 0.5.
      float k = std::sin((20.f * t - 11.125f) * (2.f * kPi / 4.5f));
      return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) * k) / 2.f
                      : (std::pow(2.f, -20.f * t + 10.f) * k) / 2.f + 1.f;
    }
    case Ease::InBounce:
      return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
  }
  // Reached only by a value outside the enum, which then plays as linear.
  return t;
}

// Must stay in the enum's order, since EaseName indexes it by value.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

}  // namespace

// The negated test also sends a NaN progress to 0.
float Evaluate(Ease ease, float t, float backOvershoot) {
  // The ends are pinned so that a finished tween lands exactly on its value.
  if (!(t > 0.f)) return 0.f;
  if (t >= 1.f) return 1.f;
  return Raw(ease, t, backOvershoot);
}

const std::array<Ease, 31>& AllEases() {
  // Built once on first use; the casts need enum values that run from 0 without gaps.
  static const std::array<Ease, 31> all = [] {
    std::array<Ease, 31> a{};
    for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<Ease>(i);
    return a;
  }();
  return all;
}

std::string_view EaseName(Ease ease) {
  // A negative value wraps to a huge index and so ends up as "Unknown" too.
  auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : "Unknown";
}

}  // namespace platform
