// Parser and evaluator of A1 formulas.
#include "spreadsheet/formula_eval.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "spreadsheet/formula_tokens.h"
#include "spreadsheet/typed_input.h"

namespace spreadsheet {

namespace {

// Parentheses, functions and signs nest no deeper than this: far above
// what spreadsheet programs let a user write, well inside the stack.
constexpr int kMaxNesting = 128;

// Computes A1 formulas in two stages: Parser turns the tokens into a tree of Node objects, and
// Evaluator walks that tree for one formula cell, reading other cells through EvalContext. A range
// stays an unread area until a step needs its cells, and spreadsheet errors travel as ordinary
// values rather than exceptions. ParsedFormula keeps tokens and tree together so that one parse
// can serve many cells, while EvaluateArrayFormula runs the same evaluator with arrays_ on. Ref
// nodes point into the token list, so the tokens must outlive the tree.
struct Node {
  // Unknown: a defined name, which the evaluator does not compute.
  enum class Kind { Constant, Ref, Func, Unary, Binary, Percent, Missing, Unknown };
  Kind kind = Kind::Constant;
  Value constant;
  const Token* ref = nullptr;
  std::string name;               // function name (upper case) or unary operator
  std::vector<std::string> ops;   // Binary: the operators between its args, left to right
  // A Binary node has one more arg than ops: ops[i - 1] stands between args[i - 1] and args[i].
  std::vector<std::unique_ptr<Node>> args;
};
using NodePtr = std::unique_ptr<Node>;

// Recursive descent, one method per precedence level from Comparison (loosest) down to Primary. A
// null node means a syntax error or too much nesting, and each caller passes it up unchanged. A
// sign binds tighter than ^, so -2^2 is (-2)^2 = 4. The position is not reset, so one Parser
// serves one Parse call.
class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) {
    // Spaces are dropped here, so the grammar below never meets them; t_ holds pointers, and the
    // vector must stay put while the parser lives.
    for (const Token& t : tokens)
      if (t.kind != Token::Kind::Space) t_.push_back(&t);
  }
  NodePtr Parse() {
    NodePtr n = Comparison();
    // Tokens left over, as in "1 2", mean that the text was more than one expression.
    if (!n || p_ != t_.size()) return nullptr;
    return n;
  }
  bool TooDeep() const { return tooDeep_; }

 private:
  bool IsOp(std::string_view op) const {
    return p_ < t_.size() && t_[p_]->kind == Token::Kind::Op && t_[p_]->text == op;
  }
  bool Is(Token::Kind k) const { return p_ < t_.size() && t_[p_]->kind == k; }

