// The start-up wiring's effects: windows registered with their templates, every receive
// handler table, the after-login requests and awaited answers, the managers in their steps,
// the error texts, the device language; and a second run after a language restart leaves one
// of each. Also the loading scene's background number.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/hall/HallManagers.h"
#include "app/hall/HallWiring.h"
#include "app/hall/ReportWindow.h"
#include "app/startup/LoadingIdle.h"
#include "app/startup/MainController.h"
#include "app/startup/PlatformWiring.h"
#include "config/LanguageManager.h"
#include "config/PlatformServices.h"
#include "engine/android/FakeActivity.h"
#include "handlers/PacketRegistration.h"
#include "net/PacketManager.h"
#include "app/startup/ModuleDefine.h"
#include "config/ErrorCodeManager.h"
#include "engine/io/Paths.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/RectTransform.h"
#include "framework/Manager.h"
#include "handlers/LoginEnums.h"
#include "handlers/HeartBeatManager.h"
#include "net/LoginPacketManager.h"
#include "net/http/URLManager.h"
#include "resources/SoundManager.h"
#include "ui/TipsManager.h"
#include "ui/UiSound.h"
#include "ui/ZvButton.h"
#include "ui/WindowManager.h"

namespace {

using ZvLib::LoginPacketManager;

// Every test gets a new root object for the manager list, an empty window registry and released
// after-login state. The managers behind these calls are singletons, so whatever one test leaves
// in them would otherwise be seen by the next.
class Wiring : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = engine::SceneObject::Create("GlobalManagers");
    ZvLib::Manager::Instance()->MgrList()->Init(root_);
    WindowManager::ClearRegistryForTests();
    afterLogin()->Release();
  }
  void TearDown() override {
    // The wiring installs a click-sound player in static state; it is taken out here so that
    // button presses in later tests do not reach the sound manager.
    ZvLib::UiSound::SetPlayer(nullptr);
    afterLogin()->Release();
    afterLogin()->Clear();
  }
  static LoginPacketManager* afterLogin() {
    // The cast is unchecked: it holds only while the singleton really is a LoginPacketManager. The
    // tests need the concrete type for SendKeys, Waiting and OnRecvPacket.
    return static_cast<LoginPacketManager*>(LoginPacketManager::Instance());
  }

  // Starts a wait as a login would and feeds the awaited answers one by one; true when the
  // wait ended exactly with the last one.
  static bool FinishesWith(const std::vector<int>& answers) {
    LoginPacketManager* login = afterLogin();
    login->OnLogin();
    for (std::size_t i = 0; i < answers.size(); ++i) {
      // A wait that is already over before an answer is fed makes the result false, so a list with
      // one answer too many fails as surely as one with too few.
      if (!login->Waiting()) return false;
      login->OnRecvPacket(answers[i], {});
    }
    // With {110021} alone the wait is still open here and the result is false; with {110021,
    // 110376} it has just closed and the result is true.
    return !login->Waiting();
  }

  engine::testing::TestHost host_;
  engine::SceneObject* root_ = nullptr;
};

TEST_F(Wiring, RegistersEveryWindowWithItsTemplate) {
  ZvLib::MainControllerInit::afterInit();
  // A window's template is not always named after it: SystemHeadSelectWindow uses
  // SystemHeadSelectPanel. This is why the paths are spelled out instead of being built from the
  // names.
  const std::vector<std::pair<const char*, const char*>> windows = {
      {"AccountWindow", "UIPanel/AccountWindow"},
      {"NameModifyWindow", "UIPanel/NameModifyWindow"},
      {"SystemHeadSelectWindow", "UIPanel/SystemHeadSelectPanel"},
      {"AgreementWindow", "UIPanel/AgreementWindow"},
      {"BankWindow", "UIPanel/BankWindow"},
      {"HelpWindow", "UIPanel/HelpWindow"},
      {"MailWindow", "UIPanel/MailWindow"},
      {"MallWindow", "UIPanel/MallWindow"},
      {"NoticeWindow", "UIPanel/NoticeWindow"},
      {"RankWindow", "UIPanel/RankWindow"},
      {"ReportWindow", "UIPanel/ReportWindow"},
      {"ReportDetailWindow", "UIPanel/ReportDetailWindow"},
      {"SettingWindow", "UIPanel/SettingWindow"}};
  // Only the listed windows are looked up, so a window newly added to the wiring needs its own row
  // here to be covered.
  for (const auto& [name, path] : windows) EXPECT_EQ(WindowManager::GetWindowPath(name), path) << name;
}

