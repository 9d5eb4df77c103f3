// A whole session's log holds none of its secrets: a phone login through a saved record, the
// hall, a room and back, the mail, bank and shop windows, a mail reward, a coin gift with its bank
// password and the gift records, against the development server. The client's full log is
// captured and searched for the password, the phone number, the device id, the session token,
// the login signature and the bank password.
#include <gtest/gtest.h>

#include <string>

#include "app/login/LoginAccount.h"
#include "data/DataUser.h"
#include "devserver/AccountStore.h"
#include "handlers/GameRoomRequests.h"
#include "handlers/HallRequests.h"
#include "protocol/Messages.h"
#include "support/DevClientRun.h"
#include "support/FaultProxy.h"
#include "ui/WindowManager.h"

namespace {

using fishtest::DevClientRun;

constexpr const char* kPhone = "13955501234";
constexpr const char* kPassword = "Tide#Secret88";
constexpr const char* kBankPassword = "Vault#Secret77";

// The first frame the client sent on the game connection: its login.
std::string LoginSignature(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 16) return {};
  const std::uint32_t len = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                            (std::uint32_t{bytes[2]} << 8) | bytes[3];
  if (len > bytes.size()) return {};
  FishStructs::protoAuthorizeReqV2 login(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + len));
  return login.sign;
}

TEST(LogScan, AWholeSessionLogsNoSecretOfIt) {
  devserver::DevConfig config;
  config.botCount = 1;
  DevClientRun run(config);
  ASSERT_TRUE(run.StartServer()) << run.error();
  devserver::AccountStore* store = run.server().store();
  const std::uint32_t me = store->Create(devserver::AccountKind::Phone, kPhone, kPassword, 50000).uin;
  const std::uint32_t friendUin =
      store->Create(devserver::AccountKind::Phone, "13955509876", "x#Other1", 100).uin;
  const std::uint32_t mail = store->AddMail(me, "reef", "A gift", "For you", 300);
  fishtest::FaultProxy proxy(run.server().ports().game);
  ASSERT_TRUE(run.WriteConfigWith(R"({"GameServerPorts": [")" + std::to_string(proxy.port()) + R"("]})"));
  {
    ZvLib::LoginAccount record;
    record.accountType(ZvLib::ACCOUNT_TYPE::MOBILE);
    record.account(kPhone);
    record.passwd(kPassword);
    record.save();
  }
  ASSERT_TRUE(run.Begin({"EnterGame", "btnStart"}));
  ASSERT_TRUE(run.StepUntil(&DevClientRun::InGame)) << "no room";
  ASSERT_TRUE(run.StepFor(2.0));
  ZvPacket::ReqQuitRoom::sendRequest();
  ASSERT_TRUE(run.StepUntil(&DevClientRun::InHall)) << "not back in the hall";

  for (const char* window : {"MailWindow", "BankWindow", "MallWindow"}) {
    WindowManager::AddWindow<WindowBase>(window, "", CreateWinMode::CloseCurWin, true, true);
    ASSERT_TRUE(run.StepFor(1.0));
  }
  ZvPacket::ReqReadMail().req(mail);
  ZvPacket::ReqMailReward().req(static_cast<std::int32_t>(mail));
  ZvPacket::ReqPresentCoin().req(friendUin, 100, kBankPassword);
  ZvPacket::ReqPresentRecord().req(ZvData::PresentRecodeType{});
  ASSERT_TRUE(run.StepUntil([&] { return run.server().LogContains("PRESENT_COIN"); }))
      << "no gift answer; the server's last lines:\n"
      << [&] {
           std::string out;
           auto lines = run.server().LogLines();
           for (std::size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i)
             out += lines[i] + "\n";
           return out;
         }();
  ASSERT_TRUE(run.StepFor(2.0));

  const std::string token = ZvData::DataUser::Instance()->AccessToken();
  const std::string signature = LoginSignature(proxy.FromClient());
  ASSERT_FALSE(token.empty());
  ASSERT_FALSE(signature.empty());
  const auto lines = run.log().Lines();
  ASSERT_GT(lines.size(), 30u) << "the session does write its log";
  for (const std::string secret : {std::string(kPassword), std::string(kPhone), run.deviceId(), token,
                                   signature, std::string(kBankPassword)}) {
    for (const auto& line : lines)
      EXPECT_EQ(line.text.find(secret), std::string::npos) << secret << " in: " << line.text;
  }
}

}  // namespace
