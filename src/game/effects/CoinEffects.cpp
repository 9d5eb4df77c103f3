/*
 * Turns a catch into pictures on the game scene: flying coins, a row of coin columns at a seat,
 * drifting score texts and death sparks. The small functions at the top reduce score and gun level
 * to a multiple, and that to a coin grid or a column length. Coins, columns and fish scores run a
 * tween sequence of their own and hide when it completes. The column manager also keeps a list per
 * seat: a new catch lays the whole row out again, and a column that hides leaves through
 * removeEffect, so that list and screen agree.
 */
#include "game/effects/CoinEffects.h"

#include <algorithm>
#include <cmath>

#include "data/DataGame.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "resources/AtlasManager.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/shooting/ShootingInterfaces.h"
#include "ui/ScreenInfo.h"
#include "ui/UITools.h"

namespace {

// May come back empty, so the callers below test it before they ask for a seat.
ZvData::RoomUserPtr RoomUser(std::uint32_t uin) {
  return ZvData::DataGame::Instance()->room()->getUserByUin(uin);
}

bool IsTopSeat(UserSeat s) { return s == UserSeat::leftTop || s == UserSeat::rightTop; }
bool IsLeftSeat(UserSeat s) { return s == UserSeat::leftTop || s == UserSeat::leftBottom; }

}  // namespace

// ---- Tables ----

std::int64_t CatchMultiple(std::int64_t score, std::int64_t gunLevel) {
  // The rest is dropped: a score of 250 at gun level 100 gives 2, and a score below the gun level
  // gives 0.
  return gunLevel == 0 ? 0 : score / gunLevel;
}

// The tests run from the largest multiple down, so each one relies on those above it. 85 gives 10
// by 3, 80 gives 8 by 2, 39 gives 3 by 1, and 9 is a case of its own with 4 by 2. A multiple of 1
// or less gives no columns, so no coin is thrown.
CoinGrid CoinGridFor(std::int64_t n) {
  if (n > 80) return {10, 3};
  if (n >= 40) return {static_cast<int>(n / 10), 2};
  if (n >= 10) return {static_cast<int>(n / 10), 1};
  if (n == 9) return {4, 2};
  return {n > 1 ? static_cast<int>(n / 2) : 0, 1};
}

int ColumnCoins(std::int64_t m) {
  if (m >= 150) return 80;
  if (m <= 0) return -10;
  // For m = 10 this is 5000 to the power 0.4, about 30.2, cut to 30 and less 10: 20 coins. The
  // smallest positive multiple, 1, still gives 2.
  return static_cast<int>(std::pow(static_cast<float>(m * 500), 0.4f)) - 10;
}

std::string ScoreText(std::int64_t score) { return std::to_string(score); }

// ---- Coins ----

void CoinEffect::init(engine::Transform* parent, SortLayer sortLayer, std::int32_t order) {
  BaseEffect::init(parent, sortLayer, order);
  // The UI effect layer measures in pixels, 72 to a world unit.
  if (sortLayer == SortLayer::UIEffect && GameController::isInGame()) transform()->SetLocalScale({72, 72, 1});
}

void CoinEffect::hide() {
  BaseEffect::hide();
  // init sets a scale only in the one case above, so without this a coin used again elsewhere
  // would still be 72 times too large.
  if (transform()) transform()->SetLocalScale(engine::Vector3::one());
}

// The steps run one after another: with the default values the hops take 4 times 0.2 s, the rest
// 0.8 s and the flight 1.5 s, so a coin is gone 3.1 s after its delay.
void CoinEffect::play(const engine::Vector3& from, const engine::Vector3& to, float delay) {
  namespace tw = engine::tween;
  engine::Transform* t = transform();
  t->SetPosition(from);
  auto seq = tw::NewSequence();
  seq->SetTarget(engine::Ref<engine::Object>(gameObject()));
  seq->AppendInterval(delay);
  seq->Append(tw::DOMoveY(t, from.y + jumpValue1, jumpDuration));
  // Both hops come back to from.y, so the flight starts from the coin's own place in the grid.
  seq->Append(tw::DOMoveY(t, from.y, jumpDuration));
  seq->Append(tw::DOMoveY(t, from.y + jumpValue2, jumpDuration));
  seq->Append(tw::DOMoveY(t, from.y, jumpDuration));
  seq->AppendInterval(0.8f);
  seq->Append(tw::DOMove(t, to, moveDuration));
  seq->OnComplete([this] { hide(); });
}

