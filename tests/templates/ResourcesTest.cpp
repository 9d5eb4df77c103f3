// Built-in resources by path and kind, the resource manager over them, atlases with their
// name rules, and the storage paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "PackageFixture.h"
#include "engine/io/Paths.h"
#include "engine/io/Picture.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/Sprite.h"
#include "engine/testing/TestHost.h"
#include "resources/Atlas.h"
#include "resources/AtlasManager.h"
#include "resources/AtlasPathDefine.h"
#include "resources/ResourceManager.h"
#include "resources/TumblefinPath.h"

namespace {

// An atlas whose sprite list has an upper-case name, a name with an extension, a sprite that
// shares the picture's name and a duplicate name (the later one must win).
const char* kSheet = R"({"format": "atlas/1", "image": "Gun.png", "sprites": [
  {"name": "Gun_1", "rect": [0, 0, 32, 32]},
  {"name": "Gun", "rect": [32, 0, 32, 32], "pivot": [0, 1], "border": [1, 2, 3, 4]},
  {"name": "Lock.png", "rect": [64, 0, 32, 32]},
  {"name": "Dup", "rect": [0, 32, 16, 16]},
  {"name": "Dup", "rect": [16, 32, 16, 16]},
  {"name": "Outside", "rect": [120, 60, 32, 32]}]})";

void WriteGunAtlas(fixture::Package& pkg) {
  // A 128 x 64 picture of its own: the sprites above sit inside it, but for "Outside".
  engine::Picture sheet{128, 64, std::vector<std::uint8_t>(128 * 64 * 4, 0xFF)};
  const std::vector<std::uint8_t> png = sheet.EncodePng();
  pkg.Write("Atlas/Common/Gun.png", std::string(png.begin(), png.end()));
  pkg.Write("Atlas/Common/Gun.atlas.json", kSheet);
}

}  // namespace

TEST(Resources, AnAtlasPathHoldsThePictureThenItsSpritesInSheetOrder) {
  fixture::Package pkg;
  WriteGunAtlas(pkg);
  auto all = engine::Resources::LoadAll("Atlas/Common/Gun");
  std::vector<std::string> names;
  for (auto& a : all) names.push_back(a->name);
  // The sprite outside the picture is left out.
  ASSERT_EQ(names, (std::vector<std::string>{"Gun", "Gun_1", "Gun", "Lock.png", "Dup", "Dup"}));
  auto* tex = dynamic_cast<const engine::TextureAsset*>(all[0].get());
  ASSERT_TRUE(tex && tex->texture && tex->texture->picture);
  EXPECT_EQ(tex->texture->width, 128);
  auto* gun = dynamic_cast<const engine::SpriteAsset*>(all[2].get());
  ASSERT_TRUE(gun);
  EXPECT_EQ(gun->sprite->rect, (engine::Rect{32, 0, 32, 32}));
  EXPECT_EQ(gun->sprite->pivot, engine::Vector2(0, 1));
  EXPECT_EQ(gun->sprite->border, (engine::SpriteBorder{1, 2, 3, 4}));
  EXPECT_EQ(gun->sprite->texture, tex->texture);
  // Loaded once and kept.
  EXPECT_EQ(engine::Resources::LoadAll("Atlas/Common/Gun")[1], all[1]);
}

namespace {

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Resources loaded while pictures are not decoded; decoding is on again afterwards.
struct WithoutDecoding {
  WithoutDecoding() { engine::Resources::SetDecodePictures(false); }
  ~WithoutDecoding() { engine::Resources::SetDecodePictures(true); }
};

struct Loaded {
  std::vector<std::string> names;
  std::vector<engine::Rect> rects;
  int width = 0, height = 0;
  bool pixels = false;
};

Loaded LoadForCompare(std::string_view path) {
  engine::Resources::ClearCache();
  Loaded out;
  for (auto& a : engine::Resources::LoadAll(path)) {
    out.names.push_back(a->name);
    if (auto* t = dynamic_cast<const engine::TextureAsset*>(a.get())) {
      out.width = t->texture->width;
      out.height = t->texture->height;
      out.pixels = t->texture->picture != nullptr;
    }
    if (auto* sp = dynamic_cast<const engine::SpriteAsset*>(a.get())) out.rects.push_back(sp->sprite->rect);
  }
  return out;
}

}  // namespace

