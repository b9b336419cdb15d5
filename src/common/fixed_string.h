// A fixed-length text field: always exactly N CP932 bytes when written,
// padded with blanks and never cut inside a double-byte character. Held as
// UTF-8 with its padding, so comparisons see the blanks the way the field
// does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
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
  // Records are copied field by field by the tens of thousands: a text of
  // the length this one has goes over its bytes without a library call.
  FixedString(const FixedString&) = default;
  FixedString(FixedString&&) noexcept = default;
  FixedString& operator=(FixedString&&) noexcept = default;
  FixedString& operator=(const FixedString& o) {
    if (this != &o) Set(o.text_.data(), o.text_.size());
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
    f.AssignBytes(raw);
    return f;
  }
  // The same into the room this field already has.
  void AssignBytes(std::string_view raw) {
    if (IsAscii(raw)) {
      Assign(raw);
      return;
    }
    // Blanks are the same in both codes: only the text before them is decoded.
    const std::size_t end = cp932::EndOfText(raw);
    if (raw.size() > N) {
      text_.clear();
      cp932::AppendUtf8(text_, raw.substr(0, end));
      text_.append(raw.size() - end, ' ');
      return;
    }
    const std::size_t pad = raw.size() - end;
    if (text_.size() >= cp932::Utf8Room(end)) {
      // The field's own room takes the text: no second copy (the long texts).
      const std::size_t n = cp932::DecodeTo(raw.substr(0, end), text_.data());
      if (text_.size() != n + pad) text_.resize(n + pad);
      std::memset(text_.data() + n, ' ', pad);
      return;
    }
    char buf[cp932::Utf8Room(N)];
    const std::size_t n = cp932::DecodeTo(raw.substr(0, end), buf);
    std::memset(buf + n, ' ', pad);
    Set(buf, n + pad);
  }

  bool operator==(const FixedString& o) const { return text_ == o.text_; }

 private:
  static bool IsAscii(std::string_view s) { return cp932::IsAscii(s); }
  void Assign(std::string_view utf8) {
    if (IsAscii(utf8)) {
      // Written over the N bytes the field has: no reallocation, no generic replace.
      const std::size_t n = std::min(utf8.size(), N);
      if (text_.size() != N) text_.resize(N);
      std::memcpy(text_.data(), utf8.data(), n);
      std::memset(text_.data() + n, ' ', N - n);
    } else {
      text_ = cp932::ToUtf8(cp932::FixedField(utf8, N));
    }
  }
  void Set(const char* p, std::size_t n) {
    if (text_.size() != n) {
      text_.assign(p, n);
      return;
    }
    // A short text (the names) as two overlapping words, not a copy routine.
    char* d = text_.data();
    if (3 * N >= 8 && n >= 8 && n <= 16) {
      std::memcpy(d, p, 8);
      std::memcpy(d + n - 8, p + n - 8, 8);
    } else if (3 * N >= 16 && n >= 16 && n <= 32) {
      std::memcpy(d, p, 16);
      std::memcpy(d + n - 16, p + n - 16, 16);
    } else {
      std::memcpy(d, p, n);
    }
  }
  std::string text_;
};
