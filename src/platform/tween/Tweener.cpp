/*
 * Builds the random offsets and segment times that a PathTweener plays as a shake. Both kinds of
 * shake clamp their input, pick a step count, split the duration and then fill every offset but
 * the last, which stays zero so that the value ends where it began.
 */
#include "platform/tween/Tweener.h"

#include "platform/core/Random.h"

namespace platform {

namespace {

/// Segment lengths: equal, or (fading) growing as the jumps shrink; they add up to `duration`.
void ShakeDurations(std::vector<float>& d, int n, float duration, bool fadeOut) {
  // Fading with n = 4 over 1 second gives weights 10 and lengths 0.1, 0.2, 0.3 and 0.4.
  d.resize(static_cast<size_t>(n));
  float weights = fadeOut ? static_cast<float>(n) * static_cast<float>(n + 1) / 2.f : static_cast<float>(n);
  for (int i = 0; i < n; ++i)
    d[static_cast<size_t>(i)] = duration * (fadeOut ? static_cast<float>(i + 1) : 1.f) / weights;
}

int ShakeSteps(int vibrato, float duration) {
  // The product is truncated: 10 a second for 0.55 seconds gives 5. At least two steps leave room
  // for one jump and the return, even at zero duration.
  return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

}  // namespace

void ShakePathInto(TweenPath<Vector3>& path, Vector3 strength, float duration, int vibrato, float randomness,
                   bool fadeOut, Random& random) {
  duration = std::max(duration, 0.f);
  randomness = std::clamp(randomness, 0.f, 180.f);
  int n = ShakeSteps(vibrato, duration);
  ShakeDurations(path.durations, n, duration, fadeOut);
  // Overwrites whatever a reused path still held; the loop below skips the last entry.
  path.offsets.assign(static_cast<size_t>(n), Vector3{});
  float angle = random.Range(0.f, 360.f);
  float fade = 1.f;
  for (int i = 0; i < n - 1; ++i) {
    // With randomness 0, 30 degrees is followed by -150, exactly opposite.
    if (i > 0) angle = angle - 180.f + random.Range(-randomness, randomness);
    float r = angle * Mathf::Deg2Rad;
    path.offsets[static_cast<size_t>(i)] = {std::cos(r) * strength.x * fade, std::sin(r) * strength.y * fade,
                                            0.f};
    // For n = 4 the jumps scale by 1, 0.75 and 0.5.
    if (fadeOut) fade -= 1.f / static_cast<float>(n);
  }
}

TweenPath<Vector3> ShakePath(Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut,
                             Random& random) {
  TweenPath<Vector3> path;
  ShakePathInto(path, strength, duration, vibrato, randomness, fadeOut, random);
  return path;
}

TweenPath<float> ShakePath(float strength, float duration, int vibrato, float randomness, bool fadeOut,
                           Random& random) {
  duration = std::max(duration, 0.f);
  randomness = std::clamp(randomness, 0.f, 180.f);
  int n = ShakeSteps(vibrato, duration);
  TweenPath<float> path;
  ShakeDurations(path.durations, n, duration, fadeOut);
  path.offsets.resize(static_cast<size_t>(n));
  float side = random.Value() < 0.5f ? -1.f : 1.f;
  float fade = 1.f;
  for (int i = 0; i < n - 1; ++i) {
    // At randomness 90, draws of 0 and 1 give sizes 1 and 0.75.
    float size = 1.f - 0.5f * random.Value() * randomness / 180.f;
    path.offsets[static_cast<size_t>(i)] = side * strength * fade * size;
    side = -side;
    if (fadeOut) fade -= 1.f / static_cast<float>(n);
  }
  return path;
}

}  // namespace platform
