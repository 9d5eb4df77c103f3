// The wealth rank: the manager that asks for a ranking by kind and keeps the numbered rows of
// each kind, the window with its table and the own place, and one ranked row.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/IManager.h"
#include "framework/ManagerBase.h"
#include "handlers/HallServices.h"
#include "ui/UITable.h"
#include "ui/WindowManager.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace ZvData {
struct WealthRankInfo {
  std::int32_t curIndex = 0;  // the place, from 1
  RankType type = RankType::GOLD;
  std::uint32_t uin = 0;
  std::string nick;
  std::string pic;
  std::uint64_t wealth = 0;
  std::uint32_t vip = 0;
  std::string signature;
};
}  // namespace ZvData

class IRankService : public ZvLib::IManager, public IRankManager {
 public:
  virtual void ReqRankListByType(ZvData::RankType type) = 0;
  virtual std::vector<ZvData::WealthRankInfo> GetRankList(ZvData::RankType type) const = 0;
  virtual std::int32_t GetRankByUin(ZvData::RankType type, std::uint32_t uin) const = 0;
};

class RankManager : public ZvLib::ManagerBase<RankManager, IRankService> {
 public:
  static constexpr const char* kName = "RankManager";
  // A ranking that never comes ends the busy overlay with this text.
  static constexpr float kWait = 10.f;
  static constexpr int kTimeOutText = 130328;

  static void RegisterService();
  void ReqRankListByType(ZvData::RankType type) override;
  void RecvRankList(const std::vector<FishStructs::WealthRankInfo>& infoList, std::int32_t type) override;
  std::vector<ZvData::WealthRankInfo> GetRankList(ZvData::RankType type) const override;
  std::int32_t GetRankByUin(ZvData::RankType type, std::uint32_t uin) const override;

 private:
  std::map<ZvData::RankType, std::vector<ZvData::WealthRankInfo>> rankList_;
};

class RankWindow : public WindowBase {
 public:
  static constexpr const char* kName = "RankWindow";

 protected:
  void OnInitView() override;
  void onShow() override;

 private:
  void OnGetRankList(std::int32_t, const std::any&);
  engine::Ref<UITable> tableList_;
  engine::Ref<engine::ui::Text> myRank_;
  engine::Ref<engine::SceneObject> goNoRank_;
  ZvData::RankType selectType_ = ZvData::RankType::GOLD;
};

class RankItemCell : public UITableItemBase {
 public:
  static constexpr const char* kName = "RankItemCell";
  static constexpr const char* kHeadAtlas = "Atlas/AccountInfo/AccountInfo";
  static constexpr const char* kSystemHead = "系统头像";
  void Clear() override { data_.reset(); }
  void init(const std::any& data) override;
  void show() override;
  // The medal sprite of a place, "" below the first three.
  static std::string MedalOf(std::int32_t place);

 protected:
  void onAwake() override;

 private:
  engine::Ref<engine::SceneObject> vip_;
  engine::Ref<engine::ui::Text> goldNum_;
  engine::Ref<engine::ui::Text> rankNum_;
  engine::Ref<engine::ui::Image> rankImg_;
  engine::Ref<engine::ui::Image> headImg_;
  engine::Ref<engine::ui::Text> name_;
  std::optional<ZvData::WealthRankInfo> data_;
};
