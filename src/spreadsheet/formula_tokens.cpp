// Formula tokenizer and serializer.
#include "spreadsheet/formula_tokens.h"

#include <cctype>

#include "spreadsheet/cell_ref.h"
#include "spreadsheet/cell_value.h"

namespace spreadsheet {

namespace {

// Splits formula text into tokens, joins tokens back into text, and folds sheet names for
// comparison. Scanner chooses a reader by the first character of each token; the reader moves the
// shared position p_ past it, and one failure makes the whole formula unreadable. Tokens keep
// their source text, so Serialize gives back an untouched formula exactly and only references
// marked edited are spelled anew by RefText. FoldNameInto does the folding, and FoldStableStretch
// relies on exactly which bytes it can write.
bool IsWordChar(char ch) {
  const auto b = static_cast<unsigned char>(ch);
  // "$" counts so that "$A$1" reaches Word, and bytes from 0x80 up keep UTF-8 names in one piece.
  return std::isalnum(b) || ch == '_' || ch == '.' || ch == '$' || b >= 0x80;
}
bool IsAlpha(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }
bool IsDigit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

// Holds only a view of the text, which must outlive Run. Several readers try one reading, put p_
// back and try another, so a failed attempt must never leave p_ moved for the next one.
class Scanner {
 public:
  Scanner(std::string_view t, Notation n, int baseRow, int baseCol) : t_(t), n_(n), baseRow_(baseRow), baseCol_(baseCol) {}

  std::optional<std::vector<Token>> Run() {
    std::vector<Token> out;
    while (p_ < t_.size()) {
      const size_t start = p_;
      Token tok;
      const char ch = t_[p_];
      if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\r' || t_[p_] == '\t')) ++p_;
        // Blanks become a token of their own, so that Serialize can restore them.
        tok.kind = Token::Kind::Space;
      } else if (ch == '"') {
        if (!String()) return std::nullopt;
        tok.kind = Token::Kind::String;
      } else if (ch == '#') {
        if (!ErrorLiteral(tok)) return std::nullopt;
      } else if (ch == '\'') {
        if (!QuotedSheetRef(tok)) return std::nullopt;
      } else if (IsWordChar(ch)) {
        if (!Word(tok)) return std::nullopt;
      } else if (ch == '(') {
        ++p_;
        tok.kind = Token::Kind::Open;
      } else if (ch == ')') {
        ++p_;
        tok.kind = Token::Kind::Close;
      } else if (ch == ',') {
        ++p_;
        tok.kind = Token::Kind::Comma;
      } else if (ch == '<' || ch == '>') {
        ++p_;
        // "<=", ">=" and "<>" become one operator token each.
        if (p_ < t_.size() && (t_[p_] == '=' || (ch == '<' && t_[p_] == '>'))) ++p_;
        tok.kind = Token::Kind::Op;
      } else if (std::string_view("+-*/^&=%:").find(ch) != std::string_view::npos) {
        ++p_;
        tok.kind = Token::Kind::Op;
      } else {
        return std::nullopt;
      }
      // The text is cut from start to p_, so it includes sheet part, quotes and "$" signs just as
      // written.
      tok.text = std::string(t_.substr(start, p_ - start));
      out.push_back(std::move(tok));
    }
    return out;
  }

 private:
  bool String() {
    ++p_;
    while (p_ < t_.size()) {
      if (t_[p_] == '"') {
        // A doubled quote is a quote inside the string, so "a""b" with its outer quotes is one
        // token. Text that ends before the closing quote fails.
        if (p_ + 1 < t_.size() && t_[p_ + 1] == '"') {
          p_ += 2;
          continue;
        }
        ++p_;
        return true;
      }
      ++p_;
    }
    return false;
  }

