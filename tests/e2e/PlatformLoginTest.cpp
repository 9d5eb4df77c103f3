// The platform in the running client, against the development server. The login roads: with
// the platform's own accounts the auto-login asks the platform; the player cancels the
// platform's login, presses the platform login button, and the platform account reaches the
// hall as a platform login (account type 3). Quitting through the platform's exit dialog.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/login/LoginManager.h"
#include "app/startup/MainController.h"
#include "app/startup/StartupServices.h"
#include "data/DataUser.h"
#include "engine/channelkit/FakeChannelKit.h"
#include "engine/core/Host.h"
#include "engine/render/Screen.h"
#include "framework/IMainController.h"
#include "framework/ServiceSource.h"
#include "platform/bridge/SdkManager.h"
#include "support/DevClientRun.h"

namespace {

using engine::channelkit::ChannelSdkEventType;
using fishtest::DevClientRun;

constexpr const char* kPlatformUser = "platform-user-77";

std::string LoginLine(DevClientRun& run) {
  for (const std::string& line : run.server().LogLines())
    if (line.find("<- 10501") != std::string::npos) return line;
  return {};
}

// One road: how the platform is set up, how many logins it has been asked for, and how it is
// told to answer the next one with an account (empty: the player cancels).
struct Road {
  const char* name;
  bool channelKit;
  std::function<void(DevClientRun&)> setUp;
  std::function<int(DevClientRun&)> asked;
  std::function<void(DevClientRun&, const std::string&)> answerWith;
  // How often the platform was asked to change the user.
  std::function<int(DevClientRun&)> userChanges;
};

std::shared_ptr<engine::channelkit::FakeChannelKit> g_kit;

// The kit carries the client's parameters and servers itself.
void SetUpKit(DevClientRun& run) {
  g_kit = std::make_shared<engine::channelkit::FakeChannelKit>();
  engine::channelkit::Data data = {
      {"Source", "3"}, {"Channel", "e2e"}, {"LoginType", "1"}, {"isUseSDKAccount", "true"}};
  const nlohmann::json config = nlohmann::json::parse(run.server().ClientConfigJson());
  for (auto it = config.begin(); it != config.end(); ++it)
    if (it->is_array() && !it->empty() && (*it)[0].is_string()) data["C_" + it.key()] = (*it)[0].get<std::string>();
  g_kit->SetPlatformData(data);
  g_kit->AnswerAfter("init", ChannelSdkEventType::EVENT_INIT_FINISH, {});
  engine::channelkit::ChannelKit::SetInstance(g_kit);
}

std::vector<Road> Roads() {
  return {
      {.name = "AndroidActivity",
       .channelKit = false,
       .setUp = [](DevClientRun&) {},
       .asked = [](DevClientRun& run) { return run.activity().CountCalls("Login"); },
       .answerWith =
           [](DevClientRun& run, const std::string& user) {
             run.activity().AnswerAfter("Login", "LoginCallBack", user);
           },
       .userChanges = [](DevClientRun& run) { return run.activity().CountCalls("ChangeUser"); }},
      {.name = "ChannelKit",
       .channelKit = true,
       .setUp = SetUpKit,
       .asked = [](DevClientRun&) { return g_kit->CountCalls("login"); },
       .answerWith =
           [](DevClientRun&, const std::string& user) {
             g_kit->AnswerAfter("login", ChannelSdkEventType::EVENT_LOGIN_SUCCESS, {{"user_id", user}});
           },
       .userChanges = [](DevClientRun&) { return g_kit->CountCalls("logout"); }},
  };
}

void PrintTo(const Road& road, std::ostream* os) { *os << road.name; }

class PlatformLoginRoad : public ::testing::TestWithParam<Road> {
 protected:
  void TearDown() override {
    engine::channelkit::ChannelKit::SetInstance(nullptr);
    g_kit.reset();
  }
};

TEST_P(PlatformLoginRoad, CancelThenThePlatformButtonReachesTheHallAndAChangeOfUserAsksThePlatform) {
  const Road& road = GetParam();
  devserver::DevConfig config;
  config.botCount = 0;
  DevClientRun run(config);
  ASSERT_TRUE(run.StartServer()) << run.error();
  road.setUp(run);
  road.answerWith(run, "");  // the player closes the platform's login
  DevClientRun::Device device;
  device.loginType = 1;
  device.useSdkAccount = true;
  device.channelKit = road.channelKit;
  ASSERT_TRUE(run.Begin({"EnterGame"}, device));

  // The auto-login asks the platform by itself; the cancel leaves no login waiting.
  ASSERT_TRUE(run.StepUntil([&] {
    const ZvLib::SdkManager* sdk = ZvLib::SdkManager::Live();
    return road.asked(run) == 1 && sdk && !sdk->loginPending();
  })) << "the platform was asked " << road.asked(run) << " times";
  EXPECT_EQ(LoginLine(run), "") << "no game login without a platform account";

  road.answerWith(run, kPlatformUser);
  ZvLib::AutoPress::Start({"btnLogin"});
  ASSERT_TRUE(run.StepUntil(&DevClientRun::InHall));
  EXPECT_EQ(road.asked(run), 2);
  const std::string line = LoginLine(run);
  EXPECT_NE(line.find("account_type=3"), std::string::npos) << line;
  auto account = run.server().store()->Find(devserver::AccountKind::Platform, kPlatformUser);
  ASSERT_TRUE(account) << "the server logged in no platform account " << kPlatformUser;
  EXPECT_EQ(ZvData::DataUser::Instance()->uin(), account->uin);
  auto current = ZvLib::LoginManager::Instance()->curSuccLoginAccount();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->accountType(), ZvLib::ACCOUNT_TYPE::SDK);
  EXPECT_EQ(current->account(), kPlatformUser);

