// Atlas sheets as the resource loader reads them: the input replaces a sheet beside a real
// picture, the sheet is loaded and a sprite looked up. A faulty sprite is left out with a
// warning and a sheet that is no sheet gives nothing; nothing may throw or crash.
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/io/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fishfuzz::Host();
  static bool copied = [] {
    fishfuzz::FuzzPackage::Get().CopyFromSource("Atlas/GameScene/Gun.png");
    return true;
  }();
  (void)copied;
  fishfuzz::FuzzPackage::Get().Write("Atlas/GameScene/Gun.atlas.json", data, size);
  auto sprites = engine::Resources::LoadAtlasSprites("Atlas/GameScene/Gun");
  (void)engine::Resources::FindAtlasSprite("Atlas/GameScene/Gun", "gun1");
  return 0;
}
