#include <gtest/gtest.h>

#include <climits>

#include "base/MoneyText.h"

namespace game {
namespace {

TEST(MoneyTextTest, AmountsInHundredthsAsDisplayText) {
  struct Case {
    int amount;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {1, "0.01"},
      {25, "0.25"},
      {50, "0.5"},
      {100, "1"},
      {250, "2.5"},
      {12345, "123.45"},
      {1234567, "12345.67"},
      {12345678, "123456.8"},  // seven significant digits
      {123456789, "1234568"},  // still plain: seven digits before the point
      {999999999, "1E+07"},    // rounds up to ten million, so exponent form
      {1000000000, "1E+07"},
      {INT_MAX, "2.147484E+07"},  // single precision: 2147483648 / 100
      {-50, "-0.5"},
      {-30, "-0.3"},
      {INT_MIN, "-2.147484E+07"},
      {10255105, "102551"},    // single precision, not 102551.1
      {10651055, "106510.5"},  // not 106510.6
      {3, "0.03"},
      {10, "0.1"},
      {7500, "75"},
      {90000, "900"},
      // Exact ties at the seventh digit round away from zero, not to even.
      {12345625, "123456.3"},
      {12345675, "123456.8"},
      {-12345625, "-123456.3"},
      {1234565, "12345.65"},   // six digits: no rounding, no tie
      {12345635, "123456.4"},  // float gives 123456.3515625: above the tie already
  };
  for (const Case& c : cases) EXPECT_EQ(MoneyToK(c.amount), c.text) << c.amount;
}

}  // namespace
}  // namespace game
