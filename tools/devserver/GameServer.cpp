// The protocol headers come before Asio: the terminal header Asio pulls in defines ECHO, the
// name of message id 1.
#include "protocol/Crc64.h"
#include "protocol/Messages.h"
#include "protocol/MsgType.h"
//
#include "devserver/GameServer.h"

#include <openssl/rand.h>

#include <asio.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "devserver/HitRules.h"
#include "devserver/LoginSign.h"
#include "devserver/RoomFill.h"

namespace devserver {

namespace {

using namespace FishStructs;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// A frame larger than this is no frame of this protocol: the largest lists are a few kilobytes.
constexpr std::uint32_t kMaxFrame = 1u << 20;
constexpr std::uint32_t kKeepAliveId = 3;
// Seats are numbered from 1 to this value, which leaves 0 free to mean that there is no seat.
constexpr int kSeats = 4;
constexpr std::uint8_t kExperienceFlag = 12;  // the room flag of the experience room
// Thaws, scene changes, bot shots and the end of the energy gun are noticed on a tick, so each can
// come about this much late.
constexpr auto kTick = std::chrono::milliseconds(100);

// Login answer codes (the client's list of authorisation errors).
enum AuthCode : std::int32_t {
  kAuthOk = 0,
  kAuthProtoFault = 2,
  kAuthDevNull = 4,
  kAuthAccountFault = 7,
  kAuthOutOfService = 9,
  kAuthForbidden = 10,
  kAuthNoAccount = 13,
  kAuthUpdate = 20,
};
// The gift rules the server announces, and the refusals of a gift the client knows: a gift
// outside the rules (an unknown or own receiver included), too small, too large, or more than
// the balance.
constexpr std::int64_t kGiftMost = 100000000;
constexpr std::int32_t kGiftRefused = 10000047;
constexpr std::int32_t kGiftTooSmall = 10000048;
constexpr std::int32_t kGiftTooLarge = 10000049;
constexpr std::int32_t kGiftTooFewCoins = 10000050;

// Translates the store's verdict into the client's refusal codes. A gift that is too large has no
// case here because the request handler turns it down before the store is asked.
std::int32_t GiftAnswerCode(GiftResult result) {
  switch (result) {
    case GiftResult::Ok:
      return 0;
    case GiftResult::BadAmount:
      return kGiftTooSmall;
    case GiftResult::NotEnoughCoins:
      return kGiftTooFewCoins;
    case GiftResult::NoSuchTarget:
    case GiftResult::SameAccount:
      break;
  }
  return kGiftRefused;
}

// Reasons of the close message 9999.
constexpr std::int32_t kCloseOtherPlaceLogin = 1004;
constexpr std::int32_t kCloseIllegalProtocol = 1007;

std::uint32_t UnixNow() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

// Each byte gives two digits, high half first: 0x3f becomes "3f", and 16 bytes make a text of 32
// characters.
std::string RandomHex(int bytes) {
  std::vector<unsigned char> raw(static_cast<std::size_t>(bytes));
  RAND_bytes(raw.data(), bytes);
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char b : raw) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Parses a frame into its structure and insists that the structure uses every byte: a frame with
// bytes left over was not made from this structure.
template <typename T>
T ParseExact(std::span<const std::uint8_t> frame) {
  T message;
  ByteArray reader(frame, 0);
  message.getData(reader);
  // The exception travels up to Session::FrameDone, which closes the connection. Handlers parse
  // before they act, so a malformed request changes nothing.
  if (!reader.end()) throw CodecException("bytes after the last field");
  return message;
}

enum class Role { Game, Update };

// True for the ids of the structures the client sends; the others are the servers' own.
bool IsClientRequest(std::uint32_t id) {
// The message table is expanded with one test per message: the direction is pasted into a macro
// name that becomes true or false, records expand to nothing, and id 0 never matches. A message
// added to the table is covered without a change here. The macros are undefined afterwards so that
// the names stay free.
#define FISH_DIRECTION_ToServer true
#define FISH_DIRECTION_ToClient false
#define FISH_RECORD(name, ...)
#define FISH_MESSAGE(name, msgId, direction, ...) \
  if (FISH_DIRECTION_##direction && name::kId == id && id != 0) return true;
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE
#undef FISH_DIRECTION_ToServer
#undef FISH_DIRECTION_ToClient
  return false;
}

}  // namespace

struct Session;

namespace {

// One seat's occupant, a person or a bot, for a single visit: cost, score, catches and open shots
// start empty on entry and are gone when the seat is given up. For a person in an ordinary room
// coins mirrors the stored balance; for a bot, or in the experience room, it is the only balance
// there is.
struct Player {
  std::uint32_t uin = 0;
  std::string name;
  std::uint32_t seat = 0;
  std::int64_t coins = 0;
  std::uint32_t gun = 1;
  bool bot = false;
  // Weak, so that a seat does not keep a closed connection alive. A bot leaves it empty, and
  // lock() then gives null.
  std::weak_ptr<Session> session;
  // Orders of shots paid for and not yet answered by a hit request, with the gun that fired.
  std::map<std::uint32_t, std::uint32_t> openShots;
  std::int64_t cost = 0;
  std::int64_t score = 0;
  std::map<std::uint32_t, std::uint32_t> caught;  // fish type -> count
  std::uint32_t enterTime = 0;
  Clock::time_point nextBotShot{};
  int shotsSinceEnergy = 0;
  bool energy = false;  // the energy gun doubles this player's catches until energyUntil
  Clock::time_point energyUntil{};
};

// What the others in the room hear when a player sits down.
PlayerJoinRespone JoinNotice(const Player& p) {
  PlayerJoinRespone join;
  join.uin = p.uin;
  join.name = p.name;
  join.seatid = p.seat;
  join.bullet = p.coins;
  join.gunid = static_cast<std::int16_t>(p.gun);
  return join;
}

// One table in play. It is made on the first entry and erased when the last person leaves, so the
// scene position, caught fish and bots do not survive an empty room. The next visitor starts at
// the first scene.
struct Room {
  // Null marks a room that was just made; EnterRoom then sets the row and starts a scene. The
  // other functions rely on it being set.
  const RoomRow* row = nullptr;
  std::size_t sceneIndex = 0;
  std::uint32_t sceneId = 0;
  // The scene clock: seconds played before runningSince, plus the time since, unless frozen.
  double baseSeconds = 0;
  Clock::time_point runningSince{};
  bool frozen = false;
  Clock::time_point frozenUntil{};
  // Ids of the fish that are gone from the current scene: those caught, and those held back when
  // rooms are filled. A newcomer is sent this list with the scene, and it is cleared when a scene
  // starts.
  std::set<std::uint32_t> dead;
  std::map<std::uint32_t, Player> seats;  // seat 1..4 -> player

  // The experience room plays on a balance of its own: a person sits down with the account's
  // coins, and nothing shot or won there reaches the account.
  bool Experience() const { return row && row->flag == kExperienceFlag; }
  // With baseSeconds 12.5 and a clock running for 3 seconds this gives 15.5. While frozen it stays
  // at baseSeconds, so whoever freezes the room must store the current time there first.
  double SceneSeconds(Clock::time_point now) const {
    if (frozen) return baseSeconds;
    return baseSeconds + std::chrono::duration<double>(now - runningSince).count();
  }
  int RealPlayers() const {
    int n = 0;
    for (const auto& [seat, p] : seats) n += p.bot ? 0 : 1;
    return n;
  }
  Player* Find(std::uint32_t uin) {
    for (auto& [seat, p] : seats) {
      if (p.uin == uin) return &p;
    }
    return nullptr;
  }
  // Gives the lowest empty seat, or 0 when all are taken. Bots count as taking a seat; EnterRoom
  // decides whether one has to make way.
  std::uint32_t FreeSeat() const {
    for (std::uint32_t s = 1; s <= kSeats; ++s) {
      if (!seats.count(s)) return s;
    }
    return 0;
  }
};

}  // namespace

// All the state of the game and update servers. Once Start has launched the thread, sessions,
// rooms and generators are touched only by handlers on the io context, which one thread runs, so
// they need no lock. Work from another thread has to be posted.
struct GameServer::Impl {
  // The configuration, store, tables, token book and log are kept as references and must outlive
  // this object. With a fish count set, the fill scene is looked up and planned here, so an
  // unknown scene id fails at construction and not when the first player enters.
  Impl(const DevConfig& c, AccountStore& s, const GameTables& t, TokenBook& k, WireLog& l)
      : config(c),
        store(s),
        tables(t),
        tokens(k),
        log(l),
        rng(c.seed),
        botRng(c.seed ^ 0x9E3779B97F4A7C15ull) {
    if (c.roomFish == 0) return;
    fillScene = t.scene(c.roomFishScene);
    if (!fillScene) {
      throw std::runtime_error("config \"room_fish_scene\": scene " + std::to_string(c.roomFishScene) +
                               " is not in the tables");
    }
    fill = PlanRoomFill(*fillScene, c.roomFish);
    l.Line("rooms filled from scene " + std::to_string(fillScene->id) + ": " + std::to_string(c.roomFish) +
           " fish asked, the scene brings up to " + std::to_string(fill.peak) + " at once, " +
           std::to_string(fill.heldBack.size()) + " held back");
  }

