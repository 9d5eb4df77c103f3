// The coin shop window over the hall, built from its templates, against a loopback payment
// server: the packs in position order with their texts, the busy overlay while the catalogue
// loads, a second opening from memory, a failed catalogue, and a pack's click starting its
// payment at the catalogue's price.
#include <gtest/gtest.h>

#include "PaymentFixture.h"
#include "app/hall/HallWiring.h"
#include "app/hall/MallWindow.h"
#include "app/hall/NewBroadcastMgr.h"
#include "app/startup/StartupRun.h"
#include "config/LanguageManager.h"
#include "config/ClientInfo.h"
#include "data/DataNewBroadcast.h"
#include "data/MessageBox.h"
#include "data/RoomServices.h"
#include "engine/android/FakeActivity.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "framework/testing/FakeMainController.h"
#include "platform/payment/TuziChannels.h"
#include "ui/ScreenInfo.h"
#include "ui/ZvButton.h"

namespace {

using fishtest::HttpRoute;
using ZvLib::Extension;

// Counts every call of show and keeps the latest state apart from it: shows lets a test prove that
// a second opening raised no overlay, shown tells whether it is up now. The arguments of show, its
// callback included, are ignored, so this overlay never goes down by itself; only a call of hide
// lowers it.
struct Overlay : ZvLib::IBusyOverlay {
  int shows = 0;
  bool shown = false;
  void show(float, bool, std::function<void()>) override {
    ++shows;
    shown = true;
  }
  void hide() override { shown = false; }
};

// Position order differs from the list order; one pack without a badge ("0"), one without a
// picture, one picture from the shop atlas.
constexpr const char* kCatalogue =
    R"({"md5":"m1","itemlist":[)"
    R"({"type":90,"recharge_id":103,"name":"big","name_key":122103,"pos":3,"rmb":3000,"discount":"20",)"
    R"("icon":"coins_3","unit_price":12000},)"
    R"({"type":90,"recharge_id":101,"name":"small","name_key":122101,"pos":1,"rmb":199,"discount":"0",)"
    R"("icon":"","unit_price":10000},)"
    R"({"type":90,"recharge_id":102,"name":"mid","name_key":122102,"pos":2,"rmb":1000,"discount":"",)"
    R"("icon":"coins_2","unit_price":11000}]})";

// Builds the hall scene anew for each test on top of the base fixture's server. The overlay and
// the activity are members, so tests read directly what the shop code did to them, and TearDown
// has to take them out of the global registries before the members die.
class ShopWindowTest : public paymenttest::PaymentHostTest {
 protected:
  // Services, overlay, window path and server routes are all in place before the hall is
  // instantiated at the end, so that whatever the new components look up on their first frames is
  // already there. A fatal assertion in here makes gtest skip the test body, but TearDown still
  // runs.
  void SetUp() override {
    PaymentHostTest::SetUp();
    ZvLib::RegisterAllComponents();
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
    engine::Resources::ClearCache();
    // The screen info is a singleton, so its size is put back to the default here, whatever an
    // earlier test left in it.
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
    ZvLib::testing::FakeMainController::ResetForTests();
    engine::SceneObject::Create("Main")->AddComponent<ZvLib::testing::FakeMainController>();
    ZvLib::InstallHallServices();
    ZvLib::RegisterPaymentServices();
    WindowManager::RegistWindow(MallWindow::kName, "UIPanel/MallWindow");
    ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Register(&overlay);
    activity = std::make_shared<engine::android::FakeActivity>();
    engine::android::Activity::SetCurrent(activity);
    sdkObject = engine::SceneObject::Create("SdkManager");
    // The source captures this, so it must not outlive the fixture; TearDown clears it first.
    ZvLib::TuzimentManger::SetHandlerSource(
        [this] { return ZvLib::ReplaceTuzi<ZvLib::TuziAndroid>(sdkObject); });
    ZvLib::ConfigManager::Instance()->setValue("PaymentLimit", true);
    // Both routes serve every test by default. A test that needs another answer registers the same
    // path again before it opens the shop.
    server.Route("/fish/recharge_item.aspx", HttpRoute::Body(kCatalogue));
    server.Route("/payorder.aspx", HttpRoute::Body(R"({"Result":"0","orderid":"ORD9"})"));
    auto tpl = engine::Resources::LoadTemplate("Scenes/Hall");
    ASSERT_TRUE(tpl);
    std::vector<std::string> errors;
    ASSERT_TRUE(engine::Instantiate(*tpl, nullptr, &errors));
    host().Step(2);
  }
  // Takes back the global pointers into this fixture (handler source, current activity, overlay)
  // before the base class tears down its part. Left in place, they would reach into a dead fixture
  // during the next test.
  void TearDown() override {
    ZvLib::TuzimentManger::SetHandlerSource(nullptr);
    engine::android::Activity::SetCurrent(nullptr);
    ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Unregister(&overlay);
    WindowManager::ClearRegistryForTests();
    engine::Screen::Reset();
    PaymentHostTest::TearDown();
  }

