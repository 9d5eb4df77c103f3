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
  static int Close(SDL_RWops* ctx) {
    SDL_FreeRW(ctx);
    return 0;
  }
};

SurfacePtr ToSurface(const Picture& p) {
  if (p.width <= 0 || p.height <= 0 || p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4)
    return nullptr;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return nullptr;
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
  if (rc != 0) return {};
  return std::move(writer.out);
}

}  // namespace

std::shared_ptr<const Picture> Picture::Decode(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SurfacePtr loaded(IMG_Load_RW(rw, 1));
  if (!loaded) return nullptr;
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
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
  return Encode(*this,
                [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 1, quality); });
}

}  // namespace engine
