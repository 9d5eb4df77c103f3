// Red-dot badges: the state of every dot by type within groups, the count of shown dots per
// group, the receiver widgets that display them (RedDotRecver) and the event
// Event_Commen updateRedDot raised after changes, so aggregate dots can refresh.
// State comes from the game server's red-point list and from features that set dots
// themselves. A dot never displays its number; the number is only stored. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "data/DataSwitch.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/ui/Text.h"
#include "framework/ManagerBase.h"
#include "framework/ZvBehaviour.h"

// The values 1, 2, 3, 5 and 6 equal the redPointType numbers that RecvRedDotInfo maps to these
// groups. Default and MessageBoard are never filled from the server's list.
enum class RedDotGroup : int32_t {
  Default = 0,
  Mail = 1,
  Activity = 2,
  FreeCoin = 3,
  PrizePool = 5,
  RechargeFund = 6,
  MessageBoard = 9999,
};

// The server's redPointId is used directly as the type, so these numbers must agree with the
// server's. State is kept per group and type, while receivers are found by type alone.
enum class RedDotType : int32_t {
  None = 0,
  FreeCoinDailyTask = 2,
  FreeCoinCheckIn = 3,
  FreeCoinSharpTimeGift = 4,
  FreeCoinBindPhone = 5,
  Auction = 7,
  BoCakeActivity = 13,
  LoginTurntable = 14,
  CheckInGameGold = 15,
  CheckInGameDiamond = 16,
  CheckInGameLottery = 17,
  JackpotWarPrimary = 18,
  JackpotWarAdvanced = 19,
  RechargeActivity = 21,
  FishCollectionActivity = 22,
  GoldActivity = 23,
  SingleChargeActivity = 24,
  ActivitySignIn = 60,
  ActivitySevenDaysRecharge = 61,
  ActivityFortuneCat = 62,
  ActivitySevenDaysLogin = 63,
  Turnplate2 = 66,
  MailButton = 100,
  ActivityButton = 101,
  FreeCoinButton = 102,
  CheckInGameButton = 104,
  JackpotWarButton = 105,
  JackpotWarPrimaryWin = 106,
  JackpotWarPrimaryBox = 107,
  JackpotWarAdvancedWin = 108,
  JackpotWarAdvancedBox = 109,
  PrizePool = 201,
  RechargeFund = 202,
  MessageBoard = 9999,
  ActivtyPrizeDraw = 100001,
  // Equals RedDotManager::kFirstFreeType. Fixed types have to stay below it, or they would collide
  // with the types handed out to receivers created without one.
  MAX = 1000000,
};

// A widget's hook for where its dot goes.
class RedDotTrans : public engine::Component {
 public:
  // May be set in advance; Awake fills it only when it is empty.
  engine::Ref<engine::Transform> redDotTrans;

 protected:
  void Awake() override;
};

namespace ZvLib {

// The stored state of one dot. Its group's map holds it, so a raw pointer from GetDataItem must
// not be kept past Clear.
class RedDotItem {
 public:
  int32_t type = 0;
  bool show = false;
  // Updated only together with a change of show.
  int32_t number = 0;
  bool clearFlag = false;

 private:
  // Lets the manager alone maintain counted_, which has to stay in step with the group's count.
  friend class RedDotManager;
  bool counted_ = false;  // included in its group's count
};

class RedDotGroupInfo {
 public:
  // Keyed by dot type. A hidden dot keeps its item, so an absent entry means that the type was
  // never set.
  std::map<int32_t, std::shared_ptr<RedDotItem>> _dataDict;
  // The number of items with counted_ set. It can be lower than the number of shown dots, because
  // a dot whose switch was off when it turned on is left out.
  int32_t _redDotCount = 0;
  bool isShowGroupRedDot() const { return _redDotCount > 0; }
};

// One entry of the server's red-point list (decoded by its handler).
struct RedPointRecord {
  // Selects the group; a value RecvRedDotInfo does not know makes it skip the record.
  uint32_t redPointType = 0;
  // Becomes the dot's type within the group.
  uint32_t redPointId = 0;
  // 1 shows the dot, another value hides it.
  uint32_t status = 0;
  // 1 raises the item's clearFlag; another value leaves it unchanged.
  uint32_t clearFlag = 0;
};

// How the manager's requests reach the game server; the request layer registers them.
struct RedDotRequestSender {
  // Either function may be left empty, in which case the manager's request sends nothing.
  std::function<void()> reqRedDotInfo;  // the red-point list for the logged-in user
  std::function<void(int32_t type, uint32_t id, uint32_t status, uint32_t clearFlag)> reqSetRedDotStatus;
};

class IRedDotRecver {
 public:
  virtual ~IRedDotRecver() = default;
  // Null while the receiver has no dot object.
  virtual engine::ui::RectTransform* DotTrans() const = 0;
  virtual int32_t dotType() const = 0;
  virtual bool isShow() const = 0;
  virtual void Show(bool show, int32_t count) = 0;
};

class IRedDotSender {
 public:
  virtual ~IRedDotSender() = default;
  virtual void sendShow(bool show, int32_t count) = 0;
};

using OnSendEvent = std::function<void(int32_t type, bool show, int32_t count, RedDotGroup group)>;

// A sender bound to one type. It reports under the Default group, so a state sent this way is not
// found by a lookup in another group.
class RedDotSender : public IRedDotSender {
 public:
  RedDotSender(int32_t type, OnSendEvent func) : _type(type), func(std::move(func)) {}
  void sendShow(bool show, int32_t count) override {
    if (func) func(_type, show, count, RedDotGroup::Default);
  }

