// The short money texts follow the language the running client shows.
#include <gtest/gtest.h>

#include "../config/TempPackage.h"
#include "config/LanguageManager.h"
#include "config/LocalSettings.h"
#include "framework/GlobalTool.h"

namespace {

using ZvLib::LanguageItem;
using ZvLib::LanguageManager;

TEST(LanguageMoney, ShortMoneyFormsFollowTheCurrentLanguage) {
  fishtest::UseTestPersistentDir();
  // A saved type would outrank the language this test chooses, so the setting is dropped before
  // and after.
  ZvLib::LocalSettings::DeleteKey(LanguageItem::CONST_CUR_TYPE_SETTING);
  fishtest::TempPackage pkg;
  pkg.Write("Json/Language/LanConfig.json",
            R"([{"type":0,"name":"zh","filename":"zh"},{"type":2,"name":"en","filename":"en"}])");
  pkg.Write("Json/Language/zh.json", R"([[1001,"a"]])");
  pkg.Write("Json/Language/en.json", R"([[1001,"b"]])");
  LanguageItem::ResetSystemLanguage();
  ZvLib::LocalSettings::SaveInt(LanguageItem::CONST_CUR_TYPE_SETTING, 0);
  {
    // The manager lives only in this scope, so the check after it runs with the manager destroyed.
    LanguageManager mgr;
    mgr.Init();
    // Amounts are cut, not rounded: 999999 / 10000 is 99.9999 and shows as 99.
    EXPECT_EQ(GlobalTool::formateMoney(999999, GlobalTool::TypeChinessForShort), "99万");
    mgr.SwitchLanguage(mgr.GetLanguageItemByType(2));
    // The same call now counts in thousands: 999.999 is cut to 999.
    EXPECT_EQ(GlobalTool::formateMoney(999999, GlobalTool::TypeChinessForShort), "999K");
  }
  // A manager that is gone no longer answers: the default language's forms.
  EXPECT_EQ(GlobalTool::formateMoney(999999, GlobalTool::TypeChinessForShort), "99万");
  // The source is static state, so it is cleared for the tests that run after this one.
  GlobalTool::SetLanguageTypeSource(nullptr);
  ZvLib::LocalSettings::DeleteKey(LanguageItem::CONST_CUR_TYPE_SETTING);
  LanguageItem::ResetSystemLanguage();
}

}  // namespace
