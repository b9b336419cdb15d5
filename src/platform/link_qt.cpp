// The link on local sockets in the user's own runtime folder, with the
// peer's user checked on both ends (see link_messages.h for the wire).
#include "platform/link.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <map>
#include <vector>

#include "platform/link_messages.h"
#include "platform/runtime_folder.h"

namespace platform {
namespace {

constexpr int ConnectTimeoutMs = 1000;

// Lower-cases the text and turns whatever is not a letter or digit into an underscore, so no path
// separator gets into the socket's name. "My App" and "my_app" give the same part.
QString SafePart(const QString& s) {
  QString out;
  for (QChar c : s.toLower()) out += c.isLetterOrNumber() ? c : QChar('_');
  return out;
}

// Only this user's own programs are heard, whoever reached the socket.
bool PeerIsThisUser(const QLocalSocket& s) {
  struct ucred cred {};
  socklen_t size = sizeof cred;
  const auto fd = static_cast<int>(s.socketDescriptor());
  // A missing descriptor, a failed query or an answer of another size counts as a different user,
  // so doubt ends in refusal.
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && size == sizeof cred &&
         cred.uid == ::geteuid();
}

// Keeps the latest value of each item and the connected clients. Accept admits a peer, Read
// carries out its lines, and SetItem pushes a value to the clients whose advised item matches. A
// client has one advised item: a later ADVISE replaces the earlier one.
class QtLinkServer : public LinkServer {
 public:
  bool Listen(const QString& name) {
    QLocalServer::removeServer(name);  // a dead program's socket file
    // Access options have to be set before listen, which applies them as it creates the socket.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name)) return false;
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
      while (QLocalSocket* s = server_.nextPendingConnection()) Accept(s);
    });
    return true;
  }
  void SetItem(const QString& item, const QString& value) override {
    // The value is kept even when nobody is linked, so a client that advises later gets it from
    // Read.
    items_[item] = value;
    for (auto& c : clients_)
      if (c.socket && c.advised == item) Send(c.socket, item, value);
  }
  QString Item(const QString& item) const override {
    auto it = items_.find(item);
    return it == items_.end() ? QString() : it->second;
  }

 private:
  struct Client {
    // Turns null when the socket is deleted; SetItem skips such an entry and the next Accept drops
    // it.
    QPointer<QLocalSocket> socket;
    QString advised;
    linkwire::LineReader reader;
  };

  void Accept(QLocalSocket* s) {
    QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    if (!PeerIsThisUser(*s)) {
      s->abort();
      s->deleteLater();
      return;
    }
    std::erase_if(clients_, [](const Client& c) { return !c.socket; });
    clients_.push_back({s, QString(), {}});
    QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] { Read(s); });
  }
  void Read(QLocalSocket* s) {
    Client* c = Find(s);
    if (!c) return;
    std::vector<QByteArray> lines;
    // Lines completed before an overflow are still carried out; the connection is cut only after
    // them.
    const bool ok = c->reader.Feed(s->readAll(), lines);
    const QPointer<QLocalSocket> alive(s);  // a command's handler may wait for events
    for (const QByteArray& line : lines) {
      if (!alive) return;
      const linkwire::ClientMessage m = linkwire::ParseClientLine(line);
      if (m.kind == linkwire::ClientMessage::Advise) {
        // Looked up again, because a handler that processed events may have let Accept erase or
        // move entries, leaving the earlier pointer stale.
        if ((c = Find(s))) c->advised = m.text;
        // Answers at once with the current value, empty when the item was never set. This is the
        // first value the client's onChange receives.
        Send(s, m.text, Item(m.text));
      } else if (m.kind == linkwire::ClientMessage::Execute && onExecute) {
        onExecute(m.text);
      }
    }
    // A line past the limit ends that connection; the server serves on.
    if (!ok && alive) s->abort();
  }
  Client* Find(QLocalSocket* s) {
    for (auto& c : clients_)
      if (c.socket == s) return &c;
    return nullptr;
  }
  static void Send(QLocalSocket* s, const QString& item, const QString& value) {
    s->write(linkwire::DataLine(item, value));
    s->flush();
  }

  QLocalServer server_;
  std::map<QString, QString> items_;
  std::vector<Client> clients_;
};

// Keeps one socket open for the life of the link and hands on what arrives through readyRead. The
// callback gets the value without the item's name, since Open advises a single item.
class QtLinkClient : public LinkClient {
 public:
  explicit QtLinkClient(std::function<void(const QString&)> onChange) : onChange_(std::move(onChange)) {
    QObject::connect(&socket_, &QLocalSocket::readyRead, [this] {
      std::vector<QByteArray> lines;
      const bool ok = reader_.Feed(socket_.readAll(), lines);
      for (const QByteArray& line : lines)
        if (auto data = linkwire::ParseServerLine(line); data && onChange_) onChange_(data->value);
      if (!ok) socket_.abort();
    });
  }
  bool Open(const QString& name, const QString& item) {
    if (!Connect(socket_, name)) return false;
    // Open does not wait for the answer: a true result means that the request was handed to the
    // socket, not that a value has come.
    socket_.write(linkwire::AdviseLine(item));
    socket_.flush();
    return true;
  }
  bool Connected() const override { return socket_.state() == QLocalSocket::ConnectedState; }
  // A server of another user is no server at all.
  static bool Connect(QLocalSocket& socket, const QString& name) {
    if (name.isEmpty()) return false;
    socket.connectToServer(name);
    if (!socket.waitForConnected(ConnectTimeoutMs)) return false;
    if (PeerIsThisUser(socket)) return true;
    socket.abort();
    return false;
  }

 private:
  QLocalSocket socket_;
  linkwire::LineReader reader_;
  std::function<void(const QString&)> onChange_;
};

}  // namespace

QString LinkEndpoint(const QString& application, const QString& topic) {
  const QString dir = UserRuntimeFolder();
  if (dir.isEmpty()) return QString();
  return dir + "/QuendraCAD-link-" + SafePart(application) + "-" + SafePart(topic);
}

std::unique_ptr<LinkServer> CreateLinkServer(const QString& application, const QString& topic) {
  const QString name = LinkEndpoint(application, topic);
  auto server = std::make_unique<QtLinkServer>();
  if (name.isEmpty() || !server->Listen(name)) return nullptr;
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
  if (!QtLinkClient::Connect(socket, LinkEndpoint(application, topic))) return false;
  socket.write(linkwire::ExecuteLine(command));
  // The wait also returns false when nothing is left to write, so an empty buffer counts as sent.
  // The result tells nothing of whether the server carried out the command.
  const bool ok = socket.waitForBytesWritten(ConnectTimeoutMs) || socket.bytesToWrite() == 0;
  socket.disconnectFromServer();
  return ok;
}

}  // namespace platform
