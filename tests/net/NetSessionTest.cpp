// A session's writes and closes posted from another thread while the completion thread stops:
// the closed state is shared between those threads (run under ThreadSanitizer by the tsan
// preset).
#include "net/NetSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "net/NetClient.h"
#include "net/NetIo.h"
#include "net/RecvPacket.h"

namespace {

class IdleHost : public ZvLib::INetClientHost {
 public:
  std::unique_ptr<ZvLib::RecvPacket> GetPacket() override { return std::make_unique<ZvLib::RecvPacket>(); }
  void RecvFrame(std::unique_ptr<ZvLib::RecvPacket>, ZvLib::ServerType, ZvLib::NetClient&) override {}
  bool IsQuitting() const override { return true; }
};

TEST(NetSession, PostsFromAnotherThreadWhileTheCompletionThreadStops) {
  for (int round = 0; round < 20; ++round) {
    IdleHost host;
    auto io = std::make_shared<ZvLib::NetIo>();
    io->Start();
    auto client = std::make_shared<ZvLib::NetClient>(io, &host);
    auto session = std::make_shared<ZvLib::NetSession>(io, client, &host, ZvLib::ServInfo{});
    io->Track(session);
    std::atomic<bool> go{true};
    std::thread poster([&] {
      while (go.load()) {
        session->StartWrite({1, 2, 3});
        session->Close();
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    io->Stop();
    go = false;
    poster.join();
    session->CloseNow();
  }
}

}  // namespace
