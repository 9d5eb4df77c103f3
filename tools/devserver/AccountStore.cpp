/*
 * Keeps accounts, gifts, mails, game records and orders in one SQLite file, over a single
 * connection shared by all callers. Each query or update method takes mutex_ before it touches the
 * connection, then runs its SQL through Stmt. The writing methods also open a Tx, so an early
 * return or an exception leaves the data as it was. Expected refusals come back as an empty
 * optional, false or a result code, while SQLite errors are thrown as std::runtime_error. Since Tx
 * issues BEGIN and SQLite does not nest it, a method holding a Tx must not call another one that
 * opens its own.
 */
#include "devserver/AccountStore.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace devserver {

namespace {

// The count is not stored beside the hashes, so changing it makes every password already saved
// fail its check.
constexpr int kHashIterations = 20000;

// Two lowercase digits per byte, high half first: the byte 0xA7 becomes "a7", so n bytes give 2n
// characters.
std::string Hex(const unsigned char* bytes, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t k = 0; k < n; ++k) {
    out += digits[bytes[k] >> 4];
    out += digits[bytes[k] & 15];
  }
  return out;
}

// The salt goes in as its hex text, not decoded to bytes, and CheckPassword passes the stored text
// back in the same form. The 32 output bytes become 64 hex characters. The result must stay the
// same for equal inputs, or stored hashes stop matching.
std::string HashPassword(const std::string& password, const std::string& salt) {
  unsigned char out[32];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        kHashIterations, EVP_sha256(), sizeof out, out) != 1) {
    throw std::runtime_error("password hash failed");
  }
  return Hex(out, sizeof out);
}

// 16 random bytes, stored as 32 hex characters. Without random bytes it throws, so no account is
// made with a weak or empty salt.
std::string NewSalt() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a salt");
  return Hex(bytes, sizeof bytes);
}

// Unix time in whole seconds, the unit that the time columns hold and that strftime with
// 'unixepoch' expects.
std::uint32_t Now() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

// A prepared statement with bound parameters, finalised on scope exit.
class Stmt {
 public:
  // When preparation fails the constructor throws and the destructor does not run; SQLite leaves
  // stmt_ null in that case, so nothing is left to finalise.
  Stmt(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("sql prepare: ") + sqlite3_errmsg(db));
    }
  }
  ~Stmt() { sqlite3_finalize(stmt_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  // Parameters count from 1, whereas the columns read by Int and Text count from 0. Returning the
  // statement lets the calls be chained.
  Stmt& Bind(int i, std::int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  Stmt& Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary such as "Player" +
    // std::to_string(uin) may be gone before Step runs. The explicit length keeps embedded zero
    // bytes.
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // True while a row is there.
  bool Step() {
    // An INSERT or UPDATE does its work here and returns false, so a statement that is only bound
    // changes nothing. Broken constraints and a lock that outlasts the busy timeout arrive as the
    // exception below.
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("sql step: ") + sqlite3_errmsg(db_));
  }
  std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::string Text(int col) const {
    // The text is fetched before its byte count, because fetching may convert the value and the
    // count must describe the converted form. SQL NULL becomes an empty string.
    const unsigned char* t = sqlite3_column_text(stmt_, col);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt_, col))
             : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// ReadAccount reads these by position, so a column added, removed or moved here needs the same
// change there.
constexpr const char* kAccountColumns =
    "uin, kind, login, nick, coin, bank_coin, vip, total_recharge, banned";

Account ReadAccount(const Stmt& s) {
  Account a;
  a.uin = static_cast<std::uint32_t>(s.Int(0));
  a.kind = static_cast<AccountKind>(s.Int(1));
  a.login = s.Text(2);
  a.nick = s.Text(3);
  a.coin = s.Int(4);
  a.bankCoin = s.Int(5);
  a.vip = static_cast<std::uint32_t>(s.Int(6));
  a.totalRecharge = static_cast<std::uint32_t>(s.Int(7));
  a.banned = s.Int(8) != 0;
  return a;
}

}  // namespace

