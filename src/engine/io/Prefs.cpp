/*
 * Stores typed settings by key in a single SQLite table. The database is opened by the first call
 * that needs it, and the first write begins a transaction that stays open until Save or the
 * destructor commits it, so reads through the same object see values that are not yet on disk.
 * Public calls take the mutex and then use Open, Begin, Exec and Fail, which expect it to be held.
 * Errors end in Fail, which replaces a corrupt store with an empty one.
 */
#include "engine/io/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fmt/format.h>

#include "engine/core/Console.h"
#include "engine/io/Paths.h"

namespace engine {
namespace {

struct StmtFree {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFree>;

bool IsCorruption(int rc) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xFF is 11, SQLITE_CORRUPT.
  int primary = rc & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive the call.
void BindText(sqlite3_stmt* s, int index, std::string_view text) {
  // A null pointer would bind SQL NULL: an empty text must stay an empty text.
  sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

struct Prefs::Db {
  sqlite3* handle = nullptr;
  ~Db() {
    // The v2 close tolerates statements that are still alive, as in DeleteKey, where Fail may drop
    // the connection before the statement is finalized.
    if (handle) sqlite3_close_v2(handle);
  }
  Stmt Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &s, nullptr) != SQLITE_OK) return nullptr;
    return Stmt(s);
  }
};

Prefs::Prefs(std::string path) : path_(std::move(path)) {}

Prefs::~Prefs() {
  std::lock_guard lock(mutex_);
  // Without this commit, closing the connection would roll back writes made since the last Save.
  if (db_ && inTransaction_) Exec("COMMIT");
}

Prefs& Prefs::Instance() {
  // The path is fixed at the first call, so the persistent folder must be set before it. The file
  // itself is not touched until Open.
  static Prefs prefs(Paths::PersistentDir() + "/prefs.sqlite3");
  return prefs;
}

bool Prefs::Exec(const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db_->handle, sql, nullptr, nullptr, &err);
  if (err) sqlite3_free(err);
  return rc == SQLITE_OK;
}

// On failure cannotOpen tells the caller what to do: false means the file is corrupt and may be
// moved aside, true means it must be left where it is.
bool Prefs::OpenFile(bool& cannotOpen) {
  cannotOpen = false;
  struct stat st {};
  // Checked before the open below, which would create the file.
  bool existed = ::stat(path_.c_str(), &st) == 0;
  // Make the file ourselves so that it (and SQLite's -wal and -shm files, which copy its
  // mode) is readable by the user only.
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  // The mode given to open applies only to a new file, so fchmod also narrows an existing one. A
  // failure here is left for SQLite's own open to report.
  if (fd >= 0) {
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
  }
  auto db = std::make_unique<Db>();
  int rc = sqlite3_open_v2(path_.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    cannotOpen = true;
    return false;
  }
  sqlite3_extended_result_codes(db->handle, 1);
  // Waits up to two seconds for another process's lock before a call fails as busy.
  sqlite3_busy_timeout(db->handle, 2000);
  // Exec works through db_, so the connection is stored before the set-up statements and dropped
  // again below if they fail.
  db_ = std::move(db);
  // The value column has no declared type, so SQLite keeps each value as the integer, float or
  // text that was bound. The getters and KindOf depend on that.
  bool ok = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
            Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)");
  // Only a file that is not a sound database is moved aside; a file we may not write, or a
  // store another process holds locked, is left alone.
  bool corrupt = !ok && IsCorruption(sqlite3_extended_errcode(db_->handle));
  if (ok) {
    // A sound database gives one row, "ok"; other text describes damage. When no row comes at all,
    // the error code decides whether it is corruption.
    Stmt check = db_->Prepare("PRAGMA quick_check");
    int step = check ? sqlite3_step(check.get()) : SQLITE_ERROR;
    const auto* verdict = step == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)) : nullptr;
    ok = verdict && std::string_view(verdict) == "ok";
    corrupt = !ok && (verdict != nullptr || IsCorruption(sqlite3_extended_errcode(db_->handle)));
  }
  if (!ok) {
    db_.reset();
    cannotOpen = !corrupt;
    return false;
  }
  if (!existed) Console::Info(fmt::format("settings store {} not found: starting with an empty store", path_));
  return true;
}

