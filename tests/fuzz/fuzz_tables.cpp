// Configuration tables and language files as the client reads them from its resources. The
// first byte picks the file the rest replaces (one table, the language list or a language
// file) and the second a table's column; then the table is read and looked up by that column
// as key, group and value, or the language list and file are read and a few texts fetched.
// One column per input keeps an input's cost that of one table's read: every column's
// indexes each time made the widest tables cost tens of reads. Bad rows and cells must be
// skipped or defaulted: nothing may throw or crash.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "config/LanguageManager.h"
#include "config/dict/DictManager.h"

namespace {

using namespace ZvDict;

template <typename T>
void ReadTable(std::uint8_t columnPick) {
  IDictManager* dict = DictManager::Instance();
  dict->Clear();
  auto list = dict->getDictList<T>();
  for (const auto& row : *list) (void)row;
  if constexpr (requires { typename T::ItemDefine; }) {
    if (T::Columns().empty()) return;
    const auto key = static_cast<typename T::ItemDefine>(columnPick % T::Columns().size());
    (void)dict->getDictDict<T>(key);
    (void)dict->getDictDictList<T>(key);
    (void)dict->getConfigById<T>(key, 1);
    // A value query with each kind, converted to the column's kind.
    (void)dict->getConfigs<T>(key, 1);
    (void)dict->getConfigs<T>(key, "1");
    (void)dict->getConfigs<T>(key, 0.5);
  }
}

struct Table {
  const char* name;
  void (*read)(std::uint8_t columnPick);
};

#define FISH_TABLE(T) \
  { T::kName, &ReadTable<T> }
const Table kTables[] = {
    FISH_TABLE(tDictFish),
    FISH_TABLE(tDictFishEx),
    FISH_TABLE(tDictGun),
    FISH_TABLE(tDictPath),
    FISH_TABLE(tDictScene),
    FISH_TABLE(tDictSceneShoal),
    FISH_TABLE(tDictFormation),
    FISH_TABLE(tdictroom),
    FISH_TABLE(tDictAgreement),
    FISH_TABLE(tDictAgreementSecret),
    FISH_TABLE(tDictExchangeAgreement),
    FISH_TABLE(tDictActivity),
    FISH_TABLE(tDictReward),
    FISH_TABLE(tDictTask),
    FISH_TABLE(tDictVip),
};
#undef FISH_TABLE

void ReadLanguages(bool listIsInput, const std::uint8_t* data, std::size_t size) {
  const fishfuzz::FuzzPackage& pkg = fishfuzz::FuzzPackage::Get();
  if (listIsInput) {
    pkg.Write("Json/Language/LanConfig.json", data, size);
    pkg.Write("Json/Language/lang_zh_cn.json", R"([[150236,"OK"],["121097","Cancel"]])");
  } else {
    pkg.Write(
        "Json/Language/LanConfig.json",
        R"([{"name":"zh","filename":"lang_zh_cn","type":0},{"name":"en","filename":"lang_en_us","type":2}])");
    pkg.Write("Json/Language/lang_zh_cn.json", data, size);
  }
  ZvLib::LanguageManager manager;
  if (!manager.InitLanguageList()) return;
  for (const auto& item : manager.LanguageItemList()) {
    (void)manager.LoadLanguage(item);
    (void)manager.getString(150236);
    (void)manager.getString("121097");
    (void)manager.getString(std::string_view("no such key"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fishfuzz::Host();
  if (size < 2) return 0;
  const std::size_t pick = data[0] % (std::size(kTables) + 2);
  if (pick >= std::size(kTables)) {
    ReadLanguages(pick == std::size(kTables), data + 2, size - 2);
    return 0;
  }
  fishfuzz::FuzzPackage::Get().Write(std::string("Json/") + kTables[pick].name + ".json", data + 2, size - 2);
  kTables[pick].read(data[1]);
  return 0;
}
