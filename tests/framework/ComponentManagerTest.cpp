#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestHost.h"
#include "framework/ComponentManagerBase.h"
#include "framework/ManagerBase.h"
#include "support/FreshProcess.h"

namespace {

std::vector<std::string> g_log;

class IPlainMgr : public ZvLib::IManager {};
class ISoundMgr : public ZvLib::IManager {};
class INetMgr : public ZvLib::IManager {};

class PlainMgr : public ZvLib::ManagerBase<PlainMgr, IPlainMgr> {
 public:
  static constexpr const char* kName = "RestartPlainMgr";
  void OnLogin() override { g_log.push_back("Plain.OnLogin"); }
};

class SoundMgr : public ZvLib::ComponentManagerBase<SoundMgr, ISoundMgr> {
 public:
  static constexpr const char* kName = "SoundMgr";
  bool subscribedAtInit = false;
  void Init() override {
    subscribedAtInit = ZvLib::Manager::Instance()->MgrFunc()->IsSubscribed(this);
    ComponentManagerBase::Init();
    g_log.push_back("Sound.Init");
  }
  void Clear() override { g_log.push_back("Sound.Clear"); }
  void OnLogin() override { g_log.push_back("Sound.OnLogin"); }
};

class NetMgr : public ZvLib::ComponentManagerBase<NetMgr, INetMgr> {
 public:
  static constexpr const char* kName = "NetMgr";
  void OnLogin() override { g_log.push_back("Net.OnLogin"); }
};

// The main controller's start of the game: a fresh "GlobalManagers" as the registry's root.
engine::SceneObject* StartGame(engine::SceneObject* main) {
  if (engine::SceneObject* old = main->FindChild("GlobalManagers")) engine::DestroyImmediate(old);
  engine::SceneObject* root = engine::SceneObject::Create("GlobalManagers", main);
  ZvLib::Manager::Instance()->MgrList()->Init(root);
  return root;
}

}  // namespace

TEST(ComponentManagers, NullBeforeTheRootThenCreatedUnderItSubscribedBeforeInit) {
  engine::testing::TestHost t;
  ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
  EXPECT_EQ(SoundMgr::Instance(), nullptr);
  EXPECT_FALSE(SoundMgr::IsCreatedInstance());

  engine::SceneObject* main = engine::SceneObject::Create("MainController");
  engine::SceneObject* root = StartGame(main);
  g_log.clear();
  ISoundMgr* s = SoundMgr::Instance();
  ASSERT_NE(s, nullptr);
  auto* sound = static_cast<SoundMgr*>(s);
  EXPECT_TRUE(sound->subscribedAtInit);
  EXPECT_EQ(sound->gameObject()->GetName(), "SoundMgr");
  EXPECT_EQ(sound->gameObject()->parent(), root);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Sound.Clear", "Sound.Init"}));
  EXPECT_EQ(SoundMgr::Instance(), s);
  EXPECT_EQ(g_log.size(), 2u);
  EXPECT_EQ((ZvLib::Manager::Instance()->MgrList()->GetComponentIManager<SoundMgr, ISoundMgr>()), s);
  EXPECT_EQ(ZvLib::Manager::Instance()->MgrList()->GetComponentManager<NetMgr>("SoundMgr"), nullptr);
}

TEST(ComponentManagers, BroadcastOrderAcrossFirstCreationResubscriptionAndRelease) {
  engine::testing::TestHost t;
  auto* func = ZvLib::Manager::Instance()->MgrFunc();
  engine::SceneObject* main = engine::SceneObject::Create("MainController");
  StartGame(main);
  // The plain manager outlives a test: an earlier run of this one subscribed it first.
  fishtest::DiscardManager<PlainMgr>();

  SoundMgr::Instance();
  PlainMgr::Instance();
  NetMgr::Instance();
  g_log.clear();
  func->OnLogin();
  // Order of first subscription (other tests' plain managers may answer too; keep ours).
  auto ours = [] {
    std::vector<std::string> out;
    for (auto& s : g_log)
      if (s.rfind("Sound", 0) == 0 || s.rfind("Plain", 0) == 0 || s.rfind("Net", 0) == 0) out.push_back(s);
    return out;
  };
  EXPECT_EQ(ours(), (std::vector<std::string>{"Sound.OnLogin", "Plain.OnLogin", "Net.OnLogin"}));

  // Subscribing again moves one to the end.
  func->AddManager(SoundMgr::Instance());
  g_log.clear();
  func->OnLogin();
  EXPECT_EQ(ours(), (std::vector<std::string>{"Plain.OnLogin", "Net.OnLogin", "Sound.OnLogin"}));

  // Release: every component manager destroys its own object and leaves the hub at the end of
  // the frame; the plain one stays.
  func->Release();
  EXPECT_TRUE(SoundMgr::IsCreatedInstance());  // until the destroy pass
  t.Step();
  EXPECT_FALSE(SoundMgr::IsCreatedInstance());
  EXPECT_FALSE(NetMgr::IsCreatedInstance());
  g_log.clear();
  func->OnLogin();
  EXPECT_EQ(ours(), (std::vector<std::string>{"Plain.OnLogin"}));

  // A restart: the new component managers come after the plain one.
  StartGame(main);
  NetMgr::Instance();
  SoundMgr::Instance();
  g_log.clear();
  func->OnLogin();
  EXPECT_EQ(ours(), (std::vector<std::string>{"Plain.OnLogin", "Net.OnLogin", "Sound.OnLogin"}));
}

TEST(ComponentManagers, ARestartDestroysTheOldManagersAtOnce) {
  engine::testing::TestHost t;
  engine::SceneObject* main = engine::SceneObject::Create("MainController");
  StartGame(main);
  ISoundMgr* first = SoundMgr::Instance();
  engine::Ref<SoundMgr> ref(static_cast<SoundMgr*>(first));
  StartGame(main);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(ZvLib::Manager::Instance()->MgrFunc()->IsSubscribed(first));
  ISoundMgr* second = SoundMgr::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(static_cast<SoundMgr*>(second)->gameObject()->parent()->GetName(), "GlobalManagers");
}

namespace {
class IKeptMgr : public ZvLib::IManager {};
class KeptMgr : public ZvLib::ManagerBase<KeptMgr, IKeptMgr> {
 public:
  static constexpr const char* kName = "KeptMgr";
  int releases = 0;
  void Release() override { ++releases; }
};
}  // namespace

TEST(ComponentManagers, RegistryReleaseCallsEveryManagerAndKeepsPlainOnesUsable) {
  engine::testing::TestHost t;
  engine::SceneObject* main = engine::SceneObject::Create("MainController");
  // A registry of its own, so that the program's registry is left as it is.
  ZvLib::ManagerList list;
  list.Init(engine::SceneObject::Create("GlobalManagers", main));
  KeptMgr* kept = list.AddManager<KeptMgr>();
  SoundMgr* sound = list.AddComponentManager<SoundMgr>();
  ASSERT_NE(sound, nullptr);
  engine::Ref<SoundMgr> soundRef(sound);
  list.Release();
  EXPECT_EQ(kept->releases, 1);
  EXPECT_EQ(list.GetManager<KeptMgr>(), nullptr);  // the key is gone
  EXPECT_EQ(list.GetComponentManager<SoundMgr>(), nullptr);
  kept->OnLogin();  // but the manager lives on (ASan would report a freed one)
  t.Step();
  EXPECT_FALSE(soundRef);  // its default Release destroyed its object
}
