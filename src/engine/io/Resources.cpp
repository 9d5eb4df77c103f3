/*
 * Turns extension-less resource paths into assets read from the package's assets folder. LoadAll
 * is the centre: it answers from a cache keyed by path, and on a miss LoadUncached probes the
 * endings in a fixed order and the result is kept, an empty one included. Load, LoadTemplate,
 * LoadAtlasSprites and FindAtlasSprite pick from that list, while LoadText, FindFile, LoadFont and
 * ListPaths go to the disk on each call. The picture decoding switch is read while a texture
 * loads, so it has to be set before the first load of a path.
 */
#include "engine/io/Resources.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/io/Paths.h"
#include "engine/io/Picture.h"
#include "engine/io/Template.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

// The whole file into a string or a byte vector, sized from the file first: a large file (a
// font of several MiB) is then held once, not in a doubling stream buffer and then copied.
template <typename Bytes>
std::optional<Bytes> ReadInto(const std::string& filePath) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes out;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(filePath, ec);
  // An unknown or zero size skips the sized read; the chunk loop then reads the whole file.
  if (!ec && size > 0 && size < static_cast<std::uintmax_t>(std::numeric_limits<std::streamsize>::max())) {
    out.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    // Cuts the buffer to what really arrived: if the size said 5000 and 4200 bytes came, the 800
    // zero bytes at the end go.
    out.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    in.clear();  // a file shorter than its size said: the loop below ends at once
  }
  // What lies beyond (a file that grew meanwhile, or one that reports no size).
  char chunk[4096];
  // The last read usually comes up short and fails, yet leaves its bytes in gcount. With 5000
  // bytes left, the first turn appends 4096, the second fails but appends 904, and the third gets
  // 0 and ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    const auto* p = reinterpret_cast<const typename Bytes::value_type*>(chunk);
    out.insert(out.end(), p, p + in.gcount());
  }
  if (in.bad()) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& filePath) { return ReadInto<std::string>(filePath); }

