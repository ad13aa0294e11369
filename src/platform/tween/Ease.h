#pragma once
// The standard easing curves (Robert Penner's), mapping a tween's progress to its eased progress.

#include <array>
#include <string_view>

namespace platform {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// How far the back curves swing past their ends by default (about 10 %).
inline constexpr float kDefaultBackOvershoot = 1.70158f;

/// Eased progress for t in [0, 1] (clamped): exactly 0 at 0 and exactly 1 at 1. Back and elastic
/// curves leave [0, 1] in between. `backOvershoot` only shapes the back curves.
float Evaluate(Ease ease, float t, float backOvershoot = kDefaultBackOvershoot);

/// Every ease, in declaration order (for tables and tools).
const std::array<Ease, 31>& AllEases();
std::string_view EaseName(Ease ease);

}  // namespace platform
