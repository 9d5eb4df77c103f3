/*
 * Resets the account record: Init swaps in a new gift record, while Clear lists the fields one by
 * one, so a field added later must be added there too.
 */
#include "data/DataUser.h"

namespace ZvData {

void DataUser::Init() {
  userGiftInfo_ = std::make_shared<NewUserGiftInfo>();
  isNewUser_ = false;
}

void DataUser::Clear() {
  uin_ = 0;
  nick_.clear();
  pic_.clear();
  mobile_.clear();
  deviceId_.clear();
  account_.clear();
  email_.clear();
  accessToken_.clear();
  coin_ = 0;
  bankCoin_ = 0;
  totalRechge_ = 0;
  diamond_ = 0;
  lottery_ = 0;
  vipLevel_ = 0;
  source_ = 0;
  level_ = 0;
  signin_ = 0;
  finfishGuide_ = 0;
  trumpetCount_ = 0;
  exp_ = 0;
  totalExp_ = 0;
  isNewUser_ = false;
}

}  // namespace ZvData
