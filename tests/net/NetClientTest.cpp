// One connection against the loopback peer, with the test playing the network manager: it
// takes the frames, turns CONNECTSUCC into ESTABLISHED and starts the reads.
#include "net/NetClient.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <asio.hpp>

#include <mutex>

#include "NetTestUtil.h"
#include "engine/core/Console.h"
#include "net/NetIo.h"
#include "support/LoopbackPeer.h"

namespace ZvLib {
namespace {

using fishtest::LoopbackPeer;
using fishtest::PollUntil;

class FakeHost : public INetClientHost {
 public:
  std::unique_ptr<RecvPacket> GetPacket() override { return std::make_unique<RecvPacket>(); }
  void RecvFrame(std::unique_ptr<RecvPacket> frame, ServerType type, NetClient&) override {
    std::lock_guard lock(mutex_);
    frames_.emplace_back(frame->frame().begin(), frame->frame().end());
    types_.push_back(type);
  }
  bool IsQuitting() const override { return false; }

  std::vector<std::vector<std::uint8_t>> frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
  }
  std::size_t count() const {
    std::lock_guard lock(mutex_);
    return frames_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::vector<std::uint8_t>> frames_;
  std::vector<ServerType> types_;
};

ServInfo Record(const std::string& host, int port, ServerType type = ServerType::GAME_SERVER) {
  ServInfo info;
  info.strServer = host;
  info.nPort = port;
  info.nType = type;
  return info;
}

// The client's own socket to the peer listening on `port` (found among the open descriptors), or -1.
int ClientSocketTo(std::uint16_t port) {
  for (int fd = 0; fd < 4096; ++fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0 && addr.sin_family == AF_INET &&
        ntohs(addr.sin_port) == port)
      return fd;
  }
  return -1;
}

class NetClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    io_ = std::make_shared<NetIo>();
    io_->Start();
    client_ = std::make_shared<NetClient>(io_, &host_);
  }
  void TearDown() override {
    client_.reset();
    io_->Stop();
  }

  // What the manager's state check and receive pass do with a connection.
  void Pump() {
    NetState s;
    if (client_->TakeStatusChange(s)) {
      seen_.push_back(s);
      if (s == NetState::CONNECTSUCC) client_->setStatus(NetState::ESTABLISHED);
    }
    client_->RecvData();
  }
  bool Saw(NetState s) const { return std::find(seen_.begin(), seen_.end(), s) != seen_.end(); }
  bool PumpUntil(const std::function<bool()>& done) {
    return PollUntil(done, [this] { Pump(); });
  }
  void Establish(const LoopbackPeer& peer, const char* host = LoopbackPeer::kPrimaryHost) {
    auto info = Record(host, peer.port());
    client_->Connect(&info);
    ASSERT_TRUE(PumpUntil([&] { return client_->IsConn(); }));
  }

  FakeHost host_;
  std::shared_ptr<NetIo> io_;
  std::shared_ptr<NetClient> client_;
  std::vector<NetState> seen_;
};

TEST_F(NetClientTest, ConnectsWritesAndReadsFrames) {
  LoopbackPeer peer(fishtest::kCheckCode);
  engine::Console::Capture log;
  Establish(peer);
  EXPECT_TRUE(log.Contains("start connetting 127.0.0.1:" + std::to_string(peer.port()) + "..."));
  EXPECT_TRUE(log.Contains("connect server 127.0.0.1:" + std::to_string(peer.port()) + " SUCC"));

  ASSERT_TRUE(client_->TryBeginSend());
  EXPECT_FALSE(client_->CanWrite());  // one write at a time
  ASSERT_TRUE(client_->SendData(peer.MakeFrame(10021, std::vector<std::uint8_t>{1, 2, 3})));
  ASSERT_TRUE(peer.WaitForFrames(1));
  EXPECT_EQ(peer.Frames()[0].id, 10021u);
  EXPECT_TRUE(PumpUntil([&] { return client_->CanWrite(); }));

  const std::vector<std::uint8_t> body(300, 7);
  peer.Send(0, peer.MakeFrame(110021, body));
  ASSERT_TRUE(PumpUntil([&] { return host_.count() == 1; }));
  EXPECT_EQ(host_.frames()[0], peer.MakeFrame(110021, body));
}

