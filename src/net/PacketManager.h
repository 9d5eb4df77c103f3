// The dispatch table from message id to receive handler, and the packet receivers that see every
// message. Main thread only: registration at start-up, dispatch from the network manager's
// per-frame step.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/KeptBlocks.h"
#include "framework/ManagerBase.h"
#include "protocol/MsgType.h"

namespace ZvLib {

// A receive handler: decodes one message and acts on it. `data` is the whole frame, header
// first, and is valid only during the call.
// A handler object is made for every message and dropped after it, so its memory comes from the
// kept blocks (the deleting destructor hands back the size of the class made): a full room
// dispatches hundreds a second without asking the heap.
class IRecvMsg {
 public:
  virtual ~IRecvMsg() = default;
  virtual bool OnRecv(FishStructs::MsgType id, std::span<const std::uint8_t> data) = 0;

  static void* operator new(std::size_t bytes) { return engine::TakeKeptBlock(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept { engine::GiveKeptBlock(block, bytes); }
};

// Base of every receive handler: keeps the id and the bytes, then runs the class's OnRecv().
// A handler object lives for one message.
class RecvMsgBase : public IRecvMsg {
 public:
  bool OnRecv(FishStructs::MsgType id, std::span<const std::uint8_t> data) override {
    msgid = id;
    msgdata = data;
    return OnRecv();
  }
  virtual bool OnRecv() { return true; }

 protected:
  FishStructs::MsgType msgid = FishStructs::MsgType::ECHO;
  std::span<const std::uint8_t> msgdata;
};

class IRecvMsgFactory {
 public:
  virtual ~IRecvMsgFactory() = default;
  virtual std::unique_ptr<IRecvMsg> Create() = 0;
};

template <typename T>
class RecvMsgFactory : public IRecvMsgFactory {
 public:
  std::unique_ptr<IRecvMsg> Create() override { return std::make_unique<T>(); }
};

// Sees every dispatched message after its handler (the result is not used).
class IPacketRecver {
 public:
  virtual ~IPacketRecver() = default;
  virtual bool OnRecvPacket(int id, std::span<const std::uint8_t> data) = 0;
};

class IPacketManager : public IManager {
 public:
  template <typename T>
  void AddUnPacket(std::uint32_t id) {
    SetFactory(id, std::make_unique<RecvMsgFactory<T>>());
  }
  template <typename T>
  void AddUnPacket(FishStructs::MsgType id) {
    AddUnPacket<T>(static_cast<std::uint32_t>(id));
  }
  virtual void RemoveUnPacket(std::uint32_t id) = 0;
  void RemoveUnPacket(FishStructs::MsgType id) { RemoveUnPacket(static_cast<std::uint32_t>(id)); }
  virtual bool OnRecvPacket(int id, std::span<const std::uint8_t> data) = 0;
  virtual void AddPacketRecver(IPacketRecver* recver) = 0;
  virtual void RemovePacketRecver(IPacketRecver* recver) = 0;

 protected:
  virtual void SetFactory(std::uint32_t id, std::unique_ptr<IRecvMsgFactory> factory) = 0;
};

class PacketManager : public ManagerBase<PacketManager, IPacketManager> {
 public:
  static constexpr const char* kName = "PacketManager";

  void RemoveUnPacket(std::uint32_t id) override { _recvMsgtDic.erase(id); }
  using IPacketManager::RemoveUnPacket;
  void RemoveRecvMsg(FishStructs::MsgType id) { RemoveUnPacket(id); }
  bool OnRecvPacket(int id, std::span<const std::uint8_t> data) override;
  void AddPacketRecver(IPacketRecver* recver) override;
  void RemovePacketRecver(IPacketRecver* recver) override;

  void Init() override;
  void Release() override;

  bool HasHandler(std::uint32_t id) const { return _recvMsgtDic.count(id) != 0; }
  std::size_t RecverCount() const { return _recverList.size(); }

 protected:
  void SetFactory(std::uint32_t id, std::unique_ptr<IRecvMsgFactory> factory) override {
    _recvMsgtDic[id] = std::move(factory);
  }

 private:
  void Empty();

  std::unordered_map<std::uint32_t, std::unique_ptr<IRecvMsgFactory>> _recvMsgtDic;
  std::vector<IPacketRecver*> _recverList;
  // Position of the receiver being called while a message is handed to the receivers (-1
  // otherwise); a receiver removed at or before it moves it back, so none is skipped.
  long recverPos_ = -1;
};

}  // namespace ZvLib
