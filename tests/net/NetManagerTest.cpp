// The network manager against real sockets on loopback: events, dispatch, keep-alive, faults
// and shutdown.
#include <gtest/gtest.h>

#include <stdexcept>

#include "NetFixture.h"
#include "engine/core/Console.h"
#include "protocol/MsgType.h"

namespace {

using fishtest::LoopbackPeer;
using fishtest::PollUntil;
using ZvLib::NetState;
using ZvLib::ServerType;
using EV = Events::EventsNetState;

struct Dispatched {
  FishStructs::MsgType id;
  std::vector<std::uint8_t> bytes;
};
std::vector<Dispatched> g_dispatched;

class RecordingHandler : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override {
    g_dispatched.push_back({msgid, {msgdata.begin(), msgdata.end()}});
    return true;
  }
};

class ThrowingHandler : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override { throw std::runtime_error("bad body"); }
};

std::vector<std::uint8_t> Body(std::size_t n, std::uint8_t fill) {
  return std::vector<std::uint8_t>(n, fill);
}

class NetManagerTest : public fishtest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    g_dispatched.clear();
    using FishStructs::MsgType;
    packets()->AddUnPacket<RecordingHandler>(MsgType::HITFISHRESPONE);
    packets()->AddUnPacket<ThrowingHandler>(MsgType::GETPLAYERPICRESPONE);
    packets()->AddUnPacket<RecordingHandler>(MsgType::ROOMLISTRESPONE);
    packets()->AddUnPacket<RecordingHandler>(MsgType::UPD_NOTICE_RESPONE);
    packets()->AddUnPacket<RecordingHandler>(MsgType::LOGIN_RESPONE);
  }
  std::vector<int> DispatchedIds() const {
    std::vector<int> ids;
    for (const auto& d : g_dispatched) ids.push_back(static_cast<int>(d.id));
    return ids;
  }
};

TEST_F(NetManagerTest, ConnectSendAndDispatchInOrder) {
  // Asking about a type never connected leaves an idle entry.
  EXPECT_FALSE(net_->IsConn(ServerType::GAME_SERVER));
  EXPECT_EQ(net_->ClientCount(), 1u);
  EXPECT_EQ(net_->GetClient(ServerType::GAME_SERVER)->status(), NetState::NOTCONNT);
  LoopbackPeer peer(fishtest::kCheckCode);
  // Refused before the connection is established.
  auto early = std::make_unique<FishStructs::MsgHead>();
  early->protocol_id = 10021;
  EXPECT_FALSE(net_->SendMessage(std::move(early), ServerType::GAME_SERVER));
  Establish(peer, ServerType::GAME_SERVER);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_TRUE(seen_[0].onMainThread);
  EXPECT_EQ(seen_[0].info.nPort, peer.port());
  EXPECT_TRUE(net_->IsConn(ServerType::GAME_SERVER));

  for (std::uint32_t id : {10021u, 10376u, 10097u}) {
    auto m = std::make_unique<FishStructs::MsgHead>();
    m->protocol_id = id;
    EXPECT_TRUE(net_->SendMessage(std::move(m), ServerType::GAME_SERVER));
  }
  ASSERT_TRUE(peer.WaitForFrames(3));
  std::vector<std::uint32_t> ids;
  for (const auto& f : peer.Frames()) {
    ids.push_back(f.id);
    EXPECT_TRUE(f.checkOk);
    EXPECT_EQ(f.len, 16u);
  }
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{10021, 10376, 10097}));

  // Three frames in one write: all dispatched in one frame, in order; the second's handler
  // throws, which costs only that message.
  engine::Console::Capture log;
  const auto hit = peer.MakeFrame(110005, Body(84, 1));  // 100 bytes
  peer.SendFrames(0, {hit, peer.MakeFrame(110021), peer.MakeFrame(110001, Body(400, 2))});
  ASSERT_TRUE(PollUntil([&] { return net_->RecvCount() == 3; }));
  host_->Step();
  ASSERT_EQ(DispatchedIds(), (std::vector<int>{110005, 110001}));
  EXPECT_EQ(g_dispatched[0].bytes, hit);
  EXPECT_EQ(g_dispatched[1].bytes.size(), 416u);
  EXPECT_TRUE(log.Contains(engine::LogKind::Error,
                           "NetManger DispatchPack Exception std::runtime_error: bad body:bad body"));
  EXPECT_GE(net_->PoolCount(), 2u);  // buffers come back to the pool
}

