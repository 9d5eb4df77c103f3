/*
 * Shows the four seats of a game room and keeps them in step with the room's players. The panel
 * gives each seat a view on its start, fills it from the room and then follows the game events:
 * join, leave, balance, gun and seat change. A view finds its scene objects by seat name in init,
 * which has to run before its other methods have anything to show. Clicks on a view send requests
 * to the server, and the seat or gun changes when the answer comes back as an event. Placement on
 * wide or narrow screens and the hit test of buttons are separate components.
 */
#include "game/shooting/UserSeats.h"

#include <algorithm>
#include <string>
#include <vector>

#include "config/LanguageManager.h"
#include "data/DataGame.h"
#include "data/DataUser.h"
#include "data/RoomServices.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "framework/EventSystem.h"
#include "framework/Events.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/shooting/GameShootManager.h"
#include "game/shooting/SeatGun.h"
#include "ui/ScreenInfo.h"
#include "ui/UiSound.h"

namespace {

ZvData::IRoomInfo* Room() { return ZvData::DataGame::Instance()->room(); }

// The game's notice managers (none outside a game or without the text panel).
IGameShowTextMgr* Notices() {
  IGameController* c = IGameController::Get();
  return c ? dynamic_cast<IGameShowTextMgr*>(c->showTextMgr()) : nullptr;
}

// Registration and removal both walk this list, so an event added here is also taken off again in
// onDestroy.
constexpr Event_GAME kPanelEvents[] = {Event_GAME::userJoin, Event_GAME::userChgBalance,
                                       Event_GAME::userLeave, Event_GAME::userChgGun,
                                       Event_GAME::userChgSeat};

// A path that leads nowhere gives an empty reference. The views test their references before use,
// so a scene that lacks a part still runs and just doesn't show it.
template <typename T>
engine::Ref<T> Find(engine::SceneObject* root, const std::string& path) {
  engine::Ref<T> ref;
  if (engine::SceneObject* o = root->FindChild(path)) {
    if constexpr (std::is_same_v<T, engine::SceneObject>)
      ref.Reset(o);
    else if constexpr (std::is_same_v<T, engine::Transform>)
      ref.Reset(o->transform());
    else
      ref.Reset(o->GetComponent<T>());
  }
  return ref;
}

}  // namespace

// ---- SeatButton ----

bool SeatButton::Contains(engine::Vector2 world) const {
  // The box is centred on the object and its edges count as inside: size 2 by 1 at (5, 3) covers x
  // from 4 to 6 and y from 2.5 to 3.5. Scale and rotation are not considered.
  if (!isActiveAndEnabled()) return false;
  const engine::Vector3 c = transform()->position();
  return world.x >= c.x - size.x / 2 && world.x <= c.x + size.x / 2 && world.y >= c.y - size.y / 2 &&
         world.y <= c.y + size.y / 2;
}

// Where buttons overlap, the first one in the engine's search order wins, not the one drawn on
// top. Buttons without an action are passed over, so they don't block one that has an action.
SeatButton* SeatButton::Under(engine::Vector2 world) {
  for (SeatButton* b : engine::FindObjectsOfType<SeatButton>())
    if (b->Contains(world) && b->onClick) return b;
  return nullptr;
}

bool SeatButton::ClickAt(engine::Vector2 world) {
  SeatButton* b = Under(world);
  if (!b) return false;
  // The click sound of every button of the client, before the action as a toolkit button has it.
  ZvLib::UiSound::playUI("ui/button", 1.0f);
  b->onClick();
  return true;
}

// ---- SeatPlacement ----

