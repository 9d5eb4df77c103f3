// The room tests' world: a headless host on a manual clock (the scene clock follows it), a
// throw-away package with small configuration tables, the dispatch table with the room and hall
// handlers, and recording stand-ins for the message box, busy overlay, shop, room-entry
// manager, main controller, game scene and hall managers. Everything the code under test does
// to them lands in one log, in order.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../config/TempPackage.h"
#include "config/dict/DictManager.h"
#include "data/DataGame.h"
#include "data/DataUser.h"
#include "data/GameSceneServices.h"
#include "data/RoomServices.h"
#include "engine/testing/TestHost.h"
#include "framework/Events.h"
#include "framework/IMainController.h"
#include "framework/Manager.h"
#include "handlers/GameRoomHandlers.h"
#include "handlers/HallHandlers.h"
#include "handlers/HallServices.h"
#include "net/LoginServices.h"
#include "net/PacketManager.h"

namespace roomtest {

using Log = std::vector<std::string>;

// Turns calls made on the collaborators into short text lines, so a test can compare a whole
// sequence of side effects with a literal Log. The recorders share one vector, the fixture's log_,
// and append to it in call order. A message goes from Recv through the codec and the packet
// manager to the handlers, which change the ZvData models or call the fakes. Some fakes also keep
// state that tests read, set or invoke directly: held room and scene answers, button actions, gun
// types. Seat lookups by uin go through the real room model, so a player must be seated there
// before the scene fakes can find one.
inline std::string F(float v) {
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%g", static_cast<double>(v));
  return buf;
}
// Leaves z out, and %g drops trailing zeros, so {2.5, 3.5, 0} logs as "2.5,3.5" and a seat point
// {3, -1, 0} as "3,-1".
inline std::string V(const engine::Vector3& v) { return F(v.x) + "," + F(v.y); }

// ---- UI, payment, room entry, main controller ----

class RecordingBox : public ZvLib::IMessageBox {
 public:
  // Keeps a reference, not a copy, so the Log must outlive the recorder.
  explicit RecordingBox(Log& log) : log_(log) {}
  void hide() override { log_.push_back("box.hide"); }
  // Actions are kept per numeric button type: setting the same type again replaces the earlier
  // action, and a button without one stores an empty function.
  void setButton(ButtonType type, const std::string& text, std::function<void()> action) override {
    // Has to come before the move below, because a moved-from std::function has an unspecified
    // state and the " +action" suffix could then be wrong.
    log_.push_back("box.button " + std::to_string(static_cast<int>(type)) + " " + text +
                   (action ? " +action" : ""));
    actions[static_cast<int>(type)] = std::move(action);
  }
  void showNotify(const std::string& content, const std::string& title, bool showClose,
                  bool canClickBack) override {
    // Flags print as 0 or 1, and an empty title leaves nothing after the equals sign, as in
    // "box.notify 200429001 title= close=0 back=1".
    log_.push_back("box.notify " + content + " title=" + title + " close=" + std::to_string(showClose) +
                   " back=" + std::to_string(canClickBack));
  }
  void showMessageNotify(const std::string& text, std::function<void()> action) override {
    log_.push_back("box.message " + text + (action ? " +action" : ""));
    messageAction = std::move(action);
  }
  void SetContextFit(bool on) override { log_.push_back("box.fit " + std::to_string(on)); }

  // A test presses a button by calling its entry, for example box_.actions[0](); indexing a type
  // that was never set inserts an empty function, so check it before the call.
  std::map<int, std::function<void()>> actions;
  // Holds the action of the latest message only.
  std::function<void()> messageAction;

 private:
  Log& log_;
};

class RecordingBusy : public ZvLib::IBusyOverlay {
 public:
  explicit RecordingBusy(Log& log) : log_(log) {}
  // Logs whether an action came along but does not keep it, so a test cannot fire it later.
  void show(float seconds, bool showTime, std::function<void()> action) override {
    log_.push_back("busy.show " + F(seconds) + " " + std::to_string(showTime) + (action ? " +action" : ""));
  }
  void hide() override { log_.push_back("busy.hide"); }

