#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ManagerBase.h"
#include "framework/ManagerFunc.h"
#include "support/FreshProcess.h"

namespace {

std::vector<std::string> g_log;

class ITestA : public ZvLib::IManager {};
class ITestB : public ZvLib::IManager {};

class TestMgrA : public ZvLib::ManagerBase<TestMgrA, ITestA> {
 public:
  static constexpr const char* kName = "TestMgrA";
  void Clear() override { g_log.push_back("A.Clear"); }
  void OnLogin() override { g_log.push_back("A.OnLogin"); }
  void OnConnect(const ZvLib::ServInfo& s) override { g_log.push_back("A.OnConnect " + s.strServer); }
};

class TestMgrB : public ZvLib::ManagerBase<TestMgrB, ITestB> {
 public:
  static constexpr const char* kName = "TestMgrB";
  void Clear() override { g_log.push_back("B.Clear"); }
  void OnLogin() override { g_log.push_back("B.OnLogin"); }
  void OnConnect(const ZvLib::ServInfo& s) override { g_log.push_back("B.OnConnect " + s.strServer); }
};

// Made only by the first-instance test, so that the test holds in any order.
class ITestFirst : public ZvLib::IManager {};
class TestMgrFirst : public ZvLib::ManagerBase<TestMgrFirst, ITestFirst> {
 public:
  static constexpr const char* kName = "TestMgrFirst";
  void Clear() override { g_log.push_back("First.Clear"); }
};

}  // namespace

TEST(ManagerRegistry, FirstInstanceCreatesSubscribesAndInitsOnce) {
  fishtest::DiscardManager<TestMgrFirst>();  // made by an earlier run of this test in the program
  g_log.clear();
  auto* a = TestMgrFirst::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(g_log, std::vector<std::string>{"First.Clear"});
  EXPECT_EQ(TestMgrFirst::Instance(), a);
  EXPECT_EQ(g_log.size(), 1u);
  auto* func = ZvLib::Manager::Instance()->MgrFunc();
  EXPECT_TRUE(func->IsSubscribed(a));
  EXPECT_EQ((ZvLib::Manager::Instance()->MgrList()->GetIManager<TestMgrFirst, ITestFirst>()), a);
  // Another type's lookup under the same key gives null.
  EXPECT_EQ(ZvLib::Manager::Instance()->MgrList()->GetManager<TestMgrB>("TestMgrFirst"), nullptr);
}

TEST(ManagerRegistry, BroadcastOrderFollowsSubscriptionAndResubscriptionMovesToEnd) {
  auto* a = TestMgrA::Instance();
  auto* b = TestMgrB::Instance();
  auto* func = ZvLib::Manager::Instance()->MgrFunc();
  func->AddManager(a);  // A moves behind B
  g_log.clear();
  func->OnLogin();
  EXPECT_EQ(g_log, (std::vector<std::string>{"B.OnLogin", "A.OnLogin"}));
  func->AddManager(b);
  g_log.clear();
  ZvLib::ServInfo info;
  info.strServer = "host";
  func->OnConnect(&info);
  func->OnConnect(static_cast<const ZvLib::ServInfo*>(nullptr));
  EXPECT_EQ(g_log, (std::vector<std::string>{"A.OnConnect host", "B.OnConnect host"}));
}

namespace {
// A subscriber that logs its login hook and may act on the hub while the broadcast runs.
class HubSubscriber : public ZvLib::ManagerHooks<ZvLib::IManager> {
 public:
  HubSubscriber(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  std::function<void()> onLogin;
  void OnLogin() override {
    log_->push_back(name_);
    if (onLogin) onLogin();
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};
}  // namespace

TEST(ManagerRegistry, BroadcastWalksTheListAsItStoodWhenItBegan) {
  std::vector<std::string> log;
  ZvLib::ManagerFunc hub;
  HubSubscriber a("A", &log), b("B", &log), late("late", &log);
  std::vector<std::unique_ptr<HubSubscriber>> added;
  // A subscribes more managers and unsubscribes B during the broadcast: enough additions to
  // move the list's storage, which a walk over the live list would read after it was freed.
  a.onLogin = [&] {
    for (int i = 0; i < 32; ++i) {
      added.push_back(std::make_unique<HubSubscriber>("added", &log));
      hub.AddManager(added.back().get());
    }
    hub.RemoveManager(&b);
  };
  hub.AddManager(&a);
  hub.AddManager(&b);
  hub.OnLogin();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
  log.clear();
  a.onLogin = nullptr;
  hub.OnLogin();
  EXPECT_EQ(log.size(), 33u);  // A and the 32 added; B is gone
  EXPECT_EQ(log.front(), "A");
}
