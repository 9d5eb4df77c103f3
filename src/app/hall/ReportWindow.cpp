/*
 * Shows the player's game records page by page and the details of a single game. Requests go
 * through ReportManager, which puts up the busy overlay, keeps the latest list page and the latest
 * detail, and sends an event once an answer is stored; the windows then read the model back. Pages
 * count from 0 in requests and from 1 on screen. Returning to the hall after a game can also open
 * the newest record by itself, through a listener that serves one list answer. Record rows and
 * that listener pass a copy of the record to the detail window as its data.
 */
#include "app/hall/ReportWindow.h"

#include <charconv>
#include <ctime>

#include "app/hall/BankWindow.h"
#include "config/LanguageManager.h"
#include "data/CoinMath.h"
#include "data/DataGame.h"
#include "data/DataRoomList.h"
#include "data/DataSwitch.h"
#include "data/MessageBox.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/GlobalTool.h"
#include "framework/ZvFormat.h"
#include "handlers/HallRequests.h"
#include "ui/ZvButton.h"

using ZvLib::Extension;

namespace {

// OnEnterGame compares the room id with this value; a visit to this room does not lead to a record
// being opened in the hall.
constexpr std::uint32_t kExperienceRoom = 0x1001000;

// Two overloads let signed and unsigned amounts be printed without converting one to the other,
// which would turn a loss into a huge number.
std::string Grouped(std::int64_t v) { return GlobalTool::NumberChange(std::to_string(v)); }
std::string Grouped(std::uint64_t v) { return GlobalTool::NumberChange(std::to_string(v)); }

// A label that was not found is skipped, so the callers need no checks of their own.
void SetText(const engine::Ref<engine::ui::Text>& t, const std::string& s) {
  if (engine::ui::Text* text = t.get()) text->SetText(s);
}

// Shared by both requests. The matching answer hides the overlay again; if none comes in time, the
// timeout text is shown.
void ShowBusy() {
  ZvLib::BusyOverlay::Show(ReportManager::kWait, false,
                           [] { ZvLib::NotifyBox::ShowText(ReportManager::kTimeOutText); });
}

}  // namespace

// ---- Models -------------------------------------------------------------------------------

namespace ZvData {

// Replaces the page held before. The totals come ready-made in the message and are independent of
// the rows on this page.
void ReportListModel::SetReportListData(const FishStructs::protoFishMatchResultResponseV2& msg) {
  _reportListData = msg.vecMatchInfo;
  _totalBulletValue = msg.nTotalCost;
  _totalFishValue = msg.nTotalSocre;
  _totalProfit = msg.nTotalGain;
  _totalPage = msg.nTotalPage;
  _curPage = msg.nPage;
}

// Adds up the rows of the held page only: two games costing 100 and 250 give a cost of 350. The
// totals over the whole history are separate fields.
ReportListModel::PageSums ReportListModel::GetPageSums() const {
  PageSums sums;
  for (const auto& r : _reportListData) {
    sums.cost = SaturatingAdd(sums.cost, r.nCost);
    sums.score = SaturatingAdd(sums.score, r.nSocre);
    sums.gain = SaturatingAdd(sums.gain, r.nGain);
  }
  return sums;
}

void ReportDetailModel::SetReportDetailData(const FishStructs::protoFishMatchInfoResponse& msg) {
  // The id is kept with the data so that a detail window can tell whether the answer belongs to
  // its own game.
  _matchId = msg.MatchId;
  _fishInfo = msg.vecFishInfo;
  _tax = msg.tax;
  _taxRate = msg.taxRate;
}

}  // namespace ZvData

// ---- Manager ------------------------------------------------------------------------------

void ReportManager::RegisterService() {
  // The second getter checks for an existing manager first and returns null without one, so
  // callers can ask without bringing it to life.
  ZvLib::ServiceSource<IReportManager>::Set(
      []() -> IReportManager* { return static_cast<ReportManager*>(Instance()); },
      []() -> IReportManager* {
        return IsCreatedInstance() ? static_cast<ReportManager*>(Instance()) : nullptr;
      });
}

