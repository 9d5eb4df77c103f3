// The development server driven over the wire by a small client of our own: login roads and
// refusals, the after-login answers, rooms, bots, shots, hits, gifts, restarts, scripted faults
// and bad input.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "ZvBuildSettings.h"
#include "devserver/AccountStore.h"
#include "handlers/LoginRequests.h"
#include "protocol/Crc64.h"
#include "protocol/Messages.h"
#include "support/DevClient.h"
#include "support/DevServer.h"

namespace {

using namespace FishStructs;
using fishtest::DevClient;
using fishtest::DevServerRunner;
using namespace std::chrono_literals;

constexpr std::uint32_t kFirstRoom = 16781313;  // first room of tdictroom.json, scenes "1;2"

// Without bots a room holds just the players a test puts there, and no foreign shots mix into the
// messages it waits for. Tests switch on what they need on top of this.
devserver::DevConfig QuietConfig() {
  devserver::DevConfig c;
  c.botCount = 0;
  c.http = false;
  return c;
}

// Starts the server while being constructed. The outcome is kept in ok because a fatal gtest
// assertion cannot be used in a constructor; tests assert it first and print the server's error.
struct Started {
  explicit Started(devserver::DevConfig c = QuietConfig(),
                   DevServerRunner::Mode mode = DevServerRunner::Mode::InProcess)
      : server(std::move(c), mode) {
    ok = server.Start();
  }
  DevServerRunner server;
  bool ok = false;
};

// A logged-in guest on the server's game port.
std::unique_ptr<DevClient> Guest(DevServerRunner& server, const std::string& device,
                                 std::uint32_t* uin = nullptr) {
  // Failures are reported with EXPECT, since ASSERT needs a function returning void. The client is
  // therefore returned even when the login failed, and the test goes on with it.
  auto c = std::make_unique<DevClient>();
  EXPECT_TRUE(c->Connect(server.ports().game));
  auto r = c->Login(DevClient::GuestLogin(device));
  EXPECT_EQ(r.errcode, 0) << device;
  if (uin) *uin = r.uin;
  return c;
}

// Returns nothing if no answer comes. The scene that follows a successful entry is left queued for
// the caller.
std::optional<IntoGameRespone> Enter(DevClient& c, std::uint32_t uin, std::uint32_t room = kFirstRoom) {
  IntoGameRequest m;
  m.uin = uin;
  m.room_id = room;
  c.Send(m);
  return c.Expect<IntoGameRespone>();
}

TEST(DevServerLogin, GuestPhoneAndPlatformRoads) {
  Started s;
  ASSERT_TRUE(s.ok) << s.server.error();
  DevClient c;
  ASSERT_TRUE(c.Connect(s.server.ports().game));
  auto first = c.Login(DevClient::GuestLogin("device-a"));
  ASSERT_EQ(first.errcode, 0);
  EXPECT_EQ(first.coin, 10000);
  c.Close();

  // The same device is the same account; a phone number registers on first login and then
  // insists on its password.
  ASSERT_TRUE(c.Connect(s.server.ports().game));
  // The client object is connected a second time after Close, so this is a new connection and the
  // account is recognised by the device alone.
  EXPECT_EQ(c.Login(DevClient::GuestLogin("device-a")).uin, first.uin);
  DevClient phone;
  ASSERT_TRUE(phone.Connect(s.server.ports().game));
  auto registered = phone.Login(DevClient::PhoneLogin("13800000000", "secret-1"));
  ASSERT_EQ(registered.errcode, 0);
  EXPECT_NE(registered.uin, first.uin);
  DevClient wrong;
  ASSERT_TRUE(wrong.Connect(s.server.ports().game));
  // The number was registered a moment ago with another password, so this is refused with 7 and no
  // second account is made.
  EXPECT_EQ(wrong.Login(DevClient::PhoneLogin("13800000000", "secret-2")).errcode, 7);
  DevClient right;
  ASSERT_TRUE(right.Connect(s.server.ports().game));
  // The connection of phone is still open here, which is what makes this login push it out below.
  EXPECT_EQ(right.Login(DevClient::PhoneLogin("13800000000", "secret-1")).uin, registered.uin);

  // The second login of one account closes the first connection with "logged in elsewhere".
  auto close = phone.Expect<CloseClientErrorRespone>();
  ASSERT_TRUE(close);
  EXPECT_EQ(close->error_code, 1004);
  EXPECT_TRUE(phone.WaitClosed());

  // Platform accounts are kept apart from guests with the same id.
  DevClient platform;
  ASSERT_TRUE(platform.Connect(s.server.ports().game));
  auto request = DevClient::GuestLogin("device-a");
  request.account_type = 3;
  // The signature is made anew from the changed request; one that does not match is refused with
  // code 2, as the bad signature case further down shows.
  request.sign = ZvPacket::ZvSign(request);
  auto sdk = platform.Login(request);
  EXPECT_EQ(sdk.errcode, 0);
  EXPECT_NE(sdk.uin, first.uin);
}

// A case shapes the server's configuration, the login request or both. The two members are plain
// function pointers, so the lambdas may capture nothing; a null tamper sends a valid login, and
// the refusal then comes from the configuration alone.
TEST(DevServerLogin, RefusalsReachableByConfiguration) {
  struct Case {
    const char* name;
    void (*configure)(devserver::DevConfig&);
    void (*tamper)(protoAuthorizeReqV2&);
    std::int32_t code;
  };
  const Case cases[] = {
      {"maintenance", [](devserver::DevConfig& c) { c.maintenance = true; }, nullptr, 9},
      {"upgrade", [](devserver::DevConfig& c) { c.minVersion = 200000000; }, nullptr, 20},
      {"banned", [](devserver::DevConfig& c) { c.bannedAccounts = {"device-b"}; }, nullptr, 10},
      {"scripted code", [](devserver::DevConfig& c) { c.faults.refuseLoginCode = 7; }, nullptr, 7},
      {"bad signature", [](devserver::DevConfig&) {}, [](protoAuthorizeReqV2& m) { m.sign[0] ^= 1; }, 2},
      {"no device", [](devserver::DevConfig&) {},
       [](protoAuthorizeReqV2& m) {
         m.device_id.clear();
         // Signed again after the device is removed, so that the refusal is 4 for the missing
         // device and not 2 for the signature.
         m.sign = ZvPacket::ZvSign(m);
       },
       4},
      {"unknown phone", [](devserver::DevConfig& c) { c.registerUnknownPhones = false; },
       [](protoAuthorizeReqV2& m) { m = DevClient::PhoneLogin("13900000000", "pw"); }, 13},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto config = QuietConfig();
    k.configure(config);
    // A new server for each case starts with an empty store, so the check for leftover accounts at
    // the end speaks of this case only.
    Started s(config);
    ASSERT_TRUE(s.ok) << s.server.error();
    DevClient c;
    ASSERT_TRUE(c.Connect(s.server.ports().game));
    auto request = DevClient::GuestLogin("device-b");
    if (k.tamper) k.tamper(request);
    c.Send(request);
    auto auth = c.Expect<protoAuthorizeResp>();
    ASSERT_TRUE(auth);
    EXPECT_EQ(auth->errcode, k.code);
    if (k.code == 20) {
      EXPECT_FALSE(auth->note.empty());  // the update address
    }
    // A refused login gets no login answer and leaves no account behind.
    EXPECT_FALSE(c.WaitFor(LoginRespone::kId, 200ms));
    // Asks for the richest accounts of the whole store, so an account made under any name would
    // show.
    EXPECT_TRUE(s.server.store()->Richest(10).empty());
  }
}

TEST(DevServerLogin, AfterLoginAnswersHeartbeatAndKeepAlive) {
  auto config = QuietConfig();
  // Short enough for a probe to arrive while the test waits for one.
  config.keepAliveSeconds = 0.2;
  config.hallNotices = {"Welcome to the dev server"};
  Started s(config);
  ASSERT_TRUE(s.ok) << s.server.error();
  std::uint32_t uin = 0;
  auto c = Guest(s.server, "device-c", &uin);
  // The notice comes without being asked for, before the client has sent anything but its login.
  EXPECT_EQ(c->Expect<protoHallNoticeNotify>()->text, "Welcome to the dev server");

  GetPlayerPicRequest pic;
  pic.type = 1;
  pic.data = std::to_string(uin);
  c->Send(pic);
  GiftShopLoginRequest token;
  token.uin = uin;
  c->Send(token);
  NewMailListRequest mails;
  mails.uin = uin;
  c->Send(mails);
  LanguageVersionRequest language;
  language.uin = uin;
  c->Send(language);
  // Four requests were sent in a row before the first answer is read; the answers are then picked
  // out by type.
  EXPECT_TRUE(c->Expect<GetPlayerPicRespone>());
  auto tokenAnswer = c->Expect<GiftShopLoginResponse>();
  ASSERT_TRUE(tokenAnswer);
  EXPECT_EQ(tokenAnswer->token.size(), 32u);
  auto mailList = c->Expect<NewMailListRespone>();
  ASSERT_TRUE(mailList);
  ASSERT_EQ(mailList->mail_list.size(), 1u);  // the welcome mail

  // The server must hand back time and field1 unchanged, so both get values that a default could
  // not match.
  ClientHeartbeatRequest beat;
  beat.time = 638000000000000000;
  beat.field1 = 7;
  c->Send(beat);
  auto echo = c->Expect<ClientHeartbeatRespone>();
  ASSERT_TRUE(echo);
  EXPECT_EQ(echo->time, beat.time);
  EXPECT_EQ(echo->field1, 7);

  // Probes are bare headers with id 3; the answer is the same bare header.
  auto probe = c->WaitFor(3);
  ASSERT_TRUE(probe);
  // 16 bytes are the whole header: 4 of length, 4 of id and 8 of check, with no body.
  EXPECT_EQ(probe->size(), 16u);
  c->SendRaw(*probe);
  // The heartbeat shows that the returned probe was accepted and the connection is still open.
  c->Send(beat);
  EXPECT_TRUE(c->Expect<ClientHeartbeatRespone>());

  // Secrets never reach the log whole.
  EXPECT_TRUE(s.server.LogContains("device_id=de***"));
  EXPECT_FALSE(s.server.LogContains("device-c"));
  EXPECT_FALSE(s.server.LogContains(tokenAnswer->token));
}

TEST(DevServerLogin, MailRewardIsCreditedOnceAndTheClaimedMailLeavesTheList) {
  Started s;
  ASSERT_TRUE(s.ok) << s.server.error();
  std::uint32_t uin = 0;
  auto c = Guest(s.server, "device-mail", &uin);
  NewMailListRequest list;
  list.uin = uin;
  c->Send(list);
  const auto mail = c->Expect<NewMailListRespone>()->mail_list.at(0);
  ReceiveMailRewardRequest claim;
  claim.uin = uin;
  claim.mail_id = mail.mail_id;
  c->Send(claim);
  // The second claim is sent before the first is answered, so the server meets it right after
  // crediting the first. The reward must count once: 10000 + 1000 = 11000.
  c->Send(claim);
  auto first = c->Expect<ReceiveMailRewardRespone>();
  auto second = c->Expect<ReceiveMailRewardRespone>();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->result, 1);
  EXPECT_EQ(first->coin, 1000);
  EXPECT_EQ(second->result, 0);  // nothing left to claim
  EXPECT_EQ(s.server.store()->Get(uin)->coin, 11000);
  // The client drops a claimed mail and asks for the list again: the claimed mail is not in it.
  c->Send(list);
  auto again = c->Expect<NewMailListRespone>();
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->mail_list.empty()) << "mail " << again->mail_list.at(0).mail_id << " is listed again";
}

