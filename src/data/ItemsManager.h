// A cache of item definitions by item type, with callbacks that wait for a definition.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/ManagerBase.h"

namespace ZvLib {

enum class ItemClass : std::int32_t { Unknow = -1, Diamond = 1, Gold = 2, Ticket = 3, Trumpet = 4, Card = 5, Entity = 6 };

struct ItemInfoModel {
  std::uint32_t itemId = 0;
  std::uint32_t itemTypeId = 0;
  std::string itemName;
  ItemClass itemClass = ItemClass::Unknow;
  std::string pngUrl;
  std::string itemDesc;
  std::uint32_t buyPrice = 0;
  std::uint32_t buyCurrencyType = 0;
  std::uint32_t sellPrice = 0;
  std::uint32_t sellCurrencyType = 0;
  std::uint32_t minPresentNum = 0;
  std::uint32_t lifeCycle = 0;
  std::uint32_t reverse2 = 0;
  std::uint32_t reverse3 = 0;
  std::string reverse4;
  std::string reverse5;
  std::string reverse6;
};

using OnRecvItemInfoFunc = std::function<void(const std::shared_ptr<ItemInfoModel>&)>;

class IItemsManager : public IManager {
 public:
  virtual void AddBackpackItemInfo(const std::shared_ptr<ItemInfoModel>& item, bool replace) = 0;
  virtual void GetBackpackGoodsItemFromServer(std::uint32_t itemTypeId, OnRecvItemInfoFunc func) = 0;
  virtual void GetBackpackItemFromServer(std::uint32_t itemTypeId, OnRecvItemInfoFunc func) = 0;
};

class ItemsManager : public ManagerBase<ItemsManager, IItemsManager> {
 public:
  static constexpr const char* kName = "ItemsManager";

  // Caches the item (unless its type is cached already and replace is false) and calls, once,
  // the callbacks waiting for its type.
  void AddBackpackItemInfo(const std::shared_ptr<ItemInfoModel>& item, bool replace) override;
  // Calls func at once with a cached definition, else keeps it waiting for one.
  void GetBackpackGoodsItemFromServer(std::uint32_t itemTypeId, OnRecvItemInfoFunc func) override {
    GetBackpackItemFromServer(itemTypeId, std::move(func));
  }
  void GetBackpackItemFromServer(std::uint32_t itemTypeId, OnRecvItemInfoFunc func) override;

  void Clear() override {
    newItemDict_.clear();
    newFuncsDict_.clear();
  }
  void Release() override { Clear(); }

 private:
  std::unordered_map<std::uint32_t, std::shared_ptr<ItemInfoModel>> newItemDict_;
  std::unordered_map<std::uint32_t, std::vector<OnRecvItemInfoFunc>> newFuncsDict_;
};

}  // namespace ZvLib