// nPage counts from 0; page 0 starts with the newest game.
void ReportManager::GetReportListDataReq(std::uint32_t nPage) {
  ShowBusy();
  ZvPacket::ReqFishMatchResult().req(nPage);
}

void ReportManager::GetReportDetailDataReq(const std::string& MatchId) {
  ShowBusy();
  ZvPacket::ReqFishMatchInfo().req(MatchId);
}

void ReportManager::ReportListDataRes(const FishStructs::protoFishMatchResultResponseV2& msg) {
  ZvLib::BusyOverlay::Hide();
  // The model is updated before the event goes out, because the listeners take their data from it
  // and not from the event.
  _reportListData.SetReportListData(msg);
  ZvLib::EventSystem::SendEvent(Event_UI::EVT_REFRESH_REPORTLIST);
}

void ReportManager::ReportDetailDataRes(const FishStructs::protoFishMatchInfoResponse& msg) {
  ZvLib::BusyOverlay::Hide();
  _reportDetailData.SetReportDetailData(msg);
  ZvLib::EventSystem::SendEvent(Event_UI::EVT_REFRESH_REPORTDETAIL);
}

void ReportManager::OnEnterGame() {
  ManagerBase::OnEnterGame();
  // Marks that a game was entered whose record should be opened at the next hall. Entering the
  // excluded room also clears a mark left from before.
  _enterHall = ZvData::DataGame::Instance()->room()->roomId() != kExperienceRoom;
}

void ReportManager::OnEnterHall() {
  ManagerBase::OnEnterHall();
  // With the switch off the mark stays set, so a later hall entry with the switch on still asks
  // for the record.
  if (!_enterHall || !ZvData::DataSwitch::Instance()->SwitchFlag(SwitchDefine::REPORT_MANAGER, false)) return;
  // Cleared before asking, so one game leads to one request however often the hall is entered
  // afterwards.
  _enterHall = false;
  // Must be in place before the request, since OnShowReport opens the window from its answer.
  ZvLib::EventSystem::Register(Event_UI::EVT_REFRESH_REPORTLIST,
                               ZvLib::OnEventFunc::Of<&ReportManager::OnShowReport>(this));
  GetReportListDataReq(0);
}

void ReportManager::OnLeaveGame() { ManagerBase::OnLeaveGame(); }

void ReportManager::Release() {
  ManagerBase::Release();
  // A room entered before the release asks for no records at the next start's hall.
  _enterHall = false;
  // Covers a release between the request and its answer, when OnShowReport has not yet removed
  // itself.
  ZvLib::EventSystem::UnRegisterEvent(Event_UI::EVT_REFRESH_REPORTLIST,
                                      ZvLib::OnEventFunc::Of<&ReportManager::OnShowReport>(this));
}

void ReportManager::OnShowReport(std::int32_t, const std::any&) {
  // Serves one answer only. Left registered, it would open a detail window each time the player
  // turned a page in the record window.
  ZvLib::EventSystem::UnRegisterEvent(Event_UI::EVT_REFRESH_REPORTLIST,
                                      ZvLib::OnEventFunc::Of<&ReportManager::OnShowReport>(this));
  const auto& list = _reportListData.GetReportList();
  // A player without records gets no window.
  if (list.empty()) return;
  // The record is passed as the window's data; ReportDetailWindow casts it back to FISH_MATCH_V2,
  // so the type must stay the same on both sides.
  WindowManager::AddWindow<WindowBase>(std::string(ReportDetailWindow::kName), "", CreateWinMode::HideCurWin,
                                       true, true, list.front());
}

// ---- Record row ---------------------------------------------------------------------------

