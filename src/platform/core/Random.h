#pragma once
// The one seeded source of randomness: the same seed and input give the same run.

#include <cstdint>
#include <random>

namespace platform {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(static_cast<std::mt19937::result_type>(seed)) {}
  void Seed(uint64_t seed) { gen_.seed(static_cast<std::mt19937::result_type>(seed)); }

  /// Uniform in [0, 1], both ends included.
  float Value() { return static_cast<float>(static_cast<double>(gen_()) / 4294967295.0); }
  /// Uniform integer in [min, max); min when the range is empty.
  int Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(gen_() % span));
  }
  /// Uniform float in [min, max], both ends included.
  float Range(float min, float max) { return min + (max - min) * Value(); }
  /// True when a uniform draw in [0, 1] is at or below `chance`.
  bool Chance(float chance) { return Value() <= chance; }

 private:
  std::mt19937 gen_;
};

}  // namespace platform
