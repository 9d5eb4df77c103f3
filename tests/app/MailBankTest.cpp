// The mailbox and coin gifts: reward slots of mixed rewards, the send-time text, the mail badge,
// and the giving panel's amount normalisation, checks, result texts and earlier receivers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/hall/BankWindow.h"
#include "app/hall/HallController.h"
#include "app/hall/MailWindow.h"
#include "app/hall/ReportWindow.h"
#include "data/DataMail.h"
#include "data/DataUser.h"
#include "framework/Events.h"
#include "framework/Manager.h"
#include "handlers/HallHandlers.h"
#include "ui/RedDotManager.h"

namespace {

using Slot = MailInfoPanel::RewardSlot;

// A failed size check returns from this helper only. That keeps the loop from indexing past a
// shorter result, and the calling test still goes on to its own checks.
void ExpectSlots(const std::vector<Slot>& got, const std::vector<Slot>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].sprite, want[i].sprite) << what << " slot " << i;
    EXPECT_EQ(got[i].count, want[i].count) << what << " slot " << i;
    EXPECT_EQ(got[i].itemId, want[i].itemId) << what << " slot " << i;
  }
}

// The slots come in the order coin, ticket, money, while the arguments and the case fields run
// coin, money, ticket.
TEST(MailRewards, SlotsFollowCoinTicketMoneyThenItemsAndStopAtFour) {
  struct Case {
    const char* what;
    std::int64_t coin, money, ticket;
    std::string items;
    std::vector<Slot> want;
    std::vector<std::string> errors;
  };
  // An amount of zero takes no slot. In the overflow case 1 coin, 3 tickets and 2 diamonds leave
  // one slot, which item 7 takes; item 8 does not fit, and the error quotes the whole item text.
  // In the malformed case "abc:2" is skipped silently, "1001" is reported because it has no count,
  // and "42:5" still gets its slot.
  const std::vector<Case> cases = {
      {"mixed",
       500,
       20,
       0,
       "1001:3;5999999:1",
       {{"Icon_Gold", "500", 0}, {"Icon_Diamonds", "20", 0}, {"", "3", 1001}, {"", "1", 5999999}},
       {}},
      {"overflow",
       1,
       2,
       3,
       "7:1;8:1",
       {{"Icon_Gold", "1", 0}, {"Icon_Lottery", "3", 0}, {"Icon_Diamonds", "2", 0}, {"", "1", 7}},
       {"Item = 7:1;8:1 Outof Range"}},
      {"malformed", 0, 0, 0, "abc:2;1001;42:5", {{"", "5", 42}}, {"ItemName = 1001 is error formate"}},
      {"none", 0, 0, 0, "", {}, {}},
      {"zero items", 0, 0, 0, "0", {}, {}},
      // Coins above what 32 bits hold still show.
      {"big coin", 5000000000LL, 0, 0, "", {{"Icon_Gold", "5000000000", 0}}, {}},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message from one case cannot satisfy or spoil the next.
    std::vector<std::string> errors;
    ExpectSlots(MailInfoPanel::RewardSlots(c.coin, c.money, c.ticket, c.items, &errors), c.want, c.what);
    EXPECT_EQ(errors, c.errors) << c.what;
  }
  // The item id alone decides which atlas the picture comes from.
  EXPECT_STREQ(MailInfoPanel::ItemAtlas(5999999), "Atlas/GameScene/Gun");
  EXPECT_STREQ(MailInfoPanel::ItemAtlas(1001), "Atlas/Shop/Shop");
}

// The characters are not checked to be digits, as the letters show. Anything after the fourteenth
// is dropped, and a text of thirteen or fewer gives an empty result.
TEST(MailTime, CutsFourteenCharactersByPosition) {
  EXPECT_EQ(MailManager::TransformTimeInfo("20240102030405"), "2024.01.02 03:04:05");
  EXPECT_EQ(MailManager::TransformTimeInfo("abcdefghijklmnXYZ"), "abcd.ef.gh ij:kl:mn");
  EXPECT_EQ(MailManager::TransformTimeInfo("2024010203040"), "");
  EXPECT_EQ(MailManager::TransformTimeInfo(""), "");
}

