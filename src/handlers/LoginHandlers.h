// The receive handlers of the login and the account. Each message gets a new handler object,
// which decodes its whole structure first and keeps only decoded values, also for work that
// runs later (after the idle scene has loaded).
#pragma once

#include "handlers/LoginEnums.h"
#include "net/LoginPacketManager.h"
#include "net/PacketManager.h"

namespace ZvPacket {

class RespAuth : public ZvLib::RecvMsgBase {
 public:
  static constexpr int kChangeUserButton = 122050;
  static constexpr int kReloginButton = 171030031;
  bool OnRecv() override;
};

class RespLogin : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvClientClose : public ZvLib::RecvMsgBase {
 public:
  static constexpr int kChangeUserButton = 122050;
  static constexpr int kReloginButton = 171030030;
  bool OnRecv() override;
};

class RecvErrorRespone : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvAccessToken : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvPlayerPic : public ZvLib::RecvMsgBase {
 public:
  // The marker of the built-in head picture.
  static constexpr const char* kSystemHead = "系统头像";
  bool OnRecv() override;
};

class RecvGetNick : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvLanguageString : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvAccountInfo : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvUserCurrency : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvUserInfo : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvHeartBeat : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

// Registered by id in handlers/PacketRegistration.h.

}  // namespace ZvPacket

class RecvUpdateUserInfo : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};