  // Left-associative operators of one precedence level over the next, as
  // one node however long the chain, so that "A1+A2+...+A2000" nests once.
  NodePtr Chain(NodePtr (Parser::*next)(), std::initializer_list<std::string_view> ops) {
    NodePtr first = (this->*next)();
    if (!first) return nullptr;
    NodePtr chain;
    while (true) {
      bool matched = false;
      for (std::string_view op : ops) matched = matched || IsOp(op);
      if (!matched) break;
      // For 1-2-3 the node ends up with args 1, 2, 3 and two minus signs, which the evaluator
      // folds from the left to -4.
      std::string op = t_[p_++]->text;
      NodePtr r = (this->*next)();
      if (!r) return nullptr;
      if (!chain) {
        chain = std::make_unique<Node>();
        chain->kind = Node::Kind::Binary;
        chain->args.push_back(std::move(first));
      }
      chain->ops.push_back(std::move(op));
      chain->args.push_back(std::move(r));
    }
    return chain ? std::move(chain) : std::move(first);
  }
  // One level deeper; false past the nesting limit.
  bool Enter() {
    // Counts up even when it refuses, so the caller must create its Leave first: the destructor
    // then takes back exactly one level on every way out.
    if (++nest_ <= kMaxNesting) return true;
    tooDeep_ = true;
    return false;
  }
  struct Leave {
    int& nest;
    ~Leave() { --nest; }
  };
  NodePtr Comparison() { return Chain(&Parser::Concat, {"=", "<>", "<", ">", "<=", ">="}); }
  NodePtr Concat() { return Chain(&Parser::Additive, {"&"}); }
  NodePtr Additive() { return Chain(&Parser::Multiplicative, {"+", "-"}); }
  NodePtr Multiplicative() { return Chain(&Parser::Power, {"*", "/"}); }
  NodePtr Power() { return Chain(&Parser::Unary, {"^"}); }
  NodePtr Unary() {
    if (IsOp("-") || IsOp("+")) {
      Leave leave{nest_};
      if (!Enter()) return nullptr;
      std::string op = t_[p_++]->text;
      NodePtr operand = Unary();
      if (!operand) return nullptr;
      auto n = std::make_unique<Node>();
      n->kind = Node::Kind::Unary;
      n->name = op;
      n->args.push_back(std::move(operand));
      return n;
    }
    NodePtr n = Range();
    // Percent signs follow the operand and may repeat: 50%% is 0.005. The loop does not recurse,
    // but it nests nodes that Eval later recurses through, hence a limit of its own.
    for (int percents = 1; n && IsOp("%"); ++percents) {
      if (percents > kMaxNesting) {
        tooDeep_ = true;
        return nullptr;
      }
      ++p_;
      auto pct = std::make_unique<Node>();
      pct->kind = Node::Kind::Percent;
      pct->args.push_back(std::move(n));
      n = std::move(pct);
    }
    return n;
  }
  // The colon binds tighter than signs and percent, and its sides may be any Primary, such as a
  // reference in parentheses; whether they are ranges is checked in BinaryOp.
  NodePtr Range() { return Chain(&Parser::Primary, {":"}); }
  // Takes one operand and moves past it. A token that cannot start an operand, such as * or a
  // closing bracket, gives null.
  NodePtr Primary() {
    if (p_ >= t_.size()) return nullptr;
    const Token& t = *t_[p_];
    auto n = std::make_unique<Node>();
    switch (t.kind) {
      case Token::Kind::Number:
        n->constant = Value::Num(std::strtod(t.text.c_str(), nullptr));
        ++p_;
        return n;
      case Token::Kind::String: {
        std::string s;
        // Skips the outer quotes and keeps one of each doubled pair: "a""b" in the formula becomes
        // a"b.
        for (size_t i = 1; i + 1 < t.text.size(); ++i) {
          s += t.text[i];
          if (t.text[i] == '"') ++i;
        }
        n->constant = Value::Str(std::move(s));
        ++p_;
        return n;
      }
      case Token::Kind::Bool:
        n->constant = Value::Boolean(t.text.size() == 4);
        ++p_;
        return n;
      case Token::Kind::Error: {
        std::string upper;
        for (char ch : t.text) upper += char(std::toupper(static_cast<unsigned char>(ch)));
        n->constant = Value::Err(ErrorFromText(upper).value_or(ErrorValue::Name));
        ++p_;
        return n;
      }
      case Token::Kind::Ref:
        n->kind = Node::Kind::Ref;
        n->ref = &t;
        ++p_;
        return n;
      case Token::Kind::Name:
        // A defined name parses, so the formula as a whole stays valid; evaluating it gives #NAME?
        // and clears understood_.
        n->kind = Node::Kind::Unknown;
        n->constant = Value::Err(ErrorValue::Name);
        ++p_;
        return n;
      case Token::Kind::Open: {
        Leave leave{nest_};
        if (!Enter()) return nullptr;
        ++p_;
        NodePtr inner = Comparison();
        if (!inner || !Is(Token::Kind::Close)) return nullptr;
        ++p_;
        return inner;
      }
      case Token::Kind::Function: {
        Leave leave{nest_};
        if (!Enter()) return nullptr;
        n->kind = Node::Kind::Func;
        for (char ch : t.text) n->name += char(std::toupper(static_cast<unsigned char>(ch)));
        ++p_;
        if (!Is(Token::Kind::Open)) return nullptr;
        ++p_;
        // An empty list means no arguments. Once there is a comma, every gap counts: F(,) has two
        // Missing arguments, and IF(A1,,2) has three arguments with the second Missing.
        if (Is(Token::Kind::Close)) {
          ++p_;
          return n;
        }
        while (true) {
          if (Is(Token::Kind::Comma) || Is(Token::Kind::Close)) {
            auto missing = std::make_unique<Node>();
            missing->kind = Node::Kind::Missing;
            n->args.push_back(std::move(missing));
          } else {
            NodePtr arg = Comparison();
            if (!arg) return nullptr;
            n->args.push_back(std::move(arg));
          }
          if (Is(Token::Kind::Comma)) {
            ++p_;
            continue;
          }
          if (Is(Token::Kind::Close)) {
            ++p_;
            return n;
          }
          return nullptr;
        }
      }
      default: return nullptr;
    }
  }

  std::vector<const Token*> t_;
  size_t p_ = 0;
  int nest_ = 0;
  bool tooDeep_ = false;
};

