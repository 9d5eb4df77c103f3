// Whether the device can reach a network at all (carrier data or a local network). The host's
// check looks for a network interface, other than loopback, that is up and has an address;
// tests install their own answer.
#pragma once

namespace ZvLib {

class INetworkReachability {
 public:
  virtual ~INetworkReachability() = default;
  virtual bool IsReachable() = 0;
};

class NetworkReachability {
 public:
  // The check in use: the installed one, else the host's.
  static INetworkReachability& Get();
  // Not owning; null restores the host's check.
  static void Set(INetworkReachability* check) { installed_ = check; }

 private:
  static inline INetworkReachability* installed_ = nullptr;
};

}  // namespace ZvLib
