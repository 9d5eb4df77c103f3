// The host's asset bundles on Linux, kept next to their only users (the bundle loader and the
// resource update).
//
// A bundle is one zip archive (read with the host's zip reader) whose entries are resource
// files named as in the built-in resources, the ending telling the kind:
//   X.tpl.json (template), X.json / X.txt / X.bytes (text), X.wav / X.ogg / X.mp3 (clip),
//   X.png / X.jpg (picture), X.scene.json (a scene, in the scene file format).
// The asset names are the entry names without their ending, in archive order; the scene
// paths likewise for the scene entries.
//
// The manifest bundle holds one entry "AssetBundleManifest", a JSON record
//   {"bundles": [{"name": "atlas/gamescene/gun", "hash": "<32 hex digits>", "deps": ["..."]}]}
// with every bundle's name, its 128-bit hash (the MD5 of the bundle file) and its direct
// dependencies. Everything read from a bundle is untrusted: a damaged archive or manifest
// fails the load and never throws.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/io/Resources.h"

namespace engine {

struct Hash128 {
  std::array<std::uint8_t, 16> bytes{};
  bool isValid() const;  // not all zero
  // 32 lower-case hex digits.
  std::string ToString() const;
  // From 32 hex digits (either case); empty for anything else.
  static std::optional<Hash128> Parse(std::string_view hex);
  // The hash of a bundle file's bytes.
  static Hash128 Of(std::string_view bytes);
  bool operator==(const Hash128&) const = default;
  // The two 64-bit halves folded together: equal hashes give equal codes.
  std::size_t GetHashCode() const {
    std::uint64_t lo = 0, hi = 0;
    for (int i = 0; i < 8; ++i) {
      lo = (lo << 8) | bytes[static_cast<std::size_t>(i)];
      hi = (hi << 8) | bytes[static_cast<std::size_t>(i + 8)];
    }
    return static_cast<std::size_t>(lo ^ (hi * 0x9E3779B97F4A7C15ull));
  }
};

class AssetBundleManifest {
 public:
  static constexpr const char* kAssetName = "AssetBundleManifest";
  // Null when the text is no manifest.
  static std::shared_ptr<const AssetBundleManifest> Parse(std::string_view text);

  // Bundle names in manifest order (a later equal name replaces an earlier entry in place).
  std::vector<std::string> GetAllAssetBundles() const;
  Hash128 GetAssetBundleHash(std::string_view name) const;  // zero when absent
  std::vector<std::string> GetDirectDependencies(std::string_view name) const;

 private:
  struct Entry {
    std::string name;
    Hash128 hash;
    std::vector<std::string> deps;
  };
  std::vector<Entry> entries_;
};

class AssetBundle {
 public:
  // The most a bundle may unpack to.
  static constexpr std::size_t kMaxBundleBytes = 256u << 20;

  // Null when the file cannot be read or is no bundle.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& filePath);
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> bytes, std::string name = {});

  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  // Asset names in archive order (empty once unloaded).
  std::vector<std::string> GetAllAssetNames() const;
  std::vector<std::string> GetAllScenePaths() const;
  // The named asset as the given kind (engine::Template, TextAsset, AudioClipFile,
  // TextureAsset), or null (absent, another kind, unreadable, unloaded).
  std::shared_ptr<const Asset> LoadAsset(std::string_view assetName, const std::type_info& kind) const;
  std::vector<std::shared_ptr<const Asset>> LoadAllAssets() const;
  // The text of a scene entry, or empty.
  std::optional<std::string> LoadSceneText(std::string_view scenePath) const;
  // The manifest this bundle holds, or null.
  std::shared_ptr<const AssetBundleManifest> LoadManifest() const;
  // Drops the bundle's data; assets already taken from it stay alive (they are copies).
  void Unload();

 private:
  struct Entry {
    std::string assetName;  // without the ending
    std::string ending;     // ".tpl.json", ".png", ...
    std::vector<std::uint8_t> bytes;
  };
  std::shared_ptr<const Asset> Make(const Entry& e) const;
  std::string name_;
  bool loaded_ = true;
  std::vector<Entry> entries_;
};

}  // namespace engine
