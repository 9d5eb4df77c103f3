/*
 * Finds which canvas heads a UI tree, places that root on the screen or in front of its camera,
 * and answers subtree questions about alpha and input. Each canvas registers a render-phase
 * handler in Awake; a handler whose canvas is an active root runs UpdateLayout, which places the
 * root, lays out the tree and writes the results to the Transforms. Scale, size and camera queries
 * go to the topmost canvas, so a whole tree shares one answer. Enabled canvases sit in a shared
 * registry that OnEnable and OnDisable keep up to date.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

namespace {
std::vector<Ref<Canvas>>& Registry() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}
// Active state is not tested here: an enabled canvas on an inactive ancestor still counts, so
// those below it stay nested.
bool LiveCanvas(const Canvas* c) { return c && c->enabled() && !c->IsDestroyed(); }
// The first live canvas of the object, read from its own list (asked for every canvas, each
// frame: a list copied out for each would allocate).
Canvas* LiveCanvasOf(const SceneObject* o) {
  for (const auto& owned : o->componentsOwned())
    if (auto* c = dynamic_cast<Canvas*>(owned.get()); LiveCanvas(c)) return c;
  return nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const {
  SceneObject* o = gameObject();
  for (SceneObject* p = o ? o->parent() : nullptr; p; p = p->parent())
    if (LiveCanvasOf(p)) return false;
  return true;
}

// The walk does not stop at the first match: each higher live canvas replaces the last, so the
// topmost wins.
Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  SceneObject* o = gameObject();
  for (SceneObject* p = o ? o->parent() : nullptr; p; p = p->parent())
    for (Canvas* c : p->GetComponents<Canvas>())
      if (LiveCanvas(c)) root = c;
  return root;
}

// Unlike rootCanvas this stops at the nearest match, so a nested canvas with overrideSorting
// shields its subtree from the root's sorting.
const Canvas* Canvas::sortingCanvas() const {
  if (startsBatch()) return this;
  SceneObject* o = gameObject();
  for (SceneObject* p = o ? o->parent() : nullptr; p; p = p->parent())
    for (Canvas* c : p->GetComponents<Canvas>())
      if (LiveCanvas(c) && c->startsBatch()) return c;
  return this;
}

float Canvas::scaleFactor() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  auto* scaler = root->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled() || root->renderMode_ == RenderMode::WorldSpace) return 1.f;
  Camera* cam = root->eventCamera();
  Rect px = cam ? cam->pixelRect()
                : Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return scaler->ComputeScaleFactor({px.width, px.height});
}

// World-space roots also report their camera. A camera that is disabled or inactive counts as
// none.
Camera* Canvas::eventCamera() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
  Camera* cam = root->worldCamera_.get();
  return cam && cam->isActiveAndEnabled() ? cam : nullptr;
}

// With the default scaler, 1024 x 768 pixels give factors 0.8 and 1.07; 0.8 is taken and the size
// is 1280 x 960.
Vector2 Canvas::canvasSize() const {
  Camera* cam = eventCamera();
  Rect px = cam ? cam->pixelRect()
                : Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  float s = scaleFactor();
  if (s <= 0) s = 1;
  return {px.width / s, px.height / s};
}

// The flag limits the reset to a scale PlaceRoot wrote, so one set by other code on a nested
// canvas survives.
void Canvas::ReleaseRootPlacement() {
  if (!placedAsRoot_) return;
  placedAsRoot_ = false;
  transform()->SetLocalScale(Vector3::one());
}

void Canvas::PlaceRoot() {
  if (!drivesRect() || !gameObject()->activeInHierarchy()) return;
  placedAsRoot_ = true;
  auto* rt = GetComponent<RectTransform>();
  Vector2 pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
  float s = scaleFactor();
  Camera* cam = eventCamera();
  Vector3 world;
  float worldScale;
  if (cam) {
    Rect px = cam->pixelRect();
    world = cam->ScreenToWorldPoint({px.x + px.width * pivot.x, px.y + px.height * pivot.y, planeDistance_});
    // Twice the orthographic size is the view's height in world units. With size 5, 720 pixels and
    // a factor of 1, one design unit becomes 10 / 720 = 0.0139 world units.
    worldScale = px.height > 0 ? 2 * cam->orthographicSize() / px.height * s : s;
  } else {
    world = {Screen::width() * pivot.x, Screen::height() * pivot.y, 0};
    worldScale = s;
  }
  Transform* t = transform();
  Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3::one();
  auto div = [](float a, float b) { return b == 0 ? a : a / b; };
  // Dividing by the parent's scale makes the world scale come out as computed: 1.5 under a parent
  // scaled by 2 is stored as 0.75. A zero parent scale is skipped to avoid dividing by it.
  t->SetLocalScale({div(worldScale, parentScale.x), div(worldScale, parentScale.y), div(1.f, parentScale.z)});
  t->SetPosition(world);
}

// The order matters: PlaceRoot reads the pivot from the rectangle ensured first, and SyncTree
// writes out what the layout pass computed.
void Canvas::UpdateLayout() {
  auto* rt = RectTransform::Ensure(gameObject());
  PlaceRoot();
  RunLayoutPass(rt);
  rt->SyncTree();
}

void Canvas::Awake() {
  RectTransform::Ensure(gameObject());
  Ref<Canvas> self(this);
  // Nested and disabled canvases register too and are tested every frame, so one that becomes a
  // root later is picked up without registering again.
  phaseHandler_ = Host::Current().AddPhaseHandler(FramePhase::Render, [self] {
    Canvas* c = self.get();
    if (c && c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateLayout();
  });
}

void Canvas::OnEnable() {
  auto& r = Registry();
  r.erase(std::remove_if(r.begin(), r.end(), [](const Ref<Canvas>& c) { return !c; }), r.end());
  r.push_back(Ref<Canvas>(this));
}

void Canvas::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove_if(r.begin(), r.end(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; }),
          r.end());
}

void Canvas::OnDestroy() {
  if (phaseHandler_) Host::Current().RemovePhaseHandler(phaseHandler_);
  phaseHandler_ = 0;
}

// The result is a separate list, so a layout pass that enables or disables canvases does not
// disturb the caller's loop. The pointers carry no ownership.
std::vector<Canvas*> Canvas::allCanvases() {
  std::vector<Canvas*> out;
  for (auto& c : Registry())
    if (c && c->isActiveAndEnabled()) out.push_back(c.get());
  return out;
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : allCanvases())
    if (c->isRootCanvas()) c->UpdateLayout();
}

float CanvasScaler::ComputeScaleFactor(Vector2 px) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
  // Empty sizes would divide by zero or reach log2 with zero below.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || px.x <= 0 || px.y <= 0) return 1.f;
  float sx = px.x / referenceResolution.x, sy = px.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
      return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
      float l = std::log2(sx) * (1 - m) + std::log2(sy) * m;
      // Blending logarithms treats doubling and halving as equal steps: factors 2 and 0.5 at an
      // even match give 1, where a plain average would give 1.25.
      return std::pow(2.f, l);
    }
  }
}

namespace {
// Visits enabled groups from the object upwards. A false result from fn ends the walk at once,
// while ignoreParentGroups lets the other groups on the same object be visited first.
template <typename Fn>
void ForGroups(const SceneObject* object, Fn fn) {
  for (const SceneObject* o = object; o; o = o->parent()) {
    bool stop = false;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!fn(*g)) return;
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::GroupAlpha(const SceneObject* object) {
  float a = 1;
  ForGroups(object, [&](CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

// The assignment is also the callback's result, so the first blocking group settles the answer.
// With no groups it stays true.
bool CanvasGroup::AllowsRaycast(const SceneObject* object) {
  bool ok = true;
  ForGroups(object, [&](CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

bool CanvasGroup::AllowsInteraction(const SceneObject* object) {
  bool ok = true;
  ForGroups(object, [&](CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

}  // namespace engine::ui