TEST(DevServerRoom, EntryAnswersRoomThenSceneAndQuickStart) {
  Started s;
  ASSERT_TRUE(s.ok) << s.server.error();
  std::uint32_t uin = 0;
  auto c = Guest(s.server, "device-room", &uin);
  RoomListRequest list;
  list.uin = uin;
  c->Send(list);
  auto rooms = c->Expect<RoomListRespone>();
  ASSERT_TRUE(rooms);
  EXPECT_EQ(rooms->room_data.size(), 6u);

  auto entry = Enter(*c, uin);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->intoroom_flag, 1);
  // With no bots configured the player is alone in the room and gets seat 1.
  ASSERT_EQ(entry->userdata.size(), 1u);
  EXPECT_EQ(entry->userdata[0].uin, uin);
  EXPECT_EQ(entry->userdata[0].seatid, 1u);
  auto scene = c->Expect<SceneRespone>();
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->sceneid, 4u);  // the first of the rooms' scenes
  EXPECT_LT(scene->usetime, 5000u);
  // The room entry comes before the scene: nothing else was queued ahead of it.
  OutGameRequest out;
  out.uin = uin;
  c->Send(out);
  EXPECT_EQ(c->Expect<OutGameRespone>()->uin, uin);

  // Names no room: the server picks one and answers like an ordinary entry, with the scene after
  // it.
  FastIntoRoomRequest quick;
  quick.uin = uin;
  c->Send(quick);
  auto fast = c->Expect<IntoGameRespone>();
  ASSERT_TRUE(fast);
  EXPECT_EQ(fast->intoroom_flag, 1);
  EXPECT_TRUE(c->Expect<SceneRespone>());

  // A room that does not exist is refused without a box (no such table).
  auto none = Enter(*c, uin, 1);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->intoroom_flag, -12);
}