// A check of the text alone; the disk is not consulted. The path is split at both kinds of slash
// and refused when a whole part equals "..", so "a/../b" and "a\..\b" fail while "a..b" passes.
bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  // The system's file calls stop at a NUL, so the file opened would not be the path that was
  // checked.
  if (path.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  // The end position itself is allowed as a start: "a/" gives the parts "a" and "", and the next
  // start of 3 ends the loop.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// The first existing candidate wins, and the bare path is tried last. The ending is appended, not
// exchanged: "a.b" with ".json" looks for "a.b.json". A file system error counts as no file.
std::string Resources::FindFile(std::string_view path, std::initializer_list<std::string_view> extensions) {
  if (!IsSafePath(path)) return {};
  const std::string base = Paths::AssetsDir() + "/" + std::string(path);
  std::error_code ec;
  for (auto ext : extensions) {
    std::string candidate = base + std::string(ext);
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  if (std::filesystem::is_regular_file(base, ec)) return base;
  return {};
}

// Bypasses the cache, so each call reads the file anew. An empty file gives an empty text, which
// differs from the empty optional of a missing one.
std::optional<std::string> Resources::LoadText(std::string_view path) {
  std::string file = FindFile(path, {".json", ".txt", ".bytes"});
  if (file.empty()) return std::nullopt;
  return ReadWholeFile(file);
}

// ---- resources of every kind ----

namespace {

namespace fs = std::filesystem;

// Both maps are guarded by the one mutex. A path that held nothing keeps an empty list in byPath,
// so it is not probed again before ClearCache; templateErrors has entries just for paths whose
// load reported something. The transparent comparison lets a string_view be looked up without
// building a string.
struct Cache {
  std::mutex mutex;
  std::map<std::string, std::vector<std::shared_ptr<const Asset>>, std::less<>> byPath;
  std::map<std::string, std::vector<std::string>, std::less<>> templateErrors;
};

// The cache is allocated once and not destroyed, so code running during static destruction can
// still reach it.
Cache& TheCache() {
  static Cache* cache = new Cache();
  return *cache;
}

// "Atlas/Common/Common2" gives "Common2"; a path ending in a slash gives an empty name.
std::string BaseName(std::string_view path) {
  auto slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Folds A to Z alone, independent of the locale; the bytes of other UTF-8 characters pass
// unchanged.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// An unreadable file and an empty one look the same to the caller: no bytes. LoadFont turns that
// into null, while an audio clip is kept without bytes.
std::vector<std::uint8_t> ReadBytes(const std::string& file) {
  auto bytes = ReadInto<std::vector<std::uint8_t>>(file);
  return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

// Unlike FindFile there is no fallback to the bare path, so a match proves the ending and with it
// the kind of resource.
std::string ExactFile(std::string_view path, std::string_view ending) {
  if (!Resources::IsSafePath(path)) return {};
  std::string f = Paths::AssetsDir() + "/" + std::string(path) + std::string(ending);
  std::error_code ec;
  return fs::is_regular_file(f, ec) ? f : std::string();
}

// Read once per texture load; textures already in the cache keep the form they were loaded in.
std::atomic<bool> g_decodePictures{true};

// The texture's size is known (and its picture there, when pictures are decoded) when the
// file is a picture; otherwise both stay 0.
std::shared_ptr<TextureAsset> LoadTexture(const std::string& file, std::string name, std::string_view path) {
  auto tex = std::make_shared<Texture>();
  tex->path = std::string(path);
  auto bytes = ReadBytes(file);
  // Decoding takes the size from the decoded picture; otherwise the size comes from ReadSize and
  // the picture stays null, so callers that need only the rectangle work either way.
  if (g_decodePictures) {
    tex->picture = Picture::Decode(bytes);
    if (tex->picture) {
      tex->width = tex->picture->width;
      tex->height = tex->picture->height;
    }
  } else if (auto size = Picture::ReadSize(bytes)) {
    tex->width = size->width;
    tex->height = size->height;
  }
  auto a = std::make_shared<TextureAsset>();
  a->name = std::move(name);
  a->resourcePath = std::string(path);
  a->texture = std::move(tex);
  return a;
}

std::shared_ptr<const Asset> WrapSprite(std::shared_ptr<const Sprite> sprite, std::string_view path) {
  auto a = std::make_shared<SpriteAsset>();
  a->name = sprite->name;
  a->resourcePath = std::string(path);
  // Moved last, because the asset's name is read through this pointer first.
  a->sprite = std::move(sprite);
  return a;
}

// Wants exactly n numbers. On false, out may already hold the leading ones: [1, 2, "x"] with n = 3
// writes two values. Callers use the array only after true.
bool Floats(const nlohmann::json& v, float* out, size_t n) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

// An atlas sheet: {"format": "atlas/1", "image": "Common2.png",
//   "sprites": [{"name": "Icon_Gold", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "border": [l, b, r, t]}]}
// Rectangles are in pixels from the picture's bottom left. A faulty sprite is left out with
// a warning; a sheet that is no sheet gives nothing.
void LoadAtlasSheet(const std::string& file, std::string_view path,
                    std::vector<std::shared_ptr<const Asset>>& out) {
  auto text = ReadWholeFile(file);
  if (!text) return;
  auto warn = [&](const std::string& m) { Console::Warning(fmt::format("atlas {}: {}", path, m)); };
  // Parsing without exceptions yields a discarded value for bad JSON; that is not an object, so
  // the check below reports it like any other wrong sheet.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  // Each member's kind is checked before it is read: a sheet is downloaded data, and reading a
  // member as the wrong kind throws.
  if (!j.is_object() || !j.contains("format") || j["format"] != "atlas/1" || !j.contains("image") ||
      !j["image"].is_string() || !j.contains("sprites") || !j["sprites"].is_array()) {
    warn("not an atlas sheet");
    return;
  }
  // The picture's name is relative to the sheet's folder: the sheet "Atlas/Common/Common2" with
  // the image "Common2.png" reads "Atlas/Common/Common2.png".
  std::string folder(path);
  auto slash = folder.find_last_of('/');
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  const std::string imagePath = folder + j["image"].get<std::string>();
  // The joined path is checked again because its last piece comes from the sheet's content. A
  // refused path becomes empty and is reported as a missing picture.
  std::string imageFile =
      Resources::IsSafePath(imagePath) ? Paths::AssetsDir() + "/" + imagePath : std::string();
  std::error_code ec;
  if (imageFile.empty() || !fs::is_regular_file(imageFile, ec)) {
    warn("no picture " + imagePath);
    return;
  }
  std::string texName = BaseName(imagePath);
  // Cuts at the first dot, not the last: "Common2.big.png" names the texture "Common2".
  if (auto dot = texName.find('.'); dot != std::string::npos) texName.resize(dot);
  // The texture takes its name from the picture file but its resource path from the sheet, the
  // path callers load it by.
  auto texAsset = LoadTexture(imageFile, texName, path);
  auto tex = texAsset->texture;
  // Loading goes on with a size of 0: the sprites are still made, and their rectangles are then
  // checked for sign but not against the picture's edges.
  if (tex->width <= 0) warn("picture " + imagePath + " does not decode");
  out.push_back(texAsset);
  for (auto& s : j["sprites"]) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
      warn("a sprite without a name");
      continue;
    }
    auto sp = std::make_shared<Sprite>();
    sp->name = s["name"].get<std::string>();
    sp->texture = tex;
    float r[4];
    // Touching the edge is allowed: in a picture 256 wide, x = 200 with w = 56 passes and w = 57
    // does not. Zero width or height is refused.
    if (!s.contains("rect") || !Floats(s["rect"], r, 4) || r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 ||
        (tex->width > 0 && (r[0] + r[2] > tex->width || r[1] + r[3] > tex->height))) {
      warn("sprite " + sp->name + ": rect missing or outside the picture");
      continue;
    }
    sp->rect = {r[0], r[1], r[2], r[3]};
    float pv[2];
    // A faulty pivot or border costs just that field: the sprite keeps the default and is still
    // added, unlike one with a faulty rect.
    if (s.contains("pivot")) {
      if (Floats(s["pivot"], pv, 2))
        sp->pivot = {pv[0], pv[1]};
      else
        warn("sprite " + sp->name + ": pivot is not [x, y]");
    }
    float b[4];
    if (s.contains("border")) {
      if (Floats(s["border"], b, 4))
        sp->border = {b[0], b[1], b[2], b[3]};
      else
        warn("sprite " + sp->name + ": border is not [left, bottom, right, top]");
    }
    out.push_back(WrapSprite(sp, path));
  }
}

// Folders are the outer loop, so a .ttc in the first folder wins over a .ttf in the second.
// Subfolders are not searched.
std::string SystemFont(const std::string& base) {
  static const char* kDirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/wqy",
                                "/usr/share/fonts/truetype", "/usr/share/fonts/opentype"};
  std::error_code ec;
  for (const char* d : kDirs)
    for (const char* ext : {".ttf", ".otf", ".ttc"}) {
      std::string f = std::string(d) + "/" + base + ext;
      if (fs::is_regular_file(f, ec)) return f;
    }
  return {};
}

// The order of the blocks is a contract: Load returns the first asset of its kind, and LoadAll
// promises this order. A path can match several blocks and then gives several assets.
std::vector<std::shared_ptr<const Asset>> LoadUncached(std::string_view path,
                                                       std::vector<std::string>& templateErrors) {
  std::vector<std::shared_ptr<const Asset>> out;
  if (!Resources::IsSafePath(path)) return out;
  const std::string name = BaseName(path);
  if (std::string f = ExactFile(path, ".tpl.json"); !f.empty()) {
    auto text = ReadWholeFile(f);
    if (!text) {
      templateErrors.push_back(fmt::format("template {}: cannot be read", path));
    } else if (auto t = Template::Parse(*text, std::string(path), &templateErrors)) {
      // A template that parsed with errors is still kept; a null from Parse leaves just its
      // messages.
      out.push_back(t);
    }
  }
  // One text per path: when X.json exists, X.txt and X.bytes are not looked at.
  for (const char* ext : {".json", ".txt", ".bytes"})
    if (std::string f = ExactFile(path, ext); !f.empty()) {
      if (auto text = ReadWholeFile(f)) {
        auto a = std::make_shared<TextAsset>();
        a->name = name;
        a->resourcePath = std::string(path);
        a->text = std::move(*text);
        out.push_back(a);
      }
      break;
    }
  // A path under "Fonts/" can give a font here although the package has no such file, through
  // LoadFont's fallback.
  if (auto font = Resources::LoadFont(path)) out.push_back(font);
  for (const char* ext : {".wav", ".ogg", ".mp3"})
    if (std::string f = ExactFile(path, ext); !f.empty()) {
      auto a = std::make_shared<AudioClipFile>();
      a->name = name;
      a->resourcePath = std::string(path);
      a->filePath = f;
      a->bytes = ReadBytes(f);
      out.push_back(a);
      break;
    }
  // With a sheet present the plain picture is not loaded by itself, so Common2.png beside
  // Common2.atlas.json appears once, as the sheet's texture.
  if (std::string f = ExactFile(path, ".atlas.json"); !f.empty()) {
    LoadAtlasSheet(f, path, out);
  } else {
    for (const char* ext : {".png", ".jpg"})
      if (std::string pf = ExactFile(path, ext); !pf.empty()) {
        auto texAsset = LoadTexture(pf, name, path);
        out.push_back(texAsset);
        // The covering sprite needs a size; a picture whose size could not be read gives a texture
        // alone.
        if (auto tex = texAsset->texture; tex->width > 0) {
          auto sp = std::make_shared<Sprite>();
          sp->name = name;
          sp->texture = tex;
          sp->rect = {0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)};
          out.push_back(WrapSprite(sp, path));
        }
        break;
      }
  }
  return out;
}

}  // namespace

