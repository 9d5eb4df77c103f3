/*
 * Builds a small, fully known game world on the headless host for each test and takes it down
 * again. The tables written here, or the project's own package when the fixture asks for it, feed
 * the dictionaries; scene messages then go through the client's own handler, and the managers
 * build fish from them as the clock is stepped. What happens is gathered in lists of warnings,
 * errors, created fish and effect calls, which the tests read afterwards. Dictionaries, caches,
 * events and managers are shared by the whole process, so setup and teardown both have to reset
 * them.
 */
#include "GameFixture.h"

#include <algorithm>

#include "app/startup/StartupRun.h"
#include "config/dict/DictManager.h"
#include "engine/core/Console.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "framework/EventSystem.h"
#include "framework/Manager.h"
#include "framework/PoolManager.h"
#include "game/scene/GameSceneRegistration.h"
#include "handlers/GameRoomHandlers.h"
#include "protocol/Messages.h"
#include "ui/ScreenInfo.h"

namespace gametest {

namespace {
// Only its address matters: the event registrations are told apart by the pointers passed to Make,
// so teardown must pass the same pairs as setup.
constexpr char kKey = 0;
}

// The tables hang together by id: a scene has shoals, a shoal names a formation, and each
// formation row joins a fish type to a path. Scene 1, shoal 1 uses formation 1, whose row 0 is
// fish type 1 on path 1011. Tests quote these numbers, so a changed row changes their results.
void WriteTables(const fishtest::TempPackage& pkg) {
  // Keep the odd rows as they are: 1002 has no Point2, 1004 has a single point, 1010 carries a
  // third number, and 1005 and 1015 hold a coordinate that is not a number.
  pkg.Write("Json/tDictPath.json", R"([
    {"PathID":1001,"Point1":"0;0","Point2":"10;0","Point3":"10;5"},
    {"PathID":1002,"Point1":"0;0","Point3":"10;0"},
    {"PathID":1003,"Point1":"0;0","Point2":"4;0","Point3":"4;4","Point4":"0;0"},
    {"PathID":1004,"Point1":"1;1"},
    {"PathID":1005,"Point1":"0;0","Point2":"1;x","Point3":"5;5"},
    {"PathID":1006,"Point1":"0;5","Point2":"0;-5"},
    {"PathID":1007,"Point1":"0;-5","Point2":"0;5"},
    {"PathID":1008,"Point1":"5;0","Point2":"-5;0"},
    {"PathID":1009,"Point1":"0;-5","Point2":"0.01;5"},
    {"PathID":1010,"Point1":"10;0;3","Point2":"20;0"},
    {"PathID":1011,"Point1":"-10;0","Point2":"0;1","Point3":"10;0"},
    {"PathID":1012,"Point1":"10;2","Point2":"0;3","Point3":"-10;2"},
    {"PathID":1013,"Point1":"-10;-2","Point2":"10;-2"},
    {"PathID":1014,"Point1":"5;0","Point2":"0;0","Point3":"-5;0"},
    {"PathID":1015,"Point1":"0;0","Point2":"2;?"},
    {"PathID":1016,"Point1":"0;0","Point2":"1;2","Point3":"-8;4","Point4":"-10;6"}])");
  // The fish scene tests expect type 2 to be built as a type bomb and type 3 as a full-screen
  // fish. The bomb's target "1;4" lists fish type ids, so it reaches types 1 and 4.
  pkg.Write("Json/tDictFish.json", R"([
    {"FishTypeID":1,"Type":1,"Res":"fish_a"},
    {"FishTypeID":2,"Type":3,"Res":"fish_b","Target":"1;4"},
    {"FishTypeID":3,"Type":6,"Res":"fish_c"},
    {"FishTypeID":4,"Type":1,"Res":"fish_d"},
    {"FishTypeID":5,"Type":1,"Res":""}])");
  pkg.Write("Json/tDictFishEx.json", R"([
    {"TypeID":1,"CoinEffect":"coin","ScoreEffect":"score","Effect1":"die"},
    {"TypeID":2,"CoinEffect":"coin","ScoreEffect":"score","Effect1":"die"},
    {"TypeID":3,"CoinEffect":"coin","ScoreEffect":"score","Effect1":"die"}])");
  // The scene event tests depend on these lengths: with 60 s, the warning of the coming change is
  // expected after 54.9 s and by 56 s.
  pkg.Write("Json/tDictScene.json", R"([
    {"SceneID":1,"TotalTime":60,"BackgroundID":"bkg1"},
    {"SceneID":2,"TotalTime":30,"BackgroundID":"bkg2"}])");
  // Shoals 1 and 2 are due only 0.01 s apart, which lets a test see them built in two successive
  // frames.
  pkg.Write("Json/tDictSceneShoal.json", R"([
    {"SceneID":1,"ShoalID":1,"Delay":1,"PerSpeed":0.1,"Formation":"1"},
    {"SceneID":1,"ShoalID":2,"Delay":1.01,"PerSpeed":0.1,"Formation":"2"},
    {"SceneID":1,"ShoalID":3,"Delay":20,"PerSpeed":0.05,"Formation":"3"},
    {"SceneID":1,"ShoalID":4,"Delay":50,"PerSpeed":0.1,"Formation":"4"},
    {"SceneID":2,"ShoalID":1,"Delay":0.5,"PerSpeed":0.2,"Formation":"5"}])");
  // Path 1999 in formation 1 has no row in the path table, so that fish cannot be built. No shoal
  // names formation 7, so applying a scene does not bring it in.
  pkg.Write("Json/tDictFormation.json", R"([
    {"FormationID":1,"FormationIndex":0,"FishID":1,"PathID":1011,"Type":0},
    {"FormationID":1,"FormationIndex":1,"FishID":1,"PathID":1012,"Type":0,"Per":0.1},
    {"FormationID":1,"FormationIndex":2,"FishID":2,"PathID":1013,"Type":0},
    {"FormationID":1,"FormationIndex":3,"FishID":1,"PathID":1005,"Type":0},
    {"FormationID":1,"FormationIndex":4,"FishID":5,"PathID":1011,"Type":0},
    {"FormationID":1,"FormationIndex":5,"FishID":1,"PathID":1999,"Type":0},
    {"FormationID":2,"FormationIndex":0,"FishID":3,"PathID":1011,"Type":0},
    {"FormationID":2,"FormationIndex":1,"FishID":4,"PathID":1012,"Type":0},
    {"FormationID":3,"FormationIndex":0,"FishID":1,"PathID":1011,"Type":1,"Radius":1,"R_Velocity":0,"Angle":0,"A_Velocity":90},
    {"FormationID":3,"FormationIndex":1,"FishID":4,"PathID":1013,"Type":1,"Radius":0.5,"R_Velocity":0.01,"Angle":45,"A_Velocity":-60},
    {"FormationID":4,"FormationIndex":0,"FishID":1,"PathID":1013,"Type":0},
    {"FormationID":4,"FormationIndex":1,"FishID":4,"PathID":1011,"Type":0,"Per":0.2},
    {"FormationID":5,"FormationIndex":0,"FishID":1,"PathID":1011,"Type":0},
    {"FormationID":5,"FormationIndex":1,"FishID":4,"PathID":1012,"Type":0},
    {"FormationID":7,"FormationIndex":0,"FishID":1,"PathID":1014,"Type":1,"Radius":1,"R_Velocity":0,"Angle":0,"A_Velocity":0},
    {"FormationID":7,"FormationIndex":1,"FishID":1,"PathID":1013,"Type":1,"Radius":1,"R_Velocity":0,"Angle":0,"A_Velocity":0}])");
  // The one flag "die" drives both ways: set, it leads from any state to Die; cleared, it leads
  // back to Swim, so an object used again can swim.
  pkg.Write("Anim/TestFish.controller.json", R"({
    "parameters": [{"name": "HP", "type": "int", "default": 2}, {"name": "die", "type": "bool"}],
    "clips": {"swim": {"length": 0.5, "loop": true}, "die": {"length": 1}},
    "states": [{"name": "Swim", "clip": "swim"}, {"name": "Die", "clip": "die"}],
    "defaultState": "Swim",
    "transitions": [{"from": "Any", "to": "Die", "conditions": [{"parameter": "die", "mode": "if"}]},
                    {"from": "Die", "to": "Swim", "conditions": [{"parameter": "die", "mode": "ifNot"}]}]})");
  // These names must match the "Res" values of the fish table.
  for (const char* name : {"fish_a", "fish_b", "fish_c", "fish_d"})
    pkg.Write(std::string("GameScene/Fish/") + name + ".tpl.json", FishTemplate(name, 0.5f));
}

