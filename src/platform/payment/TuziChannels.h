// The payment channels: the Android activity's payment (also the desktop stand-in, which
// answers with its configured result), its web payment, the channel kit's payment, and the
// handlers of hosts without a payment platform (the desktop bridge's and the web build's).
#pragma once

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "platform/bridge/SDKHandle.h"
#include "platform/payment/Tuzi.h"

namespace ZvLib {

// Ends any handler on `object` (clearing the busy flag) and adds a fresh T.
template <typename T>
T* ReplaceTuzi(engine::SceneObject* object) {
  if (!object) return nullptr;
  for (TuziBase* old : object->GetComponents<TuziBase>())
    if (!old->IsDestroyed()) old->Release();
  return object->AddComponent<T>();
}

class TuziAndroid : public TuziBase {
 public:
  static constexpr const char* kName = "TuziAndroid";
  static constexpr const char* kReceiver = "SdkManager";
  std::string tuziSuccessCallBack;
  std::string tuziFailCallBack;

  bool onTuzi() override;
  // The activity's answer: "0" success, "2" cancel, "-1" failure; anything else waits for the
  // server's confirmation.
  void TuziResult(const std::string& code);

  // The activity's payment record and the web payment record.
  std::string PayJson() const;
  std::string WebPayJson() const;

 protected:
  void onAwake() override;
};

enum class TuziResultType : std::int32_t { Fail = 0, Succ = 1, Cancel = 2 };
const char* TuziResultTypeName(TuziResultType type);
using TuziResultFunc = std::function<void(TuziResultType type, const std::string& reason)>;

class TuziSDKHandle : public SDKHandle {
 public:
  static constexpr const char* TuziFail = "0";
  static constexpr const char* TuziSucc = "1";
  static constexpr const char* TuziCancel = "2";

  explicit TuziSDKHandle(ChannelKitSdk* bridge) : SDKHandle(ChannelSdkEventType::EVENT_TUZI_RESULT, bridge) {}
  TuziItem order;
  TuziResultFunc func;

  // The pay data handed to the kit's pay item operation.
  static engine::channelkit::Data PayData(const TuziItem& order);
  void doHandle() override;
  void callback(const ChannelSdkEvent& event) override;
};

class TuziChannelKit : public TuziBase {
 public:
  static constexpr const char* kName = "TuziChannelKit";
  bool onTuzi() override;
  void onTuziResult(TuziResultType type, const std::string& param);
};

// The desktop bridge's handler: there is no payment platform to hand the order to, so the user
// is told so and the manager is free again.
class TuziPC : public TuziBase {
 public:
  static constexpr const char* kName = "TuziPC";
  static constexpr const char* kNoSdkText = "没有SDK，无法真实调用充值";
  static constexpr std::int32_t kConfirmKey = 121024;
  bool onTuzi() override;
};

// The web build's handler: the page pays; the client only reports the start.
class TuziWeb : public TuziBase {
 public:
  static constexpr const char* kName = "TuziWeb";
  bool onTuzi() override;
};

}  // namespace ZvLib
