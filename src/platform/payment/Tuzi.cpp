/*
 * Runs one purchase from the shop's request to its result. TuzimentManger::tuzi obtains a handler,
 * which resolves the purchase into a TuziItem, asks the recharge server for an order id over HTTP
 * and, once the answer is parsed, calls the virtual onTuzi to start the channel. The order ends by
 * the channel's result, the server's recharge message or the time-out in Update, whichever comes
 * first; onFinish then drops order_, so later signals find nothing to end. The manager's
 * bInTuzing_ flag refuses a second purchase meanwhile, and the handler clears it when the payment
 * ends or the order request fails.
 */
#include "platform/payment/Tuzi.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "config/ClientInfo.h"
#include "config/ConfigManager.h"
#include "data/MessageBox.h"
#include "data/ProductIdMgr.h"
#include "data/RoomServices.h"
#include "engine/core/Time.h"
#include "framework/Events.h"
#include "framework/JsonExtension.h"
#include "framework/ServiceSource.h"
#include "framework/ZvDebug.h"
#include "net/http/BrowersManager.h"
#include "net/http/HttpClientManager.h"
#include "net/http/HttpGetMode.h"
#include "net/http/URLManager.h"
#include "platform/bridge/SdkManager.h"
#include "platform/payment/VipRecharge.h"
#include "protocol/Messages.h"