  const DevConfig& config;
  AccountStore& store;
  const GameTables& tables;
  TokenBook& tokens;
  WireLog& log;
  asio::io_context io;
  std::unique_ptr<tcp::acceptor> gameAcceptor;
  std::unique_ptr<tcp::acceptor> updateAcceptor;
  std::unique_ptr<asio::steady_timer> ticker;
  std::thread thread;
  int nextSession = 1;
  // Holds each accepted connection until Session::Close takes it out. Pending handlers carry a
  // shared pointer of their own, so a session can outlast its removal until they have run.
  std::set<std::shared_ptr<Session>> sessions;
  // A map keeps references to its elements valid while others are added or erased, which the
  // handlers rely on when they hold a Room reference.
  std::map<std::uint32_t, Room> rooms;  // room id -> room, made on first entry
  std::mt19937_64 rng;                  // hit draws of the players
  std::mt19937_64 botRng;               // the bots' choices and draws, apart so they never shift the players'
  std::uint32_t nextBotUin = 900000000;
  const SceneScript* fillScene = nullptr;  // with "room_fish": the scene every room plays
  RoomFillPlan fill;
  std::size_t nextBroadcast = 0;
  // Starts at the construction time, so the first broadcast goes out on the first tick; later ones
  // follow at the configured distance.
  Clock::time_point broadcastAt = Clock::now();

  void Accept(tcp::acceptor& acceptor, Role role);
  void Tick();
  void Dispatch(const std::shared_ptr<Session>& s, std::uint32_t id, std::span<const std::uint8_t> frame);
  void DispatchGame(const std::shared_ptr<Session>& s, std::uint32_t id, std::span<const std::uint8_t> frame);
  void DispatchUpdate(const std::shared_ptr<Session>& s, std::uint32_t id,
                      std::span<const std::uint8_t> frame);
  void Login(const std::shared_ptr<Session>& s, const protoAuthorizeReqV2& m);
  void RefuseLogin(const std::shared_ptr<Session>& s, std::int32_t code, const std::string& note = {});
  void SendLoginAnswer(const std::shared_ptr<Session>& s, const Account& a, bool created);
  void EnterRoom(const std::shared_ptr<Session>& s, std::uint32_t roomId);
  void LeaveRoom(const std::shared_ptr<Session>& s, bool answerSelf);
  void Shoot(Room& room, Player& p, std::uint32_t order, std::int32_t x, std::int32_t y);
  void Hit(Room& room, Player& p, const HitFishRequest& m, std::mt19937_64& draw);
  void StartScene(Room& room, std::size_t index);
  void SendScene(Room& room, Session& s);
  void FillBots(Room& room);
  void BotTurn(Room& room, Player& bot, Clock::time_point now);
  void ToRoom(Room& room, MsgHead& m, std::uint32_t exceptUin = 0);
  void ToAllLoggedIn(MsgHead& m);
  void PushBalance(std::uint32_t uin, std::int64_t coin);
  std::shared_ptr<Session> SessionOf(std::uint32_t uin);
  void Hall(const std::shared_ptr<Session>& s, std::uint32_t id, std::span<const std::uint8_t> frame);
};

// One accepted connection. Every operation runs on the io thread.
struct Session : std::enable_shared_from_this<Session> {
  Session(GameServer::Impl& server, tcp::socket socket, Role role, int number)
      : server(server),
        socket(std::move(socket)),
        role(role),
        name((role == Role::Game ? "game#" : "update#") + std::to_string(number)),
        keepAlive(server.io) {}

  GameServer::Impl& server;
  tcp::socket socket;
  Role role;
  std::string name;
  asio::steady_timer keepAlive;
  std::array<std::uint8_t, MsgHead::kHeaderSize> header{};
  std::vector<std::uint8_t> frame;
  std::deque<std::vector<std::uint8_t>> outbox;
  bool writing = false;
  bool closeWhenFlushed = false;
  bool closed = false;
  bool loggedIn = false;
  std::uint32_t uin = 0;
  std::uint32_t roomId = 0;

  void Begin() {
    ReadHeader();
    ArmKeepAlive();
  }

  // The timer arms itself again after each probe. A probe left unanswered has no consequence here;
  // only a failed read or write shows that the peer is gone. Close cancels the timer, and the
  // handler then ends on the error code.
  void ArmKeepAlive() {
    if (server.config.keepAliveSeconds <= 0) return;
    keepAlive.expires_after(std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(server.config.keepAliveSeconds)));
    keepAlive.async_wait([self = shared_from_this()](const asio::error_code& ec) {
      if (ec || self->closed) return;
      MsgHead probe;
      probe.protocol_id = kKeepAliveId;
      self->Send(probe);
      self->ArmKeepAlive();
    });
  }

  // Reads one frame in two steps, header and then the rest. The length is big-endian and counts
  // the header too: the bytes 00 00 01 2C mean 300 in all. It is checked before the buffer is
  // resized, so a wild length cannot ask for a huge allocation, and a length below the header size
  // cannot make the subtraction for the second read wrap.
  void ReadHeader() {
    asio::async_read(
        socket, asio::buffer(header), [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
          if (ec) return self->Lost(ec);
          const std::uint32_t len = (std::uint32_t{self->header[0]} << 24) |
                                    (std::uint32_t{self->header[1]} << 16) |
                                    (std::uint32_t{self->header[2]} << 8) | self->header[3];
          if (len < MsgHead::kHeaderSize || len > kMaxFrame) {
            return self->Refuse("frame length " + std::to_string(len) + " out of bounds");
          }
          self->frame.assign(self->header.begin(), self->header.end());
          self->frame.resize(len);
          // A frame without a body is complete already, so the second read is skipped.
          if (len == MsgHead::kHeaderSize) return self->FrameDone();
          asio::async_read(
              self->socket,
              asio::buffer(self->frame.data() + MsgHead::kHeaderSize, len - MsgHead::kHeaderSize),
              [self](const asio::error_code& ec2, std::size_t) {
                if (ec2) return self->Lost(ec2);
                self->FrameDone();
              });
        });
  }

  // The checksum is tested before the id is read from bytes 4 to 7, so a damaged frame is neither
  // logged as an exchange nor dispatched. The id is big-endian as well: 00 00 29 05 is 10501.
  void FrameDone() {
    if (!Crc64::CRC64::CheckCrc64(frame)) return Refuse("frame check failed");
    const std::uint32_t id = (std::uint32_t{frame[4]} << 24) | (std::uint32_t{frame[5]} << 16) |
                             (std::uint32_t{frame[6]} << 8) | frame[7];
    server.log.Exchange(name, true, id, frame);
    try {
      server.Dispatch(shared_from_this(), id, frame);
    } catch (const CodecException& e) {
      return Refuse("malformed " + std::to_string(id) + ": " + e.what());
    }
    // The next read starts only after the handler has returned. Requests of one connection are
    // therefore served in order, and the frame buffer is not overwritten while a handler still
    // looks at it.
    if (!closed) ReadHeader();
  }

  // The message is packed at once, so the caller may change or drop it afterwards. Bytes wait in
  // the outbox in call order, and answers leave in the order they were sent. On a closed session
  // nothing is logged or queued.
  void Send(MsgHead& message) {
    if (closed) return;
    std::vector<std::uint8_t> bytes = message.packData();
    server.log.Exchange(name, false, message.protocol_id, bytes);
    outbox.push_back(std::move(bytes));
    Flush();
  }

  // Keeps one write in flight: overlapping async_write calls on one socket could mix their bytes.
  // The front buffer stays in the outbox until its write completes, and appending to a deque does
  // not move it, so the pointer given to Asio stays good. Each completion calls Flush again for
  // the next buffer, and an empty queue closes the session if CloseWith asked for it.
  void Flush() {
    if (writing || outbox.empty() || closed) {
      if (!writing && outbox.empty() && closeWhenFlushed) Close();
      return;
    }
    writing = true;
    asio::async_write(socket, asio::buffer(outbox.front()),
                      [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
                        self->writing = false;
                        if (ec) return self->Lost(ec);
                        self->outbox.pop_front();
                        self->Flush();
                      });
  }

  // A logged refusal of bad input: the connection is closed, nothing of the request is kept.
  void Refuse(const std::string& reason) {
    server.log.Line(name + " refused: " + reason + "; closing");
    Close();
  }