// A result on the way: a value, an area of a sheet, or (in an array
// formula) an array of values.
struct Result {
  Value value;
  // When set, sheet and area name the cells and value is not filled in.
  bool isRange = false;
  int sheet = 0;
  Area area;
  // When set, value repeats the top-left element for places that want one value. Shared, so
  // copying a Result does not copy the elements.
  std::shared_ptr<const ValueArray> array;
};

// An array formula takes no more cells of a range than this into an array.
constexpr long kMaxArrayCells = 1 << 16;

Result Of(Value v) {
  Result r;
  r.value = std::move(v);
  return r;
}
Result Error(ErrorValue e) { return Of(Value::Err(e)); }

// Evaluates for the cell at sheet, row and col, which settle references without a sheet name and
// implicit intersection. One instance serves one evaluation, since understood_ stays false once
// cleared.
class Evaluator {
 public:
  Evaluator(EvalContext& c, int sheet, int row, int col) : c_(c), sheet_(sheet), row_(row), col_(col) {}

  Value Scalar(const Node& n) { return Deref(Eval(n)); }

  Result Eval(const Node& n) {
    switch (n.kind) {
      case Node::Kind::Constant: return Of(n.constant);
      case Node::Kind::Missing: return Of(Value{});
      case Node::Kind::Ref: return Reference(*n.ref);
      case Node::Kind::Unary: {
        if (arrays_) return Each(Arr(*n.args[0]), [&](const Value& v) {
          const Value num = ToNumber(v);
          return num.IsError() ? num : Value::Num(n.name == "-" ? -num.number : num.number);
        });
        Value v = Scalar(*n.args[0]);
        auto num = ToNumber(v);
        if (num.IsError()) return Of(num);
        return Of(Value::Num(n.name == "-" ? -num.number : num.number));
      }
      case Node::Kind::Percent: {
        if (arrays_) return Each(Arr(*n.args[0]), [](const Value& v) {
          const Value num = ToNumber(v);
          return num.IsError() ? num : Value::Num(num.number / 100);
        });
        auto num = ToNumber(Scalar(*n.args[0]));
        if (num.IsError()) return Of(num);
        return Of(Value::Num(num.number / 100));
      }
      case Node::Kind::Binary: return BinaryOp(n);
      case Node::Kind::Func: return Function(n);
      case Node::Kind::Unknown: understood_ = false; return Of(n.constant);
    }
    return Error(ErrorValue::Value);
  }

  // Array formulas: operators and functions work element by element.
  bool arrays_ = false;

  // A result as an array: a range's cells, a single value as 1 by 1.
  ValueArray Arr(const Node& n) {
    Result r = Eval(n);
    if (r.array) return *r.array;
    ValueArray a;
    if (!r.isRange) {
      a.values.push_back(r.value);
      return a;
    }
    const long rows = long(r.area.row2) - r.area.row1 + 1, cols = long(r.area.col2) - r.area.col1 + 1;
    // 256 by 256 cells is 65536 and still fits; anything larger gives a single #VALUE! instead of
    // a huge read.
    if (rows * cols > kMaxArrayCells) {
      a.values.push_back(Value::Err(ErrorValue::Value));
      return a;
    }
    a.rows = int(rows), a.cols = int(cols);
    for (int row = r.area.row1; row <= r.area.row2; ++row)
      for (int col = r.area.col1; col <= r.area.col2; ++col) a.values.push_back(c_.CellValue(r.sheet, row, col));
    return a;
  }

  template <class F>
  static Result Each(const ValueArray& a, F f) {
    auto out = std::make_shared<ValueArray>();
    out->rows = a.rows, out->cols = a.cols;
    for (const Value& v : a.values) out->values.push_back(f(v));
    return Array(std::move(out));
  }
  // Two arrays element by element, a single row or column spread over the other's size.
  template <class F>
  static Result Pair(const ValueArray& l, const ValueArray& r, F f) {
    auto out = std::make_shared<ValueArray>();
    out->rows = std::max(l.rows, r.rows), out->cols = std::max(l.cols, r.cols);
    for (int i = 0; i < out->rows; ++i)
      for (int j = 0; j < out->cols; ++j) out->values.push_back(f(l.At(i, j), r.At(i, j)));
    return Array(std::move(out));
  }
  static Result Array(std::shared_ptr<ValueArray> a) {
    Result r;
    // Read before the move below, which empties a.
    r.value = a->At(0, 0);
    r.array = std::move(a);
    return r;
  }

