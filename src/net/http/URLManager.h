// The table of the client's HTTP endpoints: the configured goods, payment (two alternates)
// and account servers, the HTTPS switch, and the path of every page.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/ManagerBase.h"

namespace ZvLib {

// One scheme of one server.
class UrlItem {
 public:
  // The header is the bare scheme, such as "http"; InitServ and GetUrl add the "://" themselves.
  explicit UrlItem(std::string header) : _header(std::move(header)) {}
  // Withdraws a lookup handler that is still registered, since that handler holds a plain pointer
  // to this item.
  ~UrlItem();
  // A registered handler points at this very object, so an item must stay where it was built. This
  // makes UrlServer and URLManager uncopyable as well.
  UrlItem(const UrlItem&) = delete;
  UrlItem& operator=(const UrlItem&) = delete;

  // "host:port" (or a whole address) with this item's own scheme prefix removed, lower case.
  void InitServ(const std::string& url);
  // Takes the domain as it stands: neither lower-cased nor freed of a scheme prefix.
  void InitServ(const std::string& domain, std::int32_t port);
  // "scheme://ip:port" once an address was found, else "scheme://" and the configured text.
  std::string GetUrl() const;
  // Looks the domain up through the HTTP DNS service; the answer arrives as an event.
  void GetIp();
  // Receives the answers to other items' lookups too and ignores those for a different domain.
  void OnHttpGetIp(int id, const std::any& param);

  const std::string& header() const { return _header; }
  const std::string& strConfigServ() const { return _strConfigServ; }
  const std::string& strIp() const { return _strIp; }
  const std::string& domain() const { return _domain; }
  std::int32_t port() const { return _port; }

  // Optional; runs after the new address is stored, so GetUrl called inside it can already use
  // that address. It stays set for later lookups.
  std::function<void()> GetIpCallback;

 private:
  std::string _header;
  // What GetUrl falls back to while no address is known; for a split text it still includes the
  // port.
  std::string _strConfigServ;
  // Empty until a lookup for _domain is answered.
  std::string _strIp;
  // Must equal the domain name in the lookup's answer exactly; while it is empty, GetIp does
  // nothing.
  std::string _domain;
  // 0 means that no port is known, and GetUrl then ignores _strIp.
  std::int32_t _port = 0;
  // True from GetIp until the matching answer; tells the destructor whether there is a handler to
  // withdraw.
  bool listening_ = false;
};

// One server under both schemes. The two items are independent: an address looked up for one is
// not passed to the other.
class UrlServer {
 public:
  explicit UrlServer(std::string name) : _name(std::move(name)) {}
  const std::string& name() const { return _name; }
  // The text given here is the scheme that InitServ strips and GetUrl puts back.
  UrlItem http{"http"};
  UrlItem https{"https"};

 private:
  std::string _name;
};

// The getters build their string at the time of the call. Fetch an address for each request
// instead of keeping it, because the HTTPS switch, the payment index or a finished lookup can
// change the next answer.
class IURLManager : public IManager {
 public:
  virtual bool useHttps() = 0;
  virtual std::string GetGoodsListURL() = 0;
  virtual std::string GetGoodsDescURL() = 0;
  virtual std::string GetGoodsExchangeCheckURL() = 0;
  virtual std::string GetGoodsBuyURL() = 0;
  virtual std::string GetReplenishmentURL() = 0;
  virtual std::string GetGoodsExchangeOrderListURL() = 0;
  virtual std::string GetMysteryShopNoticeURL() = 0;
  virtual std::string GetCancleTuziUrl() = 0;
  virtual std::string GetShopUserQuotaURL() = 0;
  virtual std::string GetShopQuotaListURL() = 0;
  virtual std::string GetRechargeItemListUrl() = 0;
  virtual std::string GetTuziOrderidUrl() = 0;
  virtual std::string GetTuziCallbackUrl() = 0;
  virtual std::string GetReqRechargeFundListUrl() = 0;
  virtual std::string GetReqReceiveRechargeRundUrl() = 0;
  virtual std::string GetHttpDnsUrl(const std::string& domainName) = 0;
  // Takes a name that is already encrypted, with the id to send beside it; nothing is encrypted
  // here.
  virtual std::string GetHttpDnsUrl(const std::string& dnsEncrypt, std::int32_t id) = 0;
  virtual std::string GetChangeOrerStatusUrl() = 0;
  virtual std::string GetRefundUrl() = 0;
  virtual std::string GetTrackEventUrl() = 0;
  virtual std::string GetHeadImageUrl() = 0;
  virtual std::string GetRegisterAccountVerifyCodeUrl() = 0;
  virtual std::string GetQueryAccountUrl() = 0;
  // Moves the four payment pages: the recharge item list, the order id, the callback and the
  // recharge fund list.
  virtual void SwitchRechargeIndex() = 0;
  virtual std::string GetLotteryListUrl() = 0;
  virtual std::string GetLotteryUrl() = 0;
  virtual std::string GetQueryFishingConditionUrl() = 0;
  virtual std::string GetFishingUrl() = 0;
  virtual std::string GetReqSuggestNumberUrl() = 0;
  virtual std::string GetReqSuggestSubmitUrl() = 0;
  virtual std::string GetReqSuggestHistoryUrl() = 0;
  virtual std::string GetReqAddressUrl() = 0;
  virtual std::string GetReqSaveAddressUrl() = 0;
};

// Holds the servers and the payment choice behind the interface. The HTTPS switch is not stored
// here but asked for when an address is built.
class URLManager : public ManagerBase<URLManager, IURLManager> {
 public:
  static constexpr const char* kName = "URLManager";
  // The setting that keeps the payment alternate in use across runs.
  static constexpr const char* kRechargeServerKey = "RECHARGE_SERVER";
  // The configuration key of the HTTP DNS resolver's address.
  static constexpr const char* kHttpDnsServerKey = "HttpDnsServer";

