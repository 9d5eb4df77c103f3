// The broadcast hub: eleven subscriber lists, called in subscription order.
#pragma once

#include <memory>
#include <vector>

#include "framework/IManager.h"

namespace ZvLib {

class ManagerFunc : public IManager, public IManagerFunc {
 public:
  // Subscribes (null ignored). Subscribing again moves the manager to the end of every list.
  void AddManager(IManager* manager) override;
  // Unsubscribes from every list (null ignored).
  void RemoveManager(IManager* manager) override;

  // Broadcasts. The list walked is the one present when the broadcast starts; a subscriber's
  // exception ends the broadcast and reaches the caller. A subscriber freed during the
  // broadcast is skipped.
  void Init() override {}
  void Release() override;
  void Clear() override;
  void OnConnect(const ServInfo& info) override;
  void OnDisconnect(const ServInfo& info) override;
  void OnConnectFailed(const ServInfo& info) override;
  void OnLogin() override;
  void OnLogout() override;
  void OnEnterHall() override;
  void OnLeaveHall() override;
  void OnEnterGame() override;
  void OnLeaveGame() override;

  // A null record broadcasts nothing.
  void OnConnect(const ServInfo* info) { if (info) OnConnect(*info); }
  void OnDisconnect(const ServInfo* info) { if (info) OnDisconnect(*info); }
  void OnConnectFailed(const ServInfo* info) { if (info) OnConnectFailed(*info); }

  bool IsSubscribed(const IManager* manager) const;

 private:
  struct Entry {
    IManager* manager;
    std::weak_ptr<void> token;
  };
  enum List { kRelease, kClear, kConnect, kDisconnect, kConnectFailed, kLogin, kLogout,
              kEnterHall, kLeaveHall, kEnterGame, kLeaveGame, kListCount };

  template <typename Fn>
  void Broadcast(List list, Fn&& fn);

  std::vector<Entry> lists_[kListCount];
};

}  // namespace ZvLib
