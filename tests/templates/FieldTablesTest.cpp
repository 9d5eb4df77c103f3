// Every field that a component type lists is set by a template and kept by a clone: for each
// registered type with a field list, a template sets every field to a value other than a fresh
// component's, and the clone of the built object must hold the same values (references
// pointing into the clone).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RegisterEverything.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Template.h"
#include "engine/testing/TestHost.h"

namespace {

TEST(FieldTables, EveryListedFieldSurvivesATemplateReadAndAClone) {
  engine::testing::TestHost host;
  RegisterEverything();
  auto& reg = engine::ComponentRegistry::Instance();
  int listed = 0;
  for (const std::string& name : reg.Names()) {
    const engine::ComponentType* type = reg.Find(name);
    if (!type || type->fields.empty()) continue;
    SCOPED_TRACE(name);
    ++listed;
    engine::SceneObject* freshObject = engine::SceneObject::Create("fresh");
    freshObject->SetActive(false);
    engine::Component* fresh = type->add(*freshObject);
    ASSERT_TRUE(fresh);

    nlohmann::json entry = {{"type", name}};
    std::set<std::string> targets;
    for (const engine::FieldInfo& f : type->fields) {
      entry[f.name] = f.sample(*fresh);
      std::string t = f.target ? f.target() : "";
      if (!t.empty() && t != "Transform") targets.insert(t);
    }
    nlohmann::json target = {{"name", "target"}, {"components", nlohmann::json::array()}};
    for (const std::string& t : targets) {
      if (t == "RectTransform")
        target["rect"] = nlohmann::json::object();
      else
        target["components"].push_back({{"type", t}});
    }
    nlohmann::json doc = {{"format", "template/1"},
                          {"root",
                           {{"name", "root"},
                            {"active", false},
                            {"components", nlohmann::json::array({entry})},
                            {"children", nlohmann::json::array({target})}}}};
    std::vector<std::string> errors;
    auto tpl = engine::Template::Parse(doc.dump(), "FieldTables/" + name, &errors);
    ASSERT_TRUE(tpl);
    engine::SceneObject* built = engine::Instantiate(*tpl, nullptr, &errors);
    EXPECT_EQ(errors, std::vector<std::string>{});
    ASSERT_TRUE(built);
    const engine::Component* read = type->find(*built);
    ASSERT_TRUE(read);
    engine::SceneObject* copy = engine::Instantiate(*built, nullptr, &errors);
    ASSERT_TRUE(copy);
    const engine::Component* cloned = type->find(*copy);
    ASSERT_TRUE(cloned);
    for (const engine::FieldInfo& f : type->fields) {
      EXPECT_FALSE(f.same(*fresh, *read)) << f.name << ": the template did not set it";
      EXPECT_TRUE(f.same(*read, *cloned)) << f.name << ": the clone lost it";
    }
  }
  EXPECT_GT(listed, 0);
}

// The client's own toolkit types describe their template fields with a field list, so the
// test above covers them; only a type that takes no settings from a template goes without.
TEST(FieldTables, EveryToolkitTypeThatTakesSettingsHasAFieldList) {
  engine::testing::TestHost host;
  auto& reg = engine::ComponentRegistry::Instance();
  for (const std::string& name : reg.Names()) reg.Unregister(name);
  ZvLib::RegisterPoolComponents();
  ZvLib::RegisterScreenComponents();
  ZvLib::RegisterWidgetComponents();
  std::vector<std::string> toolkit = reg.Names();
  RegisterEverything();
  std::vector<std::string> without;
  for (const std::string& name : toolkit)
    if (reg.Find(name)->fields.empty()) without.push_back(name);
  const std::vector<std::string> noSettings = {"CameraScale", "EventTriggerListener", "MessageNotify",
                                               "WaitWindow",  "WindowBase",           "WindowManager"};
  EXPECT_EQ(without, noSettings);
}

}  // namespace