 private:
  Log& log_;
};

class RecordingShop : public ZvLib::IShopEntry {
 public:
  explicit RecordingShop(Log& log) : log_(log) {}
  bool GoCharge() override {
    log_.push_back("shop.GoCharge");
    return true;
  }

 private:
  Log& log_;
};

// The inGame flag lets a test choose whether a room change is pending; answers handed over
// meanwhile are kept here until the test replays them.
class FakeJoin : public IJoinGameManager {
 public:
  explicit FakeJoin(Log& log) : log_(log) {}
  // Reading the flag leaves no log entry, so code may poll it without upsetting exact log
  // comparisons; the setter overload below does log.
  bool isInGameToJoin() const override { return inGame; }
  void isInGameToJoin(bool value) override {
    inGame = value;
    log_.push_back("join.isInGameToJoin " + std::to_string(value));
  }
  void joinGame(std::uint32_t roomId) override { log_.push_back("join.joinGame " + std::to_string(roomId)); }
  void fastJoinGame() override { log_.push_back("join.fastJoinGame"); }
  void onRecvRoomInfo(const FishStructs::IntoGameRespone& msg) override {
    log_.push_back("join.onRecvRoomInfo " + std::to_string(msg.room_id));
    // Copies the message, since the reference belongs to the caller and the test looks at it after
    // the call has returned.
    heldRoom = std::make_unique<FishStructs::IntoGameRespone>(msg);
  }
  void onRecvSceneInfo(const FishStructs::SceneRespone& msg, std::int64_t recvTime) override {
    log_.push_back("join.onRecvSceneInfo " + std::to_string(msg.sceneid));
    heldScene = std::make_unique<FishStructs::SceneRespone>(msg);
    // The arrival time is kept beside the message so that a later makeScene can count the seconds
    // spent waiting.
    heldSceneTime = recvTime;
  }
  bool OnEnterGameRoom() override { return false; }

  // Tests assign this directly to set up a pending change without a log entry.
  bool inGame = false;
  std::unique_ptr<FishStructs::IntoGameRespone> heldRoom;
  std::unique_ptr<FishStructs::SceneRespone> heldScene;
  std::int64_t heldSceneTime = 0;

 private:
  Log& log_;
};

// A main controller component that records scene requests.
class RecordingMain : public ZvLib::ZvBehaviour, public IMainController {
 public:
  // A pointer rather than a reference, which keeps the component default-constructible. It must be
  // set before a recorded call is made, because the methods dereference it unchecked.
  Log* log = nullptr;
  engine::Transform* GlobalUITrans() override { return nullptr; }
  IController* curController() override { return nullptr; }
  void SetCurController(IController*) override {}
  IWindowManager* windowMgr() override { return nullptr; }
  IWindowManager* globalWindowMgr() override { return nullptr; }
  void loadScene(ZvLib::SCENE scene) override {
    log->push_back("main.loadScene " + std::to_string(static_cast<int>(scene)));
  }
  // The callback is dropped: the request is logged, but nothing is run.
  void JumpErrorScene(std::function<void()>) override { log->push_back("main.JumpErrorScene"); }
  void goNextScene() override { log->push_back("main.goNextScene"); }
  void quitGame(bool) override { log->push_back("main.quitGame"); }
  void AutoUpdate(const std::string&) override {}
};

// ---- the game scene ----

class FakeGun : public ISeatGunMgr {
 public:
  // Builds the log prefix once, so seat 2 writes entries such as "gun[2].shoot 7".
  FakeGun(Log& log, int seat) : log_(log), name_("gun[" + std::to_string(seat) + "]") {}
  void setDirect(const engine::Vector3& d, bool force) override {
    log_.push_back(name_ + ".setDirect " + V(d) + " force=" + std::to_string(force));
  }
  void shoot(std::uint32_t order) override { log_.push_back(name_ + ".shoot " + std::to_string(order)); }
  SeatGunType curSeatGunType() const override { return cur; }
  SeatGunType preSeatGunType() const override { return pre; }
  void changeSeatGun(SeatGunType type) override {
    // Logged before the comparison, so a request for the current type still shows up in the log.
    log_.push_back(name_ + ".changeSeatGun " + std::to_string(static_cast<int>(type)));
    // Without this return, a repeated request would overwrite pre with the current type and lose
    // the type to go back to. From Normal to X and X again, pre stays Normal.
    if (type == cur) return;
    pre = cur;
    cur = type;
  }
  void setDuration(float seconds) override { log_.push_back(name_ + ".setDuration " + F(seconds)); }

