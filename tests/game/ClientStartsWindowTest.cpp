// Two whole-client runs in one program, as two window tests of it play them: each run's room has
// its live game controller, so a bot's shot at another seat flies as a bullet of that seat and is
// drawn on the screen. The second run comes after everything a new test of the program starts
// with, which a start-up wiring that registers the game scene only once per process left without
// its controller.
#include <gtest/gtest.h>

#include <map>

#include "../sdl/FramePixels.h"
#include "ClientWindowFixture.h"
#include "data/GameSceneServices.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/shooting/Bullet.h"
#include "support/FreshProcess.h"

namespace {

using namespace engine;

class ClientStarts : public gamewindow::ClientWindow {
 protected:
  // Quick-starts into a room with the server's bots and steps until a bot's shot flies; then
  // reads the drawn frame: the bullet's pixels are there, and gone from the same moment drawn
  // without it.
  void ABotsShotIsDrawn(const char* run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(EnterTheHallAsAReturningPlayer()) << "no hall";
    ZvButton* start = ActiveButton("btnStart");
    ASSERT_NE(start, nullptr);
    start->Press();
    ASSERT_TRUE(StepUntil(InARoom)) << "no room entered" << ServerLog();
    ASSERT_NE(IGameController::Get(), nullptr) << "the room runs without its game controller";
    const std::uint32_t own = ZvData::DataUser::Instance()->uin();
    // Another seat's bullet a few frames into its flight, so that it has left the gun's muzzle.
    std::map<Bullet*, int> flying;  // frames each has been seen in flight
    SpriteRenderer* look = nullptr;
    ASSERT_TRUE(StepUntil([&] {
      std::map<Bullet*, int> now;
      for (Bullet* b : FindObjectsOfType<Bullet>()) {
        if (b->uin() == own) continue;
        const int frames = now[b] = flying[b] + 1;
        if (frames >= 4 && (look = b->gameObject()->GetComponentInChildren<SpriteRenderer>()) != nullptr)
          return true;
      }
      flying = std::move(now);
      return false;
    })) << "no other seat's shot flew";
    SceneObject* cameraObject = SceneObject::Find("GameCamera");
    ASSERT_TRUE(cameraObject && cameraObject->GetComponent<Camera>());
    auto with = window_->lastFrame();
    ASSERT_TRUE(with);
    Save(std::string("fish_client_starts_") + run + ".png");
    look->SetEnabled(false);
    StepFrames(1, 0);  // the same moment
    auto without = window_->lastFrame();
    look->SetEnabled(true);
    const sdltest::Box box = sdltest::WorldBox(*cameraObject->GetComponent<Camera>(), *look, with->height)
                                 .Inside({0, 0, with->width, with->height});
    ASSERT_LT(box.x0, box.x1) << "the bullet is off the screen";
    const int area = (box.x1 - box.x0) * (box.y1 - box.y0);
    EXPECT_GT(sdltest::ChangedIn(*with, *without, box), area / 10) << "the bullet is not drawn";
  }
};

TEST_F(ClientStarts, EachRunsRoomDrawsAnotherSeatsShot) {
  Open();
  if (!Opened()) return;
  ABotsShotIsDrawn("first");
  if (HasFatalFailure()) return;

  // The next test of this program: the first client ended as the fixture ends it, then what
  // every test starts with.
  TearDown();
  fishtest::StartAsANewProcess();
  SetUp();
  Open();
  ASSERT_TRUE(Opened());
  ABotsShotIsDrawn("second");
}

}  // namespace
