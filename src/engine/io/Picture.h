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
  // The size of a PNG or JPG from its header alone, without decoding the pixels (other
  // formats are decoded to learn it). Empty when the bytes are no picture: a PNG whose chunks
  // do not run to its end chunk, a JPG without a frame header.
  struct Size {
    int width = 0, height = 0;
  };
  static std::optional<Size> ReadSize(std::span<const std::uint8_t> bytes);
  // Empty when encoding fails.
  std::vector<std::uint8_t> EncodePng() const;
  std::vector<std::uint8_t> EncodeJpg(int quality = 90) const;
};

}  // namespace engine
