// The endpoint table, the HTTP DNS manager and the web-view bridge.
#include <gtest/gtest.h>

#include "HttpTestSupport.h"
#include "ZvBuildSettings.h"
#include "config/ConfigManager.h"
#include "config/LocalSettings.h"
#include "data/DataSwitch.h"
#include "data/RoomServices.h"
#include "engine/android/Activity.h"
#include "engine/core/Console.h"
#include "framework/EventSystem.h"
#include "net/http/BrowersManager.h"
#include "net/http/HttpDnsManager.h"
#include "net/http/URLManager.h"
#include "support/HttpResponder.h"

namespace {

using fishtest::HttpResponder;
using fishtest::HttpRoute;

TEST(UrlItemTest, InitServFromConfiguredTexts) {
  struct Case {
    const char* header;
    const char* configured;
    std::string domain;
    int port;
    std::string url;
  } cases[] = {
      {"http", "HTTP://Pay.Example.COM:8080", "pay.example.com", 8080, "http://pay.example.com:8080"},
      {"https", "https://pay.example.com:443", "pay.example.com", 443, "https://pay.example.com:443"},
      {"http", "pay.example.com", "", 0, "http://pay.example.com"},
      {"http", "pay.example.com:port", "", 0, "http://pay.example.com:port"},  // no number: taken whole
      {"http", "[::1]:80:90", "", 0, "http://[::1]:80:90"},
      {"http", "https://pay.example.com:81", "https", 0,
       "http://https://pay.example.com:81"},  // other scheme stays
      {"http", "", "", 0, "http://"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.configured);
    ZvLib::UrlItem item(c.header);
    item.InitServ(c.configured);
    // The row carrying the other scheme is checked by its URL alone.
    if (std::string(c.configured) != "https://pay.example.com:81") {
      EXPECT_EQ(item.domain(), c.domain);
      EXPECT_EQ(item.port(), c.port);
    }
    EXPECT_EQ(item.GetUrl(), c.url);
  }
  // The overload with a separate port writes the port even when it is 0, unlike a text that simply
  // has no port.
  ZvLib::UrlItem goods("https");
  goods.InitServ("mall.example", 0);
  EXPECT_EQ(goods.GetUrl(), "https://mall.example:0");
}

// The configuration, the switches and the stored settings outlive a single test, so this fixture
// sets each value it depends on. The two payment alternates differ in host and in port per scheme,
// so an expected URL shows both which alternate and which scheme were chosen.
class UrlManagerTest : public fishtest::TempFoldersTest {
 protected:
  void SetUp() override {
    TempFoldersTest::SetUp();
    // A leftover HTTPS switch would break the first expectation, which needs the default that
    // applies when none was received.
    ZvData::DataSwitch::Instance()->Clear();
    ZvData::DataSwitch::Instance()->ClearAllCache();
    auto* config = ZvLib::ConfigManager::Instance();
    // The mall has one port for both schemes, the payment servers have one entry per scheme, and
    // the tracking address brings its own scheme.
    config->setValue("MallServer", std::string("mall.example"));
    config->setValue("MallServerPort", std::int32_t{8443});
    config->setValue("RechargeServer", std::string("pay1.example:81"));
    config->setValue("RechargeServerHttps", std::string("pay1.example:444"));
    config->setValue("RechargeServer_1", std::string("pay2.example:82"));
    config->setValue("RechargeServerHttps_1", std::string("pay2.example:445"));
    config->setValue("TrackEventServer", std::string("http://track.example"));
    // Without a stored choice, Init starts on the first alternate.
    ZvLib::LocalSettings::DeleteKey(ZvLib::URLManager::kRechargeServerKey);
  }
  void TearDown() override {
    // The switches and the saved alternate are removed again, so a later test does not inherit
    // HTTP or the second payment server.
    ZvData::DataSwitch::Instance()->Clear();
    ZvData::DataSwitch::Instance()->ClearAllCache();
    ZvLib::LocalSettings::DeleteKey(ZvLib::URLManager::kRechargeServerKey);
    TempFoldersTest::TearDown();
  }
};

TEST_F(UrlManagerTest, EndpointsFollowTheHttpsSwitchAndThePaymentAlternate) {
  ZvLib::URLManager urls;
  urls.Init();
  // HTTPS until the server switches it off.
  EXPECT_TRUE(urls.useHttps());
  EXPECT_EQ(urls.GetGoodsListURL(), "https://mall.example:8443/shop/shop_list.aspx");
  // The same object answers differently without a second Init, because the switch is consulted
  // when a URL is built. The mall only changes its scheme and stays on 8443, while the payment
  // URLs move to the other configured entry, here port 81.
  ZvData::DataSwitch::Instance()->add(static_cast<std::uint32_t>(SwitchDefine::HTTPS), 0);
  EXPECT_FALSE(urls.useHttps());
  EXPECT_EQ(urls.GetGoodsListURL(), "http://mall.example:8443/shop/shop_list.aspx");
  EXPECT_EQ(urls.GetRechargeItemListUrl(), "http://pay1.example:81/fish/recharge_item.aspx");
  EXPECT_EQ(urls.GetReqReceiveRechargeRundUrl(), "http://mall.example:8443/fish/receive_fund");
  EXPECT_EQ(urls.GetTrackEventUrl(), "http://track.example/v1/operate/common");

  ZvData::DataSwitch::Instance()->add(static_cast<std::uint32_t>(SwitchDefine::HTTPS), 1);
  EXPECT_TRUE(urls.useHttps());
  EXPECT_EQ(urls.GetGoodsListURL(), "https://mall.example:8443/shop/shop_list.aspx");
  EXPECT_EQ(urls.GetTuziOrderidUrl(), "https://pay1.example:444/payorder.aspx");

  // The index counts from 1 and is saved on the switch itself. The first call goes from 1 to 2,
  // which selects the entries ending in _1, and the second wraps back to 1.
  urls.SwitchRechargeIndex();
  EXPECT_EQ(ZvLib::LocalSettings::ReadInt(ZvLib::URLManager::kRechargeServerKey, 0), 2);
  EXPECT_EQ(urls.GetTuziOrderidUrl(), "https://pay2.example:445/payorder.aspx");
  urls.SwitchRechargeIndex();
  EXPECT_EQ(urls.GetTuziOrderidUrl(), "https://pay1.example:444/payorder.aspx");

  // The choice survives a restart; a stored value out of range falls back to an alternate.
  urls.SwitchRechargeIndex();
  // A second manager stands for the restarted program: its Init picks up the 2 saved by the first
  // one.
  ZvLib::URLManager again;
  again.Init();
  EXPECT_EQ(again.tuzimentServerIndex(), 2);
  // With 7 stored, one switch has to land on 1 rather than count on to 8.
  ZvLib::LocalSettings::SaveInt(ZvLib::URLManager::kRechargeServerKey, 7);
  ZvLib::URLManager odd;
  odd.Init();
  odd.SwitchRechargeIndex();
  EXPECT_EQ(odd.tuzimentServerIndex(), 1);
}

// ---- HTTP DNS ----

class HttpDnsManagerTest : public fishtest::HttpHostTest {
 protected:
  void SetUp() override {
    HttpHostTest::SetUp();
    ZvData::DataSwitch::Instance()->Clear();
    ZvData::DataSwitch::Instance()->ClearAllCache();
    // The listener is identified by this fixture and the address of kKey, which is why TearDown
    // can remove it without having the lambda at hand. A payload of another type yields a null
    // pointer and is ignored.
    ZvLib::EventSystem::Register(Event_GetIP::getHttpResult,
                                 ZvLib::OnEventFunc::Make(this, &kKey, [this](int32_t, const std::any& p) {
                                   if (auto* r = ZvLib::EventParam<ZvLib::HttpDnsResult>(p))
                                     results.push_back(*r);
                                 }));
  }
  void TearDown() override {
    // The lambda captures this fixture, so it must be gone before the fixture is destroyed;
    // otherwise the next published answer would write into a dead vector.
    ZvLib::EventSystem::UnRegisterEvent(Event_GetIP::getHttpResult,
                                        ZvLib::OnEventFunc::Make(this, &kKey, nullptr));
    // The configured resolver points at a port that closes with the test, so the entry must not
    // remain.
    ZvLib::ConfigManager::Instance()->clearValue(ZvLib::URLManager::kHttpDnsServerKey);
    HttpHostTest::TearDown();
  }
  // Only the address matters, as part of the listener's identity; the value is not read.
  static constexpr char kKey = 0;
  std::vector<ZvLib::HttpDnsResult> results;
};

TEST_F(HttpDnsManagerTest, LooksUpThroughTheResolverAndPublishesTheAnswer) {
  // HTTPS is on by default: the resolver is asked over TLS with certificate checks.
  HttpResponder server(HttpResponder::Mode::Tls);
  // The responder's certificate has to be accepted before the lookup starts, or the TLS connection
  // would fail and no answer would arrive.
  fishtest::ScopedCaFile ca(server.CaFile());
  // The body is encrypted with the key the manager decrypts with. Its plain text lists addresses
  // separated by semicolons; the comma and what follows are not part of the addresses expected
  // below.
  const std::string answer = *ZvLib::HttpDnsItem::Encrypt(ZvBuild::kHttpDnsKey, "1.2.3.4;5.6.7.8,60");
  server.Route("/d", HttpRoute::Body(answer));
  ZvLib::ConfigManager::Instance()->setValue(ZvLib::URLManager::kHttpDnsServerKey,
                                             "127.0.0.1:" + std::to_string(server.Port()));
  ZvLib::IHttpDnsManager* dns = ZvLib::HttpDnsManager::Instance();
  ASSERT_NE(dns, nullptr);
  // An empty domain is refused at once and must not leave a request in the queue.
  EXPECT_FALSE(dns->GetDomainIp(""));
  EXPECT_EQ(client()->QueuedCount(), 0u);
  // Capturing starts before the lookup, so lines written while the request is being queued are
  // searched too.
  engine::Console::Capture capture;
  ASSERT_TRUE(dns->GetDomainIp("game.example.com"));
  ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results[0].domainName, "game.example.com");
  // An answer from the resolver fills the list and leaves the single address empty; the native
  // notification further down does the reverse.
  EXPECT_EQ(results[0].ipAddr, "");
  EXPECT_EQ(results[0].ipAddrs, (std::vector<std::string>{"1.2.3.4", "5.6.7.8"}));
  ASSERT_EQ(server.Requests().size(), 1u);
  // The domain travels encrypted. The test encrypts it again and compares the texts, which works
  // only because the same key and input give the same output.
  EXPECT_EQ(server.Requests()[0].target,
            "/d?dn=" + *ZvLib::HttpDnsItem::Encrypt(ZvBuild::kHttpDnsKey, "game.example.com") +
                "&id=" + std::to_string(ZvBuild::kHttpDnsAccount) + "&ttl=1");
  // Neither the service key nor the account id reaches the log.
  const std::string accountParam = "id=" + std::to_string(ZvBuild::kHttpDnsAccount);
  for (const auto& line : capture.Lines()) {
    EXPECT_EQ(line.text.find(ZvBuild::kHttpDnsKey), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(accountParam), std::string::npos) << line.text;
  }
}