void GameCoinEffectMgr::playEffect(const engine::Vector3& from, const engine::Vector3& to,
                                   std::uint32_t score, std::int32_t gunLevel, const std::string& name) {
  if (name.empty()) return;
  const CoinGrid grid = CoinGridFor(CatchMultiple(score, gunLevel));
  PlayEffectByRowAndCol(from, to, grid.columns, grid.rows, name);
}

void GameCoinEffectMgr::PlayEffectByRowAndCol(const engine::Vector3& from, const engine::Vector3& to, int col,
                                              int row, const std::string& name) {
  // Half the grid's extent to the left and upwards. For 4 by 2 coins at spacing 1 around the
  // origin the first coin stands at (-1.5, 0.5) and the last at (1.5, -0.5).
  const float x0 = from.x - coinSpaceX * static_cast<float>(col - 1) / 2;
  const float y0 = from.y + coinSpaceY * static_cast<float>(row - 1) / 2;
  for (int i = 0; i < col; ++i) {
    for (int j = 0; j < row; ++j) {
      CoinEffect* coin = getEffect<CoinEffect>(name);
      // A coin that could not be had leaves a gap; the others keep their places and delays.
      if (!coin) continue;
      coin->transform()->SetAsLastSibling();
      coin->play(engine::Vector3(x0 + coinSpaceX * static_cast<float>(i),
                                 y0 - coinSpaceY * static_cast<float>(j), 0),
                 to, static_cast<float>(i) * 0.1f);
    }
  }
}

void GameCoinEffectMgr::playEffect(const engine::Vector3& to, int col, int row, const std::string& name) {
  if (name.empty()) return;
  PlayEffectByRowAndCol(engine::Vector3::zero(), to, col, row, name);
}

// ---- Coin columns ----

void CoinColumnEffect::Awake() {
  BaseEffect::Awake();
  FindParts();
}

// A part that is not found stays null, which is why play and the manager test each one before use.
void CoinColumnEffect::FindParts() {
  engine::Transform* t = transform();
  coins = ZvLib::Extension::FindChild<engine::ui::RectTransform>(t, "Coins");
  score = ZvLib::Extension::FindChild<engine::ui::RectTransform>(t, "Coins/Score");
  image = ZvLib::Extension::FindChild<engine::ui::Image>(t, "Coins/Score");
  scoreText = ZvLib::Extension::FindChild<engine::ui::Text>(t, "Coins/Score/Label");
}

void CoinColumnEffect::play(std::uint32_t uin, std::int32_t catchScore, std::int32_t gunLevel) {
  namespace tw = engine::tween;
  auto user = RoomUser(uin);
  // Kept for hide, which needs the seat to find the list this column stands in.
  seat = user ? user->seat() : UserSeat::Unknow;
  if (scoreText) scoreText->SetText(ScoreText(catchScore));
  // The plate's anchor height on the coins: 0 is their lower end, 1 their upper. At a bottom seat
  // the coins get pivot 0 and grow upwards with the plate on top; at a top seat they grow down and
  // the plate hangs below. An unknown seat grows both ways from the middle.
  const float a = IsTopSeat(seat) ? 0.0f : IsBottomSeat(seat) ? 1.0f : 0.5f;
  if (coins) coins->SetPivot({0.5f, 1 - a});  // grows away from the seat's edge
  if (score) {
    score->SetPivot({0.5f, 1 - a});
    score->SetAnchorMin({0.5f, a});
    score->SetAnchorMax({0.5f, a});
  }
  const int c = ColumnCoins(CatchMultiple(catchScore, gunLevel));
  // A multiple below 1 gives a negative count: the column then stays flat and ends after its wait.
  _targetHeight = std::max(0.0f, 5.0f * static_cast<float>(c));
  // 5 units of height and 0.03 s for each coin. A score of 1000 at gun level 100 is multiple 10
  // and 20 coins, so the column reaches 100 in 0.6 s.
  _growTime = std::max(0.0f, static_cast<float>(c) * 0.03f);
  // A sequence left from an earlier play would go on changing the height and would hide the column
  // too early.
  if (mySquence) mySquence->Kill();
  mySquence.reset();
  auto seq = tw::NewSequence();
  seq->SetTarget(engine::Ref<engine::Object>(gameObject()));
  if (coins) {
    // A column used before still has its old height, so the growth has to start from 0.
    coins->SetSizeDelta({coins->sizeDelta().x, 0});
    seq->Append(tw::DOHeight(coins, _targetHeight, _growTime));
  } else {
    // Without the coins part the plate still stays for as long as the growth would have taken.
    seq->AppendInterval(_growTime);
  }
  seq->AppendInterval(1.0f);
  seq->OnComplete([this] { hide(); });
  mySquence = seq;
}

