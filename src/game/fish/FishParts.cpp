#include "game/fish/FishParts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

// ---- colliders ----

std::vector<FishCollider*>& FishCollider::Live() {
  static std::vector<FishCollider*> live;
  return live;
}

void FishCollider::OnEnable() {
  if (!listed_) {
    Live().push_back(this);
    listed_ = true;
  }
}

void FishCollider::OnDisable() {
  if (!listed_) return;
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  listed_ = false;
}

engine::Vector2 FishCollider::center() const {
  const engine::Vector3 p = transform()->TransformPoint({offset.x, offset.y, 0});
  return {p.x, p.y};
}

float FishCollider::worldRadius() const {
  const engine::Vector3 s = transform()->lossyScale();
  return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

void FishCollider::OverlapCircle(engine::Vector2 c, float r, std::uint32_t mask,
                                 std::vector<FishCollider*>& out) {
  for (FishCollider* col : Live()) {
    if (!(mask & FishLayers::Mask(col->gameObject()->layer()))) continue;
    const float rr = r + col->worldRadius();
    if ((col->center() - c).sqrMagnitude() <= rr * rr) out.push_back(col);
  }
}

namespace {
bool CircleInRect(engine::Vector2 c, float r, engine::Vector2 a, engine::Vector2 b) {
  const float minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
  const float minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
  const float nx = std::clamp(c.x, minX, maxX), ny = std::clamp(c.y, minY, maxY);
  const float dx = c.x - nx, dy = c.y - ny;
  return dx * dx + dy * dy <= r * r;
}
}  // namespace

void FishCollider::OverlapArea(engine::Vector2 a, engine::Vector2 b, std::uint32_t mask,
                               std::vector<FishCollider*>& out) {
  for (FishCollider* col : Live()) {
    if (!(mask & FishLayers::Mask(col->gameObject()->layer()))) continue;
    if (CircleInRect(col->center(), col->worldRadius(), a, b)) out.push_back(col);
  }
}

bool FishCollider::AnyInArea(engine::Vector2 a, engine::Vector2 b, std::uint32_t mask) {
  for (FishCollider* col : Live()) {
    if (!(mask & FishLayers::Mask(col->gameObject()->layer()))) continue;
    if (CircleInRect(col->center(), col->worldRadius(), a, b)) return true;
  }
  return false;
}

// ---- frame animation ----

void FishAnimator::SetInteger(const std::string& name, int value) {
  if (name == "HP") hp_ = value;
}

void FishAnimator::SetBool(const std::string& name, bool value) {
  if (name != "die") return;
  die_ = value;
  Show();
}

void FishAnimator::Show() {
  auto* r = GetComponent<engine::SpriteRenderer>();
  if (!r) return;
  if (die_ && deathFrame) {
    r->SetSprite(deathFrame);
  } else if (!frames.empty()) {
    r->SetSprite(frames[static_cast<std::size_t>(frame_) % frames.size()]);
  }
}

void FishAnimator::Update() {
  if (die_ || frames.size() < 2 || framesPerSecond <= 0) return;
  clock_ += engine::Time::deltaTime();
  const float step = 1.0f / framesPerSecond;
  if (clock_ < step) return;
  while (clock_ >= step) clock_ -= step;
  frame_ = (frame_ + 1) % static_cast<int>(frames.size());
  Show();
}

// ---- hurt flash ----

void FishColor::Awake() {
  _state = COLOR_STATE::END;
  SetEnabled(false);
}

void FishColor::Collect() {
  _theList.clear();
  for (engine::SpriteRenderer* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(false))
    _theList.emplace_back(r);
}

void FishColor::SetColor(engine::Color c) {
  if (_theList.empty()) Collect();
  for (const auto& ref : _theList) {
    engine::SpriteRenderer* r = ref.get();
    if (!r || r->gameObject()->GetName() == "shadow") continue;
    r->SetColor(c);
  }
}

void FishColor::init() { ChangeState(COLOR_STATE::END); }

void FishColor::ChangeState(COLOR_STATE state) {
  if (state == COLOR_STATE::BEGIN) {
    SetEnabled(true);
    SetColor(s_hurtColor);
    state = COLOR_STATE::DOING;
  } else if (state == COLOR_STATE::END) {
    SetEnabled(false);
    SetColor(engine::Color::white());
  }
  _state = state;
  _stateTime = engine::Time::realtimeAsDouble();
}

void FishColor::Update() {
  if (_state != COLOR_STATE::DOING) return;
  const float e = static_cast<float>(engine::Time::realtimeAsDouble() - _stateTime);
  if (e > MAX_CHG_COLOR) {
    ChangeState(COLOR_STATE::END);
    return;
  }
  SetColor(engine::Color::Lerp(s_hurtColor, engine::Color::white(), std::min(e / MAX_CHG_COLOR, 1.0f)));
}

// ---- body parts ----

void FishEffect::Gather() {
  if (gathered_) return;
  gathered_ = true;
  engine::SceneObject* self = gameObject();
  for (int i = 0; i < self->childCount(); ++i) {
    engine::SceneObject* child = self->GetChild(i);
    if (auto* c = child->GetComponent<FishCollider>()) _bodyColliders.emplace_back(c);
    if (auto* a = child->GetComponent<FishAnimator>()) {
      if (a->HasParameter("HP")) _bodyHPAnimators.emplace_back(a);
      if (a->HasParameter("die")) _bodyDieAnimators.emplace_back(a);
    }
    if (child->GetName() == "Background") _bgTransforms.emplace_back(child);
  }
}

void FishEffect::onAwake() { Gather(); }

void FishEffect::initFish() {
  Gather();
  for (auto& a : _bodyHPAnimators)
    if (a) a->SetInteger("HP", _HP);
  for (auto& a : _bodyDieAnimators)
    if (a) a->SetBool("die", false);
  for (auto& c : _bodyColliders)
    if (c) c->SetEnabled(true);
  for (auto& b : _bgTransforms)
    if (b) b->SetActive(true);
}

void FishEffect::onDead() {
  Gather();
  for (auto& a : _bodyHPAnimators)
    if (a) a->SetInteger("HP", 0);
  for (auto& a : _bodyDieAnimators)
    if (a) a->SetBool("die", true);
  for (auto& c : _bodyColliders)
    if (c) c->SetEnabled(false);
  for (auto& b : _bgTransforms)
    if (b) b->SetActive(false);
}
