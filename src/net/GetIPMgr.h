// The one-shot connector of a connect request: it may first ask the HTTP DNS service for the
// host's address (off in this client), then hands the record to the network manager and
// destroys itself. Without the lookup the hand-over happens at its first frame.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/ServInfo.h"
#include "framework/ZvBehaviour.h"

namespace ZvLib {

struct HttpDnsResult;

class GetIPMgr : public ZvBehaviour {
 public:
  void Init(const ServInfo& server, float waitTime, bool useHttpDns);
  void Release();
  bool finished() const { return finished_; }

 protected:
  void onStart() override;
  void Update() override;

 private:
  void onHttpDnsResult(int32_t id, const std::any& param);
  void Finish();

  std::optional<ServInfo> _server;
  float _waitTime = 0;
  std::int64_t _startTime = 0;
  bool _useHttpDns = false;
  bool finished_ = false;
};

}  // namespace ZvLib
