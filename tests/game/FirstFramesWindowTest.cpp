// The whole client in Chinese in a real window against the development server: no frame it
// draws shows a word of the English texts, and the first frame of the update scene, of the
// hall and of the hall's room cards already shows what their texts, coins and head picture are
// set to before they are drawn. Each of those frames is compared with the same state drawn once
// more with no time passing, by which time every component has had its start.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "../sdl/FramePixels.h"
#include "ClientWindowFixture.h"
#include "config/LanguageManager.h"
#include "config/LocalSettings.h"
#include "data/DataUser.h"
#include "engine/core/Time.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "ui/ZvText.h"

namespace {

using namespace engine;

// The strings of a language file.
std::set<std::string> LanguageTexts(const char* file) {
  std::ifstream in(std::string(FISH_SOURCE_DIR) + "/assets/Json/Language/" + file);
  std::set<std::string> out;
  for (const auto& row : nlohmann::json::parse(in, nullptr, false))
    if (row.is_array() && row.size() == 2 && row[1].is_string()) out.insert(row[1].get<std::string>());
  return out;
}

std::string PathOf(SceneObject* o) {
  std::string path = o->GetName();
  for (Transform* t = o->transform()->parent(); t; t = t->parent())
    path = t->gameObject()->GetName() + "/" + path;
  return path;
}

class FirstFrames : public gamewindow::ClientWindow {
 protected:
  // Watches every frame as it is drawn: a drawn text that only the English file holds is noted.
  void WatchTexts() {
    std::set<std::string> chinese = LanguageTexts("lang_zh_cn.json");
    for (const std::string& s : LanguageTexts("lang_en_us.json"))
      if (!s.empty() && !chinese.count(s)) englishOnly_.insert(s);
    ASSERT_GT(englishOnly_.size(), 100u);
    host_->AddPhaseHandler(FramePhase::Render, [this] {
      for (const ui::DrawItem& item : ui::BuildDrawList()) {
        auto* text = dynamic_cast<ui::Text*>(item.graphic);
        if (!text || !englishOnly_.count(text->text())) continue;
        std::string seen = PathOf(text->gameObject()) + ": \"" + text->text() + "\"";
        if (english_.size() < 20 && (english_.empty() || english_.back().find(seen) == std::string::npos))
          english_.push_back("frame " + std::to_string(Time::frameCount()) + ", " + seen);
      }
    });
  }
  // The frame just drawn and the same state drawn again without time passing, both kept as
  // pictures to look at when the two differ.
  void DrawAgain(std::shared_ptr<const Picture>& first, std::shared_ptr<const Picture>& again,
                 const std::string& name) {
    first = window_->lastFrame();
    Save("fish_first_frame_" + name + ".png");
    host_->Step();
    again = window_->lastFrame();
    Save("fish_first_frame_" + name + "_again.png");
  }
  // The nodes' boxes must look the same in both frames.
  static void ExpectSame(const Picture& first, const Picture& again, const std::vector<SceneObject*>& nodes,
                         const char* what) {
    for (SceneObject* node : nodes) {
      sdltest::Box box = sdltest::ScreenBox(node, first.height).Inside({0, 0, first.width, first.height});
      ASSERT_LT(box.x0, box.x1) << PathOf(node);
      ASSERT_LT(box.y0, box.y1) << PathOf(node);
      EXPECT_LE(sdltest::ChangedIn(first, again, box), 4)
          << what << ": " << PathOf(node) << " was drawn before it was set";
    }
  }
  // The keyed texts drawn under a root.
  static std::vector<SceneObject*> KeyedTexts(SceneObject* root) {
    std::vector<SceneObject*> out;
    for (ZvText* t : root->GetComponentsInChildren<ZvText>())
      if (t->isMultiLanguage && t->langKey > 0 && !t->text().empty()) out.push_back(t->gameObject());
    return out;
  }
  static SceneObject* SceneRoot(const char* scene, const char* root) {
    engine::Scene* s = Host::Current().sceneManager().GetSceneByName(scene);
    if (!s) return nullptr;
    for (SceneObject* o : s->GetRootGameObjects())
      if (o->GetName() == root) return o;
    return nullptr;
  }

