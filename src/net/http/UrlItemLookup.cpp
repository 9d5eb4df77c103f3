// The endpoints' address lookup through the HTTP DNS service.
#include "framework/EventSystem.h"
#include "net/http/HttpDnsManager.h"
#include "net/http/URLManager.h"

namespace ZvLib {

namespace {
// Only the address of this constant matters, as a key; its value is not read.
constexpr char kOnHttpGetIpKey = 0;

// Registering and unregistering both build their handler here from the same item and key, since
// two lambdas cannot be compared.
OnEventFunc GetIpHandler(UrlItem* item) {
  return OnEventFunc::Make(item, &kOnHttpGetIpKey,
                           [item](int32_t id, const std::any& param) { item->OnHttpGetIp(id, param); });
}
}  // namespace

UrlItem::~UrlItem() {
  if (listening_) EventSystem::UnRegisterEvent(Event_GetIP::getHttpResult, GetIpHandler(this));
}

void UrlItem::GetIp() {
  if (_domain.empty()) return;
  // Registered before the request, so an answer sent from within GetDomainIp is not missed.
  EventSystem::Register(Event_GetIP::getHttpResult, GetIpHandler(this));
  listening_ = true;
  if (IHttpDnsManager* dns = HttpDnsManager::Instance()) dns->GetDomainIp(_domain);
}

void UrlItem::OnHttpGetIp(int id, const std::any& param) {
  const HttpDnsResult* result = EventParam<HttpDnsResult>(param);
  if (!result || result->domainName != _domain) return;
  // Withdrawn before the callback runs, so the callback may start a new lookup.
  EventSystem::UnRegisterEvent(Event_GetIP::getHttpResult, GetIpHandler(this));
  listening_ = false;
  _strIp = result->ipAddr;
  if (GetIpCallback) GetIpCallback();
}

void HttpDnsResult::Send() const { EventSystem::SendEvent(Event_GetIP::getHttpResult, *this); }

}  // namespace ZvLib
