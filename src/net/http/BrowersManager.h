// Opens web pages through the Android activity: the system browser, the talking in-app web
// view (whose pages send JSON messages back to this manager's scene object by name), or a
// plain in-app web view. Only http and https addresses are handed to the activity.
#pragma once

#include <string>

#include "framework/ComponentManagerBase.h"

namespace ZvLib {

class IBrowersManager : public IManager {
 public:
  virtual void showByBrowser(const std::string& strUrl) = 0;
  virtual void showWebView(const std::string& strUrl) = 0;
  virtual void ShowNormalWebView(const std::string& strUrl) = 0;
};

// Opens the shop window (closing the current one, with its close button and mask), for a page
// that asks for it. The hall registers it in ZvLib::ServiceSource; a page's quick join goes to
// IJoinGameManager and the busy overlay is IBusyOverlay, both found there too.
class IMallEntry {
 public:
  virtual ~IMallEntry() = default;
  virtual void showMall() = 0;
};

class BrowersManager : public ComponentManagerBase<BrowersManager, IBrowersManager> {
 public:
  static constexpr const char* kName = "BrowersManager";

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
