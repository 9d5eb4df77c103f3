/*
 * Hands a request's message to the network manager's queue.
 */
#include "net/ReqMsgBase.h"

#include "net/NetManager.h"

namespace ZvLib {

// The message is owned by this call, so a refused one is destroyed on return and another try needs
// a new one.
bool ReqMsgBase::Send(std::unique_ptr<FishStructs::MsgHead> message, ServerType type) {
  if (!message) return false;
  if (!NetManager::IsCreatedInstance()) return false;
  return NetManager::Instance()->SendMessage(std::move(message), type);
}

bool ReqMsgBase::WaitSend(std::unique_ptr<FishStructs::MsgHead> message, ServerType type, float,
                          std::function<void()>) {
  return Send(std::move(message), type);
}

}  // namespace ZvLib
