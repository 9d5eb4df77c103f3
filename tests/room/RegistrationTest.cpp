// The handler and after-login tables: each feature's function registers its ids in its order,
// every id once, and the after-login step gets its requests and awaited answers in order.
#include "handlers/PacketRegistration.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/ManagerHooks.h"

namespace {

// Stands in for the packet manager and keeps only the ids, in the order of registration. No
// message is decoded or dispatched here.
class RecordingPackets : public ZvLib::ManagerHooks<ZvLib::IPacketManager> {
 public:
  std::vector<std::uint32_t> ids;
  void RemoveUnPacket(std::uint32_t) override {}
  bool OnRecvPacket(int, std::span<const std::uint8_t>) override { return true; }
  void AddPacketRecver(ZvLib::IPacketRecver*) override {}
  void RemovePacketRecver(ZvLib::IPacketRecver*) override {}

 protected:
  // The factory is taken by value and destroyed on return, so registering has no effect beyond the
  // recorded id.
  void SetFactory(std::uint32_t id, std::unique_ptr<ZvLib::IRecvMsgFactory>) override { ids.push_back(id); }
};

// Records the request keys and the awaited ids in two separate lists, so their order is checked
// within each list but not between them.
class RecordingLogin : public ZvLib::ManagerHooks<ZvLib::ILoginPacketManager> {
 public:
  std::vector<std::string> sends;
  std::vector<int> awaited;
  void addRecvMsg(int id) override { awaited.push_back(id); }
  void removeRecvMsg(int) override {}

 protected:
  void AddSendFactory(const std::string& key, std::unique_ptr<ZvLib::IReqMsgFactory>) override {
    sends.push_back(key);
  }
  void RemoveSendFactory(const std::string&) override {}
};

// Checks each feature alone with a fresh recorder, then RegisterAllPackets against the joined
// rows. The order of the rows is therefore part of the test: a new feature must be added at the
// place where RegisterAllPackets calls it.
TEST(PacketRegistration, EachFeatureRegistersItsIdsInOrderAndNoIdTwice) {
  using Fn = void (*)(ZvLib::IPacketManager&);
  struct Case {
    const char* name;
    Fn fn;
    std::vector<std::uint32_t> ids;
  };
  const Case cases[] = {
      {"Account",
       ZvPacket::Account_InitRegisterPacket,
       {110027, 110020, 230103, 110021, 110376, 110084, 110011}},
      {"Bank", ZvPacket::Bank_InitRegisterPacket, {230053, 230052, 230054}},
      {"Mail", ZvPacket::Mail_InitRegisterPacket, {110097, 110094, 110095, 110096}},
      {"Init",
       ZvPacket::InitRegisterPacket,
       {109001, 110000, 110405, 9999, 110001, 110106, 190000, 110002, 110098, 110366, 235100, 235101}},
      {"NewBroadcast", ZvPacket::NewBroadcast_InitRegisterPacket, {110300, 110029}},
      {"Notice", ZvPacket::Notice_InitRegisterPacket, {110105}},
      {"Rank", ZvPacket::Rank_InitRegisterPacket, {230050}},
      {"Report", ZvPacket::Report_InitRegisterPacket, {237010, 237014}},
      {"GameScene",
       ZvPacket::GameScene_InitRegisterPacket,
       {110005, 110333, 120001, 120002, 110419, 110418, 110003, 110004, 110010, 110421, 110007, 110423,
        110006, 110009}},
  };
  std::vector<std::uint32_t> all;
  for (const auto& c : cases) {
    RecordingPackets packets;
    c.fn(packets);
    EXPECT_EQ(packets.ids, c.ids) << c.name;
    all.insert(all.end(), c.ids.begin(), c.ids.end());
  }
  RecordingPackets packets;
  ZvPacket::RegisterAllPackets(packets);
  EXPECT_EQ(packets.ids, all);
  // The rows hold 7+3+4+12+2+1+1+2+14 = 46 ids. A set drops repeats, so one id used twice would
  // give 45. Adding a handler means changing both its row and this number.
  EXPECT_EQ(std::set<std::uint32_t>(all.begin(), all.end()).size(), 46u);
}

TEST(PacketRegistration, AfterLoginSendsFourRequestsAndAwaitsTwoAnswers) {
  RecordingLogin login;
  ZvPacket::RegisterAfterLogin(login);
  EXPECT_EQ(login.sends, (std::vector<std::string>{"ZvPacket.ReqPlayerPic", "ZvPacket.ReqAccessToken",
                                                   "ZvPacket.ReqMailList", "ZvPacket.ReqLanguage"}));
  // Both awaited ids also stand in the Account row above, so each has a handler registered.
  EXPECT_EQ(login.awaited, (std::vector<int>{110021, 110376}));
}

}  // namespace
