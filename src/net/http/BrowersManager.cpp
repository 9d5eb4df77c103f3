/*
 * Opens web addresses through static calls on the Android activity and carries out the JSON
 * messages that pages send back. An address must pass the http/https check before the activity is
 * called. A page message enters at CallByJS, is logged with its address masked, and is then parsed
 * by AnalyticJsFunc, which starts a quick join, the shop or another page.
 */
#include "net/http/BrowersManager.h"

#include <nlohmann/json.hpp>

#include <cctype>

#include "data/MessageBox.h"
#include "data/RoomServices.h"
#include "engine/android/Activity.h"
#include "framework/ZvDebug.h"
#include "net/http/HttpGetMode.h"

namespace ZvLib {

namespace {

// The page message as logged: its "url" parameter masked as an opened address is.
std::string MessageForLog(const std::string& strMsg) {
  // With exceptions switched off, malformed text gives a discarded value instead of a throw, so a
  // page cannot break the logging.
  nlohmann::json data = nlohmann::json::parse(strMsg, nullptr, false);
  if (data.is_discarded()) return "(" + std::to_string(strMsg.size()) + " bytes, no JSON)";
  if (data.is_object()) {
    auto params = data.find("params");
    if (params != data.end() && params->is_object()) {
      auto url = params->find("url");
      if (url != params->end() && url->is_string())
        *url = HttpGetMode::MaskUrlForLog(url->get<std::string>());
    }
  }
  // By default dump throws on invalid UTF-8; the replace handler substitutes the bad bytes, so the
  // log line is still written.
  return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool BrowersManager::IsWebUrl(const std::string& url) {
  auto startsNoCase = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    // Only the address is folded to lower case, so the prefixes have to be given in lower case.
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsNoCase("http://") || startsNoCase("https://");
}

void BrowersManager::onAwake() {
  ComponentManagerBase::onAwake();
  RegisterMessage("CallByJS", [this](const std::string& msg) { CallByJS(msg); });
  RegisterMessage("closeWebView", [this](const std::string& msg) { closeWebView(msg); });
}

namespace {

// Only http and https addresses leave the client; anything else is logged and dropped.
bool CheckWebUrl(const std::string& strUrl) {
  if (BrowersManager::IsWebUrl(strUrl)) return true;
  ZvDebug::Warn("BrowersManager: only http and https addresses are opened: " +
                HttpGetMode::MaskUrlForLog(strUrl));
  return false;
}

// The browser and the plain web view: the busy overlay goes first, whatever the address.
void OpenOutside(const char* method, const std::string& strUrl) {
  ZvDebug::Info(HttpGetMode::MaskUrlForLog(strUrl));
  // Hidden before the check, so that a refused address does not leave the overlay on screen.
  BusyOverlay::Hide();
  if (!CheckWebUrl(strUrl)) return;
  engine::android::Activity::Current()->CallStatic(method, {strUrl});
}

}  // namespace

void BrowersManager::showByBrowser(const std::string& strUrl) { OpenOutside("openBrowser", strUrl); }

void BrowersManager::showWebView(const std::string& strUrl) {
  // An empty address is dropped without the warning CheckWebUrl would log. The busy overlay is not
  // touched on this path.
  if (strUrl.empty() || !CheckWebUrl(strUrl)) return;
  // The object's name goes along as the return address for the page's messages.
  engine::android::Activity::Current()->CallStatic("openWebView", {strUrl, gameObject()->GetName()});
}

void BrowersManager::ShowNormalWebView(const std::string& strUrl) {
  OpenOutside("openNormalWebView", strUrl);
}

void BrowersManager::CallByJS(const std::string& strMsg) {
  ZvDebug::Info("CallByJS:" + MessageForLog(strMsg));
  AnalyticJsFunc(strMsg);
}

void BrowersManager::closeWebView(const std::string& strMsg) { ZvDebug::Info("closeWebView:" + strMsg); }

void BrowersManager::AnalyticJsFunc(const std::string& strMsg) {
  using nlohmann::json;
  json data = json::parse(strMsg, nullptr, false);
  if (data.is_discarded()) {
    // Empty text fails to parse as well, but is ignored without an error line.
    if (!strMsg.empty()) ZvDebug::Error("BrowersManager: the page message is no JSON");
    return;
  }
  // Gives an empty string for a missing key, a value of another type or a node that is no object,
  // since get would throw on a wrong type.
  auto text = [](const json& node, const char* key) -> std::string {
    if (!node.is_object()) return {};
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const std::string action = text(data, "action");
  // Stays null when the message has no params; the lookups below then fall back to 0 and an empty
  // address.
  const json params = data.is_object() && data.contains("params") ? data["params"] : json();
  int selType = 0;
  if (params.is_object()) {
    auto it = params.find("selType");
    // Only a JSON integer counts: "2" in quotes or 2.0 leaves selType at 0, which opens nothing.
    if (it != params.end() && it->is_number_integer()) selType = it->get<int>();
  }
  if (action == "fish") {
    ServiceSource<IJoinGameManager>::Call([](IJoinGameManager& join) { join.fastJoinGame(); });
  } else if (action == "showMall") {
    ServiceSource<IMallEntry>::Call([](IMallEntry& mall) { mall.showMall(); });
  } else if (action == "showWeb") {
    const std::string url = text(params, "url");
    // For example, action "showWeb" with selType 2 goes to the system browser and with 1 to the
    // talking web view. Both apply the address check themselves, so a page's address gets no
    // shortcut.
    if (selType == 2)
      showByBrowser(url);
    else if (selType == 1)
      showWebView(url);
  }
}

}  // namespace ZvLib
