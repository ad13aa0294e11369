#include "base/MoneyText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace game {

std::string MoneyToK(int val) {
  // Single precision on purpose: it decides the last digit of large amounts (10255105 shows as
  // 102551, where double precision would give 102551.1).
  const float units = static_cast<float>(val) / 100.0f;
  double shown = static_cast<double>(units);
  // The C library rounds an exact tie at the seventh digit to even (123456.25 -> 123456.2);
  // money rounds it away from zero. Nudging a tie one step outward keeps %.7G for the rest.
  char exact[64];
  const int exactLength = std::snprintf(exact, sizeof exact, "%.40E", shown);
  if (exactLength > 0 && static_cast<std::size_t>(exactLength) < sizeof exact) {
    const char* digits = exact[0] == '-' ? exact + 1 : exact;  // "d.dddddd5000...E+xx"
    const char* rest = digits + 8;                             // past the seventh digit
    if (rest[0] == '5' && std::strspn(rest + 1, "0") == std::strcspn(rest + 1, "E"))
      shown = std::nextafter(shown, shown < 0.0 ? -HUGE_VAL : HUGE_VAL);
  }
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%.7G", shown);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) return {};
  return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace game
