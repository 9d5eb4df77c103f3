// The three ways a catch is shown: each fish throws a grid of coins that hop and fly to the
// catcher's coin point, each fish shows its score as a drifting text, and the catcher's seat
// grows a column of coins with the catch's score on a plate (at most four per seat).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/effects/BaseEffect.h"

namespace engine {
struct Sprite;
class TextMesh;
class ParticleSystem;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

// The coin grid of a fish's multiple (its score over the gun level).
struct CoinGrid {
  int columns = 0;
  int rows = 0;
  int coins() const { return columns * rows; }
};
CoinGrid CoinGridFor(std::int64_t multiple);
// score / gunLevel in integers; 0 for a gun level of 0.
std::int64_t CatchMultiple(std::int64_t score, std::int64_t gunLevel);
// Coins of a column for a multiple: 80 from 150 on, else floor((m * 500)^0.4) - 10 (so -10 for 0).
int ColumnCoins(std::int64_t multiple);
// The score text of a plate or a fish: the plain decimal number.
std::string ScoreText(std::int64_t score);

class CoinEffect : public BaseEffect {
 public:
  float jumpValue1 = 1.0f;
  float jumpValue2 = 0.7f;
  float jumpDuration = 0.2f;
  float moveDuration = 1.5f;

  // On the UI effect layer of a running game a coin sized in world units is scaled to pixels.
  void init(engine::Transform* parent, SortLayer sortLayer, std::int32_t order) override;
  void hide() override;
  // Two hops in place after `delay`, a 0.8 s rest, then the flight to `to`; hides at the end.
  void play(const engine::Vector3& from, const engine::Vector3& to, float delay);
  using BaseEffect::play;
};

class GameCoinEffectMgr : public BaseEffectMgr, public IGameCoinEffectMgr {
 public:
  float coinSpaceX = 1.0f;
  float coinSpaceY = 1.0f;

  GameCoinEffectMgr() { _resPath = "GameScene/CoinEffect/"; }
  using BaseEffectMgr::playEffect;
  // IGameCoinEffectMgr: the grid of the multiple score / gunLevel; nothing for an empty name.
  void playEffect(const engine::Vector3& from, const engine::Vector3& to, std::uint32_t score,
                  std::int32_t gunLevel, const std::string& name) override;
  // A grid centred on `from`, columns left to right, rows top to bottom; a column starts 0.1 s
  // after the one on its left.
  void PlayEffectByRowAndCol(const engine::Vector3& from, const engine::Vector3& to, int col, int row,
                             const std::string& name);
  // The same from the world origin.
  void playEffect(const engine::Vector3& to, int col, int row, const std::string& name);
};

class CoinColumnEffect : public BaseEffect {
 public:
  engine::ui::Text* scoreText = nullptr;
  engine::ui::Image* image = nullptr;
  engine::ui::RectTransform* coins = nullptr;
  engine::ui::RectTransform* score = nullptr;
  UserSeat seat = UserSeat::Unknow;
  engine::tween::SequenceHandle mySquence;
  // The move to its place in the seat's row: a newer catch's move replaces it (it starts where
  // this one has brought the column).
  engine::tween::TweenHandle slide;

  // The column height the last play aims at and the time it grows in (never below 0).
  float targetHeight() const { return _targetHeight; }
  float growTime() const { return _growTime; }

  using BaseEffect::play;
  void play(std::uint32_t uin, std::int32_t score, std::int32_t gunLevel) override;
  // Asks the scene's column manager to take this column out of its seat's list.
  void hide() override;

 protected:
  void Awake() override;

