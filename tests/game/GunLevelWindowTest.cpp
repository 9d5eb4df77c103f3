// The gun level at a seat is the price of every shot, so it must read whole. In the master room,
// whose guns go up to the widest level the gun table holds, on 16:9 at two sizes, a wide phone
// screen and 4:3, the level drawn at the own seat and at the bots' seats is read from the frame:
// it lies inside its text box, clear of the seat's "-" and "+" buttons and of its gun, and
// nothing is drawn over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ClientWindowFixture.h"
#include "config/dict/DictManager.h"
#include "config/dict/DictRows.h"
#include "data/DataGame.h"
#include "data/RoomServices.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/TextGenerator.h"
#include "framework/ServiceSource.h"
#include "game/shooting/UserSeats.h"

namespace {

using namespace engine;
using gamewindow::Shape;
using gamewindow::ShapeName;
using sdltest::Box;

constexpr std::uint32_t kMasterRoom = 16781316;  // guns 2, 3 and 4: levels 10, 50 and 100

// The widest of the gun table's levels as the text writes them.
std::string WidestLevel(const TextMesh& text) {
  ui::TextSettings s;
  s.font = text.activeFont();
  s.fontSize = text.fontSize();
  std::string widest;
  float most = -1;
  for (const auto& gun : *ZvDict::DictManager::Instance()->getDictList<ZvDict::tDictGun>()) {
    const std::string level = std::to_string(gun->Gun_level());
    if (const float w = ui::TextGenerator::PreferredWidth(level, s); w > most) most = w, widest = level;
  }
  return widest;
}

// Where the text's box lies on the frame: as wide as its most width (its laid-out width when it
// has none) and as high as its line at its character size, placed around its position by its
// anchor.
Box TextBox(const Camera& camera, const TextMesh& text, int frameHeight) {
  const float k = text.characterSize() * 0.1f;
  const ui::TextLayout& layout = text.layout();
  const float w = text.maxWidth() > 0 ? text.maxWidth() : layout.width * k, h = layout.height * k;
  const int ah = static_cast<int>(text.anchor()) % 3, av = static_cast<int>(text.anchor()) / 3;
  const float x0 = -w * static_cast<float>(ah) / 2, y1 = h * static_cast<float>(av) / 2;
  const Transform* t = text.transform();
  const std::array<Vector3, 2> corners{t->TransformPoint({x0, y1 - h, 0}), t->TransformPoint({x0 + w, y1, 0})};
  return sdltest::WorldPointsBox(camera, corners, frameHeight);
}

std::string Where(const Box& b) {
  return std::to_string(b.x0) + ".." + std::to_string(b.x1) + " x " + std::to_string(b.y0) + ".." +
         std::to_string(b.y1);
}

class GunLevelWindow : public gamewindow::ClientWindow, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    // The bots sit with their guns but never shoot, so no bullet, net or coin column comes over
    // a seat while it is read.
    server_.mutableConfig().botShotSeconds = 3600;
    ClientWindow::SetUp();
  }
  // The seat's parts that the level must keep clear of: the "-" and "+" buttons (where they
  // stand also on a seat that does not show them: the player may move there) and the gun with
  // its base.
  static std::vector<std::pair<std::string, Box>> Parts(UserSeatPanel* panel, BaseSeatInfo* view,
                                                        const Camera& camera, int frameHeight) {
    std::vector<std::pair<std::string, Box>> parts;
    for (const auto& [button, what] : {std::pair{view->gunSub(), "-"}, std::pair{view->gunAdd(), "+"}})
      for (SpriteRenderer* r : button->GetComponentsInChildren<SpriteRenderer>(true))
        parts.emplace_back(what, sdltest::WorldBox(camera, *r, frameHeight));
    const std::string n = SeatName(view->seat());
    for (const std::string& path : {"Gun/" + n, "Gunbase/" + n})
      for (SpriteRenderer* r : panel->gameObject()->FindChild(path)->GetComponentsInChildren<SpriteRenderer>())
        if (r->sprite()) parts.emplace_back("the gun", sdltest::WorldBox(camera, *r, frameHeight));
    return parts;
  }
};