  // Sends 9999 with a reason, then closes once it is written.
  void CloseWith(std::int32_t reason) {
    CloseClientErrorRespone m;
    m.error_code = reason;
    Send(m);
    // Set once the message is queued. Everything sent earlier still goes out first, and the
    // completion of the last write then finds the outbox empty and closes.
    closeWhenFlushed = true;
    Flush();
  }

  // Reads and writes cut off by our own Close end here too, with an error. The test for closed
  // keeps them from being logged as the peer's doing.
  void Lost(const asio::error_code& ec) {
    if (closed) return;
    server.log.Line(name + " closed by peer (" + ec.message() + ")");
    Close();
  }

  // The one way a connection ends, whether by refusal, logout, peer loss or Stop. The flag is set
  // first, so a repeated call does nothing and Send drops whatever comes later. LeaveRoom then
  // frees the seat and stores the visit, and last of all the session leaves the set; its caller
  // must still hold a shared pointer at that point.
  void Close() {
    if (closed) return;
    closed = true;
    asio::error_code ignored;
    keepAlive.cancel();
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    server.LeaveRoom(shared_from_this(), false);
    server.sessions.erase(shared_from_this());
  }
};

namespace {
void Ignore(Session& s, const char* what) { s.server.log.Line(s.name + " ignored: " + what); }
}  // namespace

GameServer::GameServer(const DevConfig& config, AccountStore& store, const GameTables& tables,
                       TokenBook& tokens, WireLog& log)
    : impl_(std::make_unique<Impl>(config, store, tables, tokens, log)) {}

GameServer::~GameServer() { Stop(); }

// Binds both acceptors before anything runs, so a port in use throws here, in the caller's thread.
// The first accepts and the first tick are queued before the thread starts, which gives io.run()
// work from the outset and keeps this setup free of races.
void GameServer::Start(std::uint16_t gamePort, std::uint16_t updatePort) {
  const auto loopback = asio::ip::make_address("127.0.0.1");
  impl_->gameAcceptor = std::make_unique<tcp::acceptor>(impl_->io, tcp::endpoint(loopback, gamePort));
  impl_->updateAcceptor = std::make_unique<tcp::acceptor>(impl_->io, tcp::endpoint(loopback, updatePort));
  // Asked of the socket, since a configured port of 0 leaves the choice to the system.
  gamePort_ = impl_->gameAcceptor->local_endpoint().port();
  updatePort_ = impl_->updateAcceptor->local_endpoint().port();
  impl_->Accept(*impl_->gameAcceptor, Role::Game);
  impl_->Accept(*impl_->updateAcceptor, Role::Update);
  impl_->ticker = std::make_unique<asio::steady_timer>(impl_->io);
  impl_->Tick();
  impl_->log.Line("game server on 127.0.0.1:" + std::to_string(gamePort_) +
                  ", update server on 127.0.0.1:" + std::to_string(updatePort_));
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

// The shutdown is posted so that sessions close on the thread that owns them, then the caller
// waits for that thread. It must not be called from a handler, which would join its own thread.
// When nothing was started, or Stop has already run, the thread is not joinable and the call
// returns at once.
void GameServer::Stop() {
  if (!impl_->thread.joinable()) return;
  asio::post(impl_->io, [this] {
    asio::error_code ignored;
    impl_->gameAcceptor->close(ignored);
    impl_->updateAcceptor->close(ignored);
    impl_->ticker->cancel();
    // A copy, because each Close erases its session from the original set and would upset a loop
    // over it.
    auto sessions = impl_->sessions;
    for (const auto& s : sessions) s->Close();
    impl_->io.stop();
  });
  impl_->thread.join();
  impl_->sessions.clear();
}

// The way in for other threads: the work runs later on the io thread, where sessions and rooms may
// be touched. The call does not wait for it.
void GameServer::Post(std::function<void()> work) { asio::post(impl_->io, std::move(work)); }

void GameServer::SendMail(std::uint32_t uin, const std::string& sender, const std::string& title,
                          const std::string& content, std::int64_t coin) {
  Post([this, uin, sender, title, content, coin] {
    // Stored before the session is looked up, so an account that is offline finds the mail in its
    // list later. Only a logged-in one gets the notice as well.
    const std::uint32_t id = impl_->store.AddMail(uin, sender, title, content, coin);
    impl_->log.Line("mail " + std::to_string(id) + " to " + std::to_string(uin));
    auto s = impl_->SessionOf(uin);
    if (!s) return;
    NewMailNotify m;
    // The mail is read back because its send time is not among the values handed to AddMail. The
    // new id picks it out of the account's whole list.
    for (const MailRecord& mail : impl_->store.Mails(uin))
      if (mail.mailId == id) m.mail_list.push_back({mail.mailId, mail.sender, mail.title, 1, mail.sendTime});
    s->Send(m);
  });
}

void GameServer::CompleteOrderLater(const std::string& orderId, double delaySeconds) {
  Post([this, orderId, delaySeconds] {
    auto timer = std::make_shared<asio::steady_timer>(
        impl_->io, std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds)));
    // The handler holds the timer's shared pointer, as destroying the timer would cancel the wait.
    // When it fires, an order that the store does not complete yields nothing, so a repeated call
    // for a paid order sends no second confirmation. For an offline player the order is still
    // completed; only the messages are left out.
    timer->async_wait([this, orderId, timer](const asio::error_code& ec) {
      if (ec) return;
      auto paid = impl_->store.CompleteOrder(orderId);
      if (!paid) return;
      impl_->log.Line("order " + orderId + " paid");
      auto s = impl_->SessionOf(paid->uin);
      auto account = impl_->store.Get(paid->uin);
      if (!s || !account) return;
      RechargeResponeEx m;
      m.uin = paid->uin;
      m.total_recharge = account->totalRecharge;
      m.vip = account->vip;
      m.coin = static_cast<std::uint32_t>(account->coin);
      m.recharge_money = static_cast<std::uint32_t>(paid->coin);
      m.recharge_rmb = paid->price;
      m.recharge_id = paid->itemId;
      s->Send(m);
      // The confirmation names the recharge; the balance itself comes as the account's coins.
      impl_->PushBalance(paid->uin, account->coin);
    });
  });
}

// Takes one connection and then queues itself for the next, until closing the acceptor ends the
// chain with an error. The session joins the set before Begin or the scripted close, since Close
// expects to find it there.
void GameServer::Impl::Accept(tcp::acceptor& acceptor, Role role) {
  acceptor.async_accept([this, &acceptor, role](const asio::error_code& ec, tcp::socket socket) {
    if (ec) return;  // closed on stop
    auto s = std::make_shared<Session>(*this, std::move(socket), role, nextSession++);
    sessions.insert(s);
    log.Line(s->name + " accepted");
    if (role == Role::Game && config.faults.closeAfterAccept) {
      log.Line(s->name + " closed right after accept (scripted fault)");
      s->Close();
    } else {
      s->Begin();
    }
    Accept(acceptor, role);
  });
}

// Finds the account's live game connection, or null. Login lets go of an older session before it
// marks the new one as logged in, so there is one match at most. Update connections never count.
std::shared_ptr<Session> GameServer::Impl::SessionOf(std::uint32_t uin) {
  for (const auto& s : sessions) {
    if (s->role == Role::Game && s->loggedIn && s->uin == uin && !s->closed) return s;
  }
  return nullptr;
}

// Sorts a checked frame by id and role. A keep-alive is accepted on either port and before login.
// An id missing from the message table closes the connection, before the role decides who handles
// the rest.
void GameServer::Impl::Dispatch(const std::shared_ptr<Session>& s, std::uint32_t id,
                                std::span<const std::uint8_t> frame) {
  if (id == kKeepAliveId) {
    // The client's answer to a probe: a bare header and nothing to do.
    if (frame.size() != MsgHead::kHeaderSize) throw CodecException("keep-alive with a body");
    return;
  }
  if (!FindMsgType(id)) return s->Refuse("unknown message id " + std::to_string(id));
  if (s->role == Role::Update) return DispatchUpdate(s, id, frame);
  DispatchGame(s, id, frame);
}

void GameServer::Impl::DispatchUpdate(const std::shared_ptr<Session>& s, std::uint32_t id,
                                      std::span<const std::uint8_t> frame) {
  if (id == UpdateSvrSwitchRequest::kId) {
    ParseExact<UpdateSvrSwitchRequest>(frame);
    UpdateSvrSwitchRespone answer;
    for (const SwitchSetting& sw : config.switches) answer.data.push_back({sw.id, sw.flag});
    // Without an HTTPS listener the client must keep to plain HTTP (its switch is on unless told).
    constexpr std::uint32_t kHttpsSwitch = 1503003;
    // A setting that names this switch itself wins; the entry is added only when the configuration
    // is silent and HTTPS is off.
    const bool httpsNamed = std::any_of(config.switches.begin(), config.switches.end(),
                                        [](const SwitchSetting& sw) { return sw.id == kHttpsSwitch; });
    if (!config.https && !httpsNamed) answer.data.push_back({kHttpsSwitch, 0});
    answer.customer = config.customer;
    answer.serviceTime = config.serviceTime;
    s->Send(answer);
  } else if (id == UpdateSvrNoticeRequest::kId) {
    ParseExact<UpdateSvrNoticeRequest>(frame);
    UpdateSvrNoticeRespone answer;
    for (const NoticeSetting& n : config.notices) answer.data.push_back({n.level, n.title, n.note, n.time});
    s->Send(answer);
  } else {
    s->Refuse("message " + std::to_string(id) + " is not served by the update server");
  }
}

