#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Console.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Selectable.h"

namespace uitest {
namespace {

using Log = std::vector<std::string>;

// Records every pointer event it receives as "<tag>.<Event>".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  Recorder(Log* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(PointerEventData&) override { Note("Exit"); }
  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }
  void Note(const char* what) { log_->push_back(tag_ + "." + what); }
  Log* log_;
  std::string tag_;
};

class DragRecorder : public Recorder, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  using Recorder::Recorder;
  void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(PointerEventData&) override { Note("Drag"); }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
};

class EventTest : public UiTest {
 protected:
  EventTest() {
    system_ = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas_ = MakeCanvas();
  }
  // Screen point of a canvas position (the canvas is 1280 x 720 on a 1280 x 720 screen).
  static Vector2 At(float x, float y) { return {640 + x, 360 + y}; }
  std::string TopName(Vector2 p) {
    auto r = EventSystem::Raycast(p);
    return r.isValid() ? r.gameObject->GetName() : "";
  }
  void Tap(Vector2 from, Vector2 to) {
    host_.input().BeginTouch(1, from);
    host_.Step();
    host_.input().MoveTouch(1, to);
    host_.Step();
    host_.input().EndTouch(1, to);
    host_.Step();
  }

  EventSystem* system_;
  SceneObject* canvas_;
  Log log_;
};

TEST_F(EventTest, HitTestFollowsSortingHierarchyMasksAndCanvasGroups) {
  MakeImage(canvas_, "back", {0, 0}, {400, 400});
  SceneObject* top = MakeCanvas("Top");
  auto* topCanvas = top->GetComponent<Canvas>();
  Image* front = MakeImage(top, "front", {0, 0}, {100, 100});
  // Later siblings draw on top inside a batch.
  MakeImage(canvas_, "sibling", {150, 0}, {50, 50});

  struct Step {
    const char* what;
    std::function<void()> change;
    Vector2 point;
    const char* expect;
  };
  const Step steps[] = {
      {"same sorting: the later canvas", [] {}, At(0, 0), "front"},
      {"lower order goes below", [&] { topCanvas->SetSortingOrder(-1); }, At(0, 0), "back"},
      {"higher layer wins over order", [&] { topCanvas->SetSortingLayerName("UI"); }, At(0, 0), "front"},
      {"later sibling on top", [] {}, At(150, 0), "sibling"},
      {"outside everything", [] {}, At(500, 300), ""},
      {"no raycast target", [&] { front->SetRaycastTarget(false); }, At(0, 0), "back"},
      {"disabled graphic",
       [&] {
         front->SetRaycastTarget(true);
         front->SetEnabled(false);
       },
       At(0, 0), "back"},
      {"inactive object",
       [&] {
         front->SetEnabled(true);
         front->gameObject()->SetActive(false);
       },
       At(0, 0), "back"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    EXPECT_EQ(TopName(s.point), s.expect);
  }
}

TEST_F(EventTest, MasksAndCanvasGroupsFilterHits) {
  MakeImage(canvas_, "back", {0, 0}, {600, 600});
  auto* viewport =
      MakeRect(canvas_, "viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* clip = viewport->gameObject()->AddComponent<RectMask2D>();
  MakeImage(viewport->gameObject(), "wide", {0, 0}, {400, 400});

  EXPECT_EQ(TopName(At(0, 0)), "wide");
  EXPECT_EQ(TopName(At(120, 0)), "back");  // clipped away
  clip->SetEnabled(false);
  EXPECT_EQ(TopName(At(120, 0)), "wide");

  // A Mask clips only while its own graphic is there.
  auto* maskImage = viewport->gameObject()->AddComponent<Image>();
  maskImage->SetRaycastTarget(false);
  viewport->gameObject()->AddComponent<Mask>();
  EXPECT_EQ(TopName(At(120, 0)), "back");
  maskImage->SetEnabled(false);
  EXPECT_EQ(TopName(At(120, 0)), "wide");

  auto* group = viewport->gameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(TopName(At(0, 0)), "back");
  // A group lower down that ignores its parents lets the hit through again.
  auto* inner = viewport->gameObject()->FindChild("wide")->AddComponent<CanvasGroup>();
  inner->ignoreParentGroups = true;
  EXPECT_EQ(TopName(At(0, 0)), "wide");
  inner->ignoreParentGroups = false;
  EXPECT_EQ(TopName(At(0, 0)), "back");
  // Interaction is a separate flag and does not stop hits.
  group->blocksRaycasts = true;
  group->interactable = false;
  EXPECT_EQ(TopName(At(0, 0)), "wide");
  EXPECT_TRUE(EventSystem::IsScreenPointOverUI(At(0, 0)));
  EXPECT_FALSE(EventSystem::IsScreenPointOverUI(At(630, 350)));
}

TEST_F(EventTest, CameraCanvasesAndOverlaysShareOneOrder) {
  SceneObject* camObj = SceneObject::Create("UICamera");
  auto* cam = camObj->AddComponent<Camera>();
  auto* canvas = canvas_->GetComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  canvas->SetSortingOrder(100);
  MakeImage(canvas_, "onCamera", {0, 0}, {100, 100});
  SceneObject* overlay = MakeCanvas("Overlay");
  MakeImage(overlay, "onOverlay", {0, 0}, {100, 100});
  // Overlays cover every camera whatever the orders.
  EXPECT_EQ(TopName(At(0, 0)), "onOverlay");
  overlay->SetActive(false);
  EXPECT_EQ(TopName(At(0, 0)), "onCamera");

  // Draw list: the camera's sprites and canvases sorted together, overlays last.
  overlay->SetActive(true);
  SceneObject* fish = SceneObject::Create("fish");
  auto* sprite = fish->AddComponent<SpriteRenderer>();
  sprite->SetSortingLayerName("fish_body");
  auto list = BuildDrawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].graphic ? list[0].graphic->GetName() : "", "onCamera");  // Default layer, order 100
  EXPECT_EQ(list[1].sprite, sprite);                                         // fish_body
  EXPECT_EQ(list[2].graphic->GetName(), "onOverlay");
  EXPECT_EQ(list[2].camera, nullptr);
}