// One write transaction: rolled back unless committed.
class AccountStore::Tx {
 public:
  // IMMEDIATE takes the write lock at the start. A method that reads a balance and then updates it
  // therefore cannot have another connection write in between.
  explicit Tx(AccountStore& store) : store_(store) { store_.Exec("BEGIN IMMEDIATE"); }
  ~Tx() {
    // Methods declare the lock first, then the Tx, then their statements. Destruction runs in
    // reverse, so the rollback still happens under the mutex. The result is ignored because a
    // destructor must not throw.
    if (!done_) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    // If COMMIT fails, Exec throws before done_ is set and the destructor rolls back.
    store_.Exec("COMMIT");
    done_ = true;
  }

 private:
  AccountStore& store_;
  bool done_ = false;
};

AccountStore::AccountStore(const std::string& dataDir) {
  std::filesystem::create_directories(dataDir);
  const std::string path = (std::filesystem::path(dataDir) / "accounts.sqlite").string();
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. The message must be copied from
    // it before the close, and the handle still has to be closed; closing null does nothing.
    std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + path + ": " + reason);
  }
  // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA foreign_keys=ON");
  // Runs at each start and leaves existing tables untouched, so a column added to this text does
  // not reach a database that already has the table. UNIQUE (kind, login) lets the same login
  // exist once per kind. The CHECK on coin makes an update that would take a balance below zero
  // fail. AUTOINCREMENT keeps ids from being reused and creates the sqlite_sequence table that the
  // next statement seeds.
  Exec(
      "CREATE TABLE IF NOT EXISTS accounts ("
      " uin INTEGER PRIMARY KEY AUTOINCREMENT, kind INTEGER NOT NULL, login TEXT NOT NULL,"
      " salt TEXT NOT NULL DEFAULT '', pwhash TEXT NOT NULL DEFAULT '', nick TEXT NOT NULL,"
      " coin INTEGER NOT NULL CHECK (coin >= 0), bank_coin INTEGER NOT NULL DEFAULT 0,"
      " vip INTEGER NOT NULL DEFAULT 0, total_recharge INTEGER NOT NULL DEFAULT 0,"
      " banned INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL, UNIQUE (kind, login));"
      "CREATE TABLE IF NOT EXISTS gifts (id INTEGER PRIMARY KEY, from_uin INTEGER NOT NULL,"
      " to_uin INTEGER NOT NULL, coin INTEGER NOT NULL, time INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS mails (mail_id INTEGER PRIMARY KEY, uin INTEGER NOT NULL,"
      " sender TEXT NOT NULL, title TEXT NOT NULL, content TEXT NOT NULL, coin INTEGER NOT NULL,"
      " is_read INTEGER NOT NULL DEFAULT 0, claimed INTEGER NOT NULL DEFAULT 0, time INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS records (id INTEGER PRIMARY KEY, uin INTEGER NOT NULL,"
      " match_id TEXT NOT NULL, cost INTEGER NOT NULL, score INTEGER NOT NULL,"
      " enter_time INTEGER NOT NULL, out_time INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS record_fish (uin INTEGER NOT NULL, match_id TEXT NOT NULL,"
      " fish_type INTEGER NOT NULL, number INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS orders (order_id TEXT PRIMARY KEY, uin INTEGER NOT NULL,"
      " item_id INTEGER NOT NULL, coin INTEGER NOT NULL, price INTEGER NOT NULL,"
      " paid INTEGER NOT NULL DEFAULT 0, time INTEGER NOT NULL);");
  // Player ids start at six digits, like the ones people see in the hall.
  Exec(
      "INSERT INTO sqlite_sequence (name, seq) SELECT 'accounts', 100000 "
      "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'accounts')");
}

AccountStore::~AccountStore() { sqlite3_close(db_); }

// Takes no lock itself; methods that reach it through Tx already hold mutex_. The message is
// allocated by SQLite, so it is copied and then freed before the throw.
void AccountStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string reason = error ? error : "?";
    sqlite3_free(error);
    throw std::runtime_error("sql: " + reason);
  }
}