// The lock is held around the map accesses and released while files are read. The caller gets its
// own copy of the list of pointers, which stays valid after ClearCache.
std::vector<std::shared_ptr<const Asset>> Resources::LoadAll(std::string_view path) {
  Cache& cache = TheCache();
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.byPath.find(path); it != cache.byPath.end()) return it->second;
  }
  std::vector<std::string> errors;
  auto assets = LoadUncached(path, errors);
  // Logged on a cache miss alone, which keeps repeated loads of a faulty template quiet.
  for (auto& e : errors) Console::Error(e);
  std::lock_guard lock(cache.mutex);
  if (!errors.empty()) cache.templateErrors[std::string(path)] = errors;
  // An entry that is already there stays and is returned, so callers share the same assets even if
  // the path was loaded twice.
  auto [it, inserted] = cache.byPath.emplace(std::string(path), std::move(assets));
  return it->second;
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path,
                                                        std::vector<std::string>* errors) {
  // The load must come first: it fills templateErrors, which is read below. The messages are
  // appended on each call, cached or not, and may accompany a template that is not null.
  auto t = Load<Template>(path);
  if (errors) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.templateErrors.find(path); it != cache.templateErrors.end())
      errors->insert(errors->end(), it->second.begin(), it->second.end());
  }
  return t;
}

