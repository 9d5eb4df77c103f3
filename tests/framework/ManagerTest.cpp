#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ManagerBase.h"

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
