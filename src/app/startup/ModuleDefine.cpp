/*
 * Holds the table of start-up steps, the work that features hang on them, and the bodies of the
 * steps. Most bodies only pass window names or packet registrations on to the managers that keep
 * them. The list of added features is shared by the whole process, while the two packet manager
 * pointers are cached per ModuleDefine object. Features must be added before their step runs, or
 * they wait for the next run of the wiring.
 */
#include "app/startup/ModuleDefine.h"

#include <string>
#include <vector>

#include "config/ErrorCodeManager.h"
#include "framework/Manager.h"
#include "game/input/SettingManager.h"
#include "handlers/GameRoomHandlers.h"
#include "handlers/HallHandlers.h"
#include "handlers/HeartBeatManager.h"
#include "handlers/LoginHandlers.h"
#include "handlers/LoginRequests.h"
#include "handlers/PacketRegistration.h"
#include "net/LoginPacketManager.h"
#include "net/PacketManager.h"
#include "net/http/URLManager.h"
#include "resources/SoundManager.h"
#include "ui/IActivityGameManager.h"
#include "ui/TipsManager.h"
#include "ui/UiSound.h"
#include "ui/WindowManager.h"

namespace ZvLib {

namespace {

// Work tied to a step: afterStep selects when it runs, and key identifies it for replacement or
// removal.
struct Feature {
  std::string afterStep;
  std::string key;
  std::function<void()> work;
};
std::vector<Feature>& Features() {
  static std::vector<Feature> features;
  return features;
}

void Window(const char* name, const char* path) { WindowManager::RegistWindow(name, path); }

}  // namespace

// The step's text is made from the member's own name, so the afterStep string given to
// AddFeatureStep must spell that member exactly, as in "Bank_InitRegisterWindow".
#define ZV_STEP(name) \
  Step { #name, &ModuleDefine::name }
// Rows with an empty body still matter, because the runner calls RunFeatures after them too: work
// added after InitStartWindow runs between Mall_InitRegisterWindow and InitManagerAfterStartFrame.
// The size must follow the number of rows. Too many rows do not compile, but too few leave entries
// whose run pointer is null, and the runner would call them.
const std::array<ModuleDefine::Step, 35> ModuleDefine::kSteps{{
    ZV_STEP(Account_InitRegisterWindow),
    ZV_STEP(Account_InitRegisterPacket),
    ZV_STEP(Account_InitRegisterErrorcode),
    ZV_STEP(Account_AddSendPacketAfterLogin),
    ZV_STEP(Account_AddRecvPacketBeforeLoginFinished),
    ZV_STEP(Agreement_InitRegisterWindow),
    ZV_STEP(Bank_InitRegisterWindow),
    ZV_STEP(Bank_InitRegisterPacket),
    ZV_STEP(Help_InitRegisterWindow),
    ZV_STEP(Mail_InitRegisterWindow),
    ZV_STEP(Mail_InitRegisterPacket),
    ZV_STEP(Mail_AddSendPacketAfterLogin),
    ZV_STEP(Mall_InitRegisterWindow),
    ZV_STEP(InitStartWindow),
    ZV_STEP(InitManagerAfterStartFrame),
    ZV_STEP(InitDataAfterStartFrame),
    ZV_STEP(InitRegisterWindow),
    ZV_STEP(InitRegisterPacket),
    ZV_STEP(InitRegisterErrorcode),
    ZV_STEP(AddSendPacketAfterLogin),
    ZV_STEP(AddRecvPacketBeforeLoginFinished),
    ZV_STEP(NewBroadcast_InitRegisterPacket),
    ZV_STEP(Notice_InitDataAfterStartFrame),
    ZV_STEP(Notice_InitRegisterWindow),
    ZV_STEP(Notice_InitRegisterPacket),
    ZV_STEP(Rank_InitRegisterWindow),
    ZV_STEP(Rank_InitRegisterPacket),
    ZV_STEP(Rank_AddSendPacketAfterLogin),
    ZV_STEP(Report_InitDataAfterStartFrame),
    ZV_STEP(Report_InitRegisterWindow),
    ZV_STEP(Report_InitRegisterPacket),
    ZV_STEP(Report_AddSendPacketAfterLogin),
    ZV_STEP(Setting_InitRegisterWindow),
    ZV_STEP(GameScene_InitRegisterWindow),
    ZV_STEP(GameScene_InitRegisterPacket),
}};
#undef ZV_STEP

// Keys are unique over all steps, not per step, so adding a key under another step moves the work
// there. The new entry goes to the end: with A and B added, adding A again gives the order B, A.
void ModuleDefine::AddFeatureStep(std::string_view afterStep, std::string_view key,
                                  std::function<void()> work) {
  RemoveFeatureStep(key);
  Features().push_back({std::string(afterStep), std::string(key), std::move(work)});
}

void ModuleDefine::RemoveFeatureStep(std::string_view key) {
  std::erase_if(Features(), [&](const Feature& f) { return f.key == key; });
}

// Works on a copy, because a feature may add or remove features while it runs, which would
// invalidate a loop over the live list. A feature added meanwhile waits for the next call, and one
// removed meanwhile still runs in this pass. Entries with empty work are skipped.
void ModuleDefine::RunFeatures(std::string_view afterStep) {
  std::vector<Feature> snapshot = Features();
  for (const Feature& f : snapshot)
    if (f.afterStep == afterStep && f.work) f.work();
}

// Lists entries with empty work as well, although RunFeatures passes over them.
std::vector<std::string> ModuleDefine::FeatureKeys(std::string_view afterStep) {
  std::vector<std::string> keys;
  for (const Feature& f : Features())
    if (f.afterStep == afterStep) keys.push_back(f.key);
  return keys;
}

// Fetched on the first packet step and reused by later steps on the same object. The runner makes
// a new ModuleDefine for each run, so the pointer is not carried into the next one. The manager
// must exist by then, since a reference is returned.
IPacketManager& ModuleDefine::packetMgr() {
  if (!packets_) packets_ = PacketManager::Instance();
  return *packets_;
}

ILoginPacketManager& ModuleDefine::loginPacketMgr() {
  if (!loginPackets_) loginPackets_ = LoginPacketManager::Instance();
  return *loginPackets_;
}

// The first string is the name the window is registered under and the second its resource path.
// The two need not match, as SystemHeadSelectWindow shows.
void ModuleDefine::Account_InitRegisterWindow() {
  Window("AccountWindow", "UIPanel/AccountWindow");
  Window("NameModifyWindow", "UIPanel/NameModifyWindow");
  Window("SystemHeadSelectWindow", "UIPanel/SystemHeadSelectPanel");
}
void ModuleDefine::Account_InitRegisterPacket() { ZvPacket::Account_InitRegisterPacket(packetMgr()); }
void ModuleDefine::Account_AddSendPacketAfterLogin() {
  ZvPacket::Account_AddSendPacketAfterLogin(loginPacketMgr());
}
void ModuleDefine::Account_AddRecvPacketBeforeLoginFinished() {
  ZvPacket::Account_AddRecvPacketBeforeLoginFinished(loginPacketMgr());
}
void ModuleDefine::Agreement_InitRegisterWindow() { Window("AgreementWindow", "UIPanel/AgreementWindow"); }
void ModuleDefine::Bank_InitRegisterWindow() { Window("BankWindow", "UIPanel/BankWindow"); }
void ModuleDefine::Bank_InitRegisterPacket() { ZvPacket::Bank_InitRegisterPacket(packetMgr()); }
void ModuleDefine::Help_InitRegisterWindow() { Window("HelpWindow", "UIPanel/HelpWindow"); }
void ModuleDefine::Mail_InitRegisterWindow() { Window("MailWindow", "UIPanel/MailWindow"); }
void ModuleDefine::Mail_InitRegisterPacket() { ZvPacket::Mail_InitRegisterPacket(packetMgr()); }
void ModuleDefine::Mail_AddSendPacketAfterLogin() {
  ZvPacket::Mail_AddSendPacketAfterLogin(loginPacketMgr());
}
void ModuleDefine::Mall_InitRegisterWindow() { Window("MallWindow", "UIPanel/MallWindow"); }

// The name with the slash is not a row of kSteps, so only the call in this body runs its features,
// after the heartbeat manager and before the URL manager. Work added after plain
// "InitManagerAfterStartFrame" runs later, once this whole body is done.
void ModuleDefine::InitManagerAfterStartFrame() {
  ManagerList* list = Manager::Instance()->MgrList();
  list->AddComponentManager<HeartBeatManager>();
  IActivityGameManager::Get();  // the game scene's manager, when the game scene registered it
  // The start-window queue is a hall feature; it is added here through AddFeatureStep.
  RunFeatures("InitManagerAfterStartFrame/StartWindowMgr");
  list->AddManager<URLManager>();
  list->AddManager<TipsManager>();
  list->AddManager<SettingManager>();
  // Comes after the setting manager has been added to the list, so the manager is there before its
  // service is registered.
  SettingManager::RegisterService();
  // The widgets' click sound goes through the sound manager, made on the first click when the
  // start-up has not made it yet.
  UiSound::SetPlayer([](const std::string& name, float volumeFactor) {
    // The sound manager is looked up on every click instead of being captured, so the player holds
    // no pointer that could go stale. When there is none, the click is silent.
    if (ISoundManager* sound = SoundManager::Instance()) sound->playUI(name, volumeFactor);
  });
}

// Runs after the Account, Bank and Mail packet steps and before the remaining ones. Since a later
// handler of the same name replaces an earlier one, moving its row could change which handler
// stays.
void ModuleDefine::InitRegisterPacket() { ZvPacket::InitRegisterPacket(packetMgr()); }
void ModuleDefine::InitRegisterErrorcode() { ErrorCodeDefine::init(); }
void ModuleDefine::AddSendPacketAfterLogin() { ZvPacket::AddSendPacketAfterLogin(loginPacketMgr()); }
void ModuleDefine::NewBroadcast_InitRegisterPacket() {
  ZvPacket::NewBroadcast_InitRegisterPacket(packetMgr());
}
void ModuleDefine::Notice_InitRegisterWindow() { Window("NoticeWindow", "UIPanel/NoticeWindow"); }
void ModuleDefine::Notice_InitRegisterPacket() { ZvPacket::Notice_InitRegisterPacket(packetMgr()); }
void ModuleDefine::Rank_InitRegisterWindow() { Window("RankWindow", "UIPanel/RankWindow"); }
void ModuleDefine::Rank_InitRegisterPacket() { ZvPacket::Rank_InitRegisterPacket(packetMgr()); }
void ModuleDefine::Report_InitRegisterWindow() {
  Window("ReportWindow", "UIPanel/ReportWindow");
  Window("ReportDetailWindow", "UIPanel/ReportDetailWindow");
}
void ModuleDefine::Report_InitRegisterPacket() { ZvPacket::Report_InitRegisterPacket(packetMgr()); }
void ModuleDefine::Setting_InitRegisterWindow() { Window("SettingWindow", "UIPanel/SettingWindow"); }
// The last row of the table, so its handlers are registered after those of all other steps.
void ModuleDefine::GameScene_InitRegisterPacket() { ZvPacket::GameScene_InitRegisterPacket(packetMgr()); }

}  // namespace ZvLib