namespace {
// Room requests can cross the answer to leaving the room (a net bursting as the player leaves):
// they are logged and dropped, the connection stays.
void Ignore(Session& s, const char* what);
}  // namespace

void GameServer::Impl::DispatchGame(const std::shared_ptr<Session>& s, std::uint32_t id,
                                    std::span<const std::uint8_t> frame) {
  if (id == protoAuthorizeReqV2::kId) {
    auto m = ParseExact<protoAuthorizeReqV2>(frame);
    if (s->loggedIn) return s->Refuse("second login on one connection");
    return Login(s, m);
  }
  // From here on s->uin is valid, and the handlers take the player's identity from it.
  if (!s->loggedIn) return s->Refuse("message " + std::to_string(id) + " before login");
  // A session's roomId is non-zero only while its room exists, so the lookup does not create one.
  // Both pointers become stale once the player leaves the room or changes seat, so no case uses
  // them after that.
  Room* room = s->roomId ? &rooms[s->roomId] : nullptr;
  Player* me = room ? room->Find(s->uin) : nullptr;
  switch (id) {
    case ClientHeartbeatRequest::kId: {
      auto m = ParseExact<ClientHeartbeatRequest>(frame);
      ClientHeartbeatRespone echo;
      echo.time = m.time;
      echo.field1 = m.field1;
      echo.field2 = m.field2;
      return s->Send(echo);
    }
    case protoPauseHeartbeatRequest::kId:
      ParseExact<protoPauseHeartbeatRequest>(frame);
      return;
    case protoResumeHeartbeatRequest::kId:
      ParseExact<protoResumeHeartbeatRequest>(frame);
      return;
    case LogoutRequest::kId:
      ParseExact<LogoutRequest>(frame);
      return s->Close();
    case RoomListRequest::kId: {
      auto m = ParseExact<RoomListRequest>(frame);
      RoomListRespone answer;
      answer.area_typeid = m.area_typeid;
      for (const RoomRow& r : tables.rooms()) {
        RoomListData d;
        d.room_id = r.id;
        d.room_name = r.name;
        d.room_flag = r.flag;
        // Looked up with find, since indexing would create a room just by listing it. The number
        // shown counts bots along with people.
        auto it = rooms.find(r.id);
        d.online_numbers = it == rooms.end() ? 0 : static_cast<std::uint32_t>(it->second.seats.size());
        d.mincoin = r.minCoin;
        d.gunlist = r.gunList;
        d.openflag = 1;
        d.room_name_key = r.nameKey;
        answer.room_data.push_back(d);
      }
      return s->Send(answer);
    }
    case IntoGameRequest::kId: {
      auto m = ParseExact<IntoGameRequest>(frame);
      return EnterRoom(s, m.room_id);
    }
    case FastIntoRoomRequest::kId: {
      ParseExact<FastIntoRoomRequest>(frame);
      auto account = store.Get(s->uin);
      // The first room stands in when none fits, and EnterRoom then gives the player the proper
      // refusal. Otherwise the walk keeps an affordable room with a free seat whose minimum is no
      // lower than the best so far. With minimums of 1000 and 5000 and a balance of 3000 it picks
      // the first; a minimum of 0 that is accepted ends the walk at once.
      std::uint32_t best = tables.rooms().front().id;
      std::uint32_t bestMin = 0;
      for (const RoomRow& r : tables.rooms()) {
        auto it = rooms.find(r.id);
        const bool full = it != rooms.end() && it->second.FreeSeat() == 0;
        if (!full && account && account->coin >= r.minCoin && r.minCoin >= bestMin) {
          best = r.id;
          bestMin = r.minCoin;
          if (r.minCoin == 0) break;  // the first open room for everyone
        }
      }
      return EnterRoom(s, best);
    }
    case OutGameRequest::kId:
      ParseExact<OutGameRequest>(frame);
      return LeaveRoom(s, true);
    case ShootRequest::kId: {
      auto m = ParseExact<ShootRequest>(frame);
      if (!me) return Ignore(*s, "shot outside a room");
      return Shoot(*room, *me, m.order, m.x, m.y);
    }
    case HitFishRequest::kId: {
      auto m = ParseExact<HitFishRequest>(frame);
      if (!me) return Ignore(*s, "hit outside a room");
      return Hit(*room, *me, m, rng);
    }
    case ChangeGunRequest::kId: {
      auto m = ParseExact<ChangeGunRequest>(frame);
      if (!me) return Ignore(*s, "gun change outside a room");
      // Goes through 16 unsigned bits so that no sign is extended: an id of -1 is looked up as
      // 65535 and not as a number near four billion.
      const auto gun = static_cast<std::uint32_t>(static_cast<std::uint16_t>(m.id));
      if (std::find(room->row->guns.begin(), room->row->guns.end(), gun) == room->row->guns.end()) {
        log.Line(s->name + " gun " + std::to_string(gun) + " is not offered in this room; unchanged");
        return;
      }
      // Affects later shots only. Those already in flight keep the gun noted in openShots, so
      // switching to a larger gun before the hit does not raise the prize.
      me->gun = gun;
      PlayerInfoChangeRespone change;
      change.uin = me->uin;
      change.score = static_cast<std::uint32_t>(me->score);
      change.bullet = me->coins;
      change.gunid = gun;
      // Goes to the whole room, the player included, as this is also the confirmation of the
      // change.
      return ToRoom(*room, change);
    }
    case ChangeSeatRequest::kId: {
      auto m = ParseExact<ChangeSeatRequest>(frame);
      if (!me) return Ignore(*s, "seat change outside a room");
      ChangeSeatRespone answer;
      answer.roomId = s->roomId;
      answer.tableId = 1;
      answer.seatId = m.seatId;
      // The player's own seat counts as taken as well, so asking for the current seat gets result
      // 1.
      if (m.seatId < 1 || m.seatId > kSeats || room->seats.count(m.seatId)) {
        answer.result = 1;
        return s->Send(answer);
      }
      // The player is moved out before the old seat is erased, which leaves me dangling, so only
      // moved is used from here. Balance, open shots and totals travel along. The others see the
      // change as a departure followed by a new arrival.
      Player moved = std::move(*me);
      room->seats.erase(moved.seat);
      moved.seat = m.seatId;
      OutGameRespone gone;
      gone.uin = moved.uin;
      ToRoom(*room, gone, moved.uin);
      PlayerJoinRespone join = JoinNotice(moved);
      room->seats[moved.seat] = std::move(moved);
      ToRoom(*room, join, s->uin);
      answer.result = 0;
      return s->Send(answer);
    }
    case protoUserTrackFishNotify::kId: {
      auto m = ParseExact<protoUserTrackFishNotify>(frame);
      if (!me) return Ignore(*s, "lock-on outside a room");
      // Fish id 0 means that the lock-on was released, and the others are told that it ended.
      if (m.fishInsId == 0) {
        protoUserTrackSkillEndNotify end;
        end.uin = s->uin;
        return ToRoom(*room, end, s->uin);
      }
      protoUserTrackFishNotifySync sync;
      sync.uin = s->uin;
      sync.fishInsId = m.fishInsId;
      return ToRoom(*room, sync, s->uin);
    }
    case protoResetFireTimeNotify::kId:
      ParseExact<protoResetFireTimeNotify>(frame);
      return;
    default:
      return Hall(s, id, frame);
  }
}

