/*
 * Each notice takes a text object from the pool, goes under its manager, gets its words and runs a
 * tween whose completion hides it and gives it back. Seat managers also keep a map from seat to
 * notice; owner(), ReleaseOwner() and forget() keep both sides in step, so an entry goes when its
 * notice does. The kinds differ in the text they build, the point they choose and whose events
 * they accept, and they end in the base show().
 */
#include "game/effects/ShowNotify.h"

#include "config/LanguageManager.h"
#include "config/dict/DictManager.h"
#include "config/dict/DictRows.h"
#include "data/DataGame.h"
#include "data/DataRoomList.h"
#include "data/DataUser.h"
#include "engine/core/Console.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "framework/PoolManager.h"
#include "framework/ZvFormat.h"
#include "game/shooting/ShootingInterfaces.h"

namespace {

// Null and destroyed objects are passed over. With no pool manager the object is destroyed, as
// nothing would take it back.
void Recycle(engine::SceneObject* o) {
  if (!o || o->IsDestroyed()) return;
  o->SetActive(false);
  if (ZvLib::IPoolManager* pool = ZvLib::PoolManager::Instance())
    pool->recycle(o, 0);
  else
    engine::Destroy(o);
}

// Null while there is no game controller, so callers check the result before asking for a point.
ISeatInfo* SeatInfo(UserSeat seat) {
  IGameController* c = IGameController::Get();
  return c ? c->getUserSeat(seat) : nullptr;
}

}  // namespace

// ---- One notice ----

void ShowNotifyItem::onAwake() {
  text = ZvLib::Extension::FindChild<engine::ui::Text>(transform(), "Text");
  canvasGroup = GetComponent<engine::ui::CanvasGroup>();
  // The fade works on the group's alpha, so a template without a group gets one here.
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::ui::CanvasGroup>();
}

void ShowNotifyItem::init(const std::string& msg) {
  gameObject()->SetActive(true);
  if (text) {
    text->gameObject()->SetActive(true);
    text->SetText(msg);
  }
  // The last fade left a pooled object at alpha 0; without this its next text would be invisible.
  if (canvasGroup) canvasGroup->alpha = 1;
}

void ShowNotifyItem::show(const std::string& msg) {
  if (msg.empty()) return;
  init(msg);
  play();
}

void ShowNotifyItem::show(const std::string& msg, const engine::Vector3& position) {
  transform()->SetPosition(position);
  show(msg);
}

void ShowNotifyItem::play() {
  namespace tw = engine::tween;
  // Only a running sequence can be restarted; otherwise a new one is built from the current
  // duration and disappear.
  if (sequence && sequence->IsPlaying()) {
    sequence->Restart();
    return;
  }
  auto seq = tw::NewSequence();
  seq->SetTarget(engine::Ref<engine::Object>(gameObject()));
  // With the defaults 5 and 2 the text stands full for 3 s, then fades over 2 s.
  seq->AppendInterval(duration - disappear);
  seq->Append(tw::DOFade(canvasGroup, 0, disappear));
  // hide() is virtual: a plain notice goes to the pool here, a HereMaskItem is only deactivated.
  seq->OnComplete([this] { hide(); });
  sequence = seq;
}

void ShowNotifyItem::owner(ShowSeatNotifyMgr* mgr, UserSeat seat) {
  _owner.Reset(mgr);
  _seat = seat;
}

// Manager and seat are copied before the fields are cleared, because forget() needs both. A second
// call finds no manager and does nothing.
void ShowNotifyItem::ReleaseOwner() {
  ShowSeatNotifyMgr* mgr = _owner.get();
  const UserSeat seat = _seat;
  _owner.Reset(nullptr);
  _seat = UserSeat::Unknow;
  if (mgr) mgr->forget(seat, this);
}

void ShowNotifyItem::hide() {
  // The seat's entry must go before the object reaches the pool, where another seat may take it.
  ReleaseOwner();
  // A sequence left running would later hide whatever notice the object shows next.
  if (sequence) sequence->Kill();
  sequence.reset();
  Recycle(gameObject());
}

void ShowNotifyItemEnergy::onAwake() {
  ShowNotifyItem::onAwake();
  textLight = ZvLib::Extension::FindChild<engine::ui::Text>(transform(), "TextLight");
}