// Files are read whole, binary, whatever their size; an empty file is an empty text, a missing
// one none.
TEST(Resources, WholeFilesAreReadByteForByte) {
  fixture::Package pkg;
  std::string big(100000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
  pkg.Write("Json/Big.bytes", big);
  pkg.Write("Json/Empty.txt", "");
  EXPECT_EQ(engine::ReadWholeFile(pkg.dir() + "/assets/Json/Big.bytes"), std::optional<std::string>(big));
  EXPECT_EQ(engine::Resources::LoadText("Json/Empty"), std::optional<std::string>(""));
  EXPECT_EQ(engine::ReadWholeFile(pkg.dir() + "/assets/Json/Missing.txt"), std::nullopt);
  pkg.Write("Sound/big.wav", big);
  auto clip = engine::Resources::Load<engine::AudioClipFile>("Sound/big");
  ASSERT_TRUE(clip);
  EXPECT_EQ(std::string(clip->bytes.begin(), clip->bytes.end()), big);
}

// Every picture the package ships: the header gives the size the decoder finds.
TEST(Picture, TheHeaderGivesTheDecodedSizeOfEveryShippedPicture) {
  int seen = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(FISH_ASSETS_DIR)) {
    const auto ext = entry.path().extension();
    if (ext != ".png" && ext != ".jpg") continue;
    const auto bytes = FileBytes(entry.path());
    auto decoded = engine::Picture::Decode(bytes);
    auto size = engine::Picture::ReadSize(bytes);
    ASSERT_TRUE(decoded && size) << entry.path();
    EXPECT_EQ(size->width, decoded->width) << entry.path();
    EXPECT_EQ(size->height, decoded->height) << entry.path();
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

TEST(Picture, TheHeaderOfAJpgAndOfBrokenFiles) {
  engine::Picture pic;
  pic.width = 24;
  pic.height = 10;
  pic.rgba.assign(24 * 10 * 4, 200);
  const auto jpg = pic.EncodeJpg();
  const auto png = pic.EncodePng();
  ASSERT_FALSE(jpg.empty());
  ASSERT_FALSE(png.empty());
  auto size = engine::Picture::ReadSize(jpg);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 24);
  EXPECT_EQ(size->height, 10);

  auto cut = [](const std::vector<std::uint8_t>& b, size_t n) { return std::vector<std::uint8_t>(b.begin(), b.begin() + n); };
  std::vector<std::uint8_t> zeroWide = png;
  zeroWide[16] = zeroWide[17] = zeroWide[18] = zeroWide[19] = 0;
  std::vector<std::uint8_t> hugeChunk = png;
  hugeChunk[33] = 0x7F;  // the chunk after the header claims 2 GiB
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } broken[] = {
      {"empty", {}},
      {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"png signature only", cut(png, 8)},
      {"png without its end chunk", cut(png, png.size() - 12)},
      {"png cut in its header", cut(png, 20)},
      {"png of width 0", zeroWide},
      {"png chunk longer than the file", hugeChunk},
      {"jpg start marker only", cut(jpg, 2)},
      {"jpg cut before its frame header", cut(jpg, 20)},
  };
  for (const auto& c : broken) EXPECT_FALSE(engine::Picture::ReadSize(c.bytes)) << c.what;
}

// A host that draws nothing loads the same textures and sprites, sized from the headers,
// without pixels: a plain picture, an atlas (its sprite outside the picture still left out)
// and a file that is no picture (no sprite either way).
TEST(Resources, WithoutDecodingTheSameTexturesAndSpritesComeWithoutPixels) {
  fixture::Package pkg;
  WriteGunAtlas(pkg);
  pkg.CopyAsset("Atlas/GameScene/Gun.png");
  pkg.Write("UIItem/Broken.png", "\x89PNG\r\n\x1a\nnot really");
  for (const char* path : {"Atlas/Common/Gun", "Atlas/GameScene/Gun", "UIItem/Broken"}) {
    const Loaded decoded = LoadForCompare(path);
    Loaded sized;
    {
      WithoutDecoding off;
      sized = LoadForCompare(path);
    }
    EXPECT_EQ(sized.names, decoded.names) << path;
    EXPECT_EQ(sized.rects, decoded.rects) << path;
    EXPECT_EQ(sized.width, decoded.width) << path;
    EXPECT_EQ(sized.height, decoded.height) << path;
    EXPECT_EQ(decoded.pixels, decoded.width > 0) << path;
    EXPECT_FALSE(sized.pixels) << path;
  }
  EXPECT_EQ(LoadForCompare("Atlas/Common/Gun").width, 128);
  EXPECT_TRUE(LoadForCompare("UIItem/Broken").names.size() == 1);  // the texture, no sprite
}