// Works on the shared mail data and the red dot of the mail button, so SetUp empties the mail list
// before each test.
class MailBadge : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvLib::Manager::Instance()->MgrList()->Init(engine::SceneObject::Create("GlobalManagers"));
    ZvData::DataMail::Instance()->Clear();
  }
  void TearDown() override { ZvLib::Manager::Instance()->MgrList()->Init(nullptr); }
  // Only the id, type and title differ between the mails; the sender and time are fixed,
  // well-formed fillers.
  static FishStructs::NewMailInfo Mail(std::uint32_t id, std::int32_t type, const std::string& title) {
    FishStructs::NewMailInfo m;
    m.mail_id = id;
    m.mail_type = type;
    m.title = title;
    m.sender_name = "sender";
    m.send_time = "20240102030405";
    return m;
  }
  // Asks the red dot manager, which is where the badge's state is kept, so no button has to be
  // built.
  static bool Lit() {
    return ZvLib::IsRedDotShow(ZvLib::RedDotManager::Instance(), RedDotType::MailButton, RedDotGroup::Mail);
  }
};

TEST_F(MailBadge, FollowsTheListAndPushedMails) {
  IMailService* mail = MailManager::Instance();
  ASSERT_NE(mail, nullptr);
  // Type 77 is not a known mail type and still has to be listed and light the badge.
  mail->SetMailList({Mail(1, 0, "hello"), Mail(2, 77, "odd type")});
  EXPECT_TRUE(Lit());
  auto list = ZvData::DataMail::Instance()->GetMailList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->title, "hello");
  // A type the client does not know is an ordinary mail, its texts shown as they stand.
  EXPECT_EQ(list[1]->mailType, ZvData::MailType::Unknow);
  EXPECT_EQ(list[1]->title, "odd type");

  // Setting a list replaces the old one, so an empty list also puts out the badge.
  mail->SetMailList({});
  EXPECT_FALSE(Lit());
  // The list was emptied just before, so a count of one shows that the pushed mail was added, and
  // added once. Type 100 is the coin gift.
  mail->OnRecvNewMail({Mail(3, 100, "")});
  EXPECT_TRUE(Lit());
  EXPECT_EQ(ZvData::DataMail::Instance()->GetMailCount(), 1u);
  EXPECT_EQ(ZvData::DataMail::Instance()->GetMailList()[0]->mailType, ZvData::MailType::GiveCoin);
}

// ---- Gifts --------------------------------------------------------------------------------

TEST(BankAmount, NormalisesEnteredText) {
  struct Case {
    std::string text;
    BankGivePanel::Limits limits;  // min, max, coins, tax
    std::int64_t gold, tax;
  };
  // The rate is in ten-thousandths, so 200 means 2 percent and a gift of 10000 costs a fee of 200.
  const BankGivePanel::Limits usual{10000, 1000000, 50000, 200};
  // Spaces, minus signs and leading zeros are dropped, so " -0012345 " becomes 12345 and is cut
  // down to 10000. With 25000 coins, 30000 is first clamped to 25000, then cut to 20000, with a
  // fee of 400. Text with letters, a number too large for 64 bits or an amount below the minimum
  // gives zero for both results.
  const std::vector<Case> cases = {
      {" -0012345 ", usual, 10000, 200},
      {"--12345", usual, 10000, 200},
      {"5000", usual, 0, 0},
      {"0", usual, 0, 0},
      {"abc", usual, 0, 0},
      {"", usual, 0, 0},
      {"12a", usual, 0, 0},
      {"99999999999999999999", usual, 0, 0},
      {"30000", {10000, 1000000, 25000, 200}, 20000, 400},
      {"30000", {10000, 1000000, 100000, 250}, 30000, 750},
      {"2000000", {10000, 1000000, 5000000, 0}, 1000000, 0},
      // The clamp to the own coins can fall below the minimum; rounding comes last.
      {"50000", {10000, 1000000, 9000, 100}, 0, 0},
  };
  for (const Case& c : cases) {
    const auto got = BankGivePanel::NormaliseAmount(c.text, c.limits);
    EXPECT_EQ(got.gold, c.gold) << "'" << c.text << "'";
    EXPECT_EQ(got.tax, c.tax) << "'" << c.text << "'";
  }
  // A huge amount at a high rate does not overflow.
  EXPECT_EQ(BankGivePanel::Fee(10000, 1000000000000000LL), 1000000000000000LL);
}