// The two failures differ for a listener: an empty body still publishes a result, with its fields
// empty, while a time-out publishes nothing. Code waiting for the event therefore cannot rely on
// it arriving.
TEST_F(HttpDnsManagerTest, EmptyAnswerAndTimeOut) {
  HttpResponder server(HttpResponder::Mode::Tls);
  fishtest::ScopedCaFile ca(server.CaFile());
  server.Route("/d", HttpRoute::Body(""));
  ZvLib::ConfigManager::Instance()->setValue(ZvLib::URLManager::kHttpDnsServerKey,
                                             "127.0.0.1:" + std::to_string(server.Port()));
  ASSERT_TRUE(ZvLib::HttpDnsManager::Instance()->GetDomainIp("a.example"));
  ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results[0].ipAddr, "");
  EXPECT_EQ(results[0].domainName, "");

  results.clear();
  server.Route("/d", HttpRoute::Stall());
  ASSERT_TRUE(ZvLib::HttpDnsManager::Instance()->GetDomainIp("b.example"));
  // The count includes the first lookup, so 2 means that the stalled request has reached the
  // server. Only then is the clock moved.
  ASSERT_TRUE(PumpUntil([&] { return server.RequestCount("/d") == 2; }));
  host().AdvanceClock(2);
  host().Step(3);
  EXPECT_TRUE(results.empty());
  // The timed-out lookup must also leave the queue, or it would hold up the requests behind it.
  EXPECT_EQ(client()->QueuedCount(), 0u);
}