void CoinColumnEffect::hide() {
  CancelInvoke();
  // Both tweens end before the object is given back, or they would go on moving a column that has
  // been taken for another catch.
  if (mySquence) mySquence->Kill();
  mySquence.reset();
  if (slide) slide->Kill();
  slide.reset();
  GameSceneMgr* scene = GameSceneMgr::Live();
  if (auto* mgr = dynamic_cast<ICoinColumnSeats*>(scene ? scene->CoinColumnMgr() : nullptr)) {
    mgr->removeEffect(seat, this);
    return;
  }
  // No scene manager to hand it to: it must not stay on the screen.
  RecycleEffectObject(gameObject());
}

// Everything that can be missing is tested before the column is put in the list, so a catch
// without a score, user, seat or template leaves the row untouched.
void CoinColumnMgr::playEffect(std::uint32_t uin, std::int32_t catchScore, std::int32_t gunLevel) {
  if (catchScore <= 0) return;
  auto user = RoomUser(uin);
  if (!user) return;
  IGameController* controller = IGameController::Get();
  ISeatInfo* seatInfo = controller ? controller->getUserSeat(user->seat()) : nullptr;
  if (!seatInfo) return;
  static const std::string kTemplate = "CoinColumnEffect";
  CoinColumnEffect* column = getEffect<CoinColumnEffect>(kTemplate);
  if (!column) return;
  const UserSeat seat = user->seat();

  // A seat seen for the first time starts with the first plate; the flag then flips with each
  // column, so neighbours in a row differ.
  auto flag = _imageDict.try_emplace(seat, true).first;
  if (column->image) SetPlate(column->image, flag->second);
  flag->second = !flag->second;

  // The gun's point is only the fallback; a seat that offers a column point of its own is placed
  // there.
  engine::Vector3 point = seatInfo->gunPoint();
  if (const auto* view = dynamic_cast<ISeatView*>(seatInfo))
    point = view->columnPoint();
  else if (const auto* cp = dynamic_cast<IColumnPoint*>(seatInfo))
    point = cp->columnPoint();

  auto& list = coinColumnsDict[seat];
  // The newest goes to the front, so the index in the list is also the number of steps out from
  // the column point.
  list.insert(list.begin(), engine::Ref<CoinColumnEffect>(column));
  if (list.size() > Max) {
    CoinColumnEffect* old = list[Max].get();
    // Taken off the list before it is recycled, so the row below is measured and moved with at
    // most Max columns.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(Max));
    if (old) RecycleEffectObject(old->gameObject());
  }
  const float s = IsLeftSeat(seat) ? -1.0f : 1.0f;
  // Measured after the insertion and the trimming, so the size counts the new column. The shift
  // applies to the whole row and keeps its steps.
  const float x = point.x + RowShift(point.x, s, list.size(), HalfWidth(*column));
  // The new column appears where the row now begins: from the column point it would slide in
  // over the buttons.
  column->transform()->SetLocalPosition(Local({x, point.y, point.z}));
  for (std::size_t i = 0; i < list.size(); ++i)
    if (CoinColumnEffect* c = list[i].get()) {
      // Two slides on one column would pull it to different places. The new one starts from
      // wherever the column stands now.
      if (c->slide) c->slide->Kill();
      c->slide = engine::tween::DOLocalMove(
          c->transform(), Local({x + s * static_cast<float>(i) * kStep, point.y, point.z}), 0.5f);
    }
  // Comes last: the column is already listed and placed when its sequence starts, and its hide
  // will find it in the seat's list.
  column->play(uin, catchScore, gunLevel);
}

