// The host's settings store: text keys to one value each of three kinds (integer, float,
// text), kept in one SQLite file (WAL journal, mode 0600). Writes go into an open
// transaction that Save() commits; a value survives a crash of the process once Save()
// returned. The app's store lives at Paths::PersistentDir() + "/prefs.sqlite3" and is opened
// on first use; tests open stores of their own.
//
// A file that cannot be read as a settings store is moved aside (".corrupt" appended) and
// replaced by an empty one, with an error line; the store then keeps working. Main thread
// only (the lock guards against misuse, not for speed).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

class Prefs {
 public:
  enum class Kind { None, Int, Float, Text };

  explicit Prefs(std::string path);
  ~Prefs();  // commits what was written since the last Save
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // The app's store.
  static Prefs& Instance();

  // Writing replaces the key's value and kind. An integer keeps its full 64 bits.
  bool SetInt(std::string_view key, std::int64_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  // The value when the key holds one of that kind, else nothing.
  std::optional<std::int64_t> GetInt(std::string_view key);
  std::optional<float> GetFloat(std::string_view key);
  std::optional<std::string> GetString(std::string_view key);

  Kind KindOf(std::string_view key);
  bool HasKey(std::string_view key) { return KindOf(key) != Kind::None; }
  // True when a key was deleted.
  bool DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits the writes so far to the file.
  bool Save();

  const std::string& Path() const { return path_; }

 private:
  struct Db;
  bool Open();
  // False when the file cannot be opened at all (`cannotOpen`) or is not a settings store.
  bool OpenFile(bool& cannotOpen);
  void MoveAside(const std::string& why);
  bool Begin();
  bool Exec(const char* sql);
  void Fail(std::string_view what);

  std::mutex mutex_;
  std::string path_;
  std::unique_ptr<Db> db_;
  bool inTransaction_ = false;
  bool broken_ = false;  // the file could be neither opened nor recreated
};

}  // namespace engine
