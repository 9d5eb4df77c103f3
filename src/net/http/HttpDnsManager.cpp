/*
 * Queues an HTTP GET for a host name when the HTTP client exists, and turns the text of an
 * "onDnsNotify" message, registered for on awake, into a result it sends out.
 */
#include "net/http/HttpDnsManager.h"

#include "ZvBuildSettings.h"
#include "net/http/HttpClientManager.h"

namespace ZvLib {

void HttpDnsManager::onAwake() {
  ComponentManagerBase::onAwake();
  RegisterMessage("onDnsNotify", [this](const std::string& text) { onDnsNotify(text); });
}

bool HttpDnsManager::GetDomainIp(const std::string& domainName) {
  if (domainName.empty()) return false;
  HttpClientManager* client = HttpClientManager::Instance();
  if (!client) return false;
  auto item = std::make_shared<HttpDnsItem>(ZvBuild::kHttpDnsKey, ZvBuild::kHttpDnsAccount);
  item->init(domainName);
  client->reqHttpGet(std::shared_ptr<HttpItem>(item), kTimeOut, nullptr);
  return true;
}

void HttpDnsManager::onDnsNotify(const std::string& ipString) {
  if (ipString.empty()) return;
  const size_t bar = ipString.find('|');
  // Exactly one bar is accepted: "host|addr" splits at index 4 into "host" and "addr", while
  // "a|b|c" is dropped without an event.
  if (bar == std::string::npos || ipString.find('|', bar + 1) != std::string::npos) return;
  HttpDnsResult result;
  result.domainName = ipString.substr(0, bar);
  result.ipAddr = ipString.substr(bar + 1);
  result.Send();
}

}  // namespace ZvLib
