/*
 * Makes the effect classes and their managers known by name, so that templates can create, fill
 * and clone them. Effects go through RegisterEffect, which enters them in both the component
 * registry and the effect class registry; managers and notice items go to the component registry
 * alone. A class with tunable fields brings a function to read them and one to copy them, and the
 * two must cover the same fields. The registrations have to be done before a template or a manager
 * asks for one of these names.
 */
#include "engine/io/ComponentRegistry.h"
#include "game/effects/CoinEffects.h"
#include "game/effects/SceneEffects.h"
#include "game/effects/ShowNotify.h"
#include "game/effects/BigCatchEffects.h"
#include "game/scene/GameSceneRegistration.h"

namespace {

// The one field that all the effects registered here share, read under its name in the template.
void ReadBase(BaseEffect& e, engine::FieldReader& r) { r.Read("duritation", e.duritation); }

// Each effect class once: by its name for templates and for the managers' lookup by name.
template <typename T>
void RegisterEffect(const char* name, void (*read)(T&, engine::FieldReader&), void (*copy)(const T&, T&)) {
  // The lambdas hold the two function pointers by value, so they stay usable after this call
  // returns. Either pointer may be null for a class with no fields beyond the shared one.
  engine::ComponentRegistry::Instance().Register<T>(
      name,
      [read](T& c, engine::FieldReader& r) {
        ReadBase(c, r);
        if (read) read(c, r);
      },
      [copy](const T& from, T& to, engine::CloneContext&) {
        // A clone gets only what is copied here and in copy; a field left out would keep its
        // default in every clone, whatever the template says.
        to.duritation = from.duritation;
        if (copy) copy(from, to);
      });
  // The name has to match what a manager's getClassName returns, as "DiedEffect" does for
  // DiedEffectMgr.
  EffectClassRegistry::Instance().Register<T>(name);
}

}  // namespace

void RegisterEffectComponents() {
  RegisterEffect<BaseEffect>("BaseEffect", nullptr, nullptr);
  // The class is named explicitly because it cannot be deduced from a lambda or from nullptr.
  RegisterEffect<CoinEffect>(
      "CoinEffect",
      [](CoinEffect& c, engine::FieldReader& r) {
        r.Read("jumpValue1", c.jumpValue1);
        r.Read("jumpValue2", c.jumpValue2);
        r.Read("jumpDuration", c.jumpDuration);
        r.Read("moveDuration", c.moveDuration);
      },
      [](const CoinEffect& f, CoinEffect& t) {
        t.jumpValue1 = f.jumpValue1;
        t.jumpValue2 = f.jumpValue2;
        t.jumpDuration = f.jumpDuration;
        t.moveDuration = f.moveDuration;
      });
  // Its parts are not read from the template: Awake finds them by their paths among the children.
  RegisterEffect<CoinColumnEffect>("CoinColumnEffect", nullptr, nullptr);
  RegisterEffect<ScoreEffect>("ScoreEffect", nullptr, nullptr);
  RegisterEffect<FishScoreEffect>("FishScoreEffect", nullptr, nullptr);
  RegisterEffect<DiedEffect>("DiedEffect", nullptr, nullptr);

  // A manager, so it is registered directly: it has no duritation and does not belong among the
  // effect classes.
  engine::ComponentRegistry::Instance().Register<GameCoinEffectMgr>(
      "GameCoinEffectMgr",
      [](GameCoinEffectMgr& c, engine::FieldReader& r) {
        r.Read("coinSpaceX", c.coinSpaceX);
        r.Read("coinSpaceY", c.coinSpaceY);
      },
      [](const GameCoinEffectMgr& f, GameCoinEffectMgr& t, engine::CloneContext&) {
        // The spacing has to reach the clone, or its coin grid would fall back to the default of 1
        // unit.
        t.coinSpaceX = f.coinSpaceX;
        t.coinSpaceY = f.coinSpaceY;
      });
  RegisterPlainComponent<CoinColumnMgr>("CoinColumnMgr");
  RegisterPlainComponent<ScoreEffectMgr>("ScoreEffectMgr");
  RegisterPlainComponent<DiedEffectMgr>("DiedEffectMgr");

  RegisterEffect<BombBurstEffect>("BombBurstEffect", nullptr, nullptr);
  RegisterEffect<BombScoreEffect>("BombScoreEffect", nullptr, nullptr);
  RegisterEffect<TypeBombBodyEffect>("TypeBombBodyEffect", nullptr, nullptr);
  RegisterEffect<TypeBombEffect>("TypeBombEffect", nullptr, nullptr);
  RegisterEffect<EnergyEffectAppear>("EnergyEffectAppear", nullptr, nullptr);
  RegisterEffect<EnergyEffectDisappear>("EnergyEffectDisappear", nullptr, nullptr);
  RegisterEffect<GameDiamondEffect>("GameDiamondEffect", nullptr, nullptr);
  RegisterEffect<GetItemEffect>("GetItemEffect", nullptr, nullptr);
  RegisterEffect<FrozenEffect>("FrozenEffect", nullptr, nullptr);
  RegisterEffect<WaveEffect>("WaveEffect", nullptr, nullptr);
  RegisterEffect<SceneChangeBgEffect>("SceneChangeBgEffect", nullptr, nullptr);

  RegisterPlainComponent<BombBurstMgr>("BombBurstMgr");
  RegisterPlainComponent<TypeBombEffectMgr>("TypeBombEffectMgr");
  RegisterPlainComponent<EnergyEffectMgr>("EnergyEffectMgr");
  // Written out like GameCoinEffectMgr, as createDelay must be both read and copied.
  engine::ComponentRegistry::Instance().Register<GameDiamondEffectMgr>(
      "GameDiamondEffectMgr",
      [](GameDiamondEffectMgr& c, engine::FieldReader& r) { r.Read("createDelay", c.createDelay); },
      [](const GameDiamondEffectMgr& f, GameDiamondEffectMgr& t, engine::CloneContext&) {
        t.createDelay = f.createDelay;
      });
  RegisterPlainComponent<GetItemEffectMgr>("GetItemEffectMgr");
  RegisterPlainComponent<FrozenEffectMgr>("FrozenEffectMgr");
  RegisterPlainComponent<WaveEffectMgr>("WaveEffectMgr");
  RegisterPlainComponent<SceneChangeBgEffectMgr>("SceneChangeBgEffectMgr");
  RegisterPlainComponent<PirateBoatEffectMgr>("PirateBoatEffectMgr");

  RegisterPlainComponent<ShowTextMgr>("ShowTextMgr");
  RegisterPlainComponent<ShowNotifyItem>("ShowNotifyItem");
  RegisterPlainComponent<ShowNotifyItemEnergy>("ShowNotifyItemEnergy");
  RegisterPlainComponent<HereMaskItem>("HereMaskItem");
  RegisterPlainComponent<ShowRoomNameMgr>("ShowRoomNameMgr");
  RegisterPlainComponent<ShowTicketInfoMgr>("ShowTicketInfoMgr");
  RegisterPlainComponent<ShowVipEnterMgr>("ShowVipEnterMgr");
  RegisterPlainComponent<ShowHereMgr>("ShowHereMgr");
  RegisterPlainComponent<ShowEnergyMgr>("ShowEnergyMgr");
}
