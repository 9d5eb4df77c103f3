/*
 * Checks how zipped asset bundles are parsed, loaded by name under a reference count, and
 * preferred over built-in resources. The fixture's tests write bundles and a manifest into the
 * cache folder, then go through the loader singleton, or through the resource manager that asks
 * it. Two pieces of shared state steer the outcome: the version held by the update manager, and
 * the resource manager's bundle switch. Each test writes its files before it touches the loader,
 * and pairs loads with unloads to see when an item leaves the loader's table.
 */
#include <gtest/gtest.h>

#include "ScenesFixture.h"
#include "config/dict/DictManager.h"
#include "engine/core/Console.h"
#include "engine/io/Template.h"
#include "net/http/HttpFile.h"
#include "resources/AssetBundleLoaderManager.h"
#include "resources/AssetBundleUpdateManager.h"
#include "resources/ResourceManager.h"

namespace {

using scenestest::BundleSpec;
using scenestest::MakeManifestBundle;
using scenestest::MakeZip;
using ZvLib::AssetBundleItem;
using ZvLib::AssetBundleItemPtr;
using ZvLib::AssetBundleLoaderManager;

// Builds a template with nothing but a root name, which the tests read back to tell which template
// they were given.
std::string Tpl(const std::string& name) {
  return nlohmann::json{{"format", "template/1"}, {"root", {{"name", name}}}}.dump();
}

class AssetBundleTest : public scenestest::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Bundles load at this version. Tests below set 100006499, one less, to see them refused.
    ZvLib::AssetBundleUpdateManager::Instance()->setAbVersion(100006500);
  }
  // Writes bundles into the cache with a manifest over them.
  void WriteCache(const std::vector<BundleSpec>& bundles) {
    // A bundle's name is also its path under the cache, so "fish/a" is written to the file a in
    // the folder fish.
    for (const auto& b : bundles) scenestest::WriteFile(cache() + "/" + b.name, b.bytes);
    scenestest::WriteFile(cache() + "/Android", MakeManifestBundle(bundles));
  }
  // The cast is unchecked, so it relies on Instance() giving this very class. Calling this creates
  // the singleton if need be, so a test that checks IsCreatedInstance() must do so first.
  AssetBundleLoaderManager* loader() {
    return static_cast<AssetBundleLoaderManager*>(AssetBundleLoaderManager::Instance());
  }
};

TEST(AssetBundleFormatTest, BundlesListLoadAndRefuseDamagedData) {
  // The ending of an entry decides its kind: .tpl.json is a template, .scene.json a scene, and any
  // other .json here a text.
  const std::string bytes = MakeZip(
      {{"ui/panel.tpl.json", Tpl("Panel")}, {"ui/text.json", "[1,2]"}, {"Scenes/Hall.scene.json", "{}"}});
  auto bundle =
      engine::AssetBundle::LoadFromMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "ui");
  ASSERT_NE(bundle, nullptr);
  // Endings are cut off, so "ui/panel.tpl.json" is listed as "ui/panel". The scene is listed
  // apart, which is why LoadAllAssets below gives 2 of the 3 entries.
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"ui/panel", "ui/text"}));
  EXPECT_EQ(bundle->GetAllScenePaths(), (std::vector<std::string>{"Scenes/Hall"}));
  auto tpl = std::dynamic_pointer_cast<const engine::Template>(
      bundle->LoadAsset("ui/panel", typeid(engine::Template)));
  ASSERT_NE(tpl, nullptr);
  EXPECT_EQ(tpl->root().name, "Panel");
  // The type is part of the lookup: the name exists, but as a template, so asking for a text gives
  // null.
  EXPECT_EQ(bundle->LoadAsset("ui/panel", typeid(engine::TextAsset)), nullptr);
  EXPECT_EQ(bundle->LoadAllAssets().size(), 2u);
  bundle->Unload();
  EXPECT_FALSE(bundle->isLoaded());
  EXPECT_TRUE(bundle->GetAllAssetNames().empty());
  EXPECT_EQ(tpl->root().name, "Panel");  // what was taken stays alive

  EXPECT_EQ(engine::AssetBundle::LoadFromMemory({1, 2, 3}), nullptr);
  // Each manifest breaks one rule: an array at the top, a name that is a number, a hash that is
  // not 32 hex digits, and deps given as a string. One bad field makes Parse refuse the whole
  // manifest.
  for (const char* manifest :
       {"[]", "{\"bundles\":[{\"name\":1}]}", "{\"bundles\":[{\"name\":\"a\",\"hash\":\"xyz\"}]}",
        "{\"bundles\":[{\"name\":\"a\",\"deps\":\"b\"}]}"})
    EXPECT_EQ(engine::AssetBundleManifest::Parse(manifest), nullptr) << manifest;
  auto hash = engine::Hash128::Parse("00112233445566778899AABBCCDDEEFF");
  ASSERT_TRUE(hash.has_value());
  // Upper-case digits are read but lower-case ones written, so texts made by ToString can be
  // compared directly.
  EXPECT_EQ(hash->ToString(), "00112233445566778899aabbccddeeff");
}