namespace ZvLib {

RechargeItem::RechargeItem(std::uint32_t rechargeId, RechargeType t, std::int32_t from, std::string name,
                           std::int32_t p)
    : id(rechargeId), type(t), tuziFrom(from), productName(std::move(name)), price(p) {
  // Only this constructor resolves -1; a default-built item keeps source 0.
  if (tuziFrom == -1) tuziFrom = ClientInfo::Instance()->firstSdkTuziFrom();
}

std::int32_t TuziItem::ErrorKey(std::int32_t code) {
  static constexpr std::int32_t keys[] = {150616, 150615, 150608, 150607, 150606,
                                          150605, 150604, 150603, 150602};
  // The codes run without gaps from -108 to -100, so adding 108 gives the index: -108 reads
  // keys[0] = 150616, -105 reads keys[3] = 150607 and -100 reads keys[8] = 150602. A new code
  // needs the range and the table extended together.
  if (code >= FORBID_TOO_MANY_USER && code <= FORBID_30) return keys[code + 108];
  return kDefaultErrorKey;
}

// statusTime counts 100 ns ticks of the system clock, so one second adds 10,000,000. This is wall
// time; the channel time-out uses the engine's realtime clock instead.
void TuziItem::status(STATUS value) {
  status_ = value;
  statusTime = std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count() /
               100;
}

bool TuziItem::init(const RechargeItem& item) {
  rechargeId = static_cast<std::int32_t>(item.id);
  type = item.type;
  tuziFrom = item.tuziFrom;
  // A non-zero price means the purchase brings its own price and name. With price 0 the lookup
  // searches the lists VipRechargeManager has already loaded, and an id found in none of them
  // fails here, before any request is sent.
  if (item.price != 0) {
    price = item.price;
    name = item.productName;
    return true;
  }
  const ZvData::VipRechargeItem* found = VipRechargeManager::Instance()->getVipRechargeItem(rechargeId);
  if (!found) return false;
  price = found->price;
  name = found->name;
  return true;
}

// Reads price, rechargeId and tuziFrom as init left them, so init has to succeed first. The extend
// parameter joins two ids with a slash: cp id "ab" and channel 12 give "ab/12".
std::string TuziItem::getOrderidUrl(const std::string& address) const {
  IClientInfo* info = ClientInfo::Instance();
  HttpGetMode mode(address, "");
  mode.AddCommonParam();
  mode.AddParam("deviceid", info->deviceId(), true);
  mode.AddParam("amount", std::to_string(price), true);
  mode.AddParam("rechargeid", std::to_string(rechargeId), true);
  mode.AddParam("payfrom", std::to_string(tuziFrom), true);
  mode.AddParam("sdkChannelId", std::to_string(info->channelId()), true);
  mode.AddParam("payChannel", info->tuziChannelName(), true);
  mode.AddParam("extendtype", "0", true);
  mode.AddParam("extend", info->cpId() + "/" + std::to_string(info->channelId()), true);
  return mode.GetUrl(true);
}

bool TuziItem::parseOrderid(const std::string& text, std::int32_t& messageKey) {
  messageKey = kDefaultErrorKey;
  // Kept before any check, so the order holds the raw answer even when parsing fails.
  orderIdInfo = text;
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  // With exceptions off, bad text gives a discarded value. An empty object takes its place, so the
  // reads below still have an object to work on.
  if (json.is_discarded() || !json.is_object()) json = nlohmann::json::object();
  const std::string result = JsonExtension::GetString(&json, "Result");
  if (result != "0") {
    std::int32_t code = 0;
    auto [p, ec] = std::from_chars(result.data(), result.data() + result.size(), code);
    // The whole text has to be a number: "-105" gives key 150607, while "-105x" or an empty Result
    // falls back to 0, which lies outside the table and gives the default key.
    if (ec != std::errc() || p != result.data() + result.size()) code = 0;
    messageKey = ErrorKey(code);
    return false;
  }
  try {
    orderid = JsonExtension::GetString(&json, "orderid");
    if (orderid.empty()) return false;
    Appextend = JsonExtension::GetString(&json, "extend");
    productId = JsonExtension::GetString(&json, "Wareid");
    isWebMode = false;
    const nlohmann::json* extend = JsonExtension::GetJsonData(&json, "extend");
    if (extend && !extend->is_object()) throw std::runtime_error("extend is not an object");
    if (extend) {
      sign = JsonExtension::GetString(extend, "sign");
      webUrl = JsonExtension::GetString(extend, "url");
      // Web mode needs both data_id "2" and a non-empty url. The flag itself is set after the
      // address check, so an order whose address is refused is left with isWebMode false.
      const bool web = JsonExtension::GetString(extend, "data_id") == "2" && !webUrl.empty();
      // The page is handed to the activity: an address of any other kind (a local file, a
      // script) must not leave the client.
      if (web && !BrowersManager::IsWebUrl(webUrl))
        throw std::runtime_error("the payment page is not an http or https address");
      isWebMode = web;
    }
    return true;
  } catch (const std::exception& e) {
    ZvDebug::Error("parseOrderid Error:" + text + " " + e.what());
    messageKey = kDefaultErrorKey;
    return false;
  }
}

namespace {
ITuzimentManger* PayManager() { return TuzimentManger::Instance(); }
}  // namespace

// True means the order request was made, not that anything was paid. The overlay shown here is
// hidden again in onGetOrderId.
bool TuziBase::tuzi(const RechargeItem& item) {
  recharge_ = item;
  bool ok = creatOrder();
  if (ok) BusyOverlay::Show(0, false, nullptr);
  return ok;
}

bool TuziBase::creatOrder() {
  order_ = std::make_unique<TuziItem>();
  if (!order_->init(recharge_)) {
    order_.reset();
    return false;
  }
  return getOrderId();
}

bool TuziBase::getOrderId() {
  if (!order_) return false;
  IURLManager* urls = URLManager::Instance();
  const std::string url = order_->getOrderidUrl(urls ? urls->GetTuziOrderidUrl() : std::string());
  // The request can outlive the handler, which destroys itself in Release. The lambda therefore
  // holds a Ref and drops the answer when get() gives null.
  engine::Ref<TuziBase> self(this);
  HttpClientManager::Instance()->reqHttpGet(url, kOrderTimeOut,
                                            [self](HttpResult result, const std::string& text) {
                                              if (TuziBase* handler = self.get())
                                                handler->onGetOrderId(result, text);
                                            });
  LogManager::Instance()->reqOrder(*order_);
  return true;
}

// The result of onTuzi is not used: a channel that could not start leaves the order open until the
// server's confirmation or the time-out. A failed transfer also switches the recharge address
// index, while a refusal by a server that did answer does not.
void TuziBase::onGetOrderId(HttpResult result, const std::string& text) {
  ZvDebug::Info("onGetOrderId:" + text);
  BusyOverlay::Hide();
  if (!order_) return;
  std::int32_t messageKey = TuziItem::kDefaultErrorKey;
  if (result == HttpResult::Succ) {
    if (order_->parseOrderid(text, messageKey)) {
      onTuzi();
      return;
    }
  } else if (IURLManager* urls = URLManager::Instance()) {
    urls->SwitchRechargeIndex();
  }
  // Frees the manager so that the user can try again. No channel clock has been started at this
  // point, so no time-out box follows the message.
  if (ITuzimentManger* mgr = PayManager()) mgr->InTuzing(false);
  const std::string message = NotifyBox::Text(messageKey);
  LogManager::Instance()->reqOrderFailed(*order_, message);
  NotifyBox::ShowMessage(message, nullptr);
}

// The channel handlers call this first: it logs the start and sets the clock that Update reads.
bool TuziBase::onTuzi() {
  if (order_) LogManager::Instance()->tuziStart(*order_);
  channelSince_ = engine::Time::realtimeAsDouble();
  return true;
}

void TuziBase::Update() {
  // A negative channelSince_ means no channel is being waited for. With a start at 1000 seconds,
  // the first Update at 1300 or later ends the order.
  if (channelSince_ < 0 || !order_) return;
  if (engine::Time::realtimeAsDouble() - channelSince_ >= kChannelTimeoutSeconds) onTimeout();
}

void TuziBase::onRecvRechargeEx(std::uint32_t rechargeId, std::uint32_t rechargeRmb) {
  ZvDebug::Info("TuziBase RechargeResponeEx rechargeID:" + std::to_string(rechargeId) + " rechargeRMB" +
                std::to_string(rechargeRmb));
  if (!order_) return;
  // A confirmation for another item leaves this order open.
  if (static_cast<std::int32_t>(rechargeId) != order_->rechargeId) {
    ZvDebug::Error("recharge_id not equre");
    return;
  }
  BusyOverlay::Hide();
  onSucc();
}

void TuziBase::onSucc() {
  if (!order_) return;
  LogManager::Instance()->tuziSucc(*order_);
  onFinish(TuziItem::STATUS::Succ);
}

void TuziBase::onFailed(TuziFailedType type, const std::string& failReason) {
  if (!order_) return;
  LogManager::Instance()->tuziFailed(*order_, type, failReason);
  onFinish(TuziItem::STATUS::Error);
}

void TuziBase::onCancel() {
  if (!order_) return;
  LogManager::Instance()->tuziCancel(*order_);
  onFinish(TuziItem::STATUS::Canecel);
}

void TuziBase::onTimeout() {
  if (!order_) return;
  LogManager::Instance()->tuziFailed(*order_, TuziFailedType::TimeOut, "");
  BusyOverlay::Hide();
  NotifyBox::ShowMessage(kTimeoutTextKey, nullptr);
  onFinish(TuziItem::STATUS::TimeOut);
}

// Needs an open order, which each caller checks. Callers log first because the order is gone
// afterwards, and since Release destroys the handler, this has to be their last step.
void TuziBase::onFinish(TuziItem::STATUS status) {
  order_->status(status);
  order_.reset();
  channelSince_ = -1;
  Release();
}

// ReplaceTuzi also calls this directly, to end an old handler without logging a result.
void TuziBase::Release() {
  if (ITuzimentManger* mgr = PayManager()) mgr->InTuzing(false);
  channelSince_ = -1;
  engine::Destroy(this);
}

// ---- manager ----

namespace {
TuzimentManger::HandlerSource& Source() {
  // Built on first use, so a source can be set before the manager exists.
  static TuzimentManger::HandlerSource source;
  return source;
}
}  // namespace

void TuzimentManger::SetHandlerSource(HandlerSource source) { Source() = std::move(source); }

void TuzimentManger::Init() {
  EventSystem::Register(Event_Commen::recvRechargeEx,
                        OnEventFunc::Of<&TuzimentManger::onRecvRechargeEx>(this));
  ComponentManagerBase::Init();
  ProductIdMgr::read();
}

bool TuzimentManger::tuzi(const RechargeItem& item, TuziOnSuccCallback callback) {
  if (bInTuzing_) {
    ZvDebug::Info("正在请求订单，请稍后...");
    return false;
  }
  // Holds the callback of the latest purchase alone. With PaymentLimit off a second purchase can
  // start while one is open, and the first one's callback is dropped here.
  callbacks_.clear();
  callbacks_[item.id] = std::move(callback);
  if (!goTuzi(item)) return false;
  // Set after goTuzi, because releasing an old handler while the new one is obtained would clear
  // the flag again.
  bInTuzing_ = ConfigManager::Instance()->getBool("PaymentLimit", true);
  return true;
}

bool TuzimentManger::goTuzi(const RechargeItem& item) {
  TuziBase* handler = nullptr;
  if (Source()) {
    handler = Source()();
  } else {
    SdkManager* sdkMgr = SdkManager::Live();
    ISdk* sdk = sdkMgr ? sdkMgr->Sdk() : nullptr;
    if (!sdk) return false;
    handler = dynamic_cast<TuziBase*>(sdk->getTuzi(0));
  }
  if (!handler) return false;
  handler_.Reset(handler);
  curRecharge_ = item;
  // Tells a real purchase from the default curRecharge_, whose id 0 would otherwise match a
  // message carrying id 0.
  hasRecharge_ = true;
  return handler->tuzi(item);
}

bool TuzimentManger::GoCharge() {
  // Stays false when Call does not run the function, so the caller learns that no shop was opened.
  bool opened = false;
  ServiceSource<IMallOpener>::Call([&](IMallOpener& opener) { opened = opener.OpenMall(); });
  return opened;
}

void TuzimentManger::onRecvRechargeEx(std::int32_t, const std::any& param) {
  const auto* msg = EventParam<FishStructs::RechargeResponeEx>(param);
  if (!msg) return;
  const std::uint32_t id = msg->recharge_id;
  ZvDebug::Info("RechargeResponeEx rechargeID:" + std::to_string(id) + " rechargeRMB" +
                std::to_string(msg->recharge_rmb));
  // The confirmation names only the recharge id: when a purchase replaced an open one of the
  // same item, nothing tells which of the two the server credited. It ends the current payment,
  // since the coins have arrived either way; keeping it for the replaced one would leave a paid
  // purchase to end as a failure at its time-out.
  if (hasRecharge_ && curRecharge_.id == id) {
    auto found = callbacks_.find(id);
    if (found != callbacks_.end() && found->second) {
      // Moved out and erased before the call, so it runs at most once and may itself start a
      // purchase, which clears the map. The test above skips the empty function that the
      // one-argument tuzi stores.
      TuziOnSuccCallback callback = std::move(found->second);
      callbacks_.erase(found);
      callback(curRecharge_);
    }
  }
  if (TuziBase* handler = handler_.get()) handler->onRecvRechargeEx(id, msg->recharge_rmb);
}

}  // namespace ZvLib

namespace ZvLib {

namespace {
class PaymentShopEntry : public IShopEntry {
 public:
  bool GoCharge() override {
    ITuzimentManger* mgr = TuzimentManger::Instance();
    return mgr && mgr->GoCharge();
  }
};

// Opens nothing at once: it sets a flag that VipRechargeManager::OnEnterHall uses up.
class ShopAtHallEntry : public IHallShopOffer {
 public:
  void OpenShopAtHallEntry() override {
    if (IVipRechargeManager* catalogue = VipRechargeManager::Instance()) catalogue->IsBackHallOpenNormalShop(true);
  }
};
}  // namespace

void RegisterPaymentServices() {
  // Registered by address, so the entries are statics that outlive this call.
  static PaymentShopEntry entry;
  ServiceSource<IShopEntry>::Register(&entry);
  static ShopAtHallEntry offer;
  ServiceSource<IHallShopOffer>::Register(&offer);
  LogManager::Instance();  // registers the event log with the network side
}

}  // namespace ZvLib