float SeatPlacement::PlacedX(float seatX, engine::Vector2 reach) {
  ScreenInfo* screen = ScreenInfo::Instance();
  const float ratio = screen->ratioX();
  const float half = screen->fullWidthS() / 2;
  // Before the screen is first measured: the design place.
  if (ratio <= 0 || half <= 0) return seatX;
  // A wider screen spreads the seats with the world; a narrower one keeps the design place
  // where the seat fits, so the top seats leave the middle of the top edge free (the practice
  // room's clock stands there).
  float x = seatX * std::max(ratio, 1.f);
  // Keeps the seat's reach inside the screen. With seatX 4 and ratio 1.5 the seat asks for 6; at
  // half 8 and reach.y 3 it is held at 5 minus the margin. The left limit is applied last, so it
  // wins when the screen is too narrow for both.
  x = std::min(x, half - kEdgeMargin - reach.y);
  x = std::max(x, -half + kEdgeMargin + reach.x);
  return x;
}

// The design x has to be read before Place moves the object. Later size changes start from this
// stored value, so repeated resizing doesn't add up.
void SeatPlacement::onAwake() {
  auto* rect = GetComponent<engine::ui::RectTransform>();
  _designX = rect ? rect->anchoredPosition().x : transform()->localPosition().x;
  Place();
  Register(Event_UI::NotifySizeChange, ZvLib::OnEventFunc::Of<&SeatPlacement::OnNotifySizeChange>(this));
}

void SeatPlacement::OnNotifySizeChange(std::int32_t, const std::any&) { Place(); }

void SeatPlacement::Place() {
  // The object's own x is scaled by the same factor as the seat's x. With seatX -4 placed at -5, a
  // design x of -400 becomes -500. A seatX of 0 would divide by zero and means that the design
  // place stays.
  const float x = seatX != 0 ? _designX * PlacedX(seatX, reach) / seatX : _designX;
  if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
    rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    return;
  }
  engine::Vector3 p = transform()->localPosition();
  p.x = x;
  transform()->SetLocalPosition(p);
}

// ---- BaseSeatInfo ----

engine::Vector3 BaseSeatInfo::Point(const engine::Ref<engine::Transform>& t) {
  const engine::Transform* p = t.get();
  return p ? p->position() : engine::Vector3{};
}

void BaseSeatInfo::Show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* p = o.get()) p->SetActive(on);
}

void BaseSeatInfo::SetText(const engine::Ref<engine::TextMesh>& t, const std::string& text) {
  if (engine::TextMesh* p = t.get()) p->SetText(text);
}

