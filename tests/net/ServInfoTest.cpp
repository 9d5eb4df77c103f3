/*
 * Checks how a server entry gets its port, its address family and its equality. InitPort leaves
 * the parsed list and the chosen port in the entry, and takes the default when the text yields no
 * usable port. The family is then read from the host text, and equality from host and port.
 */
#include "framework/ServInfo.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Console.h"

namespace ZvLib {
namespace {

TEST(ServInfo, PortChoice) {
  struct Case {
    const char* list;
    int defaultPort;
    std::set<int> allowed;
    std::vector<int> parsed;
  };
  const std::vector<Case> cases = {
      {"", 18081, {18081}, {}},
      {"9001, x, 9002", 18081, {9001, 9002}, {9001, 9002}},
      {"x", 8081, {8081}, {}},
      {" +7000 ,-", 8081, {7000}, {7000}},
      // Numbers that are no TCP port are skipped rather than cut to 16 bits.
      {"70000,0,-1,443", 8081, {443}, {443}},
      {"70000", 8081, {8081}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    // With several ports allowed either may be picked, so one round could miss a bad choice.
    for (int round = 0; round < 20; ++round) {
      ServInfo info;
      info.InitPort(c.list, c.defaultPort);
      EXPECT_TRUE(c.allowed.count(info.nPort)) << info.nPort;
      EXPECT_EQ(info.portList, c.parsed);
    }
  }
  engine::Console::Capture log;
  ServInfo info;
  info.strServer = "game.example";
  info.InitPort("70000", 8081);
  EXPECT_TRUE(log.Contains(engine::LogKind::Warning, "70000"));
}

TEST(ServInfo, FamilyAndEquality) {
  ServInfo a;
  a.strServer = "::1";
  EXPECT_EQ(a.ipFamily(), IP_FAMILY::IP_V6);
  a.strServer = "127.0.0.1";
  EXPECT_EQ(a.ipFamily(), IP_FAMILY::IP_V4);
  a.strServer = "game.example";
  EXPECT_EQ(a.ipFamily(), IP_FAMILY::IP_V4);

  a.nPort = 1;
  ServInfo b = a;
  // A different server type does not make two entries unequal.
  b.nType = ServerType::UPDATE_SERVER;
  EXPECT_TRUE(a.Equals(&b));
  b.nPort = 2;
  EXPECT_FALSE(a.Equals(&b));
  EXPECT_FALSE(a.Equals(nullptr));
}

}  // namespace
}  // namespace ZvLib
