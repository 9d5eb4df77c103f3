// The logged-in account: who the player is and what the player owns. A plain record: setters
// store the value unchanged and raise nothing; the writers raise the events.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "data/DataModule.h"

namespace ZvData {

// The new-player gift record.
struct NewUserGiftInfo {
  // Separate from DataUser's own isNewUser flag: setting one does not change the other, and
  // DataUser::Clear resets only the other.
  bool isNewUser = false;
  // Starts at the clock's epoch, so an unset deadline compares as long past.
  std::chrono::system_clock::time_point deadLine{};
  std::int32_t time = 0;
};

// Getter and setter share one name and differ by their argument. Nothing is derived or checked
// between fields: a new exp leaves level and totalExp as they were, so a writer must set each
// value that changed.
class DataUser : public DataModule<DataUser> {
 public:
  static constexpr const char* kName = "DataUser";

  // Makes a fresh gift record and clears the new-account flag; does not clear the fields.
  void Init() override;
  // Empties every field except the signature text and the gift record.
  void Clear() override;
  // Runs Clear and not Init, so the same gift record object stays in place across a logout.
  void OnLogout() override { Clear(); }

  std::uint32_t uin() const { return uin_; }
  void uin(std::uint32_t value) { uin_ = value; }
  // The text getters return references into this object. Clear or the setter changes the text
  // under a held reference, so copy it if it must outlast either.
  const std::string& nick() const { return nick_; }
  // Taken by value and moved in, so a caller that passes a temporary or a moved string pays for no
  // copy.
  void nick(std::string value) { nick_ = std::move(value); }
  const std::string& pic() const { return pic_; }
  void pic(std::string value) { pic_ = std::move(value); }
  const std::string& mobile() const { return mobile_; }
  void mobile(std::string value) { mobile_ = std::move(value); }
  std::uint32_t level() const { return level_; }
  void level(std::uint32_t value) { level_ = value; }
  std::uint64_t exp() const { return exp_; }
  void exp(std::uint64_t value) { exp_ = value; }
  std::uint64_t totalExp() const { return totalExp_; }
  void totalExp(std::uint64_t value) { totalExp_ = value; }
  std::int64_t coin() const { return coin_; }
  // Signed, unlike the diamond and lottery counts, so a negative amount is stored as such and
  // reads back negative.
  void coin(std::int64_t value) { coin_ = value; }
  std::int64_t bankCoin() const { return bankCoin_; }
  void bankCoin(std::int64_t value) { bankCoin_ = value; }
  std::uint32_t totalRechge() const { return totalRechge_; }
  void totalRechge(std::uint32_t value) { totalRechge_ = value; }
  std::uint32_t diamond() const { return diamond_; }
  // Unsigned: a negative number passed here wraps before it is stored, so -1 would read back as
  // 4294967295. Do any subtraction in a signed type first.
  void diamond(std::uint32_t value) { diamond_ = value; }
  std::uint32_t lottery() const { return lottery_; }
  void lottery(std::uint32_t value) { lottery_ = value; }
  std::uint32_t vipLevel() const { return vipLevel_; }
  void vipLevel(std::uint32_t value) { vipLevel_ = value; }
  const std::string& deviceId() const { return deviceId_; }
  void deviceId(std::string value) { deviceId_ = std::move(value); }
  const std::string& account() const { return account_; }
  void account(std::string value) { account_ = std::move(value); }
  std::uint32_t source() const { return source_; }
  void source(std::uint32_t value) { source_ = value; }
  const std::string& email() const { return email_; }
  void email(std::string value) { email_ = std::move(value); }
  std::uint32_t signin() const { return signin_; }
  void signin(std::uint32_t value) { signin_ = value; }
  std::uint32_t finfishGuide() const { return finfishGuide_; }
  void finfishGuide(std::uint32_t value) { finfishGuide_ = value; }
  std::uint32_t trumpetCount() const { return trumpetCount_; }
  void trumpetCount(std::uint32_t value) { trumpetCount_ = value; }
  const std::string& autograph() const { return autograph_; }
  void autograph(std::string value) { autograph_ = std::move(value); }

  const std::string& AccessToken() const { return accessToken_; }
  void AccessToken(std::string value) { accessToken_ = std::move(value); }
  // Hands out the shared record itself: a change made through the pointer is seen by every holder.
  // After Init, an earlier copy of the pointer still refers to the old record.
  const std::shared_ptr<NewUserGiftInfo>& UserGiftInfo() const { return userGiftInfo_; }
  // Accepts null and stores it, so readers of the getter must be ready for an empty pointer.
  void UserGiftInfo(std::shared_ptr<NewUserGiftInfo> value) { userGiftInfo_ = std::move(value); }
  bool isNewUser() const { return isNewUser_; }
  void isNewUser(bool value) { isNewUser_ = value; }

 private:
  std::uint32_t uin_ = 0;
  std::string nick_;
  std::string pic_;
  std::string mobile_;
  std::uint32_t level_ = 0;
  std::uint64_t exp_ = 0;
  std::uint64_t totalExp_ = 0;
  std::int64_t coin_ = 0;
  std::int64_t bankCoin_ = 0;
  std::uint32_t totalRechge_ = 0;
  std::uint32_t diamond_ = 0;
  std::uint32_t lottery_ = 0;
  std::uint32_t vipLevel_ = 0;
  std::string deviceId_;
  std::string account_;
  std::uint32_t source_ = 0;
  std::string email_;
  std::uint32_t signin_ = 0;
  std::uint32_t finfishGuide_ = 0;
  std::uint32_t trumpetCount_ = 0;
  std::string autograph_;
  // Signs the HTTP requests; never written to the log.
  std::string accessToken_;
  // Null from construction until Init or the setter fills it.
  std::shared_ptr<NewUserGiftInfo> userGiftInfo_;
  // Reset by both Init and Clear, so it must be set after them to hold for the current login.
  bool isNewUser_ = false;
};

}  // namespace ZvData
