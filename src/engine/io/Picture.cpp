/*
 * Converts between encoded pictures and tightly packed RGBA rows, and finds a picture's size
 * without decoding where the format allows. ReadSize looks at the leading bytes and walks the PNG
 * chunks or JPG segments itself, and it falls back to Decode for other formats. Both encoders
 * share Encode, which copies the pixels into an SDL surface and gives SDL a stream that collects
 * the output in a vector. Failures come back as null or empty results.
 */
#include "engine/io/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

namespace engine {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A growing memory target for SDL's writers.
struct MemoryWriter {
  std::vector<std::uint8_t> out;
  // SDL expects the number of items written, not bytes, so num is returned. The writer is found
  // through data1, which Encode sets before the stream is used.
  static size_t Write(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
    auto* self = static_cast<MemoryWriter*>(ctx->hidden.unknown.data1);
    const size_t n = size * num;
    const auto* p = static_cast<const std::uint8_t*>(ptr);
    self->out.insert(self->out.end(), p, p + n);
    return num;
  }
  static Sint64 Size(SDL_RWops*) { return -1; }
  static Sint64 Seek(SDL_RWops* ctx, Sint64 offset, int whence) {
    auto* self = static_cast<MemoryWriter*>(ctx->hidden.unknown.data1);
    // Writers only ask where they are; report the end.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END))
      return static_cast<Sint64>(self->out.size());
    return -1;
  }
  static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  // Frees only the stream object. The MemoryWriter lives on Encode's stack, so its bytes can still
  // be taken after the save function has closed the stream.
  static int Close(SDL_RWops* ctx) {
    SDL_FreeRW(ctx);
    return 0;
  }
};

// Gives null unless rgba holds exactly width * height * 4 bytes, for example 24 for a 2 x 3
// picture, so the row copies below cannot read past its end.
SurfacePtr ToSurface(const Picture& p) {
  if (p.width <= 0 || p.height <= 0 || p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4)
    return nullptr;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return nullptr;
  // Copied row by row because a surface's pitch may be larger than width * 4.
  for (int y = 0; y < p.height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                p.rgba.data() + static_cast<size_t>(y) * p.width * 4, static_cast<size_t>(p.width) * 4);
  return s;
}

template <typename SaveFn>
std::vector<std::uint8_t> Encode(const Picture& p, SaveFn save) {
  SurfacePtr s = ToSurface(p);
  if (!s) return {};
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return {};
  MemoryWriter writer;
  rw->size = &MemoryWriter::Size;
  rw->seek = &MemoryWriter::Seek;
  rw->read = &MemoryWriter::Read;
  rw->write = &MemoryWriter::Write;
  rw->close = &MemoryWriter::Close;
  rw->hidden.unknown.data1 = &writer;
  const int rc = save(s.get(), rw);  // frees rw
  // A failed save may have written some bytes already; they are dropped with the writer.
  if (rc != 0) return {};
  return std::move(writer.out);
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
  // Each of the upper bytes is widened before its shift, since a byte of 0x80 or more shifted by
  // 24 would not fit a signed int.
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::optional<Picture::Size> PngSize(std::span<const std::uint8_t> b) {
  // Signature, then chunks of (length, type, data, CRC); IHDR first, IEND last.
  size_t at = 8;
  std::optional<Picture::Size> size;
  // Twelve bytes is the smallest chunk: length, type and CRC with no data.
  while (at + 12 <= b.size()) {
    const std::uint32_t length = BigEndian32(&b[at]);
    // Compared by subtraction, which cannot wrap because the loop condition guarantees the 12
    // bytes.
    if (length > b.size() - at - 12) return std::nullopt;
    const std::uint8_t* type = &b[at + 4];
    const bool first = at == 8;
    // Refuses both a first chunk that is not IHDR and an IHDR anywhere later, so size is set by
    // the time IEND is reached.
    if (first != (std::memcmp(type, "IHDR", 4) == 0)) return std::nullopt;
    if (first) {
      if (length != 13) return std::nullopt;
      const std::uint32_t w = BigEndian32(&b[at + 8]), h = BigEndian32(&b[at + 12]);
      if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) return std::nullopt;
      size = Picture::Size{static_cast<int>(w), static_cast<int>(h)};
    }
    if (std::memcmp(type, "IEND", 4) == 0) return size;
    // After the 13-byte IHDR at 8 the next chunk starts at 8 + 12 + 13 = 33.
    at += 12 + length;
  }
  return std::nullopt;
}

std::optional<Picture::Size> JpgSize(std::span<const std::uint8_t> b) {
  // Segments after the start marker: FF, marker, big-endian length (counting itself), data.
  // The first start-of-frame segment (C0-CF but C4, C8, CC) holds precision, height, width.
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    // Moves one byte only, so that the second FF is tried as the start of the marker.
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame
    const size_t length = size_t{b[at + 2]} << 8 | b[at + 3];
    // The length covers its own two bytes but not the marker, hence the extra 2 here and in the
    // step to the next segment: length 16 at 2 leads to 20.
    if (length < 2 || at + 2 + length > b.size()) return std::nullopt;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      // Seven bytes are the length (2), precision (1), height (2) and width (2), which keeps b[at
      // + 8] in range. Height bytes 02 D0 give 720.
      if (length < 7) return std::nullopt;
      const int h = b[at + 5] << 8 | b[at + 6], w = b[at + 7] << 8 | b[at + 8];
      if (w == 0 || h == 0) return std::nullopt;
      return Picture::Size{w, h};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Picture::Size> Picture::ReadSize(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Once a signature matches, the header parser's answer is final; a broken PNG or JPG is not
  // passed on to Decode.
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return PngSize(bytes);
  if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) return JpgSize(bytes);
  auto decoded = Decode(bytes);
  if (!decoded) return std::nullopt;
  return Size{decoded->width, decoded->height};
}

std::shared_ptr<const Picture> Picture::Decode(std::span<const std::uint8_t> bytes) {
  // SDL takes the length as an int, so larger input is refused before the cast.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  // The 1 makes SDL_image close rw, also when loading fails.
  SurfacePtr rgba(IMG_Load_RW(rw, 1));
  if (!rgba) return nullptr;
  // Converted only when the decoder gave another layout; the decoded copy goes before the
  // pixels are copied out, so that a large picture is held at most twice at once.
  if (rgba->format->format != SDL_PIXELFORMAT_RGBA32) rgba.reset(SDL_ConvertSurfaceFormat(rgba.get(), SDL_PIXELFORMAT_RGBA32, 0));
  // The null test also covers a failed conversion above.
  if (!rgba || rgba->w <= 0 || rgba->h <= 0) return nullptr;
  auto picture = std::make_shared<Picture>();
  picture->width = rgba->w;
  picture->height = rgba->h;
  picture->rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(picture->rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  return picture;
}

std::vector<std::uint8_t> Picture::EncodePng() const {
  return Encode(*this, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 1); });
}

std::vector<std::uint8_t> Picture::EncodeJpg(int quality) const {
  // JPG has no alpha channel, so transparency is lost in this format.
  return Encode(*this,
                [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 1, quality); });
}

}  // namespace engine