TEST_F(AssetBundleTest, BundleWithADependencyIsLoadedOnceAndReleasedWhenNothingHoldsIt) {
  WriteCache({{"fish/a", MakeZip({{"fish/a.tpl.json", Tpl("FishA")}}), {"fish/b"}},
              {"fish/b", MakeZip({{"fish/b.json", "{\"b\":1}"}}), {}}});
  ASSERT_TRUE(loader()->hasManifest());
  auto tpl = loader()->getResource<engine::Template>("fish/a");
  ASSERT_NE(tpl, nullptr);
  EXPECT_EQ(tpl->root().name, "FishA");
  // Holding these pointers does not raise refCount, which counts loads and dependency holds. That
  // is why both counts are 1 below.
  AssetBundleItemPtr a = loader()->GetCacheItem("fish/a");
  AssetBundleItemPtr b = loader()->GetCacheItem("fish/b");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->refCount(), 1u);
  EXPECT_EQ(b->refCount(), 1u);
  EXPECT_EQ(a->dependList(), (std::vector<std::string>{"fish/b"}));

  // A second load shares the bundle; B is held once, by A.
  ASSERT_NE(loader()->getResource<engine::Template>("fish/a"), nullptr);
  EXPECT_EQ(a->refCount(), 2u);
  EXPECT_EQ(b->refCount(), 1u);
  // The count of A falls from 2 to 1 here, so it stays. The next unload brings it to 0, A goes,
  // and its single hold on B is given back, so B goes too.
  loader()->unloadResouce("fish/a");
  EXPECT_NE(loader()->GetCacheItem("fish/a"), nullptr);
  loader()->unloadResouce("fish/a");
  EXPECT_EQ(loader()->GetCacheItem("fish/a"), nullptr);
  EXPECT_EQ(loader()->GetCacheItem("fish/b"), nullptr);
  EXPECT_EQ(tpl->root().name, "FishA");
  // Handles taken before the release stay valid: the items left the table, their bundles went.
  EXPECT_EQ(a->refCount(), 0u);
  EXPECT_EQ(a->assetBundle(), nullptr);
  EXPECT_EQ(b->name(), "fish/b");
  // More unloads than loads change nothing.
  loader()->unloadResouce("fish/a");

  // B loaded on its own as well outlives A's release.
  ASSERT_NE(loader()->getResource("fish/b"), nullptr);
  ASSERT_NE(loader()->getResource("fish/a"), nullptr);
  loader()->unloadResouce("fish/a");
  ASSERT_NE(loader()->GetCacheItem("fish/b"), nullptr);
  EXPECT_EQ(loader()->GetCacheItem("fish/b")->refCount(), 1u);
}

TEST_F(AssetBundleTest, OneNameNormalisationForLoadAndUnload) {
  WriteCache({{"atlas/gamescene/gun", MakeZip({{"gun.json", "gun"}}), {}}});
  // Backslashes become slashes, letters become lower case, and blanks at the ends or beside a
  // separator are dropped.
  EXPECT_EQ(AssetBundleLoaderManager::getAbName(" Atlas\\GameScene\\ Gun"), "atlas/gamescene/gun");
  auto text = loader()->getResource<engine::TextAsset>(" Atlas\\GameScene\\ Gun");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "gun");
  ASSERT_NE(loader()->getResource("ATLAS/gamescene/gun"), nullptr);
  // Two spellings led to one item, so its count is 2. The two unloads below use further spellings
  // and must reach the same item to bring it to 0.
  EXPECT_EQ(loader()->GetCacheItem("atlas/gamescene/gun")->refCount(), 2u);
  loader()->unloadResouce("Atlas/GameScene/Gun ");
  loader()->unloadResouce("atlas\\gamescene\\gun");
  EXPECT_EQ(loader()->GetCacheItem("atlas/gamescene/gun"), nullptr);
}

TEST_F(AssetBundleTest, NamesLeavingTheCacheAndOldVersionsNeverLoad) {
  engine::Console::Capture capture;
  scenestest::WriteFile(tempRoot() + "/outside", MakeZip({{"x.json", "x"}}));
  WriteCache({{"a", MakeZip({{"a.json", "a"}}), {"../outside", "/etc/passwd"}}});
  AssetBundleItemPtr a = loader()->LoadAb("a");
  ASSERT_NE(a, nullptr);
  // Both dependency names point outside the cache. They are left out of the list, and the bundle
  // itself still loads.
  EXPECT_TRUE(a->dependList().empty());
  EXPECT_EQ(loader()->LoadAb("../outside"), nullptr);
  EXPECT_EQ(loader()->LoadAb("missing"), nullptr);
  EXPECT_TRUE(capture.Contains("not Exists"));

  // The item is released first, so the LoadAb below cannot be answered from the table and meets
  // the version check.
  loader()->unloadResouce("a");
  ZvLib::AssetBundleUpdateManager::Instance()->setAbVersion(100006499);
  EXPECT_EQ(loader()->LoadAb("a"), nullptr);
}

