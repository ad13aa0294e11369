// Plural formulas of catalogue headers: the rules of the game's languages, and formulas that
// must be refused rather than misread.

#include <gtest/gtest.h>

#include <vector>

#include "platform/i18n/PluralRule.h"

namespace platform {
namespace {

// Checks how plural formulas from catalogue headers are read and applied. Each RuleCase passes
// through one parameterized test, which parses the header, compares the form count and then asks
// the rule for the form of every listed n. The plain tests after it cover headers that must give
// no rule and the rule a default-constructed PluralRule carries.
struct RuleCase {
  const char* name;
  const char* header;
  int count;
  /// (n, form) pairs.
  std::vector<std::pair<uint64_t, int>> forms;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class PluralRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PluralRuleTest, PicksTheFormOfEachCount) {
  const RuleCase& c = GetParam();
  std::string why;
  // The assertion on the next line has to stop the test when parsing fails, because the result is
  // dereferenced right after it.
  auto rule = PluralRule::Parse(c.header, &why);
  ASSERT_TRUE(rule) << why;
  EXPECT_EQ(rule->count(), c.count);
  for (auto [n, form] : c.forms) EXPECT_EQ(rule->Index(n), form) << "n = " << n;
}

// The Polish row needs both remainders: 22 gives n%10 = 2 and n%100 = 22, so form 1, while 12 also
// ends in 2 but is neither below 10 nor at least 20, so form 2. In ArithmeticAndNot, n = 3 gives
// (3*2+1)/5 = 1 by integer division, hence form 1, and n = 5 gives 11/5 = 2, hence form 2.
INSTANTIATE_TEST_SUITE_P(
    Languages, PluralRuleTest,
    ::testing::Values(
        RuleCase{"GermanishOneAndOther", "nplurals=2; plural=(n != 1);", 2, {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        RuleCase{"FrenchAndBrazilianZeroIsSingular", "nplurals=2; plural=(n > 1);", 2, {{0, 0}, {1, 0}, {2, 1}}},
        RuleCase{"TurkishOneForm", "nplurals=1; plural=0;", 1, {{0, 0}, {1, 0}, {7, 0}}},
        RuleCase{"PolishThreeForms",
                 "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);", 3,
                 {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {12, 2}, {14, 2}, {22, 1}, {25, 2}, {0, 2}, {112, 2}, {122, 1}}},
        RuleCase{"SpacesAndNoSemicolonAtTheEnd", "  nplurals = 2 ;plural = n!=1", 2, {{1, 0}, {3, 1}}},
        RuleCase{"ArithmeticAndNot", "nplurals=3; plural=!(n-1) ? 0 : (n*2+1)/5 == 1 ? 1 : 2;", 3,
                 {{1, 0}, {2, 1}, {3, 1}, {5, 2}}},
        RuleCase{"FormulaPastTheCountIsClamped", "nplurals=2; plural=n;", 2, {{0, 0}, {1, 1}, {9, 1}}},
        RuleCase{"DivisionByZeroIsNotACrash", "nplurals=2; plural=n/0 + n%0;", 2, {{5, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PluralRuleTest, RefusesWhatIsNotAFormula) {
  const char* bad[] = {
      "",
      "nplurals=2;",
      "plural=(n != 1);",
      "nplurals=0; plural=0;",
      "nplurals=x; plural=0;",
      "nplurals=2; plural=(n != 1;",
      "nplurals=2; plural=n ? 1;",
      "nplurals=2; plural=n | 1;",
      "nplurals=2; plural=m;",
      "nplurals=2; plural=n 1;",
      "nplurals=2; plural=99999999999999;",
  };
  for (const char* h : bad) {
    std::string why;
    EXPECT_FALSE(PluralRule::Parse(h, &why)) << h;
    EXPECT_FALSE(why.empty()) << h;
  }
  // Deep nesting and long chains are refused before they can exhaust the stack.
  EXPECT_FALSE(PluralRule::Parse("nplurals=2; plural=" + std::string(500, '(') + "n" + std::string(500, ')')));
  // A chain nests no parentheses, so a limit that counted only those would let this one through.
  std::string chain = "nplurals=2; plural=n";
  for (int i = 0; i < 2000; ++i) chain += "+n";
  EXPECT_FALSE(PluralRule::Parse(chain));
}

TEST(PluralRuleTest, DefaultIsEnglish) {
  PluralRule english;
  EXPECT_EQ(english.count(), 2);
  EXPECT_EQ(english.Index(1), 0);
  EXPECT_EQ(english.Index(0), 1);
  EXPECT_EQ(english.Index(2), 1);
}

}  // namespace
}  // namespace platform