TEST(DevServerRoom, BotShotsReachThePlayerAndOwnShotsAreNotEchoed) {
  auto config = QuietConfig();
  config.botCount = 1;
  // Lets the first bot shot come soon and several more within the test's waits.
  config.botShotSeconds = 0.2;
  Started s(config);
  ASSERT_TRUE(s.ok) << s.server.error();
  std::uint32_t a = 0, b = 0;
  auto ca = Guest(s.server, "device-sa", &a);
  auto cb = Guest(s.server, "device-sb", &b);
  auto entry = Enter(*ca, a);
  ASSERT_TRUE(entry);
  ASSERT_EQ(entry->userdata.size(), 2u);  // the player and one bot
  // The order of the seats in the answer is not relied on: the bot is whichever of the two is not
  // the player.
  const std::uint32_t bot = entry->userdata[0].uin == a ? entry->userdata[1].uin : entry->userdata[0].uin;
  auto botShot = ca->Expect<ShootRespone>();
  ASSERT_TRUE(botShot);
  EXPECT_EQ(botShot->uin, bot);

  ASSERT_TRUE(Enter(*cb, b));
  auto joined = ca->Expect<PlayerJoinRespone>();
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->uin, b);
  ShootRequest shot;
  shot.uin = b;
  shot.order = 1;
  // Ten-thousandths of a unit vector: 0.7071 and -0.7071 are a diagonal of length 1.
  shot.x = 7071;
  shot.y = -7071;
  cb->Send(shot);
  // A sees B's shot; B hears bots only, never itself.
  bool seenByA = false;
  // Bot shots keep arriving in between, so up to 20 notices are looked through for the one with
  // the right player, order and direction.
  for (int k = 0; k < 20 && !seenByA; ++k) {
    auto notice = ca->Expect<ShootRespone>();
    ASSERT_TRUE(notice);
    seenByA = notice->uin == b && notice->order == 1 && notice->x == 7071;
  }
  EXPECT_TRUE(seenByA);
  // An absence can only be watched for a time: 600 ms spans about three bot shots, and an echo of
  // the player's own shot would turn up among them.
  const auto deadline = std::chrono::steady_clock::now() + 600ms;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto notice = cb->Expect<ShootRespone>(100ms)) {
      EXPECT_NE(notice->uin, b);
    }
  }
  // The shot cost its gun level (gun 1 in the first room: level 1).
  EXPECT_EQ(s.server.store()->Get(b)->coin, 9999);
}

// Everything the server sends for the requests before it comes ahead of this echo: after it, what
// is queued is all there is.
void Sync(DevClient& c) {
  // Works because the server handles the messages of one connection in order. Messages of other
  // types that arrive before the echo stay queued, so callers can look for them afterwards with a
  // wait of 0 ms. A failed assertion here returns from this function only; the caller carries on.
  ClientHeartbeatRequest beat;
  beat.time = 1;
  c.Send(beat);
  ASSERT_TRUE(c.Expect<ClientHeartbeatRespone>());
}

// A shot of the player's gun, towards (x, y) in ten-thousandths.
void Shoot(DevClient& c, std::uint32_t uin, std::uint32_t order, std::int32_t x = 0, std::int32_t y = 0) {
  // Does not wait for anything, since the server sends no echo of a player's own shot. The order
  // numbers the shot, and Hit must name the same number.
  ShootRequest shot;
  shot.uin = uin;
  shot.order = order;
  shot.x = x;
  shot.y = y;
  c.Send(shot);
}

