// The link on local sockets: one line per message, "ADVISE item",
// "EXECUTE command" from the client, "DATA item value" from the server,
// each field Base64 so that any text travels.
#include "platform/link.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <map>
#include <vector>

namespace platform {
namespace {

constexpr int ConnectTimeoutMs = 1000;

QByteArray Field(const QString& s) { return s.toUtf8().toBase64(); }
QString Unfield(const QByteArray& b) { return QString::fromUtf8(QByteArray::fromBase64(b)); }

QString SafePart(const QString& s) {
  QString out;
  for (QChar c : s.toLower()) out += c.isLetterOrNumber() ? c : QChar('_');
  return out;
}

class QtLinkServer : public LinkServer {
 public:
  bool Listen(const QString& name) {
    QLocalServer::removeServer(name);  // a dead program's socket file
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name)) return false;
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
      while (QLocalSocket* s = server_.nextPendingConnection()) Accept(s);
    });
    return true;
  }
  void SetItem(const QString& item, const QString& value) override {
    items_[item] = value;
    for (auto& [socket, advised] : clients_)
      if (socket && advised == item) Send(socket, item, value);
  }
  QString Item(const QString& item) const override {
    auto it = items_.find(item);
    return it == items_.end() ? QString() : it->second;
  }

 private:
  void Accept(QLocalSocket* s) {
    clients_.push_back({s, QString()});
    QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
      while (s->canReadLine()) Handle(s, s->readLine().trimmed());
    });
  }
  void Handle(QLocalSocket* s, const QByteArray& line) {
    const int blank = line.indexOf(' ');
    const QByteArray verb = line.left(blank), arg = blank < 0 ? QByteArray() : line.mid(blank + 1);
    if (verb == "ADVISE") {
      const QString item = Unfield(arg);
      for (auto& c : clients_)
        if (c.first == s) c.second = item;
      Send(s, item, Item(item));
    } else if (verb == "EXECUTE" && onExecute) {
      onExecute(Unfield(arg));
    }
  }
  static void Send(QLocalSocket* s, const QString& item, const QString& value) {
    s->write("DATA " + Field(item) + ' ' + Field(value) + '\n');
    s->flush();
  }

  QLocalServer server_;
  std::map<QString, QString> items_;
  std::vector<std::pair<QPointer<QLocalSocket>, QString>> clients_;
};

class QtLinkClient : public LinkClient {
 public:
  explicit QtLinkClient(std::function<void(const QString&)> onChange) : onChange_(std::move(onChange)) {
    QObject::connect(&socket_, &QLocalSocket::readyRead, [this] {
      while (socket_.canReadLine()) {
        const QList<QByteArray> parts = socket_.readLine().trimmed().split(' ');
        if (parts.size() == 3 && parts[0] == "DATA" && onChange_) onChange_(Unfield(parts[2]));
      }
    });
  }
  bool Open(const QString& name, const QString& item) {
    socket_.connectToServer(name);
    if (!socket_.waitForConnected(ConnectTimeoutMs)) return false;
    socket_.write("ADVISE " + Field(item) + '\n');
    socket_.flush();
    return true;
  }
  bool Connected() const override { return socket_.state() == QLocalSocket::ConnectedState; }

 private:
  QLocalSocket socket_;
  std::function<void(const QString&)> onChange_;
};

}  // namespace

QString LinkEndpoint(const QString& application, const QString& topic) {
  QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::tempPath() + "/QuendraCAD-" + qEnvironmentVariable("USER");
  QDir().mkpath(dir);
  return dir + "/QuendraCAD-link-" + SafePart(application) + "-" + SafePart(topic);
}

std::unique_ptr<LinkServer> CreateLinkServer(const QString& application, const QString& topic) {
  auto server = std::make_unique<QtLinkServer>();
  if (!server->Listen(LinkEndpoint(application, topic))) return nullptr;
  return server;
}

std::unique_ptr<LinkClient> CreateAutomaticLink(const QString& application, const QString& topic,
                                                const QString& item,
                                                std::function<void(const QString& value)> onChange) {
  auto client = std::make_unique<QtLinkClient>(std::move(onChange));
  if (!client->Open(LinkEndpoint(application, topic), item)) return nullptr;
  return client;
}

bool LinkExecute(const QString& application, const QString& topic, const QString& command) {
  QLocalSocket socket;
  socket.connectToServer(LinkEndpoint(application, topic));
  if (!socket.waitForConnected(ConnectTimeoutMs)) return false;
  socket.write("EXECUTE " + Field(command) + '\n');
  const bool ok = socket.waitForBytesWritten(ConnectTimeoutMs) || socket.bytesToWrite() == 0;
  socket.disconnectFromServer();
  return ok;
}

}  // namespace platform
