// Keeps the settings store of this test program out of the user's folders.
#include <gtest/gtest.h>

#include "../config/TempPackage.h"

namespace {
class SettingsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { fishtest::UseTestPersistentDir(); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(engine::Paths::PersistentDir(), ec);
  }
};
[[maybe_unused]] ::testing::Environment* const kEnv =
    ::testing::AddGlobalTestEnvironment(new SettingsEnvironment);
}  // namespace