 private:
  Result Reference(const Token& t) {
    if (t.refError) return Error(ErrorValue::Ref);
    int sheet = sheet_;
    if (t.hasSheet) {
      sheet = c_.SheetIndex(t.sheet);
      if (sheet < 0) return Error(ErrorValue::Ref);
    }
    Result r;
    r.isRange = true;
    r.sheet = sheet;
    // A row of 0 means the reference names columns only, as in A:A, and takes the whole height; a
    // column of 0 likewise takes the whole width. Min and max put corners given in reverse, such
    // as B3:A1, in order.
    r.area.row1 = t.a.row ? std::min(t.a.row, t.b.row) : 1;
    r.area.row2 = t.a.row ? std::max(t.a.row, t.b.row) : MaxRows;
    r.area.col1 = t.a.col ? std::min(t.a.col, t.b.col) : 1;
    r.area.col2 = t.a.col ? std::max(t.a.col, t.b.col) : MaxColumns;
    return r;
  }

  // A range in a place that wants one value: its only cell, or the cell of
  // the formula's own row or column (implicit intersection).
  Value Deref(const Result& r) {
    if (!r.isRange) return r.value;
    const Area& a = r.area;
    if (a.row1 == a.row2 && a.col1 == a.col2) return c_.CellValue(r.sheet, a.row1, a.col1);
    // With A1:A10 a formula in row 5 gets A5; one in row 12 lies outside and gets #VALUE!.
    if (a.col1 == a.col2 && row_ >= a.row1 && row_ <= a.row2) return c_.CellValue(r.sheet, row_, a.col1);
    if (a.row1 == a.row2 && col_ >= a.col1 && col_ <= a.col2) return c_.CellValue(r.sheet, a.row1, col_);
    return Value::Err(ErrorValue::Value);
  }

  // Empty counts as 0, and text counts only when ReadWholeNumber takes it. Errors come back as
  // they are, so one IsError test after the call covers both a bad operand and a failed
  // conversion.
  static Value ToNumber(const Value& v) {
    switch (v.kind) {
      case Value::Kind::Empty: return Value::Num(0);
      case Value::Kind::Number: return v;
      case Value::Kind::Bool: return Value::Num(v.number);
      case Value::Kind::Error: return v;
      case Value::Kind::Text:
        if (auto n = ReadWholeNumber(v.text)) return Value::Num(*n);
        return Value::Err(ErrorValue::Value);
    }
    return Value::Err(ErrorValue::Value);
  }

  // Spreadsheet order: numbers < texts < truth values; empty takes the
  // other side's kind; texts compare without regard to case.
  static int Compare(const Value& l, const Value& r) {
    auto rank = [](const Value& v) { return v.IsNumber() ? 0 : v.IsText() ? 1 : 2; };
    Value a = l, b = r;
    if (a.IsEmpty() && b.IsEmpty()) return 0;
    // Empty becomes the other side's zero, so an empty cell equals 0, empty text and FALSE alike.
    if (a.IsEmpty()) a = b.IsText() ? Value::Str("") : b.IsBool() ? Value::Boolean(false) : Value::Num(0);
    if (b.IsEmpty()) b = a.IsText() ? Value::Str("") : a.IsBool() ? Value::Boolean(false) : Value::Num(0);
    if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
    if (a.IsText()) {
      const std::string fa = FoldName(a.text), fb = FoldName(b.text);
      return fa < fb ? -1 : fa > fb ? 1 : 0;
    }
    // Fifteen digits hide binary noise: 0.1+0.2 is 0.30000000000000004 but compares equal to 0.3.
    const double x = Round15(a.number), y = Round15(b.number);
    return x < y ? -1 : x > y ? 1 : 0;
  }

  Result BinaryOp(const Node& n) {
    // Handled before the array and scalar paths because the operands must stay references, not be
    // read as values.
    if (n.ops.front() == ":") {
      Result u = Eval(*n.args[0]);
      // Starts at 0 so that the first operand passes the same checks. The result is the smallest
      // rectangle round the operands: (B2):(A5) gives A2:B5.
      for (size_t i = 0; i < n.args.size(); ++i) {
        Result r = i == 0 ? u : Eval(*n.args[i]);
        if (!r.isRange) return r.value.IsError() ? r : Error(ErrorValue::Value);
        if (r.sheet != u.sheet) return Error(ErrorValue::Value);
        u.area.row1 = std::min(u.area.row1, r.area.row1);
        u.area.col1 = std::min(u.area.col1, r.area.col1);
        u.area.row2 = std::max(u.area.row2, r.area.row2);
        u.area.col2 = std::max(u.area.col2, r.area.col2);
      }
      return u;
    }
    if (arrays_) {
      Result acc = Array(std::make_shared<ValueArray>(Arr(*n.args[0])));
      for (size_t i = 1; i < n.args.size(); ++i)
        acc = Pair(*acc.array, Arr(*n.args[i]), [&](const Value& l, const Value& r) { return Apply(n.ops[i - 1], l, r); });
      return acc;
    }
    Value acc = Scalar(*n.args[0]);
    for (size_t i = 1; i < n.args.size(); ++i) acc = Apply(n.ops[i - 1], acc, Scalar(*n.args[i]));
    return Of(std::move(acc));
  }

