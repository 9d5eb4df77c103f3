/*
 * Holds message texts by family and code, and fills them from the language texts.
 * ErrorCodeDefine::init runs one filler per family; each maps server codes to language keys and
 * stores the resolved text, not the key. The stored texts therefore stay in the language that was
 * current during the fill, until init runs again and overwrites them. ActivityErrorCode has no
 * filler here.
 */
#include "config/ErrorCodeManager.h"

#include <utility>

#include "config/LanguageManager.h"
#include "framework/ZvFormat.h"

namespace ZvLib {

std::string ErrorCodeManager::getErrMsg(std::int32_t code, ErrorGroup group) {
  auto family = dictErrcode_.find(group);
  if (family == dictErrcode_.end()) return {};
  if (auto it = family->second.find(code); it != family->second.end()) return it->second;
  // Looked up at the time of the call, so this text follows the current language, unlike the
  // stored ones.
  return FormatText(LanguageManager::getValue(kUnknownCodeKey), code);
}

void ErrorCodeManager::addMsg(std::int32_t code, std::string msg, ErrorGroup group) {
  // The first message creates its family. From then on unknown codes of that family give the
  // generic text instead of an empty one.
  dictErrcode_[group][code] = std::move(msg);
}

void ErrorCodeManager::Release() {
  ManagerBase::Release();
  dictErrcode_.clear();
}

}  // namespace ZvLib

using ZvLib::IErrorCodeManager;
using ZvLib::LanguageManager;

namespace {
// The first language lookup may load the language files, since getString starts
// LanguageManager::Init when nothing is loaded yet.
void AddKey(IErrorCodeManager* mgr, std::int32_t code, std::int32_t key, ErrorGroup group) {
  mgr->addMsg(code, LanguageManager::getValue(key), group);
}
}  // namespace

void ErrorCodeDefine::init() {
  IErrorCodeManager* mgr = ZvLib::ErrorCodeManager::Instance();
  initGlobalErrorCode(mgr);
  initUserInfoUpdateErrorCode(mgr);
  initAuthErrorCode(mgr);
  initDisconntErrorCode(mgr);
}

void ErrorCodeDefine::addDefaultMsg(IErrorCodeManager* mgr, std::int32_t code, ErrorGroup group) {
  mgr->addMsg(code, ZvLib::FormatText(LanguageManager::getValue(kDefaultMsgKey), code), group);
}

void ErrorCodeDefine::initGlobalErrorCode(IErrorCodeManager* mgr) {
  const ErrorGroup g = ErrorGroup::Global;
  mgr->addMsg(-1, kConnectionLostText, g);
  // These keys run parallel to the codes: 101 takes 130293 and 122 takes 130314. Codes outside the
  // run need a pair in the table below; those in neither, such as 123 or 202, get the generic
  // text.
  for (std::int32_t code = 101; code <= 122; ++code) AddKey(mgr, code, code + 130192, g);
  static constexpr std::pair<std::int32_t, std::int32_t> kRest[] = {
      {124, 130315}, {125, 130316}, {127, 130317}, {128, 130318}, {130, 130327},
      {201, 130319}, {203, 130321}, {204, 130322}, {205, 130323}, {206, 130324},
      {207, 130325}, {208, 130326}, {210, 140887}, {214, 150321}};
  for (auto [code, key] : kRest) AddKey(mgr, code, key, g);
}

// Code 11 has no pair and so gets the generic text.
void ErrorCodeDefine::initUserInfoUpdateErrorCode(IErrorCodeManager* mgr) {
  static constexpr std::pair<std::int32_t, std::int32_t> kTexts[] = {
      {1, 130232}, {2, 130236}, {3, 130236}, {4, 130238}, {5, 130239}, {6, 130240},
      {7, 130241}, {8, 130242}, {9, 130243}, {10, 130244}, {12, 130318}};
  for (auto [code, key] : kTexts) AddKey(mgr, code, key, ErrorGroup::UserInfoUpdate);
}

void ErrorCodeDefine::initAuthErrorCode(IErrorCodeManager* mgr) {
  const ErrorGroup g = ErrorGroup::AuthErrorCode;
  // These codes have no text of their own: the shared default message is stored with the code
  // already put in. Codes listed nowhere, such as 16, fall to the other generic text in getErrMsg.
  for (std::int32_t code : {1, 3, 5, 11, 12, 14}) addDefaultMsg(mgr, code, g);
  static constexpr std::pair<std::int32_t, std::int32_t> kTexts[] = {
      {2, 130278}, {6, 130278}, {7, 130279}, {8, 130280}, {9, 180605004},
      {10, 190610002}, {13, 130281}, {15, 160006}, {19, 190610002}};
  for (auto [code, key] : kTexts) AddKey(mgr, code, key, g);
}

void ErrorCodeDefine::initDisconntErrorCode(IErrorCodeManager* mgr) {
  const ErrorGroup g = ErrorGroup::DisConnectType;
  // Several keys in this family are also used by the login family: 130278 serves code 1005 here
  // and codes 2 and 6 there, so changing that text changes all three.
  for (std::int32_t code : {1000, 1006, 1007}) addDefaultMsg(mgr, code, g);
  static constexpr std::pair<std::int32_t, std::int32_t> kTexts[] = {
      {1001, 130285}, {1002, 130279}, {1003, 130279}, {1004, 130280}, {1005, 130278}, {1008, 130226}};
  for (auto [code, key] : kTexts) AddKey(mgr, code, key, g);
}