TEST_F(EventTest, PointerEventsReachEveryHandlerOfTheNearestObject) {
  Image* bg = MakeImage(canvas_, "button", {0, 0}, {200, 100});
  SceneObject* buttonObj = bg->gameObject();
  auto* button = buttonObj->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  buttonObj->AddComponent<Recorder>(&log_, "a");
  buttonObj->AddComponent<Recorder>(&log_, "b");
  // The label is what is hit; the events bubble to the button's object.
  MakeImage(buttonObj, "label", {0, 0}, {100, 50});

  Tap(At(0, 0), At(3, 0));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log_, (Log{"a.Enter", "b.Enter", "a.Down", "b.Down", "a.Up", "b.Up", "a.Click", "b.Click",
                       "a.Exit", "b.Exit"}));

  // Released elsewhere: up without click.
  log_.clear();
  Tap(At(0, 0), At(400, 300));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log_, (Log{"a.Enter", "b.Enter", "a.Down", "b.Down", "a.Exit", "b.Exit", "a.Up", "b.Up"}));

  // Not interactable: the events still arrive, the button does not fire.
  log_.clear();
  button->SetInteractable(false);
  Tap(At(0, 0), At(0, 0));
  EXPECT_EQ(clicks, 1);
  EXPECT_NE(std::find(log_.begin(), log_.end(), "a.Click"), log_.end());
}

