/*
 * Hands one server record to the network manager at most once, then destroys its own object.
 * Without a lookup onStart finishes at once; otherwise the lookup's answer and the time limit
 * polled in Update compete, and finished_ lets the first one through. Init must run before the
 * first frame, because onStart reads what it stored.
 */
#include "net/GetIPMgr.h"

#include <fmt/format.h>

#include "engine/core/Console.h"
#include "framework/Utility/Utility.h"
#include "net/NetManager.h"
#include "net/http/HttpDnsManager.h"

namespace ZvLib {

void GetIPMgr::Init(const ServInfo& server, float waitTime, bool useHttpDns) {
  _server = server;
  _waitTime = waitTime;
  _useHttpDns = useHttpDns;
}

void GetIPMgr::Release() { engine::Destroy(this); }

void GetIPMgr::onStart() {
  _startTime = Utility::DateTimeTool::NowTicks();
  if (!_useHttpDns || !_server) {
    Finish();
    return;
  }
  // Registered before the request, so that an answer sent during the call still arrives.
  Register(Event_GetIP::getHttpResult, OnEventFunc::Of<&GetIPMgr::onHttpDnsResult>(this));
  IHttpDnsManager* dns = HttpDnsManager::Instance();
  if (!dns || !dns->GetDomainIp(_server->strServer)) Finish();
}

void GetIPMgr::Update() {
  if (finished_ || !_server) return;
  const float passed = Utility::DateTimeTool::TimePassed(_startTime);
  if (passed > _waitTime) {
    engine::Console::Info(fmt::format("time = {}", passed));
    Finish();
  }
}

void GetIPMgr::onHttpDnsResult(int32_t, const std::any& param) {
  const auto* result = EventParam<HttpDnsResult>(param);
  // The event reaches this object for other hosts' lookups too; their answers are skipped and the
  // wait goes on.
  if (finished_ || !_server || !result || result->domainName != _server->strServer) return;
  UnRegister(Event_GetIP::getHttpResult, OnEventFunc::Of<&GetIPMgr::onHttpDnsResult>(this));
  std::optional<std::string> taken;
  if (!result->ipAddr.empty() && Utility::NetTool::IsIPV4(result->ipAddr)) {
    taken = result->ipAddr;
  } else if (result->ipAddrs && result->ipAddrs->size() == 1) {
    const std::string& only = result->ipAddrs->front();
    if (!only.empty() && Utility::NetTool::IsIPV4(only)) taken = only;
  } else if (result->ipAddrs && result->ipAddrs->size() > 1) {
    taken = result->ipAddrs->front();
  }
  if (!taken) return;  // the wait's end connects by host name
  _server->isIp = true;
  _server->strIp = *taken;
  Finish();
}

void GetIPMgr::Finish() {
  if (finished_) return;
  // Set before Connect, so that nothing triggered by that call can hand the record over again.
  finished_ = true;
  if (_server) {
    if (INetManager* net = NetManager::Instance()) net->Connect(&*_server);
  }
  Release();
}

}  // namespace ZvLib