bool CoinColumnMgr::OnOverlay() const {
  const auto* canvas = GetComponent<engine::ui::Canvas>();
  return canvas && canvas->isRootCanvas() && canvas->renderMode() == engine::ui::RenderMode::ScreenSpaceOverlay;
}

// On the overlay this is the canvas height over the world height: 720 units over 10 world units
// give 72. In the world it is the inverse of the manager's own scale, and 1 where that scale is 0,
// to avoid dividing by it.
float CoinColumnMgr::UnitsPerWorld() const {
  if (OnOverlay()) {
    // The canvas spans the screen's height, as the world's height does.
    const auto* rt = GetComponent<engine::ui::RectTransform>();
    const float world = ScreenInfo::Instance()->fullHeightS();
    return rt ? rt->rect().height / (world > 0 ? world : ScreenInfo::DEF_HIGTH_S) : 1;
  }
  const float scale = std::abs(transform()->lossyScale().x);
  return scale > 0 ? 1 / scale : 1;
}

engine::Vector3 CoinColumnMgr::Local(const engine::Vector3& world) const {
  if (!OnOverlay()) return transform()->InverseTransformPoint(world);
  // The overlay's origin is the screen's centre, where the game camera looks.
  const float k = UnitsPerWorld();
  // The depth is dropped, as the overlay is flat.
  return {world.x * k, world.y * k, 0};
}

float CoinColumnMgr::HalfWidth(const CoinColumnEffect& column) const {
  float width = 0;
  for (const engine::ui::RectTransform* r : {column.coins, column.score})
    if (r) width = std::max(width, r->rect().width);
  // The rectangle is measured in the column's own units, so it is first scaled to the manager's
  // space and then divided down to world units, in which RowShift works.
  return width / 2 * std::abs(column.transform()->localScale().x) / UnitsPerWorld();
}

float CoinColumnMgr::RowShift(float pointX, float side, std::size_t count, float halfWidth) {
  const ScreenInfo* screen = ScreenInfo::Instance();
  const float width = screen->fullWidthS();
  // Before the screen is first measured: as laid out.
  if (width <= 0 || screen->fullWidth() <= 0 || count == 0) return 0;
  // The strip is given in design units and converted by the ratio of the two screen widths. On a
  // screen 16 wide and 1280 in design units it is 1.5 + 0.1 = 1.6, which leaves -6.4 to 6.4. Four
  // columns of half width 0.5 from -5 to the left reach -7, so the row moves 0.6 to the right.
  const float strip = kButtonStrip * width / static_cast<float>(screen->fullWidth()) + kEdgeMargin;
  const float left = -width / 2 + strip, right = width / 2 - strip;
  const float outer = pointX + side * static_cast<float>(count - 1) * kStep;
  // min and max make the same test serve rows to either side, as the outermost column may be the
  // left or the right end.
  const float x0 = std::min(pointX, outer) - halfWidth, x1 = std::max(pointX, outer) + halfWidth;
  // A row wider than the room between the strips has no better place than its own.
  if (x1 - x0 > right - left) return 0;
  if (x0 < left) return left - x0;
  if (x1 > right) return right - x1;
  return 0;
}

void CoinColumnMgr::SetPlate(engine::ui::Image* image, bool first) {
  std::shared_ptr<const engine::Sprite>& plate = _plates[first ? 0 : 1];
  if (!plate) {
    // As ImageEx::setPic takes it, once: the atlas is loaded, the picture taken, the atlas let go.
    if (auto atlas = ZvLib::AtlasManager::Instance()->LoadAtlas(kAtlas, false)) {
      plate = atlas->getSprite(first ? "Image_Ratedisplay1" : "Image_Ratedisplay3", "png");
      atlas->Clear();
    }
  }
  // If the atlas could not be loaded, the image keeps its picture and the next column tries again.
  if (plate) image->SetSprite(plate);
}

