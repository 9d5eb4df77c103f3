// What the profile changes put on the wire, read back by a game server on loopback: a password
// leaves the client only as its digest, MD5 over the phone, the password and the secret shared
// with the server, in 32 lower-case hex digits (computed here with the crypto library itself);
// without a bound phone a password change goes as typed, which is what the server expects then.
#include <openssl/evp.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../net/NetFixture.h"
#include "ZvBuildSettings.h"
#include "app/hall/HallController.h"
#include "data/DataUser.h"
#include "handlers/LoginEnums.h"
#include "protocol/Messages.h"

namespace {

using fishtest::LoopbackPeer;
using Kind = UserInfoUpdateOperateCodeType;

std::string Digest(const std::string& phone, const std::string& password) {
  const std::string text = phone + password + ZvBuild::kProfileSecret;
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EXPECT_EQ(EVP_Digest(text.data(), text.size(), md, &len, EVP_md5(), nullptr), 1);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    out += kHex[md[i] >> 4];
    out += kHex[md[i] & 15];
  }
  return out;
}

bool Carries(const std::vector<std::uint8_t>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

class ProfileRequests : public fishtest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    ZvData::DataUser::Instance()->Clear();
    ZvData::DataUser::Instance()->uin(4242);
  }
  void TearDown() override {
    ZvLib::AccountManger::Get().OnLogout();
    ZvData::DataUser::Instance()->Clear();
    NetFixture::TearDown();
  }
};

TEST_F(ProfileRequests, PasswordsGoOnlyAsTheirDigestWithThePhone) {
  LoopbackPeer game(fishtest::kCheckCode);
  Establish(game, ZvLib::ServerType::GAME_SERVER);
  struct Case {
    const char* what;
    const char* boundPhone;
    std::string data;
    Kind type;
    std::string value;
    std::string sentData, sentValue;
    std::vector<std::string> neverSent;
  };
  const std::vector<Case> cases = {
      {"a password change with a bound phone",
       "13800000000",
       "oldpass",
       Kind::UpdatePassword,
       "newpass",
       Digest("13800000000", "oldpass"),
       Digest("13800000000", "newpass"),
       {"oldpass", "newpass"}},
      {"a password change without a phone",
       "",
       "oldpass",
       Kind::UpdatePassword,
       "newpass",
       "oldpass",
       "newpass",
       {}},
      {"a phone binding",
       "",
       "13900000000",
       Kind::BindPhone,
       "1234|reefpass",
       "13900000000",
       "1234|" + Digest("13900000000", "reefpass"),
       {"reefpass"}},
      // Without a code and a password there is nothing to protect: the value goes as it is.
      {"a binding without a password", "", "13900000000", Kind::BindPhone, "1234", "13900000000", "1234", {}},
  };
  for (const Case& c : cases) {
    ZvData::DataUser::Instance()->mobile(c.boundPhone);
    ZvLib::AccountManger::Get().UpdateUserInfo(c.data, c.type, c.value);
  }
  ASSERT_TRUE(game.WaitForFrames(cases.size()));
  const auto frames = game.Frames();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    ASSERT_EQ(frames[i].id, FishStructs::UpdateAcctInfoRequest::kId);
    FishStructs::UpdateAcctInfoRequest sent(frames[i].bytes);
    EXPECT_EQ(sent.uin, 4242u);
    EXPECT_EQ(sent.type, static_cast<std::uint32_t>(c.type));
    EXPECT_EQ(sent.data, c.sentData);
    EXPECT_EQ(sent.value, c.sentValue);
    for (const std::string& secret : c.neverSent) EXPECT_FALSE(Carries(frames[i].bytes, secret)) << secret;
  }
}

}  // namespace
