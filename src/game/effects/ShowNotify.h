// Short texts over the game for a few seconds: the room's name when the game scene starts, a
// notice at the own seat with a mask that marks the seat, a VIP notice at the seat of a player
// with a VIP level, the energy-gun notice at the own seat and a ticket notice for a card catch.
// Each kind has a manager that takes a text object from the pool, places it and lets it fade
// out by itself; ShowTextMgr (on "GameUI/ShowTextPanel") holds the five managers.
//
// A seat's entry lives only as long as its notice: the notice tells its manager when it hides,
// so clearing a seat later never touches an object that has gone back to the pool (and may be
// showing another seat's notice by then). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/tween/Tween.h"
#include "framework/ZvBehaviour.h"
#include "game/scene/EffectInterfaces.h"
#include "ui/UITools.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

class ShowSeatNotifyMgr;

// One notice: shown `duration` seconds in all, fading out over the last `disappear`.
class ShowNotifyItem : public ZvLib::ZvBehaviour {
 public:
  engine::ui::Text* text = nullptr;
  engine::ui::CanvasGroup* canvasGroup = nullptr;
  engine::tween::SequenceHandle sequence;
  float duration = 5.0f;
  float disappear = 2.0f;

  virtual void init(const std::string& msg);
  // Nothing for an empty text.
  virtual void show(const std::string& msg);
  // A fade still running starts again from its beginning.
  virtual void play();
  // Deactivates and goes back to the pool.
  virtual void hide();
  void show(const std::string& msg, const engine::Vector3& position);

  // The seat manager that recorded this notice (told when it hides), or none.
  void owner(ShowSeatNotifyMgr* mgr, UserSeat seat);

 protected:
  void onAwake() override;
  void ReleaseOwner();

 private:
  engine::Ref<ShowSeatNotifyMgr> _owner;
  UserSeat _seat = UserSeat::Unknow;
};

// The energy notice: the words twice, plain and lit.
class ShowNotifyItemEnergy : public ShowNotifyItem {
 public:
  engine::ui::Text* textLight = nullptr;
  void init(const std::string& msg) override;

 protected:
  void onAwake() override;
};

// The own seat's mask: full for 2 s, fading in 1 s, then only hidden (it stays in place).
class HereMaskItem : public ShowNotifyItem {
 public:
  HereMaskItem() {
    duration = 3.0f;
    disappear = 1.0f;
  }
  void show();
  using ShowNotifyItem::show;
  void hide() override;
};

class ShowNotifyMgr : public ZvLib::ZvBehaviour, public IShowNotifyMgr {
 public:
  static constexpr std::uint32_t kPoolCapacity = 20;
  std::string path;

  void show(const std::string& msg) override;
  virtual engine::SceneObject* getObj();
  virtual engine::SceneObject* getObj(const std::string& from);
  // An object of the template under this manager, active, with its T (added when missing).
  template <typename T>
  T* getItem() {
    return Place<T>(getObj());
  }
  template <typename T>
  T* getItem(const std::string& from) {
    return Place<T>(getObj(from));
  }

 protected:
  template <typename T>
  T* Place(engine::SceneObject* o);
  std::string _name;
};

class ShowSeatNotifyMgr : public ShowNotifyMgr, public ISeatNotifyMgr {
 public:
  using ShowNotifyMgr::show;
  void show() override {}
  void show(const std::shared_ptr<ZvData::IRoomUser>&) override {}
  virtual void show(const std::string& msg, UserSeat seat);
  void clear(UserSeat seat) override;

  // The notice recorded for a seat, or null.
  ShowNotifyItem* notice(UserSeat seat) const;
  // A recorded notice going away.
  void forget(UserSeat seat, const ShowNotifyItem* item);

 protected:
  // The notice object of this manager's kind.
  virtual ShowNotifyItem* takeItem() { return getItem<ShowNotifyItem>(); }
  // Where a seat's notice stands.
  virtual engine::Vector3 pointOf(ISeatInfo* seat) const;
  std::map<UserSeat, engine::Ref<ShowNotifyItem>> objDict;
};

