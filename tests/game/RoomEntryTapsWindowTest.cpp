// The whole client in a real window against the development server (in this process, on
// loopback): a player who taps, in every frame of entering a room from the hall, where one of
// the room's buttons is about to come (one whose spot the hall leaves free). The taps reach
// nothing until the button has been drawn and reach it from the frame after its first drawn
// one. (In that first frame the entry's busy overlay, which the room's Starts take away before
// the frame is drawn, still stood on the screen the player saw.)
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../sdl/FramePixels.h"
#include "ClientWindowFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiEventSystem.h"
#include "game/scene/GameMainPanel.h"

namespace {

using engine::SceneObject;
using engine::ui::EventSystem;

// An object's path from its root ("GameRoot/GameUI/GamePanels/BtnListShow"), for SceneObject::Find.
std::string PathOf(const SceneObject* o) {
  std::string path = o->GetName();
  for (const SceneObject* p = o->parent(); p; p = p->parent()) path = p->GetName() + "/" + path;
  return path;
}

// Whether the frame about to be drawn holds a graphic of the node or below it.
bool InTheDrawList(const SceneObject* node) {
  for (const engine::ui::DrawItem& item : engine::ui::BuildDrawList())
    for (const SceneObject* o = item.graphic ? item.graphic->gameObject() : nullptr; o; o = o->parent())
      if (o == node) return true;
  return false;
}

// A finger touching or leaving the window at a point of its frame of w x h pixels (rows from the
// top), as the window system delivers touches: normalised to the window. False when SDL refuses
// the event.
bool PushFinger(SDL_Window* window, Uint32 type, SDL_FingerID finger, int x, int y, int w, int h) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = (static_cast<float>(x) + 0.5f) / static_cast<float>(std::max(w, 1));
  e.tfinger.y = (static_cast<float>(y) + 0.5f) / static_cast<float>(std::max(h, 1));
  e.tfinger.pressure = 1;
  e.tfinger.windowID = SDL_GetWindowID(window);
  return SDL_PushEvent(&e) == 1;
}

class RoomEntryTaps : public gamewindow::ClientWindow {
 protected:
  void SetUp() override {
    server_.mutableConfig().botCount = 0;  // no one else's bullets cross the exit button
    ClientWindow::SetUp();
  }
  void PressWhenActive(const char* name) {
    ZvButton* b = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (b = ActiveButton(name)) && b->IsInteractable(); })) << "no " << name;
    b->Press();
  }
};

TEST_F(RoomEntryTaps, ClicksWhereARoomButtonComesReachItOnlyAfterItWasDrawn) {
  Open();
  if (!Opened()) return;
  ASSERT_TRUE(EnterTheHallAsAReturningPlayer()) << ServerLog();
  StepFrames(20);

  // Where the room's buttons lie: a room entered and left once.
  PressWhenActive("btnStart");
  ASSERT_TRUE(StepUntil(InARoom)) << "no room entered" << ServerLog();
  StepFrames(20);
  const int width = window_->lastFrame()->width, height = window_->lastFrame()->height;
  struct Spot {
    std::string path;
    int x, y;  // on the frame, rows from the top
  };
  std::vector<Spot> spots;
  const engine::Scene* room = engine::Host::Current().sceneManager().GetSceneByName("Scenes/Game");
  ASSERT_NE(room, nullptr);
  for (ZvButton* b : engine::FindObjectsOfType<ZvButton>()) {
    if (b->gameObject()->scene() != room) continue;
    const sdltest::Box box = sdltest::ScreenBox(b->gameObject(), height);
    spots.push_back({PathOf(b->gameObject()), (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2});
  }
  ASSERT_FALSE(spots.empty()) << "the room shows no button";
  auto* panel = dynamic_cast<BaseGameMainPanel*>(GameController::Instance()->GameMainUI());
  ASSERT_TRUE(panel && panel->btnExit());
  panel->btnExit()->Press();
  PressWhenActive("btnOK");
  ASSERT_TRUE(StepUntil([] { return InTheHall() && !GameController::isInGame(); })) << "not back in the hall";
  StepFrames(20);
  // A room button whose spot the hall leaves free: a click there in the hall reaches nothing.
  auto free = std::find_if(spots.begin(), spots.end(), [&](const Spot& s) {
    const auto hit = EventSystem::Raycast({static_cast<float>(s.x), static_cast<float>(height - s.y)});
    return !engine::ui::ExecuteEvents::GetEventHandler<engine::ui::IPointerDownHandler>(
               hit.gameObject.get()) &&
           !engine::ui::ExecuteEvents::GetEventHandler<engine::ui::IPointerClickHandler>(
               hit.gameObject.get());
  });
  ASSERT_NE(free, spots.end()) << "the hall has a control at every room button's spot";
  const Spot spot = *free;
  SCOPED_TRACE(spot.path);

  // The frame that first drew the button, in frames counted from the quick start.
  int frame = 0;
  std::optional<int> drawn;
  host_->AddPhaseHandler(engine::FramePhase::Render, [&] {
    if (SceneObject* b = SceneObject::Find(spot.path); !drawn && b && InTheDrawList(b)) drawn = frame;
  });
  PressWhenActive("btnStart");
  // Two fingers at the spot, taking turns: in every frame one touches down and the other lifts.
  // Each frame notes the control the new touch reached (the one that took its down, or else its
  // click), if any.
  std::optional<int> reached;
  std::string early;
  for (; frame < 900 && !reached; ++frame) {
    const SDL_FingerID down = frame % 2, up = 1 - down;
    if (frame > 0) {
      ASSERT_TRUE(PushFinger(window_->window(), SDL_FINGERUP, up, spot.x, spot.y, width, height))
          << SDL_GetError();
    }
    ASSERT_TRUE(PushFinger(window_->window(), SDL_FINGERDOWN, down, spot.x, spot.y, width, height))
        << SDL_GetError();
    StepFrames(1);
    EventSystem* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    const engine::ui::PointerEventData* touch = nullptr;
    for (int id = 1; id <= 2 && !touch; ++id)
      if (const auto* p = events->pointer(id); p && p->clickTime == engine::Time::unscaledTime()) touch = p;
    ASSERT_NE(touch, nullptr) << "frame " << frame << " handled no touch";
    const SceneObject* at = touch->pointerPress.get();
    if (!at) continue;
    if (at == SceneObject::Find(spot.path)) {
      reached = frame;
    } else if (early.size() < 400) {
      early += "\n  frame " + std::to_string(frame) + ": " + PathOf(at);
    }
  }
  EXPECT_TRUE(early.empty()) << "clicks reached other controls:" << early;
  ASSERT_TRUE(drawn) << "the button was never drawn" << ServerLog();
  ASSERT_TRUE(reached) << "no click reached the button";
  EXPECT_EQ(*reached, *drawn + 1) << "the button was first drawn in frame " << *drawn;
}

}  // namespace