  SeatGunType cur = SeatGunType::Normal;
  SeatGunType pre = SeatGunType::Normal;

 private:
  Log& log_;
  std::string name_;
};

class FakeSeat : public ISeatInfo {
 public:
  // gun is declared before log_ and seat_ and so is initialised first; it has to be built from the
  // parameters, not from those members.
  FakeSeat(Log& log, int seat) : gun(log, seat), log_(log), seat_(seat) {}
  // Accepts a null user and logs "null" in place of the coins.
  void showUserScore(const std::shared_ptr<ZvData::IRoomUser>& user) override {
    log_.push_back("seat[" + std::to_string(seat_) + "].showUserScore " +
                   (user ? std::to_string(user->coin()) : "null"));
  }
  ISeatGunMgr* theGun() override { return &gun; }
  // Derives the point from the seat number, so a log entry shows which seat an effect flew to:
  // seat 3 gives "3,-1".
  engine::Vector3 gunPoint() const override { return {static_cast<float>(seat_), -1.0f, 0}; }

  FakeGun gun;

 private:
  Log& log_;
  int seat_;
};

class FakeFish : public IGameFish {
 public:
  FakeFish(Log& log, std::uint32_t id, FishType type) : log_(log), id_(id), type_(type) {}
  FishType fishType() const override { return type_; }
  // A fixed spot, the same for each fish, so effects starting at a fish log "2.5,3.5".
  engine::Vector3 position() const override { return {2.5f, 3.5f, 0}; }
  void onCatch(std::uint32_t uin, std::uint32_t score, std::int32_t gunLevel) override {
    log_.push_back("fish[" + std::to_string(id_) + "].onCatch " + std::to_string(uin) + "," +
                   std::to_string(score) + "," + std::to_string(gunLevel));
  }