// Callers drop db_ first. The -wal and -shm files move along, because an old log left behind would
// sit beside a new database it does not belong to.
void Prefs::MoveAside(const std::string& why) {
  std::string aside = path_ + ".corrupt";
  Console::Error(fmt::format("settings store {} is unreadable ({}): moved to {}, starting with an empty store",
                             path_, why, aside));
  std::rename(path_.c_str(), aside.c_str());
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string side = path_ + suffix;
    std::rename(side.c_str(), (aside + suffix).c_str());
  }
}

// Tries the file, then a fresh file if the old one was corrupt, then a database in memory. A
// locked file goes straight to memory.
bool Prefs::Open() {
  if (db_) return true;
  if (broken_) return false;
  inTransaction_ = false;
  bool cannotOpen = false;
  if (OpenFile(cannotOpen)) return true;
  if (!cannotOpen) {
    MoveAside("not a settings database");
    if (OpenFile(cannotOpen)) return true;
  }
  // The folder itself is unusable: keep the values in memory for this run.
  Console::Error(fmt::format("settings store {} cannot be created: values are kept for this run only", path_));
  auto db = std::make_unique<Db>();
  if (sqlite3_open(":memory:", &db->handle) == SQLITE_OK) {
    db_ = std::move(db);
    if (Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)")) return true;
    db_.reset();
  }
  // Later calls now return at once instead of trying everything again.
  broken_ = true;
  return false;
}

void Prefs::Fail(std::string_view what) {
  // Code and message are read first, because both belong to the connection that may be dropped
  // below.
  int rc = db_ ? sqlite3_extended_errcode(db_->handle) : SQLITE_ERROR;
  std::string msg = db_ ? sqlite3_errmsg(db_->handle) : "not open";
  if (IsCorruption(rc)) {
    db_.reset();
    inTransaction_ = false;
    MoveAside(msg);
    // The failed call is not repeated: its caller still reports failure, and only later calls use
    // the new store.
    Open();
    return;
  }
  Console::Error(fmt::format("settings store {}: {} failed: {}", path_, what, msg));
}

// Does nothing inside a running transaction, so any number of writes share the one commit made by
// Save.
bool Prefs::Begin() {
  if (inTransaction_) return true;
  if (!Exec("BEGIN")) {
    Fail("begin");
    return false;
  }
  inTransaction_ = true;
  return true;
}

namespace {

template <typename Bind>
bool Write(sqlite3* h, std::string_view key, Bind bind) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(h, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, &raw, nullptr) != SQLITE_OK)
    return false;
  Stmt s(raw);
  BindText(s.get(), 1, key);
  bind(s.get());
  return sqlite3_step(s.get()) == SQLITE_DONE;
}

}  // namespace

bool Prefs::SetInt(std::string_view key, std::int64_t value) {
  std::lock_guard lock(mutex_);
  if (!Open() || !Begin()) return false;
  if (Write(db_->handle, key, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); })) return true;
  Fail("write");
  return false;
}

bool Prefs::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  if (!Open() || !Begin()) return false;
  // Widening to double is exact, so GetFloat gets the same float back. SQLite stores a NaN as
  // NULL, which reads as no value.
  if (Write(db_->handle, key, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, static_cast<double>(value)); })) return true;
  Fail("write");
  return false;
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  if (!Open() || !Begin()) return false;
  if (Write(db_->handle, key, [&](sqlite3_stmt* s) { BindText(s, 2, value); })) return true;
  Fail("write");
  return false;
}

