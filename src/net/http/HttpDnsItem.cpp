/*
 * Looks up a host name through an HTTP DNS service. init enciphers the name and builds the request
 * address, falling back to the plain form when enciphering is not possible; onRecvData later turns
 * the answer into an HttpDnsResult and sends it. The two share _isEncrypt, which decides whether
 * the answer is deciphered and how it is parsed, so it must not change in between.
 */
#include <cctype>

#include "framework/ZvDebug.h"
#include "net/http/HttpDnsManager.h"
#include "net/http/HttpEnvironment.h"
#include "net/http/URLManager.h"

namespace ZvLib {

namespace {

// Empty parts are kept and there is always at least one: "a;;b" gives "a", "" and "b", and an
// empty text gives one empty part. ParseAnswer relies on this when it takes the last part.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(sep, start);
    if (end == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The first 8 characters of the key as UTF-8 bytes (ASCII keys: the first 8 bytes).
std::string KeyOf(const std::string& theKey) {
  size_t bytes = 0;
  // Each round takes one character: its first byte, then the continuation bytes (10xxxxxx) after
  // it, so no character is cut. A two-byte character among the first eight makes 9 bytes, which
  // the callers' length check refuses.
  for (int chars = 0; chars < 8 && bytes < theKey.size(); ++chars) {
    ++bytes;
    while (bytes < theKey.size() && (static_cast<unsigned char>(theKey[bytes]) & 0xC0) == 0x80) ++bytes;
  }
  return theKey.substr(0, bytes);
}

}  // namespace

// An empty optional tells init to send the name in plain form.
std::optional<std::string> HttpDnsItem::Encrypt(const std::string& theKey, const std::string& domainName) {
  if (domainName.empty()) return std::nullopt;
  const std::string key = KeyOf(theKey);
  if (key.size() != 8) {
    ZvDebug::Info("HttpDns: the service key must be 8 bytes");
    return std::nullopt;
  }
  auto cipher =
      HttpEnvironment::DesEcbEncrypt(key, std::vector<std::uint8_t>(domainName.begin(), domainName.end()));
  if (!cipher) {
    ZvDebug::Info("HttpDns: enciphering the host name failed");
    return std::nullopt;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (std::uint8_t b : *cipher) {
    // High half first: byte 0x4F becomes "4" and then "F".
    hex += kHex[b >> 4];
    hex += kHex[b & 0x0F];
  }
  return hex;
}

std::optional<std::string> HttpDnsItem::Decrypt(const std::string& theKey, const std::string& hexText) {
  std::vector<std::uint8_t> bytes;
  for (size_t i = 0; i + 1 < hexText.size(); i += 2) {
    const int hi = HexValue(hexText[i]), lo = HexValue(hexText[i + 1]);
    // One bad digit rejects the whole answer, so no partly decoded bytes reach the cipher.
    if (hi < 0 || lo < 0) {
      ZvDebug::Info("HttpDns: the answer is not hex text");
      return std::nullopt;
    }
    // "4F" gives 4 * 16 + 15 = 79; HexValue takes both cases of letters.
    bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  const std::string key = KeyOf(theKey);
  // A DES key is 8 bytes long; any other length takes the same failure path as a failed decipher.
  auto plain = key.size() == 8 ? HttpEnvironment::DesEcbDecrypt(key, bytes) : std::nullopt;
  if (!plain) {
    ZvDebug::Info("HttpDns: deciphering the answer failed");
    return std::nullopt;
  }
  return std::string(plain->begin(), plain->end());
}

HttpDnsResult HttpDnsItem::ParseAnswer(const std::string& text, bool isEncrypt) {
  HttpDnsResult result;
  if (text.empty()) return result;
  std::vector<std::string> parts = Split(text, ';');
  if (isEncrypt) {
    std::string& last = parts.back();
    // In the enciphered form, whatever follows the first comma of the last part is cut: "a;b,60"
    // leaves "a" and "b". Without a comma, find returns npos and the part stays whole.
    last = last.substr(0, last.find(','));
  }
  // A single address goes to ipAddr and several go to ipAddrs, so a reader of the result has to
  // look at both.
  if (parts.size() == 1)
    result.ipAddr = parts.front();
  else
    result.ipAddrs = std::move(parts);
  return result;
}

bool HttpDnsItem::init(const std::string& domainName) {
  _domainName = domainName;
  const std::optional<std::string> encrypted = Encrypt(_theKey, domainName);
  _isEncrypt = encrypted.has_value();
  IURLManager* urls = URLManager::Instance();
  // The account id is passed only with the enciphered name.
  const std::string url = _isEncrypt ? urls->GetHttpDnsUrl(*encrypted, _id) : urls->GetHttpDnsUrl(domainName);
  // The account id is a secret: the logged address stops before it.
  ZvDebug::Info(url.substr(0, url.find("&id=")));
  // The request itself starts when the item is queued (init(timeOut, func)).
  SetUrl(url);
  return true;
}

void HttpDnsItem::onRecvData() {
  std::optional<std::string> text = _webRequest->text();
  if (_isEncrypt) text = Decrypt(_theKey, *text);
  ZvDebug::Info(text.value_or(""));
  // A result is sent in every case. After a failed decipher or an empty answer it is the default
  // one, and its domainName is not filled in here.
  HttpDnsResult result;
  if (text && !text->empty()) {
    result = ParseAnswer(*text, _isEncrypt);
    result.domainName = _domainName;
  }
  result.Send();
}

}  // namespace ZvLib
