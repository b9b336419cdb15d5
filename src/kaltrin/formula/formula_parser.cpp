// Reads a formula as tokens and evaluates it by precedence: "√" first, then
// "^" left to right, a sign, "*" and "/", then "+" and "-", rounding each
// result to 15 significant digits as the number texts do.
#include <cmath>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kaltrin/formula/formula.h"
#include "kaltrin/formula/number_text.h"
#include "kaltrin/formula/reference.h"

namespace Kaltrin {
namespace Formula {
namespace {

// No grammar rule accepts Bad, so a single Bad token makes the whole expression fail.
enum class Tok { Number, Box, Row, Length, Pi, Plus, Minus, Times, Divide, Power, Root, Open, Close, Bad };

// Text points into the expression, as Value::Literal does later, so the expression must outlive
// the tokens.
struct Token {
  Tok Kind;
  std::string_view Text;  // a number as written
  double Value = 0;
  int Index = 0;          // 1-based box, row or length
};

constexpr std::string_view PiText = "π", RootText = "√";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EndsOperand(Tok k) {
  return k == Tok::Number || k == Tok::Box || k == Tok::Row || k == Tok::Length || k == Tok::Pi || k == Tok::Close;
}

// Where a run of characters outside the language ends.
bool EndsRun(std::string_view s, std::size_t i) {
  // Needs i inside the text. Tokenize handles each of these characters itself before it starts a
  // run, so a run takes at least one byte and the loop moves on.
  return std::string_view(" +-*/^()=").find(s[i]) != std::string_view::npos || s.substr(i, RootText.size()) == RootText;
}

std::size_t NumberLength(std::string_view s, std::size_t i) {
  std::size_t j = i;
  bool digit = false;
  while (j < s.size() && IsDigit(s[j])) j++, digit = true;
  if (j < s.size() && s[j] == '.') {
    ++j;
    while (j < s.size() && IsDigit(s[j])) j++, digit = true;
  }
  // "5." and ".5" are numbers, a lone "." is not; "1.2.3" splits into 1.2 and .3, two operands
  // side by side, which the parser refuses.
  if (!digit) return 0;
  // An exponent only as the system writes it: "E", a sign, digits.
  if (j < s.size() && s[j] == 'E') {
    // Looks ahead with k and moves j only once a digit is found: "1E+15" is one number, its "+" no
    // operator, while "2E" ends after the 2.
    std::size_t k = j + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    if (k < s.size() && IsDigit(s[k])) {
      while (k < s.size() && IsDigit(s[k])) ++k;
      j = k;
    }
  }
  return j - i;
}

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  auto bad = [&] { out.push_back({Tok::Bad, {}}); };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == ' ') {
      ++i;
      continue;
    }
    if (IsDigit(c) || c == '.') {
      const std::size_t n = NumberLength(s, i);
      if (n == 0) {
        bad();
        ++i;
        continue;
      }
      Token t{Tok::Number, s.substr(i, n)};
      auto res = std::from_chars(t.Text.data(), t.Text.data() + n, t.Value);
      // A number outside the range of double, such as 1E+400, makes the expression fail instead of
      // entering it as infinity.
      if (res.ec != std::errc()) t.Kind = Tok::Bad;
      out.push_back(t);
      i += n;
      continue;
    }
    if (const auto ref = ReferenceAt(s, i)) {
      const Tok kind = ref->Letter == 'a' ? Tok::Box : ref->Letter == 'n' ? Tok::Row : Tok::Length;
      // Only a valid reference gets a reference kind, which keeps Index - 1 inside the arrays when
      // Primary reads them; "a31" or a bare "a" becomes Bad.
      out.push_back({ref->Valid() ? kind : Tok::Bad, s.substr(i, ref->Length), 0, ref->Number});
      i += ref->Length;
      continue;
    }
    if (s.substr(i, PiText.size()) == PiText) {
      out.push_back({Tok::Pi, s.substr(i, PiText.size())});
      i += PiText.size();
      continue;
    }
    if (s.substr(i, RootText.size()) == RootText) {
      out.push_back({Tok::Root, {}});
      i += RootText.size();
      continue;
    }
    const std::string_view ops = "+-*/^()";
    if (const auto k = ops.find(c); k != std::string_view::npos) {
      // Must keep the order of `ops`, whose position is the index here: "/" is at 3, Divide.
      static constexpr Tok kinds[] = {Tok::Plus, Tok::Minus, Tok::Times, Tok::Divide, Tok::Power, Tok::Open, Tok::Close};
      out.push_back({kinds[k], {}});
      ++i;
      continue;
    }
    if (c == '=') {
      bad();
      ++i;
      continue;
    }
    // A character outside the language belongs to the operand it stands in:
    // after an operand it ends that operand's reading; at an operand's start
    // the operand reads as 0, and as nothing when it holds no digit.
    bool digit = false;
    while (i < s.size() && !EndsRun(s, i)) digit = digit || IsDigit(s[i]), ++i;
    // "12mm*2" drops "mm" and gives 24. In "x5+2" the run "x5" stands at an operand's start and
    // holds a digit, so it reads as 0 and the sum is 2.
    if (!out.empty() && EndsOperand(out.back().Kind)) continue;
    if (digit)
      out.push_back({Tok::Number, {}, 0});  // written back as "0", never as the stray text
    else
      bad();
  }
  return out;
}