TEST(Resources, KindsByEndingAndPathsThatLeaveTheFolderGiveNothing) {
  fixture::Package pkg;
  pkg.Write("UIItem/Tip.tpl.json", R"({"format": "template/1", "root": {"name": "Tip"}})");
  pkg.Write("UIItem/Tip.json", R"({"a": 1})");
  pkg.Write("Sound/ui/button.wav", "RIFF....");
  EXPECT_TRUE(engine::Resources::Load<engine::Template>("UIItem/Tip"));
  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("UIItem/Tip")->text, R"({"a": 1})");
  EXPECT_EQ(engine::Resources::Load<engine::AudioClipFile>("Sound/ui/button")->bytes.size(), 8u);
  EXPECT_EQ(engine::Resources::LoadText("UIItem/Tip"), std::optional<std::string>(R"({"a": 1})"));
  EXPECT_TRUE(engine::Resources::LoadAll("UIItem/Missing").empty());
  EXPECT_TRUE(engine::Resources::LoadAll("../assets/UIItem/Tip").empty());
  EXPECT_TRUE(engine::Resources::LoadAll("/etc/passwd").empty());
  EXPECT_EQ(engine::Resources::ListPaths("UIItem", ".tpl.json"), (std::vector<std::string>{"UIItem/Tip"}));
}

TEST(Resources, TheBundledFontComesFromThePackageOrTheSystemFonts) {
  auto font = engine::Resources::LoadFont("Fonts/DejaVuSans");
  ASSERT_TRUE(font);
  EXPECT_GT(font->bytes.size(), 1000u);
  EXPECT_EQ(font->name, "DejaVuSans");
  // Only the fonts folder falls back to the system's fonts.
  EXPECT_FALSE(engine::Resources::LoadFont("UIPanel/DejaVuSans"));
}

TEST(ResourceManager, LoadsByKindClonesWithTheTemplateNameAndNeverUnloads) {
  engine::testing::TestHost host;
  fixture::Package pkg;
  pkg.Write("UIPanel/Box.tpl.json",
            R"({"format": "template/1", "root": {"name": "Box", "children": [{"name": "lid"}]}})");
  pkg.Write("Json/tDictBox.json", "[]");
  ZvLib::IResourceManager* res = ZvLib::ResourceManager::Instance();
  EXPECT_FALSE(res->useAssetBundle());
  EXPECT_EQ(res->getResource<engine::TextAsset>("Json/tDictBox")->text, "[]");
  EXPECT_FALSE(res->getResource<engine::Template>("Json/tDictBox"));
  EXPECT_FALSE(res->getResource<engine::TextAsset>("UIPanel/Box"));

  engine::SceneObject* box = res->getResourceClone("UIPanel/Box");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->GetName(), "Box");
  ASSERT_TRUE(box->FindChild("lid"));
  res->unloadResource("UIPanel/Box");
  EXPECT_TRUE(res->getResource<engine::Template>("UIPanel/Box"));
  engine::SceneObject* copy = res->getResourceClone(box);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, box);
  EXPECT_EQ(copy->GetName(), "Box");

  EXPECT_EQ(res->getResourceClone(std::string()), nullptr);
  EXPECT_EQ(res->getResourceClone("UIPanel/None"), nullptr);
  EXPECT_EQ(res->getResourceClone(static_cast<engine::SceneObject*>(nullptr)), nullptr);
  // The switch has no bundle loader behind it: loads stay with the built-in resources.
  res->setUseAssetBundle(true);
  EXPECT_TRUE(res->getResourceClone("UIPanel/Box"));
  res->setUseAssetBundle(false);
}

