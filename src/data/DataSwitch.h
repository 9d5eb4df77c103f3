// The server's feature switches (id to value; a switch is on when its value is 1). The update
// server sends them before login. The values of the ids the client itself consults are also
// kept in the settings store ("SwitchDefine_<id>"), so that on the next start those switches
// answer before the server's list arrives.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "data/DataModule.h"
#include "framework/ServInfo.h"

// The switch ids the client consults.
enum class SwitchDefine : std::int32_t {
  Forbit = -1,
  None = 0,
  SHOP_BUTTON = 1200,
  RANK_BUTTON = 1400,
  MAIL_BUTTON = 2100,
  HTTPS = 1503003,
  SERVICE_OFF_NOTICE = 1504200,
  BANK = 1506501,
  REPORT_MANAGER = 7890001,
  REPORT_TIPS = 8551006,
  NOTICE = 9000009,
};

namespace ZvData {

class DataSwitch : public DataModule<DataSwitch> {
 public:
  static constexpr const char* kName = "DataSwitch";

  void Init() override;
  // Forgets the received values; the saved settings stay.
  void Clear() override { dataList_.clear(); }

  bool SwitchFlag(SwitchDefine key, bool defaultValue);
  // The received value when there is one; else the saved setting; else the default.
  bool SwitchFlagInt(std::uint32_t key, bool defaultValue);
  std::uint32_t getValue(SwitchDefine key) const { return getValueInt(static_cast<std::uint32_t>(key)); }
  std::uint32_t getValueInt(std::uint32_t key) const;
  bool containKeyInt(std::uint32_t key) const { return dataList_.count(key) != 0; }
  std::size_t count() const { return dataList_.size(); }
  // Stores a received value and replaces the key's saved setting (known ids only). A value
  // above 2147483647 is kept and saved like any other; it never stops the list.
  void add(std::uint32_t key, std::uint32_t value);
  // Deletes the saved setting of every known id.
  void ClearAllCache();
  const std::vector<std::int32_t>& GetAllSwitchDefine();
  void WriteDebug() const;

  static std::string SettingKey(std::int32_t id);

 private:
  bool IsKnown(std::uint32_t key);

  std::unordered_map<std::uint32_t, std::uint32_t> dataList_;
  std::vector<std::int32_t> switchDefineArr_;
};

}  // namespace ZvData

namespace ZvLib {

struct SwitchValue {
  std::uint32_t id = 0;
  std::uint32_t flag = 0;
};

class ISwitchManager : public IManager {
 public:
  virtual void ReqUpdateServer() = 0;
  virtual void OnRecvSwitch(const std::vector<SwitchValue>* data, ServerType type) = 0;
};

class SwitchManager : public ManagerBase<SwitchManager, ISwitchManager> {
 public:
  static constexpr const char* kName = "SwitchManager";

  // Sends the switch request to the update server.
  void ReqUpdateServer() override;
  // Replaces the saved switches with the list's; ids the list lacks keep their received
  // value in memory until the next start.
  void OnRecvSwitch(const std::vector<SwitchValue>* data, ServerType type) override;
  // The same for a decoded list of records with `id` and `flag` fields.
  template <typename Seq>
  void OnRecvSwitchRecords(const Seq* data, ServerType type) {
    if (!data) return;
    std::vector<SwitchValue> values;
    for (const auto& e : *data) values.push_back(SwitchValue{static_cast<std::uint32_t>(e.id), static_cast<std::uint32_t>(e.flag)});
    OnRecvSwitch(&values, type);
  }
  void OnEnterHall() override;
};

}  // namespace ZvLib
