// The coin catalogue: the item lists of the payment server per recharge type, kept in memory
// for the session and on disk per user while the server reports the same checksum ("md5").
// Payment looks items up by recharge id to learn their price and name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/ManagerBase.h"
#include "resources/CdnHttpInterface.h"

namespace ZvData {

enum class VipRechargeType : std::int32_t {
  None = -1,
  All = 0,
  MonthCard = 3,
  BlackGold = 6,
  Mole = 7,
  ETuzi = 8,
  NovicePackage = 9,
  DailyPackage = 10,
  NewGoin = 90,
  NewDiamond = 91,
  NewItem = 92,
  NewITuzi = 93,
  FirstRecharge = 99,
  PrizePoolWar = 100,
  LoginTurntableV2 = 101,
  MysteryShop = 1000,
};

// Whether a number names a recharge type.
bool IsVipRechargeType(std::int32_t value);

// One extra gift of an item: "type:num" or "type:itemTypeID|num".
struct GiftExtraInfo {
  std::int32_t type = 0;
  std::int32_t itemTypeID = 0;
  std::int32_t num = 0;

  // Null for an entry with fewer than two parts or a number that does not parse.
  static std::optional<GiftExtraInfo> CreateGiftExtraInfo(const std::string& text);
  // Entries separated by ';'; unreadable entries are skipped.
  static std::vector<GiftExtraInfo> AnalyticGiftExtraInfoList(const std::string& text);
};

struct VipRechargeItem {
  VipRechargeType type = VipRechargeType::None;
  std::int32_t rechargeId = 0;
  std::string name;
  std::string nameKey;
  std::int32_t position = 0;
  std::string icon;
  std::int32_t status = 0;
  std::int32_t price = 0;  // cents
  std::int32_t money = 0;
  std::string giftDaily;
  std::string giftExtra;
  std::int32_t vip = 0;
  std::string discount;
  std::int32_t buyNum = 0;
  std::int32_t boughtNum = 0;
  std::string field1;
  std::string field2;
  std::string field2Key;
  std::string field3;
  std::int32_t itemTypeId = 0;
  std::int32_t totalValue = 0;
  std::int32_t unitPrice = 0;
  std::string rebate;

  // Null when the element's "type" is not a recharge type.
  static std::optional<VipRechargeItem> FromJson(const nlohmann::json& element);
  // The shop's texts: "$" and the price in currency units in its shortest form (199 gives
  // "$1.99", 1000 "$10", 50 "$0.5"); the discount badge, empty when there is none.
  std::string PriceText() const;
  std::string BadgeText() const;

  static int SortByPos(const VipRechargeItem& a, const VipRechargeItem& b);
  static int SortByPrice(const VipRechargeItem& a, const VipRechargeItem& b);
};

}  // namespace ZvData

namespace ZvLib {

using VipRechargeList = std::vector<ZvData::VipRechargeItem>;
// Called with the list, or null when nothing could be loaded.
using OnVipRechargeItemsGotten = std::function<void(const VipRechargeList* items)>;

class IVipRechargeManager : public IManager {
 public:
  virtual bool HasServerData(ZvData::VipRechargeType type) = 0;
  virtual const ZvData::VipRechargeItem* getVipRechargeItem(std::int32_t id) = 0;
  virtual void ReqVipRechargeItems(ZvData::VipRechargeType type, bool useCache,
                                   OnVipRechargeItemsGotten callback) = 0;
  virtual bool IsBackHallOpenNormalShop() const = 0;
  virtual void IsBackHallOpenNormalShop(bool value) = 0;
};

// What opens the coin shop in the current scene (the hall registers it in ServiceSource).
class IMallOpener {
 public:
  virtual ~IMallOpener() = default;
  // True when the shop window opened.
  virtual bool OpenMall() = 0;
};

class VipRechargeManager : public ManagerBase<VipRechargeManager, IVipRechargeManager> {
 public:
  static constexpr const char* kName = "VipRechargeManager";
  static constexpr const char* CONST_PARAM_RECHARGE_TYPE = "item_type";
  static constexpr const char* CONST_CACHE_FILE_FORMATE = "recharge_{0}_{1}";
  static constexpr const char* CONST_RECHARGE_MD5_FORMATE = "Recharge_Md5_{0}_{1}";
  static constexpr float kRequestTimeOut = 10;
  static constexpr std::uint32_t kFileTimeOut = 30;

  void Init() override;
  void OnLogin() override;
  void OnEnterHall() override;

  bool HasServerData(ZvData::VipRechargeType type) override;
  const ZvData::VipRechargeItem* getVipRechargeItem(std::int32_t id) override;
  void ReqVipRechargeItems(ZvData::VipRechargeType type, bool useCache,
                           OnVipRechargeItemsGotten callback) override;
  bool IsBackHallOpenNormalShop() const override { return backHallOpenShop_; }
  void IsBackHallOpenNormalShop(bool value) override { backHallOpenShop_ = value; }

  // The user's cache file of a type, and the settings key of its checksum.
  std::string CacheFilePath(ZvData::VipRechargeType type) const;
  static std::string Md5Key(std::uint32_t uin, ZvData::VipRechargeType type);
  // The list parsed from an answer (rebate, dropped members, sort); null without "itemlist".
  static std::optional<VipRechargeList> ParseList(ZvData::VipRechargeType type, const nlohmann::json& answer);

 private:
  std::string KnownMd5(ZvData::VipRechargeType type);
  void OnAnswer(ZvData::VipRechargeType type, bool useCache, const OnVipRechargeItemsGotten& callback,
                HttpResult result, const std::string& text);
  void ReadCache(ZvData::VipRechargeType type, const OnVipRechargeItemsGotten& callback);
  void Store(ZvData::VipRechargeType type, VipRechargeList list);
  void ForgetMd5(ZvData::VipRechargeType type);

  std::string cacheFolder_;
  // Loaded lists in order of first load: the lookup by recharge id prefers the earliest.
  std::vector<std::pair<ZvData::VipRechargeType, VipRechargeList>> lists_;
  // Checksums per user and type: the cache files are per user, so one user's checksum must
  // never make another user's request read a file that is not theirs.
  std::map<std::pair<std::uint32_t, ZvData::VipRechargeType>, std::string> md5s_;
  bool backHallOpenShop_ = false;
};

}  // namespace ZvLib
