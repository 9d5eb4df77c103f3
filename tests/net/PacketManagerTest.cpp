// The dispatch table, the packet receivers, and the request base's refusals.
#include "net/PacketManager.h"

#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "engine/testing/TestHost.h"
#include "framework/Manager.h"
#include "net/NetManager.h"
#include "net/ReqMsgBase.h"

namespace {

using FishStructs::MsgType;
using ZvLib::PacketManager;

// Handlers are built by the manager itself, so a test holds no instance to ask. These globals
// record how many were built and in what order handlers and receivers ran.
int g_made = 0;
std::vector<std::string> g_calls;

class CountingHandler : public ZvLib::RecvMsgBase {
 public:
  CountingHandler() { ++g_made; }
  bool OnRecv() override {
    g_calls.push_back("handler " + std::to_string(static_cast<int>(msgid)) + " " +
                      std::to_string(msgdata.size()));
    return true;
  }
};

class Recver : public ZvLib::IPacketRecver {
 public:
  Recver(std::string name, bool removeSelf = false) : name_(std::move(name)), removeSelf_(removeSelf) {}
  bool OnRecvPacket(int id, std::span<const std::uint8_t>) override {
    g_calls.push_back(name_ + " " + std::to_string(id));
    // Removes the receiver while the manager is still dispatching to its list, the case
    // ReceiverRemovingItselfSkipsNoOther relies on.
    if (removeSelf_) PacketManager::Instance()->RemovePacketRecver(this);
    return true;
  }

 private:
  std::string name_;
  bool removeSelf_;
};

class PacketManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager is one shared instance, so whatever an earlier test registered must go before
    // this one counts calls.
    pm()->Release();
    g_made = 0;
    g_calls.clear();
  }
  void TearDown() override { pm()->Release(); }
  static PacketManager* pm() { return static_cast<PacketManager*>(PacketManager::Instance()); }
  const std::vector<std::uint8_t> bytes_ = std::vector<std::uint8_t>(20, 0);
};

TEST_F(PacketManagerTest, EachMessageGetsANewHandlerThenTheReceivers) {
  pm()->AddUnPacket<CountingHandler>(MsgType::HITFISHRESPONE);
  Recver a("a");
  pm()->AddPacketRecver(&a);
  EXPECT_TRUE(pm()->OnRecvPacket(110005, bytes_));
  EXPECT_TRUE(pm()->OnRecvPacket(110005, bytes_));
  // Two packets with the same id build two handlers, so no state carries over from one message to
  // the next.
  EXPECT_EQ(g_made, 2);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"handler 110005 20", "a 110005", "handler 110005 20", "a 110005"}));
}

TEST_F(PacketManagerTest, IdsWithoutHandler) {
  Recver a("a");
  pm()->AddPacketRecver(&a);
  engine::Console::Capture log;
  // Outside the enumeration (and ECHO itself): silent, no handler, the receivers still see it.
  EXPECT_FALSE(pm()->OnRecvPacket(5, bytes_));
  EXPECT_FALSE(pm()->OnRecvPacket(1, bytes_));
  EXPECT_TRUE(log.Lines().empty());
  // In the enumeration without an entry: the warning.
  EXPECT_FALSE(pm()->OnRecvPacket(110008, bytes_));
  EXPECT_TRUE(log.Contains(engine::LogKind::Warning, "recv packet id = 110008,cant find func"));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a 5", "a 1", "a 110008"}));

  // Release empties the table: a registered id warns again until it is registered anew.
  pm()->AddUnPacket<CountingHandler>(110001u);
  pm()->Release();
  // The capture still holds the warning for 110008; clearing it leaves just what follows Release.
  log.Clear();
  pm()->OnRecvPacket(110001, bytes_);
  EXPECT_TRUE(log.Contains(engine::LogKind::Warning, "recv packet id = 110001,cant find func"));
  // Registering CountingHandler for 110001 built nothing; a handler is made when a packet arrives.
  EXPECT_EQ(g_made, 0);
}

TEST_F(PacketManagerTest, ReceiverRemovingItselfSkipsNoOther) {
  Recver once("once", true);
  Recver b("b");
  pm()->AddPacketRecver(&once);
  pm()->AddPacketRecver(&b);
  // Packet 5 reaches both, although "once" leaves the list during its own call. A walk by index
  // over the shrunken list would step past "b". Packet 6 then finds "b" alone.
  pm()->OnRecvPacket(5, bytes_);
  pm()->OnRecvPacket(6, bytes_);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"once 5", "b 5", "b 6"}));
}

TEST(ReqMsgBase, SendRefusedWithoutMessageOrManager) {
  engine::testing::TestHost host;
  auto* root = engine::SceneObject::Create("GlobalManagers");
  ZvLib::Manager::Instance()->MgrList()->Init(root);
  ZvLib::ReqMsgBase req;
  EXPECT_FALSE(req.Send(ZvLib::ServerType::GAME_SERVER));  // no message
  req.setMsg(std::make_unique<FishStructs::MsgHead>());
  EXPECT_FALSE(ZvLib::NetManager::IsCreatedInstance());
  // The message is now set, so this refusal comes from the absent NetManager.
  EXPECT_FALSE(req.WaitSend(ZvLib::ServerType::GAME_SERVER, 10.0f, [] {}));
  EXPECT_FALSE(ZvLib::NetManager::IsCreatedInstance());  // sending never creates it
}

}  // namespace