namespace {

// Runs `read` on the row of `key` when there is one.
template <typename Read>
bool ReadRow(sqlite3* h, std::string_view key, int& rc, Read read) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?1", -1, &raw, nullptr);
  if (rc != SQLITE_OK) return false;
  Stmt s(raw);
  BindText(s.get(), 1, key);
  // A missing key and a failed read both return false; rc tells them apart, since SQLITE_DONE is
  // turned into SQLITE_OK below.
  rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW) {
    // Column values are valid only while the statement stands on this row, so the callback must
    // copy what it keeps.
    read(s.get());
    rc = SQLITE_OK;
    return true;
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  return false;
}

}  // namespace

std::optional<std::int64_t> Prefs::GetInt(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (!Open()) return std::nullopt;
  std::optional<std::int64_t> out;
  int rc = SQLITE_OK;
  ReadRow(db_->handle, key, rc, [&](sqlite3_stmt* s) {
    // No conversion between types: a key holding a float or text gives an empty result, as if it
    // were absent.
    if (sqlite3_column_type(s, 0) == SQLITE_INTEGER) out = sqlite3_column_int64(s, 0);
  });
  if (rc != SQLITE_OK) Fail("read");
  return out;
}

std::optional<float> Prefs::GetFloat(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (!Open()) return std::nullopt;
  std::optional<float> out;
  int rc = SQLITE_OK;
  ReadRow(db_->handle, key, rc, [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) == SQLITE_FLOAT) out = static_cast<float>(sqlite3_column_double(s, 0));
  });
  if (rc != SQLITE_OK) Fail("read");
  return out;
}

std::optional<std::string> Prefs::GetString(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (!Open()) return std::nullopt;
  std::optional<std::string> out;
  int rc = SQLITE_OK;
  ReadRow(db_->handle, key, rc, [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      // The explicit byte count keeps any zero bytes inside the text, and it is asked for after
      // the text so that it measures the UTF-8 form.
      out = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    }
  });
  if (rc != SQLITE_OK) Fail("read");
  return out;
}

Prefs::Kind Prefs::KindOf(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (!Open()) return Kind::None;
  Kind kind = Kind::None;
  int rc = SQLITE_OK;
  ReadRow(db_->handle, key, rc, [&](sqlite3_stmt* s) {
    switch (sqlite3_column_type(s, 0)) {
      case SQLITE_INTEGER: kind = Kind::Int; break;
      case SQLITE_FLOAT: kind = Kind::Float; break;
      case SQLITE_TEXT: kind = Kind::Text; break;
      default: kind = Kind::None; break;  // a NULL or blob row is nothing we wrote
    }
  });
  if (rc != SQLITE_OK) Fail("read");
  return kind;
}

bool Prefs::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (!Open() || !Begin()) return false;
  Stmt s = db_->Prepare("DELETE FROM prefs WHERE key = ?1");
  if (!s) {
    Fail("delete");
    return false;
  }
  BindText(s.get(), 1, key);
  if (sqlite3_step(s.get()) != SQLITE_DONE) {
    Fail("delete");
    return false;
  }
  // The key is unique, so this is 1 or 0: deleting a missing key returns false without an error
  // being logged.
  return sqlite3_changes(db_->handle) > 0;
}

void Prefs::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (!Open() || !Begin()) return;
  // Like the single writes, this becomes permanent only with the commit.
  if (!Exec("DELETE FROM prefs")) Fail("clear");
}

bool Prefs::Save() {
  std::lock_guard lock(mutex_);
  if (!Open()) return false;
  // With nothing pending there is nothing to commit, which counts as success.
  if (!inTransaction_) return true;
  if (!Exec("COMMIT")) {
    // Unless Fail replaced a corrupt store, inTransaction_ stays set and the next Save tries the
    // commit again.
    Fail("commit");
    return false;
  }
  inTransaction_ = false;
  return true;
}

}  // namespace engine
