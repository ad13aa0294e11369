#pragma once
// Integer sums that stop at the ends of int instead of wrapping (a save edited to 2^31-1 must not
// turn progress negative).

#include <limits>

namespace game {

inline int SatAdd(int a, int b) {
  int r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  return r;
}

}  // namespace game
