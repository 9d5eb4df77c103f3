// The hall's words in the chosen language: the labels and hints the bank's template carries
// and the gift confirmation it builds, in each shipped language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hall/BankWindow.h"
#include "config/LanguageManager.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "support/HallSetup.h"
#include "ui/WindowManager.h"

namespace {

using ZvLib::LanguageManager;
using ZvLib::LanguageTypeDefine;

class HallLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    fishtest::UseCheckoutPackage();
    fishtest::InstallHallManagers();
  }
  void TearDown() override {
    Load(LanguageTypeDefine::LAN_zh_cn);
    fishtest::ReleaseHall();
  }
  static void Load(std::int32_t type) {
    ZvLib::ILanguageManager* lang = LanguageManager::Instance();
    lang->Init();
    auto item = lang->GetLanguageItemByType(type);
    ASSERT_TRUE(item);
    lang->SwitchLanguage(item);
  }
  static std::string TextAt(engine::SceneObject* root, const char* path) {
    auto* t = ZvLib::Extension::FindChild<engine::ui::Text>(root->transform(), path);
    return t ? t->text() : "(missing " + std::string(path) + ")";
  }

  engine::testing::TestHost host_;
};

struct Case {
  std::int32_t language;
  const char* title;     // the bank window's title
  const char* tab;       // its first record tab
  const char* fee;       // the fee's label
  const char* hint;      // the receiver field's hint
  const char* confirm;   // the gift confirmation for 5000 coins to Lily (100002), fee 125
};

const Case kCases[] = {
    {LanguageTypeDefine::LAN_zh_cn, "银行", "收到的", "手续费", "接收人ID",
     "确定赠送 5000 金币吗？\n接收人：Lily（ID 100002）\n手续费：125 金币"},
    {LanguageTypeDefine::LAN_en_us, "Bank", "Received", "Fee", "Receiver ID",
     "Give 5000 coins?\nReceiver: Lily (ID 100002)\nFee: 125 coins"},
};

TEST_F(HallLanguage, TheBanksLabelsAndTheGiftQuestionFollowTheChosenLanguage) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.language);
    Load(c.language);
    auto tpl = engine::Resources::LoadTemplate("UIPanel/BankWindow");
    ASSERT_TRUE(tpl);
    std::vector<std::string> errors;
    engine::SceneObject* bank = engine::Instantiate(*tpl, nullptr, &errors);
    ASSERT_NE(bank, nullptr);
    // A window is made hidden; its texts start once it shows.
    ASSERT_NE(bank->GetComponent<WindowBase>(), nullptr);
    bank->GetComponent<WindowBase>()->show();
    host_.Step(2);
    EXPECT_EQ(TextAt(bank, "window/WindowTitle"), c.title);
    EXPECT_EQ(TextAt(bank, "window/BankRecordPanel/ToggGroup/ToggReceived/Label"), c.tab);
    EXPECT_EQ(TextAt(bank, "window/BankGivePanel/GiveInfo/Service/Label"), c.fee);
    EXPECT_EQ(TextAt(bank, "window/BankGivePanel/GiveInfo/GiveID/InputID/Placeholder"), c.hint);
    EXPECT_EQ(BankGivePanel::ConfirmText("Lily", 100002, 5000, 125), c.confirm);
    engine::DestroyImmediate(bank);
  }
}

}  // namespace
