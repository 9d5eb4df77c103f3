// The signature of the login request, as the client computes it with the shared suffix.
#pragma once

#include <string>

#include "protocol/Messages.h"

namespace devserver {

std::string Md5Hex(const std::string& text);
std::string LoginSignature(const FishStructs::protoAuthorizeReqV2& m);

}  // namespace devserver

#include <cstdint>
#include <map>
#include <mutex>

namespace devserver {

// The access tokens handed out after login (110376), by account: HTTP requests of a logged-in
// client are signed with them.
class TokenBook {
 public:
  void Set(std::uint32_t uin, const std::string& token) {
    std::lock_guard lock(mutex_);
    tokens_[uin] = token;
  }
  std::string Get(std::uint32_t uin) const {
    std::lock_guard lock(mutex_);
    auto it = tokens_.find(uin);
    return it == tokens_.end() ? std::string() : it->second;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::uint32_t, std::string> tokens_;
};

}  // namespace devserver