 private:
  int32_t _type;
  OnSendEvent func;
};

class RedDotRecver;

// Implementations override the versions taking an int32_t type; the RedDotType overloads are not
// virtual and just cast and forward. An override hides the overloads of the same name, which is
// why RedDotManager brings them back with using declarations.
class IRedDotManager : public IManager {
 public:
  virtual void ReqRedDotInfo() = 0;
  virtual void RecvRedDotInfo(const std::vector<RedPointRecord>& info) = 0;
  virtual void ReqSetRedDotStatus(int32_t type, uint32_t id, uint32_t status, uint32_t clearFlag) = 0;
  virtual void RecvSetRedDotStatus(int32_t result) = 0;
  virtual RedDotItem* GetDataItem(int32_t type, RedDotGroup group) = 0;
  RedDotItem* GetDataItem(RedDotType type, RedDotGroup group) { return GetDataItem(static_cast<int32_t>(type), group); }
  virtual void SendEvent(int32_t type, bool show, int32_t count, RedDotGroup group) = 0;
  void SendEvent(RedDotType type, bool show, int32_t count, RedDotGroup group) {
    SendEvent(static_cast<int32_t>(type), show, count, group);
  }
  virtual RedDotRecver* CreateRecver(int32_t type, engine::Transform* parent, engine::Vector2 pos,
                                     RedDotGroup group = RedDotGroup::Default) = 0;
  RedDotRecver* CreateRecver(RedDotType type, engine::Transform* parent, RedDotGroup group) {
    return CreateRecver(static_cast<int32_t>(type), parent, {}, group);
  }
  RedDotRecver* CreateRecver(RedDotType type, engine::Transform* parent, engine::Vector2 pos, RedDotGroup group) {
    return CreateRecver(static_cast<int32_t>(type), parent, pos, group);
  }
  RedDotRecver* CreateRecver(int32_t type, engine::Transform* parent) { return CreateRecver(type, parent, {}); }
  // Without a type the receiver gets a newly generated one.
  virtual RedDotRecver* CreateRecver(engine::Transform* parent, engine::Vector2 pos = {}) = 0;
  virtual std::unique_ptr<IRedDotSender> CreateSender(int32_t type) = 0;
  std::unique_ptr<IRedDotSender> CreateSender(RedDotType type) { return CreateSender(static_cast<int32_t>(type)); }
  // Gives the zero value for a type that has no switch.
  virtual SwitchDefine GetReddotSwitch(RedDotType type) = 0;
};

class RedDotManager : public ManagerBase<RedDotManager, IRedDotManager> {
 public:
  static constexpr const char* kName = "RedDotManager";
  static constexpr int32_t kFirstFreeType = 1000000;

  // Static, so it needs no manager instance. Both functions are replaced together.
  static void SetRequestSender(RedDotRequestSender sender);

  void Clear() override;
  // The next user starts without the previous user's dots and can request the list again.
  void OnLogout() override { Clear(); }
  // Leaving the hall or a game drops just the prize pool's dot and its receivers; other dots
  // remain.
  void OnLeaveHall() override { ForgetPrizePool(); }
  void OnLeaveGame() override { ForgetPrizePool(); }