  // The shop's cells once the table has made its items.
  std::vector<MallItem*> Cells() {
    // The window is searched on each call, so the result is empty both while the shop is closed
    // and before the table has made its items. The cells belong to the window: after closing and
    // reopening it, ask again and don't keep old pointers.
    engine::SceneObject* window = engine::SceneObject::Find(MallWindow::kName);
    if (!window) return {};
    return window->GetComponentsInChildren<MallItem>();
  }
  // False means either that the window did not open or that the wait ended without exactly this
  // number of cells.
  bool OpenAndWaitForCells(std::size_t count) {
    if (!MallWindow::Open()) return false;
    return StepUntil([&] { return Cells().size() == count; });
  }
  static std::string TextAt(MallItem* cell, const char* path) {
    auto* text = Extension::FindChild<engine::ui::Text>(cell->transform(), path);
    return text ? text->text() : "<none>";
  }
  // A missing node counts as inactive. Only the node's own flag is read, so an inactive parent
  // does not change the answer.
  static bool ActiveAt(MallItem* cell, const char* path) {
    auto* obj = Extension::FindChildObj(cell->transform(), path);
    return obj && obj->activeSelf();
  }

  Overlay overlay;
  std::shared_ptr<engine::android::FakeActivity> activity;
  engine::SceneObject* sdkObject = nullptr;
};

TEST_F(ShopWindowTest, PacksShowInPositionOrderWithPriceRateAndBadge) {
  // The hall entry after the experience room's recharge button opens the shop.
  ZvLib::ServiceSource<ZvLib::IHallShopOffer>::Get()->OpenShopAtHallEntry();
  // The shop is asked for before the hall is entered, so that this entry finds the request. One
  // frame later the window exists while its catalogue is still on the way, which is why the
  // overlay is checked before the wait for the cells.
  ZvLib::VipRechargeManager::Instance()->OnEnterHall();
  host().Step();
  ASSERT_NE(engine::SceneObject::Find(MallWindow::kName), nullptr);
  EXPECT_TRUE(overlay.shown);
  ASSERT_TRUE(StepUntil([&] { return Cells().size() == 3; }));
  // Allows two more frames between the cells appearing and the overlay going down.
  host().Step(2);
  EXPECT_FALSE(overlay.shown);
  // The type asked for is the one the packs of kCatalogue carry.
  EXPECT_EQ(paymenttest::Query(server.LastRequest().target)["item_type"], "90");

  // Rows stand in the order of pos 1, 2, 3, while the catalogue lists 103, 101, 102. Prices come
  // from rmb in hundredths without needless zeros: 199 gives "$1.99", 1000 gives "$10". A discount
  // of "0" and an empty one both hide the badge, and "20" shows "20%". An empty icon name hides
  // the picture.
  struct Row {
    int id;
    int nameKey;
    const char* price;
    const char* rate;
    bool badge;
    const char* badgeText;
    bool icon;
  } rows[] = {{101, 122101, "$1.99", "$1=10000", false, "", false},
              {102, 122102, "$10", "$1=11000", false, "", true},
              {103, 122103, "$30", "$1=12000", true, "20%", true}};
  // The unit text is read from the language table, so the test holds for whatever wording is
  // loaded. It must not be empty, or the rate comparison below would pass without any unit.
  const std::string unit = ZvLib::LanguageManager::getValue(MallItem::kRateUnitKey);
  ASSERT_FALSE(unit.empty());
  auto cells = Cells();
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].id);
    ASSERT_TRUE(cells[i]->item());
    EXPECT_EQ(cells[i]->item()->rechargeId, rows[i].id);
    const std::string name = ZvLib::LanguageManager::getValue(rows[i].nameKey);
    // Without this check a missing name would be empty on both sides and compare as equal.
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(TextAt(cells[i], "ShopItem/Name"), name);
    EXPECT_EQ(TextAt(cells[i], "ShopItem/Price/content"), rows[i].price);
    EXPECT_EQ(TextAt(cells[i], "ShopItem/Rate/content"), rows[i].rate + unit);
    EXPECT_EQ(ActiveAt(cells[i], "ShopItem/Discount"), rows[i].badge);
    if (rows[i].badge) EXPECT_EQ(TextAt(cells[i], "ShopItem/Discount/content"), rows[i].badgeText);
    EXPECT_EQ(ActiveAt(cells[i], "ShopItem/Icon"), rows[i].icon);
  }
  // The picture node being active does not prove that a picture was found; the sprite of the last
  // cell, pack 103 with "coins_3", does.
  auto* icon = Extension::FindChild<engine::ui::Image>(cells[2]->transform(), "ShopItem/Icon");
  ASSERT_TRUE(icon && icon->sprite());

  // Opened again, the shop shows the loaded packs at once: no overlay, no request.
  const int shows = overlay.shows;
  // Both counters are noted before the second opening, so the checks at the end ask only whether
  // they have grown.
  const int requests = server.RequestCount("/fish/recharge_item.aspx");
  // The old window must be really gone before the shop is opened again. Otherwise its three cells
  // would satisfy the wait below and the second opening would not be tested.
  engine::SceneObject::Find(MallWindow::kName)->GetComponent<MallWindow>()->Close();
  host().Step(2);
  ASSERT_EQ(engine::SceneObject::Find(MallWindow::kName), nullptr);
  // The payment manager's shortcut to the shop (the room-entry answer's).
  EXPECT_TRUE(ZvLib::TuzimentManger::Instance()->GoCharge());
  ASSERT_TRUE(StepUntil([&] { return Cells().size() == 3; }));
  EXPECT_EQ(overlay.shows, shows);
  EXPECT_EQ(server.RequestCount("/fish/recharge_item.aspx"), requests);
}

