// The whole client in a real window against the development server (in this process, on
// loopback), through every scene change it makes: start, logo, update, login and hall, into a
// room, on to another room through the loading scene, back to the hall, and into a room and out
// once more. No frame it draws holds two scenes' interfaces: each frame's draw list holds the
// objects of one scene at most (besides those kept across scenes), and the frames drawn around
// entering and leaving a room show either the hall's quick-start button or the room's exit
// button, never both. The first frame with both is written as a PNG to the temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../sdl/FramePixels.h"
#include "ClientWindowFixture.h"
#include "data/RoomServices.h"
#include "engine/core/Time.h"
#include "engine/ui/DrawList.h"
#include "framework/ServiceSource.h"
#include "game/scene/GameController.h"
#include "game/scene/GameMainPanel.h"

namespace {

using engine::Picture;
using engine::SceneObject;
using ZvLib::SCENE;

// The ordinary scene an object lives in; empty for the objects kept across scenes.
std::string SceneOf(const SceneObject* o) {
  const engine::Scene* s = o ? o->scene() : nullptr;
  engine::SceneManager& scenes = engine::Host::Current().sceneManager();
  return s && s != scenes.persistentScene() ? s->name() : std::string();
}

// The ordinary scenes whose objects the frame about to be drawn holds: its graphics, sprites and
// world renderers.
std::set<std::string> ScenesInTheDrawList() {
  std::set<std::string> out;
  auto note = [&](const engine::Component* c) {
    if (!c) return;
    if (std::string s = SceneOf(c->gameObject()); !s.empty()) out.insert(s);
  };
  for (const engine::ui::DrawItem& item : engine::ui::BuildDrawList()) {
    note(item.graphic);
    note(item.sprite);
    note(item.world);
  }
  return out;
}

// Whether the frame shows what the reference shows inside the box, as it is or under the busy
// overlay's dimming mask (black at 0x90 of 0xff over the whole screen): nearly every pixel agrees
// with one of the two.
bool Shows(const Picture& frame, const Picture& reference, sdltest::Box box) {
  constexpr int kMask = 0x90;
  int near = 0, all = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const std::uint8_t* p = sdltest::Pixel(frame, x, y);
      const std::uint8_t* r = sdltest::Pixel(reference, x, y);
      const sdltest::Rgb plain{r[0], r[1], r[2]};
      const sdltest::Rgb dimmed{r[0] * (255 - kMask) / 255, r[1] * (255 - kMask) / 255, r[2] * (255 - kMask) / 255};
      ++all;
      near += sdltest::Distance(p, plain) <= 36 || sdltest::Distance(p, dimmed) <= 24;
    }
  return all > 0 && near * 10 >= all * 9;
}

// The middle of a node's box, inside a round button's face.
sdltest::Box Middle(SceneObject* node, int frameHeight) {
  const sdltest::Box b = sdltest::ScreenBox(node, frameHeight);
  const int w = (b.x1 - b.x0) / 4, h = (b.y1 - b.y0) / 4;
  return {b.x0 + w, b.y0 + h, b.x1 - w, b.y1 - h};
}

class SceneChangeFrames : public gamewindow::ClientWindow {
 protected:
  void SetUp() override {
    server_.mutableConfig().botCount = 0;  // no one else's bullets cross the exit button
    ClientWindow::SetUp();
  }

  // Notes, for every frame drawn, which scenes its draw list holds.
  void WatchDrawLists() {
    host_->AddPhaseHandler(engine::FramePhase::Render, [this] {
      std::set<std::string> scenes = ScenesInTheDrawList();
      for (const std::string& s : scenes)
        if (seen_.empty() || seen_.back() != s) seen_.push_back(s);
      if (scenes.size() > 1 && mixed_.size() < 10) {
        std::string line = "frame " + std::to_string(engine::Time::frameCount()) + ":";
        for (const std::string& s : scenes) line += " " + s;
        mixed_.push_back(line);
      }
    });
  }

  // A frame drawn around a scene change, with the scene current once it was drawn.
  struct Drawn {
    std::shared_ptr<const Picture> picture;
    SCENE scene;
  };
  // Steps until the change to `next` has completed and four frames more, keeping the frames from
  // a few before it was asked for to those four.
  std::vector<Drawn> FramesAroundTheChangeTo(SCENE next) {
    std::deque<Drawn> kept;
    int after = -1;
    const bool done = StepUntil([&] {
      kept.push_back({window_->lastFrame(), Scene()});
      if (after < 0 && Scene() == next) after = 4;
      if (after < 0 && kept.size() > 8) kept.pop_front();
      return after >= 0 && after-- == 0;
    });
    EXPECT_TRUE(done) << "no change to " << ZvLib::LoadSceneManager::SceneName(next) << ServerLog();
    return {kept.begin(), kept.end()};
  }