 private:
  Log& log_;
  std::uint32_t id_;
  FishType type_;
};

// One object plays all these roles and returns itself from the accessors, which puts entries from
// the different managers in the one log without wiring them up separately.
class FakeScene : public IGameSceneMgr,
                  public IGameFishMgr,
                  public ICoinColumnMgr,
                  public IEnergyEffectMgr,
                  public IShowTextMgr,
                  public IShowSeatNotifyMgr {
 public:
  explicit FakeScene(Log& log) : log_(log) {}
  IGameFishMgr* FishMgr() override { return this; }
  ICoinColumnMgr* CoinColumnMgr() override { return this; }
  IEnergyEffectMgr* EnergyEffectMgr() override { return this; }
  // The remove flag is only recorded: the fish stays in the map and the returned pointer stays
  // valid, so a test can look it up again. An unknown id gives null, yet a requested removal is
  // logged for it too.
  IGameFish* getFish(std::uint32_t id, bool remove) override {
    auto it = fish.find(id);
    if (remove) log_.push_back("fishMgr.remove");
    return it == fish.end() ? nullptr : it->second.get();
  }
  void playEffect(std::uint32_t uin, std::int32_t score, std::int32_t gunLevel) override {
    log_.push_back("column.playEffect " + std::to_string(uin) + "," + std::to_string(score) + "," +
                   std::to_string(gunLevel));
  }
  void appear(const engine::Vector3& from, const engine::Vector3& to) override {
    log_.push_back("effects.appear " + V(from) + "->" + V(to));
  }
  // Tells a seat from null but does not log which seat it was.
  void disappear(ISeatInfo* seat) override {
    log_.push_back(std::string("effects.disappear") + (seat ? "" : " null"));
  }
  IShowSeatNotifyMgr* energyMgr() override { return this; }
  void show(const std::shared_ptr<ZvData::IRoomUser>& user) override {
    log_.push_back("energy.show " + (user ? std::to_string(user->uin()) : "null"));
  }

  // Owns the fish; a test adds an entry under the id that the message under test will carry.
  std::map<std::uint32_t, std::unique_ptr<FakeFish>> fish;

 private:
  Log& log_;
};

class FakeGameController : public IGameController {
 public:
  explicit FakeGameController(Log& log) : scene(log) {
    // Seats are numbered from 1 to 4, and the same number goes into the log prefix, so UserSeat
    // value 3 writes "seat[3]" and "gun[3]".
    for (int s = 1; s <= 4; ++s) seats[static_cast<UserSeat>(s)] = std::make_unique<FakeSeat>(log, s);
  }
  IShowTextMgr* showTextMgr() override { return &scene; }
  IGameSceneMgr* getSceneMgr() override { return &scene; }
  ISeatInfo* getUserSeat(UserSeat seat) override {
    // Uses find, since operator[] would insert a null seat for an unknown key.
    auto it = seats.find(seat);
    return it == seats.end() ? nullptr : it->second.get();
  }
  // Goes from uin to user to seat through the live room model, so the answer follows players who
  // join, leave or are replaced. Uin 0 and users who are not in the room give null.
  ISeatInfo* getUserSeat(std::uint32_t uin) override {
    if (uin == 0) return nullptr;
    auto user = ZvData::DataGame::Instance()->room()->getUserByUin(uin);
    return user ? getUserSeat(user->seat()) : nullptr;
  }
  // For tests that know the seat exists: at() throws outside 1 to 4, whereas getUserSeat answers
  // null.
  FakeSeat& seat(int s) { return *seats.at(static_cast<UserSeat>(s)); }

