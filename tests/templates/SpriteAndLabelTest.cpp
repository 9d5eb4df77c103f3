// The built-in pictures and words as the player meets them: every sprite the code or a table
// asks for by name is in the atlas it is asked from (the template lint covers the sprites
// templates name), and every word a template shows follows the chosen language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "PackageFixture.h"
#include "app/hall/AccountWindows.h"
#include "app/hall/MailWindow.h"
#include "app/hall/RankWindow.h"
#include "data/Currency.h"
#include "engine/testing/TestHost.h"
#include "resources/Atlas.h"
#include "ui/ZvButton.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// (atlas, sprite) pairs the client looks up by name at run time.
std::vector<std::pair<std::string, std::string>> SpritesAskedFor() {
  std::vector<std::pair<std::string, std::string>> asked;
  const std::string common = MailInfoPanel::kCommonAtlas;
  for (int place = 1; place <= 3; ++place) asked.emplace_back(common, RankItemCell::MedalOf(place));
  for (auto type : {Currency::CurrencyType::Diamond, Currency::CurrencyType::Coin, Currency::CurrencyType::Ticket}) {
    Currency c(type);
    asked.emplace_back(c.atlas, c.resImage);
  }
  for (const auto& slot : MailInfoPanel::RewardSlots(1, 1, 1, "", nullptr)) asked.emplace_back(common, slot.sprite);
  using Location = ZvToggle::Location;
  for (Location l : {Location::Header, Location::Middle, Location::Tailer}) {
    asked.emplace_back(common, ZvToggle::getActivePic(l));
    asked.emplace_back(common, ZvToggle::getInactivePic(l));
  }
  asked.emplace_back(RankItemCell::kHeadAtlas, RankItemCell::kSystemHead);
  for (int i = 1; i <= SystemHeadSelectWindow::kHeads; ++i)
    asked.emplace_back(RankItemCell::kHeadAtlas, SystemHeadSelectWindow::HeadName(i));
  // The room's background picture comes from the scene table.
  for (const auto& row : ReadJson(fs::path(FISH_ASSETS_DIR) / "Json/tDictScene.json"))
    asked.emplace_back("Atlas/GameScene/GameBg", row.value("BackgroundID", ""));
  return asked;
}

}  // namespace

TEST(BuiltInPictures, EverySpriteTheCodeOrATableAsksForIsInItsAtlas) {
  engine::testing::TestHost host;
  std::map<std::string, ZvLib::Atlas> atlases;
  std::vector<std::string> missing;
  for (const auto& [path, name] : SpritesAskedFor()) {
    ZvLib::Atlas& atlas = atlases[path];
    if (!atlas.isLoaded() && !atlas.load(path)) {
      missing.push_back(path + " (no atlas)");
      continue;
    }
    if (name.empty() || !atlas.getSprite(name, "png")) missing.push_back(path + ": " + name);
  }
  std::string all;
  for (const std::string& m : missing) all += m + "\n";
  EXPECT_TRUE(missing.empty()) << all;
}

// A label is a word when it has a letter; the close cross, a count's "x0" and the debug badge
// are marks. The samples are fixtures of the tests, not screens.
TEST(BuiltInLabels, EveryWordATemplateShowsHasItsKeyInBothLanguages) {
  std::map<std::string, std::map<int, std::string>> languages;
  for (const char* file : {"lang_en_us", "lang_zh_cn"})
    for (const auto& entry : ReadJson(fs::path(FISH_ASSETS_DIR) / "Json/Language" / (std::string(file) + ".json")))
      languages[file][entry[0].get<int>()] = entry[1].get<std::string>();
  const std::set<std::string> marks = {"X", "x0", "DEBUG"};
  const std::regex letter("[A-Za-z]");
  std::vector<std::string> faults;
  int labels = 0;
  for (const auto& file : fs::recursive_directory_iterator(FISH_ASSETS_DIR)) {
    const std::string path = file.path().string();
    if (path.size() < 9 || path.compare(path.size() - 9, 9, ".tpl.json") != 0) continue;
    if (path.find("Sample.tpl.json") != std::string::npos) continue;
    std::vector<const nlohmann::json*> stack;
    const nlohmann::json tpl = ReadJson(file.path());
    if (tpl.contains("root")) stack.push_back(&tpl["root"]);
    while (!stack.empty()) {
      const nlohmann::json& node = *stack.back();
      stack.pop_back();
      for (const auto& c : node.value("components", nlohmann::json::array())) {
        const std::string where = fs::relative(file.path(), FISH_ASSETS_DIR).string() + " " + node.value("name", "");
        const int key = c.value("langKey", 0);
        if (key > 0) {
          ++labels;
          for (auto& [lang, texts] : languages)
            if (texts[key].empty()) faults.push_back(where + ": key " + std::to_string(key) + " has no " + lang + " text");
        }
        const std::string text = c.value("text", "");
        if (text.empty() || marks.count(text) || !std::regex_search(text, letter)) continue;
        if (c.value("type", "") != "ZvText" || !c.value("isMultiLanguage", false) || key <= 0)
          faults.push_back(where + ": \"" + text + "\" has no language key");
      }
      if (auto kids = node.find("children"); kids != node.end())
        for (const auto& child : *kids) stack.push_back(&child);
    }
  }
  EXPECT_GT(labels, 0);
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}
