// The handler tables and the after-login tables, one function per feature. The start-up wiring
// calls every *_InitRegisterPacket on the packet manager once per start, in the order declared
// here, and the after-login functions on the after-login step; no id is registered twice.
#pragma once

#include "net/LoginPacketManager.h"
#include "net/PacketManager.h"

namespace ZvPacket {

void Account_InitRegisterPacket(ZvLib::IPacketManager& packets);
void Bank_InitRegisterPacket(ZvLib::IPacketManager& packets);
void Mail_InitRegisterPacket(ZvLib::IPacketManager& packets);
// Login, the language text, the server's close and error notices, the room list and entry,
// the switches, the heartbeat echo, the recharge notice and the red dots.
void InitRegisterPacket(ZvLib::IPacketManager& packets);
void NewBroadcast_InitRegisterPacket(ZvLib::IPacketManager& packets);
void Notice_InitRegisterPacket(ZvLib::IPacketManager& packets);
void Rank_InitRegisterPacket(ZvLib::IPacketManager& packets);
void Report_InitRegisterPacket(ZvLib::IPacketManager& packets);
void GameScene_InitRegisterPacket(ZvLib::IPacketManager& packets);

// All of the above in that order.
void RegisterAllPackets(ZvLib::IPacketManager& packets);

// The requests sent right after a login and the answers awaited before it counts as finished.
void Account_AddSendPacketAfterLogin(ZvLib::ILoginPacketManager& login);
void Account_AddRecvPacketBeforeLoginFinished(ZvLib::ILoginPacketManager& login);
void Mail_AddSendPacketAfterLogin(ZvLib::ILoginPacketManager& login);
void AddSendPacketAfterLogin(ZvLib::ILoginPacketManager& login);

// All of the above in that order: sends 10021, 10376, 10097, 10302; awaits 110021, 110376.
void RegisterAfterLogin(ZvLib::ILoginPacketManager& login);

}  // namespace ZvPacket
