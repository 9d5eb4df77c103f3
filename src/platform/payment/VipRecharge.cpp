/*
 * Loads the recharge catalogue by type and keeps it in memory and in one cache file per user and
 * type. A request sends the digest of the list already known; an answer with the same digest makes
 * the manager read the cache file, while any other usable answer is parsed, sorted, stored and,
 * with useCache, written to disk. Callbacks get a pointer into lists_, or null on failure. lists_
 * is keyed by type alone and is cleared at login, while digests and files also carry the user id.
 * Payments look up prices in the same lists.
 */
#include "platform/payment/VipRecharge.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <charconv>
#include "data/DataUser.h"
#include "engine/io/Paths.h"
#include "framework/JsonExtension.h"
#include "framework/ServiceSource.h"
#include "framework/Utility/SettingTool.h"
#include "framework/ZvDebug.h"
#include "net/http/HttpClientManager.h"
#include "net/http/HttpGetMode.h"
#include "net/http/URLManager.h"
#include "resources/CdnFileManager.h"

namespace ZvData {

// Guards the cast to VipRechargeType in FromJson. A type not listed here, such as 4, makes its
// items drop out of the catalogue, so a new type has to be added here too.
bool IsVipRechargeType(std::int32_t v) {
  switch (v) {
    case -1:
    case 0:
    case 3:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 90:
    case 91:
    case 92:
    case 93:
    case 99:
    case 100:
    case 101:
    case 1000:
      return true;
    default:
      return false;
  }
}

namespace {

// Accepts a text only when all of it is a number: "12" gives 12, while "12a", " 12" and an empty
// text give nothing.
std::optional<std::int32_t> ParseInt(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
  return value;
}

// Keeps empty parts and returns at least one: "a||b" split at '|' gives "a", "" and "b", and an
// empty text gives one empty part. Callers may therefore read the first part unchecked.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

// Takes "type:num" or "type:item|num": "1:500" gives type 1 and num 500 with itemTypeID left at
// its default, and "3:1001|5" gives type 3, item 1001 and num 5. Text after a second ':' or '|' is
// ignored, and a part that is not a number rejects the entry.
std::optional<GiftExtraInfo> GiftExtraInfo::CreateGiftExtraInfo(const std::string& text) {
  std::vector<std::string> parts = Split(text, ':');
  if (parts.size() < 2) return std::nullopt;
  GiftExtraInfo info;
  auto type = ParseInt(parts[0]);
  if (!type) return std::nullopt;
  info.type = *type;
  std::vector<std::string> rest = Split(parts[1], '|');
  if (rest.size() >= 2) {
    auto id = ParseInt(rest[0]);
    auto num = ParseInt(rest[1]);
    if (!id || !num) return std::nullopt;
    info.itemTypeID = *id;
    info.num = *num;
  } else {
    auto num = ParseInt(rest[0]);
    if (!num) return std::nullopt;
    info.num = *num;
  }
  return info;
}

// Entries that cannot be read are skipped, not fatal: "1:500;;3:1001|5" gives two gifts.
std::vector<GiftExtraInfo> GiftExtraInfo::AnalyticGiftExtraInfoList(const std::string& text) {
  std::vector<GiftExtraInfo> list;
  if (text.empty()) return list;
  for (const std::string& entry : Split(text, ';'))
    if (auto info = CreateGiftExtraInfo(entry)) list.push_back(*info);
  return list;
}

std::optional<VipRechargeItem> VipRechargeItem::FromJson(const nlohmann::json& e) {
  const nlohmann::json* j = &e;
  std::int32_t type = JsonExtension::GetInt(j, "type");
  if (!IsVipRechargeType(type)) return std::nullopt;
  VipRechargeItem item;
  item.type = static_cast<VipRechargeType>(type);
  item.rechargeId = JsonExtension::GetInt(j, "recharge_id");
  item.name = JsonExtension::GetString(j, "name");
  item.nameKey = JsonExtension::GetString(j, "name_key");
  item.position = JsonExtension::GetInt(j, "pos");
  item.icon = JsonExtension::GetString(j, "icon");
  item.status = JsonExtension::GetInt(j, "label");
  item.price = JsonExtension::GetInt(j, "rmb");
  item.money = JsonExtension::GetInt(j, "money");
  item.giftDaily = JsonExtension::GetString(j, "gift_daily");
  item.giftExtra = JsonExtension::GetString(j, "gift_extra");
  item.vip = JsonExtension::GetInt(j, "vip");
  item.discount = JsonExtension::GetString(j, "discount");
  item.buyNum = JsonExtension::GetInt(j, "buy_num");
  item.boughtNum = JsonExtension::GetInt(j, "bought_num");
  item.field1 = JsonExtension::GetString(j, "Field1");
  item.field2 = JsonExtension::GetString(j, "Field2");
  item.field2Key = JsonExtension::GetString(j, "Field2_Key");
  item.field3 = JsonExtension::GetString(j, "Field3");
  item.itemTypeId = JsonExtension::GetInt(j, "item_typeid");
  item.totalValue = JsonExtension::GetInt(j, "rmb_worth");
  item.unitPrice = JsonExtension::GetInt(j, "unit_price");
  return item;
}

// Drops trailing zeros of the cents: 2000 gives "$20", 1950 "$19.5", 1905 "$19.05" and -50
// "$-0.5". The sign is handled apart because division would lose it for amounts under one unit,
// and 64 bits let the lowest 32-bit price be negated.
std::string VipRechargeItem::PriceText() const {
  const std::int64_t cents = price;
  const bool negative = cents < 0;
  const std::int64_t whole = (negative ? -cents : cents) / 100;
  std::int64_t frac = (negative ? -cents : cents) % 100;
  std::string text = std::string("$") + (negative ? "-" : "") + std::to_string(whole);
  if (frac != 0) {
    text += "." + std::to_string(frac / 10);
    if (frac % 10 != 0) text += std::to_string(frac % 10);
  }
  return text;
}

std::string VipRechargeItem::BadgeText() const {
  if (discount.empty() || discount == "0") return {};
  return discount + "%";
}

// Compares instead of subtracting, which could overflow for values far apart.
int VipRechargeItem::SortByPos(const VipRechargeItem& a, const VipRechargeItem& b) {
  return a.position < b.position ? -1 : (a.position > b.position ? 1 : 0);
}
int VipRechargeItem::SortByPrice(const VipRechargeItem& a, const VipRechargeItem& b) {
  return a.price < b.price ? -1 : (a.price > b.price ? 1 : 0);
}

}  // namespace ZvData

namespace ZvLib {

using ZvData::VipRechargeItem;
using ZvData::VipRechargeType;

namespace {
std::uint32_t CurrentUin() { return ZvData::DataUser::Instance()->uin(); }
std::string TypeText(VipRechargeType type) { return std::to_string(static_cast<std::int32_t>(type)); }
}  // namespace

void VipRechargeManager::Init() {
  ManagerBase::Init();
  cacheFolder_ = engine::Paths::PersistentDir() + "/cdncache/";
  std::error_code ec;
  // The error code form does not throw. If the folder cannot be made, the later cache write fails
  // and is logged, and lists still work from memory.
  std::filesystem::create_directories(cacheFolder_, ec);
}

// Lists carry no user id, so those of the previous login have to go. Pointers from
// getVipRechargeItem end here as well. Digests can stay, being keyed by user.
void VipRechargeManager::OnLogin() { lists_.clear(); }

void VipRechargeManager::OnEnterHall() {
  if (!backHallOpenShop_) return;
  // Cleared before the shop opens, so one request opens it once, even if opening leads back into
  // this method.
  backHallOpenShop_ = false;
  ServiceSource<IMallOpener>::Call([](IMallOpener& opener) { opener.OpenMall(); });
}

std::string VipRechargeManager::CacheFilePath(VipRechargeType type) const {
  return cacheFolder_ + "recharge_" + std::to_string(CurrentUin()) + "_" + TypeText(type);
}

std::string VipRechargeManager::Md5Key(std::uint32_t uin, VipRechargeType type) {
  return "Recharge_Md5_" + std::to_string(uin) + "_" + TypeText(type);
}

bool VipRechargeManager::HasServerData(VipRechargeType type) {
  return std::any_of(lists_.begin(), lists_.end(), [type](const auto& e) { return e.first == type; });
}

// Searches the loaded lists of each type and requests nothing. The pointer holds until that list
// is replaced or cleared, so callers copy what they need, as TuziItem::init does.
const VipRechargeItem* VipRechargeManager::getVipRechargeItem(std::int32_t id) {
  for (const auto& [type, list] : lists_)
    for (const VipRechargeItem& item : list)
      if (item.rechargeId == id) return &item;
  return nullptr;
}

std::string VipRechargeManager::KnownMd5(VipRechargeType type) {
  const auto key = std::make_pair(CurrentUin(), type);
  auto it = md5s_.find(key);
  if (it != md5s_.end()) return it->second;
  const std::string settingKey = Md5Key(key.first, type);
  std::string saved = Utility::SettingTool::HasKey(settingKey)
                          ? Utility::SettingTool::ReadString(settingKey, "")
                          : std::string();
  // A digest without its file is useless: the server's answer could match it and there would be
  // nothing to read. Clearing it makes the next request ask for the full list.
  if (!saved.empty() && !std::filesystem::exists(CacheFilePath(type))) {
    saved.clear();
    Utility::SettingTool::Save(settingKey, std::string());
  }
  md5s_[key] = saved;
  return saved;
}

// Stores an empty digest instead of erasing the entry; KnownMd5 would otherwise load the saved one
// again.
void VipRechargeManager::ForgetMd5(VipRechargeType type) { md5s_[{CurrentUin(), type}] = std::string(); }

void VipRechargeManager::ReqVipRechargeItems(VipRechargeType type, bool useCache,
                                             OnVipRechargeItemsGotten callback) {
  // A list in memory answers at once, before this method returns, so callers have to expect the
  // callback during the call.
  if (useCache) {
    for (const auto& [t, list] : lists_)
      if (t == type) {
        if (callback) callback(&list);
        return;
      }
  }
  std::string address;
  if (IURLManager* urls = URLManager::Instance()) address = urls->GetRechargeItemListUrl();
  HttpGetMode mode(address, "");
  mode.AddCommonParam();
  // Sent even when useCache is off, so such a request can also be answered from the cache file.
  mode.AddParam(URLDefine::CONST_KEY_STR_MD5, KnownMd5(type), true);
  mode.AddParam(CONST_PARAM_RECHARGE_TYPE, TypeText(type), true);
  const std::string url = address.empty() ? std::string() : mode.GetUrl(true);
  int queued = HttpClientManager::Instance()->reqHttpGet(
      url, kRequestTimeOut, [this, type, useCache, callback](HttpResult result, const std::string& text) {
        OnAnswer(type, useCache, callback, result, text);
      });
  // A non-zero result means the request was not queued, so the caller hears of the failure here.
  if (queued != 0 && callback) callback(nullptr);
}

std::optional<VipRechargeList> VipRechargeManager::ParseList(VipRechargeType type,
                                                             const nlohmann::json& answer) {
  // Nothing is returned when there is no itemlist; an itemlist that is no array or has no usable
  // item gives an empty list. ReadCache treats the two differently.
  if (!answer.is_object() || !answer.contains("itemlist")) return std::nullopt;
  const std::string rebate =
      type == VipRechargeType::NovicePackage ? JsonExtension::GetString(&answer, "discount") : std::string();
  VipRechargeList list;
  const nlohmann::json& items = answer["itemlist"];
  if (items.is_array()) {
    for (const nlohmann::json& element : items) {
      auto item = VipRechargeItem::FromJson(element);
      if (!item) continue;
      // The answer has one discount for the whole novice list, copied to each item; other types
      // get an empty text.
      item->rebate = rebate;
      list.push_back(std::move(*item));
    }
  }
  // Stable, so that items of equal position or price keep the server's order.
  auto cmp =
      type == VipRechargeType::NovicePackage ? &VipRechargeItem::SortByPrice : &VipRechargeItem::SortByPos;
  std::stable_sort(list.begin(), list.end(), [cmp](const auto& a, const auto& b) { return cmp(a, b) < 0; });
  return list;
}

// Replacing a list destroys its old items, so pointers to them must not be kept across a request.
void VipRechargeManager::Store(VipRechargeType type, VipRechargeList list) {
  for (auto& entry : lists_)
    if (entry.first == type) {
      entry.second = std::move(list);
      return;
    }
  lists_.emplace_back(type, std::move(list));
}

void VipRechargeManager::OnAnswer(VipRechargeType type, bool useCache,
                                  const OnVipRechargeItemsGotten& callback, HttpResult result,
                                  const std::string& text) {
  if (result != HttpResult::Succ) {
    if (IURLManager* urls = URLManager::Instance()) urls->SwitchRechargeIndex();
    if (callback) callback(nullptr);
    return;
  }
  std::optional<VipRechargeList> list;
  std::string md5;
  if (!text.empty()) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_discarded() && json.is_object() && json.contains("itemlist")) {
      md5 = JsonExtension::GetString(&json, "md5");
      // An equal digest means the cache file already holds this list, so the answer's own items
      // are not parsed.
      if (md5 == KnownMd5(type)) {
        ReadCache(type, callback);
        return;
      }
      list = ParseList(type, json);
    }
  }
  if (!list || list->empty()) {
    // The next request then sends an empty digest and is not answered with "unchanged" for a list
    // that could not be used.
    ForgetMd5(type);
    if (callback) callback(nullptr);
    return;
  }
  Store(type, std::move(*list));
  // Without useCache the list goes to memory alone; file and digest stay those of the last cached
  // answer and so still belong together.
  if (useCache) {
    md5s_[{CurrentUin(), type}] = md5;
    const std::string path = CacheFilePath(type);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test, because buffered data may fail to reach the disk only now. The new
    // digest is saved only after a complete write, so it does not describe a half-written file
    // after a restart.
    out.close();
    if (out)
      Utility::SettingTool::Save(Md5Key(CurrentUin(), type), md5);
    else
      ZvDebug::Error("recharge cache write failed: " + path);
  }
  if (callback) {
    for (const auto& [t, l] : lists_)
      if (t == type) callback(&l);
  }
}