TEST_F(EventTest, DragPastTheThresholdCancelsTheClick) {
  Image* list = MakeImage(canvas_, "list", {0, 0}, {600, 600});
  list->gameObject()->AddComponent<DragRecorder>(&log_, "list");
  Image* item = MakeImage(list->gameObject(), "item", {0, 0}, {200, 100});
  item->gameObject()->AddComponent<Recorder>(&log_, "item");
  auto only = [&](const std::string& prefix) {
    Log out;
    for (auto& l : log_)
      if (l.rfind(prefix, 0) == 0 && l.find("Enter") == std::string::npos &&
          l.find("Exit") == std::string::npos)
        out.push_back(l);
    return out;
  };

  struct Case {
    const char* what;
    Vector2 move;
    Log item;
    Log list;
  };
  const Case cases[] = {
      {"below the threshold", {9, 0}, {"item.Down", "item.Up", "item.Click"}, {}},
      {"past the threshold",
       {0, 12},
       {"item.Down", "item.Up"},
       {"list.BeginDrag", "list.Drag", "list.EndDrag"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    Tap(At(0, 0), At(c.move.x, c.move.y));
    EXPECT_EQ(only("item."), c.item);
    EXPECT_EQ(only("list."), c.list);
  }

  // The pressed object hears its up when the drag starts, not at the release.
  log_.clear();
  host_.input().BeginTouch(2, At(0, 0));
  host_.Step();
  host_.input().MoveTouch(2, At(0, 30));
  host_.Step();
  EXPECT_EQ(only("item."), (Log{"item.Down", "item.Up"}));
  host_.input().EndTouch(2, At(0, 30));
  host_.Step();
  EXPECT_EQ(only("item."), (Log{"item.Down", "item.Up"}));

  // An object that takes both click and drag loses the click once it drags.
  log_.clear();
  Tap(At(250, 250), At(250, 200));
  EXPECT_EQ(only("list."), (Log{"list.Down", "list.BeginDrag", "list.Drag", "list.Up", "list.EndDrag"}));
}

TEST_F(EventTest, MouseHoverEntersAndExitsTheChangedPartOfTheChain) {
  Image* panel = MakeImage(canvas_, "panel", {0, 0}, {600, 300});
  panel->gameObject()->AddComponent<Recorder>(&log_, "panel");
  MakeImage(panel->gameObject(), "a", {-100, 0}, {100, 100})
      ->gameObject()
      ->AddComponent<Recorder>(&log_, "a");
  MakeImage(panel->gameObject(), "b", {100, 0}, {100, 100})->gameObject()->AddComponent<Recorder>(&log_, "b");

  host_.input().SetMousePosition(At(-100, 0));
  host_.Step();
  EXPECT_EQ(log_, (Log{"a.Enter", "panel.Enter"}));
  log_.clear();
  host_.input().SetMousePosition(At(100, 0));
  host_.Step();
  EXPECT_EQ(log_, (Log{"a.Exit", "b.Enter"}));
  log_.clear();
  host_.input().SetMousePosition(At(600, 340));
  host_.Step();
  EXPECT_EQ(log_, (Log{"b.Exit", "panel.Exit"}));
  // The mouse's left button presses like a touch.
  log_.clear();
  host_.input().SetMousePosition(At(-100, 0));
  host_.input().PressMouse(0);
  host_.Step();
  host_.input().ReleaseMouse(0);
  host_.Step();
  EXPECT_EQ(log_, (Log{"a.Enter", "panel.Enter", "a.Down", "a.Up", "a.Click"}));
  EXPECT_TRUE(system_->IsPointerOverGameObject(-1));
}

// What comes on in a frame (made, activated, enabled) over a control that the screen shows:
// the frame's tap goes to the control, since the screen did not show the newcomer yet; the
// next frame's goes to the newcomer, which that frame's drawing showed. What comes on after the
// frame's drawing waits one frame more; what comes on between frames counts as shown at once.
TEST_F(EventTest, WhatComesOnInAFrameTakesTapsFromTheFrameAfterItIsFirstDrawn) {
  // Runs its job in its Update, before the event system's, or at the frame's end.
  struct Changer : Component {
    std::function<void()> now, atEnd;
    void Update() override {
      if (auto fn = std::exchange(now, nullptr)) fn();
      if (atEnd) StartRoutine(AtEnd(std::exchange(atEnd, nullptr)));
    }
    engine::Routine AtEnd(std::function<void()> fn) {
      co_await engine::EndOfFrame{};
      fn();
    }
  };
  auto* changer = SceneObject::Create("Changer")->AddComponent<Changer>();
  changer->SetUpdateOrder(-1);
  MakeImage(canvas_, "button", {0, 0}, {200, 100})->gameObject()->AddComponent<Recorder>(&log_, "button");
  host_.Step();

  // A window over the button, with a recorder.
  auto window = [&](SceneObject* parent) {
    Image* w = MakeImage(parent, "window", {0, 0}, {300, 200});
    w->gameObject()->AddComponent<Recorder>(&log_, "window");
    return w;
  };
  SceneObject* cover = nullptr;  // what the case put on top, removed after it
  Image* made = nullptr;
  struct Case {
    const char* what;
    std::function<void()> before;      // between frames, before the first tap
    std::function<void()> comeOn;      // in the first tap's frame, before the event system
    bool atEnd;                        // comeOn runs at that frame's end instead
    std::vector<std::string> clicked;  // what each frame's tap clicked
  };
  const Case cases[] = {
      {"made in the frame",
       [] {},
       [&] { cover = window(canvas_)->gameObject(); },
       false,
       {"button", "window"}},
      {"activated in the frame",
       [&] {
         cover = window(canvas_)->gameObject();
         cover->SetActive(false);
       },
       [&] { cover->SetActive(true); },
       false,
       {"button", "window"}},
      {"its graphic enabled in the frame",
       [&] {
         made = window(canvas_);
         cover = made->gameObject();
         made->SetEnabled(false);
       },
       [&] { made->SetEnabled(true); },
       false,
       {"button", "window"}},
      {"its canvas enabled in the frame",
       [&] {
         cover = MakeCanvas("Top");
         window(cover);
         cover->GetComponent<Canvas>()->SetEnabled(false);
       },
       [&] { cover->GetComponent<Canvas>()->SetEnabled(true); },
       false,
       {"button", "window"}},
      {"made after the frame was drawn",
       [] {},
       [&] { cover = window(canvas_)->gameObject(); },
       true,
       {"button", "button", "window"}},
      {"made between frames", [&] { cover = window(canvas_)->gameObject(); }, [] {}, false, {"window"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    (c.atEnd ? changer->atEnd : changer->now) = c.comeOn;
    std::vector<std::string> clicked;
    for (size_t i = 0; i < c.clicked.size(); ++i) {
      log_.clear();
      host_.input().SetMousePosition(At(0, 0));
      host_.input().PressMouse(0);
      host_.input().ReleaseMouse(0);
      host_.Step();
      std::string who;
      for (const std::string& l : log_)
        if (l.ends_with(".Click")) who += l.substr(0, l.size() - 6);
      clicked.push_back(who);
    }
    EXPECT_EQ(clicked, c.clicked);
    if (cover) DestroyImmediate(cover);
    cover = nullptr;
    host_.Step();
  }
}

TEST_F(EventTest, AHandlerThatDestroysItsObjectEndsThatPointerCleanly) {
  Image* bg = MakeImage(canvas_, "button", {0, 0}, {200, 100});
  auto* button = bg->gameObject()->AddComponent<Button>();
  Ref<SceneObject> obj(bg->gameObject());
  button->onClick.AddListener([&] { DestroyImmediate(obj.get()); });
  bg->gameObject()->AddComponent<Recorder>(&log_, "button");
  Tap(At(0, 0), At(0, 0));
  EXPECT_FALSE(obj);
  // The next press finds nothing there and nothing fails.
  log_.clear();
  Tap(At(0, 0), At(0, 0));
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

class Thrower : public Component, public IPointerDownHandler {
 public:
  void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
};

TEST_F(EventTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  Image* bg = MakeImage(canvas_, "button", {0, 0}, {200, 100});
  bg->gameObject()->AddComponent<Thrower>();
  bg->gameObject()->AddComponent<Recorder>(&log_, "after");
  int clicks = 0;
  bg->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  engine::Console::Capture capture;
  Tap(At(0, 0), At(0, 0));
  EXPECT_EQ(clicks, 1);
  EXPECT_NE(std::find(log_.begin(), log_.end(), "after.Down"), log_.end());
  bool logged = false;
  for (auto& line : capture.Lines()) logged |= line.text.find("boom") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

TEST_F(EventTest, CanceledTouchesAndADisabledEventSystemEndPointersWithoutAClick) {
  Image* list = MakeImage(canvas_, "list", {0, 0}, {600, 600});
  list->gameObject()->AddComponent<DragRecorder>(&log_, "list");
  host_.input().BeginTouch(1, At(0, 0));
  host_.Step();
  host_.input().CancelTouch(1);
  host_.Step();
  EXPECT_EQ(log_, (Log{"list.Enter", "list.Down", "list.Up", "list.Exit"}));

  log_.clear();
  host_.input().BeginTouch(2, At(0, 0));
  host_.Step();
  host_.input().MoveTouch(2, At(0, 50));
  host_.Step();
  system_->SetEnabled(false);
  EXPECT_EQ(log_, (Log{"list.Enter", "list.Down", "list.BeginDrag", "list.Drag", "list.Up", "list.EndDrag",
                       "list.Exit"}));
}

}  // namespace
}  // namespace uitest
