/*
 * Loads the client configuration from a JSON resource into the ConfigManager singleton. The
 * manager clears its store and lets a short-lived reader fetch and parse the text; the reader
 * keeps no state and writes back through the manager's interface. Afterwards the payment channel
 * name is copied into the client information, and the SDK manager, if there is one, is told of a
 * successful read.
 */
#include "config/ConfigManager.h"

#include <nlohmann/json.hpp>

#include "config/ClientInfo.h"
#include "config/PlatformServices.h"
#include "framework/JsonExtension.h"
#include "framework/ZvDebug.h"
#include "resources/ResourceManager.h"

namespace ZvLib {

void ConfigManager::Release() {
  ManagerBase::Release();
  configData_.Clear();
}

bool ConfigManager::ReadJsonConfig() {
  // Returns before the clearing below, so values the platform has already supplied are kept.
  if (ClientInfo::Instance()->isChannelKit()) return true;
  configData_.Clear();
  // Qualified because inside this method the plain name means the member function, not the reader
  // class.
  ZvLib::ReadJsonConfig reader;
  if (!reader.readConfig(CONST_CONFIG_PATH)) return false;
  if (ISdkManager* sdk = PlatformServices::SdkManager()) sdk->ReadConfigSucc();
  return true;
}

bool ReadJsonConfig::readConfig(std::string_view configFile) {
  if (configFile.empty()) return false;
  std::optional<std::string> text = ZvLib::LoadTextResource(std::string(configFile));
  if (!text) return false;
  bool ok = loadFile(&*text);
  // Runs whether or not loadFile succeeded, using whatever has been stored by then.
  ReadCientInfo();
  return ok;
}

bool ReadJsonConfig::loadFile(const std::string* fileText) {
  if (!fileText) return false;
  // Document order, so that of two spellings of one key (the store ignores letter case) the
  // later member wins.
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(*fileText, nullptr, false);
  // Parsing is asked not to throw; broken text comes back as a discarded document and is caught
  // here.
  if (doc.is_discarded() || !doc.is_object()) {
    ZvDebug::Error("client configuration: the text is not a JSON object");
    return false;
  }
  IConfigManager* mgr = ConfigManager::Instance();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const nlohmann::ordered_json& v = it.value();
    if (!v.is_array() && !v.is_object()) {
      // The members before it stay stored.
      ZvDebug::ErrorF("client configuration: member {0} is not a list; reading stopped", it.key());
      return false;
    }
    // Empty lists and lists of several elements are passed over without a message. For
    // {"Port":["80"],"Tags":[]} only "port" is stored, with the text 80, which getInt parses when
    // it is asked.
    if (v.size() != 1) continue;
    mgr->setValue(it.key(), ConfigData::Value(JsonExtension::TextForm(*v.begin())));
  }
  return true;
}

void ReadJsonConfig::ReadCientInfo() {
  std::string name = ConfigManager::Instance()->getString("PayChannelName", "");
  IClientInfoWriter* writer = ClientInfo::Instance();
  // The client manager's writer is preferred; the ClientInfo singleton serves when there is no
  // manager or it has no writer.
  if (IClientManager* cm = PlatformServices::ClientManager()) {
    if (IClientInfoWriter* w = cm->clientWriter()) writer = w;
  }
  writer->tuziChannelName(name);
}

}  // namespace ZvLib