// Carries the written form along with the number: "1.50" alone comes back as "1.50", but "1.50+0"
// has been computed and gives "1.5".
struct Value {
  double V = 0;
  bool Leaf = true;         // no operation applied: the text stays as written
  std::string_view Literal; // a number's own text
  bool Negated = false;
};

// Recursive descent with one method per precedence level, from Sum down through Product, Signed,
// Power and Root to Primary, all moving the shared pos_. Two kinds of failure are kept apart:
// nullopt for bad syntax, mathError_ for a value that cannot be computed. An instance serves one
// call of Whole, since pos_ is not reset.
class Parser {
 public:
  Parser(const std::vector<Token>& tokens, const FormulaInputs* inputs, double divisor)
      : tokens_(tokens), inputs_(inputs), divisor_(divisor) {}

  std::optional<Value> Whole() {
    auto v = Sum();
    // Leftover tokens are an error: "1 2" stops after the first number with one token unread.
    if (!v || pos_ != tokens_.size()) return std::nullopt;
    return v;
  }
  bool MathError() const { return mathError_; }

 private:
  // Parentheses, roots and signs share this limit, so that a long run of "(" or "-" fails instead
  // of exhausting the stack.
  static constexpr int MaxDepth = 200;

  // The end of the tokens reads as Bad, which Take is not asked for, so pos_ cannot pass the end.
  Tok Peek() const { return pos_ < tokens_.size() ? tokens_[pos_].Kind : Tok::Bad; }
  bool Take(Tok k) {
    if (Peek() != k) return false;
    ++pos_;
    return true;
  }

  // Rounding after each operation makes 0.1+0.2 exactly the double 0.3. A result that is not
  // finite sets the flag and goes on as 0, so the rest of the syntax is still read.
  Value Computed(double v) {
    auto r = RoundSignificant(v);
    if (!r) mathError_ = true;
    return Value{r.value_or(0), false, {}, false};
  }

  // The first sign keeps a leaf as written, "-1.50"; a second makes it a computed value, so
  // "--1.50" gives "1.5".
  Value Negate(Value x) {
    if (x.Leaf && !x.Negated) {
      x.Negated = true;
      x.V = -x.V;
      return x;
    }
    return Value{-x.V, false, {}, false};
  }

  std::optional<Value> Sum() {
    auto a = Product();
    while (a) {
      const bool plus = Take(Tok::Plus);
      if (!plus && !Take(Tok::Minus)) break;
      auto b = Product();
      if (!b) return std::nullopt;
      a = Computed(plus ? a->V + b->V : a->V - b->V);
    }
    return a;
  }

  std::optional<Value> Product() {
    auto a = Signed();
    while (a) {
      const bool times = Take(Tok::Times);
      if (!times && !Take(Tok::Divide)) break;
      auto b = Signed();
      if (!b) return std::nullopt;
      // Flags the division but keeps parsing with 0. FormulaParses relies on this: it reads
      // references as 0, and "1/a1" must still count as well formed.
      if (!times && b->V == 0) mathError_ = true;
      a = Computed(times ? a->V * b->V : (b->V == 0 ? 0 : a->V / b->V));
    }
    return a;
  }

  using Rule = std::optional<Value> (Parser::*)();

  // A prefix operator's operand, with the nesting bounded.
  std::optional<Value> Deeper(Rule rule) {
    std::optional<Value> x;
    // Past the limit x stays empty and the parse fails. The count goes back down either way, so
    // "(1)+(2)" reaches the same depth twice.
    if (++depth_ <= MaxDepth) x = (this->*rule)();
    --depth_;
    return x;
  }

