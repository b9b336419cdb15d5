/*
 * Encodes and decodes the link's messages and cuts a byte stream into lines. Feed carries an
 * unfinished line over from one call to the next; complete lines go to the two parsers, which read
 * what the Line builders write. Base64 contains neither blanks nor newlines, so a blank can part
 * the fields and a newline can end the message.
 */
#include "platform/link_messages.h"

#include <QList>

namespace platform::linkwire {
namespace {

QByteArray Field(const QString& s) { return s.toUtf8().toBase64(); }
QString Unfield(QByteArrayView b) { return QString::fromUtf8(QByteArray::fromBase64(b.toByteArray())); }

}  // namespace

bool LineReader::Feed(QByteArrayView bytes, std::vector<QByteArray>& lines) {
  if (overflow_) return false;
  qsizetype from = 0;
  while (from < bytes.size()) {
    const qsizetype end = bytes.indexOf('\n', from);
    const QByteArrayView piece = bytes.sliced(from, (end < 0 ? bytes.size() : end) - from);
    // The limit covers the whole line, the held part included, and is tested before anything is
    // copied. Once it trips, later calls fail at once, while lines already cut in this call stay
    // in the output.
    if (partial_.size() + piece.size() > MaxLineBytes) {
      partial_.clear();
      overflow_ = true;
      return false;
    }
    if (end < 0) {
      partial_.append(piece);
      break;
    }
    if (partial_.isEmpty()) {
      lines.emplace_back(piece.toByteArray());
    } else {
      partial_.append(piece);
      lines.push_back(std::move(partial_));
      // Reset explicitly after the move, because the next line's start relies on an empty array.
      partial_ = QByteArray();
    }
    from = end + 1;
  }
  return true;
}

ClientMessage ParseClientLine(QByteArrayView line) {
  line = line.trimmed();
  const qsizetype blank = line.indexOf(' ');
  const QByteArrayView verb = blank < 0 ? line : line.first(blank);
  const QByteArrayView arg = blank < 0 ? QByteArrayView() : line.sliced(blank + 1);
  if (verb == "ADVISE") return {ClientMessage::Advise, Unfield(arg)};
  if (verb == "EXECUTE") return {ClientMessage::Execute, Unfield(arg)};
  return {};
}

std::optional<ServerData> ParseServerLine(QByteArrayView line) {
  // No trimming of blanks: an empty value leaves its field empty at the line's end.
  if (line.endsWith('\r')) line.chop(1);
  const QList<QByteArray> parts = line.toByteArray().split(' ');
  if (parts.size() != 3 || parts[0] != "DATA") return std::nullopt;
  return ServerData{Unfield(parts[1]), Unfield(parts[2])};
}

QByteArray AdviseLine(const QString& item) { return "ADVISE " + Field(item) + '\n'; }
QByteArray ExecuteLine(const QString& command) { return "EXECUTE " + Field(command) + '\n'; }
QByteArray DataLine(const QString& item, const QString& value) {
  return "DATA " + Field(item) + ' ' + Field(value) + '\n';
}

}  // namespace platform::linkwire
