/*
 * Passes lifecycle events on to the subscribed managers. Subscribing puts an entry in every event
 * list, pairing the raw pointer with the manager's life token. Each hook defined here hands its
 * own list and a call to Broadcast, which tests the token before it touches the pointer.
 */
#include "framework/ManagerFunc.h"

#include <algorithm>

namespace ZvLib {

void ManagerFunc::AddManager(IManager* manager) {
  if (!manager) return;
  // Dropping old entries first keeps a manager added twice from being called twice per event: with
  // A, B subscribed, adding A again gives B, A.
  RemoveManager(manager);
  for (auto& list : lists_) list.push_back({manager, manager->LifeToken()});
}

void ManagerFunc::RemoveManager(IManager* manager) {
  if (!manager) return;
  for (auto& list : lists_) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.manager == manager; }),
               list.end());
  }
}

bool ManagerFunc::IsSubscribed(const IManager* manager) const {
  // Any list would answer the same, since adding and removing change all of them alike.
  const auto& list = lists_[kRelease];
  return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.manager == manager; });
}

template <typename Fn>
void ManagerFunc::Broadcast(List list, Fn&& fn) {
  // Hooks may add or remove managers during the walk, which would invalidate iterators into the
  // live list. A manager removed midway but still alive is therefore still called, and one added
  // midway waits for the next broadcast.
  const std::vector<Entry> snapshot = lists_[list];
  for (const auto& e : snapshot) {
    if (e.token.expired()) continue;
    fn(*e.manager);
  }
}

void ManagerFunc::Release() { Broadcast(kRelease, [](IManager& m) { m.Release(); }); }
void ManagerFunc::Clear() { Broadcast(kClear, [](IManager& m) { m.Clear(); }); }
void ManagerFunc::OnConnect(const ServInfo& info) {
  Broadcast(kConnect, [&](IManager& m) { m.OnConnect(info); });
}
void ManagerFunc::OnDisconnect(const ServInfo& info) {
  Broadcast(kDisconnect, [&](IManager& m) { m.OnDisconnect(info); });
}
void ManagerFunc::OnConnectFailed(const ServInfo& info) {
  Broadcast(kConnectFailed, [&](IManager& m) { m.OnConnectFailed(info); });
}
void ManagerFunc::OnLogin() { Broadcast(kLogin, [](IManager& m) { m.OnLogin(); }); }
void ManagerFunc::OnLogout() { Broadcast(kLogout, [](IManager& m) { m.OnLogout(); }); }
void ManagerFunc::OnEnterHall() { Broadcast(kEnterHall, [](IManager& m) { m.OnEnterHall(); }); }
void ManagerFunc::OnLeaveHall() { Broadcast(kLeaveHall, [](IManager& m) { m.OnLeaveHall(); }); }
void ManagerFunc::OnEnterGame() { Broadcast(kEnterGame, [](IManager& m) { m.OnEnterGame(); }); }
void ManagerFunc::OnLeaveGame() { Broadcast(kLeaveGame, [](IManager& m) { m.OnLeaveGame(); }); }

}  // namespace ZvLib
