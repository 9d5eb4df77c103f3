/*
 * Supplies the interface texts by number in the chosen language. The first lookup starts Init,
 * which reads the list of languages, picks the current one and loads its texts into a table. The
 * choice comes from the saved setting, or from the system language when none is saved. Texts
 * missing from the table show their number. A second path fetches texts from the server: callers
 * wait in a list by key until SetLanguageString delivers the text, which is then kept. Switching
 * language empties both server tables.
 */
#include "config/LanguageManager.h"

#include <nlohmann/json.hpp>

#include "config/LocalSettings.h"
#include "config/PlatformServices.h"
#include "config/TextParse.h"
#include "engine/core/Console.h"
#include "framework/GlobalTool.h"
#include "framework/JsonExtension.h"
#include "framework/ZvDebug.h"
#include "resources/ResourceManager.h"

namespace ZvLib {

namespace {
// A function-local static is built on first use, so it does not depend on the initialization order
// of other files.
std::string& SystemLanguage() {
  static std::string s_systemLanguage;
  return s_systemLanguage;
}

std::string LanguagePath(std::string_view file) {
  return std::string(LanguageManager::kLanguagePath) + "/" + std::string(file);
}

// Reads the list file's integer "type": a number, or a text holding one; else 0.
std::int32_t ReadType(const nlohmann::json& row, std::size_t index) {
  // A missing or null column gives 0 silently; the warning below is for a value that is present
  // but unusable.
  auto it = row.find("type");
  if (it == row.end() || it->is_null()) return 0;
  if (it->is_number_integer()) {
    std::int64_t v = it->get<std::int64_t>();
    // The range is tested in 64 bits, so 3000000000 is refused with a warning instead of being cut
    // to a wrong type.
    if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<std::int32_t>(v);
  } else if (auto parsed = TextParse::ToInt32(JsonExtension::TextForm(*it))) {
    return *parsed;
  }
  ZvDebug::WarnF("Language/LanConfig row {0} column type: not an integer; using 0", index);
  return 0;
}

std::string ReadText(const nlohmann::json& row, const char* key) {
  auto it = row.find(key);
  return it == row.end() ? std::string() : JsonExtension::TextForm(*it);
}
}  // namespace

std::string LanguageItem::GetSystemLanguage() {
  std::string& lang = SystemLanguage();
  // Asked once and then remembered, including the fallback: if the platform gives nothing at the
  // first call, "zh" stays until ResetSystemLanguage.
  if (lang.empty()) {
    if (IActivityBridge* activity = PlatformServices::Activity()) lang = activity->getLanguage();
    if (lang.empty()) lang = "zh";
  }
  ZvDebug::Debug("GetSystemLanguage =" + lang);
  return lang;
}

void LanguageItem::ResetSystemLanguage() { SystemLanguage().clear(); }

// The system language only provides the default; a saved setting wins. The code is compared
// exactly: "zh" and "in" have their own types, and any other, such as "fr", falls to LAN_en_us.
std::int32_t LanguageItem::GetCacheLanguageType() {
  std::string code = GetSystemLanguage();
  std::int32_t def = LanguageTypeDefine::LAN_en_us;
  if (code == "zh")
    def = LanguageTypeDefine::LAN_zh_cn;
  else if (code == "in")
    def = LanguageTypeDefine::LAN_in;
  ZvDebug::Debug("GetSystemLanguage end =" + std::to_string(def));
  return LocalSettings::ReadInt(CONST_CUR_TYPE_SETTING, def);
}

std::int32_t LanguageItem::LanguageType() {
  // The type is worked out on first demand and then kept in the item, so a later change of the
  // saved setting does not alter it.
  if (languageType_ == CONST_DEFAULT_LANGUAGE_TYEP) languageType_ = GetCacheLanguageType();
  return languageType_;
}

void LanguageItem::Save() { LocalSettings::SaveInt(CONST_CUR_TYPE_SETTING, languageType_); }

// Starts with a nameless placeholder. Its empty name is how Init knows that no listed language has
// been chosen.
LanguageManager::LanguageManager() : curLanguageItem_(std::make_shared<LanguageItem>()) {}

void LanguageManager::Init() {
  // The money texts' short forms follow the language being shown, switches included.
  GlobalTool::SetLanguageTypeSource([this, life = LifeToken()] {
    // The token is tested first because the lambda may outlive this object; the members may be
    // touched only while the token is alive.
    if (life.expired() || !curLanguageItem_) return 0;
    return static_cast<int>(curLanguageItem_->LanguageType());
  });
  if (!InitLanguageList() || languageItemList_.empty()) {
    ZvDebug::Error("init languageList Failed");
    // Stops getString from running Init again at every lookup. Clear, SwitchLanguage or a
    // successful load lifts it.
    loadFailed_ = true;
    return;
  }
  // InitLanguageList has already selected the row matching the saved type. The first row is taken
  // only if the current item still has no name.
  if (!curLanguageItem_ || curLanguageItem_->name.empty()) curLanguageItem_ = languageItemList_.front();
  LoadLanguage(curLanguageItem_);
}

// With both flags off, the next getString runs Init again. Waiting server callbacks are dropped
// without being called, and the current item is kept.
void LanguageManager::Clear() {
  bLoadData_ = false;
  loadFailed_ = false;
  dictLang_.clear();
  languageItemList_.clear();
  serverLanguageDict_.clear();
  reqLanguageFuncDict_.clear();
}

bool LanguageManager::InitLanguageList() {
  languageItemList_.clear();
  std::int32_t cached = LanguageItem::GetCacheLanguageType();
  std::string path = LanguagePath(kLanguageListFile);
  std::optional<std::string> text = ZvLib::LoadTextResource(path);
  if (!text) {
    ZvDebug::Error("initLanguageList Exception: resource " + path + " not found");
    return false;
  }
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    ZvDebug::Error("initLanguageList Exception: " + path + " is not a JSON array");
    return false;
  }
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& row = doc[i];
    if (!row.is_object()) {
      ZvDebug::WarnF("Language/LanConfig row {0}: not an object; skipped", i);
      continue;
    }
    auto item = std::make_shared<LanguageItem>();
    item->name = ReadText(row, "name");
    item->filename = ReadText(row, "filename");
    item->LanguageType(ReadType(row, i));
    languageItemList_.push_back(item);
    // If two rows share a type, the later one becomes current here, whereas GetLanguageItemByType
    // returns the first.
    if (item->LanguageType() == cached) curLanguageItem_ = item;
  }
  return true;
}

