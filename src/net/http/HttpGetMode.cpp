/*
 * Collects query parameters in a list, signs them and joins them into one URL. Values are escaped
 * when they are added, so the signature covers the escaped text that is actually sent. The server,
 * path and parameters come first, then GetUrl, which builds through MakeUrl and logs a masked
 * copy. After that the text is fixed, and parameters added later have no effect on it.
 */
#include "net/http/HttpGetMode.h"

#include <algorithm>
#include <cctype>

#include "ZvBuildSettings.h"
#include "framework/AsciiText.h"
#include "framework/ZvDebug.h"
#include "net/http/HttpEnvironment.h"

namespace {

// Of the printable ASCII characters, letters, digits and ( ) * - . _ ~ pass unescaped. Space also
// returns false here, since UrlEncode handles it first. Changing the set changes signatures too,
// as they are made over escaped values.
bool IsReserved(unsigned char b) {
  switch (b) {
    case 0x21:
    case 0x22:
    case 0x23:
    case 0x24:
    case 0x25:
    case 0x26:
    case 0x27:
    case 0x2B:
    case 0x2C:
    case 0x2F:
    case 0x3A:
    case 0x3B:
    case 0x3C:
    case 0x3D:
    case 0x3E:
    case 0x3F:
    case 0x40:
    case 0x5B:
    case 0x5D:
    case 0x5C:
    case 0x5E:
    case 0x60:
    case 0x7B:
    case 0x7D:
    case 0x7C:
      return true;
    default:
      return b < 0x20 || b > 0x7E;
  }
}

// Values that must not reach the log in clear: the signature, tokens, device and phone ids.
bool IsMaskedParam(std::string_view name) {
  static constexpr std::string_view kMasked[] = {"sign",     "token",     "access_token", "accesstoken",
                                                 "deviceid", "device_id", "passwd",       "password",
                                                 "imei",     "imsi",      "mac",          "phone"};
  // The comparison is case-sensitive, so the caller passes the name in lower case.
  return std::find(std::begin(kMasked), std::end(kMasked), name) != std::end(kMasked);
}

std::string Mask(std::string_view value) { return std::string(value.substr(0, 2)) + "***"; }

}  // namespace

HttpGetMode::HttpGetMode(std::string_view server, std::string_view baseUrl) : _httpUrl(server) {
  if (!baseUrl.empty()) _httpUrl += baseUrl;
}

std::string HttpGetMode::UrlEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    const auto b = static_cast<unsigned char>(c);
    // A literal "+" is reserved and becomes "%2b", so it stays distinct from a space. For example
    // "a b/c" gives "a+b%2fc".
    if (b == 0x20) {
      out += '+';
    } else if (IsReserved(b)) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

void HttpGetMode::AddParam(std::string_view name, std::string_view param, bool encode) {
  if (name.empty()) return;
  std::string value = encode ? UrlEncode(param) : std::string(param);
  for (auto& [key, stored] : _paramList) {
    if (key == name) {
      stored = std::move(value);
      return;
    }
  }
  _paramList.emplace_back(std::string(name), std::move(value));
}

void HttpGetMode::AddCommonParam() {
  const ZvLib::HttpAccountView v = ZvLib::HttpAccountView::Current();
  AddParam(URLDefine::CONST_KEY_STR_UIN, std::to_string(v.uin), true);
  AddParam(URLDefine::CONST_KEY_STR_SOURCE, std::to_string(v.source), true);
  AddParam(URLDefine::CONST_KEY_STR_CHANNEL, v.channel, true);
  AddParam(URLDefine::CONST_KEY_STR_VERSION, std::to_string(v.verCode), true);
  AddParam(URLDefine::CONST_KEY_STR_LANGUAGE, std::to_string(v.language), true);
  AddParam(URLDefine::CONST_KEY_STR_GAME_VERSION, std::to_string(v.verCode), true);
  AddParam(URLDefine::CONST_KEY_STR_UITYPE, std::to_string(v.uiType), true);
}

std::vector<std::pair<std::string, std::string>> HttpGetMode::AsciiDictionary(
    const std::vector<std::pair<std::string, std::string>>& table) {
  // Sorting works on a copy, because the URL itself keeps the order of insertion.
  auto sorted = table;
  // Byte order of UTF-8 names is their code-point order; the names in use are ASCII.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return sorted;
}

// Joins the stored values in name order, without names or separators, then appends the token. With
// uin=7, source=1 and channel "a b", the hashed text is "a+b17" plus the token. Any existing
// "sign" is left out, and with uin 0 the fixed logout token takes the place of the access token.
std::string HttpGetMode::MakeSign() const {
  std::string text;
  for (const auto& [name, value] : AsciiDictionary(_paramList))
    if (name != URLDefine::CONST_KEY_STR_SIGN) text += value;
  const ZvLib::HttpAccountView v = ZvLib::HttpAccountView::Current();
  if (v.uin != 0)
    text += v.accessToken;
  else
    text += ZvBuild::kLogoutToken;
  return ZvLib::HttpEnvironment::Md5Hex(text);
}

std::string HttpGetMode::MakeUrl(bool bSign) {
  // The query is appended to _httpUrl in place, so a second pass would add it twice. Later calls
  // therefore ignore bSign.
  if (made_) return _httpUrl;
  made_ = true;
  if (bSign) {
    for (const auto& [name, value] : _paramList)
      if (name == URLDefine::CONST_KEY_STR_SIGN) ZvLib::ZvDebug::Error("参数已存在sign签名: " + Mask(value));
    // This must precede the loop below for the signature to reach the URL. It is hex and needs no
    // escaping; a "sign" already present is replaced in its place.
    AddParam(URLDefine::CONST_KEY_STR_SIGN, MakeSign(), false);
  }
  bool first = true;
  for (const auto& [name, value] : _paramList) {
    _httpUrl += first ? '?' : '&';
    first = false;
    _httpUrl += name;
    _httpUrl += '=';
    _httpUrl += value;
  }
  return _httpUrl;
}

std::string HttpGetMode::MaskUrlForLog(std::string_view url) {
  const size_t q = url.find('?');
  if (q == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, q + 1));
  std::string_view query = url.substr(q + 1);
  size_t start = 0;
  // The "<=" gives a trailing "&" one last empty pair, so it is kept in the output.
  // "h?uin=7&token=abcdef" becomes "h?uin=7&token=ab***".
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    std::string_view pair = query.substr(start, end - start);
    const size_t eq = pair.find('=');
    const std::string name = ZvLib::ToLowerAscii(pair.substr(0, eq));
    if (start > 0) out += '&';
    if (eq != std::string_view::npos && IsMaskedParam(name)) {
      out += pair.substr(0, eq + 1);
      out += Mask(pair.substr(eq + 1));
    } else {
      out += pair;
    }
    start = end + 1;
  }
  return out;
}

std::string HttpGetMode::GetUrl(bool bSign) {
  std::string url = MakeUrl(bSign);
  // Only the log gets the masked form; the caller receives the full URL.
  ZvLib::ZvDebug::DebugF("url={0}", MaskUrlForLog(url));
  return url;
}