// The id of a fish of the rooms' first scene: shoal 1, formation 400, clownfish (multiple 2) at
// indexes 0 to 2.
constexpr std::uint32_t Clownfish(std::uint32_t index) { return (1u << 20) | (400u << 8) | index; }

// A hit of the shot on one fish.
void Hit(DevClient& c, std::uint32_t uin, std::uint32_t order, std::uint32_t fish) {
  // Only claims the hit. Whether the fish is caught is the server's draw, and a miss gets no
  // answer.
  HitFishRequest hit;
  hit.uin = uin;
  hit.order = order;
  hit.fishdata.push_back({fish});
  c.Send(hit);
}

// Shoots at the first fish of scene 1 until it is caught; the draws of each shot in order.
std::vector<bool> HitSequence(std::uint64_t seed, std::int64_t* balance, std::int64_t* expected) {
  // Each call runs its own server, so the draws for a seed start from the beginning. Twelve shots
  // are fired whatever is caught; an entry of the result is true where that shot made a catch. The
  // two pointers receive the stored balance and the one counted here.
  auto config = QuietConfig();
  config.seed = seed;
  Started s(config);
  EXPECT_TRUE(s.ok) << s.server.error();
  std::uint32_t uin = 0;
  auto c = Guest(s.server, "device-hit", &uin);
  EXPECT_TRUE(Enter(*c, uin));
  // The fish ids used below belong to this first scene, so it must have begun before the first
  // shot.
  EXPECT_TRUE(c->Expect<SceneRespone>());
  std::vector<bool> draws;
  // Counts along with the server from the start coins: a first shot that catches gives 10000 - 1 +
  // 2 = 10001, a miss 9999.
  std::int64_t coins = 10000;
  for (std::uint32_t order = 1; order <= 12; ++order) {
    Shoot(*c, uin, order);
    coins -= 1;
    // Goes round the three clownfish: order 1 aims at index 0, order 3 at index 2, order 4 at
    // index 0 again. Index 0 has the id 1048576 + 102400 = 1150976.
    Hit(*c, uin, order, Clownfish((order - 1) % 3));
    Sync(*c);
    auto answer = c->Expect<HitFishRespone>(0ms);
    // After the sync the answer is either queued or not coming, so no answer can be read as a miss
    // without waiting.
    draws.push_back(answer.has_value());
    if (answer) {
      EXPECT_EQ(answer->uin, uin);
      EXPECT_EQ(answer->score, 2u);  // multiple 2 times gun level 1
      coins += answer->score;
    }
  }
  // A hit for a shot never fired is not drawn at all.
  Hit(*c, uin, 99, Clownfish(0));
  Sync(*c);
  EXPECT_FALSE(c->Expect<HitFishRespone>(0ms));
  *balance = s.server.store()->Get(uin)->coin;
  *expected = coins;
  return draws;
}

TEST(DevServerRoom, HitsAreDecidedBySeededDrawsAndCredited) {
  std::int64_t balance = 0, expected = 0;
  const auto first = HitSequence(42, &balance, &expected);
  EXPECT_EQ(balance, expected);
  // The same seed on a fresh server must repeat the catches shot by shot. This also needs the
  // requests to reach the server in the same order, which the sync after each hit ensures.
  const auto again = HitSequence(42, &balance, &expected);
  EXPECT_EQ(first, again);
  // Each fish dies once: the three clownfish give at most three catches.
  EXPECT_LE(std::count(first.begin(), first.end(), true), 3);
  // At least one catch depends on the seed: without it the comparison of balances would say
  // nothing about winnings. Another seed may need this checked again.
  EXPECT_GE(std::count(first.begin(), first.end(), true), 1);
}

// What a little play in a room did: shots at the clownfish of the first shoal until two are
// caught, then two more that hit nothing (gun 1: each shot costs 1).
struct Play {
  // Spent and won are kept apart so that a caller can work out the balance as 10000 - spent + won
  // and also see whether it moved at all.
  std::int64_t spent = 0, won = 0;
  int catches = 0;
};
// Gives up after 30 shots, so callers must check that catches is 2 before they use the sums.
Play ShootUntilTwoCatches(DevClient& c, std::uint32_t uin) {
  Play play;
  for (std::uint32_t order = 1; order <= 30 && play.catches < 2; ++order) {
    Shoot(c, uin, order);
    play.spent += 1;
    Hit(c, uin, order, Clownfish((order - 1) % 3));
    Sync(c);
    if (auto answer = c.Expect<HitFishRespone>(0ms)) {
      play.won += answer->score;
      ++play.catches;
    }
  }
  // Orders 100 and 101 lie beyond the loop's 1 to 30, so no shot number is used twice. No hit is
  // sent for them, so they only cost.
  for (std::uint32_t order = 100; order < 102; ++order) {
    Shoot(c, uin, order);
    play.spent += 1;
  }
  Sync(c);
  return play;
}