void ReportItemCell::onAwake() {
  engine::Transform* t = _transform();
  scene_.Reset(Extension::FindChild<engine::ui::Text>(t, "SceneID"));
  bullet_.Reset(Extension::FindChild<engine::ui::Text>(t, "bulletValue"));
  fish_.Reset(Extension::FindChild<engine::ui::Text>(t, "fishValue"));
  profit_.Reset(Extension::FindChild<engine::ui::Text>(t, "Profit"));
  start_.Reset(Extension::FindChild<engine::ui::Text>(t, "startTime"));
  end_.Reset(Extension::FindChild<engine::ui::Text>(t, "endTime"));
  btnDetail_.Reset(Extension::FindChild<ZvButton>(t, "btnDetail"));
  if (ZvButton* b = btnDetail_.get()) {
    // The click handler goes through a Ref and does nothing once the row is gone.
    engine::Ref<ReportItemCell> self(this);
    b->SetOnClickFunc([self] {
      if (ReportItemCell* c = self.get()) c->OnDetail();
    });
  }
}

// Dropping the record also disarms the detail button, since OnDetail returns without one.
void ReportItemCell::Clear() {
  _data.reset();
  for (auto* t : {&scene_, &bullet_, &fish_, &profit_, &start_, &end_}) SetText(*t, "");
}

// The part of the match id before the first underscore is matched against the last digit of the
// room ids. "3_1700" gives 3, which fits a room with id 1003. The first fitting room supplies the
// name; no fit gives "".
std::string ReportItemCell::RoomNameOf(const std::string& matchId) {
  // Without an underscore find returns npos, and substr then takes the whole id.
  const std::string head = matchId.substr(0, matchId.find('_'));
  std::int32_t number = 0;
  const auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), number);
  // The whole head must be a number: "3a_1700" stops at the "a" and gives no name.
  if (ec != std::errc() || end != head.data() + head.size() || head.empty()) return "";
  for (const auto& room : ZvData::DataRoomList::Instance()->getRoomList(
           static_cast<std::int32_t>(ZvData::ROOM_TYPE::Normal))) {
    // The remainder stays below 10, so a head such as 12 fits no room. Null entries in the list
    // are passed over.
    if (room && static_cast<std::int64_t>(room->id % 10) == number)
      return ZvLib::LanguageManager::getValue(room->nameKey);
  }
  return "";
}

// Uses the bank's give record formatting, so times read alike in both windows.
std::string ReportItemCell::TimeText(std::uint32_t seconds) { return GiveRecordItemCell::TimeText(seconds); }

void ReportItemCell::SetData(const FishStructs::FISH_MATCH_V2& record) {
  Clear();
  // The row keeps its own copy, because the manager's list is replaced by the next answer while
  // the row may still be clicked.
  _data = record;
  SetText(scene_, RoomNameOf(record.MatchId));
  SetText(bullet_, Grouped(record.nCost));
  SetText(fish_, Grouped(record.nSocre));
  SetText(profit_, Grouped(record.nGain));
  SetText(start_, TimeText(record.nEnterRoom));
  SetText(end_, TimeText(record.nOutRoom));
}

void ReportItemCell::OnDetail() {
  if (!_data) return;
  WindowManager::AddWindow<WindowBase>(std::string(ReportDetailWindow::kName), "", CreateWinMode::HideCurWin,
                                       true, true, *_data);
}

// ---- Record window ------------------------------------------------------------------------

void ReportWindow::OnInitView() {
  WindowBase::OnInitView();
  engine::Transform* t = windowPart() ? windowPart()->transform() : _transform();
  auto text = [t](const char* path) {
    return engine::Ref<engine::ui::Text>(Extension::FindChild<engine::ui::Text>(t, path));
  };
  pageBullet_ = text("Content/Summary/pageBulletValue");
  totalBullet_ = text("Content/Summary/totalBulletValue");
  pageFish_ = text("Content/Summary/pageFishValue");
  totalFish_ = text("Content/Summary/totalFishValue");
  pageProfit_ = text("Content/Summary/pageProfit");
  totalProfit_ = text("Content/Summary/totalProfit");
  txtPage_ = text("grpPage/txtPage");
  engine::Ref<ReportWindow> self(this);
  if (auto* left = Extension::FindChild<ZvButton>(t, "grpPage/btnLeft"))
    left->SetOnClickFunc([self] {
      if (ReportWindow* w = self.get()) w->ChangePageLeft();
    });
  if (auto* right = Extension::FindChild<ZvButton>(t, "grpPage/btnRight"))
    right->SetOnClickFunc([self] {
      if (ReportWindow* w = self.get()) w->ChangePageRight();
    });
  // The scene numbers its rows from 1, rows_ from 0. A missing row is stored as null to keep the
  // positions aligned: without Report3, rows_[2] is null and Report4 still shows list[3].
  for (int i = 1; i <= CONST_ITEM; ++i) {
    auto* row = Extension::FindChild<ReportItemCell>(t, "Content/Report" + std::to_string(i));
    rows_.emplace_back(row);
    // Hidden until an answer has a record for it.
    if (row) row->gameObject()->SetActive(false);
  }
}

