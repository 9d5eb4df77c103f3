// The settings store and the saved login record survive the process being killed in the middle
// of writing them: a forked writer saves round after round and is killed with SIGKILL at random
// points; after each kill the store must open (not be moved aside as corrupt) and every key must
// hold the value of the round being written or of the one before, never a torn or lost value.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/login/LoginAccount.h"
#include "engine/device/KeyStore.h"
#include "engine/io/Prefs.h"
#include "framework/Utility/SettingTool.h"

namespace {

using Settings = ZvLib::Utility::SettingTool;
using ZvLib::LoginAccount;

// A text long enough that its page writes are not atomic by luck.
std::string TextOf(std::int64_t round) { return "round " + std::to_string(round) + std::string(3000, 'x'); }

// The round each value was written in, in the order the writer writes them; nullopt for a value
// that no round writes (torn, foreign or of the wrong kind). A key never written reads as 0.
std::vector<std::optional<std::int64_t>> RoundsInStore() {
  std::vector<std::optional<std::int64_t>> rounds;
  auto fromText = [](const std::string& text, const std::string& prefix) -> std::optional<std::int64_t> {
    if (text.empty()) return 0;
    if (text.rfind(prefix, 0) != 0) return std::nullopt;
    try {
      std::size_t used = 0;
      const std::int64_t r = std::stoll(text.substr(prefix.size()), &used);
      return text.size() == prefix.size() + used ? std::optional(r) : std::nullopt;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  rounds.push_back(Settings::ReadInt("crash.int", 0));
  const std::string text = Settings::ReadString("crash.text", "");
  if (text.empty()) {
    rounds.push_back(0);
  } else {
    const std::size_t digitsEnd = text.find('x');
    const auto r = fromText(text.substr(0, digitsEnd), "round ");
    rounds.push_back(r && text == TextOf(*r) ? r : std::nullopt);
  }
  rounds.push_back(static_cast<std::int64_t>(Settings::ReadFloat("crash.float", 0)));
  // The saved login record: every field carries the round.
  LoginAccount account;
  if (!account.read()) {
    for (int i = 0; i < 4; ++i) rounds.push_back(0);
  } else {
    rounds.push_back(fromText(account.account(), "user"));
    rounds.push_back(fromText(account.passwd(), "pw"));  // sealed: must still open
    rounds.push_back(fromText(account.loginChannel(), "ch"));
    rounds.push_back(static_cast<std::int64_t>(account.source()));
  }
  return rounds;
}

// The writer: continues after the last round the store holds, until killed (or, should the
// test die first, until the alarm ends it).
[[noreturn]] void WriteUntilKilled(const std::string& dir, int readyFd) {
  ::alarm(20);
  engine::Prefs prefs(dir + "/prefs.sqlite3");
  engine::KeyStore keys(dir + "/keystore.key");
  Settings::SetStore(&prefs);
  LoginAccount::SetKeyStore(&keys);
  std::int64_t round = Settings::ReadInt("crash.int", 0) + 1;
  const char ready = 1;
  (void)!::write(readyFd, &ready, 1);
  for (;; ++round) {
    Settings::Save("crash.int", static_cast<std::int32_t>(round));
    Settings::Save("crash.text", TextOf(round));
    Settings::Save("crash.float", static_cast<float>(round));
    LoginAccount account;
    account.accountType(ZvLib::ACCOUNT_TYPE::MOBILE);
    account.account("user" + std::to_string(round));
    account.passwd("pw" + std::to_string(round));
    account.loginChannel("ch" + std::to_string(round));
    account.source(static_cast<std::uint32_t>(round));
    account.save();
  }
}

TEST(CrashSafety, SettingsAndLoginRecordSurviveSigkillMidWrite) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("fish_crash_safety_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  struct RemoveAtEnd {
    std::filesystem::path dir;
    ~RemoveAtEnd() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } removeAtEnd{dir};

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(0, 15000);

  std::vector<std::int64_t> last(7, 0);  // what each key held after the previous kill
  for (int kill = 0; kill < 100; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      WriteUntilKilled(dir.string(), ready[1]);
    }
    ::close(ready[1]);
    // Every tenth kill lands while the writer opens the store; the rest once it writes.
    if (kill % 10 != 0) {
      char c = 0;
      ASSERT_EQ(::read(ready[0], &c, 1), 1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";

    {
      engine::Prefs prefs((dir / "prefs.sqlite3").string());
      engine::KeyStore keys((dir / "keystore.key").string());
      Settings::SetStore(&prefs);
      LoginAccount::SetKeyStore(&keys);
      const auto rounds = RoundsInStore();
      Settings::SetStore(nullptr);
      LoginAccount::SetKeyStore(nullptr);
      ASSERT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3.corrupt")) << "the store did not open";

      // The writer of this life began at round `first` and was cut in round `cut`: a key holds
      // what it held before (untouched in this life) or a round of this life, and once a whole
      // round was done, at least that round. Keys are written in order, so none is newer than
      // one written before it.
      ASSERT_EQ(rounds.size(), last.size());
      ASSERT_TRUE(rounds.front().has_value());
      const std::int64_t first = last.front() + 1, cut = *rounds.front();
      for (std::size_t k = 0; k < rounds.size(); ++k) {
        ASSERT_TRUE(rounds[k].has_value()) << "key " << k << " holds no round's value";
        const std::int64_t v = *rounds[k];
        EXPECT_TRUE(v == last[k] || (v >= first && v <= cut))
            << "key " << k << " holds " << v << ": neither its old value " << last[k] << " nor a new one";
        if (cut > first) {
          EXPECT_GE(v, cut - 1) << "key " << k << " lost a round that was saved whole";
        }
        if (k > 0) {
          EXPECT_LE(v, *rounds[k - 1]) << "key " << k << " is newer than a key written before it";
        }
        last[k] = *rounds[k];
      }
    }
  }
  // The kills landed inside the writing, not only before it.
  EXPECT_GT(last.front(), 10) << "rounds written";
}

}  // namespace
