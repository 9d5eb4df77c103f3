// Builds one GET URL of the client's HTTP services: server, path, the query parameters in the
// order they were first added, and optionally their signature "sign".
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The names of the common parameters and the paths of the services' pages.
struct URLDefine {
  static constexpr const char* CONST_KEY_STR_UIN = "uin";
  static constexpr const char* CONST_KEY_STR_SOURCE = "source";
  static constexpr const char* CONST_KEY_STR_CHANNEL = "channel";
  static constexpr const char* CONST_KEY_STR_VERSION = "version";
  static constexpr const char* CONST_KEY_STR_LANGUAGE = "language";
  static constexpr const char* CONST_KEY_STR_MD5 = "md5";
  static constexpr const char* CONST_KEY_STR_SIGN = "sign";
  static constexpr const char* CONST_KEY_STR_UITYPE = "ui_type";
  static constexpr const char* CONST_KEY_STR_GAME_VERSION = "game_version";
  static constexpr const char* CONST_GOODS_LIST_URL = "/shop/shop_list.aspx";
  static constexpr const char* CONST_GOODS_DESC_URL = "/shop/item_desc.aspx";
  static constexpr const char* CONST_GOODS_EXCHANGE_CHECK_URL = "/shop/exchange_check.aspx";
  static constexpr const char* CONST_GOODS_BUY_URL = "/shop/buy_item.aspx";
  static constexpr const char* CONST_GOODS_REPLENISHMENT_URL = "/shop/resupply.aspx";
  static inline const std::string CONST_GOODS_EXCHANGE_ORDER_LIST_URL = "/shop/queryorder.aspx";
  static constexpr const char* CONST_MYSTERY_SHOP_NOTICE_URL = "/shop/notice.aspx";
  static constexpr const char* CONST_SHOP_USER_QUOTA = "/shop/queryquota.aspx";
  static constexpr const char* CONST_SHOP_QUOTA_LIST = "/shop/quota_list.aspx";
  static constexpr const char* CONST_LOTTERY_LIST_URL = "/v1/exchangeticket/getlist";
  static constexpr const char* CONST_LOTTERY_URL = "/v1/exchangeticket/exchange";
  static constexpr const char* CONST_QUERY_FISHING_CONDITION_URL = "/v1/third/query_fishing_condition";
  static constexpr const char* CONST_GET_FISHING_URL = "/v1/third/enter_fishing";
  static constexpr const char* CONST_RECHARGE_ITEM_LIST_URL = "/fish/recharge_item.aspx";
  static constexpr const char* CONST_TUZI_GETORDERID_URL = "/payorder.aspx";
  static constexpr const char* CONST_TUZI_CALLBACK_URL = "/applepay.aspx";
  static constexpr const char* CONST_RECHARGE_FUND_LIST_URL = "/fish/recharge_fund_list";
  static constexpr const char* CONST_RECEIVE_RECHARGE_FUND_URL = "/fish/receive_fund";
  static constexpr const char* CONST_CHANGE_ORDER_STATUS_URL = "/shop/operateorder.aspx";
  static constexpr const char* CONST_REFUND_ORDER_URL = "/shop/refund_order.aspx";
  static constexpr const char* CONST_CANCEL_TUZI_URL = "/shop/cancel_pay.aspx";
  static constexpr const char* CONST_QUERY_ACCOUNT = "/dravo/queryaccount.aspx";
  static constexpr const char* CONST_SUGGEST_NUMBER = "/bs/v1/suggestfeedback/getnumber";
  static constexpr const char* CONST_SUGGEST_SUBMIT = "/bs/v1/suggestfeedback/submit";
  static constexpr const char* CONST_SUGGEST_HISTORY = "/bs/v1/suggestfeedback/history";
  static constexpr const char* CONST_QUERY_ADDRESS = "/shop/queryaddress.aspx";
  static constexpr const char* CONST_SAVE_ADDRESS = "/shop/saveaddress.aspx";
};

class HttpGetMode {
 public:
  HttpGetMode(std::string_view server, std::string_view baseUrl);

  // Nothing for an empty name. With `encode` the value is escaped before it is stored; a
  // name added again keeps its first place with the new value.
  void AddParam(std::string_view name, std::string_view param, bool encode);
  // uin, source, channel, version, language, game_version, ui_type, all escaped.
  void AddCommonParam();
  // The URL with its query (and "sign" with bSign). A builder makes one URL: later calls
  // return the same text.
  std::string GetUrl(bool bSign);

  std::string MakeUrl(bool bSign);
  std::string MakeSign() const;

  // The services' escaping: space as "+", the reserved bytes and every byte outside
  // 0x20..0x7E as "%" and two lower-case hex digits.
  static std::string UrlEncode(std::string_view value);
  // A URL for the log: the values of the signature, tokens, passwords and device or phone
  // ids in its query are cut to their first two characters and "***".
  static std::string MaskUrlForLog(std::string_view url);
  // The names in ordinal order.
  static std::vector<std::pair<std::string, std::string>> AsciiDictionary(
      const std::vector<std::pair<std::string, std::string>>& table);

 private:
  std::string _httpUrl;
  std::vector<std::pair<std::string, std::string>> _paramList;  // in order of first insertion
  bool made_ = false;
};
