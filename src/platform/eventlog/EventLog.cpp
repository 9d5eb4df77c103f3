/*
 * Turns login, account and payment events into two separate outputs. A LogManager method packs an
 * EventData and has writeEvent pass it to the registered writers, then calls the tracker if there
 * is one; a few events go to the tracker alone. The tracker's methods all end in Build, which
 * makes the JSON record and its address and overwrites last_, so a record must be read before the
 * next event replaces it. User and client details are read at the moment of the call, so they must
 * be set before the event is raised.
 */
#include "platform/eventlog/EventLog.h"

#include <typeinfo>

#include <nlohmann/json.hpp>

#include "config/ClientInfo.h"
#include "data/DataUser.h"
#include "engine/android/Activity.h"
#include "engine/channelkit/ChannelKit.h"
#include "framework/Utility/Utility.h"
#include "framework/ZvDebug.h"
#include "net/http/HttpGetMode.h"
#include "net/http/URLManager.h"
#include "platform/bridge/ChannelKitSdk.h"
#include "platform/client/ClientAndroid.h"
#include "platform/payment/Tuzi.h"

namespace ZvLib {

// The text goes into the tracking record of a failed payment. The default branch covers Unkown and
// values outside the enum, so the result is never null.
const char* TuziFailedTypeName(TuziFailedType type) {
  switch (type) {
    case TuziFailedType::Check:
      return "Check";
    case TuziFailedType::TimeOut:
      return "TimeOut";
    case TuziFailedType::Sdk:
      return "Sdk";
    case TuziFailedType::ChannelKit:
      return "ChannelKit";
    case TuziFailedType::IOSTransaction:
      return "IOSTransaction";
    default:
      return "Unkown";
  }
}

// ---- EventData ----

void EventData::Add(const std::string& key, Value value) {
  // The first value wins: adding "NICK" twice keeps the earlier text and drops the later one
  // without a report.
  for (const auto& m : members_)
    if (m.first == key) return;
  members_.emplace_back(key, std::move(value));
}

std::string EventData::Text(const Value& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  return std::to_string(std::get<std::int64_t>(value));
}

std::string EventData::toJson() const {
  // Starts as an explicit object so that data with no members gives "{}" and not "null".
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : members_) {
    if (const auto* s = std::get_if<std::string>(&value))
      json[key] = *s;
    else
      json[key] = std::get<std::int64_t>(value);
  }
  // dump() throws on text that is not valid UTF-8. When SdkLogWriter calls this during an event,
  // the catch in LogManager::writeEvent logs it and the other writers still run.
  return json.dump();
}

// ---- LogManager ----

namespace {
// May give null, so each caller tests the result and skips tracking without a tracker.
ITrackEventManager* Tracker() { return TrackEventManager::Instance(); }
ZvData::DataUser* User() { return ZvData::DataUser::Instance(); }
}  // namespace

LogManager* LogManager::Instance() {
  // The initialiser runs once, on the first call, and registers the log before any caller gets the
  // pointer. Until that call, the network side has no log from here.
  static LogManager* instance = [] {
    static LogManager log;
    LoginServices::SetLogManager(&log);
    return &log;
  }();
  return instance;
}

void LogManager::addEventWriter(std::shared_ptr<IEventWriter> writer) {
  if (!writer) return;
  const IEventWriter& added = *writer;
  // typeid on a dereferenced polymorphic object gives its real class, so a second SdkLogWriter is
  // dropped while a channelKitLogWriter is still added.
  for (const auto& w : writers_)
    if (typeid(*w) == typeid(added)) return;
  writers_.push_back(std::move(writer));
}

void LogManager::removeEventWriter(const IEventWriter* writer) {
  // Matches by address, not by kind: the pointer of a writer that addEventWriter dropped as a
  // duplicate removes nothing.
  std::erase_if(writers_, [writer](const auto& w) { return w.get() == writer; });
}

void LogManager::writeEvent(const std::string& name, const std::string& key, const EventData* data) {
  // Walks a copy of the list, so a writer that adds or removes writers during the event does not
  // break the loop, and the copied pointers keep a removed writer alive until the loop ends.
  for (const auto& w : std::vector<std::shared_ptr<IEventWriter>>(writers_)) {
    // A platform log that fails must not break the login or payment that raised the event.
    try {
      w->writeEvent(name, key, data);
    } catch (const std::exception& e) {
      ZvDebug::Error(std::string("event writer failed on ") + name + ": " + e.what());
    }
  }
}

EventData LogManager::TuziData(const TuziItem& order) {
  EventData d;
  d.Add(LoggerDefine::TUZI_ORDER_ID, order.orderid);
  d.Add(LoggerDefine::TUZI_IAPID, order.itemId);
  // tuziFrom is written twice, here and under TUZI_CHANNEL below, so both members carry the same
  // number.
  d.Add(LoggerDefine::TUZI_TUZIMENT_TYPE, std::int64_t{order.tuziFrom});
  d.Add(LoggerDefine::TUZI_AMOUNT, std::int64_t{order.price});
  d.Add(LoggerDefine::TUZI_CHANNEL, std::int64_t{order.tuziFrom});
  d.Add(LoggerDefine::TUZI_CURRENCY_TYPE, order.currencyType);
  d.Add(LoggerDefine::UIN, std::int64_t{User()->uin()});
  d.Add(LoggerDefine::NICK, User()->nick());
  d.Add(LoggerDefine::ITEM_NAME, order.name);
  return d;
}