// The room's shots and catches reach the account as they happen, and the client hears the
// balance they left right after the answer to leaving: the hall shows no coins but the server's.
TEST(DevServerRoom, LeavingARoomSendsTheAccountsCoinsAfterTheQuitAnswer) {
  auto config = QuietConfig();
  config.seed = 5;
  Started s(config);
  ASSERT_TRUE(s.ok) << s.server.error();
  std::uint32_t uin = 0;
  auto c = Guest(s.server, "device-leave", &uin);
  auto entry = Enter(*c, uin);
  ASSERT_TRUE(entry);
  ASSERT_EQ(entry->intoroom_flag, 1);
  const Play play = ShootUntilTwoCatches(*c, uin);
  ASSERT_EQ(play.catches, 2);
  // The sums can cancel out: two catches at 2 coins each win 4, and if the first two shots make
  // them, the cost is 2 + 2 = 4 as well. The checks below would then pass with a balance that
  // never moved, so the seed must avoid this.
  ASSERT_NE(play.won, play.spent) << "the draws left the balance where it was: nothing to tell";
  const std::int64_t after = 10000 - play.spent + play.won;
  ASSERT_EQ(s.server.store()->Get(uin)->coin, after);
  auto queued = c->QueuedIds();
  // The shots and catches have already reached the account, yet no balance message may have been
  // sent during play.
  EXPECT_EQ(std::count(queued.begin(), queued.end(), AccountRespone::kId), 0) << "a balance before leaving";

  OutGameRequest out;
  out.uin = uin;
  c->Send(out);
  // From here on everything that leaving set off is in the queue, so counts and positions in it
  // are final.
  Sync(*c);
  queued = c->QueuedIds();
  // The order is read from the list of queued ids, because Expect picks messages by type and would
  // pass whichever came first.
  const auto quit = std::find(queued.begin(), queued.end(), OutGameRespone::kId);
  ASSERT_NE(quit, queued.end()) << "no answer to leaving";
  EXPECT_EQ(std::count(quit, queued.end(), AccountRespone::kId), 1) << "no balance after the answer";
  EXPECT_EQ(std::count(queued.begin(), quit, AccountRespone::kId), 0) << "the balance came before the answer";
  auto balance = c->Expect<AccountRespone>(0ms);
  ASSERT_TRUE(balance);
  EXPECT_EQ(balance->uin, uin);
  EXPECT_EQ(balance->type, 1u);  // the coins
  EXPECT_EQ(balance->number, after);
}

// Same play as in the ordinary room, but the account must stay at 10000 while the room's own
// balance moves.
TEST(DevServerRoom, TheExperienceRoomsCoinsAreNotKept) {
  constexpr std::uint32_t kExperienceRoom = 16781312;  // flag 12 in tdictroom.json, gun 1
  auto config = QuietConfig();
  config.seed = 5;
  Started s(config);
  ASSERT_TRUE(s.ok) << s.server.error();
  std::uint32_t uin = 0;
  auto c = Guest(s.server, "device-practice", &uin);
  auto entry = Enter(*c, uin, kExperienceRoom);
  ASSERT_TRUE(entry);
  ASSERT_EQ(entry->intoroom_flag, 1);
  // The time to play comes from the configuration.
  EXPECT_EQ(entry->lefttime, config.experienceSeconds);
  ASSERT_EQ(entry->userdata.size(), 1u);
  EXPECT_EQ(entry->userdata[0].bullet, 10000);  // the account's coins to play with
  const Play play = ShootUntilTwoCatches(*c, uin);
  const std::int64_t spent = play.spent, won = play.won;
  ASSERT_EQ(play.catches, 2);
  ASSERT_NE(won, spent) << "the draws left the balance where it was: nothing to tell";
  EXPECT_EQ(s.server.store()->Get(uin)->coin, 10000);
  // The room keeps the balance played with: a second player sees it on the first one's seat.
  std::uint32_t other = 0;
  // The store cannot show the room's balance, so a second player enters and reads it from the seat
  // list.
  auto c2 = Guest(s.server, "device-practice-2", &other);
  auto seen = Enter(*c2, other, kExperienceRoom);
  ASSERT_TRUE(seen);
  bool found = false;
  for (const auto& u : seen->userdata) {
    if (u.uin != uin) continue;
    found = true;
    // The same sum as in an ordinary room, held by the room instead of the account.
    EXPECT_EQ(u.bullet, 10000 - spent + won);
  }
  EXPECT_TRUE(found) << "the first player is not in the room";

  // Back in the hall the next balance the client hears is the account's, without the room's coins.
  OutGameRequest out;
  out.uin = uin;
  c->Send(out);
  ASSERT_TRUE(c->Expect<OutGameRespone>());
  NewMailListRequest list;
  list.uin = uin;
  c->Send(list);
  auto mails = c->Expect<NewMailListRespone>();
  ASSERT_TRUE(mails && !mails->mail_list.empty());
  // Claiming the welcome mail is used to make the server send a balance.
  ReceiveMailRewardRequest claim;
  claim.uin = uin;
  claim.mail_id = mails->mail_list.at(0).mail_id;
  c->Send(claim);
  ASSERT_TRUE(c->Expect<ReceiveMailRewardRespone>());
  // Takes the first balance that arrives. One sent on leaving would be met here with another
  // number, so this also covers that leaving this room sends none.
  auto balance = c->Expect<AccountRespone>();
  ASSERT_TRUE(balance);
  EXPECT_EQ(balance->type, 1u);
  EXPECT_EQ(balance->number, 11000);  // the start coins and the welcome mail's
}

