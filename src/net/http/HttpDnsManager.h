// Host-name lookups through an HTTP DNS resolver: the host name goes enciphered (DES-ECB with
// the service key) in a GET to the resolver, and the answer is published as the event
// Event_GetIP.getHttpResult with an HttpDnsResult. Nothing in this client switches the lookup
// on; it is kept working for the connector's option and the endpoints' address lookup.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/ComponentManagerBase.h"
#include "framework/EventSystem.h"
#include "net/http/HttpItem.h"

enum class Event_GetIP : std::int32_t {
  getHttpResult = 0,  // parameter: ZvLib::HttpDnsResult
};
ZV_EVENT_ENUM(Event_GetIP, "Event_GetIP")

namespace ZvLib {

struct HttpDnsResult {
  std::string domainName;
  std::string ipAddr;                               // the single address
  std::optional<std::vector<std::string>> ipAddrs;  // the addresses when there are several
  void Send() const;
};

class HttpDnsItem : public HttpItem {
 public:
  HttpDnsItem(std::string theKey, std::int32_t id) : _theKey(std::move(theKey)), _id(id) {}
  using HttpItem::init;
  bool init(const std::string& domainName);
  void onRecvData() override;

  bool isEncrypt() const { return _isEncrypt; }
  const std::string& domainName() const { return _domainName; }

  // The host name enciphered as upper-case hex; empty optional on failure or an empty name.
  static std::optional<std::string> Encrypt(const std::string& theKey, const std::string& domainName);
  static std::optional<std::string> Decrypt(const std::string& theKey, const std::string& hexText);
  // The addresses of an answer text (already deciphered); an enciphered answer carries the
  // time to live after a "," in its last part.
  static HttpDnsResult ParseAnswer(const std::string& text, bool isEncrypt);

 private:
  bool _isEncrypt = false;
  std::string _theKey;
  std::int32_t _id = 0;
  std::string _domainName;
};

class IHttpDnsManager : public IManager {
 public:
  // Starts a lookup; false (nothing queued) for an empty name. The answer comes as the event.
  virtual bool GetDomainIp(const std::string& domainName) = 0;
};

class HttpDnsManager : public ComponentManagerBase<HttpDnsManager, IHttpDnsManager> {
 public:
  static constexpr const char* kName = "HttpDnsManager";
  static constexpr float kTimeOut = 1.5f;

  bool GetDomainIp(const std::string& domainName) override;
  // A native lookup's answer, "host|address".
  void onDnsNotify(const std::string& ipString);

 protected:
  void onAwake() override;
};

class HttpDnsiOS {
 public:
  // A hook for a native lookup; this client has none.
  static void GetHostByNameAsync(const std::string& gameObj, const std::string& domain) {}
};

}  // namespace ZvLib
