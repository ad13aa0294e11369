/*
 * Turns a Plural-Forms header into a small expression tree and evaluates it for a count to choose
 * a form. Parse cuts the two fields out of the header, checks the number of forms, and has Parser
 * append nodes to the rule's own vector. Nodes name their children by index, so the tree stays
 * valid when the vector grows or the rule is copied. Inside the parser a negative index means
 * failure and is passed straight up to Parse. Index runs Eval from the root and clamps the result
 * to the forms there are.
 */
#include "platform/i18n/PluralRule.h"

#include <cctype>

namespace platform {

// Recursive descent over C's precedence levels; a depth bound keeps a hostile formula from
// exhausting the stack.
class PluralRule::Parser {
 public:
  // Borrows both the text and the node vector, which must outlive the parser.
  Parser(std::string_view s, std::vector<Node>& nodes) : s_(s), nodes_(nodes) {}

  // Reads a condition and, after a '?', two full expressions, so chains nest to the right: "n==1 ?
  // 0 : n<5 ? 1 : 2" puts the second choice in the else branch. Returns the index of the node
  // made, or -1.
  int Expression() {
    // One pair of brackets costs two levels, one here and one in Unary. Failing paths leave depth_
    // raised, which does no harm because a -1 ends the whole parse.
    if (++depth_ > kMaxDepth) return Fail("the formula nests too deep");
    int cond = Binary(0);
    if (cond >= 0 && Eat("?")) {
      int yes = Expression();
      if (yes < 0) return -1;
      if (!Eat(":")) return Fail("a '?' without its ':'");
      int no = Expression();
      if (no < 0) return -1;
      cond = Add({Op::If, 0, cond, yes, no});
    }
    --depth_;
    return cond;
  }

  bool AtEnd() {
    Skip();
    return pos_ == s_.size();
  }
  const std::string& error() const { return error_; }
  // Returns -1 so that a caller can record the reason and stop in one statement.
  int Fail(const char* why) {
    if (error_.empty()) error_ = why;
    return -1;
  }

 private:
  static constexpr int kMaxDepth = 64;
  static constexpr size_t kMaxNodes = 512;
  // Unused token slots are null, and that null ends the scan in Binary. Each token shares its
  // position with its operator.
  struct Level {
    const char* tokens[4];
    Op ops[4];
  };
  // Loosest first; a longer token precedes its prefix ("<=" before "<").
  static constexpr Level kLevels[] = {
      {{"||"}, {Op::Or}},
      {{"&&"}, {Op::And}},
      {{"==", "!="}, {Op::Eq, Op::Ne}},
      {{"<=", ">=", "<", ">"}, {Op::Le, Op::Ge, Op::Lt, Op::Gt}},
      {{"+", "-"}, {Op::Add, Op::Sub}},
      {{"*", "/", "%"}, {Op::Mul, Op::Div, Op::Mod}},
  };
  static constexpr int kLevelCount = sizeof(kLevels) / sizeof(kLevels[0]);

  // Each level reads its operands from the next tighter one and loops over its own operators,
  // which groups to the left: "n-1-1" becomes (n-1)-1. In "n%10==1 && n%100!=11" the '&&' level
  // gets each comparison as a finished operand.
  int Binary(int level) {
    if (level == kLevelCount) return Unary();
    int left = Binary(level + 1);
    while (left >= 0) {
      int matched = -1;
      for (int k = 0; k < 4 && kLevels[level].tokens[k]; ++k) {
        const char* t = kLevels[level].tokens[k];
        // "|" and "&" alone are not C's logical operators, and "!" alone is not "!=".
        if (Peek(t)) {
          matched = k;
          break;
        }
      }
      // The operator, if there is one, belongs to a looser level or to the caller, so it is left
      // unread.
      if (matched < 0) break;
      Eat(kLevels[level].tokens[matched]);
      int right = Binary(level + 1);
      if (right < 0) return -1;
      left = Add({kLevels[level].ops[matched], 0, left, right});
    }
    return left;
  }

  int Unary() {
    if (++depth_ > kMaxDepth) return Fail("the formula nests too deep");
    int r;
    // No operand can begin with "!=", so that text falls through to the error at the end.
    if (Peek("!") && !Peek("!=")) {
      Eat("!");
      // Taking another unary makes '!' bind tighter than the binary operators: "!n==1" reads as
      // (!n)==1, and "!!n" works.
      int a = Unary();
      r = a < 0 ? -1 : Add({Op::Not, 0, a});
    } else if (Eat("(")) {
      r = Expression();
      if (r >= 0 && !Eat(")")) r = Fail("a '(' without its ')'");
    } else if (Eat("n")) {
      r = Add({Op::N});
    } else {
      Skip();
      if (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
        uint64_t v = 0;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
          // Tested before each digit is added, so v never passes 10,000,000,009 and cannot
          // overflow 64 bits.
          if (v > 1'000'000'000) return Fail("a number too large");
          v = v * 10 + static_cast<uint64_t>(s_[pos_++] - '0');
        }
        r = Add({Op::Num, v});
      } else {
        r = Fail("something other than n, a number, an operator or a bracket");
      }
    }
    --depth_;
    return r;
  }