class ShowRoomNameMgr : public ShowNotifyMgr {
 public:
  ShowRoomNameMgr() {
    path = "GameScene/ShowText/RoomName/RoomName";
    _name = "RoomName";
  }
  // The name of the current room: the hall's entry (its language text, else its name), else
  // the room table's; empty without a room.
  static std::string RoomName();

 protected:
  void onStart() override;
};

class ShowTicketInfoMgr : public ShowNotifyMgr, public IShowTicketInfoMgr {
 public:
  ShowTicketInfoMgr() {
    path = "GameScene/ShowText/TicketInfo/TicketInfo";
    _name = "TicketInfo";
  }
  static std::string TicketText(std::int32_t score, std::int32_t gunLevel);
  void show(std::uint32_t uin, std::int32_t score, std::int32_t gunLevel) override;
  // One ticket notice at a time: earlier ones go back to the pool first.
  void show(const std::string& msg) override;
};

class ShowVipEnterMgr : public ShowSeatNotifyMgr {
 public:
  ShowVipEnterMgr() {
    path = "GameScene/ShowText/VipEnter/VipEnter";
    _name = "VipEnter";
  }
  using ShowSeatNotifyMgr::show;
  void show() override;
  void show(const std::shared_ptr<ZvData::IRoomUser>& user) override;
};

class ShowHereMgr : public ShowSeatNotifyMgr {
 public:
  static constexpr std::int32_t kHereKey = 200200;
  ShowHereMgr() {
    path = "GameScene/ShowText/Here/Here";
    _name = "Here";
  }
  using ShowSeatNotifyMgr::show;
  void show() override;
  // At the seat's here point, with the seat's mask.
  void show(const std::string& msg, UserSeat seat) override;

 protected:
  engine::Vector3 pointOf(ISeatInfo* seat) const override;
};

class ShowEnergyMgr : public ShowSeatNotifyMgr {
 public:
  static constexpr std::int32_t kEnergyKey = 200108;
  ShowEnergyMgr() {
    path = "GameScene/ShowText/Energy/Energy";
    _name = "Energy";
  }
  using ShowSeatNotifyMgr::show;
  // Only the own player's.
  void show(const std::shared_ptr<ZvData::IRoomUser>& user) override;

 protected:
  ShowNotifyItem* takeItem() override { return getItem<ShowNotifyItemEnergy>(); }
};

// The holder of the notice managers, found on its children when it is created.
class ShowTextMgr : public engine::Component, public IGameShowTextMgr {
 public:
  IShowSeatNotifyMgr* energyMgr() override { return _energyMgr.get(); }
  IShowTicketInfoMgr* ticketInfoMgr() override { return _ticketInfoMgr.get(); }
  IShowNotifyMgr* roomNameMgr() override { return _roomNameMgr.get(); }
  ISeatNotifyMgr* hereMgr() override { return _hereMgr.get(); }
  ISeatNotifyMgr* vipEnterMgr() override { return _vipEnterMgr.get(); }
  ISeatNotifyMgr* seatEnergyMgr() override { return _energyMgr.get(); }

 protected:
  void Awake() override;

 private:
  engine::Ref<ShowTicketInfoMgr> _ticketInfoMgr;
  engine::Ref<ShowRoomNameMgr> _roomNameMgr;
  engine::Ref<ShowVipEnterMgr> _vipEnterMgr;
  engine::Ref<ShowHereMgr> _hereMgr;
  engine::Ref<ShowEnergyMgr> _energyMgr;
};

template <typename T>
T* ShowNotifyMgr::Place(engine::SceneObject* o) {
  if (!o) return nullptr;
  o->SetActive(true);
  UITools::AddChild(transform(), o->transform(), true);
  T* item = o->GetComponent<T>();
  if (!item) item = o->AddComponent<T>();
  return item;
}
