#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "ScenesFixture.h"
#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/core/SceneLoader.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRegistration.h"
#include "resources/AssetBundleLoaderManager.h"
#include "resources/AssetBundleUpdateManager.h"
#include "resources/LoadSceneManager.h"
#include "resources/ResourceManager.h"

namespace {

using scenestest::HostTest;
using ZvLib::SCENE;

// A scene file: each name becomes one root object of the scene.
std::string SceneText(const std::vector<std::string>& roots) {
  nlohmann::json children = nlohmann::json::array();
  for (const auto& r : roots)
    children.push_back({{"name", r}, {"children", nlohmann::json::array({{{"name", r + "Child"}}})}});
  return nlohmann::json{{"format", "template/1"}, {"root", {{"name", "scene"}, {"children", children}}}}
      .dump();
}

std::vector<std::string> LoadedScenes() {
  std::vector<std::string> out;
  for (engine::Scene* s : engine::Host::Current().sceneManager().scenes()) out.push_back(s->name());
  return out;
}

class SceneLoadingTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    WriteScene("Scenes/Start", {"StartPanel"});
    WriteScene("Scenes/Hall", {"HallPanel", "HallBackground"});
    WriteScene("Scenes/Logo", {"LogoPanel"});
  }
  void WriteScene(const std::string& path, const std::vector<std::string>& roots) {
    scenestest::WriteFile(package() + "/assets/" + path + ".tpl.json", SceneText(roots));
  }
  // Loads a scene at once, as the start of the app has it loaded.
  void LoadNow(const std::string& path) {
    auto op = engine::SceneLoader::LoadSceneAsync(path);
    ASSERT_NE(op, nullptr);
    ASSERT_TRUE(StepUntil([&] { return op->isDone(); }));
    ASSERT_FALSE(op->failed()) << op->error();
  }
  ZvLib::ISceneManager* scenes() { return ZvLib::LoadSceneManager::Instance(); }
};

