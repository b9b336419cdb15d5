// The programs' DDE conversation: a server offers items under an application
// and topic; a client holds an automatic link to one item and hears every
// change. One per-user endpoint per application and topic.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace platform {

// The endpoint's name: per user (in the runtime folder), from application and
// topic; empty when the user has no private folder (nothing links then).
QString LinkEndpoint(const QString& application, const QString& topic);

class LinkServer {
 public:
  virtual ~LinkServer() = default;
  // Sets an item's value; every client linked to it hears the new value.
  virtual void SetItem(const QString& item, const QString& value) = 0;
  virtual QString Item(const QString& item) const = 0;
  // A command sent by LinkExecute.
  std::function<void(const QString& command)> onExecute;
};

// Starts serving; nullptr when the endpoint cannot be taken.
std::unique_ptr<LinkServer> CreateLinkServer(const QString& application, const QString& topic);

class LinkClient {
 public:
  virtual ~LinkClient() = default;
  virtual bool Connected() const = 0;
};

// An automatic link to one item: the item's value when the link is made and
// every later value reach onChange. nullptr when no program answers.
std::unique_ptr<LinkClient> CreateAutomaticLink(const QString& application, const QString& topic,
                                                const QString& item,
                                                std::function<void(const QString& value)> onChange);

// Sends one command to the server; false when no program answers.
bool LinkExecute(const QString& application, const QString& topic, const QString& command);

}  // namespace platform
