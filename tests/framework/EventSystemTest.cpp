/*
 * Checks how the static event system stores handlers and delivers events to them. Handlers are
 * grouped by enumeration and then by number, and a send walks the handlers of one number in
 * registration order, passing an std::any parameter. A handler pairs an owner with a member
 * function and follows the owner's lifetime, so owners that are gone get skipped. The tests share
 * the one event system, so the fixture empties it after each of them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/TestHost.h"
#include "framework/EventSystem.h"
#include "framework/Events.h"

namespace {

// Uses the number 3 on purpose, the same as an Event_UI value, so that only the enumeration can
// tell the two events apart.
enum class Event_TestOther : int32_t { Three = 3 };

struct Listener {
  std::string name;
  std::vector<std::string>* log;
  std::function<void()> action;
  // Lifetime token: handlers made by H() count as live only while it exists. It is freed together
  // with the listener, which is how a listener that never unregisters is noticed.
  std::shared_ptr<char> life = std::make_shared<char>(0);
  void OnEvent(int32_t id, const std::any& param) {
    log->push_back(name + ":" + std::to_string(id));
    if (action) action();
  }
  void OnOther(int32_t id, const std::any&) { log->push_back(name + " other:" + std::to_string(id)); }
  ZvLib::OnEventFunc H() { return ZvLib::OnEventFunc::Of<&Listener::OnEvent>(this, life); }
};

}  // namespace

ZV_EVENT_ENUM(Event_TestOther, "EventSystemTest+Event_TestOther")

using ZvLib::EventSystem;

class EventSystemTest : public ::testing::Test {
 protected:
  // Registered handlers point at listeners on a test's stack, so they must not survive into the
  // next test.
  void TearDown() override { EventSystem::ReleaseAll(); }
  std::vector<std::string> log;
};

TEST_F(EventSystemTest, RegistrationOrderAndReRegistrationMovesToTheEnd) {
  Listener a{"A", &log}, b{"B", &log};
  EventSystem::Register(Event_UI::NotifySizeChange, a.H());
  EventSystem::Register(Event_UI::NotifySizeChange, b.H());
  EventSystem::SendEvent(Event_UI::NotifySizeChange);
  // Registering A again does not add a second entry; it moves the existing one, so the second send
  // logs B before A.
  EventSystem::Register(Event_UI::NotifySizeChange, a.H());
  EventSystem::SendEvent(Event_UI::NotifySizeChange);
  EXPECT_EQ(log, (std::vector<std::string>{"A:29", "B:29", "B:29", "A:29"}));
  // The same owner with another method is another handler.
  EventSystem::Register(Event_UI::NotifySizeChange, ZvLib::OnEventFunc::Of<&Listener::OnOther>(&a, a.life));
  // Three handlers: B's OnEvent, A's OnEvent and A's OnOther. Owner and method together make a
  // handler's identity.
  EXPECT_EQ(
      EventSystem::Instance()->GetGroupDict(Event_UI::NotifySizeChange, false)->GetEventFunc(29)->size(), 3u);
}

TEST_F(EventSystemTest, TwiceRegisteredOnceUnregisteredLeavesNoneAndTheEntryStays) {
  Listener a{"A", &log};
  EventSystem::Register(Event_Commen::recvCoinChange, a.H());
  EventSystem::Register(Event_Commen::recvCoinChange, a.H());
  // H() builds a new handler object each time, so removal has to match by owner, token and method,
  // not by object identity.
  EventSystem::UnRegisterEvent(Event_Commen::recvCoinChange, a.H());
  EventSystem::SendEvent(Event_Commen::recvCoinChange);
  EXPECT_TRUE(log.empty());
  auto* group = EventSystem::Instance()->GetGroupDict(Event_Commen::recvCoinChange, false);
  ASSERT_NE(group, nullptr);
  // Count() covers event numbers, not handlers: number 5 keeps its entry even though its handler
  // list is now empty.
  EXPECT_EQ(group->Count(), 1);
  EXPECT_TRUE(group->GetEventFunc(5)->empty());
  // Unknown handler, value or enumeration: nothing happens.
  EventSystem::UnRegisterEvent(Event_Frame::OnRelease, a.H());
  EventSystem::SendEvent(Event_Frame::OnRelease);
  // Neither unregistering nor sending creates a group for an enumeration nobody has registered
  // with.
  EXPECT_EQ(EventSystem::Instance()->GetGroupDict("Event_Frame", false), nullptr);
}

TEST_F(EventSystemTest, DeliveryUsesTheListAsItStoodWhenItBegan) {
  Listener a{"A", &log}, b{"B", &log}, late{"Late", &log};
  // Runs inside A's handler, so both changes hit the list in the middle of a delivery.
  a.action = [&] {
    EventSystem::UnRegisterEvent(Event_UI::recvMailList, b.H());
    EventSystem::Register(Event_UI::recvMailList, late.H());
  };
  EventSystem::Register(Event_UI::recvMailList, a.H());
  EventSystem::Register(Event_UI::recvMailList, b.H());
  EventSystem::SendEvent(Event_UI::recvMailList);
  // B is still called although A has just removed it, and Late has to wait for the next send.
  EXPECT_EQ(log, (std::vector<std::string>{"A:0", "B:0"}));
  log.clear();
  // Without this, the second send would change the registrations again.
  a.action = nullptr;
  EventSystem::SendEvent(Event_UI::recvMailList);
  EXPECT_EQ(log, (std::vector<std::string>{"A:0", "Late:0"}));
}

TEST_F(EventSystemTest, AnExceptionEndsTheDeliveryAndReachesTheSender) {
  Listener a{"A", &log}, b{"B", &log};
  a.action = [] { throw std::runtime_error("handler failed"); };
  EventSystem::Register(Event_UI::recvReadMail, a.H());
  EventSystem::Register(Event_UI::recvReadMail, b.H());
  // Unlike the cancel manager, the event system lets the exception through, and B, next in line,
  // is not called.
  EXPECT_THROW(EventSystem::SendEvent(Event_UI::recvReadMail), std::runtime_error);
  EXPECT_EQ(log, (std::vector<std::string>{"A:1"}));
}

TEST_F(EventSystemTest, EnumerationsAreSeparateGroupsAndTextKeysReachThem) {
  Listener a{"A", &log}, b{"B", &log};
  EventSystem::Register(Event_UI::recvReqCancelTuziNotify, a.H());  // 3
  EventSystem::Register(Event_TestOther::Three, b.H());
  EventSystem::SendEvent(Event_TestOther::Three);
  EXPECT_EQ(log, (std::vector<std::string>{"B:3"}));
  // The text key leads to the same group as the typed enumeration, so A's handler registered
  // through Event_UI answers.
  EventSystem::SendEventInt("Event_UI", 3);
  EXPECT_EQ(log, (std::vector<std::string>{"B:3", "A:3"}));
  // 2147483648 is one more than the largest int32_t. It must be refused, because narrowing it
  // would select a negative event number.
  EXPECT_THROW(EventSystem::SendEventInt("Event_UI", 2147483648u), std::overflow_error);
  EXPECT_THROW(EventSystem::RegisterInt("Event_UI", 4000000000u, a.H()), std::overflow_error);
  // Passing true creates a missing group, while the false used in the other tests only looks.
  EXPECT_NE(EventSystem::Instance()->GetGroupDict("Events+EventsNetState", true), nullptr);
}

TEST_F(EventSystemTest, ParametersAreReadAsTheirTypeOrNothing) {
  int64_t seen = -1;
  bool noneSeen = false;
  struct Reader {
    int64_t* seen;
    bool* none;
    void On(int32_t, const std::any& p) {
      if (const int64_t* v = ZvLib::EventParam<int64_t>(p)) *seen = *v;
      if (!p.has_value()) *none = true;
    }
  } r{&seen, &noneSeen};
  // Held by the test until its end, because the handler would be skipped once the token expired.
  auto life = std::make_shared<char>(0);
  EventSystem::Register(Event_Commen::recvHeartBeat, ZvLib::OnEventFunc::Of<&Reader::On>(&r, life));
  EventSystem::SendEvent(Event_Commen::recvHeartBeat, int64_t{1700000000123});
  EXPECT_EQ(seen, 1700000000123);
  // A parameter of another type reads as a null pointer, so the value from the earlier send stays.
  EventSystem::SendEvent(Event_Commen::recvHeartBeat, std::string("not a number"));
  EXPECT_EQ(seen, 1700000000123);
  EventSystem::SendEvent(Event_Commen::recvHeartBeat);
  EXPECT_TRUE(noneSeen);
  EXPECT_EQ(ZvLib::EventParamOr<int32_t>(std::any{}, 7), 7);
}

TEST_F(EventSystemTest, HandlersOfAFreedOrDestroyedOwnerAreSkipped) {
  engine::testing::TestHost t;
  struct Comp : engine::Component {
    int calls = 0;
    void On(int32_t, const std::any&) { ++calls; }
  };
  auto* c = engine::SceneObject::Create("c")->AddComponent<Comp>();
  engine::Ref<Comp> ref(c);
  // No token is passed for a component; its own lifetime decides whether the handler is called.
  EventSystem::Register(Event_UI::OnButtonActiveChange, ZvLib::OnEventFunc::Of<&Comp::On>(c));
  EventSystem::SendEvent(Event_UI::OnButtonActiveChange);
  EXPECT_EQ(c->calls, 1);
  engine::Destroy(c->gameObject());
  EventSystem::SendEvent(Event_UI::OnButtonActiveChange);  // destruction is still pending
  EXPECT_EQ(c->calls, 2);
  // After this step c dangles, so only ref may be used to ask about the component.
  t.Step();
  EXPECT_FALSE(ref);
  EventSystem::SendEvent(Event_UI::OnButtonActiveChange);  // freed: skipped, no use after free
}

TEST_F(EventSystemTest, APlainOwnerIsSkippedOnceItsLifetimeTokenExpired) {
  // The handler is made after the move to the heap, so it binds the final address.
  auto owner = std::make_unique<Listener>(Listener{"plain", &log});
  EventSystem::Register(Event_UI::NotifySizeChange, owner->H());
  EventSystem::SendEvent(Event_UI::NotifySizeChange);
  owner.reset();  // gone without unregistering
  EventSystem::SendEvent(Event_UI::NotifySizeChange);
  EXPECT_EQ(log, std::vector<std::string>{"plain:29"});
}
