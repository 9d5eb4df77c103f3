// The update-server check: connects the update server, asks it for the feature switches and
// the notices, and watches the attempt once a second. A failed attempt (connection refused,
// lost, or no notice answer by the 11th poll) switches to the other server address and tries
// again one second later; the third failure gives up and releases the update scene all the
// same (the switches then answer from their saved copies).
//
// `checkOver` tells whether the check has ended, finished or given up. Unlike the status it
// is not undone when the update server closes its connection after answering, so an update
// scene that starts late still learns that it need not wait.
#pragma once

#include <cstdint>

#include "engine/core/Routine.h"
#include "framework/ComponentManagerBase.h"
#include "handlers/HallServices.h"
#include "net/LoginServices.h"

namespace ZvLib {

class IUpdateManagerFull : public IManager, public IUpdateManager, public IUpdateCheckEnd {
 public:
  enum class STATUS : std::int32_t {
    Idle = 0,
    Connting = 1,
    DisConnect = 2,
    ConntFailed = 3,
    Reading = 4,
    Finish = 5
  };
  virtual STATUS status() const = 0;
  virtual bool checkOver() const = 0;
  virtual void UpateVersion(std::uint32_t verCode, const std::string& url) = 0;
};

class UpdateManager : public ComponentManagerBase<UpdateManager, IUpdateManagerFull> {
 public:
  static constexpr const char* kName = "UpdateManager";
  static constexpr int kMaxPolls = 10;
  static constexpr int kFailedText = 180419006;

  STATUS status() const override { return status_; }
  bool checkOver() const override { return checkOver_; }
  std::int32_t rCount() const { return rCount_; }
  void connect() override;
  void finish() override;
  void UpateVersion(std::uint32_t verCode, const std::string& url) override;

  void Clear() override;
  void OnConnect(const ServInfo& info) override;
  void OnDisconnect(const ServInfo& info) override;
  void OnConnectFailed(const ServInfo& info) override;

 protected:
  void onAwake() override;
  void onDestroy() override;

 private:
  engine::Routine Watch();
  engine::Routine RetryLater();
  void GiveUp();

  STATUS status_ = STATUS::Idle;
  std::int32_t rCount_ = 0;
  bool bShowUpdate_ = false;
  bool checkOver_ = false;
};

}  // namespace ZvLib
