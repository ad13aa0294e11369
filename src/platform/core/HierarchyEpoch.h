#pragma once
// A count that moves whenever the hierarchy changes shape: an object made or destroyed, a
// component added or destroyed, an object moved under another parent, to another place among its
// siblings or into another scene. What a cache found by walking the hierarchy (every button of a
// scene, in order) holds while it has not moved.

#include <cstdint>

namespace platform {

class HierarchyEpoch {
 public:
  static void Bump() { ++epoch_; }
  static uint64_t Current() { return epoch_; }

 private:
  static inline uint64_t epoch_ = 0;
};

}  // namespace platform