TEST(DevServerRoom, EnergyGunAfterEnoughShotsAndTimedBroadcasts) {
  auto config = QuietConfig();
  // One shot is enough to earn the energy gun, so the first catch can bring it.
  config.energyShots = 1;
  config.energySeconds = 0.5;
  config.broadcasts = {"Big prizes tonight"};
  config.broadcastSeconds = 0.2;
  Started s(config);
  ASSERT_TRUE(s.ok) << s.server.error();
  std::uint32_t uin = 0;
  auto c = Guest(s.server, "device-energy", &uin);
  // Arrives before the player has entered a room: broadcasts go to the hall as well.
  auto text = c->Expect<SystemBroadcastRespone>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->data, "Big prizes tonight");
  ASSERT_TRUE(Enter(*c, uin));
  std::optional<HitFishRespone> catchAnswer;
  // Stops at the first catch, or after 30 shots without one, which the assertion below reports.
  for (std::uint32_t order = 1; order <= 30 && !catchAnswer; ++order) {
    Shoot(*c, uin, order);
    Hit(*c, uin, order, Clownfish((order - 1) % 3));
    Sync(*c);
    catchAnswer = c->Expect<HitFishRespone>(0ms);
  }
  ASSERT_TRUE(catchAnswer);
  auto ready = c->Expect<protoDoubleRewardReady>();
  ASSERT_TRUE(ready);
  EXPECT_EQ(ready->seatId, 1);
  // The announcement names the very fish whose catch earned the gun.
  EXPECT_EQ(ready->fishInsId, catchAnswer->fishdata.at(0).fishid);
  auto start = c->Expect<protoDoubleRewardNotice>();
  ASSERT_TRUE(start);
  // 0.5 seconds from the configuration, sent in milliseconds. A second notice with 0 left marks
  // the end.
  EXPECT_EQ(start->timeLeft, 500);
  auto end = c->Expect<protoDoubleRewardNotice>();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->timeLeft, 0);
}

// Two kinds of rush on the balances: 50 accounts giving to one at the same time, then one account
// sending more gifts than it can pay for.
TEST(DevServerHall, FiftyConcurrentGiftsMoveCoinsExactlyOnce) {
  Started s;
  ASSERT_TRUE(s.ok) << s.server.error();
  std::uint32_t receiver = 0;
  auto target = Guest(s.server, "device-receiver", &receiver);
  constexpr int kSenders = 50;
  std::vector<std::unique_ptr<DevClient>> senders;
  std::vector<std::uint32_t> uins(kSenders);
  // All logins are done before the first thread starts, so the threads compete over the gifts
  // alone.
  for (int k = 0; k < kSenders; ++k)
    senders.push_back(Guest(s.server, "device-sender-" + std::to_string(k), &uins[k]));
  std::atomic<int> ok{0};
  std::vector<std::thread> threads;
  for (int k = 0; k < kSenders; ++k) {
    // The loop's number is captured by value, as it changes while the threads run. Each thread
    // uses its own client and uin; the counter they share is atomic.
    threads.emplace_back([&, k] {
      protoPresentCoinRequest gift;
      gift.uin = uins[k];
      gift.targetUin = receiver;
      gift.coin = 100;
      senders[k]->Send(gift);
      auto answer = senders[k]->Expect<protoPresentCoinResponse>();
      // The answer carries the coins taken, not the balance left.
      if (answer && answer->result == 0 && answer->value == 100) ++ok;
    });
  }
  // The totals below are final only once every thread has had its answer.
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), kSenders);
  // 10000 + 100 * 50 = 15000; a lost update between two gifts would show as less.
  EXPECT_EQ(s.server.store()->Get(receiver)->coin, 10000 + 100 * kSenders);
  EXPECT_EQ(s.server.store()->Gifts(receiver, 1).size(), static_cast<std::size_t>(kSenders));

  // One sender's 50 gifts at once: only what the balance covers goes through, never below 0.
  for (int k = 0; k < kSenders; ++k) {
    protoPresentCoinRequest gift;
    gift.uin = uins[0];
    gift.targetUin = receiver;
    gift.coin = 300;
    senders[0]->Send(gift);
  }
  int accepted = 0;
  // All 50 gifts were sent before this, and each must be answered, whether accepted or refused.
  for (int k = 0; k < kSenders; ++k) {
    auto answer = senders[0]->Expect<protoPresentCoinResponse>();
    ASSERT_TRUE(answer);
    if (answer->result == 0) {
      ++accepted;
      EXPECT_EQ(answer->value, 300);
    } else {
      EXPECT_EQ(answer->result, 10000050);
      EXPECT_EQ(answer->value, 0);
    }
  }
  // The first gift left 9900, which covers 33 gifts of 300; the other 17 are refused and exactly 0
  // remains.
  EXPECT_EQ(accepted, 9900 / 300);
  EXPECT_EQ(s.server.store()->Get(uins[0])->coin, 9900 % 300);
  protoPresentRecordRequest records;
  records.uin = uins[0];
  records.type = 1;  // the gifts given
  senders[0]->Send(records);
  auto sent = senders[0]->Expect<protoPresentRecordResponse>();
  ASSERT_TRUE(sent);
  // The gift of 100 and the 33 accepted ones make 34 records; refused gifts leave none.
  EXPECT_EQ(sent->infoList.size(), static_cast<std::size_t>(1 + accepted));
}

