// The texts shown for the game server's failure codes, one table per family, filled from the
// language texts at start-up. A code the family does not know gives a generic text with the
// code in it; a family without any texts gives the empty text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/ManagerBase.h"

enum class ErrorGroup : std::int32_t {
  Global = 0,
  UserInfoUpdate = 1,
  DisConnectType = 2,
  AuthErrorCode = 3,
  ActivityErrorCode = 4,
};

// The general error codes that have texts of their own.
enum class GlobalErrorCodeType : std::int32_t {
  ErrorCode_101 = 101,
  ErrorCode_102 = 102,
  ErrorCode_103 = 103,
  ErrorCode_104 = 104,
  ErrorCode_105 = 105,
  ErrorCode_106 = 106,
  ErrorCode_107 = 107,
  ErrorCode_108 = 108,
  ErrorCode_109 = 109,
  ErrorCode_110 = 110,
  ErrorCode_111 = 111,
  ErrorCode_112 = 112,
  ErrorCode_113 = 113,
  ErrorCode_114 = 114,
  ErrorCode_115 = 115,
  ErrorCode_116 = 116,
  ErrorCode_117 = 117,
  ErrorCode_118 = 118,
  ErrorCode_119 = 119,
  ErrorCode_120 = 120,
  ErrorCode_121 = 121,
  ErrorCode_122 = 122,
  ErrorCode_124 = 124,
  ErrorCode_125 = 125,
  ErrorCode_127 = 127,
  ErrorCode_128 = 128,
  ErrorCode_130 = 130,
  ErrorCode_201 = 201,
  ErrorCode_203 = 203,
  ErrorCode_204 = 204,
  ErrorCode_205 = 205,
  ErrorCode_206 = 206,
  ErrorCode_207 = 207,
  ErrorCode_208 = 208,
  ErrorCode_210 = 210,
  ErrorCode_214 = 214,
};

enum class UserInfoUpdateResultCodeType : std::int32_t {
  Success = 1,
  NickRepeat = 2,
  LessMoney = 3,
  OldPasswordErr = 4,
  VerifyCodeErr = 5,
  GetMobileIdentifyErr = 6,
  GetMailIdentifyErr = 7,
  SetPictureErr = 8,
  GetMobileIdAndPasswordErr = 9,
  NickIllege = 10,
  NickEmpty = 11,
  LessCoin = 12,
};

namespace ZvLib {

class IErrorCodeManager : public IManager {
 public:
  virtual std::string getErrMsg(std::int32_t code, ErrorGroup group) = 0;
  virtual void addMsg(std::int32_t code, std::string msg, ErrorGroup group) = 0;
};

class ErrorCodeManager : public ManagerBase<ErrorCodeManager, IErrorCodeManager> {
 public:
  static constexpr const char* kName = "ErrorCodeManager";
  // The generic text for a code without its own text; "{0}" is the code.
  static constexpr std::int32_t kUnknownCodeKey = 130245;

  std::string getErrMsg(std::int32_t code, ErrorGroup group) override;
  void addMsg(std::int32_t code, std::string msg, ErrorGroup group) override;
  // Drops every family's table.
  void Release() override;

 private:
  std::map<ErrorGroup, std::unordered_map<std::int32_t, std::string>> dictErrcode_;
};

}  // namespace ZvLib

// Fills the error-code tables from the current language.
class ErrorCodeDefine {
 public:
  // The text of a code that only has the default message; "{0}" is the code.
  static constexpr std::int32_t kDefaultMsgKey = 130273;
  // Shown for a lost server connection in every language.
  static constexpr const char* kConnectionLostText = "与服务端网络连接断开，请重新登录";

  static void init();
  static void initGlobalErrorCode(ZvLib::IErrorCodeManager* mgr);
  static void initUserInfoUpdateErrorCode(ZvLib::IErrorCodeManager* mgr);
  static void initAuthErrorCode(ZvLib::IErrorCodeManager* mgr);
  static void initDisconntErrorCode(ZvLib::IErrorCodeManager* mgr);
  static void addDefaultMsg(ZvLib::IErrorCodeManager* mgr, std::int32_t code, ErrorGroup group);
};
