// The network path after the socket: complete frames handed to the network manager the way the
// completion thread hands them over (frame check, receive queue), then dispatched on the main
// thread to the client's own receive handlers, in bursts of kBurst frames. Kinds: the shot
// notice and the catch answer (the small frames a full room sends most), the scene answer
// (30 fish) and the login answer (3 areas); a mix of shots and catches; and, as the reference,
// a frame whose handler does nothing, which is the queue and the dispatch alone.
// Reports frames per second (items_per_second) and heap allocations per frame, the handler
// object the dispatch makes for every frame included (allocs_per_msg).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "config/dict/DictManager.h"
#include "data/DataGame.h"
#include "data/DataUser.h"
#include "data/RoomUser.h"
#include "engine/core/Console.h"
#include "engine/io/Paths.h"
#include "engine/testing/TestHost.h"
#include "framework/Manager.h"
#include "handlers/PacketRegistration.h"
#include "net/NetManager.h"
#include "net/PacketManager.h"
#include "protocol/Messages.h"

namespace {

using FishStructs::MsgType;
using ZvLib::ServerType;

constexpr int kBurst = 1024;
constexpr std::uint32_t kUin = 70001;
constexpr std::uint32_t kOtherUin = 70002;

enum class Kind { Empty, Shot, Catch, Scene, Login, Mix };

class DispatchBench {
 public:
  DispatchBench() {
    engine::Console::SetEcho(false);
    engine::Paths::SetPackageDir(std::string(FISH_ASSETS_DIR) + "/..");
    host_ = std::make_unique<engine::testing::TestHost>();
    ZvLib::Manager::Instance()->MgrList()->Init(engine::SceneObject::Create("GlobalManagers"));
    packets_ = static_cast<ZvLib::PacketManager*>(ZvLib::PacketManager::Instance());
    net_ = static_cast<ZvLib::NetManager*>(ZvLib::NetManager::Instance());
    packets_->Release();
    ZvPacket::RegisterAllPackets(*packets_);
    // The reference: an id no handler table uses, answered by the handler base that does nothing.
    packets_->AddUnPacket<ZvLib::RecvMsgBase>(MsgType::HITFISHMISSRESPONE);
    host_->Step();  // starts the managers: the network worker runs from here
    ZvData::DataGame::Instance()->Clear();
    // Two seated players, so the shot notice and the catch answer find whom they are about.
    for (std::uint32_t uin : {kUin, kOtherUin}) {
      auto user = std::make_shared<ZvData::RoomUser>();
      user->uin(uin);
      user->coin(1'000'000'000);
      ZvData::DataGame::Instance()->room()->addUser(user);
    }
  }
  ~DispatchBench() {
    ZvData::DataGame::Instance()->Clear();
    packets_->Release();
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    ZvDict::DictManager::Instance()->Clear();
  }

  static std::vector<std::uint8_t> Frame(Kind kind, std::uint32_t n) {
    switch (kind) {
      case Kind::Empty: {
        FishStructs::HitFishMissRespone m;
        return m.packData();
      }
      case Kind::Shot: {
        FishStructs::ShootRespone m;
        m.uin = n % 2 ? kUin : kOtherUin;
        m.order = n;
        m.x = 5000;
        m.y = 7000;
        return m.packData();
      }
      case Kind::Catch: {
        FishStructs::HitFishRespone m;
        m.uin = n % 2 ? kUin : kOtherUin;
        m.score = 20;
        m.gunid = 1;
        FishStructs::FishHitData hit;
        hit.fishid = 1000 + n;
        hit.score = 20;
        m.fishdata.push_back(hit);
        return m.packData();
      }
      case Kind::Scene: {
        FishStructs::SceneRespone m;
        m.sceneid = 1;
        m.usetime = 1000;
        for (std::uint32_t i = 0; i < 30; ++i) {
          FishStructs::FishData fish;
          fish.fishid = 100 + i;
          m.fishdata.push_back(fish);
        }
        return m.packData();
      }
      case Kind::Login: {
        FishStructs::LoginRespone m;
        m.account = "player0001";
        m.uin = kUin;
        m.nick = "Player One";
        m.coin = 123456;
        for (std::uint32_t i = 0; i < 3; ++i) {
          FishStructs::AreaInfo area;
          area.game_id = 1;
          area.game_name = "fish";
          area.area_id = 10 + i;
          area.area_name = "area";
          area.area_note = "note";
          m.area_list.push_back(area);
        }
        return m.packData();
      }
      case Kind::Mix:
        break;
    }
    return {};
  }

  // kBurst frames of the kind; the mix is four shots to one catch.
  static std::vector<std::vector<std::uint8_t>> Burst(Kind kind) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (std::uint32_t n = 0; n < kBurst; ++n) {
      const Kind k = kind != Kind::Mix ? kind : (n % 5 == 4 ? Kind::Catch : Kind::Shot);
      frames.push_back(Frame(k, n));
    }
    return frames;
  }

  // The completion thread's hand-over: a pooled buffer filled with the frame, then the check
  // and the receive queue.
  void Push(const std::vector<std::uint8_t>& frame) {
    std::unique_ptr<ZvLib::RecvPacket> packet = net_->GetPacket();
    const int len = static_cast<int>(frame.size());
    packet->UseLength(len);
    std::memcpy(packet->data().data(), frame.data(), frame.size());
    packet->nLen = len;
    packet->nMsgId = frame[4] << 24 | frame[5] << 16 | frame[6] << 8 | frame[7];
    packet->nOffset = len;
    net_->RecvData(std::move(packet), ServerType::GAME_SERVER);
  }

  // The main thread's per-frame dispatch.
  int DispatchAll() {
    int n = 0;
    while (net_->DispatchPack()) ++n;
    return n;
  }

  // What a scene change would drop: the dead fish a burst of catches left.
  void ResetScene() { ZvData::DataGame::Instance()->scene()->Clear(); }

  std::unique_ptr<engine::testing::TestHost> host_;
  ZvLib::PacketManager* packets_ = nullptr;
  ZvLib::NetManager* net_ = nullptr;
};

void BM_Dispatch(benchmark::State& state, Kind kind) {
  DispatchBench bench;
  const auto frames = DispatchBench::Burst(kind);
  // One burst outside the count: the pool fills, tables and lists reach their size.
  for (const auto& f : frames) bench.Push(f);
  bench.DispatchAll();
  std::int64_t allocs = 0, messages = 0;
  for (auto _ : state) {
    const fishbench::AllocMeter meter;
    for (const auto& f : frames) bench.Push(f);
    messages += bench.DispatchAll();
    allocs += meter.Count();
    if (kind == Kind::Catch || kind == Kind::Mix) {
      state.PauseTiming();
      bench.ResetScene();
      state.ResumeTiming();
    }
  }
  if (messages != static_cast<std::int64_t>(state.iterations()) * kBurst) {
    state.SkipWithError("frames were lost on the way to their handlers");
    return;
  }
  state.SetItemsProcessed(messages);
  state.counters["allocs_per_msg"] = static_cast<double>(allocs) / static_cast<double>(messages);
  state.counters["frame_bytes"] = static_cast<double>(frames[0].size());
}

BENCHMARK_CAPTURE(BM_Dispatch, empty_handler, Kind::Empty)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Dispatch, shot_notice, Kind::Shot)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Dispatch, catch_answer, Kind::Catch)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Dispatch, shots_and_catches, Kind::Mix)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Dispatch, scene_answer, Kind::Scene)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Dispatch, login_answer, Kind::Login)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