// Requests that need a login but no room. Most answer from the store directly; the few that change
// a balance send their own answer first and the balance after it.
void GameServer::Impl::Hall(const std::shared_ptr<Session>& s, std::uint32_t id,
                            std::span<const std::uint8_t> frame) {
  switch (id) {
    case GetPlayerPicRequest::kId: {
      ParseExact<GetPlayerPicRequest>(frame);
      GetPlayerPicRespone answer;  // flag 0: the built-in head picture
      return s->Send(answer);
    }
    case GiftShopLoginRequest::kId: {
      ParseExact<GiftShopLoginRequest>(frame);
      GiftShopLoginResponse answer;
      answer.uin = s->uin;
      // A new token replaces the account's entry in the token book. The HTTP services are given
      // the same book, which is how a token handed out on this connection can be recognised there.
      answer.token = RandomHex(16);
      tokens.Set(s->uin, answer.token);
      return s->Send(answer);
    }
    case LanguageVersionRequest::kId:
      // The client only reports its language; the protocol has no answer for it.
      ParseExact<LanguageVersionRequest>(frame);
      return;
    case protoLanguageRequest::kId: {
      auto m = ParseExact<protoLanguageRequest>(frame);
      protoLanguageRespone answer;
      answer.languageId = m.languageId;
      auto it = config.languageTexts.find(m.languageId);
      // An id without a configured text is still answered, with the value left at its default, so
      // the client is not kept waiting.
      if (it != config.languageTexts.end()) answer.value = it->second;
      return s->Send(answer);
    }
    case NewMailListRequest::kId: {
      ParseExact<NewMailListRequest>(frame);
      NewMailListRespone answer;
      // A claimed mail is done with: the client drops it from its list on the claim and asks
      // for the list again, which must not bring it back.
      for (const MailRecord& mail : store.Mails(s->uin)) {
        if (!mail.claimed) answer.mail_list.push_back({mail.mailId, mail.sender, mail.title, 1, mail.sendTime});
      }
      return s->Send(answer);
    }
    case ReadNewMailRequest::kId: {
      auto m = ParseExact<ReadNewMailRequest>(frame);
      ReadNewMailRespone answer;
      answer.mail_id = m.mail_id;
      // A claimed mail can still be read but shows 0 coins and type 0, so there is nothing left to
      // collect. For an unknown mail the answer holds just the id that was asked for.
      if (auto mail = store.ReadMail(s->uin, m.mail_id)) {
        answer.content = mail->content;
        answer.coin = mail->claimed ? 0 : mail->coin;
        answer.mail_type = mail->claimed ? 0 : 1;
      }
      return s->Send(answer);
    }
    case ReceiveMailRewardRequest::kId: {
      auto m = ParseExact<ReceiveMailRewardRequest>(frame);
      ReceiveMailRewardRespone answer;
      // Both start at 0 so that a refused claim has a defined amount to report.
      std::int64_t coin = 0, balance = 0;
      const ClaimResult result = store.ClaimMail(s->uin, m.mail_id, &coin, &balance);
      // The client's claim results: 1 claimed, 0 nothing to claim, -1 failed.
      answer.result = result == ClaimResult::Ok ? 1 : (result == ClaimResult::AlreadyClaimed ? 0 : -1);
      answer.coin = coin;
      s->Send(answer);
      if (result == ClaimResult::Ok) PushBalance(s->uin, balance);
      return;
    }
    case protoWealthRankRequest::kId: {
      auto m = ParseExact<protoWealthRankRequest>(frame);
      protoWealthRankResponse answer;
      answer.type = static_cast<std::int32_t>(m.type);
      for (const Account& a : store.Richest(20)) {
        answer.infoList.push_back({a.uin, a.nick, "", static_cast<std::uint64_t>(a.coin), a.vip, ""});
      }
      return s->Send(answer);
    }
    case protoPresentCondRequest::kId: {
      auto m = ParseExact<protoPresentCondRequest>(frame);
      auto account = store.Get(s->uin);
      protoPresentCondResponse answer;
      answer.type = m.type;
      answer.vip = account ? account->vip : 0;
      answer.presentLimitEveryTime = kGiftMost;
      answer.totalRecharge = account ? account->totalRecharge : 0;
      return s->Send(answer);
    }
    case protoPresentCoinRequest::kId: {
      auto m = ParseExact<protoPresentCoinRequest>(frame);
      protoPresentCoinResponse answer;
      // The sender's uin comes with the request, but only the logged-in account may give. A
      // mismatch closes the connection, unlike a gift that merely breaks a rule.
      if (m.uin != s->uin) return s->Refuse("gift in another player's name");
      if (m.coin > kGiftMost) {
        answer.result = kGiftTooLarge;
        return s->Send(answer);
      }
      const GiftResult result = store.Gift(s->uin, m.targetUin, m.coin);
      answer.result = GiftAnswerCode(result);
      // The coins taken from the giver's balance; the new balance follows as an account update.
      answer.value = result == GiftResult::Ok ? m.coin : 0;
      s->Send(answer);
      // The store has moved the coins already. Both balances are read back and pushed; for a
      // receiver who is offline PushBalance finds no session and does nothing.
      if (result == GiftResult::Ok) {
        if (auto account = store.Get(s->uin)) PushBalance(s->uin, account->coin);
        if (auto target = store.Get(m.targetUin)) PushBalance(target->uin, target->coin);
      }
      return;
    }
    case protoPresentRecordRequest::kId: {
      auto m = ParseExact<protoPresentRecordRequest>(frame);
      protoPresentRecordResponse answer;
      answer.type = m.type;
      // The client asks 0 for the gifts it received and 1 for those it gave; the store the other way.
      for (const GiftRecord& g : store.Gifts(s->uin, m.type == 0 ? 1u : 0u)) {
        answer.infoList.push_back({g.otherUin, g.otherNick, g.time, g.coin});
      }
      return s->Send(answer);
    }
    case protoGetRedPointStatusRequest::kId: {
      ParseExact<protoGetRedPointStatusRequest>(frame);
      protoGetRedPointStatusResponse answer;
      bool unclaimed = false;
      for (const MailRecord& mail : store.Mails(s->uin)) unclaimed = unclaimed || !mail.claimed;
      // Type 1: the mail box has something to open.
      answer.redPointStatus.push_back({1, 0, unclaimed ? 1u : 0u, 0, ""});
      return s->Send(answer);
    }
    case protoSetRedPointStatusRequest::kId: {
      ParseExact<protoSetRedPointStatusRequest>(frame);
      // Acknowledged only: the mail mark is worked out from unclaimed mails at each query, so
      // there is no state to set.
      protoSetRedPointStatusResponse answer;
      return s->Send(answer);
    }
    case protoFishMatchResultRequestV2::kId: {
      auto m = ParseExact<protoFishMatchResultRequestV2>(frame);
      // The client shows five games a page and counts pages from 0.
      constexpr std::size_t kPage = 5;
      const auto records = store.GameRecords(s->uin);
      protoFishMatchResultResponseV2 answer;
      answer.uin = s->uin;
      answer.nPage = m.nPage;
      // Rounds up: 12 records give (12 + 4) / 5 = 3 pages, and no records give 0.
      answer.nTotalPage = static_cast<std::uint32_t>((records.size() + kPage - 1) / kPage);
      // The totals run over all the records and not just the page asked for, so they are the same
      // on every page.
      for (const GameRecord& r : records) {
        answer.nTotalCost += static_cast<std::uint64_t>(r.cost);
        answer.nTotalSocre += static_cast<std::uint64_t>(r.score);
      }
      answer.nTotalGain =
          static_cast<std::int64_t>(answer.nTotalSocre) - static_cast<std::int64_t>(answer.nTotalCost);
      // Page 2 starts at record 10 and, with 12 records, shows two. A page past the end fails the
      // loop test at once and comes back empty.
      const std::size_t first = static_cast<std::size_t>(m.nPage) * kPage;
      for (std::size_t k = first; k < records.size() && k < first + kPage; ++k) {
        const GameRecord& r = records[k];
        answer.vecMatchInfo.push_back({r.matchId, r.cost, r.score, r.score - r.cost, r.enterTime, r.outTime});
      }
      return s->Send(answer);
    }
    case protoFishMatchInfoRequest::kId: {
      auto m = ParseExact<protoFishMatchInfoRequest>(frame);
      protoFishMatchInfoResponse answer;
      answer.uin = s->uin;
      answer.MatchId = m.MatchId;
      // The lookup is tied to the session's own account, so a match id of another player is
      // searched among this player's games.
      for (const auto& [type, number] : store.GameRecordFish(s->uin, m.MatchId)) {
        answer.vecFishInfo.push_back({type, number});
      }
      return s->Send(answer);
    }
    case UpdateAcctInfoRequest::kId: {
      auto m = ParseExact<UpdateAcctInfoRequest>(frame);
      UpdateAcctInfoRespone answer;
      answer.type = m.type;
      // Nick changes (1, 8) are served; phone, mail and password changes need services the
      // development server has not got, and are answered with failure code 2.
      if ((m.type == 1 || m.type == 8) && !m.data.empty() && m.data.size() <= 64) {
        store.SetNick(s->uin, m.data);
        answer.flag = 1;
      } else {
        answer.flag = 2;
      }
      return s->Send(answer);
    }
    case GetNickIfUpdateRequest::kId: {
      ParseExact<GetNickIfUpdateRequest>(frame);
      GetNickIfUpdateRespone answer;
      return s->Send(answer);
    }
    case protoQueryUserInfoRequest::kId: {
      auto m = ParseExact<protoQueryUserInfoRequest>(frame);
      protoQueryUserInfoResponse answer;
      answer.uin = m.uin;
      // An unknown uin is answered as well, with vip and nick at their defaults.
      if (auto a = store.Get(m.uin)) {
        answer.vip = a->vip;
        answer.nick = a->nick;
      }
      return s->Send(answer);
    }
    default:
      if (!IsClientRequest(id)) return s->Refuse("message " + std::to_string(id) + " is a server message");
      // A request of the protocol that this server has no service for: the client waits in vain,
      // which is what it meets when a real server lacks the feature.
      log.Line(s->name + " not served: " + std::to_string(id));
      return;
  }
}

