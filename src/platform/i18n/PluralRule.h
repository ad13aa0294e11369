#pragma once
// The plural formula of a gettext catalogue ("nplurals=3; plural=(n==1 ? 0 : ...);"), evaluated
// for a count.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PluralRule {
 public:
  /// English's rule: one form for 1, the other for every other count.
  PluralRule();
  /// Reads the value of a Plural-Forms header; nothing (with the reason in `error`) when it is
  /// not the C expression subset gettext allows.
  static std::optional<PluralRule> Parse(std::string_view header, std::string* error = nullptr);

  /// How many forms a translation of a plural text holds.
  int count() const { return count_; }
  /// Which form a count takes, always in [0, count()).
  int Index(uint64_t n) const;

 private:
  enum class Op : uint8_t { N, Num, Not, Mul, Div, Mod, Add, Sub, Lt, Gt, Le, Ge, Eq, Ne, And, Or, If };
  struct Node {
    Op op;
    uint64_t value = 0;
    int a = -1, b = -1, c = -1;
  };
  class Parser;
  uint64_t Eval(int node, uint64_t n) const;

  int count_ = 2;
  std::vector<Node> nodes_;
  int root_ = -1;
};

}  // namespace platform