void ReportWindow::onShow() {
  WindowBase::onShow();
  // Registered before the request, so that its answer finds the listener.
  Register(Event_UI::EVT_REFRESH_REPORTLIST, ZvLib::OnEventFunc::Of<&ReportWindow::RefreshListData>(this));
  ReportManager::Instance()->GetReportListDataReq(_curNpage);
}

void ReportWindow::RefreshListData(std::int32_t, const std::any&) {
  const ZvData::ReportListModel& page = ReportManager::Instance()->GetReportListData();
  // The totals cover every game; they are written from the first page's answer.
  if (_curNpage == 0) {
    SetText(totalBullet_, Grouped(page.GetTotalBulletValue()));
    SetText(totalFish_, Grouped(page.GetTotalFishValue()));
    SetText(totalProfit_, Grouped(page.GetTotalProfit()));
    // This is a count, not the last index; ChangePageRight relies on that.
    _maxNpage = page.GetTotalPage();
  }
  // From here on the page named in the answer counts, whatever page was asked for.
  _curNpage = page.GetCurPage();
  // Page 0 of 5 reads "1/5", and an empty history reads "1/1" rather than "1/0". The sum is
  // widened to 64 bits so that adding 1 cannot wrap.
  SetText(txtPage_, std::to_string(std::uint64_t{_curNpage} + 1) + "/" +
                        (_maxNpage == 0 ? std::string("1") : std::to_string(_maxNpage)));
  const ZvData::ReportListModel::PageSums sums = page.GetPageSums();
  SetText(pageBullet_, Grouped(sums.cost));
  SetText(pageFish_, Grouped(sums.score));
  SetText(pageProfit_, Grouped(sums.gain));
  const auto& list = page.GetReportList();
  // Runs over the rows, not the records: rows past the end of the list are hidden, and records
  // beyond the last row are not shown.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    ReportItemCell* row = rows_[i].get();
    if (!row) continue;
    const bool has = i < list.size();
    row->gameObject()->SetActive(has);
    if (has) row->SetData(list[i]);
  }
}

void ReportWindow::ChangePageLeft() {
  // Also keeps the unsigned page number from wrapping below 0.
  if (_curNpage == 0) return;
  --_curNpage;
  ReportManager::Instance()->GetReportListDataReq(_curNpage);
}

void ReportWindow::ChangePageRight() {
  // With 5 pages the last index is 4, and 4 + 1 >= 5 stops there. While the page count is 0,
  // nothing moves.
  if (_curNpage + 1 >= _maxNpage) return;
  ++_curNpage;
  ReportManager::Instance()->GetReportListDataReq(_curNpage);
}

// ---- Detail window ------------------------------------------------------------------------

void ReportDetailWindow::onAwake() {
  WindowBase::onAwake();
  engine::Transform* t = windowPart() ? windowPart()->transform() : _transform();
  cost_.Reset(Extension::FindChild<engine::ui::Text>(t, "grpCost/count"));
  gain_.Reset(Extension::FindChild<engine::ui::Text>(t, "grpGain/count"));
  gold_.Reset(Extension::FindChild<engine::ui::Text>(t, "grpGold/count"));
  grpTex_.Reset(Extension::FindChildObj(t, "grpTex"));
  tax_.Reset(Extension::FindChild<engine::ui::Text>(t, "grpTex/ReportTax"));
}