// The name goes into the JSON unescaped, so it must hold no quotes or backslashes. The children's
// names matter too: tests look up "body" and "shadow" by name.
std::string FishTemplate(const std::string& name, float radius) {
  return R"({"format": "template/1", "root": {"name": ")" + name + R"(", "children": [
    {"name": "shadow", "components": [{"type": "SpriteRenderer"}]},
    {"name": "body", "layer": "Fishs", "components": [
      {"type": "SpriteRenderer"}, {"type": "CircleCollider2D", "radius": )" +
         std::to_string(radius) + R"(}, {"type": "Animator", "controller": "Anim/TestFish.controller"}]},
    {"name": "Background"},
    {"name": "lockPoint", "transform": {"localPosition": [0.25, 0, 0]}}]}})";
}

// Order counts: component types are registered before templates need them, the package is chosen
// before the caches are emptied, and the host exists before any scene object is created.
void GameWorld::SetUp() {
  fishtest::UseTestPersistentDir();
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  ZvLib::RegisterPoolComponents();
  RegisterGameComponents();
  // The game scene's template also holds the hall's broadcast bar on a toolkit canvas.
  ZvLib::RegisterAllComponents();
  if (sampleWorld_) {
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
  } else {
    package_ = std::make_unique<fishtest::TempPackage>();
    WriteTables(*package_);
  }
  // Both caches outlive a test, so without this a test could read tables or templates from the
  // package before it.
  engine::Resources::ClearCache();
  ZvDict::DictManager::Instance()->Clear();
  ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
  ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
  host_ = std::make_unique<engine::testing::TestHost>();
  host_->AdvanceClock(100);  // the scene clock never starts at 0
  // The sink holds this fixture's address, so TearDown has to remove it before the fixture goes.
  logSink_ = engine::Console::AddSink([this](const engine::ConsoleLine& l) {
    if (l.kind == engine::LogKind::Warning) warnings_.push_back(l.text);
    if (l.kind == engine::LogKind::Error) errors_.push_back(l.text);
  });

  engine::SceneObject* managers = engine::SceneObject::Create("GlobalManagers");
  ZvLib::Manager::Instance()->MgrList()->Init(managers);
  ZvData::DataGame::Instance()->Clear();

  sceneRoot_ = engine::SceneObject::Create("Game");
  engine::SceneObject* sm = engine::SceneObject::Create("GameSceneMgr", sceneRoot_);
  engine::SceneObject* effects = engine::SceneObject::Create("EffectMgr", sm);
  // Each effect node gets a recorder in place of the real effects. All write to the one log, so
  // the order of calls across kinds is kept and tests can count lines by kind.
  for (const char* kind :
       {"GameCoinEffectMgr", "ScoreEffectMgr", "DiedEffectMgr", "BombBurstMgr", "TypeBombEffectMgr"}) {
    auto* rec = engine::SceneObject::Create(kind, effects)->AddComponent<RecordingEffects>();
    rec->kind = kind;
    rec->log = &log_;
  }
  engine::SceneObject* fm = engine::SceneObject::Create("FishMgr", sm);
  engine::SceneObject* border = engine::SceneObject::Create("Border", fm);
  // The corners span 17.778 by 10 units, a 16:9 screen.
  engine::SceneObject::Create("leftTop", border)->transform()->SetLocalPosition({-8.889f, 5, 0});
  engine::SceneObject::Create("rightBottom", border)->transform()->SetLocalPosition({8.889f, -5, 0});
  fishMgr_ = fm->AddComponent<GameFishMgr>();
  // A derived fixture adding parts here can rely on the fish manager, but the scene manager is not
  // there yet.
  AddSceneParts(sm);
  sceneMgr_ = sm->AddComponent<GameSceneMgr>();
  ZvLib::EventSystem::Register(Event_GAME::CreateFishFinish,
                               ZvLib::OnEventFunc::Make(&kKey, &kKey, [this](int32_t, const std::any& p) {
                                 created_.push_back(ZvLib::EventParamOr<std::uint32_t>(p, 0));
                               }));
  // The second pointer differs from the one above, so the two registrations stay separate. A test
  // that clears autoApply_ has to start the scene itself.
  ZvLib::EventSystem::Register(Event_GAME::sceneChange,
                               ZvLib::OnEventFunc::Make(&kKey, &kKey + 1, [this](int32_t, const std::any&) {
                                 if (autoApply_) sceneMgr_->initScene(timeline().id());
                               }));
}