// The login is unique only within its kind, so both are needed to name one account.
std::optional<Account> AccountStore::Find(AccountKind kind, const std::string& login) {
  std::lock_guard lock(mutex_);
  Stmt s(db_,
         (std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE kind = ? AND login = ?").c_str());
  s.Bind(1, static_cast<std::int64_t>(kind)).Bind(2, login);
  if (!s.Step()) return std::nullopt;
  return ReadAccount(s);
}

std::optional<Account> AccountStore::Get(std::uint32_t uin) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, (std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE uin = ?").c_str());
  s.Bind(1, uin);
  if (!s.Step()) return std::nullopt;
  return ReadAccount(s);
}

// An empty password leaves salt and hash empty, and CheckPassword then refuses every password for
// that account. A login already taken for this kind breaks the UNIQUE rule: the insert throws and
// the transaction rolls back.
Account AccountStore::Create(AccountKind kind, const std::string& login, const std::string& password,
                             std::int64_t startCoins) {
  std::lock_guard lock(mutex_);
  Tx tx(*this);
  std::string salt, hash;
  if (!password.empty()) {
    salt = NewSalt();
    hash = HashPassword(password, salt);
  }
  {
    Stmt s(db_,
           "INSERT INTO accounts (kind, login, salt, pwhash, nick, coin, created) VALUES (?, ?, ?, ?, '', ?, "
           "?)");
    s.Bind(1, static_cast<std::int64_t>(kind)).Bind(2, login).Bind(3, salt).Bind(4, hash);
    s.Bind(5, startCoins).Bind(6, Now());
    s.Step();
  }
  // uin is the table's integer primary key and so equals the row id. The default nick needs this
  // number, which is why the row goes in with an empty nick and is updated next. In a new database
  // the first account gets 100001 and the nick "Player100001".
  const auto uin = static_cast<std::uint32_t>(sqlite3_last_insert_rowid(db_));
  {
    Stmt s(db_, "UPDATE accounts SET nick = ? WHERE uin = ?");
    s.Bind(1, "Player" + std::to_string(uin)).Bind(2, uin);
    s.Step();
  }
  tx.Commit();
  Account a;
  a.uin = uin;
  a.kind = kind;
  a.login = login;
  a.nick = "Player" + std::to_string(uin);
  a.coin = startCoins;
  return a;
}

// False covers an unknown uin, an account without a password and a wrong password alike.
bool AccountStore::CheckPassword(std::uint32_t uin, const std::string& password) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, "SELECT salt, pwhash FROM accounts WHERE uin = ?");
  s.Bind(1, uin);
  if (!s.Step()) return false;
  const std::string salt = s.Text(0), hash = s.Text(1);
  if (hash.empty()) return false;
  const std::string given = HashPassword(password, salt);
  // Same length always; compare every byte so the time says nothing about the hash.
  unsigned diff = given.size() ^ hash.size();
  for (std::size_t k = 0; k < given.size() && k < hash.size(); ++k)
    diff |= static_cast<unsigned>(given[k] ^ hash[k]);
  return diff == 0;
}

// A uin with no account matches no row; the call then changes nothing and reports nothing. SetNick
// behaves the same way.
void AccountStore::SetBanned(std::uint32_t uin, bool banned) {
  std::lock_guard lock(mutex_);
  Tx tx(*this);
  Stmt s(db_, "UPDATE accounts SET banned = ? WHERE uin = ?");
  s.Bind(1, banned ? 1 : 0).Bind(2, uin);
  s.Step();
  tx.Commit();
}

void AccountStore::SetNick(std::uint32_t uin, const std::string& nick) {
  std::lock_guard lock(mutex_);
  Tx tx(*this);
  Stmt s(db_, "UPDATE accounts SET nick = ? WHERE uin = ?");
  s.Bind(1, nick).Bind(2, uin);
  s.Step();
  tx.Commit();
}

// Returns the new balance, or nothing when the account is unknown or would go below zero. With 100
// coins, a delta of -150 is refused and the 100 stay; -40 returns 60.
std::optional<std::int64_t> AccountStore::AddCoins(std::uint32_t uin, std::int64_t delta) {
  std::lock_guard lock(mutex_);
  Tx tx(*this);
  std::int64_t balance = 0;
  {
    Stmt s(db_, "SELECT coin FROM accounts WHERE uin = ?");
    s.Bind(1, uin);
    if (!s.Step()) return std::nullopt;
    balance = s.Int(0);
  }
  if (balance + delta < 0) return std::nullopt;
  {
    Stmt s(db_, "UPDATE accounts SET coin = coin + ? WHERE uin = ?");
    s.Bind(1, delta).Bind(2, uin);
    s.Step();
  }
  tx.Commit();
  return balance + delta;
}

