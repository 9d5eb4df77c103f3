// The app's Android side as the system sees it: named static calls that take and give
// texts. On the desktop a stand-in answers them; the system reaches the current one through
// Activity::Current().
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::android {

class IActivity {
 public:
  virtual ~IActivity() = default;
  // Calls a method that returns nothing. An unknown method is an error of the caller's and
  // throws std::runtime_error naming it, as a failed activity call would.
  virtual void CallStatic(std::string_view method, const std::vector<std::string>& args) = 0;
  // Calls a method that returns a text.
  virtual std::string CallStaticString(std::string_view method, const std::vector<std::string>& args) = 0;
};

// The desktop stand-in: keeps a clipboard text in memory.
class DesktopActivity : public IActivity {
 public:
  void CallStatic(std::string_view method, const std::vector<std::string>& args) override;
  std::string CallStaticString(std::string_view method, const std::vector<std::string>& args) override;

 private:
  std::mutex mutex_;
  std::string clipboard_;
};

class Activity {
 public:
  // The current activity (a DesktopActivity until another is set).
  static std::shared_ptr<IActivity> Current();
  // Replaces the current activity (tests install fakes); null restores the desktop one.
  static void SetCurrent(std::shared_ptr<IActivity> activity);
};

}  // namespace engine::android
