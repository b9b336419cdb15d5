// What a cell holds or a formula yields: empty, a number, a text, a truth
// value or an error value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spreadsheet {

enum class ErrorValue { Null, Div0, Value, Ref, Name, Num, NA };

// "#DIV/0!" and back.
std::string_view ErrorText(ErrorValue e);
std::optional<ErrorValue> ErrorFromText(std::string_view text);

struct Value {
  enum class Kind { Empty, Number, Text, Bool, Error };
  Kind kind = Kind::Empty;
  double number = 0;  // the number, or 1/0 for a truth value
  std::string text;
  ErrorValue error = ErrorValue::NA;

  static Value Num(double n) { return {Kind::Number, n, {}, ErrorValue::NA}; }
  static Value Str(std::string s) { return {Kind::Text, 0, std::move(s), ErrorValue::NA}; }
  static Value Boolean(bool b) { return {Kind::Bool, b ? 1.0 : 0.0, {}, ErrorValue::NA}; }
  static Value Err(ErrorValue e) { return {Kind::Error, 0, {}, e}; }

  bool IsEmpty() const { return kind == Kind::Empty; }
  bool IsNumber() const { return kind == Kind::Number; }
  bool IsText() const { return kind == Kind::Text; }
  bool IsBool() const { return kind == Kind::Bool; }
  bool IsError() const { return kind == Kind::Error; }
  bool operator==(const Value& o) const;
};

// The shortest text that reads back as the same double (at most 17 digits),
// as the package stores numbers: 3, 0.1, 1E+20, -2.5E-7.
std::string NumberText(double n);
// A value as a caller compares it with texts: numbers in their shortest
// form (15 significant digits, as shown in General), errors by their text.
std::string ValueText(const Value& v);

}  // namespace spreadsheet
