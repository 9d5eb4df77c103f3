// The channel-SDK aggregation package as the client sees it: synchronous calls on its single
// instance, and events raised later on the main thread to the listeners of the event's kind.
// Events are delivered to the listeners present when the event starts, in the order they were
// added, so a listener that removes its kind's listeners does not stop the later ones.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::channelkit {

enum class ChannelSdkEventType : std::int32_t {
  EVENT_ERROR = 0,
  EVENT_LOGIN_SUCCESS = 1,
  EVENT_TUZI_RESULT = 2,
  EVENT_LOGOUT = 3,
  EVENT_INIT_FINISH = 4,
};

// A key/value data object of texts.
using Data = std::map<std::string, std::string, std::less<>>;

struct ChannelSdkEvent {
  ChannelSdkEventType type = ChannelSdkEventType::EVENT_ERROR;
  Data data;
  // The member's text, "" when missing.
  std::string Get(std::string_view key) const;
};

using Listener = std::function<void(const ChannelSdkEvent&)>;

// The package's platform data: lookups never fail.
class PlatformData {
 public:
  PlatformData() = default;
  explicit PlatformData(Data data) : data_(std::move(data)) {}
  // The member's text, "" when missing.
  std::string getString(std::string_view key) const;
  // The member as a decimal integer, 0 when missing or not one.
  std::int32_t getInt(std::string_view key) const;
  // "true"/"false" (any letter case) or "1"/"0"; `defaultValue` when missing or neither.
  bool getBool(std::string_view key, bool defaultValue) const;
  bool has(std::string_view key) const { return data_.find(key) != data_.end(); }
  const Data& data() const { return data_; }

 private:
  Data data_;
};

class IChannelKit {
 public:
  virtual ~IChannelKit() = default;

  virtual void init() = 0;
  virtual void login(const Data& data) = 0;
  virtual void logout() = 0;
  virtual bool hasChannelLogin(const Data& data) = 0;
  virtual void updateRoleData(const Data& data) = 0;
  virtual bool hasChannelExitGame() = 0;
  virtual void exitGame() = 0;
  virtual PlatformData platformData() = 0;
  virtual void payItem(const Data& data) = 0;
  // `data` may be null.
  virtual void eventLoggerSend(const std::string& name, const std::string& key, const Data* data) = 0;

  // The listener joins behind its kind's earlier ones.
  void addListener(ChannelSdkEventType type, Listener listener);
  // Drops every listener of that kind.
  void removeListeners(ChannelSdkEventType type);
  std::size_t listenerCount(ChannelSdkEventType type) const;
  // Raises an event now: every listener of its kind present at this moment, in order.
  void Dispatch(const ChannelSdkEvent& event);

 private:
  struct Entry {
    ChannelSdkEventType type;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> listeners_;
};

class ChannelKit {
 public:
  // The package's single instance (a DesktopChannelKit until another is set).
  static std::shared_ptr<IChannelKit> Instance();
  // Replaces it (tests install fakes); null restores the desktop one.
  static void SetInstance(std::shared_ptr<IChannelKit> kit);
};

// The desktop stand-in. Its platform data come from "channelkit.json" in the persistent
// folder (an object of texts; written with development values on first use): "user_id" is
// the platform account its logins answer with. init answers EVENT_INIT_FINISH, login
// EVENT_LOGIN_SUCCESS, logout EVENT_LOGOUT and payItem EVENT_TUZI_RESULT (with "payResult"),
// each on the next frame; it has neither its own login nor its own exit dialog.
class DesktopChannelKit : public IChannelKit {
 public:
  explicit DesktopChannelKit(std::string dataFile = {});

  void init() override;
  void login(const Data& data) override;
  void logout() override;
  bool hasChannelLogin(const Data&) override { return false; }
  void updateRoleData(const Data& data) override;
  bool hasChannelExitGame() override { return false; }
  void exitGame() override;
  PlatformData platformData() override;
  void payItem(const Data& data) override;
  void eventLoggerSend(const std::string& name, const std::string& key, const Data* data) override;

 private:
  const Data& Load();
  void RaiseNextFrame(ChannelSdkEventType type, Data data);

  std::string dataFile_;
  bool loaded_ = false;
  Data data_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::channelkit