// The base show() calls init() virtually, so both texts change together.
void ShowNotifyItemEnergy::init(const std::string& msg) {
  ShowNotifyItem::init(msg);
  if (textLight) textLight->SetText(msg);
}

// The mask has no words, so it skips init() and the check for an empty text and restores only the
// alpha.
void HereMaskItem::show() {
  if (canvasGroup) canvasGroup->alpha = 1;
  play();
}

void HereMaskItem::hide() {
  sequence.reset();
  gameObject()->SetActive(false);
}

// ---- Managers ----

engine::SceneObject* ShowNotifyMgr::getObj() { return getObj(path); }

// Null without a pool manager, for an empty path or when the pool gives nothing; callers then show
// no notice.
engine::SceneObject* ShowNotifyMgr::getObj(const std::string& from) {
  ZvLib::IPoolManager* pool = ZvLib::PoolManager::Instance();
  engine::SceneObject* o = pool && !from.empty() ? pool->getPooledObject(from, kPoolCapacity) : nullptr;
  if (!o) engine::Console::Info("ShowNotifyMgr getObj: no object of " + from, this);
  return o;
}

void ShowNotifyMgr::show(const std::string& msg) {
  // An empty text shows nothing, so no object is taken for it.
  if (msg.empty()) return;
  if (auto* item = getItem<ShowNotifyItem>()) item->show(msg);
}

// The seat must not be null; show() has checked it. A seat that is no ISeatView falls back to its
// gun point.
engine::Vector3 ShowSeatNotifyMgr::pointOf(ISeatInfo* seat) const {
  auto* view = dynamic_cast<ISeatView*>(seat);
  return view ? view->notifyPoint() : seat->gunPoint();
}

void ShowSeatNotifyMgr::show(const std::string& msg, UserSeat seat) {
  ISeatInfo* info = SeatInfo(seat);
  // Checked before takeItem(), so no object leaves the pool when there is no seat or no text.
  if (!info || msg.empty()) return;
  ShowNotifyItem* item = takeItem();

  if (!item) return;
  // An earlier notice at that seat ends by itself; the entry names the newest.
  if (ShowNotifyItem* earlier = notice(seat); earlier && earlier != item) earlier->owner(nullptr, UserSeat::Unknow);
  item->show(msg, pointOf(info));
  item->owner(this, seat);
  // Owner and entry are set as a pair: the notice's hide() looks up this seat and removes the
  // entry.
  objDict[seat].Reset(item);
}

void ShowSeatNotifyMgr::clear(UserSeat seat) {
  auto it = objDict.find(seat);
  if (it == objDict.end()) return;
  ShowNotifyItem* item = it->second.get();
  // Erased before hide(), which calls back into forget(); the other order would leave this
  // iterator invalid.
  objDict.erase(it);
  if (item) item->hide();
}

ShowNotifyItem* ShowSeatNotifyMgr::notice(UserSeat seat) const {
  auto it = objDict.find(seat);
  return it == objDict.end() ? nullptr : it->second.get();
}

// The item is compared as well as the seat: if A and then B were shown at one seat, A's end must
// not remove B's entry.
void ShowSeatNotifyMgr::forget(UserSeat seat, const ShowNotifyItem* item) {
  auto it = objDict.find(seat);
  if (it != objDict.end() && it->second.get() == item) objDict.erase(it);
}

// ---- Room name ----

std::string ShowRoomNameMgr::RoomName() {
  ZvData::IRoomInfo* room = ZvData::DataGame::Instance()->room();
  if (!room || room->roomId() == 0) return "";
  const std::uint32_t id = room->roomId();
  if (auto entry = ZvData::DataRoomList::Instance()->getRoomInfo(id); entry && !entry->name.empty()) {
    // A key without a text comes back as its own number: that counts as no text.
    std::string byKey = ZvLib::LanguageManager::getValue(entry->nameKey);
    return byKey.empty() || byKey == std::to_string(entry->nameKey) ? entry->name : byKey;
  }
  // Reached when the hall's list has no entry for the room, or one without a name.
  auto row = ZvDict::DictManager::Instance()->getConfigById<ZvDict::tdictroom>(
      ZvDict::tdictroom::ItemDefine::ROOM_ID, id);
  return row ? ZvLib::LanguageManager::getValue(std::string_view(row->ROOM_NAME_KEY())) : "";
}

