// Pictures as the toolkit and the renderers hold them: a texture (a file of the built-in
// resources or a decoded picture) and sprites, named rectangles of a texture with a pivot
// and a 9-slice border. Both are immutable once made and shared by handle.
#pragma once

#include <memory>
#include <string>

#include "engine/io/Picture.h"
#include "engine/math/Color.h"

namespace engine {

struct Texture {
  // The resource path ("Atlas/Common/Common2") or the address it was downloaded from; empty
  // for pictures made in code.
  std::string path;
  int width = 0;
  int height = 0;
  // The decoded pixels (what the window backend uploads). Null for a picture that does not
  // decode, and for the resources' pictures while they are not decoded
  // (Resources::SetDecodePictures: a host that draws nothing keeps only the size).
  std::shared_ptr<const Picture> picture;
};

struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;  // texture pixels
  bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
  std::string name;
  std::shared_ptr<const Texture> texture;
  Rect rect;                  // texture pixels, origin at the texture's bottom left
  Vector2 pivot{0.5f, 0.5f};  // normalised inside rect
  SpriteBorder border;        // for sliced images
  float pixelsPerUnit = 100;  // world units of a sprite renderer

  // Size in world units (what a sprite renderer covers).
  Vector2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }

  // A sprite covering a whole picture, the way a downloaded picture is shown.
  static std::shared_ptr<const Sprite> FromPicture(std::shared_ptr<const Picture> picture, Vector2 pivot,
                                                   std::string name = {});
};

using SpritePtr = std::shared_ptr<const Sprite>;
using TexturePtr = std::shared_ptr<const Texture>;

inline std::shared_ptr<const Sprite> Sprite::FromPicture(std::shared_ptr<const Picture> picture,
                                                         Vector2 pivot, std::string name) {
  auto tex = std::make_shared<Texture>();
  if (picture) {
    tex->width = picture->width;
    tex->height = picture->height;
  }
  tex->picture = std::move(picture);
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->rect = Rect{0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)};
  s->pivot = pivot;
  s->texture = std::move(tex);
  return s;
}

}  // namespace engine
