// The shop catalogue as the recharge server answers it: a JSON object with "md5", "discount" and
// "itemlist", whose elements become shop items (their gift lists, price and badge texts). The
// first byte picks the catalogue kind; nothing may throw or crash, and every item of a parsed
// list must give its texts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/payment/VipRecharge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fishfuzz::Host();
  if (size == 0) return 0;
  static constexpr ZvData::VipRechargeType kTypes[] = {
      ZvData::VipRechargeType::All,           ZvData::VipRechargeType::MonthCard,
      ZvData::VipRechargeType::NovicePackage, ZvData::VipRechargeType::DailyPackage,
      ZvData::VipRechargeType::NewGoin,       ZvData::VipRechargeType::NewItem};
  const ZvData::VipRechargeType type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return 0;
  auto list = ZvLib::VipRechargeManager::ParseList(type, json);
  if (!list) return 0;
  for (const ZvData::VipRechargeItem& item : *list) {
    (void)item.PriceText();
    (void)item.BadgeText();
    (void)ZvData::GiftExtraInfo::AnalyticGiftExtraInfoList(item.giftExtra);
    (void)ZvData::GiftExtraInfo::AnalyticGiftExtraInfoList(item.giftDaily);
  }
  return 0;
}
