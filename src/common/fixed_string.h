// A fixed-length text field: always exactly N CP932 bytes when written,
// padded with blanks and never cut inside a double-byte character. Held as
// UTF-8 with its padding, so comparisons see the blanks the way the field
// does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/cp932.h"

template <std::size_t N>
class FixedString {
 public:
  FixedString() : text_(N, ' ') {}
  FixedString(std::string_view utf8) { Assign(utf8); }  // NOLINT: assigned like a string
  FixedString& operator=(std::string_view utf8) {
    Assign(utf8);
    return *this;
  }
  static constexpr std::size_t Width = N;

  // UTF-8 with the padding.
  const std::string& str() const { return text_; }
  // Without trailing blanks.
  std::string trimmed() const {
    std::size_t end = text_.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text_.substr(0, end + 1);
  }
  // The N bytes as the file holds them.
  std::string bytes() const { return IsAscii(text_) ? text_ : cp932::FixedField(text_, N); }
  // From N bytes of a file.
  static FixedString FromBytes(std::string_view raw) {
    FixedString f;
    if (IsAscii(raw)) {
      f.text_ = std::string(raw);
      if (raw.size() != N) f.Assign(raw);
    } else {
      // Blanks are the same in both codes: only the text before them is decoded.
      const std::size_t end = raw.find_last_not_of(' ') + 1;
      f.text_ = cp932::ToUtf8(raw.substr(0, end));
      f.text_.append(raw.size() - end, ' ');
    }
    return f;
  }

  bool operator==(const FixedString& o) const { return text_ == o.text_; }

 private:
  static bool IsAscii(std::string_view s) {
    for (char c : s)
      if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
  }
  void Assign(std::string_view utf8) {
    if (IsAscii(utf8)) {
      text_.assign(utf8.substr(0, N));
      text_.append(N - text_.size(), ' ');
    } else {
      text_ = cp932::ToUtf8(cp932::FixedField(utf8, N));
    }
  }
  std::string text_;
};