// Parts are looked up below this object by the seat's name, so several views can share one object,
// each with its own seat. Calling it again looks the parts up anew.
void BaseSeatInfo::init(UserSeat seat) {
  _seat = seat;
  const std::string n = SeatName(seat);
  engine::SceneObject* root = gameObject();
  const std::string sp = "SeatPoint/" + n + "/";
  _scoreCatchPoint = Find<engine::Transform>(root, sp + "ScoreCatchPoint");
  _coinCatchPoint = Find<engine::Transform>(root, sp + "CoinCatchPoint");
  _diamondCatchPoint = Find<engine::Transform>(root, sp + "DiamondCatchPoint");
  _bombCoinPoint = Find<engine::Transform>(root, sp + "BombCoinPoint");
  _gunPoint = Find<engine::Transform>(root, sp + "GunPoint");
  _columnPoint = Find<engine::Transform>(root, sp + "ColumnPoint");
  _herePoint = Find<engine::Transform>(root, sp + "HerePoint");
  _notifyPoint = Find<engine::Transform>(root, sp + "NotifyPoint");
  _seatBase = Find<engine::SceneObject>(root, "Gunbase/" + n);
  const std::string icon = "IconInfo/" + n + "/";
  _showJoinTrans = Find<engine::SceneObject>(root, icon + "showJoin");
  _btnJoin = Find<engine::SceneObject>(root, icon + "showJoin/BtnJoin");
  _showUserTransIcon = Find<engine::SceneObject>(root, icon + "showUser");
  _gunAdd = Find<engine::SceneObject>(root, icon + "showUser/GunInfo/gunAdd");
  _gunSub = Find<engine::SceneObject>(root, icon + "showUser/GunInfo/gunSub");
  _gunOther = Find<engine::SceneObject>(root, icon + "showUser/GunInfo/gunOther");
  _gunSelf = Find<engine::SceneObject>(root, icon + "showUser/GunInfo/gunSelf");
  _lottery = Find<engine::SceneObject>(root, icon + "showUser/UserInfo/Lottery");
  _diamond = Find<engine::SceneObject>(root, icon + "showUser/UserInfo/Diamonds");
  const std::string text = "TextInfo/" + n;
  _seatText = Find<engine::SceneObject>(root, text);
  _scoreCount = Find<engine::TextMesh>(root, text + "/User/ScoreCount");
  _gunLevel = Find<engine::TextMesh>(root, text + "/GunLevel");
  _lotteryCount = Find<engine::TextMesh>(root, text + "/User/LotteryCount");
  _lotteryCountObj = Find<engine::SceneObject>(root, text + "/User/LotteryCount");
  _diamondCount = Find<engine::TextMesh>(root, text + "/User/Diamonds");
  _diamondCountObj = Find<engine::SceneObject>(root, text + "/User/Diamonds");
  _userName = Find<engine::TextMesh>(root, text + "/User/UserName");
  _seatGun = Find<engine::SceneObject>(root, "Gun/" + n);
  // The gun switcher may already come with the template; it is added here only when the "Guns"
  // object has none.
  if (engine::SceneObject* guns = root->FindChild("Gun/" + n + "/Guns")) {
    SeatGunMgr* mgr = guns->GetComponent<SeatGunMgr>();
    _theGunMgr.Reset(mgr ? mgr : guns->AddComponent<SeatGunMgr>());
  }
  // An existing button is reused and its action replaced, so a second init doesn't leave two
  // buttons on one object.
  auto bind = [](const engine::Ref<engine::SceneObject>& o, std::function<void()> fn) {
    if (engine::SceneObject* p = o.get()) {
      SeatButton* b = p->GetComponent<SeatButton>();
      (b ? b : p->AddComponent<SeatButton>())->onClick = std::move(fn);
    }
  };
  bind(_btnJoin, [this] { onBtnJoinClick(); });
  bind(_gunAdd, [this] { onBtnGunAddClick(); });
  bind(_gunSub, [this] { onBtnGunSubClick(); });
  // The flag keeps a repeated init from registering the handler twice, and tells onDestroy whether
  // there is anything to remove.
  if (!_listening) {
    ZvLib::EventSystem::Register(Event_Commen::recvUpdateAccountInfo,
                                 ZvLib::OnEventFunc::Of<&BaseSeatInfo::UpdateUserDiamond>(this));
    _listening = true;
  }
}

void BaseSeatInfo::onDestroy() {
  if (_listening)
    ZvLib::EventSystem::UnRegisterEvent(Event_Commen::recvUpdateAccountInfo,
                                        ZvLib::OnEventFunc::Of<&BaseSeatInfo::UpdateUserDiamond>(this));
  _listening = false;
}

void BaseSeatInfo::gunPoint(const engine::Vector3& world) {
  if (engine::Transform* t = _gunPoint.get()) t->SetPosition(world);
}

ISeatGunMgr* BaseSeatInfo::theGun() { return _theGunMgr.get(); }

// The gun switcher keeps its own copy of this flag, so both have to be set together.
void BaseSeatInfo::isSelf(bool value) {
  _isSelf = value;
  if (SeatGunMgr* g = _theGunMgr.get()) g->isSelf(value);
}

// Leaves both the player's part and the join part hidden. The caller decides what comes next,
// through initUser or showUserCanJoin. The uin of 0 marks the view as belonging to nobody.
void BaseSeatInfo::Clear() {
  _uin = 0;
  isSelf(false);
  Show(_gunAdd, false);
  Show(_gunSub, false);
  SetText(_gunLevel, "");
  SetText(_userName, "");
  SetText(_scoreCount, "");
  Show(_gunSelf, false);
  Show(_gunOther, false);
  Show(_lottery, false);
  Show(_lotteryCountObj, false);
  Show(_diamond, false);
  Show(_diamondCountObj, false);
  SetText(_lotteryCount, "");
  Show(_showUserTransIcon, false);
  Show(_showJoinTrans, false);
  if (SeatGunMgr* g = _theGunMgr.get()) g->Clear();
}