// GetIp makes the item listen to the shared result event, where answers for other domains pass by
// as well. It has to compare the domain name, take the first match and then stop listening.
TEST_F(HttpDnsManagerTest, ServerItemTakesTheAddressOfItsOwnDomain) {
  ZvLib::UrlItem item("http");
  item.InitServ("pay.example:8080");
  int called = 0;
  item.GetIpCallback = [&] { ++called; };
  item.GetIp();  // queues a lookup; its answer is simulated below
  EXPECT_EQ(client()->QueuedCount(), 1u);
  ZvLib::HttpDnsResult other;
  other.domainName = "other.example";
  other.ipAddr = "1.1.1.1";
  other.Send();
  // The answer for the other domain changed nothing, so the URL still carries the host name.
  EXPECT_EQ(item.GetUrl(), "http://pay.example:8080");
  ZvLib::HttpDnsResult mine;
  mine.domainName = "pay.example";
  mine.ipAddr = "10.0.0.7";
  mine.Send();
  mine.ipAddr = "10.0.0.8";
  mine.Send();  // no longer listening
  EXPECT_EQ(called, 1);
  EXPECT_EQ(item.GetUrl(), "http://10.0.0.7:8080");
}

// The text must hold exactly one bar. None, as in "nobar", or two, as in "a|b|c", publishes
// nothing.
TEST_F(HttpDnsManagerTest, NativeNotifyNeedsHostBarAddress) {
  // The cast is needed because Instance is used through an interface elsewhere, while the
  // notification is called on the concrete manager.
  auto* dns = static_cast<ZvLib::HttpDnsManager*>(ZvLib::HttpDnsManager::Instance());
  dns->onDnsNotify("");
  dns->onDnsNotify("a|b|c");
  dns->onDnsNotify("nobar");
  EXPECT_TRUE(results.empty());
  dns->onDnsNotify("h.example|9.9.9.9");
  // The result is published inside the call, so no frame has to run before it is checked.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].domainName, "h.example");
  EXPECT_EQ(results[0].ipAddr, "9.9.9.9");
}