// The handlers and the sink go first because they use this fixture. The host goes before the
// package, so no live object outlasts the files it was built from.
void GameWorld::TearDown() {
  ZvLib::EventSystem::UnRegisterEvent(Event_GAME::CreateFishFinish,
                                      ZvLib::OnEventFunc::Make(&kKey, &kKey, {}));
  ZvLib::EventSystem::UnRegisterEvent(Event_GAME::sceneChange,
                                      ZvLib::OnEventFunc::Make(&kKey, &kKey + 1, {}));
  engine::Console::RemoveSink(logSink_);
  ZvData::DataGame::Instance()->Clear();
  host_.reset();
  ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
  ZvDict::DictManager::Instance()->Clear();
  package_.reset();
  engine::Resources::ClearCache();
}

// Plays the server's answer through the client's own handler. usetimeMs is how far the scene has
// already run: with 1000, scene 1 starts at 1 s and its first shoal is due at once. Fish listed as
// dead are not built.
void GameWorld::ApplyScene(std::uint32_t sceneId, std::uint32_t usetimeMs,
                           const std::vector<std::uint32_t>& dead) {
  FishStructs::SceneRespone msg;
  msg.sceneid = sceneId;
  msg.usetime = usetimeMs;
  for (std::uint32_t id : dead) {
    FishStructs::FishData f;
    f.fishid = id;
    msg.fishdata.push_back(f);
  }
  ZvPacket::RecvSceneInfo().makeScene(msg);
}