// The join button and the player's parts exclude each other: true shows the join part alone, false
// shows the seat, its gun and its texts.
void BaseSeatInfo::showUserCanJoin(bool flag) {
  Show(_seatText, !flag);
  Show(_seatGun, !flag);
  Show(_seatBase, !flag);
  Show(_showUserTransIcon, !flag);
  Show(_showJoinTrans, flag);
}

// No player turns the seat into a free one. Otherwise isSelf has to be set before showUserGun,
// which reads it for the level buttons and the own or other mark.
void BaseSeatInfo::initUser(const std::shared_ptr<ZvData::IRoomUser>& user) {
  showUserCanJoin(user == nullptr);
  if (!user) return;
  _uin = user->uin();
  isSelf(user->isSelf());
  showUserBaseInfo(user);
  showUserScore(user);
  showUserGun(user);
  showUserDiamond(user);
}

void BaseSeatInfo::userJoin(const std::shared_ptr<ZvData::IRoomUser>& user) {
  if (user) initUser(user);
}

void BaseSeatInfo::showUserBaseInfo(const std::shared_ptr<ZvData::IRoomUser>& user) {
  Show(_showUserTransIcon, true);
  SetText(_userName, user->name());
}

void BaseSeatInfo::showUserScore(const std::shared_ptr<ZvData::IRoomUser>& user) {
  if (user) SetText(_scoreCount, std::to_string(user->curBalance()));
}

void BaseSeatInfo::showUserGun(const std::shared_ptr<ZvData::IRoomUser>& user) {
  if (!user) return;
  SeatGunMgr* gun = _theGunMgr.get();
  // While the energy gun is on, a gun change doesn't reload the gun, which would otherwise disturb
  // it; the level text and the buttons below are still brought up to date.
  if (gun && gun->curSeatGunType() != SeatGunType::Energy) gun->loadGun(user);
  bool buttons = _isSelf;
  if (buttons) {
    ZvData::IRoomInfo* room = Room();
    // One neighbouring gun is enough to show both buttons, since each of them wraps round at its
    // end of the list.
    buttons = room->getSelfPreGun(user->curGun()) || room->getSelfNextGun(user->curGun());
  }
  Show(_gunAdd, buttons);
  Show(_gunSub, buttons);
  if (user->curGun()) SetText(_gunLevel, std::to_string(user->curGun()->Gun_level()));
  Show(_gunSelf, _isSelf);
  Show(_gunOther, !_isSelf);
}

// The diamond parts are hidden whatever the player has. The player isn't read, which is why
// UpdateUserDiamond can pass null.
void BaseSeatInfo::showUserDiamond(const std::shared_ptr<ZvData::IRoomUser>&) {
  Show(_diamond, false);
  Show(_diamondCountObj, false);
  SetText(_diamondCount, "");
}

void BaseSeatInfo::UpdateUserDiamond(std::int32_t, const std::any&) {
  if (_isSelf) showUserDiamond(nullptr);
}

void BaseSeatInfo::onBtnGunAddClick() {
  // With no higher gun the button goes round to the lowest. The result tells whether a next gun
  // exists, even if the request was dropped while another waits, so waiting doesn't cause a jump
  // to the lowest. The minus button does the same the other way round.
  if (!ChangeGunMgr::changeNextGun()) ChangeGunMgr::changeMinGun();
}

void BaseSeatInfo::onBtnGunSubClick() {
  if (!ChangeGunMgr::changePreGun()) ChangeGunMgr::changeMaxGun();
}

void BaseSeatInfo::onBtnJoinClick() { ChangeSeatMgr::changeSeat(Room()->roomId(), 0, _seat); }

// ---- UserSeatPanel ----

UserSeatPanel* UserSeatPanel::instance() {
  GameController* c = GameController::Instance();
  return c ? dynamic_cast<UserSeatPanel*>(c->userSeatMgr()) : nullptr;
}

