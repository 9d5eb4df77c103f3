// Language texts: every text a user sees is an integer key looked up in the current
// language's table. The languages are listed in "Json/Language/LanConfig"; each has its own
// file of [key, text] rows. The chosen language is kept in the settings store ("curLanguage");
// before any choice the device language decides. A missing or empty text shows as its key
// number, never as an empty text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/ManagerBase.h"

namespace ZvLib {

struct LanguageTypeDefine {
  static constexpr std::int32_t LAN_zh_cn = 0;
  static constexpr std::int32_t LAN_zh_tw = 1;
  static constexpr std::int32_t LAN_en_us = 2;
  static constexpr std::int32_t LAN_vi = 3;
  static constexpr std::int32_t LAN_in = 4;
};

class LanguageItem {
 public:
  static constexpr std::int32_t CONST_DEFAULT_LANGUAGE_TYEP = -1;
  static constexpr const char* CONST_CUR_TYPE_SETTING = "curLanguage";

  std::string name;
  std::string filename;

  // The device language code, asked from the activity once per run ("zh" when it gives none).
  static std::string GetSystemLanguage();
  // The saved language type, or the device language's type when none is saved.
  static std::int32_t GetCacheLanguageType();
  // Forgets the device language asked earlier, so that the next question asks again.
  static void ResetSystemLanguage();

  // The type, worked out from the saved choice or the device on first read when unknown.
  std::int32_t LanguageType();
  void LanguageType(std::int32_t type) { languageType_ = type; }
  // Keeps this language as the choice in the settings store.
  void Save();

 private:
  std::int32_t languageType_ = CONST_DEFAULT_LANGUAGE_TYEP;
};

using LanguageFunc = std::function<void(const std::string&)>;

class ILanguageManager : public IManager {
 public:
  virtual std::shared_ptr<LanguageItem> CurLanguageItem() = 0;
  virtual const std::vector<std::shared_ptr<LanguageItem>>& LanguageItemList() = 0;
  virtual std::shared_ptr<LanguageItem> GetLanguageItemByType(std::int32_t languageType) = 0;
  virtual void SwitchLanguage(const std::shared_ptr<LanguageItem>& item) = 0;
  virtual std::string getString(std::int32_t key) = 0;
  virtual std::string getString(std::string_view key) = 0;
  virtual void ReqStringFromServer(std::string_view key, LanguageFunc func) = 0;
  virtual void SetLanguageString(std::string_view key, std::string_view value) = 0;
};

class LanguageManager : public ManagerBase<LanguageManager, ILanguageManager> {
 public:
  static constexpr const char* kName = "LanguageManager";
  static constexpr const char* kLanguagePath = "Json/Language";
  static constexpr const char* kLanguageListFile = "LanConfig";

  LanguageManager();

  // Reads the list and loads the saved (or device) language; the first listed language when
  // none matches.
  void Init() override;
  // Forgets the loaded table, the list and the server texts; the current item stays.
  void Clear() override;

  std::shared_ptr<LanguageItem> CurLanguageItem() override { return curLanguageItem_; }
  const std::vector<std::shared_ptr<LanguageItem>>& LanguageItemList() override { return languageItemList_; }
  std::shared_ptr<LanguageItem> GetLanguageItemByType(std::int32_t languageType) override;
  void SwitchLanguage(const std::shared_ptr<LanguageItem>& item) override;
  std::string getString(std::int32_t key) override;
  std::string getString(std::string_view key) override;
  std::string getString(const char* key) { return getString(std::string_view(key ? key : "")); }
  void ReqStringFromServer(std::string_view key, LanguageFunc func) override;
  void SetLanguageString(std::string_view key, std::string_view value) override;

  bool InitLanguageList();
  bool LoadLanguage(const std::shared_ptr<LanguageItem>& item);
  void AddItem(std::string_view key, std::string value);

  static std::string getValue(std::int32_t key);
  static std::string getValue(std::string_view key);
  static void getValue(std::int32_t key, LanguageFunc func);
  // The name with the current language's suffix ("_en_us", ...); the name itself for type 0.
  static std::string GetNameWithSuffix(std::string_view name);

  bool IsLoaded() const { return bLoadData_; }

 private:
  bool bLoadData_ = false;
  // Set when loading failed; lookups then stop retrying until the next Clear or switch.
  bool loadFailed_ = false;
  std::unordered_map<std::int32_t, std::string> dictLang_;
  std::shared_ptr<LanguageItem> curLanguageItem_;
  std::vector<std::shared_ptr<LanguageItem>> languageItemList_;
  std::unordered_map<std::string, std::string> serverLanguageDict_;
  std::unordered_map<std::string, std::vector<LanguageFunc>> reqLanguageFuncDict_;
};

// Keys of the common button texts.
struct LanguageKeyDefine {
  static constexpr std::int32_t OK = 150236;
  static constexpr std::int32_t Cancel = 121097;
  static constexpr std::int32_t Confirm = 150236;
  static constexpr std::int32_t Yes = 17101300;
  static constexpr std::int32_t No = 17101301;
};

}  // namespace ZvLib
