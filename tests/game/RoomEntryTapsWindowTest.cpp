// The whole client in a real window against the development server (in this process, on
// loopback), touched as a player does: a touch reaches only what the last drawn frame showed.
// - Entering a room from the hall, a touch in every frame where one of the room's buttons comes
//   (a spot the hall leaves free) reaches nothing until the button has been drawn and reaches it
//   from the frame after its first drawn one. (In that first frame the entry's busy overlay,
//   which the room's Starts take away before the frame is drawn, still stood on the screen.)
// - In the room, a second finger that comes down where the exit question's Yes appears, in the
//   frame the first finger lifts on Exit, does not answer a question nobody has seen.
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
    // The down first, so that the new touch gets a number of its own.
    ASSERT_TRUE(PushFinger(window_->window(), SDL_FINGERDOWN, down, spot.x, spot.y, width, height))
        << SDL_GetError();
    if (frame > 0) {
      ASSERT_TRUE(PushFinger(window_->window(), SDL_FINGERUP, up, spot.x, spot.y, width, height))
          << SDL_GetError();
    }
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

// The room's exit button asks whether to leave. A second finger that comes down where the
// question's Yes appears, in the frame the first one lifts on Exit and opens the question, has
// not seen the question: it reaches Yes only in a later frame.
TEST_F(RoomEntryTaps, AFingerDownInTheFrameTheExitQuestionOpensDoesNotReachItsYes) {
  Open();
  if (!Opened()) return;
  ASSERT_TRUE(EnterTheHallAsAReturningPlayer()) << ServerLog();
  PressWhenActive("btnStart");
  ASSERT_TRUE(StepUntil(InARoom)) << "no room entered" << ServerLog();
  StepFrames(20);
  const int width = window_->lastFrame()->width, height = window_->lastFrame()->height;
  auto* panel = dynamic_cast<BaseGameMainPanel*>(GameController::Instance()->GameMainUI());
  ASSERT_TRUE(panel && panel->btnExit());
  const sdltest::Box exit = sdltest::ScreenBox(panel->btnExit()->gameObject(), height);
  // Where the question's Yes lies: the question asked and answered No once.
  panel->btnExit()->Press();
  ZvButton* yes = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (yes = ActiveButton("btnOK")) && yes->IsInteractable(); }));
  const sdltest::Box yesBox = sdltest::ScreenBox(yes->gameObject(), height);
  PressWhenActive("btnCancel");
  ASSERT_TRUE(StepUntil([] { return !ActiveButton("btnOK"); })) << "the question stays";
  StepFrames(10);

  auto push = [&](Uint32 type, SDL_FingerID finger, const sdltest::Box& b) {
    ASSERT_TRUE(
        PushFinger(window_->window(), type, finger, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, width, height))
        << SDL_GetError();
  };
  // The pointer of the finger that came down in the frame just stepped.
  auto newTouch = [] {
    const engine::ui::PointerEventData* touch = nullptr;
    for (int id = 1; id <= 2 && !touch; ++id)
      if (const auto* p = EventSystem::current()->pointer(id);
          p && p->clickTime == engine::Time::unscaledTime())
        touch = p;
    return touch;
  };
  push(SDL_FINGERDOWN, 0, exit);
  StepFrames(1);
  // The new finger's down goes first, so that the window system gives it a number of its own.
  push(SDL_FINGERDOWN, 1, yesBox);
  push(SDL_FINGERUP, 0, exit);
  StepFrames(1);
  ASSERT_NE(ActiveButton("btnOK"), nullptr) << "Exit opened no question";
  const engine::ui::PointerEventData* second = newTouch();
  ASSERT_NE(second, nullptr) << "the second finger was not handled";
  EXPECT_NE(second->pointerPress.get(), ActiveButton("btnOK")->gameObject())
      << "Yes took a press before it was drawn";
  push(SDL_FINGERUP, 1, yesBox);
  StepFrames(1);
  EXPECT_NE(ActiveButton("btnOK"), nullptr) << "the question went before it was seen";
  EXPECT_TRUE(InARoom());
  // A finger that comes down once the question has been drawn reaches Yes.
  push(SDL_FINGERDOWN, 2, yesBox);
  StepFrames(1);
  const engine::ui::PointerEventData* third = newTouch();
  ASSERT_NE(third, nullptr) << "the third finger was not handled";
  ASSERT_NE(ActiveButton("btnOK"), nullptr);
  EXPECT_EQ(third->pointerPress.get(), ActiveButton("btnOK")->gameObject());
  push(SDL_FINGERUP, 2, yesBox);
  StepFrames(1);
}

}  // namespace
