// A headless host with the manager registry rooted, the network manager created on it, and a
// recorder of the connection events. While a test waits for the network, frames run with a
// short real pause between them, so that the worker and completion threads make progress, and
// take no time on the test's clock: however long the network takes on a busy machine, no
// time-out of the client passes meanwhile (a test that wants one moves the clock itself).
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <thread>
#include <vector>

#include "NetTestUtil.h"
#include "engine/testing/TestHost.h"
#include "framework/Events.h"
#include "framework/Manager.h"
#include "net/NetManager.h"
#include "net/PacketManager.h"
#include "support/LoopbackPeer.h"

namespace fishtest {

class NetFixture : public ::testing::Test {
 public:
  struct Seen {
    Events::EventsNetState state;
    ZvLib::ServInfo info;
    bool onMainThread;
  };

 protected:
  void SetUp() override {
    host_ = std::make_unique<engine::testing::TestHost>();
    root_ = engine::SceneObject::Create("GlobalManagers");
    ZvLib::Manager::Instance()->MgrList()->Init(root_);
    packets()->Release();
    net_ = static_cast<ZvLib::NetManager*>(ZvLib::NetManager::Instance());
    for (auto state : {Events::EventsNetState::Connect, Events::EventsNetState::Disconnect,
                       Events::EventsNetState::ConnectFailed}) {
      ZvLib::EventSystem::Register(
          state, ZvLib::OnEventFunc::Make(this, &kKey, [this](int32_t id, const std::any& p) {
            const auto* info = ZvLib::EventParam<ZvLib::ServInfo>(p);
            seen_.push_back({static_cast<Events::EventsNetState>(id), info ? *info : ZvLib::ServInfo{},
                             std::this_thread::get_id() == mainThread_});
            if (onEvent_) onEvent_(seen_.back());
          }));
    }
    host_->Step();  // Start: the worker begins
  }

  void TearDown() override {
    for (auto state : {Events::EventsNetState::Connect, Events::EventsNetState::Disconnect,
                       Events::EventsNetState::ConnectFailed}) {
      ZvLib::EventSystem::UnRegisterEvent(state, ZvLib::OnEventFunc::Make(this, &kKey, {}));
    }
    packets()->Release();
    host_.reset();
  }

  static ZvLib::PacketManager* packets() {
    return static_cast<ZvLib::PacketManager*>(ZvLib::PacketManager::Instance());
  }

  // Runs frames until the condition holds (bounded only against a hang).
  bool StepUntil(const std::function<bool()>& done) {
    return PollUntil(done, [this] { host_->host().Step(); });
  }
  void StepFor(int frames) {
    for (int i = 0; i < frames; ++i) {
      host_->host().Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  int Count(Events::EventsNetState state) const {
    int n = 0;
    for (const auto& s : seen_) n += s.state == state;
    return n;
  }

  static ZvLib::ServInfo Record(const LoopbackPeer& peer, ZvLib::ServerType type,
                                const char* host = LoopbackPeer::kPrimaryHost) {
    ZvLib::ServInfo info;
    info.strServer = host;
    info.nPort = peer.port();
    info.nType = type;
    return info;
  }
  // Connects and steps until the Connect event came.
  void Establish(const LoopbackPeer& peer, ZvLib::ServerType type) {
    const int before = Count(Events::EventsNetState::Connect);
    auto info = Record(peer, type);
    net_->Connect(&info);
    ASSERT_TRUE(StepUntil([&] { return Count(Events::EventsNetState::Connect) > before; }));
  }

  static constexpr char kKey = 0;
  std::unique_ptr<engine::testing::TestHost> host_;
  engine::SceneObject* root_ = nullptr;
  ZvLib::NetManager* net_ = nullptr;
  std::vector<Seen> seen_;
  std::function<void(const Seen&)> onEvent_;
  std::thread::id mainThread_ = std::this_thread::get_id();
};

}  // namespace fishtest
