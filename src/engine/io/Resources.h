// The built-in resources under the package's assets/ folder, addressed by the system's
// extension-less paths ("Json/tDictFish", "UIPanel/MessageNotify", "Atlas/Common/Common2").
//
// A path can hold several resources of different kinds; the file name's ending tells the kind:
//   X.tpl.json     a template of scene objects (see Template.h)
//   X.atlas.json   an atlas sheet: its picture (named by the sheet) and the sprites cut from it
//   X.png / X.jpg  a picture (a texture, and one sprite covering it)
//   X.json / X.txt / X.bytes   a text
//   X.ttf / X.otf  a font
//   X.wav / X.ogg / X.mp3      an audio clip
// Loaded resources are immutable and kept for the rest of the run (ClearCache drops them).
// Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Picture;
struct Sprite;
struct Texture;
class Template;

// The base of every loaded resource: its name is the file's base name ("Common2" for
// "Atlas/Common/Common2.atlas.json"), or the sprite's own name for a sprite.
class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
  std::string resourcePath;  // the path it was loaded from
};

class TextAsset : public Asset {
 public:
  std::string text;
};

// A picture of the resources (an atlas picture or a plain one); see render/Sprite.h.
class TextureAsset : public Asset {
 public:
  std::shared_ptr<const Texture> texture;
};

// A sprite cut from a picture; the asset's name is the sprite's name.
class SpriteAsset : public Asset {
 public:
  std::shared_ptr<const Sprite> sprite;
};

// The bytes of a font file; the text toolkit opens its faces from them.
class FontFile : public Asset {
 public:
  std::string filePath;
  std::vector<std::uint8_t> bytes;
};

// The bytes of an audio clip file; the audio backend decodes them.
class AudioClipFile : public Asset {
 public:
  std::string filePath;
  std::vector<std::uint8_t> bytes;
};

class Resources {
 public:
  // The text of a text resource: the file at the path with one of the text extensions
  // (.json, .txt, .bytes) or, failing that, the exact path. Empty optional when absent or
  // unreadable, or when the path tries to leave the resource folder.
  static std::optional<std::string> LoadText(std::string_view path);

  // The full file path of a resource with the given extensions tried in order; empty when
  // absent. Used by loaders of other kinds (templates, pictures, clips).
  static std::string FindFile(std::string_view path, std::initializer_list<std::string_view> extensions);

  // Whether a resource path stays inside the resource folder (no "..", not absolute).
  static bool IsSafePath(std::string_view path);

  // Every resource at the path, in this order: template, text, font, clip, then the atlas
  // picture followed by its sprites in sheet order (or a plain picture and its sprite).
  // Empty when there is nothing.
  static std::vector<std::shared_ptr<const Asset>> LoadAll(std::string_view path);

  // The first resource of kind T at the path, or null.
  template <typename T>
  static std::shared_ptr<const T> Load(std::string_view path) {
    for (auto& a : LoadAll(path))
      if (auto t = std::dynamic_pointer_cast<const T>(a)) return t;
    return nullptr;
  }

  // The template at the path; null when absent or when it does not parse. Errors (naming the
  // file and node) are logged once, at the first load, and appended to `errors` when given.
  static std::shared_ptr<const Template> LoadTemplate(std::string_view path,
                                                      std::vector<std::string>* errors = nullptr);

  // The sprites of an atlas sheet, in sheet order (empty when there is no sheet).
  static std::vector<std::shared_ptr<const Sprite>> LoadAtlasSprites(std::string_view path);
  // A sprite of an atlas by name: exact name first, then without case and with or without
  // a ".png" ending; the later of two equal names wins.
  static std::shared_ptr<const Sprite> FindAtlasSprite(std::string_view atlasPath,
                                                       std::string_view spriteName);

  // A font: assets/<path>.ttf or .otf; under "Fonts/", when the package has none, a font of that base name in
  // the system's font folder (the bundled DejaVu fonts come from there on Debian).
  static std::shared_ptr<const FontFile> LoadFont(std::string_view path);

  // Every resource path under a folder ("UIPanel"), without endings, for one kind's ending
  // (".tpl.json"); sorted. Used by tools and tests that walk the resources.
  static std::vector<std::string> ListPaths(std::string_view folder, std::string_view ending);

  // Drops every kept resource (tests, and after the package folder changes).
  static void ClearCache();

  // Whether the pictures of the resources are decoded (on by default). A host that draws
  // nothing turns it off before loading anything: its textures then carry their sizes, read
  // from the files' headers, and no pixels, so layout, sprite rectangles and hit tests are
  // the same while the decoded pictures (several MiB each) are never held.
  static void SetDecodePictures(bool decode);
  static bool decodePictures();
};

// Reads a whole file; empty optional when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& filePath);

}  // namespace engine