void UserSeatPanel::onStart() {
  ZvData::IRoomInfo* room = Room();
  for (UserSeat seat : {UserSeat::leftTop, UserSeat::leftBottom, UserSeat::rightTop, UserSeat::rightBottom}) {
    // Indexing creates an empty entry on first use. A view that is already in the list is kept,
    // otherwise the room type picks the kind to add.
    BaseSeatInfo* view = _userSeatList[seat].get();
    if (!view) {
      if (room->roomType() == ZvData::RoomType::Experience)
        view = gameObject()->AddComponent<ExperienceSeatInfo>();
      else
        view = gameObject()->AddComponent<NormalSeatInfo>();
    }
    view->init(seat);
    // Clear comes first because initUser on an empty seat only switches the groups and would leave
    // old texts and marks in place.
    view->Clear();
    _userSeatList[seat].Reset(view);
    view->initUser(room->getUserBySeat(seat));
  }
  if (IGameShowTextMgr* notices = Notices()) {
    if (ISeatNotifyMgr* here = notices->hereMgr()) here->show();
    if (ISeatNotifyMgr* vip = notices->vipEnterMgr()) vip->show();
  }
  // Registered after the loop, so the handlers find the views of all four seats.
  for (Event_GAME e : kPanelEvents)
    ZvLib::EventSystem::Register(e, ZvLib::OnEventFunc::Of<&UserSeatPanel::onGameEvent>(this));
  _listening = true;
}

void UserSeatPanel::onDestroy() {
  if (!_listening) return;
  for (Event_GAME e : kPanelEvents)
    ZvLib::EventSystem::UnRegisterEvent(e, ZvLib::OnEventFunc::Of<&UserSeatPanel::onGameEvent>(this));
  _listening = false;
}

// Uses find rather than indexing, so asking for an unlisted seat gives null and adds no entry.
BaseSeatInfo* UserSeatPanel::seatView(UserSeat seat) {
  auto it = _userSeatList.find(seat);
  return it == _userSeatList.end() ? nullptr : it->second.get();
}

ISeatInfo* UserSeatPanel::getUserSeat(UserSeat seat) { return seatView(seat); }

ISeatInfo* UserSeatPanel::getUserSeat(std::uint32_t uin) {
  if (uin == 0) return nullptr;
  auto user = Room()->getUserByUin(uin);
  return user ? seatView(user->seat()) : nullptr;
}

ISeatInfo* UserSeatPanel::getSelfSeat() {
  const std::uint32_t own = ZvData::DataUser::Instance()->uin();
  // The kept view counts only while it still carries the own uin. After a seat change the old view
  // was cleared to uin 0, so the test fails and the seat is looked up again.
  if (BaseSeatInfo* s = _selfSeat.get(); s && s->uin() == own) return s;
  _selfSeat.Reset(dynamic_cast<BaseSeatInfo*>(getUserSeat(own)));
  return _selfSeat.get();
}

void UserSeatPanel::removeUser(UserSeat seat) {
  BaseSeatInfo* view = seatView(seat);
  if (!view) return;
  GameSceneMgr* scene = GameSceneMgr::Live();
  if (auto* columns = dynamic_cast<ICoinColumnSeats*>(scene ? scene->CoinColumnMgr() : nullptr))
    columns->clear(seat);
  if (IGameShowTextMgr* notices = Notices())
    for (ISeatNotifyMgr* m : {notices->vipEnterMgr(), notices->seatEnergyMgr(), notices->hereMgr()})
      if (m) m->clear(seat);
  // The order matters: Clear hides the join part too, so showUserCanJoin has to follow it.
  view->Clear();
  view->showUserCanJoin(true);
}

