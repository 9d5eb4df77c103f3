// The generated placeholder atlases load and hold every sprite the client asks for by name.
#include <gtest/gtest.h>

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"

namespace sdltest {
namespace {

TEST(PlaceholderArt, EveryNamedSpriteLoadsWithItsPicture) {
  struct Case {
    const char* atlas;
    const char* sprite;
  };
  const Case cases[] = {
      {"Atlas/AccountInfo/AccountInfo", "系统头像"},   {"Atlas/AccountInfo/AccountInfo", "头像1"},
      {"Atlas/AccountInfo/AccountInfo", "头像6"},      {"Atlas/GameScene/Game2", "Image_Ratedisplay1"},
      {"Atlas/GameScene/Game2", "Image_Ratedisplay3"}, {"Atlas/GameScene/Gun", "LockEffect_1"},
      {"Atlas/GameScene/Gun", "LockEffect_other"},
  };
  for (const Case& c : cases) {
    auto sprite = engine::Resources::FindAtlasSprite(c.atlas, c.sprite);
    ASSERT_TRUE(sprite) << c.atlas << " " << c.sprite;
    ASSERT_TRUE(sprite->texture && sprite->texture->picture) << c.sprite;
    const engine::Picture& pic = *sprite->texture->picture;
    // The centre of every placeholder is drawn (opaque), so a shifted rect shows up.
    int x = static_cast<int>(sprite->rect.center().x);
    int y = pic.height - 1 - static_cast<int>(sprite->rect.center().y);
    EXPECT_EQ(pic.rgba[(static_cast<size_t>(y) * pic.width + x) * 4 + 3], 255) << c.sprite;
  }
}

}  // namespace
}  // namespace sdltest
