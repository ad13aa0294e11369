#pragma once
// Tweens of one value through a getter and a setter: from a start to an end value (Tweener), or
// along offsets from the start value that end back on it (PathTweener: punch and shake).

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/tween/Tween.h"

namespace platform {

class Random;

namespace tweenmath {

// Arithmetic on the values a tween animates (Color has no operators of its own).
inline float Add(float a, float b) {
  return a + b;
}
inline Vector2 Add(Vector2 a, Vector2 b) {
  return a + b;
}
inline Vector3 Add(Vector3 a, Vector3 b) {
  return a + b;
}
inline Color Add(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline float Sub(float a, float b) {
  return a - b;
}
inline Vector2 Sub(Vector2 a, Vector2 b) {
  return a - b;
}
inline Vector3 Sub(Vector3 a, Vector3 b) {
  return a - b;
}
inline Color Sub(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline float Scale(float a, float s) {
  return a * s;
}
inline Vector2 Scale(Vector2 a, float s) {
  return a * s;
}
inline Vector3 Scale(Vector3 a, float s) {
  return a * s;
}
inline Color Scale(Color a, float s) {
  return {a.r * s, a.g * s, a.b * s, a.a * s};
}

/// Unclamped (overshooting eases go past the ends) but exact at 0 and 1.
template <class T>
T Lerp(T a, T b, float t) {
  if (t == 0.f) return a;
  if (t == 1.f) return b;
  return Add(a, Scale(Sub(b, a), t));
}

inline float Magnitude(float v) {
  return std::fabs(v);
}
inline float Magnitude(Vector3 v) {
  return v.Magnitude();
}
inline float ClampMagnitude(float v, float max) {
  return std::clamp(v, -max, max);
}
inline Vector3 ClampMagnitude(Vector3 v, float max) {
  float m = v.Magnitude();
  return m > max && m > 0.f ? v * (max / m) : v;
}

/// Signed turn in (-180, 180] degrees that takes angle `from` to angle `to` the short way.
inline float ShortestAngleDelta(float from, float to) {
  float d = std::fmod(to - from, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}

template <class T>
std::optional<T> Convert(const TweenValue& v) {
  if (auto* same = std::get_if<T>(&v)) return *same;
  if constexpr (std::is_same_v<T, Vector3>) {
    if (auto* f = std::get_if<float>(&v)) return Vector3{*f, *f, *f};
    if (auto* v2 = std::get_if<Vector2>(&v)) return Vector3{*v2};
  }
  if constexpr (std::is_same_v<T, Vector2>) {
    if (auto* f = std::get_if<float>(&v)) return Vector2{*f, *f};
    if (auto* v3 = std::get_if<Vector3>(&v)) return Vector2{v3->x, v3->y};
  }
  return std::nullopt;
}

}  // namespace tweenmath

/// Offsets from a start value with the seconds each one takes to reach; the last offset is zero.
template <class T>
struct TweenPath {
  std::vector<T> offsets;
  std::vector<float> durations;
};

/// A punch: out along `direction`, then back and forth ever smaller, `vibrato` swings a second;
/// `elasticity` in [0, 1] is how far it swings past the start.
template <class T>
TweenPath<T> PunchPath(T direction, float duration, int vibrato, float elasticity);
/// A shake in the view plane: jumps of up to `strength` per axis, each roughly opposite the last
/// (give or take `randomness` degrees), `vibrato` a second; with `fadeOut` they shrink to nothing.
TweenPath<Vector3> ShakePath(Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut,
                             Random& random);
/// The same shake written into `path`'s own vectors, so a caller that keeps one allocates nothing.
void ShakePathInto(TweenPath<Vector3>& path, Vector3 strength, float duration, int vibrato, float randomness,
                   bool fadeOut, Random& random);
/// A shake of one value (an angle): alternate sides, sizes varied by `randomness`.
TweenPath<float> ShakePath(float strength, float duration, int vibrato, float randomness, bool fadeOut,
                           Random& random);

/// Where a path stands `p` seconds in: eased within each segment, from the last offset to the
/// next; `ends` are the running sums of its durations. Past the end it rests on the last offset.
template <class T>
T PathOffsetAt(const std::vector<T>& offsets, const std::vector<float>& ends, float p, Ease ease,
               float backOvershoot = kDefaultBackOvershoot) {
  if (offsets.empty() || ends.empty()) return T{};
  if (p >= ends.back()) return offsets.back();
  size_t i = 0;
  while (i + 1 < ends.size() && p >= ends[i]) ++i;
  const float segStart = i == 0 ? 0.f : ends[i - 1];
  const float segLength = ends[i] - segStart;
  const float t = segLength > 0.f ? Evaluate(ease, (p - segStart) / segLength, backOvershoot) : 1.f;
  return tweenmath::Lerp(i == 0 ? T{} : offsets[i - 1], offsets[i], t);
}

/// The running sums of `durations` into `ends` (its room reused).
inline void PathEnds(const std::vector<float>& durations, std::vector<float>& ends) {
  ends.clear();
  float at = 0.f;
  for (float d : durations) ends.push_back(at += d);
}

/// A value tweened from its start (taken when the tween first plays) to an end value.
template <class T>
class Tweener final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  Tweener(Getter get, Setter set, T end, float duration)
      : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end), to_(end) {}

  /// For angles in degrees: turn the short way round to the end angle.
  bool shortestAngle = false;

  T startValue() const { return start_; }
  /// The end as played (start + end for relative tweens).
  T endValue() const { return to_; }

  bool SetFrom(const TweenValue* value) override {
    using namespace tweenmath;
    if (IsStarted()) return false;
    T current = get_ ? get_() : T{};
    if (value) {
      std::optional<T> from = Convert<T>(*value);
      if (!from) return false;
      start_ = *from;
      to_ = relative ? Add(current, end_) : end_;
    } else {
      start_ = relative ? Add(current, end_) : end_;
      to_ = current;
    }
    startFixed_ = true;
    if (TargetAlive() && set_) set_(start_);
    return true;
  }

 protected:
  void Startup() override {
    using namespace tweenmath;
    if (startFixed_) return;
    start_ = get_ ? get_() : T{};
    if (relative) {
      to_ = Add(start_, end_);
    } else {
      to_ = end_;
      if constexpr (std::is_same_v<T, float>) {
        if (shortestAngle) to_ = start_ + ShortestAngleDelta(start_, end_);
      }
    }
  }

  void Render(int loop, float pos) override {
    using namespace tweenmath;
    bool back = Inverse(loop);
    float p = back ? duration_ - pos : pos;
    float t = duration_ > 0.f ? Evaluate(ease, p / duration_, backOvershoot) : (back ? 0.f : 1.f);
    T from = start_, to = to_;
    if (loopType == LoopType::Incremental && loop > 0) {
      T step = Scale(Sub(to_, start_), static_cast<float>(loop));
      from = Add(from, step);
      to = Add(to, step);
    }
    if (set_) set_(Lerp(from, to, t));
  }

 private:
  Getter get_;
  Setter set_;
  T end_{};
  T start_{};
  T to_{};
  bool startFixed_ = false;
};

/// A value moved along offsets from its start (taken when the tween first plays); the ease shapes
/// each segment. Ends exactly on the start value.
template <class T>
class PathTweener final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  PathTweener(Getter get, Setter set, TweenPath<T> path)
      : Tween(Sum(path.durations)),
        get_(std::move(get)),
        set_(std::move(set)),
        offsets_(std::move(path.offsets)) {
    PathEnds(path.durations, ends_);
  }