  // Signs in front of an operand; a sign binds below "^" (-2^2 is -4,
  // (0-2)^2 is 4) and may follow "^" (2^-1).
  std::optional<Value> SignsOver(Rule operand) {
    if (!Take(Tok::Minus)) return (this->*operand)();
    if (++depth_ > MaxDepth) return std::nullopt;
    auto x = SignsOver(operand);
    --depth_;
    if (!x) return std::nullopt;
    return Negate(*x);
  }
  std::optional<Value> Signed() { return SignsOver(&Parser::Power); }

  // The loop groups from the left: 2^3^2 is 8^2 = 64. A power without a real value, such as
  // (0-8)^0.5, comes out of std::pow as NaN and is caught by Computed.
  std::optional<Value> Power() {
    auto a = Root();
    while (a && Take(Tok::Power)) {
      auto b = SignsOver(&Parser::Root);
      if (!b) return std::nullopt;
      a = Computed(std::pow(a->V, b->V));
    }
    return a;
  }

  // Takes only the operand next to it: "√4*9" is 2*9 = 18. "√√16" nests and gives 2; "√-4" is a
  // syntax error, "√(0-4)" a math error.
  std::optional<Value> Root() {
    if (!Take(Tok::Root)) return Primary();
    auto x = Deeper(&Parser::Root);
    if (!x) return std::nullopt;
    if (x->V < 0) mathError_ = true;
    return Computed(x->V < 0 ? 0 : std::sqrt(x->V));
  }

  std::optional<Value> Primary() {
    if (pos_ >= tokens_.size()) return std::nullopt;
    const Token& t = tokens_[pos_];
    switch (t.Kind) {
      case Tok::Number:
        ++pos_;
        return Value{t.Value, true, t.Text, false};
      case Tok::Pi:
        ++pos_;
        return Value{3.14159265358979, true, {}, false};
      case Tok::Box:
      case Tok::Row:
      case Tok::Length: {
        ++pos_;
        // Without inputs only the syntax is being tested, and 0 serves for the value.
        if (!inputs_) return Value{};
        const std::string& text = t.Kind == Tok::Box   ? inputs_->BoxTexts[t.Index - 1]
                                  : t.Kind == Tok::Row ? inputs_->RowTexts[t.Index - 1]
                                                       : inputs_->LengthTexts[t.Index - 1];
        const double v = ReadNumber(text) / (t.Kind == Tok::Box ? divisor_ : 1);
        auto r = RoundSignificant(v);
        if (!r) mathError_ = true;
        return Value{r.value_or(0), true, {}, false};
      }
      case Tok::Open: {
        ++pos_;
        auto inner = Deeper(&Parser::Sum);
        if (!inner || !Take(Tok::Close)) return std::nullopt;
        // Passed on unchanged, so "(1.50)" is still a leaf and keeps its text.
        return inner;
      }
      default:
        return std::nullopt;
    }
  }

  const std::vector<Token>& tokens_;
  const FormulaInputs* inputs_;
  double divisor_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  bool mathError_ = false;
};

}  // namespace

// Whole has to run before MathError is asked. A lone reference has no literal and goes through
// NumberText, so a row text "1.50" comes back as "1.5".
std::string EvaluateFormula(std::string_view expression, const FormulaInputs& inputs, double boxDivisor) {
  const std::vector<Token> tokens = Tokenize(expression);
  Parser p(tokens, &inputs, boxDivisor == 0 ? 1 : boxDivisor);
  const auto v = p.Whole();
  if (!v || p.MathError()) return std::string();
  if (v->Leaf && !v->Literal.empty()) return (v->Negated ? "-" : "") + std::string(v->Literal);
  return NumberText(v->V);
}

// Leaves MathError aside on purpose: with references read as 0 it says nothing about the real
// values.
bool FormulaParses(std::string_view expression) {
  const std::vector<Token> tokens = Tokenize(expression);
  return Parser(tokens, nullptr, 1).Whole().has_value();
}

// Compares tokens, not text, so box 1 is not found in "a12".
bool FormulaNamesBox(std::string_view expression, int box) {
  for (const Token& t : Tokenize(expression))
    if (t.Kind == Tok::Box && t.Index == box) return true;
  return false;
}

}  // namespace Formula
}  // namespace Kaltrin