void UserSeatPanel::onGameEvent(std::int32_t event, const std::any& param) {
  ZvData::IRoomInfo* room = Room();
  switch (static_cast<Event_GAME>(event)) {
    case Event_GAME::userJoin: {
      const auto uin = ZvLib::EventParamOr<std::uint32_t>(param, 0);
      auto user = uin ? room->getUserByUin(uin) : nullptr;
      if (!user) return;
      // Set before userJoin loads the gun, so that the player's skin is known by then.
      user->gunSkinType(room->GetUserEquip(uin));
      if (BaseSeatInfo* view = seatView(user->seat())) view->userJoin(user);
      if (IGameShowTextMgr* notices = Notices())
        if (ISeatNotifyMgr* vip = notices->vipEnterMgr()) vip->show(user);
      break;
    }
    case Event_GAME::userLeave: {
      const auto uin = ZvLib::EventParamOr<std::uint32_t>(param, 0);
      // The seat is read from the room's player, so the player must still be in the room when this
      // event arrives; otherwise nothing is cleared.
      if (auto user = uin ? room->getUserByUin(uin) : nullptr) removeUser(user->seat());
      break;
    }
    case Event_GAME::userChgBalance: {
      auto user = room->getUserByUin(ZvLib::EventParamOr<std::uint32_t>(param, 0));
      if (BaseSeatInfo* view = user ? seatView(user->seat()) : nullptr) {
        view->showUserScore(user);
        view->showUserDiamond(user);
      }
      break;
    }
    case Event_GAME::userChgGun: {
      auto user = room->getUserByUin(ZvLib::EventParamOr<std::uint32_t>(param, 0));
      if (BaseSeatInfo* view = user ? seatView(user->seat()) : nullptr) view->showUserGun(user);
      break;
    }
    // The parameter here is the new seat's number as a byte, not a uin as in the other cases.
    case Event_GAME::userChgSeat: {
      const UserSeat seat = SeatOf(ZvLib::EventParamOr<std::uint8_t>(param, 0));
      auto self = room->getSelf();
      if (seat == UserSeat::Unknow || !self) return;
      // The server granted a seat another player still holds here: he is gone.
      if (auto occupant = room->getUserBySeat(seat); occupant && occupant != self)
        ZvData::DataGame::Instance()->userLeave(occupant->uin());
      // The old seat is cleared while the player still names it; setting the new seat first would
      // clear the wrong view. In a move from seat 1 to seat 3, removeUser gets 1, then the player
      // is given 3, added to the room again and shown there.
      room->userLeave(self->uin());
      removeUser(self->seat());
      self->seat(seat);
      room->addUser(self);
      if (BaseSeatInfo* view = seatView(seat)) view->userJoin(self);
      // Sent last, so listeners find the own player already in the new seat.
      ZvLib::EventSystem::SendEvent(Event_GAME::userChgSeatNext);
      break;
    }
    default:
      break;
  }
}

// ---- ChangeSeatMgr ----

bool ChangeSeatMgr::canChange() {
  // Without an own seat the change is refused silently; the two reasons below are told to the
  // player. The energy gun is checked first, so with bullets in flight as well only its message
  // appears.
  ISeatInfo* own = GameController::getSelfSeat();
  if (!own) return false;
  std::int32_t key = 0;
  auto* gun = own->theGun();
  GameSceneMgr* scene = GameController::getSceneMgrStatic();
  auto* bullets = scene ? dynamic_cast<IGameBulletMgr*>(scene->BulletMgr()) : nullptr;
  if (gun && gun->curSeatGunType() == SeatGunType::Energy)
    key = kEnergyGunOn;
  else if (bullets && bullets->getSelfCount() > 0)
    key = kBulletsInFlight;
  if (key == 0) return true;
  if (ZvLib::IMessageBox* box = ZvLib::ServiceSource<ZvLib::IMessageBox>::Get()) {
    box->setButton(ZvLib::IMessageBox::ButtonType::Confirm,
                   ZvLib::LanguageManager::getValue(ZvLib::LanguageKeyDefine::Confirm), nullptr);
    box->showNotify(ZvLib::LanguageManager::getValue(key), "", false, true);
  }
  return false;
}

// Only sends the request. The views stay as they are until userChgSeat arrives with the granted
// seat.
void ChangeSeatMgr::changeSeat(std::uint32_t roomId, std::uint32_t tableId, UserSeat seatId) {
  if (!canChange()) return;
  GameShootManager::Sender().sendChangeSeat(roomId, tableId, static_cast<std::uint8_t>(seatId));
}
