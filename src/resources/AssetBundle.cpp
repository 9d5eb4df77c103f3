/*
 * Reads asset bundles, which are ZIP archives, and the JSON manifest that lists bundles with their
 * hashes and dependencies. Loading unpacks every file entry into memory and splits its name into
 * asset name and ending; nothing is decoded yet. The load calls later pick entries by name and
 * build the typed asset from the ending, afresh on each call, since no result is cached. Unload
 * drops the entries, after which those calls return null or empty results.
 */
#include "resources/AssetBundle.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/device/Crypto.h"
#include "engine/io/Picture.h"
#include "engine/io/Template.h"
#include "engine/io/Zip.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

// Longest endings first, so that "x.tpl.json" is a template and not a text.
constexpr std::array<std::string_view, 10> kEndings = {".scene.json", ".tpl.json", ".json", ".txt", ".bytes",
                                                       ".wav",        ".ogg",      ".mp3",  ".png", ".jpg"};

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::string BaseName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Gives -1 for anything that is not a hex digit, which Hash128::Parse relies on to reject the
// text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// ---- Hash128 ----

bool Hash128::isValid() const {
  // All zero bytes count as "no hash".
  return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
}

std::string Hash128::ToString() const {
  return Crypto::HexLower(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<Hash128> Hash128::Parse(std::string_view hex) {
  // Exactly 32 digits, two per byte and high digit first: "a7" gives 10 * 16 + 7 = 167.
  if (hex.size() != 32) return std::nullopt;
  Hash128 h;
  for (size_t i = 0; i < 16; ++i) {
    const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    h.bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return h;
}

Hash128 Hash128::Of(std::string_view data) {
  const std::string digest = Crypto::Md5(data);
  Hash128 h;
  // Takes the digest's bytes as they are, not as hex text, and never more than the 16 that fit.
  std::copy_n(reinterpret_cast<const std::uint8_t*>(digest.data()), std::min<size_t>(16, digest.size()),
              h.bytes.begin());
  return h;
}

// ---- manifest ----

std::shared_ptr<const AssetBundleManifest> AssetBundleManifest::Parse(std::string_view text) {
  // With exceptions turned off, malformed JSON comes back as a discarded value, tested on the next
  // line.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("bundles") || !j["bundles"].is_array())
    return nullptr;
  auto m = std::make_shared<AssetBundleManifest>();
  // One malformed entry rejects the whole manifest, so a caller never works from a partial list.
  // Hash and deps may be absent, but if present they must have the right type.
  for (const auto& b : j["bundles"]) {
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) return nullptr;
    Entry e;
    e.name = b["name"].get<std::string>();
    if (b.contains("hash")) {
      if (!b["hash"].is_string()) return nullptr;
      auto h = Hash128::Parse(b["hash"].get<std::string>());
      if (!h) return nullptr;
      e.hash = *h;
    }
    if (b.contains("deps")) {
      if (!b["deps"].is_array()) return nullptr;
      for (const auto& d : b["deps"]) {
        if (!d.is_string()) return nullptr;
        e.deps.push_back(d.get<std::string>());
      }
    }
    // A repeated name replaces the earlier entry in its place: the last one wins and names stay
    // unique.
    auto same = std::find_if(m->entries_.begin(), m->entries_.end(),
                             [&](const Entry& x) { return x.name == e.name; });
    if (same != m->entries_.end())
      *same = std::move(e);
    else
      m->entries_.push_back(std::move(e));
  }
  return m;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.name);
  return out;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.name == name) return e.hash;
  return {};
}

// Only the bundle's own list; a caller that needs dependencies of dependencies must follow them
// itself. An unknown bundle gives an empty list, just like one without dependencies.
std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.name == name) return e.deps;
  return {};
}

// ---- bundle ----

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& filePath) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) return nullptr;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  return LoadFromMemory(std::move(bytes), BaseName(filePath));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes, std::string name) {
  auto reader = ZipReader::Open(bytes);
  if (!reader) return nullptr;
  auto bundle = std::make_shared<AssetBundle>();
  bundle->name_ = std::move(name);
  // Counted over all entries, so the limit holds for the bundle as a whole and not per file.
  std::size_t total = 0;
  for (size_t i = 0; i < reader->EntryCount(); ++i) {
    auto entry = reader->EntryAt(i);
    if (!entry) return nullptr;
    if (entry->isDirectory || entry->name.empty()) continue;
    Entry e;
    e.assetName = entry->name;
    // Stops at the first match, so "ui/menu.tpl.json" becomes asset "ui/menu" with ending
    // ".tpl.json". A name with no known ending stays whole, and Make treats it as text.
    for (std::string_view end : kEndings)
      if (EndsWith(entry->name, end)) {
        e.ending = std::string(end);
        e.assetName = entry->name.substr(0, entry->name.size() - end.size());
        break;
      }
    std::string error;
    const bool ok = reader->ReadEntry(
        i, 64 * 1024,
        [&](std::span<const std::uint8_t> chunk) {
          // A bundle is untrusted: an archive that unpacks to more than it may is refused.
          total += chunk.size();
          // Tested before the chunk is stored, so the kept bytes never exceed the limit; reaching
          // it exactly is allowed.
          if (total > kMaxBundleBytes) return false;
          e.bytes.insert(e.bytes.end(), chunk.begin(), chunk.end());
          return true;
        },
        error);
    // One unreadable entry fails the whole load rather than leaving a bundle with gaps.
    if (!ok) return nullptr;
    bundle->entries_.push_back(std::move(e));
  }
  return bundle;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  // Names come without endings, so "icon.png" and "icon.txt" list "icon" twice.
  for (const auto& e : entries_)
    if (e.ending != ".scene.json") out.push_back(e.assetName);
  return out;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.ending == ".scene.json") out.push_back(e.assetName);
  return out;
}