TEST(Atlas, SpritesByNameWithOrWithoutExtensionInAnyCaseLaterNameWins) {
  engine::testing::TestHost host;
  fixture::Package pkg;
  WriteGunAtlas(pkg);
  ZvLib::Atlas atlas;
  EXPECT_FALSE(atlas.load(""));
  ASSERT_TRUE(atlas.load("Atlas/Common/Gun"));
  EXPECT_EQ(atlas.path(), "Atlas/Common/Gun");
  struct Case {
    const char* name;
    const char* ext;
    const char* rectX;  // x of the expected sprite, or null for none
  };
  const Case cases[] = {
      {"Gun_1", "png", "0"},  // no element "gun_1.png": the bare name matches
      {"gun_1", "png", "0"},       {"GUN_1", "", "0"},
      {"Lock", "png", "64"},                              // an element named with its extension
      {"lock", "PNG", "64"},       {"Dup", "png", "16"},  // two equal names: the later one
      {"Gun", "png", "32"},                               // the sprite after the picture of the same name
      {"Missing", "png", nullptr}, {"", "png", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "." + c.ext);
    auto s = atlas.getSprite(c.name, c.ext);
    if (!c.rectX) {
      EXPECT_FALSE(s);
    } else {
      ASSERT_TRUE(s);
      EXPECT_EQ(s->rect.x, std::stof(c.rectX));
    }
  }
  atlas.Clear();
  EXPECT_FALSE(atlas.getSprite("Gun_1", "png"));
}

TEST(Atlas, APictureMatchedByNameGivesNoSprite) {
  engine::testing::TestHost host;
  fixture::Package pkg;
  pkg.CopyAsset("Atlas/Common/Common2.png");
  pkg.Write(
      "Atlas/Common/Common2.atlas.json",
      R"({"format": "atlas/1", "image": "Common2.png", "sprites": [{"name": "Icon_Gold", "rect": [0, 32, 32, 32]}]})");
  ZvLib::Atlas atlas;
  ASSERT_TRUE(atlas.load(AtlasPathDefine::CONST_COMMON2_PATH));
  EXPECT_TRUE(atlas.getSprite("Icon_Gold", "png"));
  EXPECT_FALSE(atlas.getSprite("Common2", "png"));  // that name is the picture's
}

TEST(AtlasManager, KeepsAtlasesOnlyWhenAskedAndUntilClear) {
  engine::testing::TestHost host;
  ZvLib::IAtlasManager* mgr = ZvLib::AtlasManager::Instance();
  static_cast<ZvLib::AtlasManager*>(mgr)->Clear();
  EXPECT_EQ(mgr->LoadAtlas("", true), nullptr);
  auto a = mgr->LoadAtlas(AtlasPathDefine::CONST_COMMON2_PATH, true);
  auto b = mgr->LoadAtlas(AtlasPathDefine::CONST_COMMON2_PATH, true);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(a->getSprite("Icon_Gold", "png"));
  // The usual caller clears the atlas after taking its sprite; the kept one still serves.
  a->Clear();
  EXPECT_TRUE(mgr->LoadAtlas(AtlasPathDefine::CONST_COMMON2_PATH, true)->getSprite("icon_gold", "png"));

  auto c = mgr->LoadAtlas(AtlasPathDefine::CONST_COMMON2_PATH, false);
  auto d = mgr->LoadAtlas("Atlas/Common/Transparent", false);
  auto e = mgr->LoadAtlas("Atlas/Common/Transparent", false);
  EXPECT_NE(d, e);
  EXPECT_TRUE(d->getSprite("Transparent", "png"));
  // A path without resources still loads (an empty atlas), as the resource system answers.
  auto none = mgr->LoadAtlas("Atlas/Nothing/Here", false);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->getSprite("x", "png"));

  static_cast<ZvLib::AtlasManager*>(mgr)->Release();
  EXPECT_FALSE(a->getSprite("Icon_Gold", "png"));  // dropped with the table
  EXPECT_NE(mgr->LoadAtlas(AtlasPathDefine::CONST_COMMON2_PATH, true), a);
}

TEST(TumblefinPath, FoldersUnderThePackageAndThePersistentFolder) {
  char tmpl[] = "/tmp/fish-persist-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string oldPersistent = engine::Paths::PersistentDir();
  engine::Paths::SetPersistentDir(dir);
  TumblefinPath* p = TumblefinPath::Instance();
  p->ResetForTests();
  EXPECT_EQ(p->StreamingAssetsPath(), "jar:file://" + engine::Paths::PackageDir() + "!/assets/");
  EXPECT_EQ(p->AssetBundlePath(), "jar:file://" + engine::Paths::PackageDir() + "!/assets/AssetBundle");
  EXPECT_EQ(p->CachePath(), dir);
  EXPECT_EQ(p->CacheCDNPath(), dir + "/cdncache");
  EXPECT_EQ(p->CacheAssetBundlePath(), dir + "/AssetBundle");
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/cdncache"));
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/AssetBundle"));
  p->ResetForTests();
  engine::Paths::SetPersistentDir(oldPersistent);
  std::filesystem::remove_all(dir);
}