  // Each frame around the change shows the hall's button or the room's, not both; the frames
  // drawn once the change has completed show only the new scene's.
  void ExpectOneSceneEach(const std::vector<Drawn>& frames, SCENE to, const char* what) {
    ASSERT_FALSE(frames.empty());
    for (size_t i = 0; i < frames.size(); ++i) {
      const Picture& f = *frames[i].picture;
      const bool hall = Shows(f, *hall_, hallButton_), room = Shows(f, *room_, roomButton_);
      const std::string at = std::string(what) + ", frame " + std::to_string(i + 1) + " of " +
                             std::to_string(frames.size());
      EXPECT_FALSE(hall && room) << at << " shows the hall's quick start and the room's exit button";
      if (hall && room && !savedMixed_) {
        savedMixed_ = true;
        const std::vector<std::uint8_t> png = f.EncodePng();
        std::ofstream((std::filesystem::temp_directory_path() / "fish_scene_change_mixed.png").string(),
                      std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
      }
      if (frames[i].scene == to) {
        EXPECT_TRUE(to == SCENE::GAME ? room : hall) << at << ": the new scene's button is not shown";
      }
    }
  }

  void PressWhenActive(const char* name) {
    ZvButton* b = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (b = ActiveButton(name)) && b->IsInteractable(); })) << "no " << name;
    b->Press();
  }

  // Quick start from the hall; the room once it has settled.
  std::vector<Drawn> EnterARoom() {
    PressWhenActive("btnStart");
    std::vector<Drawn> frames = FramesAroundTheChangeTo(SCENE::GAME);
    EXPECT_TRUE(StepUntil(InARoom)) << "no room entered" << ServerLog();
    StepFrames(20);
    return frames;
  }
  // The room's exit button and Yes to its question; the hall once it has settled.
  std::vector<Drawn> LeaveTheRoom() {
    auto* panel = dynamic_cast<BaseGameMainPanel*>(GameController::Instance()->GameMainUI());
    EXPECT_TRUE(panel && panel->btnExit());
    if (!panel || !panel->btnExit()) return {};
    panel->btnExit()->Press();
    PressWhenActive("btnOK");
    std::vector<Drawn> frames = FramesAroundTheChangeTo(SCENE::HALL);
    EXPECT_TRUE(StepUntil([] { return InTheHall() && !GameController::isInGame(); })) << "not back in the hall";
    StepFrames(20);
    return frames;
  }

  std::vector<std::string> seen_;   // the scenes drawn, in the order they came on
  std::vector<std::string> mixed_;  // frames whose draw list held two scenes
  std::shared_ptr<const Picture> hall_, room_;
  sdltest::Box hallButton_{}, roomButton_{};
  bool savedMixed_ = false;
};

TEST_F(SceneChangeFrames, NoFrameOfAnySceneChangeDrawsTwoScenesInterfaces) {
  Open();
  if (!Opened()) return;
  WatchDrawLists();
  ASSERT_TRUE(EnterTheHallAsAReturningPlayer()) << ServerLog();
  StepFrames(20);
  // The hall as it stands, and where its quick-start button is.
  hall_ = window_->lastFrame();
  hallButton_ = Middle(SceneObject::Find("btnStart"), hall_->height).Inside({0, 0, 1280, 720});
  ASSERT_GT((hallButton_.x1 - hallButton_.x0) * (hallButton_.y1 - hallButton_.y0), 1000);

  std::vector<Drawn> entering = EnterARoom();
  ASSERT_TRUE(InARoom());
  room_ = window_->lastFrame();
  Save("fish_scene_change_room.png");
  auto* panel = dynamic_cast<BaseGameMainPanel*>(GameController::Instance()->GameMainUI());
  ASSERT_TRUE(panel && panel->btnExit());
  roomButton_ = Middle(panel->btnExit()->gameObject(), room_->height).Inside({0, 0, 1280, 720});
  ASSERT_GT((roomButton_.x1 - roomButton_.x0) * (roomButton_.y1 - roomButton_.y0), 500);
  // Each button tells its scene apart: the hall does not show the room's, nor the room the hall's.
  ASSERT_FALSE(hallButton_.Overlaps(roomButton_));
  ASSERT_TRUE(Shows(*hall_, *hall_, hallButton_) && !Shows(*hall_, *room_, roomButton_));
  ASSERT_TRUE(Shows(*room_, *room_, roomButton_) && !Shows(*room_, *hall_, hallButton_));
  ExpectOneSceneEach(entering, SCENE::GAME, "entering the room");

  // Another room, asked from inside this one: through the loading scene.
  ZvLib::ServiceSource<IJoinGameManager>::Get()->fastJoinGame();
  FramesAroundTheChangeTo(SCENE::LOADING);
  FramesAroundTheChangeTo(SCENE::GAME);
  ASSERT_TRUE(StepUntil(InARoom)) << "no room after the loading scene" << ServerLog();
  StepFrames(20);

  ExpectOneSceneEach(LeaveTheRoom(), SCENE::HALL, "leaving the room");
  ExpectOneSceneEach(EnterARoom(), SCENE::GAME, "entering a room again");
  ExpectOneSceneEach(LeaveTheRoom(), SCENE::HALL, "leaving it again");

  std::string mixed;
  for (const std::string& line : mixed_) mixed += "\n  " + line;
  EXPECT_TRUE(mixed_.empty()) << "frames whose draw list held two scenes:" << mixed;
  // Every change was gone through.
  for (const char* scene : {"Scenes/Logo", "Scenes/Update", "Scenes/Hall", "Scenes/Game", "Scenes/Loading"})
    EXPECT_NE(std::find(seen_.begin(), seen_.end(), scene), seen_.end()) << scene << " was never drawn";
  std::string order;
  for (const std::string& s : seen_) order += " " + s;
  EXPECT_GE(seen_.size(), 9u) << "scenes drawn:" << order;
}

}  // namespace
