/*
 * Plays coin and gold effects under the window manager of the current controller. The coin and
 * gold managers are created on first use below its effect list and then kept, and the default coin
 * target is cached the same way. When a link is missing, such as the controller, the parent or the
 * seat, the request is dropped silently. Diamonds take another path and go to the manager that the
 * live game scene already owns.
 */
#include "game/effects/CoinEffectManager.h"

#include "data/DataUser.h"
#include "framework/IController.h"
#include "framework/IMainController.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/shooting/ShootingInterfaces.h"
#include "ui/UIDepth.h"
#include "ui/UITools.h"

namespace ZvLib {

namespace {

IController* Current() {
  IMainController* main = IMainController::Get();
  return main ? main->curController() : nullptr;
}

template <typename T>
T* MakeOn(engine::Transform* parent, const char* name) {
  engine::SceneObject* o = UITools::AddChild(parent, name);
  if (!o) return nullptr;
  // The depth component goes on before the manager and on the same object, where
  // BaseEffectMgr::sortLayer looks for it; effects of such a manager then get the UIEffect layer
  // and order 1.
  auto* depth = o->AddComponent<UIDepth>();
  depth->uiOrder = 1;
  depth->order = 1;
  depth->sortLayerNameKey = UIDepth::SortingLayerName::UIEffect;
  return o->AddComponent<T>();
}

}  // namespace

// Asked for again at each call and not cached, though it matters only while a manager still has to
// be created.
engine::Transform* CoinEffectManager::Parent() {
  IController* c = Current();
  IWindowManager* windows = c ? c->windowMgr() : nullptr;
  return windows ? windows->effectList() : nullptr;
}

engine::Transform* CoinEffectManager::Target() {
  // The lookup is repeated as long as the reference is empty, so a call made before the coin
  // display exists does not block later ones.
  if (!_destTrans)
    if (IController* c = Current()) _destTrans.Reset(c->CoinTrans());
  return _destTrans.get();
}

// Nothing is stored when the parent or the new object is missing, so the next call tries again.
// The spacing is set once, at creation.
GameCoinEffectMgr* CoinEffectManager::Coins() {
  if (!_coinmgr)
    if (engine::Transform* parent = Parent())
      if (auto* mgr = MakeOn<GameCoinEffectMgr>(parent, "CoinList")) {
        mgr->coinSpaceX = 0.4f;
        mgr->coinSpaceY = 0.4f;
        _coinmgr.Reset(mgr);
      }
  return _coinmgr.get();
}

DiedEffectMgr* CoinEffectManager::Died() {
  if (!_diedMgr)
    if (engine::Transform* parent = Parent())
      if (auto* mgr = MakeOn<DiedEffectMgr>(parent, "GoldList")) _diedMgr.Reset(mgr);
  return _diedMgr.get();
}

void CoinEffectManager::PlayCoin(std::int32_t) {
  engine::Transform* to = Target();
  if (!to) return;
  if (GameCoinEffectMgr* m = Coins()) m->playEffect(to->position(), 5, 2, GoldCoin);
}

void CoinEffectManager::PlayCoin(const engine::Vector3& from, std::int32_t) {
  engine::Transform* to = Target();
  if (!to) return;
  // The grid is given as columns, then rows: 5 columns and 2 rows here.
  if (GameCoinEffectMgr* m = Coins()) m->PlayEffectByRowAndCol(from, to->position(), 5, 2, GoldCoin);
}

// The destination comes from the caller, so this works even when the controller has no coin
// display.
void CoinEffectManager::PlayCoin(const engine::Vector3& from, const engine::Vector3& to, std::int32_t) {
  if (GameCoinEffectMgr* m = Coins()) m->PlayEffectByRowAndCol(from, to, 5, 2, GoldCoin);
}

void CoinEffectManager::PlayCoin(const engine::Vector3& from, const engine::Vector3& to, int col, int row) {
  if (GameCoinEffectMgr* m = Coins()) m->PlayEffectByRowAndCol(from, to, col, row, GoldCoin);
}

void CoinEffectManager::PlayGold(std::int32_t) {
  if (DiedEffectMgr* m = Died()) m->playEffect(engine::Vector3::zero(), 0, 0, Gold);
}

// Finds the player's own seat by the uin in the user data, so it has an effect only while a game
// controller exists. The coins fly to the seat's coin point, or to its gun if it offers no
// ICoinPoint.
void CoinEffectManager::PlayCoinInGameFromUIToSelf(const engine::Vector3& from, int col, int row) {
  IGameController* game = IGameController::Get();
  ISeatInfo* seat = game ? game->getUserSeat(ZvData::DataUser::Instance()->uin()) : nullptr;
  if (!seat) return;
  auto* cp = dynamic_cast<ICoinPoint*>(seat);
  if (GameCoinEffectMgr* m = Coins())
    m->PlayEffectByRowAndCol(from, cp ? cp->coinPoint() : seat->gunPoint(), col, row, GoldCoin);
}

// Creates no manager of its own: outside a live scene the request is dropped.
void DiamondEffectManager::PlayEffect(const engine::Vector3& from, const engine::Vector3& to, std::int32_t count,
                                      const std::string& name) {
  GameSceneMgr* scene = GameSceneMgr::Live();
  if (IGameDiamondEffectMgr* diamonds = scene ? scene->DiamondEffectMgr() : nullptr)
    diamonds->PlayEffect(from, to, count, name);
}

}  // namespace ZvLib
