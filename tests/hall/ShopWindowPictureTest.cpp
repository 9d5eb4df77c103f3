// The coin shop in a real window over the hall, its packs from a loopback catalogue: the frame is
// written as a PNG next to the test program for a look, and each of the four cards must show its
// gold (coins, border) where it is drawn.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "HallWindowFixture.h"
#include "app/hall/HallController.h"
#include "app/hall/HallWiring.h"
#include "app/hall/MallWindow.h"
#include "app/startup/StartupRun.h"
#include "config/ConfigManager.h"
#include "config/LanguageManager.h"
#include "data/DataSwitch.h"
#include "data/DataUser.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Host.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/io/WebRequest.h"
#include "engine/io/Template.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "framework/Manager.h"
#include "framework/Utility/SettingTool.h"
#include "framework/testing/FakeMainController.h"
#include "net/http/HttpClientManager.h"
#include "net/http/URLManager.h"
#include "support/HttpResponder.h"
#include "ui/ScreenInfo.h"
#include "ui/WindowManager.h"

namespace {

using namespace engine;

constexpr const char* kCatalogue =
    R"({"md5":"p1","itemlist":[)"
    R"({"type":90,"recharge_id":1,"name_key":122101,"pos":1,"rmb":100,"discount":"0","icon":"coins_1","unit_price":10000},)"
    R"({"type":90,"recharge_id":2,"name_key":122102,"pos":2,"rmb":600,"discount":"10","icon":"coins_2","unit_price":11000},)"
    R"({"type":90,"recharge_id":3,"name_key":122103,"pos":3,"rmb":3000,"discount":"20","icon":"coins_3","unit_price":12000},)"
    R"({"type":90,"recharge_id":4,"name_key":122104,"pos":4,"rmb":9800,"discount":"30","icon":"coins_4","unit_price":13061}]})";

class ShopWindowPicture : public halltest::HallWindowFixture {
 protected:
  void SetUp() override {
    HallWindowFixture::SetUp();
    if (IsSkipped()) return;
    std::string tmpl = (std::filesystem::temp_directory_path() / "fish-shop-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    oldPersistent_ = Paths::PersistentDir();
    Paths::SetPersistentDir(dir_);
    prefs_ = std::make_unique<Prefs>(dir_ + "/prefs.sqlite3");
    ZvLib::Utility::SettingTool::SetStore(prefs_.get());
    ZvLib::HttpClientManager::ResetForTests();
    ZvLib::HttpClientManager::RegisterWithCdn();
  }
  void TearDown() override {
    HallWindowFixture::TearDown();
    ZvLib::HttpClientManager::ResetForTests();
    WindowManager::ClearRegistryForTests();
    ZvData::DataSwitch::Instance()->Clear();
    ZvLib::Utility::SettingTool::SetStore(nullptr);
    prefs_.reset();
    if (!dir_.empty()) {
      Paths::SetPersistentDir(oldPersistent_);
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }
  // Gold pixels (coins and the card's border) inside a box.
  static int GoldIn(const Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
        if (p.rgba[i] > 190 && p.rgba[i + 1] > 140 && p.rgba[i + 2] < 110) ++n;
      }
    return n;
  }

  // The shop over the hall, its four cards made from the loopback catalogue.
  void OpenShop() {
    WindowManager::RegistWindow(MallWindow::kName, "UIPanel/MallWindow");
    ZvData::DataSwitch::Instance()->Clear();
    ZvData::DataSwitch::Instance()->add(static_cast<std::uint32_t>(SwitchDefine::HTTPS), 0);
    server_.Route("/fish/recharge_item.aspx", fishtest::HttpRoute::Body(kCatalogue));
    ZvLib::ConfigManager::Instance()->setValue("RechargeServer", server_.BaseUrl().substr(7));
    ZvLib::URLManager::Instance()->Init();
    ZvData::DataUser::Instance()->uin(4242);
    ZvData::DataUser::Instance()->coin(1234567);

    std::vector<std::string> errors;
    auto tpl = Resources::LoadTemplate("Scenes/Hall");
    ASSERT_TRUE(tpl);
    ASSERT_TRUE(Instantiate(*tpl, nullptr, &errors));
    Step(2);
    ASSERT_TRUE(HallController::IsInHall());
    ASSERT_TRUE(MallWindow::Open());
    // The catalogue travels over loopback: frames step while the transfer progresses, taking no
    // time on the test's clock while it runs, so that its time-out never passes however slow
    // the machine (bounded only against a hang).
    const auto deadline = std::chrono::steady_clock::now() + fishtest::kHangLimit;
    auto cells = [] {
      SceneObject* w = SceneObject::Find(MallWindow::kName);
      return w ? w->GetComponentsInChildren<MallItem>().size() : 0u;
    };
    while (cells() < 4 && std::chrono::steady_clock::now() < deadline) {
      if (engine::WebRequest::RunningCount() > 0)
        host_->Step();
      else
        Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(cells(), 4u);
  }

  std::string dir_, oldPersistent_;
  std::unique_ptr<Prefs> prefs_;
  fishtest::HttpResponder server_;
};

TEST_F(ShopWindowPicture, TheShopOverTheHallShowsFourPackCards) {
  std::string why;
  ASSERT_TRUE(OpenHallHost(why)) << why;
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  Step(3);
  auto frame = window_->lastFrame();
  ASSERT_TRUE(frame);
  window_->SaveLastFrame(std::filesystem::current_path().string() + "/hall_shop.png");
  // Four cards side by side across the middle of the screen.
  const int cardW = frame->width / 5, top = frame->height / 3, bottom = frame->height * 3 / 4;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const int centre = frame->width / 2 + (2 * i - 3) * frame->width * 264 / 2 / 1280;
    EXPECT_GT(GoldIn(*frame, centre - cardW / 2, top, centre + cardW / 2, bottom), 1500);
  }
  // Between the cards there is no gold.
  EXPECT_LT(GoldIn(*frame, frame->width / 2 - 4, top, frame->width / 2 + 4, bottom), 20);
}

// In English the longest pack name ("1,280,000 coins") still shows whole on its card's one
// line: the text shrinks to its box instead of losing its last word.
TEST_F(ShopWindowPicture, InEnglishEveryPackNameShowsWhole) {
  std::string why;
  ASSERT_TRUE(OpenHallHost(why)) << why;
  ZvLib::ILanguageManager* languages = ZvLib::LanguageManager::Instance();
  ASSERT_NE(languages->GetLanguageItemByType(ZvLib::LanguageTypeDefine::LAN_en_us), nullptr);
  languages->SwitchLanguage(languages->GetLanguageItemByType(ZvLib::LanguageTypeDefine::LAN_en_us));
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  Step(3);
  auto frame = window_->lastFrame();
  ASSERT_TRUE(frame);
  window_->SaveLastFrame(std::filesystem::current_path().string() + "/hall_shop_en.png");
  auto cards = SceneObject::Find(MallWindow::kName)->GetComponentsInChildren<MallItem>();
  ASSERT_EQ(cards.size(), 4u);
  for (MallItem* card : cards) {
    auto* name = ZvLib::Extension::FindChild<engine::ui::Text>(card->transform(), "ShopItem/Name");
    ASSERT_NE(name, nullptr);
    SCOPED_TRACE(name->text());
    EXPECT_NE(name->text().find("coins"), std::string::npos);
    // The white glyphs span the text's width in its box: the last word is drawn.
    const Box box = ScreenBox(name->gameObject(), frame->height);
    int left = box.x1, right = box.x0;
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) {
        const std::uint8_t* p = &frame->rgba[(static_cast<std::size_t>(y) * frame->width + x) * 4];
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) left = std::min(left, x), right = std::max(right, x);
      }
    ASSERT_LT(left, right) << "no text drawn";
    const float drawn = static_cast<float>(right - left + 1);
    EXPECT_GT(drawn, 0.85f * std::min(name->preferredWidth(), static_cast<float>(box.x1 - box.x0)));
  }
  languages->SwitchLanguage(languages->GetLanguageItemByType(ZvLib::LanguageTypeDefine::LAN_zh_cn));
}

}  // namespace
