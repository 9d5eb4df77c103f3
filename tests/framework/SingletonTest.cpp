/*
 * Pins down the life cycle of the singleton templates: when an instance is made, when Init runs,
 * and which component survives if two exist. Small classes record their callbacks in g_inits or
 * g_log, and the tests compare those records with the expected ones. Component tests need a
 * TestHost and call Step() to finish a frame, because engine::Destroy takes effect only then.
 * Singleton state is static and outlasts a test, so component tests reset it before use and clear
 * g_log when they read it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/testing/TestHost.h"
#include "framework/Extension.h"
#include "framework/Singleton.h"
#include "framework/SingletonBehavior.h"

namespace {

int g_inits = 0;
// One-shot switch that makes the next construction of Plain fail.
bool g_failNext = false;

class Plain : public ZvLib::Singleton<Plain> {
 public:
  int value = 0;
  void Init() override {
    ++g_inits;
    value = 7;
  }

 private:
  // The constructor is private, so the base template can build the object only as a friend.
  friend class ZvLib::Singleton<Plain>;
  Plain() {
    if (g_failNext) {
      // Cleared before the throw; otherwise the retry would fail as well.
      g_failNext = false;
      throw std::runtime_error("constructor failed");
    }
  }
};

class IShoot {
 public:
  virtual ~IShoot() = default;
  virtual int Shots() = 0;
};

// Shoot does not list IShoot as a base, yet overrides Shots(), so the interface comes in through
// the template. Instance() then hands out an IShoot pointer.
class Shoot : public ZvLib::Singleton<Shoot, IShoot> {
 public:
  int Shots() override { return 3; }

 private:
  friend class ZvLib::Singleton<Shoot, IShoot>;
  Shoot() = default;
};

// A singleton anyone can construct, which the development check reports.
class Open : public ZvLib::Singleton<Open> {};

using Log = std::vector<std::string>;
// Shared by Main and Http, in call order. Entries from an earlier test stay until someone clears
// it.
Log g_log;

class IMain {
 public:
  virtual ~IMain() = default;
};

// Unlike Shoot, this class has to name IMain as a base itself; the behaviour template does not
// supply it.
class Main : public ZvLib::SingletonBehaviorNoDestroy<Main, IMain>, public IMain {
 public:
  static constexpr const char* kName = "Main";
  void Init() override { g_log.push_back(gameObject()->GetName() + ".Init"); }
  void Release() override { g_log.push_back(gameObject()->GetName() + ".Release"); }

 protected:
  void onDestroy() override {
    // The base runs before the entry is written, so anything it logs stands ahead of onDestroy.
    SingletonBehaviorNoDestroy::onDestroy();
    g_log.push_back(gameObject()->GetName() + ".onDestroy");
  }
};

class Http : public ZvLib::SingletonBehaviorAutoCreateNoDestroy<Http> {
 public:
  // Also the name of the object that auto-creation makes, and the name used in the message about
  // duplicates.
  static constexpr const char* kName = "HttpClientManager";
  void Init() override { g_log.push_back("Http.Init"); }
};

}  // namespace

TEST(PlainSingleton, CreatedOnFirstUseWithInitOnceAndRetriedAfterAFailure) {
  Plain::DiscardInstanceForTests();  // made by an earlier run of this test in the program
  g_failNext = true;
  EXPECT_THROW(Plain::Instance(), std::runtime_error);
  EXPECT_FALSE(Plain::IsCreatedInstance());
  // Zeroed after the failed attempt, so the 1 expected below covers the successful retry and the
  // second Instance() call, which must not run Init again.
  g_inits = 0;
  Plain* p = Plain::Instance();
  EXPECT_EQ(p->value, 7);
  EXPECT_EQ(Plain::Instance(), p);
  EXPECT_EQ(g_inits, 1);
  EXPECT_TRUE(Plain::IsCreatedInstance());
  IShoot* s = Shoot::Instance();
  EXPECT_EQ(s->Shots(), 3);
}

// The check returns true for all three classes, so its finding shows only in the console.
TEST(PlainSingleton, TheConstructorCheckReportsOnlyAPublicConstructor) {
  engine::Console::Capture capture;
  EXPECT_TRUE(Plain::TestPubConstructor());
  EXPECT_TRUE(Shoot::testPubConstructor());
  // Has to come before Open is checked, since the capture keeps the line that Open causes.
  EXPECT_FALSE(capture.Contains("have Public Constructor"));
  EXPECT_TRUE(Open::TestPubConstructor());
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "Singleton class (anonymous namespace)::Openhave Public Constructor function"));
}

TEST(ComponentSingleton, SecondMainControllerDestroysItselfButStillGetsItsDestruction) {
  engine::testing::TestHost t;
  Main::ResetForTests();
  g_log.clear();
  engine::SceneObject::Create("first")->AddComponent<Main>();
  auto* second = engine::SceneObject::Create("second")->AddComponent<Main>();
  IMain* firstInstance = Main::Instance();
  ASSERT_NE(firstInstance, nullptr);
  EXPECT_NE(firstInstance, static_cast<IMain*>(second));
  // The NoDestroy part: the accepted instance's holder is in the persistent scene.
  EXPECT_EQ(engine::SceneObject::Find("first")->scene(), t.host().sceneManager().persistentScene());
  t.Step();
  // The refused component gets Release and onDestroy but never Init.
  EXPECT_EQ(g_log, (Log{"first.Init", "second.Release", "second.onDestroy"}));
  EXPECT_EQ(Main::Instance(), firstInstance);
  EXPECT_NE(engine::SceneObject::Find("second"), nullptr);  // only the component went

  // Once set, a later one never takes over, even after the first is gone.
  engine::Destroy(engine::SceneObject::Find("first"));
  t.Step();
  EXPECT_EQ(Main::Instance(), nullptr);
  // Drops what the first one's destruction logged, so the next comparison covers "third" alone.
  g_log.clear();
  engine::SceneObject::Create("third")->AddComponent<Main>();
  t.Step();
  EXPECT_EQ(g_log, (Log{"third.Release", "third.onDestroy"}));
  // Without a reset, Main would go on refusing each new component.
  Main::ResetForTests();
}

TEST(ComponentSingleton, AutoCreateMakesItsHolderAndRecreatesAfterDestruction) {
  engine::testing::TestHost t;
  Http::ResetForTests();
  g_log.clear();
  Http* a = Http::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject()->GetName(), "HttpClientManager");
  EXPECT_EQ(Http::Instance(), a);
  EXPECT_EQ(g_log, (Log{"Http.Init"}));
  // Kept now, because a must not be dereferenced once the frame has ended.
  engine::SceneObject* holder = a->gameObject();
  engine::Destroy(a);
  t.Step();
  Http* b = Http::Instance();
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  // Only the component was destroyed. The new one is put on the surviving holder instead of on a
  // second object.
  EXPECT_EQ(b->gameObject(), holder);
}

TEST(ComponentSingleton, AutoCreateWithTwoPresentLogsAndDestroysBoth) {
  engine::testing::TestHost t;
  engine::Console::Capture capture;
  Http::ResetForTests();
  auto* x = engine::SceneObject::Create("x")->AddComponent<Http>();
  Http::ResetForTests();  // as if the instance had never been set
  auto* y = engine::SceneObject::Create("y")->AddComponent<Http>();
  // With the instance forgotten again, x and y both exist while none is set, which is the state
  // CreateInstance() has to sort out.
  Http::ResetForTests();
  // A Ref turns false when its target is destroyed, whereas x and y would simply dangle.
  engine::Ref<Http> rx(x), ry(y);
  Http::CreateInstance();
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error,
                               "You have more than one HttpClientManager in the scene. You only need 1, it's a singleton!"));
  // Neither is kept as the winner: both are gone after the frame.
  t.Step();
  EXPECT_FALSE(rx);
  EXPECT_FALSE(ry);
}

TEST(Extension, IsNullOrDestroyed) {
  engine::testing::TestHost t;
  // A type unknown to the engine, for which only a null pointer counts.
  struct PlainThing {};
  PlainThing plain;
  EXPECT_FALSE(ZvLib::Extension::IsNullOrDestroyed(&plain));
  EXPECT_TRUE(ZvLib::Extension::IsNullOrDestroyed(static_cast<PlainThing*>(nullptr)));
  engine::SceneObject* o = engine::SceneObject::Create("o");
  engine::Ref<engine::SceneObject> r(o);
  EXPECT_FALSE(ZvLib::Extension::IsNullOrDestroyed(r));
  engine::Destroy(o);
  EXPECT_FALSE(ZvLib::Extension::IsNullOrDestroyed(r));  // alive until the end of the frame
  t.Step();
  EXPECT_TRUE(ZvLib::Extension::IsNullOrDestroyed(r));
}

TEST(Extension, FindChildCreatesEveryMissingLevel) {
  engine::testing::TestHost t;
  using ZvLib::Extension;
  engine::SceneObject* root = engine::SceneObject::Create("root");
  // A layer set before the children exist, so that b->layer() can show it was passed down through
  // "a".
  root->SetLayer(5);
  EXPECT_EQ(Extension::FindChildObj(root->transform(), "a/b", false), nullptr);
  engine::SceneObject* b = Extension::FindChildObj(root->transform(), "a/b", true);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetName(), "b");
  EXPECT_EQ(b->parent()->GetName(), "a");
  EXPECT_EQ(b->parent()->parent(), root);
  // One child proves that the lookup without creation left nothing behind and that "b" went under
  // "a", not beside it.
  EXPECT_EQ(root->childCount(), 1);
  EXPECT_EQ(b->layer(), 5);
  EXPECT_EQ(Extension::FindChildObj(root->transform(), "a/b", true), b);  // found, nothing new
  // A null root or an empty path gives null even when creation is asked for.
  EXPECT_EQ(Extension::FindChildObj(nullptr, "a", true), nullptr);
  EXPECT_EQ(Extension::FindChildObj(root->transform(), "", true), nullptr);

  struct Marker : engine::Component {};
  // The object "a/b" exists by now but has no Marker. Without the create flag that is still a
  // miss; with it, the component is added to the existing b.
  EXPECT_EQ(Extension::FindChild<Marker>(root->transform(), "a/b", false), nullptr);
  Marker* m = Extension::FindChild<Marker>(root->transform(), "a/b", true);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject(), b);
  EXPECT_EQ(Extension::FindChild<Marker>(root->transform(), "a/b"), m);
  Marker* fresh = Extension::FindChild<Marker>(root->transform(), "x/y/z", true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(root->FindChild("x/y/z"), fresh->gameObject());
  EXPECT_EQ(fresh->transform()->localScale(), engine::Vector3::one());
}

namespace {
class Counted : public ZvLib::SingletonBehavior<Counted> {
 public:
  static constexpr const char* kName = "Counted";
};
}  // namespace

TEST(ComponentSingleton, SingletonBehaviorCountsLiveComponentsAndClearsAtZero) {
  engine::testing::TestHost t;
  Counted::ResetForTests();
  auto* first = engine::SceneObject::Create("a")->AddComponent<Counted>();
  engine::SceneObject::Create("b")->AddComponent<Counted>();  // destroys itself at the frame's end
  EXPECT_EQ(Counted::Instance(), first);
  // The surplus component counts until it is really destroyed, so the count goes 2, 1, 0 over the
  // two steps.
  EXPECT_EQ(Counted::InstanceCount(), 2);
  t.Step();
  EXPECT_EQ(Counted::InstanceCount(), 1);
  // The surplus one's destruction must not clear the instance; that happens only at zero.
  EXPECT_EQ(Counted::Instance(), first);
  engine::Destroy(first);
  t.Step();
  EXPECT_EQ(Counted::InstanceCount(), 0);
  EXPECT_EQ(Counted::Instance(), nullptr);
  // Unlike Main, a later component may take over once the count has reached zero.
  auto* next = engine::SceneObject::Create("c")->AddComponent<Counted>();
  EXPECT_EQ(Counted::Instance(), next);
}