// Filters by asset kind, so a plain picture's path gives its one covering sprite.
std::vector<std::shared_ptr<const Sprite>> Resources::LoadAtlasSprites(std::string_view path) {
  std::vector<std::shared_ptr<const Sprite>> out;
  for (auto& a : LoadAll(path))
    if (auto s = std::dynamic_pointer_cast<const SpriteAsset>(a)) out.push_back(s->sprite);
  return out;
}

std::shared_ptr<const Sprite> Resources::FindAtlasSprite(std::string_view atlasPath,
                                                         std::string_view spriteName) {
  auto sprites = LoadAtlasSprites(atlasPath);
  // The exact pass runs over all sprites before the loose one starts, so an exact match early in
  // the sheet beats a loose match later. Going backwards makes the later of equal names win.
  for (auto it = sprites.rbegin(); it != sprites.rend(); ++it)
    if ((*it)->name == spriteName) return *it;
  const std::string want = Lower(spriteName);
  const std::string wantPng = want + ".png";
  for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
    const std::string have = Lower((*it)->name);
    // Ignoring case, the ending may be missing on either side: "icon_gold" finds "Icon_Gold.PNG",
    // and "Icon_Gold.png" finds "Icon_Gold".
    if (have == want || have == wantPng || have + ".png" == want) return *it;
  }
  return nullptr;
}

// Does not use the cache: a direct call reads the bytes again, while LoadAll keeps the font it got
// from here.
std::shared_ptr<const FontFile> Resources::LoadFont(std::string_view path) {
  if (!IsSafePath(path)) return nullptr;
  std::string file = ExactFile(path, ".ttf");
  if (file.empty()) file = ExactFile(path, ".otf");
  if (file.empty()) file = ExactFile(path, ".ttc");
  // Only the fonts folder falls back to the system's fonts.
  if (file.empty() && path.substr(0, 6) == "Fonts/") file = SystemFont(BaseName(path));
  if (file.empty()) return nullptr;
  auto f = std::make_shared<FontFile>();
  f->name = BaseName(path);
  f->resourcePath = std::string(path);
  f->filePath = file;
  f->bytes = ReadBytes(file);
  if (f->bytes.empty()) return nullptr;
  return f;
}

std::vector<std::string> Resources::ListPaths(std::string_view folder, std::string_view ending) {
  std::vector<std::string> out;
  // An empty folder means the whole assets folder, though IsSafePath refuses an empty path.
  if (!folder.empty() && !IsSafePath(folder)) return out;
  const fs::path base = fs::path(Paths::AssetsDir());
  const fs::path dir = folder.empty() ? base : base / std::string(folder);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  // Each increment sets ec anew, so an error on a single entry skips that entry, while an error in
  // the walk itself ends it with the paths found so far.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // Relative to the assets folder, not to the folder asked for, so the result can be passed to
    // LoadAll: "UIPanel/MessageNotify.tpl.json" (30 characters) minus ".tpl.json" (9) gives
    // "UIPanel/MessageNotify".
    std::string rel = fs::relative(it->path(), base, ec).generic_string();
    if (rel.size() > ending.size() && rel.compare(rel.size() - ending.size(), ending.size(), ending) == 0)
      out.push_back(rel.substr(0, rel.size() - ending.size()));
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

void Resources::SetDecodePictures(bool decode) { g_decodePictures = decode; }
bool Resources::decodePictures() { return g_decodePictures; }

// Drops the cache's shares only: assets held elsewhere live on, and the next load of the same path
// makes new objects, so pointers from before and after differ.
void Resources::ClearCache() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.byPath.clear();
  cache.templateErrors.clear();
}

}  // namespace engine