// Returns null for an entry that cannot be parsed or decoded, and for an ending without an asset
// type, such as a scene.
std::shared_ptr<const Asset> AssetBundle::Make(const Entry& e) const {
  const std::string text(e.bytes.begin(), e.bytes.end());
  std::shared_ptr<Asset> out;
  if (e.ending == ".tpl.json") {
    std::vector<std::string> errors;
    auto tpl = Template::Parse(text, name_ + ":" + e.assetName, &errors);
    if (!tpl) return nullptr;
    return tpl;
  }
  if (e.ending == ".json" || e.ending == ".txt" || e.ending == ".bytes" || e.ending.empty() ||
      e.assetName == AssetBundleManifest::kAssetName) {
    auto t = std::make_shared<TextAsset>();
    t->text = text;
    out = t;
  } else if (e.ending == ".wav" || e.ending == ".ogg" || e.ending == ".mp3") {
    auto c = std::make_shared<AudioClipFile>();
    c->bytes = e.bytes;
    out = c;
  } else if (e.ending == ".png" || e.ending == ".jpg") {
    auto texture = std::make_shared<Texture>();
    texture->path = name_ + ":" + e.assetName;
    // With decoding off, only the picture's dimensions are read and no pixels are attached; the
    // texture still reports its width and height.
    if (Resources::decodePictures()) {
      auto picture = Picture::Decode(e.bytes);
      if (!picture) return nullptr;
      texture->width = picture->width;
      texture->height = picture->height;
      texture->picture = std::move(picture);
    } else {
      auto size = Picture::ReadSize(e.bytes);
      if (!size) return nullptr;
      texture->width = size->width;
      texture->height = size->height;
    }
    auto t = std::make_shared<TextureAsset>();
    t->texture = texture;
    out = t;
  } else {
    return nullptr;
  }
  // For "ui/icon" the name is "icon" and the resource path keeps "ui/icon".
  out->name = BaseName(e.assetName);
  out->resourcePath = e.assetName;
  return out;
}

std::shared_ptr<const Asset> AssetBundle::LoadAsset(std::string_view assetName,
                                                    const std::type_info& kind) const {
  if (!loaded_) return nullptr;
  for (const auto& e : entries_) {
    // Several entries can share a name under different endings, so a failed build or a wrong type
    // moves on to the next one.
    if (e.assetName != assetName || e.ending == ".scene.json") continue;
    auto a = Make(e);
    if (!a) continue;
    const Asset& made = *a;
    // Compares the exact dynamic type: asking for the base class Asset does not find a TextAsset.
    if (typeid(made) == kind) return a;
  }
  return nullptr;
}

std::vector<std::shared_ptr<const Asset>> AssetBundle::LoadAllAssets() const {
  std::vector<std::shared_ptr<const Asset>> out;
  if (!loaded_) return out;
  for (const auto& e : entries_) {
    if (e.ending == ".scene.json") continue;
    // Entries that fail to build are left out, so the result can be shorter than GetAllAssetNames.
    if (auto a = Make(e)) out.push_back(std::move(a));
  }
  return out;
}

std::optional<std::string> AssetBundle::LoadSceneText(std::string_view scenePath) const {
  if (!loaded_) return std::nullopt;
  for (const auto& e : entries_)
    if (e.ending == ".scene.json" && e.assetName == scenePath)
      return std::string(e.bytes.begin(), e.bytes.end());
  return std::nullopt;
}

std::shared_ptr<const AssetBundleManifest> AssetBundle::LoadManifest() const {
  if (!loaded_) return nullptr;
  for (const auto& e : entries_)
    if (e.assetName == AssetBundleManifest::kAssetName)
      return AssetBundleManifest::Parse(
          std::string_view(reinterpret_cast<const char*>(e.bytes.data()), e.bytes.size()));
  return nullptr;
}

void AssetBundle::Unload() {
  // Nothing here sets this back, so using the bundle again means loading it anew. Text and audio
  // assets already handed out hold their own copies of the data.
  loaded_ = false;
  entries_.clear();
}

}  // namespace engine
