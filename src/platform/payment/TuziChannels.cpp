/*
 * Hands a ready order to a payment channel and turns the channel's answer into onSucc, onCancel or
 * onFailed of the base handler. Each onTuzi override first calls the base, which logs the start
 * and starts the time-out clock, and then passes the order on: as JSON to the Android activity, or
 * as key and value data to the channel kit. Answers come back later through TuziResult or a
 * handle's callback, possibly after the server has already ended the order. The desktop and web
 * handlers pass the order to no channel.
 */
#include "platform/payment/TuziChannels.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "ZvBuildSettings.h"
#include "config/ClientInfo.h"
#include "config/ConfigManager.h"
#include "data/DataSwitch.h"
#include "data/DataUser.h"
#include "data/MessageBox.h"
#include "engine/android/Activity.h"
#include "framework/ZvDebug.h"
#include "platform/bridge/ChannelKitSdk.h"

namespace ZvLib {

void TuziAndroid::onAwake() {
  TuziBase::onAwake();
  tuziSuccessCallBack = std::string(ZvBuild::kPayReportUrl) + "/200";
  tuziFailCallBack = std::string(ZvBuild::kPayReportUrl) + "/500";
  RegisterMessage("TuziResult", [this](const std::string& code) { TuziResult(code); });
}

std::string TuziAndroid::PayJson() const {
  // The cast is needed because tuziItem() is not const; nothing is changed through it. An order
  // has to be open, which onTuzi checks before calling.
  const TuziItem& o = *const_cast<TuziAndroid*>(this)->tuziItem();
  auto* user = ZvData::DataUser::Instance();
  const bool https = ZvData::DataSwitch::Instance()->SwitchFlag(SwitchDefine::HTTPS, true);
  nlohmann::ordered_json j;
  j["ORDER_ID"] = o.orderid;
  j["AMOUNT"] = o.price;
  j["ITEM_NAME"] = o.name;
  j["ITEM_DES"] = o.description;
  j["ITEM_ID"] = o.productId;
  j["ROLE_ID"] = user->uin();
  j["ROLE_NAME"] = user->nick();
  j["RECHARGE_ID"] = o.rechargeId;
  j["ROLE_LEVEL"] = user->level();
  j["VIP"] = user->vipLevel();
  j["EXTEND"] = "";
  j["SIGN"] = o.sign;
  j["APP_ID"] = o.appId;
  j["APP_PUBLIC_KEY"] = "";
  j["APP_EXTEND"] = o.Appextend;
  // The HTTPS switch picks the configuration key and counts as on by default; without an entry the
  // address is empty.
  j["CALLBACK_URL"] =
      ConfigManager::Instance()->getString(https ? "RechargeServerHttps" : "RechargeServer", "");
  return j.dump();
}

std::string TuziAndroid::WebPayJson() const {
  const TuziItem& o = *const_cast<TuziAndroid*>(this)->tuziItem();
  nlohmann::ordered_json j;
  j["SuccessUrl"] = tuziSuccessCallBack;
  j["FailUrl"] = tuziFailCallBack;
  j["PayUrl"] = o.webUrl;
  return j.dump();
}

bool TuziAndroid::onTuzi() {
  TuziBase::onTuzi();
  TuziItem* order = tuziItem();
  if (!order) return false;
  auto activity = engine::android::Activity::Current();
  // The clock is already running here, so an order that finds no activity still ends by time-out
  // unless the server confirms it.
  if (!activity) return false;
  if (order->isWebMode) {
    activity->CallStatic("openH5WebView", {kReceiver, "TuziResult", WebPayJson()});
  } else {
    // The record carries the order's signature: only its order id goes to the log.
    ZvDebug::Info("Pay order " + order->orderid);
    activity->CallStatic("Pay", {kReceiver, "TuziResult", PayJson()});
  }
  return true;
}

void TuziAndroid::TuziResult(const std::string& code) {
  BusyOverlay::Hide();
  ZvDebug::Info("OnRecvPayResult:" + code);
  std::int32_t value = 0;
  auto [p, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
  // The whole text has to be an integer, so "2 " or an empty answer is ignored, as is a number
  // such as 1 below. The order then stays open for the server's confirmation or the time-out.
  if (ec != std::errc() || p != code.data() + code.size() || code.empty()) return;
  if (value == 0)
    onSucc();
  else if (value == 2)
    onCancel();
  else if (value == -1)
    onFailed(TuziFailedType::Sdk, "");
}

// ---- channel kit ----

const char* TuziResultTypeName(TuziResultType type) {
  switch (type) {
    case TuziResultType::Succ:
      return "Succ";
    case TuziResultType::Cancel:
      return "Cancel";
    default:
      return "Fail";
  }
}

engine::channelkit::Data TuziSDKHandle::PayData(const TuziItem& o) {
  engine::channelkit::Data d;
  // The kit's price fields take the order's price times 100, worked out in single precision.
  const auto price = static_cast<std::int64_t>(std::floor(static_cast<float>(o.price) * 100.0f));
  d["real_price"] = std::to_string(price);
  d["orgin_price"] = std::to_string(price);
  d["discount"] = "";
  d["item_count"] = "1";
  d["item_local_id"] = o.itemId;
  d["item_server_id"] = o.itemId;
  d["item_name"] = o.name;
  d["item_desc"] = o.description;
  // For a web order the page address takes the place of the order id as bill number.
  if (o.isWebMode) {
    d["bill_number"] = o.webUrl;
    d["payChannel"] = "iapppay_web";
    d["isGameOrder"] = "true";
  } else {
    d["bill_number"] = o.orderid;
    d["isGameOrder"] = ClientInfo::Instance()->isGameOrder() ? "True" : "False";
  }
  return d;
}

// Sends the handle's own order, so that has to be filled in before this call.
void TuziSDKHandle::doHandle() { ChannelKitSdk::Kit()->payItem(PayData(order)); }

// Only a failure passes a reason on. A pay_result that matches none of the three constants calls
// nothing, which leaves the order open.
void TuziSDKHandle::callback(const ChannelSdkEvent& event) {
  SDKHandle::callback(event);
  if (!func) return;
  const std::string result = event.Get("pay_result");
  if (result == TuziFail)
    func(TuziResultType::Fail, event.Get("pay_result_reason"));
  else if (result == TuziSucc)
    func(TuziResultType::Succ, "");
  else if (result == TuziCancel)
    func(TuziResultType::Cancel, "");
}

bool TuziChannelKit::onTuzi() {
  TuziBase::onTuzi();
  auto* bridge = sceneObject() ? sceneObject()->GetComponent<ChannelKitSdk>() : nullptr;
  if (!bridge || !tuziItem()) return false;
  auto handle = SDKHandle::Create<TuziSDKHandle>(bridge);
  // A copy, so the handle does not depend on the handler's order_, which onFinish frees.
  handle->order = *tuziItem();
  // The kit may answer after the handler is destroyed; the Ref then gives null and the result is
  // dropped.
  engine::Ref<TuziChannelKit> self(this);
  handle->func = [self](TuziResultType type, const std::string& reason) {
    if (TuziChannelKit* h = self.get()) h->onTuziResult(type, reason);
  };
  handle->doHandle();
  return true;
}

void TuziChannelKit::onTuziResult(TuziResultType type, const std::string& param) {
  BusyOverlay::Hide();
  if (!tuziItem()) return;  // already ended, by the server's confirmation for example
  ZvDebug::Info("rechargeId:" + std::to_string(tuziItem()->rechargeId) +
                " price:" + std::to_string(tuziItem()->price) + "  has pay " + TuziResultTypeName(type));
  if (type == TuziResultType::Fail)
    onFailed(TuziFailedType::ChannelKit, param);
  else if (type == TuziResultType::Succ)
    onSucc();
  else
    onCancel();
}

// ---- hosts without a payment platform ----

bool TuziPC::onTuzi() {
  // Has to come before StopChannelWait, since it starts the clock which that call stops.
  TuziBase::onTuzi();
  // The box is the end of this payment's road; only the server's confirmation could still
  // end the order, so no time-out box follows the message.
  StopChannelWait();
  if (ITuzimentManger* mgr = TuzimentManger::Instance()) mgr->InTuzing(false);
  NotifyBox::SetButton(NotifyBox::ButtonType::Confirm, kConfirmKey, nullptr);
  NotifyBox::ShowText(kNoSdkText);
  BusyOverlay::Hide();
  return false;
}

// The clock started by the base keeps running, so the order ends with the server's confirmation or
// the time-out.
bool TuziWeb::onTuzi() {
  TuziBase::onTuzi();
  return false;
}

}  // namespace ZvLib