bool LanguageManager::LoadLanguage(const std::shared_ptr<LanguageItem>& item) {
  if (!item) return false;
  // The item changes and the old texts go before the new file is read. After a failed load the
  // lookups therefore show keys, not texts of the previous language.
  curLanguageItem_ = item;
  dictLang_.clear();
  std::string path = LanguagePath(item->filename);
  std::optional<std::string> text = item->filename.empty() ? std::nullopt : ZvLib::LoadTextResource(path);
  if (!text) {
    ZvDebug::Error("language file " + path + " not found; texts show their keys");
    loadFailed_ = true;
    return false;
  }
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    ZvDebug::Error("language file " + path + " is not a JSON array; texts show their keys");
    loadFailed_ = true;
    return false;
  }
  dictLang_.reserve(doc.size());
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& row = doc[i];
    // Elements after the second are ignored, so a longer row is still accepted.
    if (!row.is_array() || row.size() < 2) {
      ZvDebug::WarnF("language file {0} row {1}: not a [key, text] pair; skipped", path, i);
      continue;
    }
    AddItem(JsonExtension::TextForm(row[0]), JsonExtension::TextForm(row[1]));
  }
  bLoadData_ = true;
  loadFailed_ = false;
  return true;
}

void LanguageManager::AddItem(std::string_view key, std::string value) {
  if (key.empty()) return;
  // A key that is not an integer is dropped without a message; a repeated key keeps the later
  // text.
  if (auto k = TextParse::ToInt32(key)) dictLang_[*k] = std::move(value);
}

