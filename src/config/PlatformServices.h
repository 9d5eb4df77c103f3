// What the configuration and data layer needs from the platform bridge, the activity and the
// protocol layer above it. Those layers register their implementations at start-up, in the
// service registry (ZvLib::ServiceSource; the setters below are its named shortcuts); until
// they do (and in tests that register nothing) each call below does nothing or answers empty.
// The registry holds non-owning pointers: the registrant keeps its object alive while it is
// registered and unregisters (passes null) before destroying it. The debug switch is a
// default behaviour that the platform may replace, not a service.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ZvLib {

class IClientInfo;
class IClientInfoWriter;

// The platform bridge owner: told when the client configuration has been read.
class ISdkManager {
 public:
  virtual ~ISdkManager() = default;
  virtual void ReadConfigSucc() = 0;
};

// The client manager: the client information's read and write views.
class IClientManager {
 public:
  virtual ~IClientManager() = default;
  virtual IClientInfo* client() = 0;
  virtual IClientInfoWriter* clientWriter() = 0;
  virtual void WriteConfig() = 0;
};

// The calls into the Android activity that this layer makes.
class IActivityBridge {
 public:
  virtual ~IActivityBridge() = default;
  // The device language as a code ("zh", "in", "en", ...).
  virtual std::string getLanguage() = 0;
};

// Requests this layer sends to the game server.
class IDataRequests {
 public:
  virtual ~IDataRequests() = default;
  // The language-string request for one key.
  virtual void ReqLanguageString(std::uint32_t languageId) = 0;
  // The feature-switch request to the update server.
  virtual void ReqUpdateSwitchFlag() = 0;
};

class PlatformServices {
 public:
  static void SetSdkManager(ISdkManager* mgr);
  static ISdkManager* SdkManager();

  static void SetClientManager(IClientManager* mgr);
  static IClientManager* ClientManager();

  static void SetActivity(IActivityBridge* activity);
  static IActivityBridge* Activity();

  static void SetRequests(IDataRequests* requests);
  static IDataRequests* Requests();

  // The event log's debug switch (shows or hides the developer console). Defaults to the
  // host console's switch.
  static void SetDebugSwitch(std::function<void(bool)> fn);
  static void InitDebug(bool flag);
};

}  // namespace ZvLib
