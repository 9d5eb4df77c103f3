// The four seats of the game screen: the panel (UserSeatPanel, at "GameUI/UserSeatPanel") that
// keeps the seat views in step with the room through the game events, one view per seat
// (BaseSeatInfo: name, balance, gun level, the gun, the gun-level buttons of the own seat, the
// join button of an empty seat, and the anchor points of the seat's effects), and the seat
// change request (ChangeSeatMgr). Main thread only.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>

#include "data/RoomUser.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "framework/ZvBehaviour.h"
#include "game/scene/EffectInterfaces.h"
#include "game/shooting/ShootingInterfaces.h"

namespace engine {
class TextMesh;
}
class SeatGunMgr;

// A world-space button of the game screen: a rectangle around its object. A touch that begins
// on it clicks it (SeatButtonInput), and the game's input counts it as UI, so it never fires.
class SeatButton : public engine::Component {
 public:
  engine::Vector2 size{1.0f, 0.6f};
  std::function<void()> onClick;
  // Whether the world point lies on the shown button.
  bool Contains(engine::Vector2 world) const;
  // Clicks the topmost shown button under the world point, with the click sound of every
  // button; false when there is none.
  static bool ClickAt(engine::Vector2 world);
  // The shown button under the world point that ClickAt would click, or null.
  static SeatButton* Under(engine::Vector2 world);
};

// Keeps a part of a seat (its gun, texts, buttons, anchors, the own seat's mask) in step with
// the seat's place on the running screen. The seats are laid out on the 16:9 design world,
// whose height every screen shape keeps; its width follows the screen. At creation and on every
// screen-size change the seat's x becomes, on a screen wider than 16:9, its design x times the
// world's width ratio (ScreenInfo.ratioX), as the sea and the fish paths stretch, and on a
// narrower one its design x; but never so far out that its parts would reach past the screen's
// edge: on a 4:3 screen the right-hand seats' names and balances would otherwise be cut. On
// 16:9 the ratio is 1 and nothing moves. Each part's own x is scaled as its seat's x is (a part
// on a canvas by its anchored position).
class SeatPlacement : public ZvLib::ZvBehaviour {
 public:
  // The seat's x on the design world, and how far its parts reach to its left (x) and right
  // (y) from there, in world units.
  float seatX = 0;
  engine::Vector2 reach;
  // Room kept between a seat's outermost part and the screen's edge, in world units.
  static constexpr float kEdgeMargin = 0.1f;

  // Where a seat laid out at seatX with that reach stands on the screen measured now.
  static float PlacedX(float seatX, engine::Vector2 reach);

 protected:
  void onAwake() override;

 private:
  void OnNotifySizeChange(std::int32_t, const std::any&);
  void Place();

  float _designX = 0;  // the part's own x as laid out
};

class BaseSeatInfo : public ZvLib::ZvBehaviour, public ISeatView, public ICoinPoint {
 public:
  // ISeatView
  UserSeat seat() const override { return _seat; }
  void init(UserSeat seat) override;
  std::uint32_t uin() const override { return _uin; }
  void uin(std::uint32_t value) override { _uin = value; }
  engine::Vector3 coinPoint() const override { return Point(_coinCatchPoint); }
  engine::Vector3 diamondPoint() const override { return Point(_diamondCatchPoint); }
  engine::Vector3 scorePoint() const override { return Point(_scoreCatchPoint); }
  engine::Vector3 bombCoinPoint() const override { return Point(_bombCoinPoint); }
  engine::Vector3 gunPoint() const override { return Point(_gunPoint); }
  void gunPoint(const engine::Vector3& world) override;
  engine::Vector3 columnPoint() const override { return Point(_columnPoint); }
  engine::Vector3 herePoint() const override { return Point(_herePoint); }
  engine::Vector3 notifyPoint() const override { return Point(_notifyPoint); }
  ISeatGunMgr* theGun() override;
  void Clear() override;
  void showUserScore(const std::shared_ptr<ZvData::IRoomUser>& user) override;

  virtual void showUserCanJoin(bool flag);
  virtual void onBtnGunAddClick();
  virtual void onBtnGunSubClick();
  void initUser(const std::shared_ptr<ZvData::IRoomUser>& user);
  void userJoin(const std::shared_ptr<ZvData::IRoomUser>& user);
  void showUserBaseInfo(const std::shared_ptr<ZvData::IRoomUser>& user);
  void showUserGun(const std::shared_ptr<ZvData::IRoomUser>& user);
  void showUserDiamond(const std::shared_ptr<ZvData::IRoomUser>& user);
  void UpdateUserDiamond(std::int32_t event, const std::any& param);
  void onBtnJoinClick();
  bool isSelf() const { return _isSelf; }
  void isSelf(bool value);

  // What tests and the panel read.
  engine::SceneObject* joinView() const { return _showJoinTrans.get(); }
  engine::SceneObject* userView() const { return _showUserTransIcon.get(); }
  engine::SceneObject* gunAdd() const { return _gunAdd.get(); }
  engine::SceneObject* gunSub() const { return _gunSub.get(); }
  engine::TextMesh* scoreText() const { return _scoreCount.get(); }
  engine::TextMesh* nameText() const { return _userName.get(); }
  engine::TextMesh* gunLevelText() const { return _gunLevel.get(); }

 protected:
  void onDestroy() override;

 private:
  static engine::Vector3 Point(const engine::Ref<engine::Transform>& t);
  static void Show(const engine::Ref<engine::SceneObject>& o, bool on);
  static void SetText(const engine::Ref<engine::TextMesh>& t, const std::string& text);

  UserSeat _seat = UserSeat::Unknow;
  std::uint32_t _uin = 0;
  bool _isSelf = false;
  engine::Ref<engine::Transform> _scoreCatchPoint, _coinCatchPoint, _diamondCatchPoint, _bombCoinPoint,
      _gunPoint, _columnPoint, _herePoint, _notifyPoint;
  engine::Ref<engine::SceneObject> _seatBase, _showJoinTrans, _btnJoin, _showUserTransIcon, _gunAdd, _gunSub,
      _gunOther, _gunSelf, _lottery, _diamond, _seatText, _seatGun, _lotteryCountObj, _diamondCountObj;
  engine::Ref<engine::TextMesh> _scoreCount, _gunLevel, _lotteryCount, _diamondCount, _userName;
  engine::Ref<SeatGunMgr> _theGunMgr;
  bool _listening = false;
};

class NormalSeatInfo : public BaseSeatInfo {};
class ExperienceSeatInfo : public BaseSeatInfo {};

class UserSeatPanel : public ZvLib::ZvBehaviour, public IUserSeatMgr {
 public:
  static UserSeatPanel* instance();

  ISeatInfo* getUserSeat(UserSeat seat) override;
  ISeatInfo* getUserSeat(std::uint32_t uin) override;
  ISeatInfo* getSelfSeat() override;
  BaseSeatInfo* seatView(UserSeat seat);

  void onGameEvent(std::int32_t event, const std::any& param);

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  void removeUser(UserSeat seat);

  std::map<UserSeat, engine::Ref<BaseSeatInfo>> _userSeatList;
  engine::Ref<BaseSeatInfo> _selfSeat;
  bool _listening = false;
};

class ChangeSeatMgr {
 public:
  static constexpr std::int32_t kEnergyGunOn = 150122;
  static constexpr std::int32_t kBulletsInFlight = 150123;
  static bool canChange();
  static void changeSeat(std::uint32_t roomId, std::uint32_t tableId, UserSeat seatId);
};
