#include "state/MoneyText.h"

#include <cstdio>

namespace game {

std::string MoneyToK(int val) {
  // Single precision on purpose: it decides the last digit of large amounts (10255105 shows as
  // 102551, where double precision would give 102551.1).
  const float units = static_cast<float>(val) / 100.0f;
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%.7G", static_cast<double>(units));
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) return {};
  return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace game
