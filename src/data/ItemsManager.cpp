/*
 * Answers item lookups from the cache or queues their callbacks by type. No request is sent from
 * here: a queued callback runs only once AddBackpackItemInfo receives its type.
 */
#include "data/ItemsManager.h"

namespace ZvLib {

void ItemsManager::AddBackpackItemInfo(const std::shared_ptr<ItemInfoModel>& item, bool replace) {
  if (!item) return;
  if (!replace && newItemDict_.count(item->itemTypeId)) return;
  newItemDict_[item->itemTypeId] = item;
  auto it = newFuncsDict_.find(item->itemTypeId);
  if (it == newFuncsDict_.end()) return;
  // The list is moved out and its entry erased before any call, so a callback may add or request
  // items without disturbing this loop.
  std::vector<OnRecvItemInfoFunc> waiting = std::move(it->second);
  newFuncsDict_.erase(it);
  for (auto& fn : waiting) fn(item);
}

void ItemsManager::GetBackpackItemFromServer(std::uint32_t itemTypeId, OnRecvItemInfoFunc func) {
  if (!func) return;
  if (auto it = newItemDict_.find(itemTypeId); it != newItemDict_.end()) {
    func(it->second);
    return;
  }
  newFuncsDict_[itemTypeId].push_back(std::move(func));
}

}  // namespace ZvLib