  // The left error wins over the right one. Text joining and comparison come before ToNumber
  // because they take texts as they are; arithmetic converts, so unreadable text gives #VALUE!.
  static Value Apply(const std::string& op, const Value& l, const Value& r) {
    if (l.IsError()) return l;
    if (r.IsError()) return r;
    if (op == "&") return Value::Str(ValueText(l) + ValueText(r));
    if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
      const int c = Compare(l, r);
      const bool b = op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0 : op == ">" ? c > 0 : op == "<=" ? c <= 0 : c >= 0;
      return Value::Boolean(b);
    }
    const Value a = ToNumber(l), b = ToNumber(r);
    if (a.IsError()) return a;
    if (b.IsError()) return b;
    double x = 0;
    if (op == "+") x = a.number + b.number;
    else if (op == "-") x = a.number - b.number;
    else if (op == "*") x = a.number * b.number;
    else if (op == "/") {
      if (b.number == 0) return Value::Err(ErrorValue::Div0);
      x = a.number / b.number;
    } else if (op == "^") {
      if (a.number == 0 && b.number == 0) return Value::Err(ErrorValue::Num);
      x = std::pow(a.number, b.number);
    }
    // Catches overflow, as in 1e200*1e200, and results that are no number, as in (-8)^0.5.
    return std::isfinite(x) ? Value::Num(x) : Value::Err(ErrorValue::Num);
  }

  // The numbers of a list of arguments, the way the statistics functions
  // take them: referenced cells give their numbers only (texts and truth
  // values are passed over unless textsAsZero), direct arguments are
  // converted, and the first error ends the list.
  struct Numbers {
    std::vector<double> list;
    std::optional<Value> error;
  };
  // Array elements, cells of a range and single values each take their own way below. With
  // skipErrors, errors and unreadable direct texts are passed over, so COUNT("a",1) is 1.
  Numbers Collect(const Node& fn, bool textsAsZero, bool skipErrors) {
    Numbers out;
    for (const auto& arg : fn.args) {
      if (out.error) break;
      Result r = Eval(*arg);
      if (r.array) {
        for (const Value& v : r.array->values) {
          if (v.IsNumber()) out.list.push_back(v.number);
          else if (v.IsError() && !skipErrors) out.error = v;
          else if (textsAsZero && !v.IsEmpty() && !v.IsError()) out.list.push_back(v.IsBool() ? v.number : 0);
          if (out.error) break;
        }
        continue;
      }
      if (r.isRange) {
        c_.ForEachCell(r.sheet, r.area, [&](const Value& v) {
          // The callback has no way to stop the walk, so it ignores the cells after the first
          // error.
          if (out.error) return;
          if (v.IsNumber()) out.list.push_back(v.number);
          else if (v.IsError()) {
            if (!skipErrors) out.error = v;
          } else if (textsAsZero) out.list.push_back(v.IsBool() ? v.number : 0);
        });
        continue;
      }
      const Value& v = r.value;
      if (v.IsEmpty()) {
        // A blank argument counts as 0, so COUNT(1,) is 2; another empty value adds nothing.
        if (arg->kind == Node::Kind::Missing) out.list.push_back(0);
        continue;
      }
      const Value num = ToNumber(v);
      if (num.IsError()) {
        if (!skipErrors) out.error = num;
        continue;
      }
      out.list.push_back(num.number);
    }
    return out;
  }

  // Sets error only when the value is an error or a text other than true and false, in any case of
  // letters; the caller passes in a non-error and tests it afterwards.
  static bool Truth(const Value& v, Value& error) {
    switch (v.kind) {
      case Value::Kind::Empty: return false;
      case Value::Kind::Number:
      case Value::Kind::Bool: return v.number != 0;
      case Value::Kind::Text: {
        const std::string f = FoldName(v.text);
        if (f == "true") return true;
        if (f != "false") error = Value::Err(ErrorValue::Value);
        return false;
      }
      case Value::Kind::Error: error = v; return false;
    }
    return false;
  }

  // The element-wise functions over arrays: each element computed as the
  // function computes one value, from 1-by-1 arguments.
  Result ArrayFunction(const Node& n) {
    std::vector<ValueArray> args;
    for (const auto& arg : n.args) args.push_back(arg->kind == Node::Kind::Missing ? ValueArray{} : Arr(*arg));
    auto out = std::make_shared<ValueArray>();
    for (const auto& a : args) out->rows = std::max(out->rows, a.rows), out->cols = std::max(out->cols, a.cols);
    for (int i = 0; i < out->rows; ++i)
      for (int j = 0; j < out->cols; ++j) {
        Node one;
        one.kind = Node::Kind::Func;
        one.name = n.name;
        for (size_t k = 0; k < args.size(); ++k) {
          auto c = std::make_unique<Node>();
          // Missing is kept as a kind, so IF(A1:A3,,1) still gives 0 for its blank branch.
          c->kind = n.args[k]->kind == Node::Kind::Missing ? Node::Kind::Missing : Node::Kind::Constant;
          if (!args[k].values.empty()) c->constant = args[k].At(i, j);
          one.args.push_back(std::move(c));
        }
        // Off for the call, or Function would send the same name straight back here without end;
        // on again before the next element.
        arrays_ = false;
        out->values.push_back(Deref(Function(one)));
        arrays_ = true;
      }
    return Array(std::move(out));
  }

  // COUNTIF and SUMIF: the criterion of argument 1 over the range of argument
  // 0; SUMIF adds the numbers at the same places of its third range.
  Result CountOrSumIf(const Node& n, bool sum) {
    if (n.args.size() != (sum ? 3u : 2u)) return Error(ErrorValue::Value);
    Result range = Eval(*n.args[0]);
    if (!range.isRange) return range.value.IsError() ? range : Error(ErrorValue::Value);
    Result added;
    if (sum) {
      added = Eval(*n.args[2]);
      if (!added.isRange) return added.value.IsError() ? added : Error(ErrorValue::Value);
    }
    Value crit = Scalar(*n.args[1]);
    if (crit.IsError()) return Of(crit);
    // A text criterion may carry a comparison: ">5", "<>0", "=abc".
    std::string op = "=";
    Value target = crit;
    if (crit.IsText()) {
      std::string t = crit.text;
      // Two-character operators come first; otherwise "<=5" would be read as < with the text "=5".
      for (const char* o : {"<=", ">=", "<>", "<", ">", "="}) {
        if (t.rfind(o, 0) == 0) {
          op = o;
          t = t.substr(std::string_view(o).size());
          break;
        }
      }
      if (auto num = ReadWholeNumber(t)) target = Value::Num(*num);
      else target = Value::Str(t);
    }
    const bool numeric = target.IsNumber();
    const double want = numeric ? Round15(target.number) : 0;
    const std::string wantText = target.IsText() ? FoldName(target.text) : std::string();
    auto hit = [&](const Value& v) {
      int c = 0;
      if (numeric) {
        // An equality criterion also takes numbers stored as text ("2" for 2).
        std::optional<double> asText;
        if (v.IsText() && op == "=") asText = ReadWholeNumber(v.text);
        // A cell of another kind than the criterion meets only <>: with ">5" the text "7" does not
        // count, with "=7" it does.
        if (!v.IsNumber() && !asText) return op == "<>";
        const double got = Round15(asText ? *asText : v.number);
        c = got < want ? -1 : got > want ? 1 : 0;
      } else {
        if (!v.IsText()) return op == "<>";
        const std::string f = FoldName(v.text);
        c = f < wantText ? -1 : f > wantText ? 1 : 0;
      }
      return op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0 : op == ">" ? c > 0 : op == "<=" ? c <= 0 : c >= 0;
    };
    double total = 0;
    if (!sum) {
      c_.ForEachCell(range.sheet, range.area, [&](const Value& v) { total += hit(v) ? 1 : 0; });
      return Of(Value::Num(total));
    }
    // The sum range takes the criterion range's shape from its own corner, as Excel does.
    const Area& a = range.area;
    for (int r = a.row1; r <= a.row2; ++r)
      for (int col = a.col1; col <= a.col2; ++col) {
        if (!hit(c_.CellValue(range.sheet, r, col))) continue;
        // For the range A2:A5 and a sum range starting at C1, a hit in A4 adds C3: 1 + (4 - 2) =
        // 3.
        const int sr = added.area.row1 + (r - a.row1), sc = added.area.col1 + (col - a.col1);
        if (sr > MaxRows || sc > MaxColumns) continue;
        const Value v = c_.CellValue(added.sheet, sr, sc);
        // Reached for hits only, so an error beside a cell that fails the criterion does no harm.
        if (v.IsError()) return Of(v);
        if (v.IsNumber()) total += v.number;
      }
    return Of(Value::Num(total));
  }

  Result Function(const Node& n) {
    const std::string& f = n.name;
    const size_t argc = n.args.size();
    // These want single values, so arrays go element by element; SUM and its like take whole
    // arrays through Collect.
    if (arrays_ && (f == "IF" || f == "ISERROR" || f == "SQRT" || f == "ABS" || f == "ROUND")) return ArrayFunction(n);
    if (f == "IF") {
      if (argc < 2 || argc > 3) return Error(ErrorValue::Value);
      Value error;
      // Only the chosen branch is evaluated, so an error or an unknown function in the other
      // leaves the result and understood_ alone.
      const bool cond = Truth(Scalar(*n.args[0]), error);
      if (error.IsError()) return Of(error);
      if (cond) {
        Value v = Scalar(*n.args[1]);
        return Of(n.args[1]->kind == Node::Kind::Missing ? Value::Num(0) : v);
      }
      // A third argument left out gives FALSE, while one left blank, as in IF(A1,1,), gives 0.
      if (argc < 3) return Of(Value::Boolean(false));
      Value v = Scalar(*n.args[2]);
      return Of(n.args[2]->kind == Node::Kind::Missing ? Value::Num(0) : v);
    }
    if (f == "NA") return argc == 0 ? Error(ErrorValue::NA) : Error(ErrorValue::Value);
    if (f == "ISERROR") {
      if (argc != 1) return Error(ErrorValue::Value);
      return Of(Value::Boolean(Scalar(*n.args[0]).IsError()));
    }
    if (f == "SQRT" || f == "ABS") {
      if (argc != 1) return Error(ErrorValue::Value);
      Value v = ToNumber(Scalar(*n.args[0]));
      if (v.IsError()) return Of(v);
      if (f == "ABS") return Of(Value::Num(std::fabs(v.number)));
      if (v.number < 0) return Error(ErrorValue::Num);
      return Of(Value::Num(std::sqrt(v.number)));
    }
    if (f == "ROUND") {
      if (argc != 2) return Error(ErrorValue::Value);
      Value x = ToNumber(Scalar(*n.args[0])), d = ToNumber(Scalar(*n.args[1]));
      if (x.IsError()) return Of(x);
      if (d.IsError()) return Of(d);
      // Digits are cut, not rounded, to a whole number; negative ones round left of the point:
      // ROUND(1234,-2) has scale 0.01 and gives 1200.
      const double scale = std::pow(10.0, std::trunc(d.number));
      // 1.005*100 comes out a little under 100.5; Round15 restores 100.5 so that ROUND(1.005,2) is
      // 1.01. std::round takes halves away from zero.
      const double y = std::round(Round15(x.number * scale)) / scale;
      return Of(Value::Num(y));
    }
    if (f == "COUNTIF" || f == "SUMIF") return CountOrSumIf(n, f == "SUMIF");
    if (f == "COUNT") {
      Numbers nums = Collect(n, false, true);
      return Of(Value::Num(double(nums.list.size())));
    }
    if (f == "SUM" || f == "AVERAGE" || f == "MAX" || f == "MIN" || f == "MODE" || f == "STDEVA") {
      if (argc == 0) return Error(ErrorValue::Value);
      Numbers nums = Collect(n, f == "STDEVA", false);
      if (nums.error) return Of(*nums.error);
      const auto& v = nums.list;
      double sum = 0;
      for (double x : v) sum += x;
      if (f == "SUM") return Of(Value::Num(sum));
      if (f == "AVERAGE") return v.empty() ? Error(ErrorValue::Div0) : Of(Value::Num(sum / double(v.size())));
      if (f == "MAX" || f == "MIN") {
        if (v.empty()) return Of(Value::Num(0));
        double m = v.front();
        for (double x : v) m = f == "MAX" ? std::max(m, x) : std::min(m, x);
        return Of(Value::Num(m));
      }
      if (f == "MODE") {
        // The most frequent number; among equals the one that comes first.
        std::map<double, int> counts;
        for (double x : v) ++counts[x];
        // Starts at 1 so that a number must occur twice: 1, 2, 3 gives #N/A. The strict test keeps
        // the first among equals: 3, 1, 1, 3 gives 3.
        int best = 1;
        std::optional<double> mode;
        for (double x : v)
          if (counts[x] > best) {
            best = counts[x];
            mode = x;
          }
        return mode ? Of(Value::Num(*mode)) : Error(ErrorValue::NA);
      }
      // The sample deviation divides by one less than the count, so two numbers are needed: 2, 4,
      // 6 has mean 4, squares adding to 8, and sqrt(8 / 2) = 2.
      if (v.size() < 2) return Error(ErrorValue::Div0);
      const double mean = sum / double(v.size());
      double ss = 0;
      for (double x : v) ss += (x - mean) * (x - mean);
      return Of(Value::Num(std::sqrt(ss / double(v.size() - 1))));
    }
    // Marks the formula as not computed here, so a caller can tell this #NAME? from one the
    // formula itself produced.
    understood_ = false;
    return Error(ErrorValue::Name);
  }

 public:
  // False once the formula used a function or name the evaluator does not compute.
  bool understood_ = true;

 private:
  EvalContext& c_;
  int sheet_, row_, col_;
};

}  // namespace

