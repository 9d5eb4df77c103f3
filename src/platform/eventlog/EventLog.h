// The business event log: login, payment and account events packed as small key/value
// records and handed to every registered platform writer, and to the event tracker, which
// builds a tracking record and its signed address for each.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/android/Activity.h"
#include "framework/ManagerBase.h"
#include "net/LoginServices.h"

namespace ZvLib {

class TuziItem;
enum class TuziFailedType : std::int32_t {
  Unkown = 0,
  Check = 1,
  TimeOut = 2,
  Sdk = 3,
  ChannelKit = 4,
  IOSTransaction = 5
};
const char* TuziFailedTypeName(TuziFailedType type);

struct LoggerType {
  static constexpr const char* InitSDk = "InitSDk";
  static constexpr const char* Register = "Register";
  static constexpr const char* Login = "Login";
  static constexpr const char* Logout = "Logout";
  static constexpr const char* TuziStart = "PayStart";
  static constexpr const char* TuziSucced = "PaySucced";
  static constexpr const char* TuziFailed = "PayFailed";
  static constexpr const char* TuziCancel = "PayCancel";
  static constexpr const char* BindSucced = "BindSucced";
};

struct LoggerDefine {
  static constexpr const char* TUZI_ORDER_ID = "PAY_ORDER_ID";
  static constexpr const char* TUZI_IAPID = "PAY_IAPID";
  static constexpr const char* TUZI_AMOUNT = "PAY_AMOUNT";
  static constexpr const char* TUZI_CURRENCY_TYPE = "PAY_CURRENCY_TYPE";
  static constexpr const char* TUZI_TUZIMENT_TYPE = "PAY_PAYMENT_TYPE";
  static constexpr const char* UIN = "role_id";
  static constexpr const char* NICK = "NICK";
  static constexpr const char* ITEM_NAME = "ITEM_NAME";
  static constexpr const char* TUZI_CHANNEL = "PAY_CHANNEL";
  static constexpr const char* MOBILE = "MOBILE";
  static constexpr const char* CLIENT_IP = "CLIENT_IP";
  static constexpr const char* DEVICE_ID = "DEVICE_ID";
};

// Texts or integers under text keys, in insertion order; a key is added once.
class EventData {
 public:
  using Value = std::variant<std::string, std::int64_t>;
  void Add(const std::string& key, Value value);
  const std::vector<std::pair<std::string, Value>>& members() const { return members_; }
  // A JSON object: integers as numbers, texts as strings.
  std::string toJson() const;
  // A member as text (integers in decimal).
  static std::string Text(const Value& value);

 private:
  std::vector<std::pair<std::string, Value>> members_;
};

class IEventWriter {
 public:
  virtual ~IEventWriter() = default;
  // `data` may be null.
  virtual void writeEvent(const std::string& eventName, const std::string& key, const EventData* data) = 0;
};

enum class LOG_LEVEL : std::int32_t {
  Verbose = 0,
  NetWork = 1,
  Debug = 2,
  Warn = 3,
  Info = 4,
  OperInfo = 5,
  Error = 6
};

// Lives for the whole process; the network side reaches it through ILogManager, which the
// first Instance() registers.
class LogManager : public ILogManager {
 public:
  static LogManager* Instance();

  LOG_LEVEL level = LOG_LEVEL::Debug;

  // Writers are kept once per kind: a bridge initialised again (the start-up runs again after a
  // language change) adds a writer of a kind already present, and every event would otherwise
  // reach that platform log twice. The earlier writer stays.
  void addEventWriter(std::shared_ptr<IEventWriter> writer);
  void removeEventWriter(const IEventWriter* writer);
  std::size_t writerCount() const { return writers_.size(); }

  void InitSDK();
  void LoginSucc() override;
  void LoginFailed(const std::string& errMsg) override;
  void Logout();
  void BindSucc() override;
  void reqOrder(const TuziItem& order);
  void reqOrderFailed(const TuziItem& order, const std::string& errMsg);
  void tuziStart(const TuziItem& order);
  void tuziSucc(const TuziItem& order);
  void tuziFailed(const TuziItem& order, TuziFailedType type, const std::string& failReason);
  void tuziCancel(const TuziItem& order);
  void onDisconnect(const std::string&) override {}

