// Base of every request class: a request object is made fresh for one send and hands its
// structure to the network manager's send queue.
#pragma once

#include <functional>
#include <memory>

#include "framework/ServInfo.h"
#include "protocol/MsgHead.h"

namespace ZvLib {

class ReqMsgBase {
 public:
  virtual ~ReqMsgBase() = default;

  // The structure this request sends (filled by the request class). Sending hands it over.
  std::unique_ptr<FishStructs::MsgHead>& msg() { return msg_; }
  void setMsg(std::unique_ptr<FishStructs::MsgHead> message) { msg_ = std::move(message); }

  virtual bool Send(ServerType type) { return Send(std::move(msg_), type); }
  // False without a message, or while no network manager exists (sending never creates one);
  // otherwise whether the message was queued on an established connection.
  virtual bool Send(std::unique_ptr<FishStructs::MsgHead> message, ServerType type);
  // As Send: the time and the action are accepted and not used.
  virtual bool WaitSend(ServerType type, float time, std::function<void()> action) {
    return WaitSend(std::move(msg_), type, time, std::move(action));
  }
  virtual bool WaitSend(std::unique_ptr<FishStructs::MsgHead> message, ServerType type, float time,
                        std::function<void()> action);

  template <typename T>
  static std::unique_ptr<T> GetNewItem() {
    return std::make_unique<T>();
  }

 protected:
  std::unique_ptr<FishStructs::MsgHead> msg_;
};

class IReqMsgFactory {
 public:
  virtual ~IReqMsgFactory() = default;
  virtual std::unique_ptr<ReqMsgBase> GetMsg() = 0;
};

template <typename T>
class ReqMsgFactory : public IReqMsgFactory {
 public:
  std::unique_ptr<ReqMsgBase> GetMsg() override { return ReqMsgBase::GetNewItem<T>(); }
};

}  // namespace ZvLib
