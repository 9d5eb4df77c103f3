// The client configuration: server addresses and ports, payment and feature options and the
// debug switch, filled once at start-up by the platform side and then only read.
#pragma once

#include <string>
#include <string_view>

#include "config/ConfigData.h"
#include "framework/ManagerBase.h"

namespace ZvLib {

class IConfigManager : public IManager {
 public:
  virtual bool ReadJsonConfig() = 0;
  virtual void WriteConfig() = 0;
  virtual void clearValue(std::string_view key) = 0;
  virtual std::string getString(std::string_view key, std::string_view defaultValue) = 0;
  virtual std::int32_t getInt(std::string_view key, std::int32_t defaultValue) = 0;
  virtual bool getBool(std::string_view key, bool defaultValue) = 0;
  virtual float getFloat(std::string_view key, float defaultValue) = 0;
  virtual ConfigData::Value getValue(std::string_view key, const ConfigData::Value& defaultValue) = 0;
  virtual void setValue(std::string_view key, ConfigData::Value value) = 0;
};

class ConfigManager : public ManagerBase<ConfigManager, IConfigManager> {
 public:
  static constexpr const char* kName = "ConfigManager";
  static constexpr const char* CONST_CONFIG_PATH = "Json/ClientConfig/tDictClientConfig";

  // Empties the configuration: it is filled again by the platform side.
  void Release() override;

  // The desktop reader of the configuration resource. With the channel kit the platform
  // supplies the values and nothing is read.
  bool ReadJsonConfig() override;
  void WriteConfig() override {}
  void clearValue(std::string_view key) override { configData_.ClearValue(key); }
  std::string getString(std::string_view key, std::string_view defaultValue) override {
    return configData_.GetString(key, defaultValue);
  }
  std::int32_t getInt(std::string_view key, std::int32_t defaultValue) override {
    return configData_.GetInt(key, defaultValue);
  }
  bool getBool(std::string_view key, bool defaultValue) override { return configData_.GetBool(key, defaultValue); }
  float getFloat(std::string_view key, float defaultValue) override { return configData_.GetFloat(key, defaultValue); }
  ConfigData::Value getValue(std::string_view key, const ConfigData::Value& defaultValue) override {
    return configData_.GetValue(key, defaultValue);
  }
  void setValue(std::string_view key, ConfigData::Value value) override { configData_.SetValue(key, std::move(value)); }
  void setValue(std::string_view key, std::string text) { configData_.SetValue(key, ConfigData::Value(std::move(text))); }
  void setValue(std::string_view key, const char* text) { configData_.SetValue(key, text); }

  const ConfigData& data() const { return configData_; }

 private:
  ConfigData configData_;
};

// Reads the configuration resource: a JSON object whose members each hold a one-element
// array (or object); that element's text is stored under the member's name.
class ReadJsonConfig {
 public:
  bool readConfig(std::string_view configFile);
  // False when there is no text or it is not a JSON object. A member that is neither an array
  // nor an object is skipped with a warning; the other members are still read.
  bool loadFile(const std::string* fileText);
  // Copies "PayChannelName" into the client information.
  void ReadCientInfo();
};

}  // namespace ZvLib