  // The payment members of an order, in their fixed order.
  static EventData TuziData(const TuziItem& order);

  // Drops every writer (tests).
  void ResetForTests() { writers_.clear(); }

 private:
  void writeEvent(const std::string& name, const std::string& key, const EventData* data);
  std::vector<std::shared_ptr<IEventWriter>> writers_;
};

// Hands events with data to the Android log bridge: GetInstance() of the bridge class, then its
// WriteEvent(name, json). An event without data is skipped; the key is not passed.
class SdkLogWriter : public IEventWriter {
 public:
  static constexpr const char* kBridgeClass = engine::android::kLogBridgeClass;
  void writeEvent(const std::string& eventName, const std::string& key, const EventData* data) override;
};

// Hands every event to the channel kit's event logger, the data's members as texts.
class channelKitLogWriter : public IEventWriter {
 public:
  void writeEvent(const std::string& eventName, const std::string& key, const EventData* data) override;
};

enum class TrackEventType : std::int32_t {
  Type_0 = 0,
  Type_1,
  Type_2,
  Type_3,
  Type_4,
  Type_5,
  Type_6,
  Type_7,
  Type_8,
  Type_9
};

// One tracking record and the address it would go to (the tracker has no sending step).
struct TrackRecord {
  std::string json;
  std::string url;
};

class ITrackEventManager : public IManager {
 public:
  virtual void TrackEventActivity() = 0;
  virtual void TrackEvent(TrackEventType type, std::int32_t id) = 0;
  virtual void TrackEventSimple(std::int32_t id) = 0;
  virtual void TrackEventLogin(std::int32_t id) = 0;
  virtual void TrackEventLoginFailed(const std::string& text) = 0;
  virtual void TrackEventLogout() = 0;
  virtual void TrackEventPayStart(std::int32_t id, std::int32_t rechargeId, std::int32_t price,
                                  const std::string& errMsg) = 0;
  virtual void TrackEventPaySuccess(std::int32_t rechargeId, std::int32_t price) = 0;
  virtual void TrackEventPayFailed(std::int32_t rechargeId, std::int32_t price,
                                   const std::string& failedMsg) = 0;
  virtual void TrackEventPayCancel(std::int32_t rechargeId, std::int32_t price) = 0;
  virtual void TrackEventBindPhone(const std::string& phone) = 0;
};

class TrackEventManager : public ManagerBase<TrackEventManager, ITrackEventManager> {
 public:
  static constexpr const char* kName = "TrackEventManager";

  void Init() override;

  void TrackEventActivity() override;
  void TrackEvent(TrackEventType type, std::int32_t id) override;
  void TrackEventSimple(std::int32_t id) override;
  void TrackEventLogin(std::int32_t id) override;
  void TrackEventLoginFailed(const std::string& text) override;
  void TrackEventLogout();
  void TrackEventPayStart(std::int32_t id, std::int32_t rechargeId, std::int32_t price,
                          const std::string& errMsg) override;
  void TrackEventPaySuccess(std::int32_t rechargeId, std::int32_t price) override;
  void TrackEventPayFailed(std::int32_t rechargeId, std::int32_t price,
                           const std::string& failedMsg) override;
  void TrackEventPayCancel(std::int32_t rechargeId, std::int32_t price) override;
  void TrackEventBindPhone(const std::string& phone) override;

  // The last record built, for whoever uploads them.
  const TrackRecord& last() const { return last_; }

 private:
  // `dataJson`, when it parses, becomes the record's "data" member.
  void Build(std::int32_t type, std::int32_t id, std::vector<std::pair<const char*, std::string>> params,
             const std::string& dataJson = {});
  std::string base_;
  TrackRecord last_;
};

}  // namespace ZvLib
