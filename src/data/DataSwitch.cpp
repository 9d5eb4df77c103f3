/*
 * Holds switch values at two levels: the received ones in memory, and a copy of the known ids in
 * the settings store. A received list enters at SwitchManager::OnRecvSwitch, which wipes the saved
 * copies and passes each pair to DataSwitch::add to fill both levels again; SwitchFlagInt then
 * reads memory first and the store second.
 */
#include "data/DataSwitch.h"

#include <algorithm>

#include "config/LocalSettings.h"
#include "config/PlatformServices.h"
#include "framework/ZvDebug.h"

namespace ZvData {

namespace {
// Only ids in this table are saved by add and wiped by ClearAllCache, so a new SwitchDefine member
// needs an entry here to last past a restart.
constexpr SwitchDefine kAllSwitches[] = {
    SwitchDefine::Forbit, SwitchDefine::None, SwitchDefine::SHOP_BUTTON, SwitchDefine::RANK_BUTTON,
    SwitchDefine::MAIL_BUTTON, SwitchDefine::HTTPS, SwitchDefine::SERVICE_OFF_NOTICE, SwitchDefine::BANK,
    SwitchDefine::REPORT_MANAGER, SwitchDefine::REPORT_TIPS, SwitchDefine::NOTICE};
}  // namespace

std::string DataSwitch::SettingKey(std::int32_t id) { return "SwitchDefine_" + std::to_string(id); }

void DataSwitch::Init() {
  Clear();
  GetAllSwitchDefine();
}

const std::vector<std::int32_t>& DataSwitch::GetAllSwitchDefine() {
  if (switchDefineArr_.empty()) {
    for (SwitchDefine s : kAllSwitches) switchDefineArr_.push_back(static_cast<std::int32_t>(s));
  }
  return switchDefineArr_;
}

bool DataSwitch::IsKnown(std::uint32_t key) {
  const auto& known = GetAllSwitchDefine();
  return std::find(known.begin(), known.end(), static_cast<std::int32_t>(key)) != known.end();
}

bool DataSwitch::SwitchFlag(SwitchDefine key, bool defaultValue) {
  return SwitchFlagInt(static_cast<std::uint32_t>(key), defaultValue);
}

bool DataSwitch::SwitchFlagInt(std::uint32_t key, bool defaultValue) {
  // Only 1 counts as on: a received 2 gives false even when the default is true, and the saved
  // setting is not read.
  if (auto it = dataList_.find(key); it != dataList_.end()) return it->second == 1;
  return ZvLib::LocalSettings::ReadInt(SettingKey(static_cast<std::int32_t>(key)), defaultValue ? 1 : 0) == 1;
}

// Looks at received values only; 0 means a received 0 or no value at all, which containKeyInt
// tells apart.
std::uint32_t DataSwitch::getValueInt(std::uint32_t key) const {
  auto it = dataList_.find(key);
  return it == dataList_.end() ? 0 : it->second;
}

void DataSwitch::add(std::uint32_t key, std::uint32_t value) {
  dataList_[key] = value;
  const std::string settingKey = SettingKey(static_cast<std::int32_t>(key));
  // Deleting first means that a failed save leaves no older value to be read on the next start.
  ZvLib::LocalSettings::DeleteKey(settingKey);
  if (!IsKnown(key)) return;
  // Values above 2147483647 are stored whole too; they never read back as 1, so such a switch
  // is off on the next start, as it is now.
  if (!ZvLib::LocalSettings::SaveUInt(settingKey, value)) {
    ZvLib::ZvDebug::WarnF("switch {0}: value {1} could not be saved", static_cast<std::int32_t>(key), value);
  }
}

void DataSwitch::ClearAllCache() {
  for (std::int32_t id : GetAllSwitchDefine()) ZvLib::LocalSettings::DeleteKey(SettingKey(id));
}

void DataSwitch::WriteDebug() const { ZvLib::ZvDebug::Debug("DataSwitch"); }

}  // namespace ZvData

namespace ZvLib {

void SwitchManager::ReqUpdateServer() {
  if (IDataRequests* req = PlatformServices::Requests()) req->ReqUpdateSwitchFlag();
}

void SwitchManager::OnRecvSwitch(const std::vector<SwitchValue>* data, ServerType) {
  if (!data) return;
  ZvData::DataSwitch* sw = ZvData::DataSwitch::Instance();
  // Must come before the loop, or it would delete what add has just saved. An empty list still
  // wipes the saved settings; a null one changes nothing.
  sw->ClearAllCache();
  for (const SwitchValue& v : *data) sw->add(v.id, v.flag);
}

void SwitchManager::OnEnterHall() { ZvData::DataSwitch::Instance()->WriteDebug(); }

}  // namespace ZvLib