  void Init() override;

  bool useHttps() override;
  std::string GetGoodsListURL() override;
  std::string GetGoodsDescURL() override;
  std::string GetGoodsExchangeCheckURL() override;
  std::string GetGoodsBuyURL() override;
  std::string GetReplenishmentURL() override;
  std::string GetGoodsExchangeOrderListURL() override;
  std::string GetMysteryShopNoticeURL() override;
  std::string GetCancleTuziUrl() override;
  std::string GetShopUserQuotaURL() override;
  std::string GetShopQuotaListURL() override;
  std::string GetRechargeItemListUrl() override;
  std::string GetTuziOrderidUrl() override;
  std::string GetTuziCallbackUrl() override;
  std::string GetReqRechargeFundListUrl() override;
  std::string GetReqReceiveRechargeRundUrl() override;
  std::string GetHttpDnsUrl(const std::string& domainName) override;
  std::string GetHttpDnsUrl(const std::string& dnsEncrypt, std::int32_t id) override;
  std::string GetChangeOrerStatusUrl() override;
  std::string GetRefundUrl() override;
  std::string GetTrackEventUrl() override;
  std::string GetHeadImageUrl() override;
  std::string GetRegisterAccountVerifyCodeUrl() override;
  std::string GetQueryAccountUrl() override;
  void SwitchRechargeIndex() override;
  std::string GetLotteryListUrl() override;
  std::string GetLotteryUrl() override;
  std::string GetQueryFishingConditionUrl() override;
  std::string GetFishingUrl() override;
  std::string GetReqSuggestNumberUrl() override;
  std::string GetReqSuggestSubmitUrl() override;
  std::string GetReqSuggestHistoryUrl() override;
  std::string GetReqAddressUrl() override;
  std::string GetReqSaveAddressUrl() override;

  void GetIPFinish();
  std::int32_t tuzimentServerIndex() const { return _tuzimentServerIndex; }
  const UrlServer& goodsServer() const { return _urlGoodsServer; }
  // Follows the same rule as Payment: 1 is the first server and any other number the second. Pass
  // tuzimentServerIndex() to get the one in use.
  const UrlServer& paymentServer(int index) const {
    return index == 1 ? _urlTuzimentServer : _urlTuzimentServer_1;
  }

 private:
  std::string Goods(const char* path);
  std::string Payment(const char* path);
  std::string Base(const UrlServer& server);

  UrlServer _urlGoodsServer{"Goods"};
  UrlServer _urlTuzimentServer{"Payment"};
  UrlServer _urlTuzimentServer_1{"Payment_1"};
  UrlServer _urlQueryAccountServer{"QueryAccount"};
  // Normally 1 or 2; Init replaces it with the saved setting.
  std::int32_t _tuzimentServerIndex = 1;
};

}  // namespace ZvLib