// Only answers. The connection stays open and not logged in, so the client may try again on it.
void GameServer::Impl::RefuseLogin(const std::shared_ptr<Session>& s, std::int32_t code,
                                   const std::string& note) {
  protoAuthorizeResp answer;
  answer.errcode = code;
  answer.note = note;
  s->Send(answer);
}

// The first check that fails decides the answer, so the order matters: signature, scripted
// refusal, maintenance, version, then the account itself. A client that is too old during
// maintenance hears of the maintenance. Only after all of them is an older session of the account
// replaced, so a failed attempt does not throw out a player who is online.
void GameServer::Impl::Login(const std::shared_ptr<Session>& s, const protoAuthorizeReqV2& m) {
  if (config.faults.neverAnswerLogin) {
    log.Line(s->name + " login left unanswered (scripted fault)");
    return;
  }
  if (config.checkSignature && LoginSignature(m) != m.sign) return RefuseLogin(s, kAuthProtoFault);
  if (config.faults.refuseLoginCode != 0) return RefuseLogin(s, config.faults.refuseLoginCode);
  if (config.maintenance) return RefuseLogin(s, kAuthOutOfService);
  if (m.version < config.minVersion) return RefuseLogin(s, kAuthUpdate, config.updateUrl);
  // Tests the configured list by login text, before the store is asked, so a listed login never
  // gets an account made. The store's own ban flag is tested later, once the account is known.
  const auto banned = [&](const std::string& login) {
    return std::find(config.bannedAccounts.begin(), config.bannedAccounts.end(), login) !=
           config.bannedAccounts.end();
  };
  std::optional<Account> account;
  bool created = false;
  switch (m.account_type) {
    case 1:  // guest, by device id
    case 3:  // platform account: the device id field carries the platform's user id
    {
      if (m.device_id.empty()) return RefuseLogin(s, kAuthDevNull);
      const AccountKind kind = m.account_type == 1 ? AccountKind::Guest : AccountKind::Platform;
      if (banned(m.device_id)) return RefuseLogin(s, kAuthForbidden);
      account = store.Find(kind, m.device_id);
      if (!account) {
        account = store.Create(kind, m.device_id, "", config.startCoins);
        created = true;
      }
      break;
    }
    case 2: {  // phone and password
      // An empty password is turned away before the lookup, so a new phone account is never
      // registered with one.
      if (m.account.empty() || m.passwd.empty()) return RefuseLogin(s, kAuthAccountFault);
      if (banned(m.account)) return RefuseLogin(s, kAuthForbidden);
      account = store.Find(AccountKind::Phone, m.account);
      if (!account) {
        if (!config.registerUnknownPhones) return RefuseLogin(s, kAuthNoAccount);
        account = store.Create(AccountKind::Phone, m.account, m.passwd, config.startCoins);
        created = true;
      } else if (!store.CheckPassword(account->uin, m.passwd)) {
        return RefuseLogin(s, kAuthAccountFault);
      }
      break;
    }
    default:
      return RefuseLogin(s, kAuthProtoFault);
  }
  if (account->banned) return RefuseLogin(s, kAuthForbidden);
  // Sent on registration alone, so later logins do not bring the welcome coins again. It goes
  // straight to the store without a notice, because the session is not logged in yet.
  if (created)
    store.AddMail(account->uin, "System", "Welcome", "Welcome aboard! Here are some coins to start.", 1000);
  if (auto old = SessionOf(account->uin)) {
    log.Line(old->name + " replaced by a login elsewhere");
    // Cleared first so that SessionOf no longer finds the old connection. Leaving the room here
    // frees the seat and stores the visit before the new session can enter one, and the Close that
    // follows then finds no room to leave.
    old->loggedIn = false;
    LeaveRoom(old, false);
    old->CloseWith(kCloseOtherPlaceLogin);
  }
  s->loggedIn = true;
  s->uin = account->uin;
  SendLoginAnswer(s, *account, created);
  for (const std::string& text : config.hallNotices) {
    protoHallNoticeNotify notice;
    notice.text = text;
    s->Send(notice);
  }
  // Runs after the answers and notices are queued; CloseWith lets them all go out before the
  // connection ends.
  if (config.faults.closeAfterLoginCode != 0) {
    log.Line(s->name + " closed after login (scripted fault)");
    s->CloseWith(static_cast<std::int32_t>(config.faults.closeAfterLoginCode));
  }
}

// A successful login takes two messages in this order: the authorisation result, then the
// account's data for the hall. The login text is filled in for phone accounts only; guests and
// platform accounts get it empty, so their device or platform id is not shown as an account name
// or number.
void GameServer::Impl::SendLoginAnswer(const std::shared_ptr<Session>& s, const Account& a, bool created) {
  protoAuthorizeResp auth;
  auth.errcode = kAuthOk;
  auth.uin = a.uin;
  auth.nick = a.nick;
  auth.newuser = created ? 1 : 0;
  s->Send(auth);
  LoginRespone login;
  login.account = a.kind == AccountKind::Phone ? a.login : std::string();
  login.uin = a.uin;
  login.nick = a.nick;
  login.vip = a.vip;
  login.mobile = a.kind == AccountKind::Phone ? a.login : std::string();
  login.coin = a.coin;
  login.bank_coin = a.bankCoin;
  login.total_recharge = a.totalRecharge;
  login.newbie_flag = created ? 1 : 0;
  login.area_list.push_back({1, "Fishing", 1, "Normal", 0, ""});
  s->Send(login);
}

// Seats the player or answers with a negative flag. The order is: check room and account, leave
// any earlier room, check the balance, prepare the room, find a seat. The newcomer gets the answer
// with everyone seated, then the scene; the others get a join notice.
void GameServer::Impl::EnterRoom(const std::shared_ptr<Session>& s, std::uint32_t roomId) {
  IntoGameRespone answer;
  answer.room_id = roomId;
  const RoomRow* row = tables.room(roomId);
  auto account = store.Get(s->uin);
  if (!row || !account) {
    answer.intoroom_flag = -12;  // no such table
    return s->Send(answer);
  }
  // Done before the balance check, so a player refused here for too few coins has left the earlier
  // room all the same.
  if (s->roomId) LeaveRoom(s, true);
  answer.maxscore = row->maxScore;
  if (account->coin < row->minCoin) {
    answer.intoroom_flag = -1;
    return s->Send(answer);
  }
  // Indexing creates the room, so it comes after the refusals for an unknown room and too few
  // coins; those leave no empty room behind.
  Room& room = rooms[roomId];
  if (!room.row) {
    room.row = row;
    StartScene(room, 0);
  }
  FillBots(room);
  std::uint32_t seat = room.FreeSeat();
  if (seat == 0) {
    // People come before bots: a bot gives up its seat.
    for (auto& [n, q] : room.seats) {
      if (q.bot) {
        seat = n;
        break;
      }
    }
    if (seat == 0) {
      answer.intoroom_flag = -4;
      return s->Send(answer);
    }
    // The bot's uin is copied into the notice before its seat is erased, and the room hears of the
    // departure before the join notice that reuses the seat.
    OutGameRespone gone;
    gone.uin = room.seats[seat].uin;
    room.seats.erase(seat);
    ToRoom(room, gone);
  }
  Player p;
  p.uin = account->uin;
  p.name = account->nick;
  p.seat = seat;
  p.coins = account->coin;
  p.gun = row->guns.empty() ? 1 : row->guns.front();
  p.session = s;
  p.enterTime = UnixNow();
  // Seated before the answer is built, so the list in it includes the newcomer.
  room.seats[seat] = p;
  s->roomId = roomId;
  answer.intoroom_flag = 1;
  answer.tableId = 1;
  if (room.Experience()) answer.lefttime = config.experienceSeconds;
  for (const auto& [n, q] : room.seats) {
    answer.userdata.push_back({q.uin, q.name, q.seat, q.coins, q.gun, static_cast<std::uint32_t>(q.score)});
  }
  s->Send(answer);
  SendScene(room, *s);
  PlayerJoinRespone join = JoinNotice(p);
  ToRoom(room, join, p.uin);
}