  // The player's change of user goes to the platform as well.
  const int changes = road.userChanges(run);
  ZvLib::LoginManager::Instance()->ChangeUser();
  EXPECT_EQ(road.userChanges(run), changes + 1);
  EXPECT_TRUE(run.StepUntil([] { return DevClientRun::Scene() == ZvLib::SCENE::LOGIN_SDKANDGUEST; }));
}

// The main controller keeps the screen awake; quitting asks a platform with its own exit dialog
// instead of showing the client's box, which otherwise asks first when a confirmation is wanted.
TEST(MainControllerPlatform, KeepsTheScreenAwakeAndQuitsThroughThePlatformsExitDialog) {
  devserver::DevConfig config;
  config.botCount = 0;
  DevClientRun run(config);
  ASSERT_TRUE(run.StartServer()) << run.error();
  engine::Screen::SetSleepTimeout(engine::Screen::kSystemSetting);
  ASSERT_TRUE(run.Begin());
  ASSERT_TRUE(run.StepUntil(&DevClientRun::InHall));
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::kNeverSleep);
  IMainController* main = IMainController::Get();
  ASSERT_NE(main, nullptr);
  const std::size_t boxes = run.box().shown().size();

  run.activity().SetBool("HaveExit", true);
  main->quitGame(true);
  main->quitGame(false);
  EXPECT_EQ(run.activity().CountCalls("Exit"), 2);
  EXPECT_EQ(run.box().shown().size(), boxes);
  EXPECT_FALSE(engine::Application::isQuitting());

  // The client's own box, held apart from the running client's box (a quit box left behind
  // would reach the tests that follow in this process).
  struct QuitBox : ZvLib::IMessageBox {
    std::string content;
    std::vector<std::string> buttons;
    void hide() override {}
    void setButton(ButtonType, const std::string& text, std::function<void()>) override { buttons.push_back(text); }
    void showNotify(const std::string& text, const std::string&, bool, bool) override { content = text; }
    void showMessageNotify(const std::string& text, std::function<void()>) override { content = text; }
    void SetContextFit(bool) override {}
  } quitBox;
  run.activity().SetBool("HaveExit", false);
  ZvLib::ServiceSource<ZvLib::IMessageBox>::Register(&quitBox);
  main->quitGame(true);
  ZvLib::ServiceSource<ZvLib::IMessageBox>::Register(&run.box());
  EXPECT_FALSE(engine::Application::isQuitting()) << "a confirmation is asked first";
  EXPECT_EQ(quitBox.content, ZvLib::NotifyBox::Text(ZvLib::MainController::kQuitText));
  EXPECT_EQ(quitBox.buttons, (std::vector<std::string>{ZvLib::NotifyBox::Text(ZvLib::MainController::kNoText),
                                                       ZvLib::NotifyBox::Text(ZvLib::MainController::kYesText)}));
  EXPECT_EQ(run.activity().CountCalls("Exit"), 2);
}

INSTANTIATE_TEST_SUITE_P(Platform, PlatformLoginRoad, ::testing::ValuesIn(Roads()),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace
