/*
 * Builds the address of each HTTP page from configured servers. Init reads the server texts into
 * pairs of UrlItem, one for http and one for https, and the getters later join a server's base
 * address with a page path. Base picks the scheme by the HTTPS switch, Goods uses the one goods
 * server, and Payment picks one of two servers by a stored index. A UrlItem answers with a
 * looked-up IP address once it has one and with its configured text until then. A few getters
 * bypass these pairs and read their address straight from the configuration.
 */
#include "net/http/URLManager.h"

#include <cctype>
#include <charconv>

#include "framework/AsciiText.h"
#include "framework/ZvDebug.h"
#include "net/http/HttpEnvironment.h"
#include "net/http/HttpGetMode.h"

namespace ZvLib {

namespace {

std::string Lower(std::string_view s) { return ToLowerAscii(s); }

void EraseAll(std::string& text, const std::string& what) {
  // An empty pattern would match at every position and erase nothing, so the loop below would
  // never end.
  if (what.empty()) return;
  for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos))
    text.erase(pos, what.size());
}

}  // namespace

// ---- UrlItem ----

void UrlItem::InitServ(const std::string& url) {
  std::string text = Lower(url);
  EraseAll(text, FormatText("{0}://", _header));
  const size_t colon = text.find(':');
  // Only a text with exactly one colon is split. One with two, such as another scheme's prefix
  // together with a port, is kept whole.
  if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
    const std::string portText = text.substr(colon + 1);
    std::int32_t port = 0;
    auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // A second part that is no number leaves the text as a whole address.
    if (ec == std::errc() && ptr == portText.data() + portText.size() && !portText.empty()) {
      _domain = text.substr(0, colon);
      _port = port;
    }
  }
  // Stored whether or not the split worked. Without a split the domain and port keep their earlier
  // values, empty and 0 on a new item, and GetIp then has nothing to look up.
  _strConfigServ = text;
}

void UrlItem::InitServ(const std::string& domain, std::int32_t port) {
  _domain = domain;
  _port = port;
  _strConfigServ = FormatText("{0}:{1}", domain, port);
}

std::string UrlItem::GetUrl() const {
  // Both values are needed: with port 0 the looked-up address is passed over and the configured
  // text is used.
  if (!_strIp.empty() && _port != 0) return FormatText("{0}://{1}:{2}", _header, _strIp, _port);
  return FormatText("{0}://{1}", _header, _strConfigServ);
}

// ---- URLManager ----

void URLManager::Init() {
  ManagerBase::Init();
  const std::string mall = HttpEnvironment::ConfigString("MallServer", "");
  const std::int32_t mallPort = HttpEnvironment::ConfigInt("MallServerPort", 0);
  // Both schemes of the goods server share one host and one port, while each payment server has a
  // separate key for each scheme.
  _urlGoodsServer.http.InitServ(mall, mallPort);
  _urlGoodsServer.https.InitServ(mall, mallPort);
  _urlTuzimentServer.http.InitServ(HttpEnvironment::ConfigString("RechargeServer", ""));
  _urlTuzimentServer.https.InitServ(HttpEnvironment::ConfigString("RechargeServerHttps", ""));
  _urlTuzimentServer_1.http.InitServ(HttpEnvironment::ConfigString("RechargeServer_1", ""));
  _urlTuzimentServer_1.https.InitServ(HttpEnvironment::ConfigString("RechargeServerHttps_1", ""));
  const std::string account = HttpEnvironment::ConfigString("AccountServer", "");
  _urlQueryAccountServer.http.InitServ(account);
  _urlQueryAccountServer.https.InitServ(account);
  // Restores the choice saved by SwitchRechargeIndex; without a saved one the first payment server
  // is used.
  _tuzimentServerIndex = HttpEnvironment::SettingInt(kRechargeServerKey, 1);
}

bool URLManager::useHttps() { return HttpEnvironment::HttpsSwitch(); }

// The switch is asked on every call, so no address built earlier is reused. Callers append the
// page path without a separator, so the path has to bring its own slash.
std::string URLManager::Base(const UrlServer& server) {
  return useHttps() ? server.https.GetUrl() : server.http.GetUrl();
}

std::string URLManager::Goods(const char* path) { return FormatText("{0}{1}", Base(_urlGoodsServer), path); }

std::string URLManager::Payment(const char* path) {
  // Any index other than 1 selects the second server, including an unexpected value read from the
  // settings.
  return FormatText("{0}{1}", Base(_tuzimentServerIndex == 1 ? _urlTuzimentServer : _urlTuzimentServer_1),
                    path);
}