TEST_F(Wiring, QueuesTheAfterLoginRequestsInOrderAndAwaitsTwoAnswers) {
  ZvLib::MainControllerInit::afterInit();
  const std::vector<std::string> expected = {"ZvPacket.ReqPlayerPic", "ZvPacket.ReqAccessToken",
                                             "ZvPacket.ReqMailList", "ZvPacket.ReqLanguage"};
  // Comparing whole vectors checks the order and the number of requests too: an extra, missing or
  // swapped key fails.
  EXPECT_EQ(afterLogin()->SendKeys(), expected);
  EXPECT_TRUE(FinishesWith({110021, 110376}));
  EXPECT_FALSE(FinishesWith({110021}));  // one answer is not enough
  // The one-answer run stopped with 110376 still awaited, so the login state is cleared before the
  // test ends.
  afterLogin()->Clear();
}

TEST_F(Wiring, CreatesTheManagersAndRegistersTheErrorTexts) {
  ZvLib::MainControllerInit::afterInit();
  ZvLib::ManagerList* list = ZvLib::Manager::Instance()->MgrList();
  EXPECT_NE(list->GetComponentManager<ZvLib::HeartBeatManager>(), nullptr);
  EXPECT_NE(list->GetManager<ZvLib::URLManager>(), nullptr);
  EXPECT_NE(list->GetManager<ZvLib::TipsManager>(), nullptr);
  ZvLib::IErrorCodeManager* errors = ZvLib::ErrorCodeManager::Instance();
  // The text for a code that no table is expected to hold serves as the yardstick for the
  // fallback.
  const std::string unknown = errors->getErrMsg(987654, ErrorGroup::AuthErrorCode);
  EXPECT_FALSE(errors->getErrMsg(7, ErrorGroup::AuthErrorCode).empty());
  // A text that is merely not empty could still be the fallback; differing from it shows that code
  // 7 has a registered text of its own.
  EXPECT_NE(errors->getErrMsg(7, ErrorGroup::AuthErrorCode), unknown);
}

TEST_F(Wiring, ASecondRunAfterALanguageRestartLeavesOneOfEach) {
  ZvLib::MainControllerInit::afterInit();
  // This release plays the part of the language restart: the managers go, and the next afterInit
  // has to build on what remains.
  ZvLib::Manager::Instance()->MgrFunc()->Release();
  host_.Step();
  ZvLib::MainControllerInit::afterInit();
  // Four is the length of the request list in the queue test; requests kept from the first run
  // would raise the count.
  EXPECT_EQ(afterLogin()->SendKeys().size(), 4u);
  // If the second run had doubled the awaited answers, one of each would leave the wait open and
  // this would be false.
  EXPECT_TRUE(FinishesWith({110021, 110376}));
  EXPECT_EQ(WindowManager::GetWindowPath("AccountWindow"), "UIPanel/AccountWindow");
  // Also without the Release in between: the awaited answers are not doubled.
  ZvLib::MainControllerInit::afterInit();
  EXPECT_TRUE(FinishesWith({110021, 110376}));
}

// A tap on any panel button is heard: the wiring hands the widgets' click sound to the sound
// manager.
TEST_F(Wiring, AButtonPressPlaysTheClickSoundThroughTheSoundManager) {
  // The package directory is shared by the whole process, so the old value is kept to be put back
  // at the end.
  const std::string previous = engine::Paths::PackageDir();
  // The clip is looked up under the package directory, which has to point at the source tree for a
  // real sound to be found.
  engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
  ZvLib::MainControllerInit::afterInit();
  engine::SceneObject* obj = engine::SceneObject::Create("btnStart");
  engine::ui::RectTransform::Ensure(obj);
  obj->AddComponent<engine::ui::Image>();
  int actions = 0;
  ZvButton::addButton(obj, [&] { ++actions; })->Press();
  EXPECT_EQ(actions, 1);
  // Checked before Instance() is called below, so the test's own call cannot be what created the
  // sound manager.
  ASSERT_TRUE(ZvLib::SoundManager::IsCreatedInstance());
  auto* sound = static_cast<ZvLib::SoundManager*>(ZvLib::SoundManager::Instance());
  EXPECT_EQ(sound->uiAudio()->sourceCount(), 1u);  // the clip "ui/button" found and playing
  engine::Paths::SetPackageDir(previous);
}

// Keeps the ids a handler table registers (it is not the live packet manager).
struct HandlerIds : ZvLib::PacketManager {
  std::vector<std::uint32_t> ids;

 protected:
  // Takes the place of storing the factory: the id is noted and the factory is destroyed on
  // return. An id registered twice is noted twice.
  void SetFactory(std::uint32_t id, std::unique_ptr<ZvLib::IRecvMsgFactory>) override { ids.push_back(id); }
};