// Ends a visit: stores its record, frees the seat, tells the others and drops the room once no
// person is left. answerSelf is false when the connection is closing or being replaced, since no
// answer is due then.
void GameServer::Impl::LeaveRoom(const std::shared_ptr<Session>& s, bool answerSelf) {
  if (!s->roomId) {
    // A request to leave is answered even when the player is in no room, so the client does not
    // wait for it.
    if (answerSelf) {
      OutGameRespone out;
      out.uin = s->uin;
      s->Send(out);
    }
    return;
  }
  Room& room = rooms[s->roomId];
  // Cleared early, so a second call for this session, such as the one from Close, finds no room
  // and stores no second record.
  s->roomId = 0;
  Player* p = room.Find(s->uin);
  if (!p) return;
  // Room 1203, account 10001 and entry time 1700000000 give the match id
  // "3_1203-10001-1700000000". The entry time keeps repeated visits to one room apart.
  GameRecord record;
  // The number before "_" names the room to the client (the room whose id ends in it).
  record.matchId = std::to_string(room.row->id % 10) + "_" + std::to_string(room.row->id) + "-" +
                   std::to_string(p->uin) + "-" + std::to_string(p->enterTime);
  record.cost = p->cost;
  record.score = p->score;
  record.enterTime = p->enterTime;
  record.outTime = UnixNow();
  // A visit without a paid shot or a catch leaves no entry in the history.
  if (record.cost > 0 || record.score > 0) {
    store.AddGameRecord(p->uin, record, {p->caught.begin(), p->caught.end()});
  }
  // Copied because erasing the seat destroys the player that p points to.
  const std::uint32_t uin = p->uin;
  const bool experience = room.Experience();
  room.seats.erase(p->seat);
  OutGameRespone out;
  out.uin = uin;
  ToRoom(room, out);
  if (answerSelf) {
    s->Send(out);
    // The client hears of the account's coins only from the server: the room's shots and catches
    // reached the account as they happened, and the hall shows what they left. The experience
    // room's balance was its own; the account's is unchanged, and there is nothing to tell.
    if (!experience) {
      if (auto account = store.Get(uin)) PushBalance(uin, account->coin);
    }
  }
  if (room.RealPlayers() == 0) rooms.erase(room.row->id);  // bots leave with the last person
}

// Resets the clock, the freeze and the caught fish for one scene of the room's list. The index
// wraps: with three scenes, index 3 plays the first again. A room without scenes gets scene id 0.
void GameServer::Impl::StartScene(Room& room, std::size_t index) {
  const auto& scenes = room.row->scenes;
  room.sceneIndex = scenes.empty() ? 0 : index % scenes.size();
  room.sceneId = scenes.empty() ? 0 : scenes[room.sceneIndex];
  room.baseSeconds = 0;
  room.runningSince = Clock::now();
  room.frozen = false;
  room.dead.clear();
  // The fill scene replaces the room's own on each start. The clock begins at the plan's lead-in
  // instead of 0, and the held-back fish are listed as gone from the start, so clients and hit
  // checks both leave them out.
  if (fillScene) {
    room.sceneId = fillScene->id;
    room.baseSeconds = fill.leadIn;
    room.dead.insert(fill.heldBack.begin(), fill.heldBack.end());
  }
  // Shots fired in the old scene are forgotten, so a late hit cannot be applied to fish of the new
  // one. Their cost stays spent.
  for (auto& [seat, p] : room.seats) p.openShots.clear();
}

// Brings one client up to the room's present state: the scene, the time played in milliseconds
// (12.5 seconds is sent as 12500) and the fish already gone. In a frozen room a state message
// follows, as the client would otherwise let its scene run on.
void GameServer::Impl::SendScene(Room& room, Session& s) {
  SceneRespone scene;
  scene.sceneid = room.sceneId;
  scene.usetime = static_cast<std::uint32_t>(room.SceneSeconds(Clock::now()) * 1000.0);
  for (std::uint32_t id : room.dead) scene.fishdata.push_back({id});
  s.Send(scene);
  if (room.frozen) {
    SceneStateRespone state;
    state.sceneid = room.sceneId;
    state.usetime = scene.usetime;
    state.state = 0;
    s.Send(state);
  }
}

// Tops the bots up to the configured number and stops early when the seats run out. It runs at
// each entry, so a bot that made way earlier may return if a seat has become free since.
void GameServer::Impl::FillBots(Room& room) {
  int bots = 0;
  for (const auto& [seat, p] : room.seats) bots += p.bot ? 1 : 0;
  while (bots < config.botCount) {
    const std::uint32_t seat = room.FreeSeat();
    if (seat == 0) return;
    Player bot;
    bot.uin = nextBotUin++;
    bot.name = "Bot" + std::to_string(bot.uin % 1000);
    bot.seat = seat;
    bot.coins = 100000;
    bot.gun = room.row->guns.empty() ? 1 : room.row->guns.back();
    bot.bot = true;
    // Staggers the first shots: bots 0, 1 and 2 begin after 300, 700 and 1100 milliseconds and so
    // do not fire in step.
    bot.nextBotShot = Clock::now() + std::chrono::milliseconds(300 + 400 * bots);
    PlayerJoinRespone join = JoinNotice(bot);
    room.seats[seat] = bot;
    ToRoom(room, join, bot.uin);
    ++bots;
  }
}

// Charges for a shot and opens its order. The prize waits for a Hit with the same order number.
// Payment comes before anything is recorded, so an unpaid shot leaves no order, cost or notice
// behind.
void GameServer::Impl::Shoot(Room& room, Player& p, std::uint32_t order, std::int32_t x, std::int32_t y) {
  const std::uint32_t cost = tables.gunLevel(p.gun);
  // An order may be open only once. Accepting it again would charge twice for what can be answered
  // by a single hit. The number may be reused after its hit has closed it.
  if (order == 0 || p.openShots.count(order)) {
    log.Line("shot of " + std::to_string(p.uin) + " with order " + std::to_string(order) +
             " ignored: order in use");
    return;
  }
  if (p.bot) {
    // A bot's balance stops at 0 and does not keep it from shooting.
    p.coins = std::max<std::int64_t>(0, p.coins - cost);
  } else if (room.Experience()) {
    if (p.coins < cost) {
      log.Line("shot of " + std::to_string(p.uin) + " ignored: not enough coins");
      return;
    }
    p.coins -= cost;
  } else {
    // The store takes the coins only if the balance allows it, and returns the new balance. Using
    // that value keeps the seat in line with changes made elsewhere, such as a claimed mail.
    auto balance = store.AddCoins(p.uin, -static_cast<std::int64_t>(cost));
    if (!balance) {
      log.Line("shot of " + std::to_string(p.uin) + " ignored: not enough coins");
      return;
    }
    p.coins = *balance;
  }
  p.cost += cost;
  ++p.shotsSinceEnergy;
  // Keeps the gun that fired, because the player may switch before the hit arrives.
  p.openShots[order] = p.gun;
  ShootRespone notice;
  notice.uin = p.uin;
  notice.order = order;
  notice.x = x;
  notice.y = y;
  ToRoom(room, notice, p.uin);  // the shooter fired its own bullet already
}

