// The EPS file a recording writes beside its metafile: one command a line,
// each ending with CR LF, and the forms in which numbers and texts go in.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <cstdint>
#include <memory>

#include "platform/com_dispatch.h"

namespace lumaret {

// Integers in plain decimal; singles with up to 7 and doubles with up to 15
// significant digits in their shortest form; sizes as "#####.0#" (one or two
// decimals, no digit before the point below 1: .75, 12.0, 26.67).
QByteArray EpsInt(std::int64_t v);
QByteArray EpsSingle(float v);
QByteArray EpsDouble(double v);
QByteArray EpsSize(double v);
// A text as a PostScript string literal of its CP932 bytes. The escapes go
// byte by byte after the conversion, so that a trail byte 0x5C (as in "表")
// or a parenthesis never ends the literal early; a tab becomes \t.
QByteArray EpsString(const QString& text);
// A font name as the selectfont line takes it: a name literal, or, when the
// name holds blanks or delimiters that would break the token, a string
// turned into a name.
QByteArray EpsFontName(const QString& name);

class EpsFile {
 public:
  // Written to a temporary file beside the target and put in its place when
  // closed, so an unfinished or failed file never replaces an old one.
  bool Open(const QString& fileName);
  bool IsOpen() const { return file_ != nullptr; }
  // Drops the file unwritten; the old file of that name stays as it was.
  void Discard() { file_.reset(); }
  // The first write failure since the last take, as the member's error.
  platform::com::Error TakeError();
  // Puts the file in place; a failure of any write is reported here too.
  platform::com::Error Close();

  // One line of items separated by single blanks.
  template <typename... Items>
  void Write(const Items&... items) {
    QByteArray line;
    (Append(line, items), ...);
    WriteLine(line);
  }

 private:
  static void Append(QByteArray& line, const QByteArray& item) {
    if (!line.isEmpty()) line += ' ';
    line += item;
  }
  static void Append(QByteArray& line, const char* item) { Append(line, QByteArray(item)); }
  static void Append(QByteArray& line, std::int32_t item) { Append(line, EpsInt(item)); }
  static void Append(QByteArray& line, float item) { Append(line, EpsSingle(item)); }
  static void Append(QByteArray& line, double item) { Append(line, EpsDouble(item)); }
  void WriteLine(const QByteArray& line);

  std::unique_ptr<QSaveFile> file_;
  bool failed_ = false;    // a write failed since the file was opened
  bool reported_ = false;  // that failure was already returned
};

}  // namespace lumaret
