// Little-endian binary records: a bounds-checked reader and an appending writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace binio {

// Reads from a byte buffer; every read past the end sets ok() false and
// yields zero, so a caller checks once after a block of reads.
class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  bool ok() const { return ok_; }
  std::size_t pos() const { return pos_; }
  std::size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }
  bool Has(std::size_t n) const { return ok_ && data_.size() - pos_ >= n; }

  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint16_t U16() {
    unsigned char b[2] = {0, 0};
    Raw(b, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint32_t U32() {
    unsigned char b[4] = {0, 0, 0, 0};
    Raw(b, 4);
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
           (std::uint32_t(b[3]) << 24);
  }
  float F32() {
    std::uint32_t u = U32();
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  double F64() {
    std::uint64_t lo = U32();
    std::uint64_t hi = U32();
    std::uint64_t u = lo | (hi << 32);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
  }
  // n raw bytes (a fixed text field), empty when past the end.
  std::string Bytes(std::size_t n) {
    if (!Has(n)) {
      ok_ = false;
      return std::string();
    }
    std::string s(data_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  // N raw bytes as a view into the buffer, empty when past the end.
  template <std::size_t N>
  std::string_view Field() {
    if (!Has(N)) {
      ok_ = false;
      return std::string_view();
    }
    const std::string_view v = data_.substr(pos_, N);
    pos_ += N;
    return v;
  }
  void Skip(std::size_t n) {
    if (!Has(n)) ok_ = false;
    else pos_ += n;
  }

 private:
  void Raw(unsigned char* out, std::size_t n) {
    if (!Has(n)) {
      ok_ = false;
      return;
    }
    std::memcpy(out, data_.data() + pos_, n);
    pos_ += n;
  }
  std::string_view data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

class Writer {
 public:
  const std::string& data() const { return out_; }
  std::string Take() { return std::move(out_); }
  void Reserve(std::size_t n) { out_.reserve(n); }
  void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
  void U16(std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out_.append(b, 2);
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void U32(std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    out_.append(b, 4);
  }
  void F32(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(u);
  }
  void F64(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    U32(static_cast<std::uint32_t>(u));
    U32(static_cast<std::uint32_t>(u >> 32));
  }
  void Bytes(std::string_view b) { out_.append(b); }

 private:
  std::string out_;
};

}  // namespace binio
