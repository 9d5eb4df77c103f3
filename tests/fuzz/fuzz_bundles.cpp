// Asset bundles, their manifest and the resource update's archives, as downloaded bytes. The
// first byte picks the reader of the rest: a bundle loaded from memory with every asset,
// scene and manifest taken from it; a manifest text; or an archive unpacked into a folder.
// Damaged input fails the load and never throws, and no unpacked file lands outside its folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/io/Template.h"
#include "resources/AssetBundle.h"
#include "resources/AssetBundleUpdateManager.h"

namespace {

void ReadBundle(std::vector<std::uint8_t> bytes) {
  auto bundle = engine::AssetBundle::LoadFromMemory(std::move(bytes), "fuzz");
  if (!bundle) return;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    (void)bundle->LoadAsset(name, typeid(engine::Template));
    (void)bundle->LoadAsset(name, typeid(engine::TextAsset));
  }
  (void)bundle->LoadAllAssets();
  for (const std::string& scene : bundle->GetAllScenePaths()) (void)bundle->LoadSceneText(scene);
  if (auto manifest = bundle->LoadManifest())
    for (const std::string& name : manifest->GetAllAssetBundles())
      (void)manifest->GetDirectDependencies(name);
  bundle->Unload();
}

void ReadManifest(std::string_view text) {
  auto manifest = engine::AssetBundleManifest::Parse(text);
  if (!manifest) return;
  for (const std::string& name : manifest->GetAllAssetBundles()) {
    (void)manifest->GetAssetBundleHash(name);
    (void)manifest->GetDirectDependencies(name);
  }
}

// Unpacks into <root>/unzip/out; anything that appears in <root>/unzip beside "out" escaped.
void Unpack(const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path box = fishfuzz::FuzzPackage::Get().root() / "unzip";
  std::error_code ec;
  std::filesystem::remove_all(box, ec);
  if (!std::filesystem::create_directories(box / "out", ec)) return;  // the machine's disk, not the input
  (void)ZipUtility::UnzipFile(bytes, (box / "out").string(), "", nullptr);
  for (const auto& e : std::filesystem::directory_iterator(box, ec))
    if (e.path().filename() != "out") std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fishfuzz::Host();
  if (size == 0) return 0;
  std::vector<std::uint8_t> rest(data + 1, data + size);
  switch (data[0] % 3) {
    case 0:
      ReadBundle(std::move(rest));
      break;
    case 1:
      ReadManifest(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
      break;
    default:
      Unpack(rest);
      break;
  }
  return 0;
}