TEST_F(NetClientTest, SplitAndCoalescedFramesAssembleTheSame) {
  LoopbackPeer peer(fishtest::kCheckCode);
  Establish(peer);
  const auto a = peer.MakeFrame(110005, std::vector<std::uint8_t>(84, 1));
  const auto b = peer.MakeFrame(3);
  const auto c = peer.MakeFrame(110097, std::vector<std::uint8_t>(2000, 9));
  peer.SendBytewise(0, a);
  peer.SendFrames(0, {b, c, a});
  ASSERT_TRUE(PumpUntil([&] { return host_.count() == 4; }));
  EXPECT_EQ(host_.frames(), (std::vector<std::vector<std::uint8_t>>{a, b, c, a}));
  EXPECT_EQ(client_->status(), NetState::ESTABLISHED);
}

TEST_F(NetClientTest, StreamFaultsMarkTheConnectionLost) {
  struct Case {
    const char* name;
    std::function<void(LoopbackPeer&)> act;
    std::size_t framesBefore;
  };
  const std::vector<Case> cases = {
      {"length 15", [](LoopbackPeer& p) { p.Send(0, LoopbackPeer::MakeRawLength(15)); }, 0},
      {"length above the bound",
       [](LoopbackPeer& p) { p.Send(0, LoopbackPeer::MakeRawLength((1u << 20) + 1)); }, 0},
      {"length 0x80000000", [](LoopbackPeer& p) { p.Send(0, LoopbackPeer::MakeRawLength(0x80000000u)); }, 0},
      {"end after 6 bytes",
       [](LoopbackPeer& p) {
         auto f = p.MakeFrame(110005, std::vector<std::uint8_t>(10, 0));
         f.resize(6);
         p.Send(0, f);
         p.Fin(0);
       },
       0},
      {"end between frames",
       [](LoopbackPeer& p) {
         p.Send(0, p.MakeFrame(110005));
         p.Fin(0);
       },
       1},
      {"reset", [](LoopbackPeer& p) { p.Rst(0); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackPeer peer(fishtest::kCheckCode);
    client_ = std::make_shared<NetClient>(io_, &host_);
    seen_.clear();
    const std::size_t before = host_.count();
    engine::Console::Capture log;
    Establish(peer);
    c.act(peer);
    ASSERT_TRUE(PumpUntil([&] { return Saw(NetState::DISCONNECT); }));
    EXPECT_EQ(host_.count() - before, c.framesBefore);
    EXPECT_TRUE(log.Contains("server:127.0.0.1:" + std::to_string(peer.port()) + "  Disconnect"));
    EXPECT_FALSE(client_->CanRead());
  }
}

TEST_F(NetClientTest, AFailedWriteEndsTheReadWaitingBesideIt) {
  LoopbackPeer peer(fishtest::kCheckCode);
  Establish(peer);  // a read now waits for the next frame
  // The client's sending half is shut under it: its next write fails while that read still
  // waits, and bytes can still come in.
  const int fd = ClientSocketTo(peer.port());
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::shutdown(fd, SHUT_WR), 0);
  ASSERT_TRUE(peer.WaitForClientClosed(0));
  engine::Console::Capture log;
  ASSERT_TRUE(client_->TryBeginSend());
  ASSERT_TRUE(client_->SendData(peer.MakeFrame(10021)));
  ASSERT_TRUE(PumpUntil([&] { return Saw(NetState::DISCONNECT); }));

  // What the peer sends after the loss reaches neither the lost read's buffer nor the host.
  peer.Send(0, peer.MakeFrame(110001));
  for (int i = 0; i < 50; ++i) Pump(), std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(host_.count(), 0u);
  int losses = 0;
  for (const auto& line : log.Lines()) losses += line.text.find("  Disconnect") != std::string::npos;
  EXPECT_EQ(losses, 1);
}

TEST_F(NetClientTest, ConnectFailureAndRepeatedConnects) {
  int deadPort = 0;
  {
    LoopbackPeer gone(fishtest::kCheckCode);
    deadPort = gone.port();
  }
  engine::Console::Capture log;
  auto dead = Record(LoopbackPeer::kPrimaryHost, deadPort);
  client_->Connect(&dead);
  ASSERT_TRUE(PumpUntil([&] { return Saw(NetState::CONNECTFAILED); }));
  EXPECT_TRUE(log.Contains(engine::LogKind::Error,
                           "connect server 127.0.0.1:" + std::to_string(deadPort) + " Failed: "));

  // A failed connection connects again in place; a Connect to the record it is established
  // with does nothing.
  LoopbackPeer peer(fishtest::kCheckCode);
  auto live = Record(LoopbackPeer::kPrimaryHost, peer.port());
  client_->Connect(&live);
  ASSERT_TRUE(PumpUntil([&] { return client_->IsConn(); }));
  client_->Connect(&live);
  EXPECT_EQ(client_->status(), NetState::ESTABLISHED);
  EXPECT_TRUE(peer.WaitForConnections(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(peer.ConnectionCount(), 1);
}

TEST_F(NetClientTest, ReplacedSessionIsRetiredAndItsCompletionsIgnored) {
  LoopbackPeer first(fishtest::kCheckCode);
  LoopbackPeer second(fishtest::kCheckCode, {.alternate = true, .primary = false});
  Establish(first);
  seen_.clear();
  // Connecting elsewhere while established: the old socket is closed and its pending read ends
  // with an error that must not touch the new attempt.
  Establish(second, LoopbackPeer::kAlternateHost);
  EXPECT_TRUE(first.WaitForClientClosed(0));
  for (int i = 0; i < 20; ++i) Pump(), std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(Saw(NetState::DISCONNECT));
  EXPECT_FALSE(Saw(NetState::CONNECTFAILED));
  EXPECT_EQ(client_->status(), NetState::ESTABLISHED);
  EXPECT_EQ(second.LocalAddress(0), "127.0.0.2");
  second.Send(0, second.MakeFrame(110001));
  EXPECT_TRUE(PumpUntil([&] { return host_.count() == 1; }));
}

TEST_F(NetClientTest, CloseAndTimeout) {
  // Close on a connection that never connected only sets CLOSED.
  client_->Close();
  EXPECT_EQ(client_->status(), NetState::CLOSED);
  EXPECT_FALSE(client_->IsConn());

  // A listener whose accept queue is full never completes the handshake: the connect times out.
  asio::io_context io;
  asio::ip::tcp::acceptor full(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  full.listen(0);
  const auto endpoint = full.local_endpoint();
  std::vector<std::unique_ptr<asio::ip::tcp::socket>> fillers;
  for (int i = 0; i < 8; ++i) {
    auto s = std::make_unique<asio::ip::tcp::socket>(io);
    s->open(asio::ip::tcp::v4());
    // A plain non-blocking connect: it starts the handshake and returns at once.
    ::fcntl(s->native_handle(), F_SETFL, O_NONBLOCK);
    ::connect(s->native_handle(), endpoint.data(), static_cast<socklen_t>(endpoint.size()));
    fillers.push_back(std::move(s));
  }
  engine::Console::Capture log;
  client_->setConnectTimeout(std::chrono::milliseconds(200));
  auto info = Record(LoopbackPeer::kPrimaryHost, endpoint.port());
  client_->Connect(&info);
  client_->Connect(&info);  // while connecting: nothing more happens
  ASSERT_TRUE(PumpUntil([&] { return Saw(NetState::CONNECTFAILED); }));
  EXPECT_TRUE(log.Contains(engine::LogKind::Error, "Failed: Connection timed out"));
  int attempts = 0;
  for (const auto& line : log.Lines())
    attempts += line.text.find(">connetting 127.0.0.1:") != std::string::npos;
  EXPECT_EQ(attempts, 1);
}

}  // namespace
}  // namespace ZvLib