// Rounds to 15 significant digits by writing the number out and reading it back. Zero, infinities
// and NaN come back unchanged.
double Round15(double x) {
  if (x == 0 || !std::isfinite(x)) return x;
  // Whole numbers of up to 15 digits are their own rounding; criteria
  // and comparisons meet them on every cell they look at.
  if (std::fabs(x) < 1e15 && x == std::trunc(x)) return x;
  char buf[40];
  // One byte is held back for the terminator that the strtod fallback below needs.
  const auto end = std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::general, 15).ptr;
  double y = 0;
  if (std::from_chars(buf, end, y).ec == std::errc{}) return y;
  *end = 0;
  return std::strtod(buf, nullptr);
}

bool FormulaParses(std::string_view formula) { return ParsedFormula(formula).Parses(); }

struct ParsedFormula::Tree {
  NodePtr root;
  bool tooDeep = false;
};

// Text that cannot be tokenized leaves tree_ null; a failed parse leaves a tree without root. The
// tree points into tokens_, so both must live and stay together.
ParsedFormula::ParsedFormula(std::string_view formula) : tokens_(Tokenize(formula)) {
  if (!tokens_) return;
  Parser parser(*tokens_);
  auto tree = std::make_unique<Tree>();
  tree->root = parser.Parse();
  tree->tooDeep = parser.TooDeep();
  tree_ = std::move(tree);
}