// Debit, credit and log entry share one transaction, so coins are neither lost nor doubled if a
// step fails. The target is checked before the debit, since crediting a missing account would
// match no row and raise no error.
GiftResult AccountStore::Gift(std::uint32_t from, std::uint32_t to, std::int64_t coin) {
  if (coin <= 0) return GiftResult::BadAmount;
  if (from == to) return GiftResult::SameAccount;
  std::lock_guard lock(mutex_);
  Tx tx(*this);
  {
    Stmt s(db_, "SELECT 1 FROM accounts WHERE uin = ?");
    s.Bind(1, to);
    if (!s.Step()) return GiftResult::NoSuchTarget;
  }
  {
    // The balance test is part of the update itself: a sender with 30 coins giving 50 matches no
    // row. The change count must be read before another write replaces it. A sender that does not
    // exist also ends as NotEnoughCoins.
    Stmt s(db_, "UPDATE accounts SET coin = coin - ? WHERE uin = ? AND coin >= ?");
    s.Bind(1, coin).Bind(2, from).Bind(3, coin);
    s.Step();
    if (sqlite3_changes(db_) != 1) return GiftResult::NotEnoughCoins;
  }
  {
    Stmt s(db_, "UPDATE accounts SET coin = coin + ? WHERE uin = ?");
    s.Bind(1, coin).Bind(2, to);
    s.Step();
  }
  {
    Stmt s(db_, "INSERT INTO gifts (from_uin, to_uin, coin, time) VALUES (?, ?, ?, ?)");
    s.Bind(1, from).Bind(2, to).Bind(3, coin).Bind(4, Now());
    s.Step();
  }
  tx.Commit();
  return GiftResult::Ok;
}

// Type 0 lists gifts sent by uin and any other value those received. Each record carries the other
// party's id and current nick, newest first, at most 50.
std::vector<GiftRecord> AccountStore::Gifts(std::uint32_t uin, std::uint32_t type) {
  std::lock_guard lock(mutex_);
  const char* sql =
      type == 0
          ? "SELECT g.to_uin, a.nick, g.time, g.coin FROM gifts g JOIN accounts a ON a.uin = g.to_uin"
            " WHERE g.from_uin = ? ORDER BY g.id DESC LIMIT 50"
          : "SELECT g.from_uin, a.nick, g.time, g.coin FROM gifts g JOIN accounts a ON a.uin = g.from_uin"
            " WHERE g.to_uin = ? ORDER BY g.id DESC LIMIT 50";
  Stmt s(db_, sql);
  s.Bind(1, uin);
  std::vector<GiftRecord> out;
  while (s.Step()) {
    out.push_back(
        {static_cast<std::uint32_t>(s.Int(0)), s.Text(1), static_cast<std::uint32_t>(s.Int(2)), s.Int(3)});
  }
  return out;
}

// Equal balances are ordered by lower uin first, so the ranking stays stable between calls. Only
// coin counts, not bank_coin.
std::vector<Account> AccountStore::Richest(int limit) {
  std::lock_guard lock(mutex_);
  Stmt s(
      db_,
      (std::string("SELECT ") + kAccountColumns + " FROM accounts ORDER BY coin DESC, uin LIMIT ?").c_str());
  s.Bind(1, limit);
  std::vector<Account> out;
  while (s.Step()) out.push_back(ReadAccount(s));
  return out;
}

std::uint32_t AccountStore::AddMail(std::uint32_t uin, const std::string& sender, const std::string& title,
                                    const std::string& content, std::int64_t coin) {
  std::lock_guard lock(mutex_);
  Tx tx(*this);
  Stmt s(db_, "INSERT INTO mails (uin, sender, title, content, coin, time) VALUES (?, ?, ?, ?, ?, ?)");
  s.Bind(1, uin).Bind(2, sender).Bind(3, title).Bind(4, content).Bind(5, coin).Bind(6, Now());
  s.Step();
  // Read while the lock is held: another insert on this connection would replace the value.
  const auto id = static_cast<std::uint32_t>(sqlite3_last_insert_rowid(db_));
  tx.Commit();
  return id;
}

