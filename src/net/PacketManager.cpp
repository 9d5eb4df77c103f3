/*
 * Routes an incoming message by its id, first to a handler made for it and then to the listed
 * receivers; the handler alone decides the result. Init and Release both empty the two tables, so
 * registrations have to follow Init.
 */
#include "net/PacketManager.h"

#include <algorithm>

#include "framework/ZvDebug.h"

namespace ZvLib {

void PacketManager::Empty() {
  _recvMsgtDic.clear();
  _recverList.clear();
}

void PacketManager::Init() {
  ManagerBase::Init();
  Empty();
}

void PacketManager::Release() {
  ManagerBase::Release();
  Empty();
}

bool PacketManager::OnRecvPacket(int id, std::span<const std::uint8_t> data) {
  using FishStructs::MsgType;
  // An id that maps to no type is treated as ECHO: no handler, no warning, yet the receivers still
  // get it.
  const MsgType mapped = FishStructs::FindMsgType(id).value_or(MsgType::ECHO);
  bool result = false;
  if (mapped != MsgType::ECHO) {
    auto it = _recvMsgtDic.find(static_cast<std::uint32_t>(id));
    if (it == _recvMsgtDic.end()) {
      ZvDebug::WarnF("recv packet id = {0},cant find func", id);
    } else {
      std::unique_ptr<IRecvMsg> handler = it->second->Create();
      result = handler->OnRecv(mapped, data);
    }
  }
  // By position, against the list's current length: a receiver added meanwhile is called for
  // this message too.
  const long outer = recverPos_;
  for (recverPos_ = 0; recverPos_ < static_cast<long>(_recverList.size()); ++recverPos_) {
    _recverList[static_cast<std::size_t>(recverPos_)]->OnRecvPacket(id, data);
  }
  recverPos_ = outer;
  return result;
}

void PacketManager::AddPacketRecver(IPacketRecver* recver) {
  if (recver) _recverList.push_back(recver);
}

void PacketManager::RemovePacketRecver(IPacketRecver* recver) {
  auto it = std::find(_recverList.begin(), _recverList.end(), recver);
  if (it == _recverList.end()) return;
  const long pos = it - _recverList.begin();
  _recverList.erase(it);
  // Removing position 1 while 2 is being called moves the position to 1; the loop's increment then
  // reaches 2, where the former 3 now stands.
  if (recverPos_ >= 0 && pos <= recverPos_) --recverPos_;
}

}  // namespace ZvLib
