#pragma once
// A weighted random choice of an index.

#include <span>

namespace game {

class RandomChance {
 public:
  RandomChance() = delete;

  /// An index drawn with chances proportional to `probs`, from the engine's random numbers; the
  /// last index when no weight is positive (0 for an empty list).
  static int Get(std::span<const float> probs);
  /// The same choice for a given uniform number `u` in [0, 1].
  static int Pick(std::span<const float> probs, float u);
};

}  // namespace game