namespace {
// Positions follow kMailColumns. Column 7 is already formatted text, not the stored number of
// seconds.
MailRecord ReadMailRow(const Stmt& s) {
  MailRecord m;
  m.mailId = static_cast<std::uint32_t>(s.Int(0));
  m.sender = s.Text(1);
  m.title = s.Text(2);
  m.content = s.Text(3);
  m.coin = s.Int(4);
  m.read = s.Int(5) != 0;
  m.claimed = s.Int(6) != 0;
  m.sendTime = s.Text(7);
  return m;
}
// strftime works in UTC here, so a stored time of 0 goes out as 19700101000000.
constexpr const char* kMailColumns =
    // Send times go out as the protocol writes them: yyyyMMddHHmmss.
    "mail_id, sender, title, content, coin, is_read, claimed, strftime('%Y%m%d%H%M%S', time, "
    "'unixepoch')";
}  // namespace

// Newest first. Listing does not mark anything as read; ReadMail does that.
std::vector<MailRecord> AccountStore::Mails(std::uint32_t uin) {
  std::lock_guard lock(mutex_);
  Stmt s(db_,
         (std::string("SELECT ") + kMailColumns + " FROM mails WHERE uin = ? ORDER BY mail_id DESC").c_str());
  s.Bind(1, uin);
  std::vector<MailRecord> out;
  while (s.Step()) out.push_back(ReadMailRow(s));
  return out;
}

// The uin is part of the condition, so a mail id belonging to another player gives nothing, just
// like an unknown id.
std::optional<MailRecord> AccountStore::ReadMail(std::uint32_t uin, std::uint32_t mailId) {
  std::lock_guard lock(mutex_);
  Tx tx(*this);
  std::optional<MailRecord> mail;
  {
    Stmt s(db_,
           (std::string("SELECT ") + kMailColumns + " FROM mails WHERE uin = ? AND mail_id = ?").c_str());
    s.Bind(1, uin).Bind(2, mailId);
    if (!s.Step()) return std::nullopt;
    mail = ReadMailRow(s);
  }
  Stmt s(db_, "UPDATE mails SET is_read = 1 WHERE uin = ? AND mail_id = ?");
  s.Bind(1, uin).Bind(2, mailId);
  s.Step();
  tx.Commit();
  // The row was read before the update, so the copy still holds the old flag and is set by hand.
  mail->read = true;
  return mail;
}

// The claimed check, the mark and the credit share one transaction, so a reward is paid once even
// when claims repeat. Both pointers must be valid; they are left untouched for NoSuchMail and
// AlreadyClaimed.
ClaimResult AccountStore::ClaimMail(std::uint32_t uin, std::uint32_t mailId, std::int64_t* coin,
                                    std::int64_t* balance) {
  std::lock_guard lock(mutex_);
  Tx tx(*this);
  std::int64_t reward = 0;
  {
    Stmt s(db_, "SELECT coin, claimed FROM mails WHERE uin = ? AND mail_id = ?");
    s.Bind(1, uin).Bind(2, mailId);
    if (!s.Step()) return ClaimResult::NoSuchMail;
    if (s.Int(1) != 0) return ClaimResult::AlreadyClaimed;
    reward = s.Int(0);
  }
  {
    Stmt s(db_, "UPDATE mails SET claimed = 1, is_read = 1 WHERE uin = ? AND mail_id = ?");
    s.Bind(1, uin).Bind(2, mailId);
    s.Step();
  }
  {
    Stmt s(db_, "UPDATE accounts SET coin = coin + ? WHERE uin = ?");
    s.Bind(1, reward).Bind(2, uin);
    s.Step();
  }
  // Read after the credit, so the caller gets the new balance: 200 coins and a reward of 50 give
  // 250.
  Stmt s(db_, "SELECT coin FROM accounts WHERE uin = ?");
  s.Bind(1, uin);
  s.Step();
  *balance = s.Int(0);
  *coin = reward;
  tx.Commit();
  return ClaimResult::Ok;
}

