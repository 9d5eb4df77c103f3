/*
 * Loads the enciphered client configuration and lets start-up continue. Load waits for the file
 * frame by frame, deciphers it, has ReadData store its entries, and then copies some of them into
 * the client information. Whatever goes wrong on the way is logged, and the bridge manager is
 * still told that the configuration step has ended.
 */
#include "platform/client/AndroidConfigLoader.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "config/ClientInfo.h"
#include "config/ConfigManager.h"
#include "config/PlatformServices.h"
#include "engine/io/WebRequest.h"
#include "framework/JsonExtension.h"
#include "framework/ZvDebug.h"
#include "platform/bridge/SdkManager.h"
#include "platform/client/AESHelper.h"
#include "platform/client/ClientConfigFile.h"

void AndroidConfigLoader::onStart() { StartRoutine(Load()); }

engine::Routine AndroidConfigLoader::Load() {
  std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(ClientConfigFile::AssetUrl());
  while (!request->isDone()) co_await engine::NextFrame{};
  // A failed request counts as empty text, which skips both reading steps and leaves the client
  // information untouched.
  std::string text = request->error().empty() ? request->text() : std::string();
  if (!request->error().empty())
    ZvLib::ZvDebug::Warn(
        "AndroidConfigLoader: the client configuration could not be read: " + request->error(), this);
  if (!text.empty()) {
    std::string plain = AESDefKeyVector::AESDecrypt(text);
    if (plain.empty())
      ZvLib::ZvDebug::Warn("AndroidConfigLoader: the client configuration does not decipher", this);
    // The second test avoids a second warning when deciphering has already failed.
    if (!ReadData(plain) && !plain.empty())
      ZvLib::ZvDebug::Warn("AndroidConfigLoader: the client configuration is not a JSON object", this);
    // Must follow ReadData, whose stored entries it reads. It also runs after a failed decipher,
    // using what the configuration already holds or the defaults.
    ReadCientInfo();
  }
  finished_ = true;
  // The bridge manager on this object; the registered one when the loader stands elsewhere.
  ZvLib::ISdkManager* sdk = GetComponent<ZvLib::SdkManager>();
  if (!sdk) sdk = ZvLib::PlatformServices::SdkManager();
  // Called on failure too, because the bridge's InitSdk is started from here and start-up would
  // otherwise wait for it.
  if (sdk) sdk->ReadConfigSucc();
  co_await engine::EndOfFrame{};
}

bool AndroidConfigLoader::ReadData(const std::string& fileText) {
  if (fileText.empty()) return false;
  // In file order, so that of two members whose names differ only in case the later holds.
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(fileText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  ZvLib::IConfigManager* config = ZvLib::ConfigManager::Instance();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const nlohmann::ordered_json& v = it.value();
    // Only one-element arrays count: "cp_id": ["7"] is stored, while "cp_id": "7", an empty array
    // or one with two elements is skipped.
    if (!v.is_array() || v.size() != 1) continue;
    config->setValue(it.key(), ZvLib::ConfigData::Value(JsonExtension::TextForm(v.front())));
  }
  return true;
}

void AndroidConfigLoader::ReadCientInfo() {
  ZvLib::IConfigManager* config = ZvLib::ConfigManager::Instance();
  ZvLib::IClientInfoWriter* writer = ZvLib::ClientInfo::Instance();
  if (ZvLib::IClientManager* cm = ZvLib::PlatformServices::ClientManager())
    if (ZvLib::IClientInfoWriter* w = cm->clientWriter()) writer = w;
  writer->enableDebug(config->getBool("debug", false));
  writer->isGameOrder(config->getBool("isGameOrder", false));
  writer->cpId(config->getString("cp_id", ""));
  // The fallbacks are written as well, so a missing channel_id sets 0 over any earlier value.
  writer->channelId(config->getInt("channel_id", 0));
  writer->tuziChannelName(config->getString("PayChannelName", ""));
}