TEST_F(ShopWindowTest, AClickOnAPackPaysItAtTheCataloguePrice) {
  ASSERT_TRUE(OpenAndWaitForCells(3));
  // Index 1 is the second position: pack 102, priced 1000 in the catalogue.
  MallItem* mid = Cells()[1];
  auto* button = Extension::FindChild<ZvButton>(mid->transform(), "ShopItem");
  ASSERT_NE(button, nullptr);
  button->Press();
  // Waiting for the Pay call instead of a fixed number of frames covers the order's round trip to
  // the server. The last request the server has seen is then the order, which is read at the end.
  ASSERT_TRUE(StepUntil([&] { return activity->CountCalls("Pay") == 1; }));
  const auto& purchase = static_cast<ZvLib::TuzimentManger*>(ZvLib::TuzimentManger::Instance())->curRecharge();
  EXPECT_EQ(purchase.id, 102u);
  EXPECT_EQ(purchase.type, ZvLib::RechargeType::Nomarl);
  // The purchase is known by its id and carries neither price nor name. The amount appears only in
  // the order request, where 1000 is the rmb of pack 102.
  EXPECT_EQ(purchase.price, 0);
  EXPECT_EQ(purchase.productName, "");
  EXPECT_EQ(purchase.tuziFrom, ZvLib::ClientInfo::Instance()->firstSdkTuziFrom());
  auto order = paymenttest::Query(server.LastRequest().target);
  EXPECT_EQ(order["rechargeid"], "102");
  EXPECT_EQ(order["amount"], "1000");
}

TEST_F(ShopWindowTest, AFailedCatalogueHidesTheOverlayAndShowsNoPacks) {
  // Replaces the good catalogue route from SetUp, so it has to come before the shop opens and asks
  // for it.
  server.Route("/fish/recharge_item.aspx", HttpRoute::Body("down", 500, "Server Error"));
  ASSERT_TRUE(MallWindow::Open());
  host().Step();
  EXPECT_TRUE(overlay.shown);
  ASSERT_TRUE(StepUntil([&] { return !overlay.shown; }));
  // Extra frames after the overlay has gone, so that cells arriving late would still be caught by
  // the check for none.
  host().Step(3);
  EXPECT_TRUE(Cells().empty());
  // The failure leaves the shop open, only without packs.
  EXPECT_NE(engine::SceneObject::Find(MallWindow::kName), nullptr);
}

// The shop holds its own broadcast bar: it stays hidden with nothing queued for the shop and
// shows the shop's broadcasts, never the hall's default text.
TEST_F(ShopWindowTest, TheShopsBarShowsOnlyBroadcastsForTheShop) {
  // The broadcast list is a singleton shared by all tests, so it is emptied here and again at the
  // end.
  auto* broadcasts = ZvData::DataNewBroadcast::Instance();
  broadcasts->Clear();
  ASSERT_TRUE(OpenAndWaitForCells(3));
  engine::SceneObject* window = engine::SceneObject::Find(MallWindow::kName);
  engine::SceneObject* normal = Extension::FindChildObj(window->transform(), "window/NewBroadcast/Normal");
  ASSERT_NE(normal, nullptr);
  // Proving that the bar stays hidden needs time in which it could have appeared. The same 45
  // frames are enough further down for a queued broadcast to show.
  host().Step(45);
  EXPECT_FALSE(normal->activeSelf());

  auto sale = std::make_shared<ZvData::BroadcastModel>();
  // The model keeps its position as a plain integer, hence the cast from the enum.
  sale->pos = static_cast<std::int32_t>(ZvData::BroadcastPos::Mall);
  sale->func = ZvData::BroadcastFunc::All;
  sale->style = ZvData::BroadcastStyle::Normal;
  sale->content = "sale";
  broadcasts->AddBroadcast(sale);
  host().Step(45);
  EXPECT_TRUE(normal->activeSelf());
  auto entries = normal->GetComponentsInChildren<BroadcastItemNormal>();
  // Exactly one entry: the queued broadcast is there and no default text stands beside it.
  ASSERT_EQ(entries.size(), 1u);
  ASSERT_TRUE(entries[0]->model());
  EXPECT_EQ(entries[0]->model()->content, "sale");
  broadcasts->Clear();
}

}  // namespace