// The game and its catches are saved together or not at all. An empty fish list stores just the
// game row.
void AccountStore::AddGameRecord(std::uint32_t uin, const GameRecord& record,
                                 const std::vector<std::pair<std::uint32_t, std::uint32_t>>& fish) {
  std::lock_guard lock(mutex_);
  Tx tx(*this);
  {
    Stmt s(
        db_,
        "INSERT INTO records (uin, match_id, cost, score, enter_time, out_time) VALUES (?, ?, ?, ?, ?, ?)");
    s.Bind(1, uin).Bind(2, record.matchId).Bind(3, record.cost).Bind(4, record.score);
    s.Bind(5, record.enterTime).Bind(6, record.outTime);
    s.Step();
  }
  for (const auto& [type, number] : fish) {
    Stmt s(db_, "INSERT INTO record_fish (uin, match_id, fish_type, number) VALUES (?, ?, ?, ?)");
    s.Bind(1, uin).Bind(2, record.matchId).Bind(3, type).Bind(4, number);
    s.Step();
  }
  tx.Commit();
}

std::vector<GameRecord> AccountStore::GameRecords(std::uint32_t uin) {
  std::lock_guard lock(mutex_);
  Stmt s(db_,
         "SELECT match_id, cost, score, enter_time, out_time FROM records WHERE uin = ? ORDER BY id DESC");
  s.Bind(1, uin);
  std::vector<GameRecord> out;
  while (s.Step()) {
    out.push_back({s.Text(0), s.Int(1), s.Int(2), static_cast<std::uint32_t>(s.Int(3)),
                   static_cast<std::uint32_t>(s.Int(4))});
  }
  return out;
}

// Gives the pairs as they were saved; rows with the same fish type are not added up.
std::vector<std::pair<std::uint32_t, std::uint32_t>> AccountStore::GameRecordFish(
    std::uint32_t uin, const std::string& matchId) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, "SELECT fish_type, number FROM record_fish WHERE uin = ? AND match_id = ? ORDER BY fish_type");
  s.Bind(1, uin).Bind(2, matchId);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
  while (s.Step())
    out.emplace_back(static_cast<std::uint32_t>(s.Int(0)), static_cast<std::uint32_t>(s.Int(1)));
  return out;
}

// Records what will be credited without touching the account. A repeated order id breaks the
// primary key and throws.
void AccountStore::CreateOrder(const std::string& orderId, std::uint32_t uin, std::uint32_t itemId,
                               std::int64_t coin, std::uint32_t price) {
  std::lock_guard lock(mutex_);
  Tx tx(*this);
  Stmt s(db_, "INSERT INTO orders (order_id, uin, item_id, coin, price, time) VALUES (?, ?, ?, ?, ?, ?)");
  s.Bind(1, orderId).Bind(2, uin).Bind(3, itemId).Bind(4, coin).Bind(5, price).Bind(6, Now());
  s.Step();
  tx.Commit();
}

std::optional<AccountStore::PaidOrder> AccountStore::CompleteOrder(const std::string& orderId) {
  std::lock_guard lock(mutex_);
  Tx tx(*this);
  PaidOrder order;
  {
    // Only unpaid orders match, so a repeated completion returns nothing and credits nothing, the
    // same answer as for an unknown id.
    Stmt s(db_, "SELECT uin, item_id, coin, price FROM orders WHERE order_id = ? AND paid = 0");
    s.Bind(1, orderId);
    if (!s.Step()) return std::nullopt;
    order = {static_cast<std::uint32_t>(s.Int(0)), static_cast<std::uint32_t>(s.Int(1)), s.Int(2),
             static_cast<std::uint32_t>(s.Int(3))};
  }
  {
    Stmt s(db_, "UPDATE orders SET paid = 1 WHERE order_id = ?");
    s.Bind(1, orderId);
    s.Step();
  }
  {
    // Coins and price come from the stored order, not from the caller. An order for 600 coins at
    // price 6 adds 600 to coin and 6 to total_recharge.
    Stmt s(db_, "UPDATE accounts SET coin = coin + ?, total_recharge = total_recharge + ? WHERE uin = ?");
    s.Bind(1, order.coin).Bind(2, order.price).Bind(3, order.uin);
    s.Step();
  }
  tx.Commit();
  return order;
}

}  // namespace devserver
