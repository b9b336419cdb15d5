// The formula editor's context rules.
#include "kaltrin/sheet/formula_keys.h"

namespace Kaltrin {
namespace FormulaKeys {
namespace {

QString TrimTrailing(const QString& t) {
  int n = t.size();
  while (n > 0 && t[n - 1] == ' ') --n;
  return t.left(n);
}

// The empty test is needed because QString::contains("") is true, so without it a text with no
// last character would match every set.
bool OneOf(const QString& p, const QString& set) { return !p.isEmpty() && set.contains(p); }

bool IsReferenceLetter(QChar c, bool withL) { return c == 'a' || c == 'n' || (withL && c == 'L'); }

}  // namespace

QString LastChar(const QString& text) {
  const QString t = TrimTrailing(text);
  return t.isEmpty() ? QString() : t.right(1);
}

bool EndsWithReference(const QString& text) {
  const QString t = TrimTrailing(text);
  const int n = t.size();
  if (n < 2 || !t[n - 1].isDigit()) return false;
  // Two-digit references need the look three back: in "n12" the character before the last digit is
  // "1", and the "n" is found only at n - 3.
  return IsReferenceLetter(t[n - 2], true) || (n >= 3 && IsReferenceLetter(t[n - 3], true));
}

bool KeyAccepted(const QString& t, const QString& key, bool boxKind) {
  if (boxKind && (key == "√" || key == "^" || key == "π")) return false;
  const QString p = LastChar(t);
  // A digit after a complete reference is refused, so "a1" cannot be typed on into "a12"; longer
  // references do not come from digit keys.
  if (key.size() == 1 && key[0].isDigit()) return !EndsWithReference(t) && !OneOf(p, "=π)");
  if (key == ".") {
    if (t.isEmpty() || OneOf(p, ".=/*-+^√π()")) return false;
    // Only the stretch after the last point matters: "1.5+2" takes a point because "+" ended the
    // first number, while "1.52" refuses it.
    const int dot = t.lastIndexOf('.');
    if (dot < 0) return true;
    const QString after = t.mid(dot + 1);
    for (QChar c : after)
      if (!c.isDigit()) return true;
    return false;  // the number has its point already
  }
  if (key == " ") return !t.isEmpty();
  if (key == "=") return !t.isEmpty() && !OneOf(p, "/.*-+^√(") && !t.contains('=');
  if (key == "/" || key == "*" || key == "+" || key == "^") return !t.isEmpty() && !OneOf(p, "/=*-+^√(");
  // Minus is let through after "=", "/", "*" and "(", where the other operators are refused, so
  // that it can serve as a sign there. It still cannot open an empty text.
  if (key == "-") return !t.isEmpty() && !OneOf(p, "+-^");
  if (key == "√") return !OneOf(p, "π√)");
  if (key == "π") return !(OneOf(p, "=.π)") || (!p.isEmpty() && p[0].isDigit()));
  if (key == "(") return !EndsWithReference(t) && !OneOf(p, ".^π)");
  if (key == ")") return !t.isEmpty() && !OneOf(p, "/=*-+.^√(");
  return false;
}

bool ReferenceAccepted(const QString& text) {
  const QString p = LastChar(text);
  return p.isEmpty() || OneOf(p, "=/*-+^√(");
}

QString Backspace(const QString& t, bool boxKind) {
  if (boxKind && LastChar(t) == "=") {
    QString bare = t;
    bare.remove(' ');
    // With blanks removed, a bare head is "a1=" (3 characters) or "a12=" (4), and it goes as a
    // whole. A longer text such as "a1=5=" falls through to the ordinary steps.
    if ((bare.size() == 3 || bare.size() == 4) && bare.startsWith('a')) return QString();
  }
  const int n = t.size();
  if (n <= 1) return QString();
  const QChar last = t[n - 1];
  const bool digit = last.isDigit();
  // Two characters are handled apart because the next test reads t[n - 3], which would lie before
  // the start of the text.
  if (n == 2) return (last >= '1' && last <= '9' && IsReferenceLetter(t[0], true)) ? QString() : t.left(1);
  if (digit && IsReferenceLetter(t[n - 3], false)) return t.left(n - 3);
  if (digit && IsReferenceLetter(t[n - 2], true)) return t.left(n - 2);
  return t.left(n - 1);
}

}  // namespace FormulaKeys
}  // namespace Kaltrin