  bool ErrorLiteral(Token& tok) {
    for (const char* e : {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"}) {
      const std::string_view ev(e);
      if (t_.size() - p_ >= ev.size()) {
        bool same = true;
        for (size_t i = 0; i < ev.size(); ++i)
          if (std::toupper(static_cast<unsigned char>(t_[p_ + i])) != ev[i]) same = false;
        if (!same) continue;
        p_ += ev.size();
        tok.kind = Token::Kind::Error;
        // "#REF!A1" is a reference whose sheet is gone: one error token.
        if (ev == "#REF!" && p_ < t_.size() && IsWordChar(t_[p_])) {
          // The reference is read only to find where it ends. Its coordinates are dropped, and
          // since edited is not set here, RefText still writes "#REF!A1" as it stood.
          Token ref;
          const size_t save = p_;
          if (RefAfterSheet(ref)) {
            tok.kind = Token::Kind::Ref;
            tok.refError = true;
          } else {
            p_ = save;
          }
        }
        return true;
      }
    }
    return false;
  }

  bool QuotedSheetRef(Token& tok) {
    ++p_;
    std::string name;
    while (true) {
      if (p_ >= t_.size()) return false;
      if (t_[p_] == '\'') {
        // A doubled apostrophe stands for one: 'It''s'!A1 names the sheet It's. QuoteSheetName
        // does the reverse.
        if (p_ + 1 < t_.size() && t_[p_ + 1] == '\'') {
          name += '\'';
          p_ += 2;
          continue;
        }
        ++p_;
        break;
      }
      name += t_[p_++];
    }
    if (p_ >= t_.size() || t_[p_] != '!') return false;
    ++p_;
    if (!RefAfterSheet(tok)) return false;
    tok.hasSheet = true;
    tok.sheet = std::move(name);
    return true;
  }

  // A reference (area or cell) at p_; on success p_ is past it.
  bool RefAfterSheet(Token& tok) {
    const size_t save = p_;
    if (Reference(tok)) return true;
    p_ = save;
    return false;
  }

  bool Word(Token& tok) {
    const size_t start = p_;
    // A reference first: "A1", "$A$1:B2", "A:C", "3:5", "RC[-1]".
    if (Reference(tok)) return true;
    p_ = start;
    if (IsDigit(t_[p_]) || (t_[p_] == '.' && p_ + 1 < t_.size() && IsDigit(t_[p_ + 1]))) {
      while (p_ < t_.size() && IsDigit(t_[p_])) ++p_;
      if (p_ < t_.size() && t_[p_] == '.') {
        ++p_;
        while (p_ < t_.size() && IsDigit(t_[p_])) ++p_;
      }
      if (p_ < t_.size() && (t_[p_] == 'E' || t_[p_] == 'e')) {
        size_t q = p_ + 1;
        if (q < t_.size() && (t_[q] == '+' || t_[q] == '-')) ++q;
        // The exponent is taken only when a digit follows. In "2E" the E is left over, and the
        // check below then refuses the formula.
        if (q < t_.size() && IsDigit(t_[q])) {
          p_ = q;
          while (p_ < t_.size() && IsDigit(t_[p_])) ++p_;
        }
      }
      if (p_ < t_.size() && IsWordChar(t_[p_]) && t_[p_] != '.') return false;
      tok.kind = Token::Kind::Number;
      return true;
    }
    while (p_ < t_.size() && IsWordChar(t_[p_])) ++p_;
    const std::string_view word = t_.substr(start, p_ - start);
    if (p_ < t_.size() && t_[p_] == '!') {
      if (word.find('$') != std::string_view::npos) return false;
      ++p_;
      // Reference turned the word down because of the "!" behind it, so even a sheet called A1 is
      // read as a sheet in "A1!B2".
      if (!RefAfterSheet(tok)) return false;
      tok.hasSheet = true;
      tok.sheet = std::string(word);
      return true;
    }
    // The parenthesis is only looked at, not consumed; it becomes the Open token that follows.
    // This test precedes the one for truth values, so "TRUE(" is a function.
    if (p_ < t_.size() && t_[p_] == '(') {
      tok.kind = Token::Kind::Function;
      return true;
    }
    std::string upper;
    for (char ch : word) upper += char(std::toupper(static_cast<unsigned char>(ch)));
    tok.kind = (upper == "TRUE" || upper == "FALSE") ? Token::Kind::Bool : Token::Kind::Name;
    return true;
  }

  // One end in A1: [$]letters[$]digits, or letters only / digits only when
  // allowed by kind (1 cell, 2 column, 3 row).
  bool EndA1(RefEnd& e, int& kind) {
    // q runs ahead and p_ is set only on success, so a refused end leaves the position alone,
    // though e may already be partly filled.
    size_t q = p_;
    bool colAbs = false, rowAbs = false;
    if (q < t_.size() && t_[q] == '$') {
      colAbs = true;
      ++q;
    }
    const size_t letters = q;
    while (q < t_.size() && IsAlpha(t_[q])) ++q;
    const size_t nLetters = q - letters;
    size_t digitsStart = q;
    if (q < t_.size() && t_[q] == '$') {
      rowAbs = true;
      ++q;
      digitsStart = q;
    }
    while (q < t_.size() && IsDigit(t_[q])) ++q;
    const size_t nDigits = q - digitsStart;
    if (nLetters == 0 && nDigits == 0) return false;
    if (nLetters == 0) {
      // "$3" or "3": a row number; the leading "$" was the row's.
      if (nDigits == 0) return false;
      rowAbs = colAbs || rowAbs;
      colAbs = false;
    }
    if (nLetters > 0) {
      e.col = ColumnNumber(t_.substr(letters, nLetters));
      if (e.col == 0) return false;
    }
    if (nDigits > 0) {
      // Seven digits always fit an int, so std::stoi cannot overflow before the range check.
      if (nDigits > 7) return false;
      e.row = std::stoi(std::string(t_.substr(digitsStart, nDigits)));
      if (e.row < 1 || e.row > MaxRows) return false;
    } else if (rowAbs) {
      return false;
    }
    e.colAbs = colAbs;
    e.rowAbs = rowAbs;
    kind = (nLetters && nDigits) ? 1 : nLetters ? 2 : 3;
    p_ = q;
    return true;
  }

  // One end in R1C1: R[n]C[n], R5C2, RC, R[-1], C[2].
  bool Part(char letter, int base, int& value, bool& abs, bool& present) {
    if (p_ >= t_.size() || std::toupper(static_cast<unsigned char>(t_[p_])) != letter) return true;
    present = true;
    ++p_;
    if (p_ < t_.size() && t_[p_] == '[') {
      size_t q = p_ + 1;
      bool neg = false;
      if (q < t_.size() && (t_[q] == '-' || t_[q] == '+')) neg = t_[q++] == '-';
      const size_t d = q;
      while (q < t_.size() && IsDigit(t_[q])) ++q;
      if (q == d || q - d > 7 || q >= t_.size() || t_[q] != ']') return false;
      const int off = std::stoi(std::string(t_.substr(d, q - d)));
      value = base + (neg ? -off : off);
      abs = false;
      p_ = q + 1;
    } else if (p_ < t_.size() && IsDigit(t_[p_])) {
      size_t q = p_;
      while (q < t_.size() && IsDigit(t_[q])) ++q;
      if (q - p_ > 7) return false;
      value = std::stoi(std::string(t_.substr(p_, q - p_)));
      abs = true;
      p_ = q;
    } else {
      value = base;
      abs = false;
    }
    return true;
  }

  bool EndR1C1(RefEnd& e, int& kind, bool& outside) {
    const size_t start = p_;
    bool hasR = false, hasC = false;
    if (!Part('R', baseRow_, e.row, e.rowAbs, hasR)) return false;
    if (!Part('C', baseCol_, e.col, e.colAbs, hasC)) return false;
    if (!hasR && !hasC) {
      p_ = start;
      return false;
    }
    // Zero marks the missing part, the same form EndA1 gives for "A" or "3".
    if (!hasR) e.row = 0;
    if (!hasC) e.col = 0;
    // Leaving the sheet is not a reading error. "R[-1]C" in row 1 gives row 0, which hasR tells
    // apart from a missing row, and Reference turns it into #REF!.
    if ((hasR && (e.row < 1 || e.row > MaxRows)) || (hasC && (e.col < 1 || e.col > MaxColumns))) outside = true;
    kind = (hasR && hasC) ? 1 : hasC ? 2 : 3;
    return true;
  }

  // A1 is tried when R1C1 finds no end, so R1C1 input may mix both, as in "RC[-1]+B2".
  bool End(RefEnd& e, int& kind, bool& outside) {
    if (n_ == Notation::R1C1) {
      const size_t save = p_;
      if (EndR1C1(e, kind, outside)) return true;
      p_ = save;
    }
    return EndA1(e, kind);
  }

  bool Reference(Token& tok) {
    bool outside = false;
    int kindA = 0;
    RefEnd a;
    if (!End(a, kindA, outside)) return false;
    // A single cell has two equal ends, which lets the edits treat cells and areas alike.
    RefEnd b = a;
    bool area = false;
    if (p_ < t_.size() && t_[p_] == ':') {
      const size_t save = p_;
      ++p_;
      int kindB = 0;
      bool outsideB = false;
      // Both ends must be of one kind and the second must end the word. Otherwise only the first
      // end is kept and p_ returns to the ":", so "A1:B" reads as A1, ":" and the name B.
      if (End(b, kindB, outsideB) && kindB == kindA && (p_ >= t_.size() || !IsWordChar(t_[p_]))) {
        area = true;
        outside = outside || outsideB;
      } else {
        p_ = save;
        b = a;
      }
    }
    // A column or row alone is no reference: "A" is left to be a name and "3" a number.
    if (!area && kindA != 1) return false;
    // What follows can overrule the reading: "LOG10(" is a function although LOG10 looks like a
    // cell, and under A1 "R1C1" is not cut after "R1".
    if (p_ < t_.size() && (IsWordChar(t_[p_]) || t_[p_] == '(' || t_[p_] == '!' || t_[p_] == '[')) return false;
    tok.kind = Token::Kind::Ref;
    tok.a = a;
    tok.b = b;
    tok.area = area;
    if (outside) {
      tok.refError = true;
      // Without this flag RefText would return the typed text instead of "#REF!".
      tok.edited = true;
    }
    // The source spelling is R1C1, so each reference has to be written anew in A1 form.
    if (n_ == Notation::R1C1) tok.edited = true;
    return true;
  }

  std::string_view t_;
  Notation n_;
  int baseRow_, baseCol_;
  size_t p_ = 0;
};

// Parts that are zero are left out, so the ends of "A:C" come out as "A" and "C".
std::string EndText(const RefEnd& e) {
  std::string s;
  if (e.col) {
    if (e.colAbs) s += '$';
    s += ColumnName(e.col);
  }
  if (e.row) {
    if (e.rowAbs) s += '$';
    s += std::to_string(e.row);
  }
  return s;
}

}  // namespace

// The base cell matters only for R1C1, where relative parts count from it.
std::optional<std::vector<Token>> Tokenize(std::string_view formula, Notation notation, int baseRow, int baseCol) {
  return Scanner(formula, notation, baseRow, baseCol).Run();
}

std::string QuoteSheetName(std::string_view name) {
  // An unquoted name starting with a digit would be read as a number, so "2024!A1" could not be
  // read back.
  bool plain = !name.empty() && !IsDigit(name.front()) && name.front() != '.';
  for (char ch : name)
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || static_cast<unsigned char>(ch) >= 0x80))
      plain = false;
  // A name that reads as a cell ("A1", "R1C1") or a truth value needs quotes.
  if (plain) {
    // R1C1 notation tests both spellings at once, because End falls back to A1.
    auto tokens = Tokenize(name, Notation::R1C1);
    if (!tokens || tokens->size() != 1 || tokens->front().kind != Token::Kind::Name) plain = false;
  }
  if (plain) return std::string(name);
  std::string q = "'";
  for (char ch : name) {
    if (ch == '\'') q += '\'';
    q += ch;
  }
  return q + "'";
}

