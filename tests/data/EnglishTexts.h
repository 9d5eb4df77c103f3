// The package's English texts, for checks of a text itself (a missing text would show as its key
// number, so a check for "not empty" could never fail).
#pragma once

#include "config/LanguageManager.h"
#include "engine/io/Paths.h"

namespace datatest {

struct EnglishTexts {
  EnglishTexts() {
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
    lang = static_cast<ZvLib::LanguageManager*>(ZvLib::LanguageManager::Instance());
    lang->Clear();
    lang->InitLanguageList();
    lang->SwitchLanguage(lang->GetLanguageItemByType(ZvLib::LanguageTypeDefine::LAN_en_us));
  }
  ~EnglishTexts() { lang->Clear(); }
  ZvLib::LanguageManager* lang;
};

}  // namespace datatest
