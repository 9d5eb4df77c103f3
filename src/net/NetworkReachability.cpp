/*
 * Answers reachability from the system's interface list, or through an installed replacement.
 * Nothing is cached, so a change in the interfaces shows at the next query.
 */
#include "net/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace ZvLib {
namespace {

class HostReachability : public INetworkReachability {
 public:
  bool IsReachable() override {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* it = list; it && !found; it = it->ifa_next) {
      // An interface may carry a null address, so this test must come before the family is read.
      if (!it->ifa_addr) continue;
      const int family = it->ifa_addr->sa_family;
      if (family != AF_INET && family != AF_INET6) continue;
      if ((it->ifa_flags & IFF_UP) == 0 || (it->ifa_flags & IFF_LOOPBACK) != 0) continue;
      found = true;
    }
    freeifaddrs(list);
    return found;
  }
};

}  // namespace

INetworkReachability& NetworkReachability::Get() {
  static HostReachability host;
  return installed_ ? *installed_ : host;
}

}  // namespace ZvLib
