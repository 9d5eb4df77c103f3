#include "engine/android/Activity.h"

#include <stdexcept>

namespace engine::android {
namespace {

std::mutex g_mutex;
std::shared_ptr<IActivity> g_current;

[[noreturn]] void Unknown(std::string_view method) {
  throw std::runtime_error("activity: no method " + std::string(method));
}

}  // namespace

void DesktopActivity::CallStatic(std::string_view method, const std::vector<std::string>& args) {
  if (method == "CopyTextToClipboard") {
    std::lock_guard lock(mutex_);
    clipboard_ = args.empty() ? std::string() : args.front();
    return;
  }
  Unknown(method);
}

std::string DesktopActivity::CallStaticString(std::string_view method, const std::vector<std::string>&) {
  if (method == "GetClipboardContent") {
    std::lock_guard lock(mutex_);
    return clipboard_;
  }
  Unknown(method);
}

std::shared_ptr<IActivity> Activity::Current() {
  std::lock_guard lock(g_mutex);
  if (!g_current) g_current = std::make_shared<DesktopActivity>();
  return g_current;
}

void Activity::SetCurrent(std::shared_ptr<IActivity> activity) {
  std::lock_guard lock(g_mutex);
  g_current = std::move(activity);
}

}  // namespace engine::android