// A frame loop waiting for the network lets the answer end its wait: while a connection is
// being made, while fewer messages have arrived than were sent, and in the frame that took the
// last of them (an answer may come as two messages). Messages that come unasked leave the
// frames at the cap, and a frame that arrives or a connection that completes signals the
// host's frame wake.
TEST_F(NetManagerTest, FramesWaitingForAnAnswerEndTheirWaitWhenItComes) {
  engine::Host& host = host_->host();
  const auto& wake = host.frameWake();
  LoopbackPeer peer(fishtest::kCheckCode);
  auto info = Record(peer, ServerType::GAME_SERVER);
  net_->Connect(&info);
  EXPECT_TRUE(host.nextFrameOnWake());
  ASSERT_TRUE(PollUntil([&] { return wake->Take(); }));  // the connection completed
  ASSERT_TRUE(StepUntil([&] { return net_->IsConn(ServerType::GAME_SERVER); }));
  host_->Step();
  EXPECT_FALSE(host.nextFrameOnWake());  // connected, nothing asked

  for (std::uint32_t id : {10021u, 10376u}) {
    auto request = std::make_unique<FishStructs::MsgHead>();
    request->protocol_id = id;
    ASSERT_TRUE(net_->SendMessage(std::move(request), ServerType::GAME_SERVER));
    EXPECT_TRUE(host.nextFrameOnWake());  // the frame that sent it
  }
  ASSERT_TRUE(peer.WaitForFrames(2));
  host_->Step();
  EXPECT_TRUE(host.nextFrameOnWake());  // still no answer
  for (std::uint8_t n = 1; n <= 2; ++n) {
    peer.Send(0, peer.MakeFrame(110005, Body(20, n)));
    ASSERT_TRUE(PollUntil([&] { return wake->Take(); }));
    ASSERT_TRUE(StepUntil([&] { return g_dispatched.size() == n; }));
    EXPECT_TRUE(host.nextFrameOnWake()) << n;  // one still to come, then the frame that took it
  }
  host_->Step();
  EXPECT_FALSE(host.nextFrameOnWake());

  peer.Send(0, peer.MakeFrame(110005, Body(20, 3)));
  ASSERT_TRUE(StepUntil([&] { return g_dispatched.size() == 3; }));
  EXPECT_FALSE(host.nextFrameOnWake());  // unasked
}

TEST_F(NetManagerTest, SplitFramesAndBadChecks) {
  LoopbackPeer peer(fishtest::kCheckCode);
  Establish(peer, ServerType::GAME_SERVER);
  engine::Console::Capture log;
  peer.SendBytewise(0, peer.MakeFrame(110005, Body(20, 3)));
  peer.Send(0, peer.MakeBadCheckFrame(110001, Body(10, 4)));
  peer.SendFrames(0, {peer.MakeBadCheckFrame(110005), peer.MakeFrame(110001, Body(300, 5))});
  ASSERT_TRUE(StepUntil([&] { return g_dispatched.size() == 2; }));
  ASSERT_EQ(DispatchedIds(), (std::vector<int>{110005, 110001}));
  EXPECT_EQ(g_dispatched[0].bytes, peer.MakeFrame(110005, Body(20, 3)));
  // A failed check drops the frame without a word and keeps the connection.
  EXPECT_TRUE(net_->IsConn(ServerType::GAME_SERVER));
  EXPECT_EQ(Count(EV::Disconnect), 0);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.kind, engine::LogKind::Info) << line.text;
}

TEST_F(NetManagerTest, BadLengthEndsTheConnection) {
  for (std::uint32_t len : {15u, (1u << 20) + 1}) {
    SCOPED_TRACE(len);
    LoopbackPeer peer(fishtest::kCheckCode);
    Establish(peer, ServerType::GAME_SERVER);
    auto lost = net_->GetClient(ServerType::GAME_SERVER);
    const int before = Count(EV::Disconnect);
    // The Disconnect handlers still find the lost connection in the table.
    std::shared_ptr<ZvLib::NetClient> seenInHandler;
    onEvent_ = [&](const Seen& s) {
      if (s.state == EV::Disconnect) seenInHandler = net_->GetClient(ServerType::GAME_SERVER);
    };
    peer.Send(0, LoopbackPeer::MakeRawLength(len));
    ASSERT_TRUE(StepUntil([&] { return Count(EV::Disconnect) > before; }));
    onEvent_ = nullptr;
    EXPECT_TRUE(seen_.back().onMainThread);
    EXPECT_EQ(seenInHandler, lost);
    EXPECT_EQ(lost->status(), NetState::NOTCONNT);
    auto fresh = net_->GetClient(ServerType::GAME_SERVER);
    EXPECT_NE(fresh, lost);
    EXPECT_EQ(fresh->status(), NetState::NOTCONNT);
    EXPECT_TRUE(g_dispatched.empty());
  }
}