void VipRechargeManager::ReadCache(VipRechargeType type, const OnVipRechargeItemsGotten& callback) {
  // Taken before the read starts, so a failure clears the digest of the user who asked, even if
  // another has logged in since.
  const std::uint32_t uin = CurrentUin();
  // Clears the digest in memory and in the settings, so the next request fetches the full list
  // instead of trying the same file again.
  auto fail = [this, type, uin, callback](const VipRechargeList* list) {
    md5s_[{uin, type}] = std::string();
    Utility::SettingTool::Save(Md5Key(uin, type), std::string());
    if (callback) callback(list);
  };
  const std::string url = "file:///" + CacheFilePath(type);
  bool queued = CdnFileManager::Instance()->DownloadFile(
      url, false,
      [this, type, callback, fail](HttpResult result, IHttpFile& file) {
        if (result != HttpResult::Succ) return fail(nullptr);
        auto json = nlohmann::json::parse(file.strContent(), nullptr, false);
        std::optional<VipRechargeList> list;
        if (!json.is_discarded()) list = ParseList(type, json);
        if (!list) return fail(nullptr);
        Store(type, std::move(*list));
        const VipRechargeList* stored = nullptr;
        for (const auto& [t, l] : lists_)
          if (t == type) stored = &l;
        // Store has just put an entry of this type in place, so the pointer is set. An empty list
        // also drops the digest, but the caller gets the empty list, not null.
        if (stored->empty()) return fail(stored);
        if (callback) callback(stored);
      },
      kFileTimeOut);
  if (!queued) fail(nullptr);
}

}  // namespace ZvLib