  std::set<std::string> englishOnly_;
  std::vector<std::string> english_;
};

TEST_F(FirstFrames, InChineseNoFrameShowsTheTemplatesEnglishAndNothingIsDrawnBeforeItIsSet) {
  Open();
  if (!Opened()) return;
  ZvLib::LocalSettings::SaveInt(ZvLib::LanguageItem::CONST_CUR_TYPE_SETTING,
                                ZvLib::LanguageTypeDefine::LAN_zh_cn);
  WatchTexts();
  ASSERT_TRUE(ZvLib::BeginClientRun({}));
  std::shared_ptr<const Picture> first, again;

  // The update scene's first frame: its title and buttons.
  SceneObject* update = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (update = SceneRoot("Scenes/Update", "UpdateCanvas")) != nullptr; }));
  ASSERT_EQ(ZvLib::LanguageManager::Instance()->CurLanguageItem()->LanguageType(),
            ZvLib::LanguageTypeDefine::LAN_zh_cn);
  DrawAgain(first, again, "update");
  std::vector<SceneObject*> keyed = KeyedTexts(update);
  EXPECT_GE(keyed.size(), 4u);
  ExpectSame(*first, *again, keyed, "update scene");

  // The hall's first frame: the top bar's coins and head picture, the keyed texts.
  ZvButton* enter = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (enter = ActiveButton("EnterGame")) != nullptr; }));
  enter->Press();
  SceneObject* hall = nullptr;
  // A new account stays in the hall when the rooms arrive (else it is sent into the practice
  // room, whose busy overlay may cover the hall's second frame): as soon as the login answered.
  ASSERT_TRUE(StepUntil([&] {
    if (ZvData::DataUser::Instance()->uin() != 0) ZvData::DataUser::Instance()->isNewUser(false);
    return (hall = SceneRoot("Scenes/Hall", "HallCanvas")) != nullptr;
  })) << ServerLog();
  DrawAgain(first, again, "hall");
  SceneObject* coin =
      ZvLib::Extension::FindChildObj(hall->transform(), "MainPanel/TopPanel/TopList/GoldCoin/Coin");
  SceneObject* head = ZvLib::Extension::FindChildObj(
      hall->transform(), "MainPanel/TopPanel/UserInfo/PortraitBG/Head/CustomHead");
  ASSERT_NE(coin, nullptr);
  ASSERT_NE(head, nullptr);
  keyed = KeyedTexts(hall);
  keyed.push_back(coin);
  keyed.push_back(head);
  ExpectSame(*first, *again, keyed, "hall");
  // Not a white square: the head holds a picture.
  const sdltest::Box headBox = sdltest::ScreenBox(head, first->height);
  const int headArea = (headBox.x1 - headBox.x0) * (headBox.y1 - headBox.y0);
  EXPECT_LT(sdltest::CountNear(*first, headBox, {255, 255, 255}, 6), headArea / 2) << "a white head";

  // The room cards' first frame.
  SceneObject* card = ZvLib::Extension::FindChildObj(hall->transform(), "MainPanel/RoomList/RoomItem1");
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(StepUntil([&] { return card->activeInHierarchy(); })) << "no rooms" << ServerLog();
  DrawAgain(first, again, "rooms");
  ExpectSame(*first, *again,
             KeyedTexts(ZvLib::Extension::FindChildObj(hall->transform(), "MainPanel/RoomList")),
             "room cards");

  std::string shown;
  for (const std::string& line : english_) shown += "\n  " + line;
  EXPECT_TRUE(english_.empty()) << "English drawn in Chinese:" << shown;
}

}  // namespace