void LogManager::InitSDK() {
  // Has no data, so SdkLogWriter skips it and channelKitLogWriter passes a null on to the kit.
  writeEvent(LoggerType::InitSDk, "", nullptr);
  if (auto* t = Tracker()) t->TrackEventActivity();
}

void LogManager::LoginSucc() {
  EventData d;
  d.Add(LoggerDefine::UIN, std::int64_t{User()->uin()});
  d.Add(LoggerDefine::NICK, User()->nick());
  d.Add(LoggerDefine::CLIENT_IP, ClientInfo::Instance()->strIp());
  d.Add(LoggerDefine::DEVICE_ID, ClientInfo::Instance()->deviceId());
  // A new user raises two events from the same data, Register and then Login. The tracker's last
  // record is therefore the login one, 9030001.
  if (User()->isNewUser()) {
    writeEvent(LoggerType::Register, LoggerType::Register, &d);
    if (auto* t = Tracker()) t->TrackEventLogin(9030002);
  }
  writeEvent(LoggerType::Login, LoggerType::Login, &d);
  if (auto* t = Tracker()) t->TrackEventLogin(9030001);
}

void LogManager::LoginFailed(const std::string& errMsg) {
  // Tracker only: the registered writers are not told of a failed login.
  if (auto* t = Tracker()) t->TrackEventLoginFailed(errMsg);
}

void LogManager::Logout() {
  EventData d;
  d.Add(LoggerDefine::UIN, std::int64_t{User()->uin()});
  writeEvent(LoggerType::Logout, LoggerType::Logout, &d);
  if (auto* t = Tracker()) t->TrackEventLogout();
}

void LogManager::BindSucc() {
  EventData d;
  d.Add(LoggerDefine::MOBILE, User()->mobile());
  writeEvent(LoggerType::BindSucced, LoggerType::BindSucced, &d);
  if (auto* t = Tracker()) t->TrackEventBindPhone(User()->mobile());
}

void LogManager::reqOrder(const TuziItem& order) {
  // Tracker only, like LoginFailed; the writers first hear of an order through tuziStart or a
  // failure.
  if (auto* t = Tracker()) t->TrackEventPayStart(9050002, order.rechargeId, order.price, "");
}

void LogManager::reqOrderFailed(const TuziItem& order, const std::string& errMsg) {
  EventData d = TuziData(order);
  // Writers see the same "PayFailed" event as from tuziFailed, without the reason. Only the
  // tracking record tells the two apart: 9050003 here, 9070001 there.
  writeEvent(LoggerType::TuziFailed, LoggerType::TuziFailed, &d);
  if (auto* t = Tracker()) t->TrackEventPayStart(9050003, order.rechargeId, order.price, errMsg);
}

void LogManager::tuziStart(const TuziItem& order) {
  EventData d = TuziData(order);
  writeEvent(LoggerType::TuziStart, LoggerType::TuziStart, &d);
  if (auto* t = Tracker()) t->TrackEventPayStart(9050001, order.rechargeId, order.price, "");
}

void LogManager::tuziSucc(const TuziItem& order) {
  EventData d = TuziData(order);
  writeEvent(LoggerType::TuziSucced, LoggerType::TuziSucced, &d);
  if (auto* t = Tracker()) t->TrackEventPaySuccess(order.rechargeId, order.price);
}

void LogManager::tuziFailed(const TuziItem& order, TuziFailedType type, const std::string& failReason) {
  EventData d = TuziData(order);
  writeEvent(LoggerType::TuziFailed, LoggerType::TuziFailed, &d);
  // Sdk with the reason "no network" becomes "Sdk:no network"; with an empty reason it stays
  // "Sdk", without the colon.
  std::string text = TuziFailedTypeName(type);
  if (!failReason.empty()) text += ":" + failReason;
  if (auto* t = Tracker()) t->TrackEventPayFailed(order.rechargeId, order.price, text);
}

void LogManager::tuziCancel(const TuziItem& order) {
  EventData d = TuziData(order);
  writeEvent(LoggerType::TuziCancel, LoggerType::TuziCancel, &d);
  if (auto* t = Tracker()) t->TrackEventPayCancel(order.rechargeId, order.price);
}

// ---- writers ----

void SdkLogWriter::writeEvent(const std::string& eventName, const std::string&, const EventData* data) {
  if (!data) return;
  // With no current activity the event is dropped silently.
  if (auto activity = engine::android::Activity::Current())
    activity->CallInstance(kBridgeClass, "WriteEvent", {eventName, data->toJson()});
}

