#include "app/hall/HallWiring.h"

#include "app/hall/AccountWindows.h"
#include "app/hall/BankWindow.h"
#include "app/hall/HallController.h"
#include "app/hall/HallManagers.h"
#include "app/hall/HallPanels.h"
#include "app/hall/JoinGameManager.h"
#include "app/hall/MailWindow.h"
#include "app/hall/MallWindow.h"
#include "app/hall/NewBroadcastMgr.h"
#include "app/hall/NoticeWindow.h"
#include "app/hall/RankWindow.h"
#include "app/hall/ReportWindow.h"
#include "app/hall/SettingWindow.h"
#include "app/startup/ModuleDefine.h"
#include "engine/io/ComponentRegistry.h"
#include "game/scene/GameMainPanel.h"
#include "game/scene/GameSceneRegistration.h"
#include "platform/payment/VipRecharge.h"

namespace ZvLib {

namespace {

template <typename T>
void Plain() {
  engine::ComponentRegistry::Instance().Register<T>(T::kName, nullptr, nullptr);
}

}  // namespace

void RegisterHallComponents() {
  // The hall's rooms lead into the game scene, whose templates the client loads as well.
  RegisterGameComponents();
  auto& reg = engine::ComponentRegistry::Instance();
  Plain<HallController>();
  Plain<HallButtonList>();
  reg.Register<HallTopPanel>(
      HallTopPanel::kName,
      [](HallTopPanel& c, engine::FieldReader& r) { r.Read("IsLevelText", c.IsLevelText); }, nullptr);
  Plain<HallRoomListPanel>();
  Plain<RoomListItem>();
  Plain<HelpWindow>();
  Plain<AccountWindow>();
  Plain<NameModifyWindow>();
  Plain<SettingWindow>();
  Plain<VolumeSettingPanel>();
  Plain<MailWindow>();
  Plain<MailItemPanel>();
  Plain<MailInfoPanel>();
  Plain<BankWindow>();
  Plain<BankGivePanel>();
  Plain<BankRecordPanel>();
  Plain<GiveIDItemCell>();
  Plain<GiveRecordItemCell>();
  reg.Register<NewBroadcastMgr>(
      NewBroadcastMgr::kName,
      [](NewBroadcastMgr& c, engine::FieldReader& r) {
        std::int32_t pos = static_cast<std::int32_t>(c.pos);
        r.Read("pos", pos);
        c.pos = static_cast<ZvData::BroadcastPos>(pos);
      },
      nullptr);
  Plain<BroadcastItemNormal>();
  Plain<BroadcastItemFish>();
  Plain<RankWindow>();
  Plain<RankItemCell>();
  Plain<LanguageItemCell>();
  Plain<JoyStickSettingPanel>();
  Plain<SystemHeadSelectWindow>();
  Plain<AgreementWindow>();
  Plain<MallWindow>();
  Plain<MallItem>();
  RegisterNoticeComponents();
  RegisterReportComponents();
}

void InstallHallServices() {
  AccountManger::RegisterService();
  JoinGameManager::RegisterService();
  MailManager::RegisterService();
  RankManager::RegisterService();
  MallWindow::RegisterService();
  ReportManager::RegisterService();
  // The records manager hears every game entry from start-up on, so it can show the newest game.
  ModuleDefine::AddFeatureStep("Report_InitDataAfterStartFrame", "ReportManager",
                               [] { ReportManager::Instance(); });
  ModuleDefine::AddFeatureStep("InitManagerAfterStartFrame/StartWindowMgr", "StartWindowMgr",
                               [] { StartWindowMgr::Instance(); });
  // The game scene enters its room only once the hall is gone. Registered on every start, as
  // the services above: a start after a release plays its rooms with the live game controller.
  RegisterGameScene([] { return HallController::IsInHall(); });
}

}  // namespace ZvLib