TEST_F(Wiring, RegistersEveryHandlerOfEveryTableTheHandlersLayerDefines) {
  ZvLib::MainControllerInit::afterInit();
  auto* live = static_cast<ZvLib::PacketManager*>(ZvLib::PacketManager::Instance());
  // The tables are plain functions taking the packet manager interface, so the same function that
  // fills the live manager can fill a recorder.
  const std::vector<std::pair<const char*, void (*)(ZvLib::IPacketManager&)>> tables = {
      {"Account", ZvPacket::Account_InitRegisterPacket},
      {"Bank", ZvPacket::Bank_InitRegisterPacket},
      {"Mail", ZvPacket::Mail_InitRegisterPacket},
      {"login and hall", ZvPacket::InitRegisterPacket},
      {"NewBroadcast", ZvPacket::NewBroadcast_InitRegisterPacket},
      {"Notice", ZvPacket::Notice_InitRegisterPacket},
      {"Rank", ZvPacket::Rank_InitRegisterPacket},
      {"Report", ZvPacket::Report_InitRegisterPacket},
      {"GameScene", ZvPacket::GameScene_InitRegisterPacket}};
  for (const auto& [name, table] : tables) {
    // A new recorder for each table keeps the ids apart, so that a failure names the table the id
    // came from.
    HandlerIds expected;
    table(expected);
    // The check goes one way: each id a table defines must be live, while further live handlers go
    // unnoticed.
    for (std::uint32_t id : expected.ids) EXPECT_TRUE(live->HasHandler(id)) << name << " table, message " << id;
  }
}

TEST_F(Wiring, TheRecordsManagerStartsAtItsOwnStepAfterTheStartWindowQueue) {
  ZvLib::InstallHallServices();
  using ZvLib::ModuleDefine;
  const auto keys = ModuleDefine::FeatureKeys("InitManagerAfterStartFrame/StartWindowMgr");
  // Exactly 1, not at least 1: a repeated installation in the same process must not leave a second
  // entry under the key.
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "StartWindowMgr"), 1);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "ReportManager"), 0);
  const auto reportKeys = ModuleDefine::FeatureKeys("Report_InitDataAfterStartFrame");
  EXPECT_EQ(std::count(reportKeys.begin(), reportKeys.end(), "ReportManager"), 1);
  ZvLib::MainControllerInit::afterInit();
  EXPECT_NE(ZvLib::Manager::Instance()->MgrList()->GetManager<::ReportManager>(), nullptr);
}

TEST_F(Wiring, TheDeviceLanguageIsAskedOfTheActivity) {
  auto activity = std::make_shared<engine::android::FakeActivity>();
  activity->SetString("getLanguage", "in");
  engine::android::Activity::SetCurrent(activity);
  // A starter is put in only if there is none, and only then removed at the end, so one set
  // elsewhere stays in place.
  const bool hadStarter = ZvLib::MainController::HasClientStarter();
  if (!hadStarter) ZvLib::MainController::SetClientStarter([] {});
  ZvLib::InstallPlatformWiring();
  // Drops a language remembered from earlier, so that the next read has to go through the activity
  // and the count of one call below means something.
  ZvLib::LanguageItem::ResetSystemLanguage();
  EXPECT_EQ(ZvLib::LanguageItem::GetSystemLanguage(), "in");
  EXPECT_EQ(activity->CountCalls("getLanguage"), 1);
  // The language read from the fake activity must not remain as the system language for later
  // tests.
  ZvLib::LanguageItem::ResetSystemLanguage();
  ZvLib::PlatformServices::SetActivity(nullptr);
  if (!hadStarter) ZvLib::MainController::SetClientStarter(nullptr);
  engine::android::Activity::SetCurrent(nullptr);
}

TEST(LoadingScene, TheBackgroundNumberIsTheNameWithoutEveryBkg) {
  // "bkg12bkg" loses both marks and gives 12. "bbkgkg5" loses the middle "bkg" and becomes "bkg5",
  // which is no number, so it gives 0. A negative rest such as "-2" gives 0 as well.
  const std::vector<std::pair<const char*, int>> cases = {
      {"bkg3", 3}, {"3", 3},    {"bkg12bkg", 12}, {"bkg", 0},    {"bkgx", 0},
      {"", 0},     {"bkg0", 0}, {"bkg-2", 0},     {"bbkgkg5", 0},  // removed once, not again
  };
  for (const auto& [name, number] : cases)
    EXPECT_EQ(ZvLib::LoadingController::PictureNumber(name), number) << name;
}

TEST_F(Wiring, AFeatureStepRunsRightAfterItsStepOnceAndIsReplacedByItsKey) {
  std::vector<std::string> seen;
  ZvLib::ModuleDefine::AddFeatureStep("InitRegisterErrorcode", "test", [&] { seen.push_back("first"); });
  // Same step and same key as above, so this replaces the first action; were both kept, seen would
  // hold two entries.
  ZvLib::ModuleDefine::AddFeatureStep("InitRegisterErrorcode", "test", [&] { seen.push_back("second"); });
  ZvLib::MainControllerInit::afterInit();
  // The action holds a reference to the local vector, so it must be gone before the test returns;
  // a later afterInit would otherwise write to a dead object.
  ZvLib::ModuleDefine::RemoveFeatureStep("test");
  EXPECT_EQ(seen, std::vector<std::string>{"second"});
}

}  // namespace