// Settles one paid shot: it closes the order, resolves which of the named fish are caught, credits
// the prize and tells the room. It may then start the energy gun, freeze the scene and announce a
// large catch. The caller picks the generator, so bots draw from theirs and people's results do
// not depend on them.
void GameServer::Impl::Hit(Room& room, Player& p, const HitFishRequest& m, std::mt19937_64& draw) {
  auto shot = p.openShots.find(m.order);
  if (shot == p.openShots.end()) {
    log.Line("hit of " + std::to_string(p.uin) + " for order " + std::to_string(m.order) +
             " ignored: no such shot");
    return;
  }
  const std::uint32_t gun = shot->second;
  // Removed before the outcome is known, so each shot gets one attempt, caught or missed. A
  // repeated request finds no order and is ignored.
  p.openShots.erase(shot);
  const std::uint32_t level = tables.gunLevel(gun);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  // Odds of one in the fish's multiple: every shot returns its cost on average.
  const HitOutcome outcome =
      ResolveHit(tables, room.sceneId, room.dead, room.SceneSeconds(Clock::now()), m,
                 [&](const SceneFish&, std::uint32_t multiple) { return uniform(draw) < 1.0 / multiple; });
  const auto& caught = outcome.caught;
  const bool freeze = outcome.freeze;
  // A miss is silent: the shot was paid for when it was fired, and no message goes out.
  if (caught.empty()) return;
  HitFishRespone answer;
  answer.uin = p.uin;
  answer.gunid = gun;
  std::uint32_t total = 0;
  std::uint32_t best = 0, bestType = 0;
  // Taken when the hit arrives and not when the shot was fired. The catch that starts the energy
  // gun further down is itself paid once.
  const std::uint32_t factor = p.energy ? 2 : 1;
  for (const SceneFish* f : caught) {
    const FishKind* kind = tables.fishKind(f->typeId);
    // A fish of multiple 20 and a gun of level 10 give 200, or 400 with the energy gun. A type
    // without a table entry counts as multiple 1.
    const std::uint32_t score = (kind ? kind->multiple : 1) * level * factor;
    answer.fishdata.push_back({f->id, score});
    total += score;
    room.dead.insert(f->id);
    ++p.caught[f->typeId];
    // Remembers the type of the most valuable fish for the broadcast; on a tie the first one
    // stays.
    if (score > best) {
      best = score;
      bestType = f->typeId;
    }
  }
  answer.score = total;
  // Bots and the experience room are credited at the table only. Everyone else goes through the
  // store, whose new balance is then shown at the seat.
  if (p.bot || room.Experience()) {
    p.coins += total;
  } else if (auto balance = store.AddCoins(p.uin, total)) {
    p.coins = *balance;
  }
  p.score += total;
  ToRoom(room, answer);
  // Needs a catch as well as the number of shots: with 50 configured, the counter may run past 50
  // until something is caught. Bots never start it, and a running energy gun is not extended.
  if (!p.bot && !p.energy && config.energyShots > 0 && p.shotsSinceEnergy >= config.energyShots) {
    // The energy flies from the caught fish to the gun, then the gun doubles for a while.
    p.energy = true;
    p.shotsSinceEnergy = 0;
    p.energyUntil = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(config.energySeconds));
    protoDoubleRewardReady ready;
    ready.seatId = static_cast<std::int16_t>(p.seat);
    ready.fishInsId = caught.front()->id;
    ToRoom(room, ready);
    protoDoubleRewardNotice start;
    start.seatId = static_cast<std::int16_t>(p.seat);
    start.timeLeft = static_cast<std::int32_t>(config.energySeconds * 1000);
    ToRoom(room, start);
  }
  if (freeze && !room.frozen) {
    // The time is saved while the clock still runs; once frozen is set, SceneSeconds would return
    // the old base and the scene would jump back. A second freezing fish during a freeze does not
    // lengthen it.
    room.baseSeconds = room.SceneSeconds(Clock::now());
    room.frozen = true;
    room.frozenUntil = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(config.freezeSeconds));
    SceneStateRespone state;
    state.sceneid = room.sceneId;
    state.usetime = static_cast<std::uint32_t>(room.baseSeconds * 1000.0);
    state.state = 0;
    ToRoom(room, state);
  }
  // The threshold is compared with the whole catch, so several small fish from one shot can reach
  // it together. The message names the best fish but carries the total.
  if (total >= config.bigCatchScore && (!p.bot || config.botBigCatches)) {
    FishBroadcastRespone big;
    big.nick = p.name;
    big.roomId = room.row->id;
    big.FishId = bestType;
    big.coin = total;
    ToAllLoggedIn(big);
  }
}

// Plays one bot's shot when it is due: it picks the next time, fires, and settles the hit in the
// same call. A frozen room pauses the bots, and their next shot falls due as soon as it thaws if
// its time has passed.
void GameServer::Impl::BotTurn(Room& room, Player& bot, Clock::time_point now) {
  if (now < bot.nextBotShot || room.frozen) return;
  std::uniform_real_distribution<double> jitter(0.7, 1.3);
  // With 1.5 seconds configured, the pause varies from 1.05 to 1.95 seconds.
  bot.nextBotShot = now + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(config.botShotSeconds * jitter(botRng)));
  const double seconds = room.SceneSeconds(now);
  std::vector<std::uint32_t> live;
  if (const SceneScript* scene = tables.scene(room.sceneId)) {
    for (const SceneFish& f : scene->fish) {
      // A fish is a target from its delay until its duration has run: delay 10 and duration 20
      // mean scene seconds 10 to 30, unless it is already gone.
      if (f.delay <= seconds && seconds <= f.delay + f.duration && !room.dead.count(f.id))
        live.push_back(f.id);
    }
  }
  std::uniform_real_distribution<double> angle(0.0, 3.14159265358979);
  // An angle between 0 and pi has a sine of at least 0, so the sign alone sets the vertical
  // direction: negative for seats 1 and 2, positive for 3 and 4.
  const double a = angle(botRng);
  // Bots sit at the top or the bottom; they aim into the room.
  const double sign = bot.seat <= 2 ? -1.0 : 1.0;
  // The bot's spending grows with its shots, so it serves as a running order number; adding 1
  // keeps the first one from being 0, which Shoot ignores.
  const std::uint32_t order = static_cast<std::uint32_t>(bot.cost + 1);
  Shoot(room, bot, order, static_cast<std::int32_t>(std::cos(a) * 10000),
        static_cast<std::int32_t>(sign * std::sin(a) * 10000));
  if (live.empty()) {
    // Without a target no hit will close the order, so it is dropped here and does not pile up.
    bot.openShots.erase(order);
    return;
  }
  HitFishRequest hit;
  hit.uin = bot.uin;
  hit.order = order;
  hit.fishdata.push_back({live[std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(botRng)]});
  hit.is_robot = 1;
  Hit(room, bot, hit, botRng);
}

// The heartbeat of all rooms. Each run arms the timer again at its end, so runs never overlap, and
// cancelling the timer on Stop breaks the chain.
void GameServer::Impl::Tick() {
  ticker->expires_after(kTick);
  ticker->async_wait([this](const asio::error_code& ec) {
    if (ec) return;
    const auto now = Clock::now();
    for (auto& [id, room] : rooms) {
      // Handled before the scene's end is tested. The clock restarts from now with baseSeconds
      // unchanged, so the frozen time does not count as played.
      if (room.frozen && now >= room.frozenUntil) {
        room.frozen = false;
        room.runningSince = now;
        SceneStateRespone state;
        state.sceneid = room.sceneId;
        state.usetime = static_cast<std::uint32_t>(room.baseSeconds * 1000.0);
        state.state = 1;
        ToRoom(room, state);
      }
      const SceneScript* scene = tables.scene(room.sceneId);
      // On reaching the end the room moves to its next scene, and each person is sent the new one.
      // Bots have no session and are passed over.
      if (scene && room.SceneSeconds(now) >= scene->totalSeconds) {
        StartScene(room, room.sceneIndex + 1);
        for (auto& [seat, p] : room.seats) {
          if (auto s = p.session.lock()) SendScene(room, *s);
        }
      }
      for (auto& [seat, p] : room.seats) {
        if (p.bot) BotTurn(room, p, now);
        // The notice that ends the doubling carries only the seat; its time left stays at the
        // default.
        if (p.energy && now >= p.energyUntil) {
          p.energy = false;
          protoDoubleRewardNotice end;
          end.seatId = static_cast<std::int16_t>(p.seat);
          ToRoom(room, end);
        }
      }
    }
    if (!config.broadcasts.empty() && now >= broadcastAt) {
      // Counted from this run and never less than a second, so a configured 0 does not send a text
      // on every tick.
      broadcastAt = now + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(std::max(1.0, config.broadcastSeconds)));
      SystemBroadcastRespone text;
      text.type = 4;  // for the hall's bar and the shop's
      // The counter only grows and the remainder picks the text, so three texts go out as 0, 1, 2,
      // 0 and so on.
      text.data = config.broadcasts[nextBroadcast++ % config.broadcasts.size()];
      ToAllLoggedIn(text);
    }
    Tick();
  });
}

// Sends to the people in the room and skips bots, which have no connection. The default of 0 for
// exceptUin leaves nobody out as long as no account has uin 0. A person whose session is gone is
// skipped too.
void GameServer::Impl::ToRoom(Room& room, MsgHead& m, std::uint32_t exceptUin) {
  for (auto& [seat, p] : room.seats) {
    if (p.bot || p.uin == exceptUin) continue;
    if (auto s = p.session.lock()) s->Send(m);
  }
}

// Reaches players in the hall and in rooms alike. Update connections and clients that have not
// logged in are left out.
void GameServer::Impl::ToAllLoggedIn(MsgHead& m) {
  for (const auto& s : sessions) {
    if (s->role == Role::Game && s->loggedIn) s->Send(m);
  }
}

// Tells a logged-in player the account's balance and copies it to the seat, so coins from a mail,
// gift or order show at the table at once. It changes nothing in the store, and an offline account
// is skipped.
void GameServer::Impl::PushBalance(std::uint32_t uin, std::int64_t coin) {
  auto s = SessionOf(uin);
  if (!s) return;
  AccountRespone m;
  m.uin = uin;
  m.type = 1;  // coins
  m.number = coin;
  s->Send(m);
  // The experience room's balance is its own; the account's does not replace it.
  if (auto room = rooms.find(s->roomId); room != rooms.end() && !room->second.Experience()) {
    if (Player* p = room->second.Find(uin)) p->coins = coin;
  }
}

}  // namespace devserver
