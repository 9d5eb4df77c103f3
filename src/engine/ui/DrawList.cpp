/*
 * Flattens the active scene trees into one ordered list of things to draw, where later items cover
 * earlier ones. CollectUiBatches walks the trees, groups graphics under the canvas that sorts them
 * and orders the groups. BuildDrawList then merges those batches with sprites and world renderers
 * for each camera, and appends the batches without a camera at the end. Tree order, kept as a
 * sequence number, settles ties in layer and order.
 */
#include "engine/ui/DrawList.h"

#include <algorithm>

#include "engine/core/Host.h"

namespace engine::ui {

namespace {

// A nested canvas without overrideSorting yields null here, so its graphics join the batch of the
// canvas above.
Canvas* BatchCanvas(SceneObject* o) {
  for (Canvas* c : o->GetComponents<Canvas>())
    if (c->enabled() && c->startsBatch()) return c;
  return nullptr;
}

// Parents come before children, so a child's graphic covers its parent's within a batch. The batch
// is passed as an index because push_back may move the elements; -1 means no canvas yet, and
// graphics found then are dropped. Since the index is passed by value, siblings after a nested
// batch return to the outer one.
void Walk(SceneObject* o, int current, std::vector<UiBatch>& batches, int& seq) {
  if (!o->activeInHierarchy()) return;
  if (Canvas* c = BatchCanvas(o)) {
    UiBatch b;
    b.canvas = c;
    b.camera = c->eventCamera();
    b.layer = c->sortingLayerValue();
    b.order = c->sortingOrder();
    b.seq = seq++;
    batches.push_back(std::move(b));
    current = static_cast<int>(batches.size()) - 1;
  }
  if (current >= 0)
    for (Graphic* g : o->GetComponents<Graphic>())
      if (g->enabled()) batches[static_cast<size_t>(current)].graphics.push_back(g);
  for (int i = 0; i < o->childCount(); ++i) Walk(o->GetChild(i), current, batches, seq);
}

// The roots of what is on the screen: every loaded scene but those being unloaded, then the
// objects kept across loads.
std::vector<SceneObject*> AllRoots() {
  std::vector<SceneObject*> roots;
  auto& sm = Host::Current().sceneManager();
  for (Scene* s : sm.scenes())
    if (!s->isUnloading())
      for (SceneObject* r : s->GetRootGameObjects()) roots.push_back(r);
  // Coming last gives these objects the higher sequence numbers, so they win ties against scene
  // objects.
  if (Scene* p = sm.persistentScene())
    for (SceneObject* r : p->GetRootGameObjects()) roots.push_back(r);
  return roots;
}

// An inactive object cuts off its whole subtree. The order found here later breaks ties between
// sprites.
void CollectSprites(SceneObject* o, std::vector<SpriteRenderer*>& out) {
  if (!o->activeInHierarchy()) return;
  for (SpriteRenderer* r : o->GetComponents<SpriteRenderer>())
    if (r->enabled()) out.push_back(r);
  for (int i = 0; i < o->childCount(); ++i) CollectSprites(o->GetChild(i), out);
}

void CollectWorld(SceneObject* o, std::vector<WorldRenderer*>& out) {
  if (!o->activeInHierarchy()) return;
  for (WorldRenderer* r : o->GetComponents<WorldRenderer>())
    if (r->enabled()) out.push_back(r);
  for (int i = 0; i < o->childCount(); ++i) CollectWorld(o->GetChild(i), out);
}

// Gathers the masks on the graphic's own object and every ancestor, outermost first. The walk
// passes through canvases, so a nested canvas with its own sorting is still clipped by masks above
// it. An object with both mask kinds adds one rectangle.
std::vector<RectTransform*> ClipsOf(Graphic* g) {
  std::vector<RectTransform*> clips;
  for (SceneObject* o = g->gameObject(); o; o = o->parent()) {
    bool clips_here = false;
    for (RectMask2D* m : o->GetComponents<RectMask2D>())
      if (m->enabled()) clips_here = true;
    for (Mask* m : o->GetComponents<Mask>())
      if (m->enabled() && m->MaskEnabled()) clips_here = true;
    if (clips_here)
      if (auto* rt = o->GetComponent<RectTransform>()) clips.push_back(rt);
  }
  std::reverse(clips.begin(), clips.end());
  return clips;
}

// Only the mask's own picture is left out; ClipsOf still uses its rectangle for the graphics below
// it.
bool HiddenMaskGraphic(Graphic* g) {
  for (Mask* m : g->gameObject()->GetComponents<Mask>())
    if (m->enabled() && !m->showMaskGraphic) return true;
  return false;
}

bool ByLayerOrderSeq(const UiBatch& a, const UiBatch& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  return a.seq < b.seq;
}

}  // namespace

// Keeps the order of allCameras, which decides the order in which views are drawn.
std::vector<Camera*> DrawnCameras() {
  std::vector<Camera*> cams = Camera::allCameras();
  std::erase_if(cams, [](Camera* c) {
    const Scene* s = c->gameObject()->scene();
    return s && s->isUnloading();
  });
  return cams;
}

std::vector<UiBatch> CollectUiBatches() {
  std::vector<UiBatch> batches;
  int seq = 0;
  for (SceneObject* r : AllRoots()) Walk(r, -1, batches, seq);
  // Camera batches by their camera's depth, then overlays; each by layer, order, tree order.
  // A canvas bound to a camera that is not drawn is not drawn either.
  std::vector<Camera*> cams = DrawnCameras();
  std::erase_if(batches, [&](const UiBatch& b) {
    return b.camera && std::find(cams.begin(), cams.end(), b.camera) == cams.end();
  });
  // No camera ranks one past the last, which puts overlays behind every camera batch in the list
  // and so on top on screen. With three cameras the ranks are 0 to 2 and overlays get 3.
  auto camRank = [&](Camera* c) {
    if (!c) return static_cast<int>(cams.size());
    auto it = std::find(cams.begin(), cams.end(), c);
    return static_cast<int>(it - cams.begin());
  };
  std::stable_sort(batches.begin(), batches.end(), [&](const UiBatch& a, const UiBatch& b) {
    int ra = camRank(a.camera), rb = camRank(b.camera);
    if (ra != rb) return ra < rb;
    return ByLayerOrderSeq(a, b);
  });
  return batches;
}

std::vector<DrawItem> BuildDrawList() {
  std::vector<DrawItem> out;
  std::vector<UiBatch> batches = CollectUiBatches();
  std::vector<SpriteRenderer*> sprites;
  for (SceneObject* r : AllRoots()) CollectSprites(r, sprites);
  std::vector<WorldRenderer*> worlds;
  for (SceneObject* r : AllRoots()) CollectWorld(r, worlds);

  // Clips are worked out per graphic, since graphics of one batch can sit under different masks.
  auto emitBatch = [&](const UiBatch& b) {
    for (Graphic* g : b.graphics) {
      if (HiddenMaskGraphic(g)) continue;
      DrawItem item;
      item.kind = DrawItem::Kind::Graphic;
      item.camera = b.camera;
      item.graphic = g;
      item.canvas = b.canvas;
      item.clips = ClipsOf(g);
      out.push_back(std::move(item));
    }
  };

  // Sprites and world renderers are collected once but filtered per camera, so one visible to two
  // cameras is listed twice. UI batches belong to a single camera and skip the layer test.
  for (Camera* cam : DrawnCameras()) {
    struct Entry {
      int layer, order, kind, seq;
      SpriteRenderer* sprite;
      const UiBatch* batch;
      WorldRenderer* world = nullptr;
    };
    std::vector<Entry> entries;
    // Sprites are numbered before world renderers, so they come first when layer and order are
    // equal.
    int seq = 0;
    for (SpriteRenderer* s : sprites)
      if (cam->ShowsLayer(s->gameObject()->layer()))
        entries.push_back({s->sortingLayerValue(), s->sortingOrder(), 0, seq++, s, nullptr});
    for (WorldRenderer* w : worlds)
      if (cam->ShowsLayer(w->gameObject()->layer()))
        entries.push_back({w->sortingLayerValue(), w->sortingOrder(), 0, seq++, nullptr, nullptr, w});
    for (const UiBatch& b : batches)
      if (b.camera == cam) entries.push_back({b.layer, b.order, 1, b.seq, nullptr, &b});
    // Batch numbers come from a different count than the sprite ones, so kind must be compared
    // before seq. At equal layer and order a sprite (kind 0) goes under the UI batch (kind 1);
    // raising the sprite's order by one puts it over the entire batch.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.kind != b.kind) return a.kind < b.kind;
      return a.seq < b.seq;
    });
    for (const Entry& e : entries) {
      if (e.world) {
        DrawItem item;
        item.kind = DrawItem::Kind::World;
        item.camera = cam;
        item.world = e.world;
        out.push_back(std::move(item));
      } else if (e.sprite) {
        DrawItem item;
        item.kind = DrawItem::Kind::Sprite;
        item.camera = cam;
        item.sprite = e.sprite;
        out.push_back(std::move(item));
      } else {
        // The batch is written out whole at its place, so no sprite can fall between its graphics.
        emitBatch(*e.batch);
      }
    }
  }
  // CollectUiBatches has already sorted these, so they are appended as they come.
  for (const UiBatch& b : batches)
    if (!b.camera) emitBatch(b);
  return out;
}

}  // namespace engine::ui