void channelKitLogWriter::writeEvent(const std::string& eventName, const std::string& key,
                                     const EventData* data) {
  auto kit = ChannelKitSdk::Kit();
  // The kit is looked up for each event, so events raised before it exists are lost, and later
  // ones get through without registering the writer again.
  if (!kit) return;
  if (!data) {
    kit->eventLoggerSend(eventName, key, nullptr);
    return;
  }
  engine::channelkit::Data out;
  // The kit's data takes texts, so integers become decimal text here, while SdkLogWriter sends
  // them as JSON numbers.
  for (const auto& [k, v] : data->members()) out[k] = EventData::Text(v);
  kit->eventLoggerSend(eventName, key, &out);
}

// ---- tracker ----

void TrackEventManager::Init() {
  ManagerBase::Init();
  // The address is read once. Without a URL manager at this point base_ keeps its earlier value,
  // which is empty on a first Init.
  if (IURLManager* urls = URLManager::Instance()) base_ = urls->GetTrackEventUrl();
}

// Each tracking method ends here. The record holds event_type and event_id, then the params in the
// order given, then the optional data.
void TrackEventManager::Build(std::int32_t type, std::int32_t id,
                              std::vector<std::pair<const char*, std::string>> params,
                              const std::string& dataJson) {
  nlohmann::ordered_json record;
  record["event_type"] = type;
  record["event_id"] = id;
  // Values are stored as texts even when they began as numbers: a price of 600 gives
  // "param2":"600".
  for (auto& [k, v] : params) record[k] = v;
  if (!dataJson.empty()) {
    nlohmann::ordered_json data = nlohmann::ordered_json::parse(dataJson, nullptr, false);
    // A text that does not parse leaves out only this member; the record is still built. An empty
    // device description has the same effect.
    if (!data.is_discarded()) record["data"] = std::move(data);
  }
  last_.json = record.dump();
  IClientInfo* info = ClientInfo::Instance();
  HttpGetMode mode(base_, "");
  mode.AddParam("uin", std::to_string(ZvData::DataUser::Instance()->uin()), true);
  mode.AddParam("source", std::to_string(info->source()), true);
  mode.AddParam("channel", info->channel(), true);
  mode.AddParam("version", std::to_string(info->verCode()), true);
  mode.AddParam("deviceid", info->deviceId(), true);
  mode.AddParam("timestamp", std::to_string(Utility::DateTimeTool::TimeSpan()), true);
#if defined(__ANDROID__)
  mode.AddParam("plat", "1", true);
#else
  mode.AddParam("plat", "2", true);
#endif
  // last_.url keeps the full address, while the log line below gets only the masked form.
  last_.url = mode.GetUrl(true);
  ZvDebug::Debug("url=" + HttpGetMode::MaskUrlForLog(last_.url));
}

// Every host runs the Android road (the activity stand-in on the desktop), so the device
// description goes with the record everywhere.
void TrackEventManager::TrackEventActivity() {
  Build(0, 9000000, {}, ClientAndroid::Instance()->GetClientDeviceInfo());
}
void TrackEventManager::TrackEvent(TrackEventType type, std::int32_t id) {
  // The enumerator's number is the event_type, so the order of TrackEventType must not change.
  Build(static_cast<std::int32_t>(type), id, {});
}
void TrackEventManager::TrackEventSimple(std::int32_t id) { Build(1, id, {}); }
void TrackEventManager::TrackEventLogin(std::int32_t id) { Build(3, id, {}); }
void TrackEventManager::TrackEventLoginFailed(const std::string& text) {
  Build(3, 9030003, {{"param1", text}});
}
void TrackEventManager::TrackEventLogout() { Build(4, 9040001, {}); }
void TrackEventManager::TrackEventPayStart(std::int32_t id, std::int32_t rechargeId, std::int32_t price,
                                           const std::string& errMsg) {
  // Shared by three callers: tuziStart with 9050001, reqOrder with 9050002 and reqOrderFailed with
  // 9050003. param3 is present even when errMsg is empty.
  Build(5, id,
        {{"param1", std::to_string(rechargeId)}, {"param2", std::to_string(price)}, {"param3", errMsg}});
}
void TrackEventManager::TrackEventPaySuccess(std::int32_t rechargeId, std::int32_t price) {
  Build(6, 9060001, {{"param1", std::to_string(rechargeId)}, {"param2", std::to_string(price)}});
}
void TrackEventManager::TrackEventPayFailed(std::int32_t rechargeId, std::int32_t price,
                                            const std::string& failedMsg) {
  // param3 holds the text put together in tuziFailed, kind first, so the kind is known even when
  // no reason was given.
  Build(7, 9070001,
        {{"param1", std::to_string(rechargeId)}, {"param2", std::to_string(price)}, {"param3", failedMsg}});
}
void TrackEventManager::TrackEventPayCancel(std::int32_t rechargeId, std::int32_t price) {
  Build(8, 9080001, {{"param1", std::to_string(rechargeId)}, {"param2", std::to_string(price)}});
}
void TrackEventManager::TrackEventBindPhone(const std::string& phone) {
  Build(9, 9090001, {{"param1", phone}});
}

}  // namespace ZvLib