  void Skip() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  bool Peek(std::string_view t) {
    Skip();
    return s_.substr(pos_, t.size()) == t;
  }
  bool Eat(std::string_view t) {
    if (!Peek(t)) return false;
    pos_ += t.size();
    return true;
  }
  int Add(Node node) {
    // Bounds the evaluation's recursion too: a left-leaning chain is as deep as it is long.
    if (nodes_.size() >= kMaxNodes) return Fail("the formula is too long");
    // Children are added before their parent, so a node refers only to lower indices and the tree
    // has no cycles.
    nodes_.push_back(node);
    return static_cast<int>(nodes_.size()) - 1;
  }

  std::string_view s_;
  size_t pos_ = 0;
  int depth_ = 0;
  std::vector<Node>& nodes_;
  std::string error_;
};

PluralRule::PluralRule() {
  // n != 1
  nodes_ = {{Op::N}, {Op::Num, 1}, {Op::Ne, 0, 0, 1}};
  root_ = 2;
}

namespace {
/// The text after `key=` up to the next ';' (or the end), trimmed; empty when the key is absent.
std::string_view Field(std::string_view header, std::string_view key) {
  size_t at = 0;
  // A hit may lie inside a longer word: searching "plural" first finds it in "nplurals", where the
  // 'n' before it rules it out, and the search goes on.
  while ((at = header.find(key, at)) != std::string_view::npos) {
    size_t p = at + key.size();
    bool startsWord = at == 0 || header[at - 1] == ' ' || header[at - 1] == ';' || header[at - 1] == '\t';
    while (p < header.size() && header[p] == ' ') ++p;
    if (startsWord && p < header.size() && header[p] == '=') {
      size_t end = header.find(';', p + 1);
      std::string_view v = header.substr(p + 1, end == std::string_view::npos ? std::string_view::npos : end - p - 1);
      while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
      while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
      return v;
    }
    at = p;
  }
  return {};
}
}  // namespace

std::optional<PluralRule> PluralRule::Parse(std::string_view header, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<PluralRule> {
    if (error) *error = "Plural-Forms: " + why;
    return std::nullopt;
  };
  std::string_view count = Field(header, "nplurals");
  std::string_view formula = Field(header, "plural");
  if (count.empty() || formula.empty()) return fail("needs nplurals=N; plural=EXPRESSION;");
  int n = 0;
  for (char c : count) {
    // The bound is checked before multiplying, so n stays at 1009 or less however many digits
    // follow.
    if (!std::isdigit(static_cast<unsigned char>(c)) || n > 100) return fail("nplurals is not a small number");
    n = n * 10 + (c - '0');
  }
  // ParseEntries in the catalogue reader stops at the same six forms; change both together.
  if (n < 1 || n > 6) return fail("nplurals must be from 1 to 6");
  PluralRule rule;
  // The constructor has filled in English's tree; it is dropped so the parsed formula starts from
  // an empty vector.
  rule.nodes_.clear();
  rule.count_ = n;
  Parser p(formula, rule.nodes_);
  rule.root_ = p.Expression();
  if (rule.root_ < 0) return fail(p.error());
  // Expression stops at the first thing it cannot use, so "n != 1 )" would otherwise pass with its
  // tail ignored.
  if (!p.AtEnd()) return fail("text after the formula's end");
  return rule;
}

// The choice and the logical operators come first because, as in C, they evaluate only the
// operands they need. The other operators need both sides, computed below. Comparisons yield 0 or
// 1, which can serve directly as a form index.
uint64_t PluralRule::Eval(int i, uint64_t n) const {
  const Node& e = nodes_[static_cast<size_t>(i)];
  switch (e.op) {
    case Op::N: return n;
    case Op::Num: return e.value;
    case Op::Not: return !Eval(e.a, n);
    case Op::If: return Eval(e.a, n) ? Eval(e.b, n) : Eval(e.c, n);
    case Op::And: return Eval(e.a, n) && Eval(e.b, n);
    case Op::Or: return Eval(e.a, n) || Eval(e.b, n);
    default: break;
  }
  uint64_t a = Eval(e.a, n), b = Eval(e.b, n);
  switch (e.op) {
    case Op::Mul: return a * b;
    case Op::Div: return b ? a / b : 0;  // C would trap; a wrong form is better than a crash
    case Op::Mod: return b ? a % b : 0;
    case Op::Add: return a + b;
    // Unsigned, so it wraps below zero: for a count of 1, n-2 is 18446744073709551615, not -1.
    case Op::Sub: return a - b;
    case Op::Lt: return a < b;
    case Op::Gt: return a > b;
    case Op::Le: return a <= b;
    case Op::Ge: return a >= b;
    case Op::Eq: return a == b;
    case Op::Ne: return a != b;
    default: return 0;
  }
}

int PluralRule::Index(uint64_t n) const {
  uint64_t v = root_ < 0 ? 0 : Eval(root_, n);
  // A formula may yield more than the header promised; the last form is used then. With two forms
  // and the formula "n", a count of 5 gives form 1.
  return v < static_cast<uint64_t>(count_) ? static_cast<int>(v) : count_ - 1;
}

}  // namespace platform