// Each refusal carries one of the gift codes the client has a text for, takes nothing, and moves
// no coins.
TEST(DevServerHall, RefusedGiftsAnswerTheClientsCodesAndTakeNothing) {
  Started s;
  ASSERT_TRUE(s.ok) << s.server.error();
  std::uint32_t giver = 0, receiver = 0;
  auto c = Guest(s.server, "device-refused-giver", &giver);
  // Only the account is needed, so the client is dropped at once: a gift's receiver need not be
  // connected.
  Guest(s.server, "device-refused-receiver", &receiver);
  struct Case {
    const char* what;
    std::uint32_t target;
    std::int64_t coin;
    std::int32_t result;
  };
  // 100000001 is also more than the balance but must answer 10000049, so the limit is checked
  // before the balance. 10001 is one coin more than the giver has. An unknown player and the
  // giver's own number share one code.
  const Case cases[] = {
      {"nothing", receiver, 0, 10000048},          {"negative", receiver, -5, 10000048},
      {"above the limit", receiver, 100000001, 10000049}, {"more than the balance", receiver, 10001, 10000050},
      {"no such player", 0x7fffffff, 100, 10000047},      {"oneself", giver, 100, 10000047},
  };
  for (const Case& k : cases) {
    protoPresentCoinRequest gift;
    gift.uin = giver;
    gift.targetUin = k.target;
    gift.coin = k.coin;
    c->Send(gift);
    auto answer = c->Expect<protoPresentCoinResponse>();
    ASSERT_TRUE(answer) << k.what;
    EXPECT_EQ(answer->result, k.result) << k.what;
    EXPECT_EQ(answer->value, 0) << k.what;
  }
  EXPECT_EQ(s.server.store()->Get(giver)->coin, 10000);
  EXPECT_EQ(s.server.store()->Get(receiver)->coin, 10000);
}

TEST(DevServerHall, RestartKeepsBalancesAndRecords) {
  // The process id in the name keeps test runs at the same time apart.
  const auto dir = std::filesystem::temp_directory_path() / ("fishdev-restart-" + std::to_string(getpid()));
  // A failed assertion leaves the test before the removal at its end, so files of an earlier run
  // with the same process id may still lie here.
  std::filesystem::remove_all(dir);
  auto config = QuietConfig();
  config.dataDir = dir.string();
  std::uint32_t uin = 0;
  {
    // The block ends this server before the second one opens the same directory. Each runs as a
    // process of its own, so nothing but the files can carry the balance over.
    Started s(config, DevServerRunner::Mode::ChildProcess);
    ASSERT_TRUE(s.ok) << s.server.error();
    auto c = Guest(s.server, "device-keep", &uin);
    ASSERT_TRUE(Enter(*c, uin));
    for (std::uint32_t order = 1; order <= 5; ++order) Shoot(*c, uin, order);
    OutGameRequest out;
    out.uin = uin;
    c->Send(out);
    // Requests are handled in order, so this answer means that the five shots and the leaving are
    // done before the server is stopped.
    ASSERT_TRUE(c->Expect<OutGameRespone>());
  }
  Started again(config, DevServerRunner::Mode::ChildProcess);
  ASSERT_TRUE(again.ok) << again.server.error();
  DevClient c;
  ASSERT_TRUE(c.Connect(again.server.ports().game));
  auto login = c.Login(DevClient::GuestLogin("device-keep"));
  EXPECT_EQ(login.uin, uin);
  EXPECT_EQ(login.coin, 10000 - 5);
  protoFishMatchResultRequestV2 records;
  records.uin = uin;
  records.nPage = 0;
  c.Send(records);
  auto page = c.Expect<protoFishMatchResultResponseV2>();
  ASSERT_TRUE(page);
  // One stay in a room makes one record, with the cost of its five shots at 1 coin each.
  ASSERT_EQ(page->vecMatchInfo.size(), 1u);
  EXPECT_EQ(page->vecMatchInfo[0].nCost, 5);
  std::filesystem::remove_all(dir);
}

// Three ways a server can fail a client at login, each on a server of its own: silence, a close
// right after accepting, and a close after a good login.
TEST(DevServerFaults, ScriptedFaults) {
  {
    auto config = QuietConfig();
    config.faults.neverAnswerLogin = true;
    Started s(config);
    ASSERT_TRUE(s.ok);
    DevClient c;
    ASSERT_TRUE(c.Connect(s.server.ports().game));
    c.Send(*std::make_unique<protoAuthorizeReqV2>(DevClient::GuestLogin("device-f")));
    EXPECT_FALSE(c.WaitFor(protoAuthorizeResp::kId, 500ms));
    // Silence is the fault being played: the connection stays open, so a client has to notice by
    // its own timeout.
    EXPECT_FALSE(c.WaitClosed(100ms));
  }
  {
    auto config = QuietConfig();
    config.faults.closeAfterAccept = true;
    Started s(config);
    ASSERT_TRUE(s.ok);
    DevClient c;
    ASSERT_TRUE(c.Connect(s.server.ports().game));
    EXPECT_TRUE(c.WaitClosed());
  }
  {
    auto config = QuietConfig();
    config.faults.closeAfterLoginCode = 1008;
    Started s(config);
    ASSERT_TRUE(s.ok);
    DevClient c;
    ASSERT_TRUE(c.Connect(s.server.ports().game));
    // The login itself succeeds; the close with the scripted code comes after it, first as a
    // message and then as the end of the connection.
    EXPECT_EQ(c.Login(DevClient::GuestLogin("device-g")).errcode, 0);
    auto close = c.Expect<CloseClientErrorRespone>();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->error_code, 1008);
    EXPECT_TRUE(c.WaitClosed());
  }
}

// Builds a frame by hand, so that a test can send what the message classes would not. The header
// has 4 bytes of length, 4 of id and 8 of check, highest byte first: id 10501 becomes 00 00 29 05.
// The length counts the header too, so an empty body gives 16.
std::vector<std::uint8_t> Frame(std::uint32_t id, std::vector<std::uint8_t> body, bool goodCheck = true) {
  std::vector<std::uint8_t> f(16);
  f.insert(f.end(), body.begin(), body.end());
  const auto len = static_cast<std::uint32_t>(f.size());
  for (int k = 0; k < 4; ++k) {
    f[k] = static_cast<std::uint8_t>(len >> (24 - 8 * k));
    f[4 + k] = static_cast<std::uint8_t>(id >> (24 - 8 * k));
  }
  // The check is computed over the whole frame with this code standing in its place, and the
  // result then overwrites it. Length, id and body must be complete before this step.
  std::uint64_t check = ZvBuild::kDefaultCheckCode;
  for (int k = 0; k < 8; ++k) f[8 + k] = static_cast<std::uint8_t>(check >> (56 - 8 * k));
  check = Crc64::CRC64::Compute(f);
  // One flipped bit makes the check the only thing wrong with the frame.
  if (!goodCheck) check ^= 1;
  for (int k = 0; k < 8; ++k) f[8 + k] = static_cast<std::uint8_t>(check >> (56 - 8 * k));
  return f;
}