TEST_F(AssetBundleTest, ResourceManagerAsksTheBundlesFirstWhenSwitchedOn) {
  scenestest::WriteFile(package() + "/assets/Json/only.json", "builtin");
  // The bundle's name is lower case while the request says "Json/only", so the match relies on the
  // loader's normalisation.
  WriteCache({{"json/only", MakeZip({{"only.json", "bundled"}}), {}}});
  ZvLib::IResourceManager* res = ZvLib::ResourceManager::Instance();
  EXPECT_EQ(res->getResource<engine::TextAsset>("Json/only")->text, "builtin");
  EXPECT_FALSE(AssetBundleLoaderManager::IsCreatedInstance());  // the switch's users make it
  res->setUseAssetBundle(true);
  EXPECT_EQ(res->getResource<engine::TextAsset>("Json/only")->text, "bundled");
  // The resource manager passes the unload on to the loader, where the count drops from 1 to 0.
  res->unloadResource("Json/only");
  EXPECT_EQ(loader()->GetCacheItem("json/only"), nullptr);
  // Below the version, the built-in resources serve.
  ZvLib::AssetBundleUpdateManager::Instance()->setAbVersion(100006499);
  EXPECT_EQ(res->getResource<engine::TextAsset>("Json/only")->text, "builtin");
  res->setUseAssetBundle(false);
}

// The tables, language files, product ids and client configuration are text resources read
// through the resource manager, so the switch serves them from the bundles too.
TEST_F(AssetBundleTest, TextResourcesFollowTheSwitch) {
  scenestest::WriteFile(package() + "/assets/Json/only.json", "builtin");
  WriteCache({{"json/only", MakeZip({{"only.json", "bundled"}}), {}}});
  ZvLib::IResourceManager* res = ZvLib::ResourceManager::Instance();
  EXPECT_EQ(ZvDict::LoadTableResource("Json/only"), "builtin");
  res->setUseAssetBundle(true);
  EXPECT_EQ(ZvDict::LoadTableResource("Json/only"), "bundled");
  EXPECT_EQ(ZvLib::LoadTextResource("Json/only"), "bundled");
  // The text is a copy: the bundle's reference is given back at once.
  EXPECT_EQ(loader()->GetCacheItem("json/only"), nullptr);
  // With the switch on, a name found neither in the bundles nor in the package gives no value,
  // which callers can tell from an empty text.
  EXPECT_EQ(ZvLib::LoadTextResource("Json/none"), std::nullopt);
  res->setUseAssetBundle(false);
}

TEST_F(AssetBundleTest, PreloadRunsOnceASecondAfterTheFirstHallEntryAndPinsItsBundles) {
  std::vector<BundleSpec> pre;
  for (const auto& name : AssetBundleLoaderManager::PreLoadList())
    pre.push_back({name, MakeZip({{"x.json", name}}), {}});
  WriteCache(pre);
  loader()->OnEnterHall();
  // These 15 steps fall short of the one-second delay; the 20 further steps below, 35 in all, pass
  // it.
  host().Step(15);
  ASSERT_FALSE(pre.empty());
  EXPECT_EQ(loader()->GetCacheItem(pre[0].name), nullptr);
  host().Step(20);
  for (const auto& b : pre) {
    AssetBundleItemPtr item = loader()->GetCacheItem(b.name);
    ASSERT_NE(item, nullptr) << b.name;
    // CanRelease() being false keeps the item in the table even after the unload below.
    EXPECT_FALSE(item->CanRelease());
    loader()->unloadResouce(b.name);
    EXPECT_NE(loader()->GetCacheItem(b.name), nullptr);  // pinned
  }
  loader()->OnEnterHall();
  host().Step(40);
  // The count is still 0 after 40 more steps, so the second hall entry took no new references.
  EXPECT_EQ(loader()->GetCacheItem(pre[0].name)->refCount(), 0u);
}

}  // namespace

// The bundle is built from the saved bytes when first asked for, so missing or unreadable bytes
// show up as null there and not in setSaveData.
TEST(HttpAssetBundleItemTest, MakesTheBundleFromItsBytesOnFirstReadAndReleasesIt) {
  ZvLib::HttpAssetBudle none;
  EXPECT_EQ(none.assetBundle(), nullptr) << "no bytes yet";

  ZvLib::HttpAssetBudle junk;
  junk.setSaveData({'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'});
  EXPECT_EQ(junk.assetBundle(), nullptr) << "bytes that are no bundle";

  const std::string zip = MakeZip({{"hello.txt", "hi"}});
  ZvLib::HttpAssetBudle item;
  item.setSaveData(std::vector<std::uint8_t>(zip.begin(), zip.end()));
  auto bundle = item.assetBundle();
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(item.assetBundle(), bundle) << "made once, then kept";
  EXPECT_EQ(bundle->GetAllAssetNames(), std::vector<std::string>{"hello"});
  item.Release();
  // The local pointer keeps the object alive, but Release has unloaded its contents, so whoever
  // shares the bundle loses it too.
  EXPECT_FALSE(bundle->isLoaded());
  item.Release();  // nothing held: nothing happens
}