// ---- Web-view bridge ----

class RecordingActivity : public engine::android::IActivity {
 public:
  std::vector<std::string> calls;
  void CallStatic(std::string_view method, const std::vector<std::string>& args) override {
    std::string line(method);
    for (const auto& a : args) line += " " + a;
    calls.push_back(line);
  }
  std::string CallStaticString(std::string_view, const std::vector<std::string>&) override { return {}; }
};

// The services a page message reaches, each writing its name to one log.
struct PageServices : ZvLib::IBusyOverlay, IJoinGameManager, ZvLib::IMallEntry {
  // The log is borrowed, not copied, so it must outlive this object.
  explicit PageServices(std::vector<std::string>& log) : log_(log) {}
  void show(float, bool, std::function<void()>) override { log_.push_back("showBusy"); }
  void hide() override { log_.push_back("hideBusy"); }
  bool isInGameToJoin() const override { return false; }
  void isInGameToJoin(bool) override {}
  void joinGame(std::uint32_t) override {}
  void fastJoinGame() override { log_.push_back("fastJoin"); }
  void onRecvRoomInfo(const FishStructs::IntoGameRespone&) override {}
  void onRecvSceneInfo(const FishStructs::SceneRespone&, std::int64_t) override {}
  bool OnEnterGameRoom() override { return false; }
  void showMall() override { log_.push_back("showMall"); }

 private:
  std::vector<std::string>& log_;
};

class BrowersTest : public fishtest::HttpHostTest {
 protected:
  void SetUp() override {
    HttpHostTest::SetUp();
    engine::android::Activity::SetCurrent(activity);
    // One object serves all three interfaces, so the shared log also keeps the order between
    // different services.
    ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Register(&services);
    ZvLib::ServiceSource<IJoinGameManager>::Register(&services);
    ZvLib::ServiceSource<ZvLib::IMallEntry>::Register(&services);
  }
  void TearDown() override {
    // The registrations hold plain pointers to a member of this fixture, so they are cleared
    // before it is destroyed.
    engine::android::Activity::SetCurrent(nullptr);
    ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Register(nullptr);
    ZvLib::ServiceSource<IJoinGameManager>::Register(nullptr);
    ZvLib::ServiceSource<ZvLib::IMallEntry>::Register(nullptr);
    HttpHostTest::TearDown();
  }
  std::shared_ptr<RecordingActivity> activity = std::make_shared<RecordingActivity>();
  std::vector<std::string> log;
  // Declared after log, so that the log it refers to is built first and destroyed last.
  PageServices services{log};
};

