// The link's wire: one line per message, "ADVISE item" and "EXECUTE
// command" from the client, "DATA item value" from the server, each field
// Base64 so that any text travels. Both sides read through a bounded line
// reader, so a peer that never ends its line costs no more than the limit.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace platform::linkwire {

// Far above any real item (a sheet's hand-back value is a few words).
inline constexpr qsizetype MaxLineBytes = 32 * 1024;

// Cuts the bytes of a connection into lines (without their "\n").
class LineReader {
 public:
  // Appends the lines these bytes complete; false once a line runs past
  // MaxLineBytes, after which the connection is to be closed.
  bool Feed(QByteArrayView bytes, std::vector<QByteArray>& lines);

 private:
  QByteArray partial_;
  bool overflow_ = false;
};

struct ClientMessage {
  enum Kind { None, Advise, Execute } kind = None;
  QString text;  // the item advised or the command
};
// A line a server hears; kind None for anything else.
ClientMessage ParseClientLine(QByteArrayView line);

struct ServerData {
  QString item, value;
};
// A line a client hears; nullopt unless it is a DATA line.
std::optional<ServerData> ParseServerLine(QByteArrayView line);

QByteArray AdviseLine(const QString& item);
QByteArray ExecuteLine(const QString& command);
QByteArray DataLine(const QString& item, const QString& value);

}  // namespace platform::linkwire