std::string LanguageManager::getString(std::int32_t key) {
  if (!bLoadData_ && !loadFailed_) Init();
  std::string text;
  auto it = dictLang_.find(key);
  if (it != dictLang_.end()) {
    text = it->second;
  } else {
    text = std::to_string(key);
    engine::Console::Warning("cant find Language key:" + std::to_string(key));
  }
  // A text that is present but empty also shows its key, without the warning: an empty entry for
  // 130245 gives "130245".
  if (text.empty()) text = std::to_string(key);
  return text;
}

// A key that is not a number gives an empty text, not the key itself.
std::string LanguageManager::getString(std::string_view key) {
  if (auto k = TextParse::ToInt32(key)) return getString(*k);
  return {};
}

std::shared_ptr<LanguageItem> LanguageManager::GetLanguageItemByType(std::int32_t languageType) {
  for (const auto& item : languageItemList_) {
    if (item->LanguageType() == languageType) return item;
  }
  return nullptr;
}

void LanguageManager::SwitchLanguage(const std::shared_ptr<LanguageItem>& item) {
  if (!item) {
    ZvDebug::Error("LanguageItem is null");
    return;
  }
  serverLanguageDict_.clear();
  // Callbacks still waiting are discarded uncalled. An answer that arrives later finds no one
  // waiting and is only stored.
  reqLanguageFuncDict_.clear();
  loadFailed_ = false;
  LoadLanguage(item);
  // Saved whatever the load returned, so GetCacheLanguageType finds this choice at the next start.
  item->Save();
}

void LanguageManager::ReqStringFromServer(std::string_view key, LanguageFunc func) {
  std::string k(key);
  if (auto it = serverLanguageDict_.find(k); it != serverLanguageDict_.end()) {
    // With the text at hand the callback runs inside this call, so callers must be ready for it
    // before they return from here.
    if (func) func(it->second);
    return;
  }
  auto id = TextParse::ToUInt32(key);
  if (!id) {
    ZvDebug::Error("ReqStringFromServer error key=" + k);
    return;
  }
  // The callback is queued before the request goes out, so an answer delivered during the request
  // still finds it. Entries go by the exact key text, which SetLanguageString must be given in the
  // same spelling.
  auto& chain = reqLanguageFuncDict_[k];
  if (func) chain.push_back(std::move(func));
  if (IDataRequests* req = PlatformServices::Requests()) req->ReqLanguageString(*id);
}

void LanguageManager::SetLanguageString(std::string_view key, std::string_view value) {
  std::string k(key);
  if (auto it = reqLanguageFuncDict_.find(k); it != reqLanguageFuncDict_.end()) {
    // The list is taken out of the table before the callbacks run, so one that requests another
    // text may change the table without disturbing this loop. Empty callbacks were never queued,
    // so each one can be called.
    std::vector<LanguageFunc> chain = std::move(it->second);
    reqLanguageFuncDict_.erase(it);
    std::string text(value);
    for (auto& fn : chain) fn(text);
  }
  serverLanguageDict_[k] = std::string(value);
}

std::string LanguageManager::getValue(std::int32_t key) { return Instance()->getString(key); }
std::string LanguageManager::getValue(std::string_view key) { return Instance()->getString(key); }
void LanguageManager::getValue(std::int32_t key, LanguageFunc func) {
  Instance()->ReqStringFromServer(std::to_string(key), std::move(func));
}

std::string LanguageManager::GetNameWithSuffix(std::string_view name) {
  static constexpr const char* kSuffix[] = {"", "_zh_tw", "_en_us", "_vi", "_in"};
  std::shared_ptr<LanguageItem> cur = Instance()->CurLanguageItem();
  std::int32_t t = cur ? cur->LanguageType() : 0;
  // Only types 1 to 4 have a suffix: "logo" becomes "logo_en_us" for type 2. Type 0 and any type
  // beyond the table return the plain name, which also keeps the index within bounds.
  if (t >= 1 && t <= 4) return std::string(name) + kSuffix[t];
  return std::string(name);
}

}  // namespace ZvLib
