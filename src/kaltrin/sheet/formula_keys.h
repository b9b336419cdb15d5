// The formula editor's context rules: which keypad key, reference or box
// button may follow the text so far, and how "BS" takes back a reference.
#pragma once

#include <QString>

namespace Kaltrin {
namespace FormulaKeys {

// The last character once trailing blanks are gone; empty for none.
QString LastChar(const QString& text);
// The text ends with a reference: a digit with "a", "n" or "L" one or two before it.
bool EndsWithReference(const QString& text);
// True when the keypad key (its caption) may be appended to the text.
// The box kind refuses "√", "^" and "π" outright.
bool KeyAccepted(const QString& text, const QString& key, bool boxKind);
// A reference or box caption may follow an operator, "(", "=" or nothing.
bool ReferenceAccepted(const QString& text);
// The text after "BS": a bare box head, a reference or one character goes.
QString Backspace(const QString& text, bool boxKind);

}  // namespace FormulaKeys
}  // namespace Kaltrin