  FakeScene scene;
  std::map<UserSeat, std::unique_ptr<FakeSeat>> seats;
};

// ---- hall managers ----

class FakeHall : public IMailManager,
                 public IRankManager,
                 public IReportManager,
                 public ZvLib::IUpdateCheckEnd,
                 public ZvLib::IRedDotReplies,
                 public ZvLib::IAccountManger {
 public:
  explicit FakeHall(Log& log) : log_(log) {}
  void SetMailList(const std::vector<FishStructs::NewMailInfo>& l) override {
    log_.push_back("mail.SetMailList " + Ids(l));
  }
  void OnRecvNewMail(const std::vector<FishStructs::NewMailInfo>& l) override {
    log_.push_back("mail.OnRecvNewMail " + Ids(l));
  }
  void OnRecvReadMailRsp(const ZvData::CurrentMailInfo& info) override {
    // The copy lets a test check the fields, because the log entry carries none of them.
    readMail = info;
    log_.push_back("mail.OnRecvReadMailRsp");
  }
  void OnRecvMailRewardRsp(std::int32_t result) override {
    log_.push_back("mail.OnRecvMailRewardRsp " + std::to_string(result));
  }
  void RecvRankList(const std::vector<FishStructs::WealthRankInfo>& l, std::int32_t type) override {
    log_.push_back("rank.RecvRankList " + std::to_string(l.size()) + " type=" + std::to_string(type));
  }
  void ReportListDataRes(const FishStructs::protoFishMatchResultResponseV2& m) override {
    log_.push_back("report.list page=" + std::to_string(m.nPage) +
                   " n=" + std::to_string(m.vecMatchInfo.size()));
  }
  void ReportDetailDataRes(const FishStructs::protoFishMatchInfoResponse& m) override {
    log_.push_back("report.detail " + m.MatchId + " n=" + std::to_string(m.vecFishInfo.size()));
  }
  void finish() override { log_.push_back("update.finish"); }
  void RecvRedDotInfo(const std::vector<FishStructs::RedPointInfo>& l) override {
    log_.push_back("reddot.info " + std::to_string(l.size()));
  }
  void RecvSetRedDotStatus(std::uint32_t result) override {
    log_.push_back("reddot.set " + std::to_string(result));
  }
  void RecvInfo(const FishStructs::LoginRespone&) override {}
  bool IsSelf(std::uint32_t uin) override { return uin == ZvData::DataUser::Instance()->uin(); }
  // Writes through to DataUser before logging, so code that reads the balance afterwards sees the
  // new value.
  void SetCoin(std::int64_t coin) override {
    ZvData::DataUser::Instance()->coin(coin);
    log_.push_back("account.SetCoin " + std::to_string(coin));
  }
  // This and the other empty overrides leave no log entry, so a call to them does not show in an
  // exact log comparison.
  void SetBankCoin(std::int64_t) override {}
  void SetIcon(const std::string&) override {}
  void SetAccessToken(const std::string&) override {}
  void SetUserCurrencyRespone(const FishStructs::UserCurrencyRespone&) override {}
  void OnUpdateUserInfo(UserInfoUpdateOperateCodeType) override {}
  std::string getHeadImage() override { return {}; }
  void isVerify(bool) override {}

  ZvData::CurrentMailInfo readMail;

 private:
  // Joins the ids with commas, so mails 3 and 5 give "3,5"; an empty list gives an empty string.
  static std::string Ids(const std::vector<FishStructs::NewMailInfo>& l) {
    std::string s;
    for (const auto& m : l) s += (s.empty() ? "" : ",") + std::to_string(m.mail_id);
    return s;
  }
  Log& log_;
};

// ---- the fixture ----

class RoomFixture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kSelf = 1000;

  void SetUp() override;
  void TearDown() override;

  // Dispatches a message built with the codec, as the network manager does.
  template <typename M>
  void Recv(M& msg) {
    // Packing first means the handler reads what the codec decodes, not this object, so a field
    // the codec does not carry would not arrive.
    auto frame = msg.packData();
    packets()->OnRecvPacket(static_cast<int>(M::kId), frame);
  }
  static ZvLib::PacketManager* packets() {
    // The cast is unchecked and relies on Instance() really being a ZvLib::PacketManager.
    return static_cast<ZvLib::PacketManager*>(ZvLib::PacketManager::Instance());
  }
  static ZvData::DataGame* game() { return ZvData::DataGame::Instance(); }
  static ZvData::RoomInfo& room() { return game()->roomInfo(); }
  static ZvData::SceneInfo& scene() { return game()->sceneInfo(); }
  // A seated player made directly in the model.
  std::shared_ptr<ZvData::RoomUser> Seat(std::uint32_t uin, int seat, std::int64_t coin,
                                         std::uint32_t gunid = 1);
  // Makes the game scene live (its lookups answer) or gone.
  void EnterScene();
  // Moves the host clock only; tests call scene().onUpdate() afterwards so that the timeline takes
  // in the new time.
  void Advance(double seconds) { host_->AdvanceClock(seconds); }

  // Must stay above the recorders: their initialisers below bind to it, and members are destroyed
  // in reverse order, so the log goes last.
  Log log_;
  std::unique_ptr<fishtest::TempPackage> package_;
  std::unique_ptr<engine::testing::TestHost> host_;
  RecordingBox box_{log_};
  RecordingBusy busy_{log_};
  RecordingShop shop_{log_};
  FakeJoin join_{log_};
  FakeHall hall_{log_};
  std::unique_ptr<FakeGameController> controller_;
  // Does not own the component, and is null until it is assigned.
  RecordingMain* main_ = nullptr;
};

}  // namespace roomtest
