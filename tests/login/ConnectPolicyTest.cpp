// The connection policy's records and alternates without a server.
#include <gtest/gtest.h>

#include "LoginFixture.h"

namespace logintest {
namespace {

using ConnectPolicyTest = LoginFixture;

TEST_F(ConnectPolicyTest, RecordsComeFromTheConfigurationWithDefaultPorts) {
  config()->setValue("GameServer", std::string("game.example"));
  config()->setValue("GameServer_1", std::string("game-b.example"));
  // An empty port list selects the built-in port: 18081 for the game server, 8081 for the update
  // server.
  config()->setValue("GameServerPorts", std::string(""));
  config()->setValue("UpdateServer", std::string("update.example"));
  config()->setValue("UpdateServerPorts", std::string(""));
  auto game = connect_->GetServerConfig(ServerType::GAME_SERVER);
  EXPECT_EQ(game.strServer, "game.example");
  EXPECT_EQ(game.nPort, 18081);
  EXPECT_EQ(game.nType, ServerType::GAME_SERVER);
  auto update = connect_->GetServerConfig(ServerType::UPDATE_SERVER);
  EXPECT_EQ(update.strServer, "update.example");
  EXPECT_EQ(update.nPort, 8081);

  config()->setValue("GameServerPorts", std::string("9001,9002"));
  // With two ports listed either one may be picked, so the test accepts both.
  const int port = connect_->GetServerConfig(ServerType::GAME_SERVER).nPort;
  EXPECT_TRUE(port == 9001 || port == 9002) << port;

  // Indexes start at 1: index 1 reads "GameServer" and index 2 reads "GameServer_1". With two
  // alternates the switch goes from 1 to 2 and then back to 1.
  connect_->SwitchServerIndex(ServerType::GAME_SERVER);
  EXPECT_EQ(connect_->GetServerIndex(ServerType::GAME_SERVER), 2);
  EXPECT_EQ(connect_->GetServerConfig(ServerType::GAME_SERVER).strServer, "game-b.example");
  connect_->SwitchServerIndex(ServerType::GAME_SERVER);
  EXPECT_EQ(connect_->GetServerIndex(ServerType::GAME_SERVER), 1);
  EXPECT_EQ(ZvLib::Utility::SettingTool::HasKey("GAME_SERVER"), false) << "switching is kept in memory only";
}

TEST_F(ConnectPolicyTest, SavedAlternateIsWhereTheNextStartBegins) {
  // The saved number is the same index counted from 1, so 2 selects "GameServer_1". It has to be
  // stored before the fresh policy is created.
  ZvLib::Utility::SettingTool::Save("GAME_SERVER", 2);
  config()->setValue("GameServer", std::string("a.example"));
  config()->setValue("GameServer_1", std::string("b.example"));
  // A fresh policy reads the setting once.
  host_.reset();
  host_ = std::make_unique<engine::testing::TestHost>();
  root_ = engine::SceneObject::Create("GlobalManagers");
  ZvLib::Manager::Instance()->MgrList()->Init(root_);
  // Fetched again through Instance(), since connect_ was set before the host was replaced.
  auto* fresh = static_cast<ZvLib::ConnectManager*>(ZvLib::ConnectManager::Instance());
  EXPECT_EQ(fresh->GetServerConfig(ServerType::GAME_SERVER).strServer, "b.example");
  EXPECT_TRUE(fresh->GameServerAutoReconnect());
}

TEST_F(ConnectPolicyTest, DisconnectOfANeverConnectedServerReturnsFalseAndBroadcastsNothing) {
  EXPECT_FALSE(connect_->Disconnect(ServerType::UPDATE_SERVER));
  EXPECT_TRUE(loginMgr_->calls.empty());
  EXPECT_TRUE(log_.calls.empty());
  EXPECT_FALSE(connect_->Disconnect(ServerType::GAME_SERVER));
  // The game server differs from the update server here: the result is false for both, but this
  // call leaves one onDisconnect entry with nothing after the name.
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"onDisconnect "}));
  EXPECT_TRUE(loginMgr_->calls.empty());

  // Asked to connect, even with a record that names no host: closed on request.
  ZvLib::ServInfo nameless;
  nameless.nType = ServerType::UPDATE_SERVER;
  net_->GetClient(ServerType::UPDATE_SERVER)->Connect(&nameless);
  // The earlier request to connect is what makes this true; no connection has to have been
  // established.
  EXPECT_TRUE(connect_->Disconnect(ServerType::UPDATE_SERVER));
}

}  // namespace
}  // namespace logintest