TEST(DevServerBadInput, RefusedClosedNothingWrittenOthersServed) {
  Started s;
  ASSERT_TRUE(s.ok) << s.server.error();
  std::uint32_t uin = 0;
  auto bystander = Guest(s.server, "device-bystander", &uin);
  // A complete packed frame: its body starts behind the 16 header bytes, which is where the cases
  // below cut it.
  const auto login = DevClient::GuestLogin("device-bad").packData();
  auto truncated = login;
  // The shortened and the lengthened body are framed again with a matching length and check, so it
  // is the structure that gets refused and not the frame.
  truncated.resize(truncated.size() - 3);
  auto surplus = std::vector<std::uint8_t>(login.begin() + 16, login.end());
  surplus.push_back(0);
  IntoGameRequest early;
  // A well-formed request whose only fault is that no login came before it.
  early.room_id = kFirstRoom;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // The first two cases are bare headers with a bad length: 15 is one less than the header itself,
  // and 0x7F000000 is far beyond what a message may announce.
  const Case cases[] = {
      {"length below a header", {0, 0, 0, 15, 0, 0, 0x27, 0x1D, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"length beyond the bound", {0x7F, 0, 0, 0, 0, 0, 0x27, 0x1D, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"check fails", Frame(10501, std::vector<std::uint8_t>(login.begin() + 16, login.end()), false)},
      {"unknown id", Frame(5, {})},
      {"structure too short",
       Frame(10501, std::vector<std::uint8_t>(truncated.begin() + 16, truncated.end()))},
      {"bytes after the structure", Frame(10501, surplus)},
      {"server message sent to the server", Frame(110000, {})},
      {"room entry before login", early.packData()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DevClient c;
    ASSERT_TRUE(c.Connect(s.server.ports().game));
    c.SendRaw(k.bytes);
    EXPECT_TRUE(c.WaitClosed());
    EXPECT_FALSE(c.WaitFor(protoAuthorizeResp::kId, 0ms));
    // The login cases carry this device, so an account under it would mean that a refused login
    // was still acted on.
    EXPECT_FALSE(s.server.store()->Find(devserver::AccountKind::Guest, "device-bad"));
    ClientHeartbeatRequest beat;
    beat.time = 1;
    // A client logged in before all this must still be answered after every bad connection.
    bystander->Send(beat);
    EXPECT_TRUE(bystander->Expect<ClientHeartbeatRespone>());
  }
  EXPECT_TRUE(s.server.LogContains("refused: frame check failed"));
  EXPECT_TRUE(s.server.LogContains("refused: unknown message id 5"));
  EXPECT_TRUE(s.server.LogContains("before login"));

  // After login, a server message is refused too; a request without a service is only logged.
  DevClient c;
  ASSERT_TRUE(c.Connect(s.server.ports().game));
  ASSERT_EQ(c.Login(DevClient::GuestLogin("device-late")).errcode, 0);
  protoMoneyTreeInfoRequest unserved;
  c.Send(unserved);
  ClientHeartbeatRequest beat;
  beat.time = 2;
  c.Send(beat);
  // The echo proves that the request without a service did not cost the client its connection.
  EXPECT_TRUE(c.Expect<ClientHeartbeatRespone>());
  EXPECT_TRUE(s.server.LogContains("not served: 35011"));
  // The frame itself is well formed, so the refusal is for the id, which belongs to a message from
  // the server.
  c.SendRaw(Frame(110001, {0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(c.WaitClosed());
}

TEST(DevServerUpdate, SwitchesAndNoticesFromConfiguration) {
  auto config = QuietConfig();
  config.switches = {{1503003, 1}, {1503010, 0}};
  config.notices = {{1, "Maintenance", "Tonight at 2", "2026-12-19"}};
  Started s(config);
  ASSERT_TRUE(s.ok) << s.server.error();
  DevClient c;
  // The update server has its own port and answers without a login.
  ASSERT_TRUE(c.Connect(s.server.ports().update));
  UpdateSvrSwitchRequest sw;
  c.Send(sw);
  auto switches = c.Expect<UpdateSvrSwitchRespone>();
  ASSERT_TRUE(switches);
  // The switch with value 0 is sent as well: the list carries what is configured, not only what is
  // on.
  ASSERT_EQ(switches->data.size(), 2u);
  EXPECT_EQ(switches->data[0].id, 1503003u);
  EXPECT_EQ(switches->data[0].flag, 1u);
  UpdateSvrNoticeRequest notice;
  c.Send(notice);
  auto notices = c.Expect<UpdateSvrNoticeRespone>();
  ASSERT_TRUE(notices);
  ASSERT_EQ(notices->data.size(), 1u);
  EXPECT_EQ(notices->data[0].note, "Tonight at 2");
  // The update server serves nothing else.
  c.Send(*std::make_unique<protoAuthorizeReqV2>(DevClient::GuestLogin("device-u")));
  // A valid login sent to this port is refused by closing the connection.
  EXPECT_TRUE(c.WaitClosed());
}

}  // namespace