void ReportDetailWindow::onStart() {
  WindowBase::onStart();
  Register(Event_UI::EVT_REFRESH_REPORTDETAIL,
           ZvLib::OnEventFunc::Of<&ReportDetailWindow::RefreshListData>(this));
  // Data of another type leaves _curMatchId untouched, as the pointer cast gives null instead of
  // throwing.
  if (const auto* record = std::any_cast<FishStructs::FISH_MATCH_V2>(&data())) _curMatchId = record->MatchId;
  ReportManager::Instance()->GetReportDetailDataReq(_curMatchId);
  // The tax group stays hidden until the detail says whether there is any tax.
  if (grpTex_) grpTex_->SetActive(false);
}

void ReportDetailWindow::RefreshListData(std::int32_t, const std::any&) {
  const ZvData::ReportDetailModel& detail = ReportManager::Instance()->GetReportDetailData();
  // Two detail windows (the newest game and one opened by hand) each take only their own game.
  if (detail.GetMatchId() != _curMatchId) return;
  // The three sums come from the record handed to the window; the answer adds just the fish and
  // the tax.
  if (const auto* record = std::any_cast<FishStructs::FISH_MATCH_V2>(&data())) {
    SetText(cost_, Grouped(record->nCost));
    SetText(gain_, Grouped(record->nSocre));
    SetText(gold_, Grouped(record->nGain));
  }
  SetFishData(detail.GetFishInfo());
  if (grpTex_)
    grpTex_->SetActive(detail.GetFishTex() != 0 &&
                       ZvData::DataSwitch::Instance()->SwitchFlag(SwitchDefine::REPORT_TIPS, false));
  // The rate arrives in hundredths, so 250 is passed to the text as 2.5. The text is written even
  // while its group is hidden.
  SetText(tax_, ZvLib::FormatText(ZvLib::LanguageManager::getValue(kTaxText),
                                  static_cast<float>(detail.GetFishTexrate()) / 100.f, detail.GetFishTex()));
}

// Finds the cells by name: fish id 12 caught 3 times writes "x3" into the cell "Fish12". Fish
// without such a cell are ignored, and cells of fish not in the list keep their text. If an id
// occurs twice, the later count stands.
void ReportDetailWindow::SetFishData(const std::vector<FishStructs::MATCH_FISH_INFO>& fish) {
  engine::Transform* t = windowPart() ? windowPart()->transform() : _transform();
  engine::Transform* grid = Extension::FindChild<engine::Transform>(t, kFishGrid);
  if (!grid) return;
  for (const auto& line : fish) {
    const std::string name = "Fish" + std::to_string(line.nFishId);
    for (int i = 0; i < grid->childCount(); ++i) {
      engine::Transform* row = grid->GetChild(i);
      if (!row) continue;
      for (int k = 0; k < row->childCount(); ++k) {
        engine::Transform* cell = row->GetChild(k);
        if (!cell || cell->gameObject()->GetName() != name) continue;
        if (auto* count = Extension::FindChild<engine::ui::Text>(cell, "count"))
          count->SetText("x" + std::to_string(line.nNumber));
        // Leaves the current row only; the remaining rows are still searched, so a cell of the
        // same name there gets the count as well.
        break;
      }
    }
  }
}

// ---- Registration -------------------------------------------------------------------------

namespace ZvLib {

// These classes are registered without field callbacks, as they look up their parts by path when
// they wake or initialise. Renaming an object in the layout therefore breaks the lookup without a
// compile error.
void RegisterReportComponents() {
  auto& reg = engine::ComponentRegistry::Instance();
  reg.Register<ReportWindow>(ReportWindow::kName, nullptr, nullptr);
  reg.Register<ReportDetailWindow>(ReportDetailWindow::kName, nullptr, nullptr);
  reg.Register<ReportItemCell>(ReportItemCell::kName, nullptr, nullptr);
}

}  // namespace ZvLib