  const std::vector<T>& offsets() const { return offsets_; }

 protected:
  void Startup() override { start_ = get_ ? get_() : T{}; }

  void Render(int loop, float pos) override {
    using namespace tweenmath;
    float p = Inverse(loop) ? duration_ - pos : pos;
    T offset = p >= duration_ && !offsets_.empty() ? offsets_.back()
                                                   : PathOffsetAt(offsets_, ends_, p, ease, backOvershoot);
    if (set_) set_(Add(start_, offset));
  }

 private:
  static float Sum(const std::vector<float>& v) {
    float s = 0.f;
    for (float d : v) s += d;
    return s;
  }
  Getter get_;
  Setter set_;
  std::vector<T> offsets_;
  std::vector<float> ends_;
  T start_{};
};

template <class T>
TweenPath<T> PunchPath(T direction, float duration, int vibrato, float elasticity) {
  using namespace tweenmath;
  elasticity = std::clamp(elasticity, 0.f, 1.f);
  duration = std::max(duration, 0.f);
  float strength = Magnitude(direction);
  int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  float decay = strength / static_cast<float>(n);
  TweenPath<T> path;
  path.offsets.resize(static_cast<size_t>(n));
  path.durations.resize(static_cast<size_t>(n));
  // Swings grow longer as they grow smaller; the lengths are scaled to fill the duration.
  float weights = static_cast<float>(n) * static_cast<float>(n + 1) / 2.f;
  for (int i = 0; i < n; ++i) {
    auto k = static_cast<size_t>(i);
    path.durations[k] = duration * static_cast<float>(i + 1) / weights;
    if (i == n - 1) {
      path.offsets[k] = T{};
    } else {
      if (i == 0)
        path.offsets[k] = direction;
      else if (i % 2 != 0)
        path.offsets[k] = Scale(ClampMagnitude(direction, strength * elasticity), -1.f);
      else
        path.offsets[k] = ClampMagnitude(direction, strength);
      strength -= decay;
    }
  }
  return path;
}

}  // namespace platform