void CoinColumnMgr::removeEffect(UserSeat seat, CoinColumnEffect* column) {
  auto it = coinColumnsDict.find(seat);
  if (it == coinColumnsDict.end() || !column) return;
  auto& list = it->second;
  auto at = std::find_if(list.begin(), list.end(), [column](const auto& r) { return r.get() == column; });
  // A column that is no longer listed is left alone, so it is not recycled twice.
  if (at == list.end()) return;
  list.erase(at);
  RecycleEffectObject(column->gameObject());
}

void CoinColumnMgr::clear(UserSeat seat) {
  auto it = coinColumnsDict.find(seat);
  if (it != coinColumnsDict.end()) {
    // The list is moved out first, so a removal that happens while the columns are being recycled
    // cannot disturb this loop.
    auto list = std::move(it->second);
    it->second.clear();
    for (auto& r : list)
      if (CoinColumnEffect* c = r.get()) RecycleEffectObject(c->gameObject());
  }
  // The next column at this seat starts with the first plate again.
  _imageDict.erase(seat);
}

std::vector<CoinColumnEffect*> CoinColumnMgr::columns(UserSeat seat) const {
  std::vector<CoinColumnEffect*> out;
  if (auto it = coinColumnsDict.find(seat); it != coinColumnsDict.end())
    for (const auto& r : it->second)
      if (CoinColumnEffect* c = r.get()) out.push_back(c);
  return out;
}

// ---- Score texts ----

void ScoreEffect::init(engine::Transform* parent, SortLayer sortLayer, std::int32_t order) {
  BaseEffect::init(parent, sortLayer, order);
  const auto& renderers = RenderersBelow(gameObject());
  for (auto it = renderers.rbegin(); it != renderers.rend(); ++it) {
    if (static_cast<int>(sortLayer) > 0) (*it)->SetSortingLayerName(UIDepth::LayerName(sortLayer));
    // Raised once per object: a pooled object taken again keeps its raised order.
    if (!_hasSetDepth) {
      // With an order of 20, a picture at 1 goes to 21 and a text at 1 to 31. The sum builds on
      // the present value, so doing it twice would raise the object twice.
      const bool text = dynamic_cast<engine::TextMesh*>(*it) != nullptr;
      (*it)->SetSortingOrder((*it)->sortingOrder() + order + (text ? 10 : 0));
    }
  }
  _hasSetDepth = true;
}

void ScoreEffect::play(const engine::Vector3& position, std::uint32_t, std::int32_t) {
  onPlay();
  transform()->SetPosition(position);
}

void FishScoreEffect::Awake() {
  ScoreEffect::Awake();
  auto texts = gameObject()->GetComponentsInChildren<engine::TextMesh>(true);
  msgTxt = texts.empty() ? nullptr : texts.front();
}

// Does not go through onPlay as the base does: its own sequence ends the text after 0.75 + 1 =
// 1.75 s.
void FishScoreEffect::play(const engine::Vector3& position, std::uint32_t uin, std::int32_t catchScore) {
  namespace tw = engine::tween;
  auto user = RoomUser(uin);
  if (!user) {
    // Taken and shown already: it goes back rather than standing on the screen for good.
    hide();
    return;
  }
  engine::Transform* t = transform();
  t->SetPosition(position);
  if (msgTxt) msgTxt->SetText(ScoreText(catchScore));
  // Bottom seats lie below the fish, so the text sinks for them and rises for the others.
  const float dy = IsBottomSeat(user->seat()) ? -1.0f : 1.0f;
  auto seq = tw::NewSequence();
  seq->SetTarget(engine::Ref<engine::Object>(gameObject()));
  seq->AppendInterval(0.75f);
  seq->Append(tw::DOMoveY(t, position.y + dy, 1.0f));
  seq->OnComplete([this] { hide(); });
}

void FishScoreEffect::hide() {
  if (msgTxt) msgTxt->SetText("");
  BaseEffect::hide();
}

// ---- Death sparks ----

void DiedEffect::Awake() {
  BaseEffect::Awake();
  auto systems = gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true);
  // May stay null; the effect is then shown without particles.
  ps = systems.empty() ? nullptr : systems.front();
}

void DiedEffect::play(const engine::Vector3& position, std::uint32_t, std::int32_t) {
  onPlay();
  transform()->SetPosition(position);
  if (ps) ps->Play();
}