// Seconds count from the start of the scene, not of the test. The frame limit keeps a stopped
// clock from hanging the test, but reaching it is not reported.
void GameWorld::RunTo(float seconds) {
  host_->RunUntil([&] { return timeline().runTime() >= seconds; }, 100000);
}

// Sorted, so tests can compare the list without depending on the map's order.
std::vector<std::uint32_t> GameWorld::LiveIds() {
  std::vector<std::uint32_t> ids;
  fishMgr_->forEachFish([&](std::uint32_t id, GameFish&) { ids.push_back(id); });
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Replaces the hand-built world by the real scene template, which WriteTables does not supply, so
// the project's package is needed. The old managers are destroyed with the root, so LiveIds must
// not be called through them afterwards. The result is null when the template cannot be loaded.
engine::SceneObject* GameWorld::InstantiateGameScene(std::vector<std::string>* errors) {
  // Switched off first, since the scene change handler would otherwise call the destroyed scene
  // manager.
  autoApply_ = false;
  engine::DestroyImmediate(sceneRoot_);
  sceneRoot_ = nullptr;
  auto tpl = engine::Resources::LoadTemplate("Scenes/Game");
  return tpl ? engine::Instantiate(*tpl, nullptr, errors) : nullptr;
}

}  // namespace gametest