ParsedFormula::~ParsedFormula() = default;

bool ParsedFormula::Parses() const { return tree_ && tree_->root; }

// Walks the stored tree with a fresh Evaluator, so the same formula can be asked for many cells.
// The understood pointer is optional and reads false whenever the formula did not parse.
Value ParsedFormula::Evaluate(int sheet, int row, int col, EvalContext& context, bool* understood) const {
  if (understood) *understood = false;
  if (!tree_) return Value::Err(ErrorValue::Name);
  // Too much nesting gives #VALUE!, a syntax error #NAME?.
  if (!tree_->root) return Value::Err(tree_->tooDeep ? ErrorValue::Value : ErrorValue::Name);
  Evaluator e(context, sheet, row, col);
  Value v = e.Scalar(*tree_->root);
  if (understood) *understood = e.understood_;
  // An empty referenced cell shows as 0 in a formula cell.
  if (v.IsEmpty()) return Value::Num(0);
  return v;
}

Value EvaluateFormula(std::string_view formula, int sheet, int row, int col, EvalContext& context, bool* understood) {
  return ParsedFormula(formula).Evaluate(sheet, row, col, context, understood);
}

ValueArray EvaluateArrayFormula(std::string_view formula, int sheet, int row, int col, EvalContext& context,
                                bool* understood) {
  if (understood) *understood = false;
  ValueArray out;
  const auto tokens = Tokenize(formula);
  // Gives the parser an empty list to refer to when tokenizing failed, so TooDeep can still be
  // asked.
  static const std::vector<Token> kNone;
  Parser parser(tokens ? *tokens : kNone);
  NodePtr root = tokens ? parser.Parse() : nullptr;
  if (!root) {
    out.values.push_back(Value::Err(parser.TooDeep() ? ErrorValue::Value : ErrorValue::Name));
    return out;
  }
  Evaluator e(context, sheet, row, col);
  // Must be set before Arr, so that operators and element-wise functions build arrays instead of
  // reducing ranges to one cell.
  e.arrays_ = true;
  out = e.Arr(*root);
  if (understood) *understood = e.understood_;
  // An empty referenced cell shows as 0 in a formula cell.
  for (Value& v : out.values)
    if (v.IsEmpty()) v = Value::Num(0);
  return out;
}

}  // namespace spreadsheet
