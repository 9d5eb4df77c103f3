// Opens web pages through the Android activity: the system browser, the talking in-app web
// view (whose pages send JSON messages back to this manager's scene object by name), or a
// plain in-app web view. Only http and https addresses are handed to the activity.
#pragma once

#include <functional>
#include <string>

#include "framework/ComponentManagerBase.h"

namespace ZvLib {

class IBrowersManager : public IManager {
 public:
  virtual void showByBrowser(const std::string& strUrl) = 0;
  virtual void showWebView(const std::string& strUrl) = 0;
  virtual void ShowNormalWebView(const std::string& strUrl) = 0;
};

class BrowersManager : public ComponentManagerBase<BrowersManager, IBrowersManager> {
 public:
  static constexpr const char* kName = "BrowersManager";

  // What a page message can ask of the features above the network layer; the start-up
  // wiring fills these in (unset ones do nothing).
  struct Actions {
    std::function<void()> hideBusyOverlay;  // the busy overlay's hide, when there is one
    std::function<void()> fastJoinGame;     // the room-entry manager's quick join
    std::function<void()> showMall;         // the shop window (close current, close button, mask)
  };
  static void SetActions(Actions actions);

  void showByBrowser(const std::string& strUrl) override;
  void showWebView(const std::string& strUrl) override;
  void ShowNormalWebView(const std::string& strUrl) override;

  // The receivers of the Android side's messages (also registered as named messages).
  void CallByJS(const std::string& strMsg);
  void closeWebView(const std::string& strMsg);

  // Whether an address may leave the client: http or https only.
  static bool IsWebUrl(const std::string& url);

 protected:
  void onAwake() override;

 private:
  void AnalyticJsFunc(const std::string& strMsg);
};

}  // namespace ZvLib
