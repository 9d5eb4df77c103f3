// Every template and atlas sheet of the built-in resources loads and builds without an
// unknown component, an unknown field or a broken reference.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PackageFixture.h"
#include "RegisterEverything.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/Console.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/RenderRegistration.h"
#include "engine/testing/TestHost.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/ui/UiRegistration.h"
#include "framework/PoolManager.h"
#include "game/scene/GameSceneRegistration.h"
#include "ui/ScaleView.h"
#include "ui/WidgetRegistration.h"
#include "app/startup/StartupServices.h"
#include "config/ClientInfo.h"

namespace {

struct LintResult {
  int templates = 0;
  std::vector<std::string> errors;
};

// Builds a scene as the scene loader does: each root object is a template of its own, so its
// references resolve from that root.
void LintScene(const std::string& path, std::vector<std::string>& errors) {
  const std::string file = engine::Resources::FindFile(path, {".tpl.json"});
  std::ifstream in(file);
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  for (const auto& child : scene["root"].value("children", nlohmann::json::array())) {
    const nlohmann::json one = {{"format", scene.value("format", "template/1")}, {"root", child}};
    auto t = engine::Template::Parse(one.dump(), path + "/" + child.value("name", ""), &errors);
    if (!t) {
      errors.push_back("scene " + path + ": a root object is no template");
      continue;
    }
    engine::SceneObject* o = engine::Instantiate(*t, nullptr, &errors);
    if (o) engine::DestroyImmediate(o);
  }
}

// Loads and builds every template under assets/ and loads every atlas sheet.
LintResult LintResources() {
  LintResult r;
  engine::testing::TestHost host;
  for (const std::string& path : engine::Resources::ListPaths("", ".tpl.json")) {
    ++r.templates;
    const bool scene = path.rfind("Scenes/", 0) == 0;
    // A scene read as one tree would resolve its references from the scene node, which the
    // loader never builds: only whether it reads at all counts here.
    std::vector<std::string> wholeTree;
    auto t = engine::Resources::LoadTemplate(path, scene ? &wholeTree : &r.errors);
    if (!t) {
      r.errors.insert(r.errors.end(), wholeTree.begin(), wholeTree.end());
      r.errors.push_back("template " + path + ": does not load");
      continue;
    }
    if (scene) {
      LintScene(path, r.errors);
      continue;
    }
    engine::SceneObject* o = engine::Instantiate(*t, nullptr, &r.errors);
    if (o) engine::DestroyImmediate(o);
  }
  // The start scene's main controller switches the debug log off, as it does at start-up.
  ZvLib::ClientInfo::Instance()->enableDebug(true);
  for (const std::string& path : engine::Resources::ListPaths("", ".atlas.json")) {
    engine::Console::Capture capture;
    if (engine::Resources::LoadAtlasSprites(path).empty())
      r.errors.push_back("atlas " + path + ": no sprites");
    for (auto& line : capture.Lines())
      if (line.kind != engine::LogKind::Info) r.errors.push_back(line.text);
  }
  return r;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (auto& l : lines) s += l + "\n";
  return s;
}

}  // namespace

TEST(TemplateLint, EveryBuiltInTemplateAndAtlasLoadsCleanly) {
  RegisterEverything();
  engine::Resources::ClearCache();
  LintResult r = LintResources();
  EXPECT_GT(r.templates, 0);
  EXPECT_TRUE(r.errors.empty()) << Joined(r.errors);
}

TEST(TemplateLint, CatchesUnknownComponentsFieldsAndBrokenReferences) {
  RegisterEverything();
  fixture::Package pkg;
  pkg.Write("UIPanel/Bad.tpl.json", R"({"format": "template/1", "root": {"name": "Bad", "children": [
    {"name": "window", "components": [{"type": "ScaleView", "sizeTyp": 1}]},
    {"name": "btnClose", "components": [{"type": "Buton"}]}]}})");
  pkg.Write("UIItem/Broken.tpl.json", R"({"format": "template/1", "root": {"name": "Broken",
    "components": [{"type": "PoolItem", "poolName": {"$ref": "nothing"}}]}})");
  pkg.Write("Scenes/Hall.tpl.json", "{ not json");
  // Right when read as one tree, broken as the loader builds it (each root on its own).
  pkg.Write("Scenes/Split.tpl.json", R"({"format": "template/1", "root": {"name": "Scenes/Split", "children": [
    {"name": "Canvas", "components": [{"type": "PoolItem", "poolName": {"$ref": "Canvas/Item"}}],
     "children": [{"name": "Item"}]}]}})");
  pkg.Write("Atlas/X/X.atlas.json", R"({"format": "atlas/1", "image": "X.png", "sprites": []})");
  LintResult r = LintResources();
  EXPECT_EQ(r.templates, 4);
  std::string all = Joined(r.errors);
  EXPECT_NE(all.find("template UIPanel/Bad: node btnClose: unknown component Buton"), std::string::npos)
      << all;
  EXPECT_NE(all.find("template UIPanel/Bad: node window: ScaleView: unknown field sizeTyp"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("template UIItem/Broken: node Broken: PoolItem.poolName: broken reference nothing"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("template Scenes/Hall: not JSON"), std::string::npos) << all;
  EXPECT_NE(all.find("template Scenes/Split/Canvas: node Canvas: PoolItem.poolName: broken reference Canvas/Item"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("atlas Atlas/X/X: no picture Atlas/X/X.png"), std::string::npos) << all;
}