void ShowRoomNameMgr::onStart() { show(RoomName()); }

// ---- Ticket ----

std::string ShowTicketInfoMgr::TicketText(std::int32_t score, std::int32_t gunLevel) {
  // Integer division: level 50 gives 5, 99 gives 9, 100 gives 1 and 1000 gives 10.
  const std::int32_t multiple = gunLevel < 100 ? gunLevel / 10 : gunLevel / 100;
  return ZvLib::LanguageManager::getValue(130024) + std::to_string(score) + "*" + std::to_string(multiple) +
         "</color>" + ZvLib::LanguageManager::getValue(130025) + "\n" + ZvLib::LanguageManager::getValue(130026);
}

void ShowTicketInfoMgr::show(std::uint32_t uin, std::int32_t score, std::int32_t gunLevel) {
  if (uin != ZvData::DataUser::Instance()->uin()) return;
  show(TicketText(score, gunLevel));
}

void ShowTicketInfoMgr::show(const std::string& msg) {
  engine::Transform* t = transform();
  // Counts down, so a child that leaves this transform does not shift the indexes still to visit.
  for (int i = t->childCount() - 1; i >= 0; --i) {
    engine::SceneObject* child = t->GetChild(i)->gameObject();
    if (auto* item = child->GetComponent<ShowNotifyItem>())
      item->hide();
    else
      Recycle(child);
  }
  ShowNotifyMgr::show(msg);
}

// ---- Per-seat kinds ----

void ShowVipEnterMgr::show() {
  if (ZvData::DataUser::Instance()->vipLevel() == 0) return;
  // The overload for a user checks for null and tests that user's own level again.
  show(ZvData::DataGame::Instance()->room()->getSelf());
}

void ShowVipEnterMgr::show(const std::shared_ptr<ZvData::IRoomUser>& user) {
  if (!user || user->vipLevel() == 0) return;
  show(ZvLib::FormatText("{0}", user->vipLevel()), user->seat());
}

void ShowHereMgr::show() {
  auto self = ZvData::DataGame::Instance()->room()->getSelf();
  if (!self) return;
  show(ZvLib::LanguageManager::getValue(kHereKey), self->seat());
}

engine::Vector3 ShowHereMgr::pointOf(ISeatInfo* seat) const {
  auto* view = dynamic_cast<ISeatView*>(seat);
  return view ? view->herePoint() : seat->gunPoint();
}

void ShowHereMgr::show(const std::string& msg, UserSeat seat) {
  ShowSeatNotifyMgr::show(msg, seat);
  if (!SeatInfo(seat)) return;
  // The mask is a child named after the seat, not a pooled object, so the component added below
  // stays for later calls.
  engine::SceneObject* mask = gameObject()->FindChild(SeatName(seat));
  if (!mask) return;
  mask->SetActive(true);
  auto* item = mask->GetComponent<HereMaskItem>();
  if (!item) item = mask->AddComponent<HereMaskItem>();
  item->show();
}

void ShowEnergyMgr::show(const std::shared_ptr<ZvData::IRoomUser>& user) {
  if (!user || !user->isSelf()) return;
  show(ZvLib::LanguageManager::getValue(kEnergyKey), user->seat());
}

// ---- Holder ----

void ShowTextMgr::Awake() {
  // T comes from the type each reference holds. A missing child or component leaves the reference
  // null, and its getter then returns null.
  auto find = [this](auto& ref, const char* path) {
    using T = std::remove_reference_t<decltype(*ref.get())>;
    if (engine::SceneObject* o = gameObject()->FindChild(path))
      if (auto* c = o->GetComponent<T>()) ref.Reset(c);
  };
  find(_ticketInfoMgr, "ShowNotifyMgr/ShowTicketInfoMgr");
  find(_roomNameMgr, "ShowNotifyMgr/ShowRoomNameMgr");
  find(_vipEnterMgr, "ShowNotifyMgr/ShowVipEnterMgr");
  find(_hereMgr, "ShowNotifyMgr/ShowHereMgr");
  find(_energyMgr, "ShowNotifyMgr/ShowEnergyMgr");
}
