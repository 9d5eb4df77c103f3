// Accounts, balances and records in one SQLite file. Every write runs in its own transaction
// and every value is a bound parameter. Safe to call from any thread (one lock around the
// connection).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace devserver {

enum class AccountKind : int { Guest = 1, Phone = 2, Platform = 3 };

struct Account {
  std::uint32_t uin = 0;
  AccountKind kind = AccountKind::Guest;
  std::string login;  // device id, phone number or platform account id
  std::string nick;
  std::int64_t coin = 0;
  std::int64_t bankCoin = 0;
  std::uint32_t vip = 0;
  std::uint32_t totalRecharge = 0;
  bool banned = false;
};

struct GiftRecord {
  std::uint32_t otherUin = 0;
  std::string otherNick;
  std::uint32_t time = 0;
  std::int64_t coin = 0;
};

struct MailRecord {
  std::uint32_t mailId = 0;
  std::string sender;
  std::string title;
  std::string content;
  std::int64_t coin = 0;
  bool read = false;
  bool claimed = false;
  std::string sendTime;
};

struct GameRecord {
  std::string matchId;
  std::int64_t cost = 0;
  std::int64_t score = 0;
  std::uint32_t enterTime = 0;
  std::uint32_t outTime = 0;
};

enum class GiftResult { Ok, NoSuchTarget, SameAccount, BadAmount, NotEnoughCoins };
enum class ClaimResult { Ok, NoSuchMail, AlreadyClaimed };

class AccountStore {
 public:
  // Opens (creating when missing) <dataDir>/accounts.sqlite. Throws std::runtime_error.
  explicit AccountStore(const std::string& dataDir);
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  std::optional<Account> Find(AccountKind kind, const std::string& login);
  std::optional<Account> Get(std::uint32_t uin);
  // password is kept only as a salted hash; empty for guests and platform accounts.
  Account Create(AccountKind kind, const std::string& login, const std::string& password,
                 std::int64_t startCoins);
  bool CheckPassword(std::uint32_t uin, const std::string& password);
  void SetBanned(std::uint32_t uin, bool banned);
  void SetNick(std::uint32_t uin, const std::string& nick);

  // Adds delta (negative to take); refuses a change below 0. The new balance, or none.
  std::optional<std::int64_t> AddCoins(std::uint32_t uin, std::int64_t delta);
  GiftResult Gift(std::uint32_t from, std::uint32_t to, std::int64_t coin);
  // type 0: the gifts the account sent, 1: the gifts it received; newest first.
  std::vector<GiftRecord> Gifts(std::uint32_t uin, std::uint32_t type);
  std::vector<Account> Richest(int limit);

  std::uint32_t AddMail(std::uint32_t uin, const std::string& sender, const std::string& title,
                        const std::string& content, std::int64_t coin);
  std::vector<MailRecord> Mails(std::uint32_t uin);
  std::optional<MailRecord> ReadMail(std::uint32_t uin, std::uint32_t mailId);
  // Credits the mail's coins once; the new balance in *balance.
  ClaimResult ClaimMail(std::uint32_t uin, std::uint32_t mailId, std::int64_t* coin, std::int64_t* balance);

  // A finished room visit: what it cost, what it won and the fish caught (fish type, count).
  void AddGameRecord(std::uint32_t uin, const GameRecord& record,
                     const std::vector<std::pair<std::uint32_t, std::uint32_t>>& fish);
  std::vector<GameRecord> GameRecords(std::uint32_t uin);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> GameRecordFish(std::uint32_t uin,
                                                                      const std::string& matchId);

  // Payment orders: made unpaid, completed once (coins credited, recharge counted).
  void CreateOrder(const std::string& orderId, std::uint32_t uin, std::uint32_t itemId, std::int64_t coin,
                   std::uint32_t price);
  struct PaidOrder {
    std::uint32_t uin = 0;
    std::uint32_t itemId = 0;
    std::int64_t coin = 0;
    std::uint32_t price = 0;
  };
  std::optional<PaidOrder> CompleteOrder(const std::string& orderId);

 private:
  class Tx;
  void Exec(const char* sql);
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace devserver
