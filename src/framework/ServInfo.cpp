/*
 * Chooses a server's port from a comma list and tells IPv6 address text from any other host text.
 */
#include "framework/ServInfo.h"

#include <arpa/inet.h>

#include <cctype>
#include <charconv>
#include <random>

#include "framework/ZvDebug.h"

namespace ZvLib {

namespace {

// A decimal 32-bit signed integer with surrounding white space and a leading sign allowed.
bool ParseInt32(std::string_view text, int& out) {
  // The cast matters because std::isspace is undefined for negative char values.
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // std::from_chars accepts a minus sign but no plus, so the plus is removed here. A second sign
  // is refused, or "+-5" would be read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
  }
  if (text.empty()) return false;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // Refuses overflow and trailing text, so "80x" does not count as 80.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace

void ServInfo::InitPort(std::string_view list, int defaultPort) {
  if (list.empty()) {
    nPort = defaultPort;
    return;
  }
  std::size_t start = 0;
  // For "80, 70000,x,443" the pieces 80 and 443 are kept, 70000 is warned about and x is dropped
  // silently.
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    std::string_view piece =
        list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    int port = 0;
    if (ParseInt32(piece, port)) {
      if (port >= 1 && port <= 65535) {
        portList.push_back(port);
      } else {
        ZvDebug::WarnF("port {0} of {1} is no TCP port, skipped", port, strServer);
      }
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (portList.empty()) {
    nPort = defaultPort;
    return;
  }
  static thread_local std::mt19937 rng{std::random_device{}()};
  // Both bounds are inclusive, and the check above ensures that size() - 1 cannot wrap.
  std::uniform_int_distribution<std::size_t> pick(0, portList.size() - 1);
  nPort = portList[pick(rng)];
}

IP_FAMILY ServInfo::ipFamily() const {
  in6_addr addr{};
  return inet_pton(AF_INET6, strServer.c_str(), &addr) == 1 ? IP_FAMILY::IP_V6 : IP_FAMILY::IP_V4;
}

}  // namespace ZvLib
