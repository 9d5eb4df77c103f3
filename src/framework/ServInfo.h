// One server's address record. The connection keeps the record it was asked to connect to,
// and the connection events and connect hooks carry it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ZvLib {

enum class ServerType : int { GAME_SERVER = 0, UPDATE_SERVER = 1, VERIFY_CODE_SERVER = 2 };

enum class IP_FAMILY : int { IP_V4 = 0, IP_V6 = 1, IP_UNKOWN = 2 };

struct ServInfo {
  std::string strServer;
  bool isIp = false;
  std::string strIp;
  int nPort = 0;
  ServerType nType = ServerType::GAME_SERVER;
  bool autoReconn = false;
  std::vector<int> portList;

  // Same host text (ordinal) and same port.
  bool Equals(const ServInfo* other) const {
    return other != nullptr && other->strServer == strServer && other->nPort == nPort;
  }

  // Fills portList from a comma list and picks one of its ports at random; with an empty list,
  // or when no piece is a usable port, nPort becomes defaultPort. A piece that is a number but
  // no TCP port (outside 1-65535) is skipped with a warning: handed to a socket it would be
  // cut to 16 bits and name some other port.
  void InitPort(std::string_view list, int defaultPort);

  // IP_V6 when strServer is an IPv6 address text, else IP_V4.
  IP_FAMILY ipFamily() const;
};

}  // namespace ZvLib