TEST_F(SceneLoadingTest, AsyncLoadRunsOverFramesWaitsForActivationAndUnloadKeepsPersistentObjects) {
  engine::SceneObject* kept = engine::SceneObject::Create("Kept");
  engine::DontDestroyOnLoad(kept);
  auto op = engine::SceneLoader::LoadSceneAsync("Scenes/Hall");
  ASSERT_NE(op, nullptr);
  op->allowSceneActivation = false;
  std::vector<float> progress;
  // The frames that move the load on ask the loop not to wait for the frame cap; a load held
  // before its activation does not.
  std::vector<bool> atOnce;
  for (int i = 0; i < 4; ++i) {
    host().Step();
    progress.push_back(op->progress());
    atOnce.push_back(host().host().nextFrameAtOnce());
  }
  EXPECT_EQ(progress, (std::vector<float>{0.5f, 0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(atOnce, (std::vector<bool>{true, true, false, false}));
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine::SceneObject::Find("HallPanel"), nullptr);

  op->allowSceneActivation = true;
  host().Step();
  EXPECT_TRUE(host().host().nextFrameAtOnce()) << "the new objects' Starts come next";
  host().Step();
  EXPECT_FALSE(host().host().nextFrameAtOnce());
  ASSERT_TRUE(op->isDone());
  ASSERT_NE(op->scene(), nullptr);
  EXPECT_EQ(op->scene()->name(), "Scenes/Hall");
  EXPECT_EQ(op->scene()->rootCount(), 2);
  EXPECT_NE(engine::SceneObject::Find("HallPanel/HallPanelChild"), nullptr);
  // Additive: the scene that was active stays active.
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Default", "Scenes/Hall"}));
  EXPECT_EQ(engine::Host::Current().sceneManager().GetActiveScene()->name(), "Default");

  auto unload =
      engine::SceneLoader::UnloadSceneAsync(engine::Host::Current().sceneManager().GetSceneByName("Default"));
  ASSERT_NE(unload, nullptr);
  EXPECT_FALSE(unload->isDone());
  host().Step();
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Scenes/Hall"}));
  EXPECT_NE(engine::SceneObject::Find("Kept"), nullptr);

  // The last scene stays.
  auto last = engine::SceneLoader::UnloadSceneAsync(op->scene());
  host().Step();
  EXPECT_TRUE(last->failed());
}

TEST_F(SceneLoadingTest, MissingOrBrokenSceneFilesFailWithoutLoading) {
  engine::Console::Capture capture;
  EXPECT_EQ(engine::SceneLoader::LoadSceneAsync("Scenes/Nowhere"), nullptr);
  EXPECT_EQ(engine::SceneLoader::LoadSceneAsync("../outside"), nullptr);
  scenestest::WriteFile(package() + "/assets/Scenes/Broken.tpl.json", "{not json");
  auto op = engine::SceneLoader::LoadSceneAsync("Scenes/Broken");
  ASSERT_NE(op, nullptr);
  ASSERT_TRUE(StepUntil([&] { return op->isDone(); }));
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(op->scene(), nullptr);
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Default"}));
}

TEST_F(SceneLoadingTest, ChangeSceneLoadsAdditivelyUnloadsTheOthersAndCallsBackOnce) {
  LoadNow("Scenes/Start");
  ASSERT_NE(scenes(), nullptr);
  EXPECT_EQ(scenes()->curScene(), SCENE::START);
  // A fresh manager is at START: that change, and NONE, are refused; a callback set before
  // stays set.
  int calls = 0;
  scenes()->setFinishCallBack([&] { ++calls; });
  EXPECT_FALSE(scenes()->changeScene(SCENE::START));
  EXPECT_FALSE(scenes()->changeScene(SCENE::NONE));
  EXPECT_TRUE(static_cast<bool>(scenes()->FinishCallBack()));

  EXPECT_TRUE(scenes()->changeScene(SCENE::HALL));
  // One change at a time.
  EXPECT_FALSE(scenes()->changeScene(SCENE::LOGO));
  ASSERT_TRUE(StepUntil([&] { return scenes()->curScene() == SCENE::HALL; }));
  EXPECT_EQ(calls, 1);
  host().Step(2);  // the unloads take effect
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Scenes/Hall"}));
  EXPECT_EQ(engine::SceneObject::Find("StartPanel"), nullptr);
  EXPECT_NE(engine::SceneObject::Find("HallBackground"), nullptr);
  // The managers' root lives outside the scene list.
  EXPECT_NE(engine::SceneObject::Find("MainController/GlobalManagers"), nullptr);

  // The callback ran once: the next load completes without it.
  EXPECT_TRUE(scenes()->changeScene(SCENE::LOGO));
  ASSERT_TRUE(StepUntil([&] { return scenes()->curScene() == SCENE::LOGO; }));
  EXPECT_EQ(calls, 1);
}

// A scene of one full-screen canvas with a picture, for the draw list; the picture carries the
// given components besides its image.
std::string CanvasSceneText(const std::string& canvas,
                            const std::vector<std::string>& pictureComponents = {}) {
  const nlohmann::json full = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
  nlohmann::json components = {{{"type", "Image"}}};
  for (const std::string& type : pictureComponents) components.push_back({{"type", type}});
  const nlohmann::json picture = {{"name", canvas + "Picture"}, {"rect", full}, {"components", components}};
  const nlohmann::json root = {{"name", canvas},
                               {"rect", {{"sizeDelta", {1280, 720}}}},
                               {"components", {{{"type", "Canvas"}}}},
                               {"children", {picture}}};
  return nlohmann::json{{"format", "template/1"}, {"root", {{"name", "scene"}, {"children", {root}}}}}.dump();
}

// The scenes whose canvases the frame about to be drawn holds (the draw list, which the hit
// test walks too).
std::set<std::string> DrawnScenes() {
  std::set<std::string> out;
  for (const engine::ui::UiBatch& b : engine::ui::CollectUiBatches()) out.insert(b.canvas->gameObject()->scene()->name());
  return out;
}

TEST_F(SceneLoadingTest, AChangeDrawsTheNewSceneAloneFromItsFirstFrame) {
  engine::RegisterUiComponents();
  scenestest::WriteFile(package() + "/assets/Scenes/Start.tpl.json", CanvasSceneText("StartCanvas"));
  scenestest::WriteFile(package() + "/assets/Scenes/Hall.tpl.json", CanvasSceneText("HallCanvas"));
  LoadNow("Scenes/Start");
  std::vector<std::set<std::string>> frames;
  host().host().AddPhaseHandler(engine::FramePhase::Render, [&] { frames.push_back(DrawnScenes()); });
  ASSERT_TRUE(scenes()->changeScene(SCENE::HALL));
  ASSERT_TRUE(StepUntil([&] { return scenes()->curScene() == SCENE::HALL; }));
  // The start scene is still loaded (its unload takes effect next frame), but off the screen.
  EXPECT_NE(engine::SceneObject::Find("StartCanvas"), nullptr);
  host().Step(2);
  const std::set<std::string> start{"Scenes/Start"}, hall{"Scenes/Hall"};
  ASSERT_GE(frames.size(), 4u);
  for (size_t i = 0; i + 3 < frames.size(); ++i) EXPECT_EQ(frames[i], start) << "frame " << i;
  EXPECT_EQ(frames[frames.size() - 3], hall) << "the frame the hall was made in";
  EXPECT_EQ(frames.back(), hall);
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Scenes/Hall"}));

  // An unload that fails leaves its scene on the screen: asked for both scenes, the second finds
  // itself the last and stays.
  LoadNow("Scenes/Start");
  engine::SceneManager& sm = engine::Host::Current().sceneManager();
  engine::Console::Capture capture;
  auto first = engine::SceneLoader::UnloadSceneAsync(sm.GetSceneByName("Scenes/Hall"));
  auto second = engine::SceneLoader::UnloadSceneAsync(sm.GetSceneByName("Scenes/Start"));
  EXPECT_TRUE(DrawnScenes().empty()) << "both are on their way out";
  host().Step();
  EXPECT_TRUE(first->isDone() && !first->failed());
  EXPECT_TRUE(second->failed());
  EXPECT_EQ(DrawnScenes(), start);
  // Nor does the last scene leave the screen when asked to go.
  auto last = engine::SceneLoader::UnloadSceneAsync(sm.GetSceneByName("Scenes/Start"));
  EXPECT_EQ(DrawnScenes(), start);
  host().Step();
  EXPECT_TRUE(last->failed());
  EXPECT_EQ(DrawnScenes(), start);
}

// A control that notes each press, release and click it gets as "<its scene>.<what>".
class TapLog : public engine::Component,
               public engine::ui::IPointerDownHandler,
               public engine::ui::IPointerUpHandler,
               public engine::ui::IPointerClickHandler {
 public:
  static inline std::vector<std::string>* log = nullptr;
  void OnPointerDown(engine::ui::PointerEventData&) override { Note("Down"); }
  void OnPointerUp(engine::ui::PointerEventData&) override { Note("Up"); }
  void OnPointerClick(engine::ui::PointerEventData&) override { Note("Click"); }

 private:
  void Note(const char* what) {
    if (log) log->push_back(gameObject()->scene()->name() + "." + what);
  }
};

// Taps at one spot in every frame of a scene change, where each scene has a control filling the
// screen: a tap reaches only what the last drawn frame showed. The new scene, made and first
// drawn in one frame, takes taps from the next; the old one takes them until its unload is asked
// (in that same frame, after the pointers were handled) and never after. A mouse taps (presses
// and releases) in each frame; a finger presses in each frame and lifts in the next.
TEST_F(SceneLoadingTest, TapsInEveryFrameOfAChangeReachOnlyTheSceneTheLastDrawnFrameShowed) {
  engine::RegisterUiComponents();
  engine::ComponentRegistry::Instance().Register<TapLog>("TapLog", nullptr, nullptr);
  for (const char* scene : {"Start", "Hall", "Logo"})
    scenestest::WriteFile(package() + "/assets/Scenes/" + scene + ".tpl.json",
                          CanvasSceneText(std::string(scene) + "Canvas", {"TapLog"}));
  LoadNow("Scenes/Start");
  // As in the client, the event system is kept across scenes and updates after the scene
  // loader, which makes the new scene in its Update.
  engine::SceneObject* events = engine::SceneObject::Create("EventSystem");
  engine::DontDestroyOnLoad(events);
  events->AddComponent<engine::ui::EventSystem>();
  host().Step();

  std::vector<std::string> taps;
  TapLog::log = &taps;
  struct Frame {
    std::string drawn;  // the scene the frame drew
    std::string taps;   // what the frame's pointer events reached
  };
  std::vector<Frame> frames;
  host().host().AddPhaseHandler(engine::FramePhase::Render, [&] {
    std::string line;
    for (const std::string& t : taps) line += (line.empty() ? "" : " ") + t;
    taps.clear();
    const std::set<std::string> drawn = DrawnScenes();
    frames.push_back({drawn.size() == 1 ? *drawn.begin() : "?", line});
  });
  const engine::Vector2 spot{engine::Screen::width() / 2.f, engine::Screen::height() / 2.f};

  struct Case {
    const char* pointer;
    SCENE from, to;
    std::function<void(int frame)> tap;
    // What each frame's taps reached, from three frames before the new scene was first drawn to
    // three after; "old" and "new" stand for the two scenes.
    std::vector<std::string> expected;
  };
  auto& input = host().input();
  const Case cases[] = {
      {"a mouse tap in each frame",
       SCENE::START,
       SCENE::HALL,
       [&](int) {
         input.SetMousePosition(spot);
         input.PressMouse(0);
         input.ReleaseMouse(0);
       },
       {"old.Down old.Up old.Click", "old.Down old.Up old.Click", "old.Down old.Up old.Click",
        "old.Down old.Up old.Click",  // the frame that made and drew the new scene
        "new.Down new.Up new.Click", "new.Down new.Up new.Click", "new.Down new.Up new.Click"}},
      {"a finger down in each frame, up in the next",
       SCENE::HALL,
       SCENE::LOGO,
       [&](int frame) {
         if (frame > 0) input.EndTouch(frame - 1, spot);
         input.BeginTouch(frame, spot);
       },
       {"old.Down", "old.Up old.Click old.Down", "old.Up old.Click old.Down",
        "old.Up old.Click old.Down",  // the frame that made and drew the new scene
        "new.Down",                   // the old control went with its scene: its press ends unheard
        "new.Up new.Click new.Down", "new.Up new.Click new.Down"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    const std::string from = ZvLib::LoadSceneManager::ScenePath(c.from),
                      to = ZvLib::LoadSceneManager::ScenePath(c.to);
    frames.clear();
    // One frame of taps before the change is asked, then every frame until three after it.
    int frame = 0;
    c.tap(frame++);
    host().Step();
    ASSERT_TRUE(scenes()->changeScene(c.to));
    auto firstNew = [&] {
      return std::find_if(frames.begin(), frames.end(), [&](const Frame& f) { return f.drawn == to; });
    };
    while (frame < 40 && (firstNew() == frames.end() || frames.end() - firstNew() < 4)) {
      c.tap(frame++);
      host().Step();
    }
    ASSERT_NE(firstNew(), frames.end()) << "the new scene was never drawn";
    const auto first = firstNew() - frames.begin();
    ASSERT_GE(first, 3) << "the change took fewer frames than the taps around it";
    EXPECT_EQ(frames[static_cast<size_t>(first) - 1].drawn, from);
    std::vector<std::string> got;
    for (auto i = first - 3; i <= first + 3; ++i) {
      std::string line = frames[static_cast<size_t>(i)].taps;
      for (auto [name, as] : {std::pair{from, "old"}, std::pair{to, "new"}})
        for (size_t at; (at = line.find(name)) != std::string::npos;) line.replace(at, name.size(), as);
      got.push_back(line);
    }
    EXPECT_EQ(got, c.expected);
    // The last touch ends, so that the next case starts with no pointer down.
    input.EndTouch(frame - 1, spot);
    host().Step(2);
  }
  TapLog::log = nullptr;
}

TEST_F(SceneLoadingTest, CallbackSetInsideTheCallbackIsKeptForTheNextLoad) {
  LoadNow("Scenes/Start");
  std::vector<std::string> log;
  scenes()->setFinishCallBack([&] {
    log.push_back("first");
    scenes()->setFinishCallBack([&] { log.push_back("second"); });
  });
  ASSERT_TRUE(scenes()->changeScene(SCENE::HALL));
  ASSERT_TRUE(StepUntil([&] { return scenes()->curScene() == SCENE::HALL; }));
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  ASSERT_TRUE(scenes()->changeScene(SCENE::LOGO));
  ASSERT_TRUE(StepUntil([&] { return scenes()->curScene() == SCENE::LOGO; }));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SceneLoadingTest, SceneWithoutFileDoesNotCompleteButLeavesTheManagerUsable) {
  engine::Console::Capture capture;
  LoadNow("Scenes/Start");
  int calls = 0;
  scenes()->setFinishCallBack([&] { ++calls; });
  EXPECT_TRUE(scenes()->changeScene(SCENE::GAME));  // no Scenes/Game in this package
  host().Step(5);
  EXPECT_EQ(scenes()->curScene(), SCENE::START);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(scenes()->changeScene(SCENE::HALL));
  ASSERT_TRUE(StepUntil([&] { return scenes()->curScene() == SCENE::HALL; }));
  EXPECT_EQ(calls, 1);
}

TEST_F(SceneLoadingTest, ReleaseDuringALoadEndsItAndTheNextManagerStartsAtStart) {
  LoadNow("Scenes/Start");
  int calls = 0;
  scenes()->setFinishCallBack([&] { ++calls; });
  ASSERT_TRUE(scenes()->changeScene(SCENE::HALL));
  scenes()->Release();
  host().Step(6);
  EXPECT_EQ(calls, 0);
  // The hall was loaded by the host, but nothing unloaded the start scene.
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Default", "Scenes/Start", "Scenes/Hall"}));
  EXPECT_EQ(scenes()->curScene(), SCENE::START);
}

TEST_F(SceneLoadingTest, SceneHeldInABundleReplacesEveryLoadedSceneAndReleasesTheBundle) {
  LoadNow("Scenes/Start");
  ZvLib::AssetBundleUpdateManager::Instance()->setAbVersion(100006500);
  const std::string bundle = scenestest::MakeZip({{"Scenes/Hall.scene.json", SceneText({"BundledHall"})}});
  scenestest::WriteFile(cache() + "/scenes/hall", bundle);
  ZvLib::IResourceManager* res = ZvLib::ResourceManager::Instance();
  res->setUseAssetBundle(true);
  int calls = 0;
  scenes()->setFinishCallBack([&] { ++calls; });
  ASSERT_TRUE(scenes()->changeScene(SCENE::HALL));
  ASSERT_TRUE(StepUntil([&] { return scenes()->curScene() == SCENE::HALL; }));
  res->setUseAssetBundle(false);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Scenes/Hall"}));
  EXPECT_NE(engine::SceneObject::Find("BundledHall"), nullptr);
  EXPECT_NE(engine::SceneObject::Find("MainController/GlobalManagers"), nullptr);
  auto* loader = static_cast<ZvLib::AssetBundleLoaderManager*>(ZvLib::AssetBundleLoaderManager::Instance());
  EXPECT_EQ(loader->GetCacheItem("scenes/hall"), nullptr);
}

}  // namespace