std::string RefText(const Token& t) {
  // This test comes first so that a lost reference nobody edited keeps its own text; an edited one
  // shrinks to a bare "#REF!", without its sheet.
  if (!t.edited) return t.text;
  if (t.refError) return "#REF!";
  std::string s;
  if (t.hasSheet) s = QuoteSheetName(t.sheet) + "!";
  s += EndText(t.a);
  if (t.area) s += ":" + EndText(t.b);
  return s;
}

std::string Serialize(const std::vector<Token>& tokens) {
  std::string s;
  for (const Token& t : tokens) s += t.kind == Token::Kind::Ref ? RefText(t) : t.text;
  return s;
}

std::string FoldName(std::string_view name) {
  std::string out;
  FoldNameInto(name, out);
  return out;
}

// Finds the longest run of bytes that folding cannot have produced. Folding replaces bytes one for
// one, so any name that folds to this text holds that run unchanged. For "data_2024" it is
// "_2024"; of equal runs the first wins, and with none the result is empty. The view points into
// folded.
std::string_view FoldStableStretch(std::string_view folded) {
  // Folding writes a-z, and BD 81..9A after EF, from other bytes.
  const auto made = [](unsigned char b) { return (b >= 'a' && b <= 'z') || b == 0xBD || (b >= 0x81 && b <= 0x9A); };
  size_t best = 0, bestSize = 0;
  for (size_t i = 0; i < folded.size();) {
    if (made(static_cast<unsigned char>(folded[i]))) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < folded.size() && !made(static_cast<unsigned char>(folded[j]))) ++j;
    if (j - i > bestSize) best = i, bestSize = j - i;
    i = j;
  }
  return folded.substr(best, bestSize);
}

void FoldNameInto(std::string_view name, std::string& out) {
  // out is cleared before name is read, so name must not be a view of out.
  out.clear();
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    // Full-width A-Z (U+FF21..FF3A: EF BC A1..BA) fold to a-z (EF BD 81..9A).
    if (b == 0xEF && i + 2 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0xBC) {
      const auto c = static_cast<unsigned char>(name[i + 2]);
      if (c >= 0xA1 && c <= 0xBA) {
        out += '\xEF';
        out += '\xBD';
        // The third byte moves down by 0x20: A3 becomes 83. The length in bytes stays the same, as
        // FoldStableStretch needs.
        out += char(0x81 + (c - 0xA1));
        i += 2;
        continue;
      }
    }
    // ASCII letters alone: other bytes stay as they are, whatever the locale.
    out += char(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
  }
}

}  // namespace spreadsheet
