// Decoded pictures (RGBA, 8 bits per channel, rows top to bottom) and their PNG and JPG
// codecs, through SDL2_image. Decoding untrusted bytes never throws: a body that is no
// picture gives an empty result.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  // A PNG or JPG (or another format SDL2_image reads) from memory.
  static std::shared_ptr<const Picture> Decode(std::span<const std::uint8_t> bytes);
  // Empty when encoding fails.
  std::vector<std::uint8_t> EncodePng() const;
  std::vector<std::uint8_t> EncodeJpg(int quality = 90) const;
};

// A UI element that can show a downloaded picture as a sprite (the toolkit's image). The
// toolkit implements it over its own component; the download keeps only this handle, and a
// view whose element is gone reports !IsAlive() and is left alone.
class IPictureImageView {
 public:
  virtual ~IPictureImageView() = default;
  virtual bool IsAlive() const = 0;
  // The pivot of the sprite shown now, when there is one.
  virtual std::optional<std::pair<float, float>> CurrentSpritePivot() const = 0;
  // Shows a sprite covering the whole picture with the given pivot.
  virtual void SetSprite(std::shared_ptr<const Picture> picture, float pivotX, float pivotY) = 0;
  // Shows the named sprite of a built-in atlas (the placeholder while a picture downloads).
  virtual void SetAtlasSprite(const char* atlasPath, const char* spriteName) = 0;
  virtual void SetObjectActive(bool active) = 0;
};

// The same for the toolkit's raw image, which shows a picture as a texture.
class IPictureRawImageView {
 public:
  virtual ~IPictureRawImageView() = default;
  virtual bool IsAlive() const = 0;
  virtual void SetTexture(std::shared_ptr<const Picture> picture) = 0;
  virtual void SetObjectActive(bool active) = 0;
};

}  // namespace engine
