// The game tests' world: a headless host on a manual clock (the scene clock follows it), a
// throw-away package with small tables and fish templates, the manager root for the pools,
// the game scene built as the template does (scene manager with its effect, fish, bullet and
// net managers), recording effect managers, and helpers to feed a scene answer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../config/TempPackage.h"
#include "data/DataGame.h"
#include "engine/testing/TestHost.h"
#include "game/fish/GameFishMgr.h"
#include "game/scene/EffectInterfaces.h"
#include "game/scene/GameSceneMgr.h"

namespace gametest {

using Log = std::vector<std::string>;

// Records every effect the fish ask for, in one log.
class RecordingEffects : public engine::Component,
                         public IGameCoinEffectMgr,
                         public IScoreEffectMgr,
                         public IDiedEffectMgr,
                         public IBombBurstMgr,
                         public ITypeBombEffectMgr {
 public:
  std::string kind;
  Log* log = nullptr;
  void playEffect(const engine::Vector3&, const engine::Vector3&, std::uint32_t score, std::int32_t,
                  const std::string& effect) override {
    log->push_back(kind + " " + effect + " " + std::to_string(score));
  }
  void playEffect(const engine::Vector3&, std::uint32_t uin, std::uint32_t score,
                  const std::string& effect) override {
    log->push_back(kind + " " + effect + " uin=" + std::to_string(uin) + " " + std::to_string(score));
  }
  void play(const engine::Vector3& from, const std::vector<engine::Vector3>& positions) override {
    log->push_back(kind + " lines=" + std::to_string(positions.size()));
    lastFrom = from;
    lastTo = positions;
  }
  engine::Vector3 lastFrom;
  std::vector<engine::Vector3> lastTo;
};

// The tables shared by the game tests (paths are cached for the whole process, so every path
// id means the same in every test).
void WriteTables(const fishtest::TempPackage& pkg);
// A fish template: a body with a collider on "Fishs" and an animator, a "shadow" sprite, a
// "lockPoint" and a "Background".
std::string FishTemplate(const std::string& name, float radius);

class GameWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Adds what a test needs under the scene manager's object before the scene manager finds its
  // parts (the bullet and net managers).
  virtual void AddSceneParts(engine::SceneObject* sceneMgrObject) {}

  ZvData::SceneInfo& timeline() { return ZvData::DataGame::Instance()->sceneInfo(); }
  GameFishMgr* fishMgr() { return fishMgr_; }
  // A scene answer for the scene id at `usetimeMs` with the dead fish ids, as the handler
  // applies it (the sceneChange event is raised), then the scene manager applies it.
  void ApplyScene(std::uint32_t sceneId, std::uint32_t usetimeMs,
                  const std::vector<std::uint32_t>& dead = {});
  void Step(int frames = 1) { host_->Step(frames); }
  // Steps until the scene clock reaches `seconds`.
  void RunTo(float seconds);
  std::vector<std::uint32_t> LiveIds();
  std::vector<std::string> Warnings() const { return warnings_; }
  // The game scene made from its template in place of the fixture's own scene parts (which the
  // template brings itself); null when the template is missing or fails.
  engine::SceneObject* InstantiateGameScene(std::vector<std::string>* errors = nullptr);

  Log log_;
  std::vector<std::string> warnings_;
  std::vector<std::string> errors_;
  std::unique_ptr<fishtest::TempPackage> package_;
  std::unique_ptr<engine::testing::TestHost> host_;
  engine::SceneObject* sceneRoot_ = nullptr;
  GameSceneMgr* sceneMgr_ = nullptr;
  GameFishMgr* fishMgr_ = nullptr;
  std::vector<std::uint32_t> created_;
  // Whether the fixture applies each scene answer to the scene manager itself (as the game
  // controller does once it has entered).
  bool autoApply_ = true;
  // The sample world of assets/ (its tables and fish templates) instead of the small tables.
  bool sampleWorld_ = false;
  int logSink_ = 0;
};

}  // namespace gametest
