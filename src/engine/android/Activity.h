// The app's Android side as the system sees it: named calls that take texts and give nothing,
// a text or a flag. Answers that come later are messages to a named scene object
// (engine::SendMessage), delivered on the main thread between frames. On the desktop a
// stand-in answers them; the system reaches the current one through Activity::Current().
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::android {

// The package's event log bridge (its GetInstance() object takes WriteEvent(name, json)).
inline constexpr const char* kLogBridgeClass = "com.brenso.log.zv.ThirdLogApi";

class IActivity {
 public:
  virtual ~IActivity() = default;
  // Calls a method that returns nothing. An unknown method is an error of the caller's and
  // throws std::runtime_error naming it, as a failed activity call would.
  virtual void CallStatic(std::string_view method, const std::vector<std::string>& args) = 0;
  // Calls a method that returns a text.
  virtual std::string CallStaticString(std::string_view method, const std::vector<std::string>& args) = 0;
  // Calls a method that returns a flag (none by default: throws naming the method).
  virtual bool CallStaticBool(std::string_view method, const std::vector<std::string>& args);
  // Calls `method` on the object that the static GetInstance() of the Java class `className`
  // returns (a bridge shipped beside the activity). None by default: throws naming the method.
  virtual void CallInstance(std::string_view className, std::string_view method,
                            const std::vector<std::string>& args);
};

// The desktop stand-in. Its client and device parameters come from "activity.json" in the
// persistent folder, written with development values on first use and then kept (edit it to
// change the channel, the login type or the platform account):
//   {"client": {"Vercode": "...", "Channel": "...", "LoginType": "0", ...},
//    "device": {"DeviceId": "<this machine's id>", "DeviceImei": "", ...},
//    "platformAccount": "desktop-<random>", "payResult": "-1"}
// Login answers LoginCallBack with the platform account on the next frame; ChangeUser answers
// LogoutCallBack; Pay answers TuziResult with "payResult"; HaveLogin and HaveExit are false;
// Exit quits; browser and web-view opens go to xdg-open, for http and https addresses only;
// getLanguage answers the language of the user's locale (LC_ALL, LC_MESSAGES, LANG), "" for C.
// The event log bridge's WriteEvent goes to the console.
class DesktopActivity : public IActivity {
 public:
  // `paramFile` empty: "<persistent>/activity.json".
  explicit DesktopActivity(std::string paramFile = {});

  void CallStatic(std::string_view method, const std::vector<std::string>& args) override;
  std::string CallStaticString(std::string_view method, const std::vector<std::string>& args) override;
  bool CallStaticBool(std::string_view method, const std::vector<std::string>& args) override;
  void CallInstance(std::string_view className, std::string_view method,
                    const std::vector<std::string>& args) override;

  // How an outside address is opened (default: xdg-open, without a shell). Tests replace it.
  using Opener = std::function<void(const std::string& url)>;
  void SetOpener(Opener opener);

  // True for an http or https address (the only ones handed outside the client).
  static bool IsWebUrl(std::string_view url);

 private:
  struct Params {
    std::string client, device, platformAccount, payResult;
  };
  const Params& LoadParams();
  void Open(const std::string& url);

  std::mutex mutex_;
  std::string clipboard_;
  std::string paramFile_;
  bool loaded_ = false;
  Params params_;
  Opener opener_;
};

class Activity {
 public:
  // The current activity (a DesktopActivity until another is set).
  static std::shared_ptr<IActivity> Current();
  // Replaces the current activity (tests install fakes); null restores the desktop one.
  static void SetCurrent(std::shared_ptr<IActivity> activity);
};

}  // namespace engine::android
