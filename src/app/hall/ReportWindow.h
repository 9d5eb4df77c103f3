// The player's game records: the manager that asks for a page of past games or one game's
// catch and keeps the last answer of each, and after a game outside the experience room opens
// the newest game at the next hall entry; the record window that pages five games at a time
// with totals and page sums; one record row; the detail window of one game.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/EventSystem.h"
#include "framework/IManager.h"
#include "framework/ManagerBase.h"
#include "handlers/HallServices.h"
#include "protocol/Messages.h"
#include "ui/WindowManager.h"

namespace engine::ui {
class Text;
}
class ZvButton;

namespace ZvData {

class ReportListModel {
 public:
  void SetReportListData(const FishStructs::protoFishMatchResultResponseV2& msg);
  const std::vector<FishStructs::FISH_MATCH_V2>& GetReportList() const { return _reportListData; }
  std::uint64_t GetTotalBulletValue() const { return _totalBulletValue; }
  std::uint64_t GetTotalFishValue() const { return _totalFishValue; }
  std::int64_t GetTotalProfit() const { return _totalProfit; }
  std::uint32_t GetTotalPage() const { return _totalPage; }
  std::uint32_t GetCurPage() const { return _curPage; }
  // The sums over the games of this page; each stays at the end of the 64-bit range it passes.
  struct PageSums {
    std::int64_t cost = 0, score = 0, gain = 0;
  };
  PageSums GetPageSums() const;

 private:
  std::vector<FishStructs::FISH_MATCH_V2> _reportListData;
  std::uint64_t _totalBulletValue = 0;
  std::uint64_t _totalFishValue = 0;
  std::int64_t _totalProfit = 0;
  std::uint32_t _totalPage = 0;
  std::uint32_t _curPage = 0;
};

class ReportDetailModel {
 public:
  void SetReportDetailData(const FishStructs::protoFishMatchInfoResponse& msg);
  const std::string& GetMatchId() const { return _matchId; }
  const std::vector<FishStructs::MATCH_FISH_INFO>& GetFishInfo() const { return _fishInfo; }
  std::uint32_t GetFishTex() const { return _tax; }
  std::uint32_t GetFishTexrate() const { return _taxRate; }

 private:
  std::string _matchId;
  std::vector<FishStructs::MATCH_FISH_INFO> _fishInfo;
  std::uint32_t _tax = 0;
  std::uint32_t _taxRate = 0;
};

}  // namespace ZvData

class IReportService : public ZvLib::IManager, public IReportManager {
 public:
  virtual void GetReportListDataReq(std::uint32_t nPage) = 0;
  virtual void GetReportDetailDataReq(const std::string& MatchId) = 0;
  virtual const ZvData::ReportListModel& GetReportListData() const = 0;
  virtual const ZvData::ReportDetailModel& GetReportDetailData() const = 0;
};

class ReportManager : public ZvLib::ManagerBase<ReportManager, IReportService> {
 public:
  static constexpr const char* kName = "ReportManager";
  // A page or a game that never comes ends the busy overlay with this text.
  static constexpr float kWait = 10.f;
  static constexpr int kTimeOutText = 130328;

  static void RegisterService();
  void GetReportListDataReq(std::uint32_t nPage) override;
  void GetReportDetailDataReq(const std::string& MatchId) override;
  void ReportListDataRes(const FishStructs::protoFishMatchResultResponseV2& msg) override;
  void ReportDetailDataRes(const FishStructs::protoFishMatchInfoResponse& msg) override;
  const ZvData::ReportListModel& GetReportListData() const override { return _reportListData; }
  const ZvData::ReportDetailModel& GetReportDetailData() const override { return _reportDetailData; }

  void Release() override;
  void OnEnterHall() override;
  void OnEnterGame() override;
  void OnLeaveGame() override;
  // Whether the newest game opens at the next hall entry.
  bool pendingNewest() const { return _enterHall; }

 private:
  void OnShowReport(std::int32_t, const std::any&);
  ZvData::ReportListModel _reportListData;
  ZvData::ReportDetailModel _reportDetailData;
  bool _enterHall = false;
};

// One fixed row of the record window.
class ReportItemCell : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "ReportItemCell";
  void SetData(const FishStructs::FISH_MATCH_V2& record);
  void Clear();
  // The name of the normal room whose id ends in the number before "_" of a match id; "" when
  // none does or the text has no number there.
  static std::string RoomNameOf(const std::string& matchId);
  // "yyyy-MM-dd HH:mm:ss" in local time.
  static std::string TimeText(std::uint32_t seconds);

 protected:
  void onAwake() override;

 private:
  void OnDetail();
  engine::Ref<engine::ui::Text> scene_, bullet_, fish_, profit_, start_, end_;
  engine::Ref<ZvButton> btnDetail_;
  std::optional<FishStructs::FISH_MATCH_V2> _data;
};

class ReportWindow : public WindowBase {
 public:
  static constexpr const char* kName = "ReportWindow";
  static constexpr int CONST_ITEM = 5;
  void ChangePageLeft();
  void ChangePageRight();
  std::uint32_t curPage() const { return _curNpage; }
  std::uint32_t maxPage() const { return _maxNpage; }

 protected:
  void OnInitView() override;
  void onShow() override;

 private:
  void RefreshListData(std::int32_t, const std::any&);
  engine::Ref<engine::ui::Text> pageBullet_, totalBullet_, pageFish_, totalFish_, pageProfit_, totalProfit_, txtPage_;
  std::vector<engine::Ref<ReportItemCell>> rows_;
  std::uint32_t _curNpage = 0;
  std::uint32_t _maxNpage = 0;
};

class ReportDetailWindow : public WindowBase {
 public:
  static constexpr const char* kName = "ReportDetailWindow";
  static constexpr int kTaxText = 200426040;
  static constexpr const char* kFishGrid = "Scroll View/Viewport/Content";

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  void RefreshListData(std::int32_t, const std::any&);
  void SetFishData(const std::vector<FishStructs::MATCH_FISH_INFO>& fish);
  engine::Ref<engine::ui::Text> cost_, gain_, gold_, tax_;
  engine::Ref<engine::SceneObject> grpTex_;
  std::string _curMatchId;
};

namespace ZvLib {
void RegisterReportComponents();
}