TEST_P(GunLevelWindow, TheWidestLevelShowsWholeInsideItsBoxClearOfTheButtonsAndTheGun) {
  const Shape shape = GetParam();
  Open(shape.width, shape.height);
  if (!Opened()) return;
  ASSERT_TRUE(EnterTheHallAsAReturningPlayer()) << "no hall" << ServerLog();
  StepFrames(10);
  ZvLib::ServiceSource<IJoinGameManager>::Get()->joinGame(kMasterRoom);
  ASSERT_TRUE(StepUntil(InARoom)) << "no room entered" << ServerLog();
  ASSERT_EQ(ZvData::DataGame::Instance()->room()->roomId(), kMasterRoom);
  UserSeatPanel* panel = UserSeatPanel::instance();
  ASSERT_NE(panel, nullptr);
  auto self = ZvData::DataGame::Instance()->room()->getSelf();
  ASSERT_TRUE(self);
  BaseSeatInfo* own = panel->seatView(self->seat());
  ASSERT_NE(own, nullptr);
  const std::string widest = WidestLevel(*own->gunLevelText());

  // The player and the server's two bots seated, and the entry's notices over.
  std::vector<BaseSeatInfo*> seated;
  ASSERT_TRUE(StepUntil([&] {
    seated.clear();
    for (UserSeat s : {UserSeat::leftTop, UserSeat::rightTop, UserSeat::rightBottom, UserSeat::leftBottom})
      if (BaseSeatInfo* v = panel->seatView(s); v && v->uin() != 0 && !v->gunLevelText()->text().empty())
        seated.push_back(v);
    return seated.size() >= 3;
  })) << "the bots never sat down";
  StepFrames(40, 0.25);
  const Camera* camera = Camera::Find("GameCamera");
  ASSERT_NE(camera, nullptr);

  // The own gun turned up to the widest level the room offers with the "-" button, as a player
  // does: below the room's first gun comes its last.
  {
    auto frame = window_->lastFrame();
    const Vector3 at = camera->WorldToScreenPoint(own->gunSub()->transform()->position());
    Click(static_cast<int>(at.x), frame->height - static_cast<int>(at.y));
  }
  ASSERT_TRUE(StepUntil([&] { return own->gunLevelText()->text() == widest; }))
      << "the own level is \"" << own->gunLevelText()->text() << "\"" << ServerLog();
  // The bots' seats show it too, whatever gun a bot holds.
  for (BaseSeatInfo* v : seated) v->gunLevelText()->SetText(widest);
  StepFrames(3);
  Save("fish_gun_level_" + ShapeName({shape, 0}) + ".png");

  const int fh = window_->lastFrame()->height;
  const float pixelsPerUnit = static_cast<float>(fh) / (2 * camera->orthographicSize());
  for (BaseSeatInfo* view : seated) {
    TextMesh* level = view->gunLevelText();
    SCOPED_TRACE(std::string(SeatName(view->seat())) + (view == own ? " (own seat)" : "") + " level \"" +
                 level->text() + "\"");
    ASSERT_EQ(level->layout().lines.size(), 1u);
    // The whole text as drawn: the buttons taken away for the reading.
    const bool buttons = view->gunSub()->activeSelf();
    view->gunSub()->SetActive(false);
    view->gunAdd()->SetActive(false);
    int alone = 0;
    const Box drawn = DrawnBox(level->gameObject(), &alone);
    view->gunSub()->SetActive(buttons);
    view->gunAdd()->SetActive(buttons);
    ASSERT_GT(alone, 20) << "the level is not drawn";
    const Box box = TextBox(*camera, *level, fh);
    EXPECT_TRUE(drawn.Within({box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1}))
        << "drawn at " << Where(drawn) << ", outside its box " << Where(box);
    ui::TextSettings whole;
    whole.font = level->activeFont();
    whole.fontSize = level->fontSize();
    const float width = ui::TextGenerator::PreferredWidth(level->text(), whole) * level->scale() * pixelsPerUnit;
    EXPECT_GE(drawn.x1 - drawn.x0, 0.8 * width) << "drawn narrower than the whole text";
    for (const auto& [what, part] : Parts(panel, view, *camera, fh))
      EXPECT_FALSE(drawn.Overlaps(part)) << "drawn at " << Where(drawn) << ", under " << what << " at "
                                         << Where(part);
    // And with everything of the seat shown, all of it still shows.
    int shown = 0;
    DrawnBox(level->gameObject(), &shown);
    EXPECT_GE(shown, alone * 0.98) << "something is drawn over the level";
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, GunLevelWindow,
                         ::testing::Values(Shape{1280, 720}, Shape{1920, 1080}, Shape{2340, 1080},
                                           Shape{1024, 768}),
                         ShapeName);

}  // namespace