  void ReqRedDotInfo() override;
  void RecvRedDotInfo(const std::vector<RedPointRecord>& info) override;
  void ReqSetRedDotStatus(int32_t type, uint32_t id, uint32_t status, uint32_t clearFlag) override;
  // The server's answer changes nothing here: the stored dots stay as they were.
  void RecvSetRedDotStatus(int32_t) override {}
  using IRedDotManager::GetDataItem;
  RedDotItem* GetDataItem(int32_t type, RedDotGroup group) override;
  using IRedDotManager::SendEvent;
  void SendEvent(int32_t type, bool show, int32_t count, RedDotGroup group) override;
  using IRedDotManager::CreateRecver;
  // Default arguments follow the static type of the call, so this default must stay equal to the
  // one in IRedDotManager.
  RedDotRecver* CreateRecver(int32_t type, engine::Transform* parent, engine::Vector2 pos,
                             RedDotGroup group = RedDotGroup::Default) override;
  RedDotRecver* CreateRecver(engine::Transform* parent, engine::Vector2 pos = {}) override;
  using IRedDotManager::CreateSender;
  std::unique_ptr<IRedDotSender> CreateSender(int32_t type) override;
  SwitchDefine GetReddotSwitch(RedDotType type) override;

  // Null until a first dot of the group has been stored.
  RedDotGroupInfo* GetGroup(RedDotGroup group);
  void SetActivityRedDot();
  void SetFreeCoinRedDot();

  // Consulted at the moment a dot turns on, so entries have to be in place before the dots they
  // govern arrive. A later switch change does not recount a dot that is already shown.
  std::map<RedDotType, SwitchDefine> redDotSwtich;

 private:
  // Stores without telling receivers; sendData tells receivers without storing. Neither raises
  // updateRedDot, which is left to their callers.
  void setData(int32_t type, bool show, int32_t count, bool clearFlag, RedDotGroup group);
  void sendData(int32_t type, bool show, int32_t count);
  void ForgetPrizePool();
  bool SwitchAllows(int32_t type);

  // Receivers belong to their widgets, so a reference may turn null; sendData removes such
  // entries. A receiver may be listed more than once.
  std::map<int32_t, std::vector<engine::Ref<RedDotRecver>>> _recverDict;
  std::map<RedDotGroup, RedDotGroupInfo> _redDotGroup;
  // Clear does not reset it, so a widget that outlives a logout shares its generated type with no
  // newer one.
  int32_t _curIndex = kFirstFreeType;
  bool _hasReqReddotInfo = false;
};

// True when the item exists and is shown.
inline bool IsRedDotShow(IRedDotManager* manager, int32_t type, RedDotGroup group) {
  // A null manager counts as no dot.
  RedDotItem* item = manager ? manager->GetDataItem(type, group) : nullptr;
  return item && item->show;
}
inline bool IsRedDotShow(IRedDotManager* manager, RedDotType type, RedDotGroup group) {
  return IsRedDotShow(manager, static_cast<int32_t>(type), group);
}

// Displays one dot on the widget it is attached to. RedDotManager::CreateRecver adds it and lists
// it for updates; a component added in another way would only read the state once, in Start.
class RedDotRecver : public ZvBehaviour, public IRedDotRecver {
 public:
  static constexpr const char* kTemplate = "UIItem/RedDot";

  // Change it through CreateRecver, since the manager lists receivers by this value.
  int32_t _dotType = 0;
  // The last state asked for, even when no dot object could be obtained.
  bool _isShow = false;
  RedDotGroup group = RedDotGroup::Default;
  // Read once, when the dot is first placed and there is no hook; changing it later does not move
  // the dot.
  engine::Vector2 pos;

  engine::ui::RectTransform* DotTrans() const override { return _rectTrans.get(); }
  int32_t dotType() const override { return _dotType; }
  bool isShow() const override { return _isShow; }
  void Show(bool show, int32_t count) override;
  // The pooled dot object, or null before the first Show.
  engine::SceneObject* dotObject() const { return _redDotObj.get(); }

 protected:
  void Start() override;
  void onDestroy() override;

 private:
  // Borrowed from the pool at the first Show and returned in onDestroy. Later calls only switch it
  // on or off.
  engine::Ref<engine::SceneObject> _redDotObj;
  engine::Ref<engine::ui::Text> _textNumber;
  engine::Ref<engine::ui::RectTransform> _rectTrans;
};

}  // namespace ZvLib
