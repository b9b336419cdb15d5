// A stand-in for a control called by dispatch identifier: it logs every
// call with its arguments, answers the font object for Font and scripted
// answers for other members.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/com_dispatch.h"

struct DispatchCall {
  std::string object;  // "control" or "font"
  int dispid = 0;
  platform::com::InvokeKind kind = platform::com::InvokeKind::Method;
  std::vector<platform::com::Variant> args;
};

class RecordingDispatch : public platform::com::Dispatch {
 public:
  using Answer = std::function<platform::com::Variant(const std::vector<platform::com::Variant>&)>;

  RecordingDispatch() : RecordingDispatch("control", std::make_shared<std::vector<DispatchCall>>()) {
    font = std::make_shared<RecordingDispatch>("font", log_);
  }
  RecordingDispatch(std::string name, std::shared_ptr<std::vector<DispatchCall>> log)
      : name_(std::move(name)), log_(std::move(log)) {}

  platform::com::Variant Invoke(int dispid, platform::com::InvokeKind kind,
                                const std::vector<platform::com::Variant>& args) override {
    log_->push_back({name_, dispid, kind, args});
    if (font && dispid == platform::com::DispId::Font && kind == platform::com::InvokeKind::PropertyGet)
      return platform::com::Variant(std::static_pointer_cast<platform::com::Dispatch>(font));
    auto it = answers.find(dispid);
    return it != answers.end() ? it->second(args) : platform::com::Variant();
  }

  // Every call on the control and its font, in order.
  const std::vector<DispatchCall>& calls() const { return *log_; }
  void clear() { log_->clear(); }
  // The calls of one member.
  std::vector<DispatchCall> callsOf(int dispid) const {
    std::vector<DispatchCall> out;
    for (const DispatchCall& c : *log_)
      if (c.dispid == dispid && c.object == name_) out.push_back(c);
    return out;
  }

  std::map<int, Answer> answers;
  std::shared_ptr<RecordingDispatch> font;

 private:
  std::string name_;
  std::shared_ptr<std::vector<DispatchCall>> log_;
};