TEST_F(NetManagerTest, KeepAliveAnsweredOnTheConnectionThatAsked) {
  LoopbackPeer game(fishtest::kCheckCode);
  LoopbackPeer update(fishtest::kCheckCode);
  Establish(game, ServerType::GAME_SERVER);
  Establish(update, ServerType::UPDATE_SERVER);

  update.Send(0, update.MakeBadCheckFrame(3));  // not answered
  update.Send(0, update.MakeFrame(3));
  ASSERT_TRUE(update.WaitForFrames(1));
  StepFor(30);
  auto answers = update.Frames();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].id, 3u);
  EXPECT_EQ(answers[0].len, 16u);
  EXPECT_TRUE(answers[0].checkOk);
  EXPECT_TRUE(game.Frames().empty());
  EXPECT_TRUE(g_dispatched.empty());  // a probe is never dispatched

  game.Send(0, game.MakeFrame(3));
  ASSERT_TRUE(game.WaitForFrames(1));
  EXPECT_EQ(game.Frames()[0].id, 3u);
}

TEST_F(NetManagerTest, KeepAliveFloodLeavesOneAnswerWaiting) {
  LoopbackPeer peer(fishtest::kCheckCode);
  Establish(peer, ServerType::GAME_SERVER);
  auto client = net_->GetClient(ServerType::GAME_SERVER);
  auto answer = [] {
    auto m = std::make_unique<FishStructs::MsgHead>();
    m->protocol_id = 3;
    return m;
  };
  // Whatever the worker does meanwhile, a second answer is refused while one waits.
  client->ClearSend();
  ASSERT_TRUE(client->PushHeartAnswer(answer()));
  EXPECT_LE(client->SendCount(), 1u);
  EXPECT_TRUE(!client->PushHeartAnswer(answer()) || client->SendCount() <= 1u);

  std::vector<std::vector<std::uint8_t>> probes(500, peer.MakeFrame(3));
  peer.SendFrames(0, probes);
  ASSERT_TRUE(peer.WaitForFrames(1));
  for (int i = 0; i < 200; ++i) {
    EXPECT_LE(client->SendCount(), 1u);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_TRUE(client->IsConn());
}

TEST_F(NetManagerTest, UpdateServerReachesOnlyItsOwnHandlers) {
  LoopbackPeer update(fishtest::kCheckCode);
  Establish(update, ServerType::UPDATE_SERVER);
  update.SendFrames(0, {update.MakeFrame(110000, Body(40, 1)), update.MakeFrame(110105, Body(8, 2))});
  ASSERT_TRUE(StepUntil([&] { return !g_dispatched.empty(); }));
  StepFor(5);
  EXPECT_EQ(DispatchedIds(), (std::vector<int>{110105}));
}

TEST_F(NetManagerTest, DisconnectConnectFailedAndReconnect) {
  int deadPort;
  {
    LoopbackPeer gone(fishtest::kCheckCode);
    deadPort = gone.port();
  }
  ZvLib::ServInfo dead;
  dead.strServer = LoopbackPeer::kPrimaryHost;
  dead.nPort = deadPort;
  net_->Connect(&dead);
  ASSERT_TRUE(StepUntil([&] { return Count(EV::ConnectFailed) == 1; }));
  EXPECT_TRUE(seen_.back().onMainThread);
  EXPECT_EQ(seen_.back().info.nPort, deadPort);
  // A failed connection stays in the table and connects again in place.
  auto failed = net_->GetClient(ServerType::GAME_SERVER);
  EXPECT_EQ(failed->status(), NetState::NOTCONNT);

  LoopbackPeer peer(fishtest::kCheckCode);
  Establish(peer, ServerType::GAME_SERVER);
  EXPECT_EQ(net_->GetClient(ServerType::GAME_SERVER), failed);

  // The server ends the stream: Disconnect, and the lost connection leaves the table; a new
  // connect (a frame later, as the connection policy does it) makes a new one.
  peer.Fin(0);
  ASSERT_TRUE(StepUntil([&] { return Count(EV::Disconnect) == 1; }));
  EXPECT_NE(net_->GetClient(ServerType::GAME_SERVER), failed);
  Establish(peer, ServerType::GAME_SERVER);
  EXPECT_EQ(Count(EV::Connect), 2);
  ASSERT_TRUE(peer.WaitForConnections(2));
  EXPECT_TRUE(net_->IsConn(ServerType::GAME_SERVER));
  for (const auto& s : seen_) EXPECT_TRUE(s.onMainThread);

  // A reset is a disconnect too.
  peer.Rst(1);
  ASSERT_TRUE(StepUntil([&] { return Count(EV::Disconnect) == 2; }));
  EXPECT_FALSE(net_->IsConn(ServerType::GAME_SERVER));
}

TEST_F(NetManagerTest, ReleaseClosesEverythingAndJoinsTheThreads) {
  LoopbackPeer game(fishtest::kCheckCode);
  LoopbackPeer update(fishtest::kCheckCode);
  Establish(game, ServerType::GAME_SERVER);
  Establish(update, ServerType::UPDATE_SERVER);
  auto a = net_->GetClient(ServerType::GAME_SERVER);
  auto b = net_->GetClient(ServerType::UPDATE_SERVER);
  auto* threads = static_cast<ZvLib::ThreadManager*>(ZvLib::ThreadManager::Instance());
  const std::size_t workersBefore = threads->ThreadCount();
  ASSERT_TRUE(net_->WorkerRunning());

  net_->Release();
  EXPECT_EQ(net_->ClientCount(), 0u);
  EXPECT_EQ(a->status(), NetState::CLOSED);
  EXPECT_EQ(b->status(), NetState::CLOSED);
  EXPECT_FALSE(net_->WorkerRunning());
  EXPECT_FALSE(net_->IoRunning());
  EXPECT_EQ(threads->ThreadCount(), workersBefore - 1);
  EXPECT_TRUE(game.WaitForClientClosed(0));
  EXPECT_TRUE(update.WaitForClientClosed(0));
  host_->Step();  // the manager's object is destroyed
  EXPECT_FALSE(ZvLib::NetManager::IsCreatedInstance());
}

// A message with a body of `size` bytes (a multiple of 8), packed quickly under the sanitizers.
class LargeMessage : public FishStructs::MsgHead {
 public:
  explicit LargeMessage(std::size_t size) : size_(size) { protocol_id = 10021; }
  void packData(FishStructs::ByteArray& writer) override {
    packHeader(writer);
    for (std::size_t i = 0; i < size_ / 8; ++i) writer.write(static_cast<std::uint64_t>(i));
    packTail(writer);
  }

 private:
  std::size_t size_;
};

TEST_F(NetManagerTest, FramesQueuedRightBeforeReleaseAreAllWritten) {
  LoopbackPeer peer(fishtest::kCheckCode);
  Establish(peer, ServerType::GAME_SERVER);
  constexpr std::size_t kFrames = 10;
  constexpr std::size_t kBody = 120 * 1024;
  for (std::size_t i = 0; i < kFrames; ++i)
    ASSERT_TRUE(net_->SendMessage(std::make_unique<LargeMessage>(kBody), ServerType::GAME_SERVER));
  // The client's own limit is for a quitting player; a busy machine under the sanitizers may
  // need longer to write 1.2 MB, and this checks that everything queued is written.
  net_->SetReleaseFlushTime(fishtest::kHangLimit);
  net_->Release();
  peer.WaitForFrames(kFrames);
  ASSERT_EQ(peer.Frames().size(), kFrames);
  for (const auto& f : peer.Frames()) {
    EXPECT_TRUE(f.checkOk);
    EXPECT_EQ(f.len, kBody + 16);
  }
  EXPECT_TRUE(peer.WaitForClientClosed(0));
}

TEST_F(NetManagerTest, DestroyingTheManagerStopsItsThreads) {
  LoopbackPeer peer(fishtest::kCheckCode);
  Establish(peer, ServerType::GAME_SERVER);
  auto* threads = static_cast<ZvLib::ThreadManager*>(ZvLib::ThreadManager::Instance());
  const std::size_t workersBefore = threads->ThreadCount();
  engine::Destroy(net_->gameObject());
  host_->Step();
  EXPECT_FALSE(ZvLib::NetManager::IsCreatedInstance());
  EXPECT_EQ(threads->ThreadCount(), workersBefore - 1);
  EXPECT_TRUE(peer.WaitForClientClosed(0));
}

}  // namespace
