/*
 * Fetches wealth rankings and shows them with the player's own place. The window registers for the
 * event and asks the manager, which puts up the busy overlay and sends the request. RecvRankList
 * numbers the rows, stores them by kind and sends the event, upon which the window reads list and
 * place back from the manager. Place 0 stands for "not ranked" throughout, so real places start at
 * 1.
 */
#include "app/hall/RankWindow.h"

#include "data/DataUser.h"
#include "data/MessageBox.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "handlers/HallRequests.h"
#include "ui/UITools.h"

using ZvLib::Extension;

void RankManager::RegisterService() {
  ZvLib::ServiceSource<IRankManager>::Set(
      []() -> IRankManager* { return static_cast<RankManager*>(Instance()); },
      []() -> IRankManager* {
        return IsCreatedInstance() ? static_cast<RankManager*>(Instance()) : nullptr;
      });
}

void RankManager::ReqRankListByType(ZvData::RankType type) {
  ZvLib::BusyOverlay::Show(kWait, false, [] { ZvLib::NotifyBox::ShowText(kTimeOutText); });
  ZvPacket::ReqRankList().req(type);
}

// Places come from the order of the answer, without sorting: the third entry gets place 3, even if
// its wealth equals the second's.
void RankManager::RecvRankList(const std::vector<FishStructs::WealthRankInfo>& infoList, std::int32_t type) {
  ZvLib::BusyOverlay::Hide();
  const auto kind = static_cast<ZvData::RankType>(type);
  std::vector<ZvData::WealthRankInfo> rows;
  std::int32_t place = 0;
  for (const auto& r : infoList)
    rows.push_back({++place, kind, r.uin, r.nick, r.pic, r.wealth, r.vip, r.signature});
  // Replaces the whole list of this kind, so an empty answer clears the old places. It must happen
  // before the event, whose listeners read the list back.
  rankList_[kind] = std::move(rows);
  ZvLib::EventSystem::SendEvent(Event_UI::OnRecvWealthRankInfo);
}

// Returns a copy; a kind not yet received looks the same as an empty one.
std::vector<ZvData::WealthRankInfo> RankManager::GetRankList(ZvData::RankType type) const {
  auto it = rankList_.find(type);
  return it == rankList_.end() ? std::vector<ZvData::WealthRankInfo>{} : it->second;
}

std::int32_t RankManager::GetRankByUin(ZvData::RankType type, std::uint32_t uin) const {
  auto it = rankList_.find(type);
  if (it == rankList_.end()) return 0;
  for (const auto& r : it->second)
    if (r.uin == uin) return r.curIndex;
  return 0;
}

void RankWindow::OnInitView() {
  WindowBase::OnInitView();
  engine::Transform* t = windowPart() ? windowPart()->transform() : _transform();
  tableList_.Reset(Extension::FindChild<UITable>(t, "Rank/TableList/Viewport/Content"));
  myRank_.Reset(Extension::FindChild<engine::ui::Text>(t, "RankTitle"));
  goNoRank_.Reset(Extension::FindChildObj(t, "NoRank"));
  if (tableList_) tableList_->SetItemTemplate("UIItem/RankItem", "item");
  // Until an answer arrives the window shows the player as unranked.
  if (goNoRank_) goNoRank_->SetActive(true);
  if (myRank_) myRank_->gameObject()->SetActive(false);
}

void RankWindow::onShow() {
  WindowBase::onShow();
  // Registered before the request goes out, so the answer cannot arrive unheard.
  Register(Event_UI::OnRecvWealthRankInfo, ZvLib::OnEventFunc::Of<&RankWindow::OnGetRankList>(this));
  if (IRankService* rank = RankManager::Instance()) rank->ReqRankListByType(selectType_);
}

// The event's arguments are ignored: an answer for another kind just redraws the stored rows of
// selectType_.
void RankWindow::OnGetRankList(std::int32_t, const std::any&) {
  IRankService* rank = RankManager::Instance();
  if (!rank) return;
  if (tableList_) {
    // The rows travel as std::any, and RankItemCell::init accepts exactly this type.
    std::vector<std::any> rows;
    for (const auto& r : rank->GetRankList(selectType_)) rows.emplace_back(r);
    tableList_->ShowTable(rows, false);
  }
  const std::int32_t place = rank->GetRankByUin(selectType_, ZvData::DataUser::Instance()->uin());
  if (goNoRank_) goNoRank_->SetActive(place == 0);
  if (myRank_) {
    myRank_->gameObject()->SetActive(place != 0);
    myRank_->SetText(place == 0 ? "" : std::to_string(place));
  }
}

// Place 2 gives "Image_Medal02", place 4 gives "".
std::string RankItemCell::MedalOf(std::int32_t place) {
  if (place < 1 || place > 3) return "";
  return "Image_Medal0" + std::to_string(place);
}

void RankItemCell::onAwake() {
  engine::Transform* t = _transform();
  vip_.Reset(Extension::FindChildObj(t, "Vip"));
  goldNum_.Reset(Extension::FindChild<engine::ui::Text>(t, "ActiveTitle"));
  rankNum_.Reset(Extension::FindChild<engine::ui::Text>(t, "RankText"));
  rankImg_.Reset(Extension::FindChild<engine::ui::Image>(t, "Rank"));
  headImg_.Reset(Extension::FindChild<engine::ui::Image>(t, "Head/Mask/Head"));
  name_.Reset(Extension::FindChild<engine::ui::Text>(t, "Name"));
}

void RankItemCell::init(const std::any& data) {
  // The pointer form of any_cast yields null on a wrong type instead of throwing; the cell then
  // counts as empty.
  const auto* r = std::any_cast<ZvData::WealthRankInfo>(&data);
  data_ = r ? std::optional(*r) : std::nullopt;
}

void RankItemCell::show() {
  if (vip_) vip_->SetActive(false);
  if (!data_) return;
  if (rankNum_) rankNum_->SetText(std::to_string(data_->curIndex));
  const std::string medal = MedalOf(data_->curIndex);
  // Number and medal exclude each other: the first three places show the medal, the others the
  // number.
  if (rankNum_) rankNum_->gameObject()->SetActive(medal.empty());
  if (rankImg_) {
    rankImg_->gameObject()->SetActive(!medal.empty());
    if (!medal.empty()) ImageEx::setPic(rankImg_.get(), "Atlas/Common/Common2", medal);
  }
  if (name_) name_->SetText(data_->nick);
  if (goldNum_) goldNum_->SetText(std::to_string(data_->wealth));
  if (headImg_) {
    const std::string& pic = data_->pic;
    // The prefix test matches https addresses too. Other values are taken as sprite names in the
    // head atlas, with the system head as fallback when setPic fails.
    if (pic.rfind("http", 0) == 0)
      ImageEx::SetCdnImage(headImg_.get(), pic, true, true);
    else if (!ImageEx::setPic(headImg_.get(), kHeadAtlas, pic))
      ImageEx::setPic(headImg_.get(), kHeadAtlas, kSystemHead);
  }
}
