#pragma once
// The one way a money amount becomes text.

#include <string>

namespace game {

/// `val` hundredths as display units: at most seven significant digits, no trailing zeros, no
/// group separators, no suffix; exponent form from 10 000 000 on (1E+07). 12345 -> "123.45".
std::string MoneyToK(int val);

}  // namespace game