std::string URLManager::GetGoodsListURL() { return Goods(URLDefine::CONST_GOODS_LIST_URL); }
std::string URLManager::GetGoodsDescURL() { return Goods(URLDefine::CONST_GOODS_DESC_URL); }
std::string URLManager::GetGoodsExchangeCheckURL() {
  return Goods(URLDefine::CONST_GOODS_EXCHANGE_CHECK_URL);
}
std::string URLManager::GetGoodsBuyURL() { return Goods(URLDefine::CONST_GOODS_BUY_URL); }
std::string URLManager::GetReplenishmentURL() { return Goods(URLDefine::CONST_GOODS_REPLENISHMENT_URL); }
std::string URLManager::GetGoodsExchangeOrderListURL() {
  // This constant is a string object, unlike the others. The pointer only has to last for the
  // call, as Goods returns a new string.
  return Goods(URLDefine::CONST_GOODS_EXCHANGE_ORDER_LIST_URL.c_str());
}
std::string URLManager::GetMysteryShopNoticeURL() { return Goods(URLDefine::CONST_MYSTERY_SHOP_NOTICE_URL); }
std::string URLManager::GetCancleTuziUrl() { return Goods(URLDefine::CONST_CANCEL_TUZI_URL); }
std::string URLManager::GetShopUserQuotaURL() { return Goods(URLDefine::CONST_SHOP_USER_QUOTA); }
std::string URLManager::GetShopQuotaListURL() { return Goods(URLDefine::CONST_SHOP_QUOTA_LIST); }
std::string URLManager::GetRechargeItemListUrl() { return Payment(URLDefine::CONST_RECHARGE_ITEM_LIST_URL); }
std::string URLManager::GetTuziOrderidUrl() { return Payment(URLDefine::CONST_TUZI_GETORDERID_URL); }
std::string URLManager::GetTuziCallbackUrl() { return Payment(URLDefine::CONST_TUZI_CALLBACK_URL); }
std::string URLManager::GetReqRechargeFundListUrl() {
  return Payment(URLDefine::CONST_RECHARGE_FUND_LIST_URL);
}
std::string URLManager::GetReqReceiveRechargeRundUrl() {
  // Receiving goes to the goods server while the fund list comes from the payment server, so
  // SwitchRechargeIndex does not move this page.
  return Goods(URLDefine::CONST_RECEIVE_RECHARGE_FUND_URL);
}

std::string URLManager::GetHttpDnsUrl(const std::string& domainName) {
  // The name goes into the query as given, so it must already be fit for one. The resolver's
  // address is read from the configuration on each call.
  return FormatText("{0}://{1}/d?dn={2}", useHttps() ? "https" : "http",
                    HttpEnvironment::ConfigString(kHttpDnsServerKey, ""), domainName);
}

std::string URLManager::GetHttpDnsUrl(const std::string& dnsEncrypt, std::int32_t id) {
  // For "ab12" and id 7 the address ends in "/d?dn=ab12&id=7&ttl=1".
  return FormatText("{0}://{1}/d?dn={2}&id={3}&ttl=1", useHttps() ? "https" : "http",
                    HttpEnvironment::ConfigString(kHttpDnsServerKey, ""), dnsEncrypt, id);
}

std::string URLManager::GetChangeOrerStatusUrl() { return Goods(URLDefine::CONST_CHANGE_ORDER_STATUS_URL); }
std::string URLManager::GetRefundUrl() { return Goods(URLDefine::CONST_REFUND_ORDER_URL); }
std::string URLManager::GetTrackEventUrl() {
  // The configured text must carry its own scheme, because the HTTPS switch is not applied here.
  return HttpEnvironment::ConfigString("TrackEventServer", "") + "/v1/operate/common";
}
std::string URLManager::GetHeadImageUrl() { return HttpEnvironment::ConfigString("UploadHeadImage", ""); }
std::string URLManager::GetRegisterAccountVerifyCodeUrl() {
  return FormatText("{0}:{1}/Registercode", HttpEnvironment::ConfigString("GameServer", ""), 18084);
}
std::string URLManager::GetQueryAccountUrl() {
  return FormatText("{0}{1}", Base(_urlQueryAccountServer), URLDefine::CONST_QUERY_ACCOUNT);
}

void URLManager::SwitchRechargeIndex() {
  // Steps 1 to 2 and 2 back to 1; a stored value above 2 also returns to 1. Addresses already
  // handed out keep the old server.
  _tuzimentServerIndex = _tuzimentServerIndex < 2 ? _tuzimentServerIndex + 1 : 1;
  HttpEnvironment::SetSettingInt(kRechargeServerKey, _tuzimentServerIndex);
}

std::string URLManager::GetLotteryListUrl() { return Goods(URLDefine::CONST_LOTTERY_LIST_URL); }
std::string URLManager::GetLotteryUrl() { return Goods(URLDefine::CONST_LOTTERY_URL); }
std::string URLManager::GetQueryFishingConditionUrl() {
  return Goods(URLDefine::CONST_QUERY_FISHING_CONDITION_URL);
}
std::string URLManager::GetFishingUrl() { return Goods(URLDefine::CONST_GET_FISHING_URL); }
std::string URLManager::GetReqSuggestNumberUrl() { return Goods(URLDefine::CONST_SUGGEST_NUMBER); }
std::string URLManager::GetReqSuggestSubmitUrl() { return Goods(URLDefine::CONST_SUGGEST_SUBMIT); }
std::string URLManager::GetReqSuggestHistoryUrl() { return Goods(URLDefine::CONST_SUGGEST_HISTORY); }
std::string URLManager::GetReqAddressUrl() { return Goods(URLDefine::CONST_QUERY_ADDRESS); }
std::string URLManager::GetReqSaveAddressUrl() { return Goods(URLDefine::CONST_SAVE_ADDRESS); }

void URLManager::GetIPFinish() { ZvDebug::Debug("GetIPFinish"); }

}  // namespace ZvLib
