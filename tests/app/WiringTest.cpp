// The start-up wiring's effects: windows registered with their templates, the after-login
// requests and awaited answers, the managers, the error texts; and a second run after a
// language restart leaves one of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup/MainController.h"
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

class Wiring : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = engine::SceneObject::Create("GlobalManagers");
    ZvLib::Manager::Instance()->MgrList()->Init(root_);
    WindowManager::ClearRegistryForTests();
    afterLogin()->Release();
  }
  void TearDown() override {
    ZvLib::UiSound::SetPlayer(nullptr);
    afterLogin()->Release();
    afterLogin()->Clear();
  }
  static LoginPacketManager* afterLogin() {
    return static_cast<LoginPacketManager*>(LoginPacketManager::Instance());
  }

  // Starts a wait as a login would and feeds the awaited answers one by one; true when the
  // wait ended exactly with the last one.
  static bool FinishesWith(const std::vector<int>& answers) {
    LoginPacketManager* login = afterLogin();
    login->OnLogin();
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (!login->Waiting()) return false;
      login->OnRecvPacket(answers[i], {});
    }
    return !login->Waiting();
  }

  engine::testing::TestHost host_;
  engine::SceneObject* root_ = nullptr;
};

TEST_F(Wiring, RegistersEveryWindowWithItsTemplate) {
  ZvLib::MainControllerInit::afterInit();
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
  for (const auto& [name, path] : windows) EXPECT_EQ(WindowManager::GetWindowPath(name), path) << name;
}

TEST_F(Wiring, QueuesTheAfterLoginRequestsInOrderAndAwaitsTwoAnswers) {
  ZvLib::MainControllerInit::afterInit();
  const std::vector<std::string> expected = {"ZvPacket.ReqPlayerPic", "ZvPacket.ReqAccessToken",
                                             "ZvPacket.ReqMailList", "ZvPacket.ReqLanguage"};
  EXPECT_EQ(afterLogin()->SendKeys(), expected);
  EXPECT_TRUE(FinishesWith({110021, 110376}));
  EXPECT_FALSE(FinishesWith({110021}));  // one answer is not enough
  afterLogin()->Clear();
}

TEST_F(Wiring, CreatesTheManagersAndRegistersTheErrorTexts) {
  ZvLib::MainControllerInit::afterInit();
  ZvLib::ManagerList* list = ZvLib::Manager::Instance()->MgrList();
  EXPECT_NE(list->GetComponentManager<ZvLib::HeartBeatManager>(), nullptr);
  EXPECT_NE(list->GetManager<ZvLib::URLManager>(), nullptr);
  EXPECT_NE(list->GetManager<ZvLib::TipsManager>(), nullptr);
  ZvLib::IErrorCodeManager* errors = ZvLib::ErrorCodeManager::Instance();
  const std::string unknown = errors->getErrMsg(987654, ErrorGroup::AuthErrorCode);
  EXPECT_FALSE(errors->getErrMsg(7, ErrorGroup::AuthErrorCode).empty());
  EXPECT_NE(errors->getErrMsg(7, ErrorGroup::AuthErrorCode), unknown);
}

TEST_F(Wiring, ASecondRunAfterALanguageRestartLeavesOneOfEach) {
  ZvLib::MainControllerInit::afterInit();
  ZvLib::Manager::Instance()->MgrFunc()->Release();
  host_.Step();
  ZvLib::MainControllerInit::afterInit();
  EXPECT_EQ(afterLogin()->SendKeys().size(), 4u);
  EXPECT_TRUE(FinishesWith({110021, 110376}));
  EXPECT_EQ(WindowManager::GetWindowPath("AccountWindow"), "UIPanel/AccountWindow");
  // Also without the Release in between: the awaited answers are not doubled.
  ZvLib::MainControllerInit::afterInit();
  EXPECT_TRUE(FinishesWith({110021, 110376}));
}

// A tap on any panel button is heard: the wiring hands the widgets' click sound to the sound
// manager.
TEST_F(Wiring, AButtonPressPlaysTheClickSoundThroughTheSoundManager) {
  const std::string previous = engine::Paths::PackageDir();
  engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
  ZvLib::MainControllerInit::afterInit();
  engine::SceneObject* obj = engine::SceneObject::Create("btnStart");
  engine::ui::RectTransform::Ensure(obj);
  obj->AddComponent<engine::ui::Image>();
  int actions = 0;
  ZvButton::addButton(obj, [&] { ++actions; })->Press();
  EXPECT_EQ(actions, 1);
  ASSERT_TRUE(ZvLib::SoundManager::IsCreatedInstance());
  auto* sound = static_cast<ZvLib::SoundManager*>(ZvLib::SoundManager::Instance());
  EXPECT_EQ(sound->uiAudio()->sourceCount(), 1u);  // the clip "ui/button" found and playing
  engine::Paths::SetPackageDir(previous);
}

TEST_F(Wiring, AFeatureStepRunsRightAfterItsStepOnceAndIsReplacedByItsKey) {
  std::vector<std::string> seen;
  ZvLib::ModuleDefine::AddFeatureStep("InitRegisterErrorcode", "test", [&] { seen.push_back("first"); });
  ZvLib::ModuleDefine::AddFeatureStep("InitRegisterErrorcode", "test", [&] { seen.push_back("second"); });
  ZvLib::MainControllerInit::afterInit();
  ZvLib::ModuleDefine::RemoveFeatureStep("test");
  EXPECT_EQ(seen, std::vector<std::string>{"second"});
}

}  // namespace