TEST_F(BrowersTest, PageMessagesAct) {
  auto* mgr = static_cast<ZvLib::BrowersManager*>(ZvLib::BrowersManager::Instance());
  ASSERT_NE(mgr, nullptr);
  // In showWeb, selType 2 opens the browser and 1 the web view, and both are read from inside
  // params; beside it they have no effect. Action names are case-sensitive. The file address with
  // selType 2 still logs hideBusy although nothing opens, so the overlay is hidden whether or not
  // the address is accepted.
  struct Case {
    const char* message;
    std::vector<std::string> calls;
    std::vector<std::string> log;
  } cases[] = {
      {R"({"action":"showWeb","params":{"selType":2,"url":"https://u.example/x"}})",
       {"openBrowser https://u.example/x"},
       {"hideBusy"}},
      {R"({"action":"showWeb","params":{"selType":1,"url":"http://u.example"}})",
       {"openWebView http://u.example BrowersManager"},
       {}},
      {R"({"action":"showWeb","params":{"selType":3,"url":"http://u.example"}})", {}, {}},
      {R"({"action":"showWeb","selType":2,"url":"http://u.example"})", {}, {}},
      {R"({"action":"fish"})", {}, {"fastJoin"}},
      {R"({"action":"Fish"})", {}, {}},
      {R"({"action":"showMall","params":{}})", {}, {"showMall"}},
      {R"({"action":"showWeb","params":{"selType":2,"url":"file:///etc/passwd"}})", {}, {"hideBusy"}},
      {R"js({"action":"showWeb","params":{"selType":1,"url":"javascript:alert(1)"}})js", {}, {}},
      {"not json", {}, {}},
      {"", {}, {}},
      {"[1,2]", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The recorders live for the whole test, so both are emptied before each message.
    activity->calls.clear();
    log.clear();
    mgr->CallByJS(c.message);
    EXPECT_EQ(activity->calls, c.calls);
    EXPECT_EQ(log, c.log);
  }
}

TEST_F(BrowersTest, ShowOperationsOpenOnlyWebAddresses) {
  auto* mgr = ZvLib::BrowersManager::Instance();
  mgr->showWebView("");
  mgr->showByBrowser("");
  mgr->ShowNormalWebView("intent://x");
  EXPECT_TRUE(activity->calls.empty());
  // The scheme is accepted in any letter case, and the address is handed on exactly as written.
  mgr->ShowNormalWebView("HTTPS://Pay.example/p");
  EXPECT_EQ(activity->calls, (std::vector<std::string>{"openNormalWebView HTTPS://Pay.example/p"}));
  // The refused addresses count here too: an overlay is not left on screen just because nothing
  // opened.
  EXPECT_EQ(log, (std::vector<std::string>{"hideBusy", "hideBusy", "hideBusy"}));
}

TEST_F(BrowersTest, MessagesReachTheManagerByItsObjectName) {
  // Asking for the instance first makes sure an object with this name exists to receive the
  // messages.
  ASSERT_NE(ZvLib::BrowersManager::Instance(), nullptr);
  engine::Console::Capture capture;
  engine::SendMessage("BrowersManager", "CallByJS", R"({"action":"fish"})");
  engine::SendMessage("BrowersManager", "closeWebView", "bye");
  host().Step();
  EXPECT_EQ(log, (std::vector<std::string>{"fastJoin"}));
  EXPECT_TRUE(capture.Contains(R"(CallByJS:{"action":"fish"})"));
  EXPECT_TRUE(capture.Contains("closeWebView:bye"));
}

// The page's addresses are logged masked, as opened addresses are; an unreadable message is
// not written out at all.
TEST_F(BrowersTest, PageMessagesAreLoggedMasked) {
  auto* mgr = static_cast<ZvLib::BrowersManager*>(ZvLib::BrowersManager::Instance());
  engine::Console::Capture capture;
  // No handler matches this action, so only the logging is under test.
  mgr->CallByJS(R"({"action":"none","params":{"url":"https://pay.example/p?token=abcdef123"}})");
  mgr->CallByJS("token=abcdef123 not json");
  EXPECT_FALSE(capture.Contains("abcdef123"));
  EXPECT_TRUE(capture.Contains("CallByJS:"));
  // The first two characters of the value remain: abcdef123 becomes ab***.
  EXPECT_TRUE(capture.Contains("pay.example/p?token=ab***"));
}

}  // namespace