// Each row mends the fault of the row before and leaves later ones in place, so the reason
// returned shows which check comes first.
TEST(BankGive, ChecksRunInOrder) {
  struct Case {
    std::int64_t gold, tax;
    std::uint32_t uin;
    std::string nick;
    std::int64_t coins;
    int want;
  };
  constexpr std::uint32_t own = 500;
  // The fee is paid on top of the gift: 10000 coins are too few for 10000 plus 200, and 10200 are
  // just enough.
  const std::vector<Case> cases = {
      {0, 0, 0, "", 0, BankGivePanel::kNoAmount},
      {10000, 200, 0, "", 0, BankGivePanel::kNoReceiver},
      {10000, 200, 7, "", 0, BankGivePanel::kNoNick},
      {10000, 200, own, "me", 0, BankGivePanel::kSelf},
      {10000, 200, 7, "bob", 10000, BankGivePanel::kTooFewCoins},
      {10000, 200, 7, "bob", 10200, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BankGivePanel::CheckGive(c.gold, c.tax, c.uin, c.nick, own, c.coins), c.want)
        << c.gold << " " << c.uin << " '" << c.nick << "' " << c.coins;
}

TEST(BankGive, ResultCodesAndRuleTexts) {
  // A result without a text of its own maps to key 0, and ResultText then shows the bare code,
  // negative ones included.
  const std::vector<std::pair<std::int32_t, int>> keys = {{0, 150197},
                                                          {10000047, 200428008},
                                                          {10000048, 200428009},
                                                          {10000049, 200428010},
                                                          {10000050, 130318},
                                                          {42, 0},
                                                          {-1, 0}};
  for (auto [result, key] : keys) EXPECT_EQ(BankGivePanel::ResultKey(result), key) << result;
  EXPECT_EQ(BankGivePanel::ResultText(42), "ErrorCode：42");
  EXPECT_EQ(BankGivePanel::ResultText(-3), "ErrorCode：-3");
  // The rate is in hundredths of a percent; trailing zeros and a bare decimal point are left off,
  // so 250 reads "2.5" and 200 reads "2".
  EXPECT_EQ(BankGivePanel::PercentText(250), "2.5");
  EXPECT_EQ(BankGivePanel::PercentText(200), "2");
  EXPECT_EQ(BankGivePanel::PercentText(0), "0");
}

TEST(BankGive, ReceiversAndTheirIds) {
  std::vector<ZvData::PresentPropsRecordInfo> records;
  // Receiver 7 appears twice; the first appearance keeps its place and the second is dropped,
  // giving 7, 9, 3.
  for (std::uint32_t uin : {7u, 9u, 7u, 3u}) records.push_back({uin, "n" + std::to_string(uin)});
  std::vector<std::uint32_t> uins;
  for (const auto& r : BankGivePanel::UniqueReceivers(records)) uins.push_back(r.uin);
  EXPECT_EQ(uins, (std::vector<std::uint32_t>{7, 9, 3}));

  // Tells a blank field from a wrong one, since both return no receiver.
  bool empty = false;
  EXPECT_EQ(BankGivePanel::ParseReceiver(" 4242 ", &empty), 4242u);
  EXPECT_FALSE(BankGivePanel::ParseReceiver("  ", &empty));
  EXPECT_TRUE(empty);
  // A negative number, a trailing letter, and 4294967296, which is one more than 32 unsigned bits
  // hold. The blank text above left the flag true, so each of these calls has to set it to false
  // itself.
  for (const char* bad : {"-5", "12x", "4294967296"}) {
    EXPECT_FALSE(BankGivePanel::ParseReceiver(bad, &empty)) << bad;
    EXPECT_FALSE(empty) << bad;
  }
}

// The gift answer and the records' page sums take the servers' numbers at either end of the
// 64-bit range: a result past an end stays at that end. An accepted gift takes `value` from the
// balance; a refusal takes nothing, whatever `value` says, and its code still reaches the panel.
TEST(HallArithmetic, GiftAnswersAndPageSumsStayInRange) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // The gift handler is run on its own here, so the account service is registered by hand first.
  ZvLib::AccountManger::RegisterService();
  struct Gift {
    std::int32_t result;
    std::int64_t coin, value, want;
  };
  // Zero minus the smallest value would be one past the largest, so it stays at the largest. The
  // smallest minus itself is exactly 0, and -1 minus the largest is exactly the smallest, so
  // neither is clamped: the true result decides, not the size of the operands.
  const std::vector<Gift> gifts = {
      {0, 50000, 20000, 30000},  {0, kMin, 1, kMin},       {0, kMin + 5, kMax, kMin},
      {0, kMax, -1, kMax},       {0, 0, kMin, kMax},       {0, -1, kMax, kMin},
      {0, kMin, kMin, 0},        {0, kMax, kMax, 0},       {10000050, 500, 20000, 500},
      {10000047, kMin, kMax, kMin}, {-1, 7, kMin, 7},
  };
  std::vector<std::int32_t> results;
  auto listener = ZvLib::OnEventFunc::Make(&results, &results, [&](std::int32_t, const std::any& p) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrongly
    // typed payload leaves the list empty and fails the comparison below.
    if (const auto* r = std::any_cast<std::int32_t>(&p)) results.push_back(*r);
  });
  ZvLib::EventSystem::Register(Event_UI::EVT_PRESENT_PROPS_RET, listener);
  for (const Gift& g : gifts) {
    SCOPED_TRACE(std::to_string(g.result) + " " + std::to_string(g.coin) + " - " + std::to_string(g.value));
    ZvData::DataUser::Instance()->coin(g.coin);
    FishStructs::protoPresentCoinResponse answer;
    answer.result = g.result;
    answer.value = g.value;
    // The answer is packed into bytes and read back by the handler, so extreme and negative values
    // have to survive the encoding too.
    const std::vector<std::uint8_t> frame = answer.packData();
    results.clear();
    ZvPacket::RecvPresentCoin handler;
    static_cast<ZvLib::IRecvMsg&>(handler).OnRecv(FishStructs::MsgType::PRESENT_COIN_RESPONSE, frame);
    EXPECT_EQ(ZvData::DataUser::Instance()->coin(), g.want);
    // Exactly one notice for each answer, carrying the server's code whether the gift was accepted
    // or refused.
    EXPECT_EQ(results, std::vector<std::int32_t>{g.result});
  }
  // The listener writes to locals of this test, so it must not stay registered after they are
  // gone.
  ZvLib::EventSystem::UnRegisterEvent(Event_UI::EVT_PRESENT_PROPS_RET, listener);
  ZvData::DataUser::Instance()->coin(0);

  struct Page {
    std::vector<std::int64_t> values;  // each game's cost, catch and gain alike
    std::int64_t want;
  };
  // The sum is held in range after each game, not at the end. The largest value plus 1 stays at
  // the largest, and adding the smallest then gives -1, where an exact sum would give 0.
  const std::vector<Page> pages = {
      {{}, 0},           {{100, 250}, 350},     {{kMax, 1}, kMax},         {{kMin, -1}, kMin},
      {{kMax, 1, kMin}, -1}, {{kMin, kMin, kMax}, -1}, {{-5, 3}, -2},
  };
  for (const Page& p : pages) {
    FishStructs::protoFishMatchResultResponseV2 msg;
    for (std::int64_t v : p.values) {
      FishStructs::FISH_MATCH_V2 game;
      // All three fields get the same value, so one wanted number checks the three sums alike.
      game.nCost = game.nSocre = game.nGain = v;
      msg.vecMatchInfo.push_back(game);
    }
    ZvData::ReportListModel model;
    model.SetReportListData(msg);
    const auto sums = model.GetPageSums();
    EXPECT_EQ(sums.cost, p.want) << p.values.size();
    EXPECT_EQ(sums.score, p.want) << p.values.size();
    EXPECT_EQ(sums.gain, p.want) << p.values.size();
  }
}

TEST(BankRecord, TimeIsLocal) {
  const char* old = std::getenv("TZ");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
  // the variable.
  const std::string saved = old ? old : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  EXPECT_EQ(GiveRecordItemCell::TimeText(0), "1970-01-01 00:00:00");
  // One day plus 3661 seconds, which is one hour, one minute and one second.
  EXPECT_EQ(GiveRecordItemCell::TimeText(86400 + 3661), "1970-01-02 01:01:01");
  // An unset zone and an empty one are different states, so the variable is removed again if it
  // was not there before.
  if (old)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
