// Payments ("tuzi"): the purchase handed over by the shop, the order record, the payment
// handler base that asks the recharge server for an order id and hands the order to a
// channel, and the manager that runs one payment at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "framework/ComponentManagerBase.h"
#include "platform/eventlog/EventLog.h"
#include "resources/CdnHttpInterface.h"

namespace FishStructs {
class RechargeResponeEx;
}

namespace ZvLib {

enum class RechargeType : std::int32_t { None = 0, Nomarl = 1, VipPackage = 2, NovicePackage = 3 };

class RechargeItem {
 public:
  RechargeItem() = default;
  // A `tuziFrom` of -1 stands for the client's first payment source.
  RechargeItem(std::uint32_t rechargeId, RechargeType type, std::int32_t tuziFrom, std::string name,
               std::int32_t price);
  std::uint32_t id = 0;
  RechargeType type = RechargeType::None;
  std::int32_t tuziFrom = 0;
  std::string productName;
  std::int32_t price = 0;  // cents; 0: looked up in the catalogue
};

using TuziOnSuccCallback = std::function<void(const RechargeItem&)>;

class TuziItem {
 public:
  enum class STATUS : std::int32_t {
    Idle = 0,
    Init,
    GetOrder,
    CallSdk,
    CallServer,
    Succ,
    Error,
    TimeOut,
    Canecel
  };
  // The order server's refusal codes.
  enum tuziErrCode : std::int32_t {
    FORBID_TOO_MANY_USER = -108,
    FORBID_TOO_MANY_DEVICE = -107,
    FORBID_ONE_DAT_200 = -106,
    FORBID_NOT_ALLOW = -105,
    FORBID_ALLOW_ONE_TIME = -104,
    FORBID_NOT_ALLOW_IG = -103,
    FORBID_3_ONE_DAY = -102,
    FORBID_120 = -101,
    FORBID_30 = -100,
  };
  static constexpr std::int32_t kDefaultErrorKey = 130359;
  // The language key of a refusal code's text.
  static std::int32_t ErrorKey(std::int32_t code);

  STATUS status() const { return status_; }
  void status(STATUS value);
  std::int64_t statusTime = 0;
  std::string Appextend;
  std::int32_t rechargeId = 0;
  std::string orderid;
  std::string sign;
  std::int32_t price = 0;
  std::string name = "name";
  std::string description = "description";
  RechargeType type = RechargeType::Nomarl;
  std::string itemId;
  std::string productId;
  std::string currencyType = "CNY";
  std::string orderIdInfo;
  std::int32_t tuziFrom = 0;
  std::string webUrl;
  bool isWebMode = false;
  std::string appId;

  // Copies the purchase; price and name come from the catalogue when the purchase has no
  // price. False when the catalogue does not have the item.
  bool init(const RechargeItem& item);
  // The signed order request on the recharge server's order address.
  std::string getOrderidUrl(const std::string& address) const;
  // Reads the order answer; on failure `message` is the language key of the text to show.
  bool parseOrderid(const std::string& text, std::int32_t& messageKey);

 private:
  STATUS status_ = STATUS::Idle;
};

class ITuzi {
 public:
  virtual ~ITuzi() = default;
  virtual bool tuzi(const RechargeItem& item) = 0;
};

class ITuzimentManger : public IManager {
 public:
  virtual void InTuzing(bool value) = 0;
  virtual bool tuzi(const RechargeItem& item) = 0;
  virtual bool GoChargeGuide() = 0;
  virtual bool GoCharge() = 0;
  virtual bool tuzi(const RechargeItem& item, TuziOnSuccCallback callback) = 0;
};

// The payment handler a platform bridge creates per payment, on the bridge's object.
class TuziBase : public ZvBehaviour, public ITuzi {
 public:
  // A payment handed to a channel that neither answers nor is confirmed by the server ends as
  // a time-out after this long on the monotonic clock, so the shop does not stay blocked.
  static constexpr double kChannelTimeoutSeconds = 300;
  static constexpr float kOrderTimeOut = 30;
  static constexpr std::int32_t kTimeoutTextKey = 160017;

  TuziItem* tuziItem() { return order_.get(); }
  const RechargeItem& rechargeItem() const { return recharge_; }

  bool tuzi(const RechargeItem& item) override;
  virtual bool init() { return true; }
  virtual bool getOrderId();
  // Starts the channel payment; the base reports the payment start.
  virtual bool onTuzi();
  virtual void Release();

  // The server confirmed a recharge (handed on by the manager).
  void onRecvRechargeEx(std::uint32_t rechargeId, std::uint32_t rechargeRmb);
  // The order request's answer.
  void onGetOrderId(HttpResult result, const std::string& text);

  void onSucc();
  void onFailed(TuziFailedType type, const std::string& failReason);
  void onCancel();
  void onTimeout();

 protected:
  void Update() override;
  // The channel has ended its part without a result (the user was told): no time-out follows.
  void StopChannelWait() { channelSince_ = -1; }

 private:
  bool creatOrder();
  void onFinish(TuziItem::STATUS status);

  std::unique_ptr<TuziItem> order_;
  RechargeItem recharge_;
  double channelSince_ = -1;
};

class TuzimentManger : public ComponentManagerBase<TuzimentManger, ITuzimentManger> {
 public:
  static constexpr const char* kName = "TuzimentManger";

  void Init() override;

  void InTuzing(bool value) override { bInTuzing_ = value; }
  bool InTuzing() const { return bInTuzing_; }
  bool tuzi(const RechargeItem& item) override { return tuzi(item, nullptr); }
  bool GoChargeGuide() override { return false; }
  bool GoCharge() override;
  bool tuzi(const RechargeItem& item, TuziOnSuccCallback callback) override;

  const RechargeItem& curRecharge() const { return curRecharge_; }

  // Where handlers come from (the platform bridge's getTuzi(0) by default; tests replace it).
  using HandlerSource = std::function<TuziBase*()>;
  static void SetHandlerSource(HandlerSource source);

 private:
  bool goTuzi(const RechargeItem& item);
  void onRecvRechargeEx(std::int32_t, const std::any& param);

  RechargeItem curRecharge_;
  bool hasRecharge_ = false;
  bool bInTuzing_ = false;
  std::map<std::uint32_t, TuziOnSuccCallback> callbacks_;
  engine::Ref<TuziBase> handler_;
};

}  // namespace ZvLib

namespace ZvLib {
// Makes the payment manager the shop entry of the layers below (the room-entry answer's
// shortcut to the shop). Called once at start-up.
void RegisterPaymentServices();
}  // namespace ZvLib