 private:
  void FindParts();
  float _targetHeight = 0;
  float _growTime = 0;
};

// A seat's columns stand side by side from its column point, the newest there and each older one
// half a world unit further out (to the left at the left seats, to the right at the others).
// Where that row would reach past the screen's edge or over the room's button lists at the
// screen's sides (a 4:3 screen, or four columns beside a left seat on 16:9), the whole row moves
// inwards as far as needed, in the same order and steps; where it fits it stands as laid out.
// The columns are laid out in the world and drawn above the room's news strip, so that a catch's
// amount is never dimmed or cut by the strip where a top seat's column reaches into it.
class CoinColumnMgr : public BaseEffectMgr, public ICoinColumnSeats {
 public:
  static constexpr std::size_t Max = 4;
  static constexpr const char* kAtlas = "Atlas/GameScene/Game2";
  // World units between neighbouring columns of a seat.
  static constexpr float kStep = 0.5f;
  // The room's buttons stand in strips this wide (design units) at the screen's sides, as the
  // game panels lay them out: exit, auto-fire, shop and lock-on on the left, the menu and its
  // list on the right.
  static constexpr float kButtonStrip = 120;
  // Room kept between a column and a button strip, in world units.
  static constexpr float kEdgeMargin = 0.1f;

  // How far (world units, positive to the right) a row of `count` columns of that half width,
  // the newest at pointX and the others `side` (-1 or +1) steps out from it, moves to stand
  // between the button strips of the screen measured now; 0 where it fits (or could not).
  static float RowShift(float pointX, float side, std::size_t count, float halfWidth);

  CoinColumnMgr() { _resPath = "GameScene/CoinColumn/"; }
  using BaseEffectMgr::playEffect;
  // ICoinColumnMgr: one column per catch message at the catcher's seat.
  void playEffect(std::uint32_t uin, std::int32_t score, std::int32_t gunLevel) override;
  // ICoinColumnSeats
  void removeEffect(UserSeat seat, CoinColumnEffect* column) override;
  void clear(UserSeat seat) override;

  // The seat's columns, newest first.
  std::vector<CoinColumnEffect*> columns(UserSeat seat) const;

 private:
  // The plate of a column: the first or the second picture, in turns per seat.
  void SetPlate(engine::ui::Image* image, bool first);
  // Half the width of a column's widest part (its coins or its plate), in world units.
  float HalfWidth(const CoinColumnEffect& column) const;
  // Drawn on a screen overlay of its own (above the room's news strip, below its windows), the
  // manager measures the world's UI units from the screen's centre; otherwise it lies in the
  // world.
  bool OnOverlay() const;
  // Units of the manager's own space to a world unit.
  float UnitsPerWorld() const;
  // Where a world point stands in the manager's own space, in which its columns are placed.
  engine::Vector3 Local(const engine::Vector3& world) const;

  std::map<UserSeat, std::vector<engine::Ref<CoinColumnEffect>>> coinColumnsDict;
  std::map<UserSeat, bool> _imageDict;
  std::shared_ptr<const engine::Sprite> _plates[2];  // taken from the atlas once
};

// Score texts: the base one shows for `duritation`; texts draw above the pictures of their effect.
class ScoreEffect : public BaseEffect {
 public:
  void init(engine::Transform* parent, SortLayer sortLayer, std::int32_t order) override;
  using BaseEffect::play;
  // At `position` for `duritation`.
  void play(const engine::Vector3& position, std::uint32_t uin, std::int32_t score) override;

 private:
  bool _hasSetDepth = false;
};

// A fish's score drifting 1 unit towards its catcher's side after 0.75 s, in 1 s.
class FishScoreEffect : public ScoreEffect {
 public:
  engine::TextMesh* msgTxt = nullptr;

  using BaseEffect::play;
  void play(const engine::Vector3& position, std::uint32_t uin, std::int32_t score) override;
  void hide() override;

 protected:
  void Awake() override;
};

class ScoreEffectMgr : public BaseEffectMgr, public IScoreEffectMgr {
 public:
  ScoreEffectMgr() { _resPath = "GameScene/ScoreEffect/"; }
};

// Death sparks: the particles of the template at the fish, for `duritation`.
class DiedEffect : public BaseEffect {
 public:
  engine::ParticleSystem* ps = nullptr;
  using BaseEffect::play;
  void play(const engine::Vector3& position, std::uint32_t uin, std::int32_t score) override;

 protected:
  void Awake() override;
};

class DiedEffectMgr : public BaseEffectMgr, public IDiedEffectMgr {
 public:
  DiedEffectMgr() { _resPath = "GameScene/DiedEffect/"; }
  std::string getClassName(const std::string&) const override { return "DiedEffect"; }
};

// Registers the effect components with the template registry and the effect class registry.
void RegisterEffectComponents();
