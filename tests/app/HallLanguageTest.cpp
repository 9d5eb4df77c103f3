// The hall's words in the chosen language (the labels and hints the bank's template carries and
// the gift confirmation it builds, in each shipped language) and its selected tabs and rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hall/BankWindow.h"
#include "config/LanguageManager.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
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

// The selected tab of the bank's records and the selected mail row are lit: each toggle shows
// its "Selected" picture while on, and only then.
TEST_F(HallLanguage, TheSelectedTabAndMailRowAreLit) {
  using engine::ui::Image;
  using engine::ui::Toggle;
  auto lit = [](engine::SceneObject* root, const std::string& toggle) {
    auto* picture = ZvLib::Extension::FindChild<Image>(root->transform(), toggle + "/Selected");
    return picture ? picture->rendererAlpha() : -1.f;
  };
  std::vector<std::string> errors;
  auto bankTpl = engine::Resources::LoadTemplate("UIPanel/BankWindow");
  ASSERT_TRUE(bankTpl);
  engine::SceneObject* bank = engine::Instantiate(*bankTpl, nullptr, &errors);
  ASSERT_NE(bank, nullptr);
  bank->GetComponent<WindowBase>()->show();
  host_.Step(2);
  const std::string tabs = "window/BankRecordPanel/ToggGroup/";
  EXPECT_EQ(lit(bank, tabs + "ToggReceived"), 1.f);
  EXPECT_EQ(lit(bank, tabs + "ToggSend"), 0.f);
  ZvLib::Extension::FindChild<Toggle>(bank->transform(), tabs + "ToggSend")->SetIsOn(true);
  host_.Step(1);
  EXPECT_EQ(lit(bank, tabs + "ToggReceived"), 0.f);
  EXPECT_EQ(lit(bank, tabs + "ToggSend"), 1.f);
  engine::DestroyImmediate(bank);

  auto rowTpl = engine::Resources::LoadTemplate("UIItem/MailItem");
  ASSERT_TRUE(rowTpl);
  engine::SceneObject* row = engine::Instantiate(*rowTpl, nullptr, &errors);
  ASSERT_NE(row, nullptr);
  host_.Step(1);
  auto* toggle = row->GetComponent<Toggle>();
  ASSERT_NE(toggle, nullptr);
  auto* selected = ZvLib::Extension::FindChild<Image>(row->transform(), "Selected");
  ASSERT_NE(selected, nullptr);
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(selected->rendererAlpha(), 0.f);
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_EQ(selected->rendererAlpha(), 1.f);
  engine::DestroyImmediate(row);
}

}  // namespace
