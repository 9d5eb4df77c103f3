/*
 * Builds the triangle meshes of UI graphics and tells whether a mask lets a screen point through.
 * BuildMesh starts with an empty VertexHelper, has OnPopulateMesh fill it from the rectangle, then
 * passes it through the enabled mesh effects, each working on the previous one's result. No mesh
 * is kept between calls, so a changed colour, sprite or rectangle shows in the next one built. The
 * vertices made here carry just the graphic's own colour; finalAlpha combines the fades
 * separately.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine::ui {

Color32 Color32::FromColor(Color c) {
  auto ch = [](float v) {
    // Without the clamp, 1.2 would become 306 and wrap to 50 in a byte. A value of 0.5 gives
    // 127.5, which rounds to 128.
    v = std::clamp(v, 0.f, 1.f);
    return static_cast<std::uint8_t>(std::lround(v * 255.f));
  };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

void VertexHelper::AddTriangle(int a, int b, int c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

void VertexHelper::AddUIVertexQuad(const UIVertex quad[4]) {
  // Must be read before the vertices go in: a second quad starts at 4 and gets triangles 4 5 6 and
  // 6 7 4.
  int start = currentVertCount();
  for (int i = 0; i < 4; ++i) verts_.push_back(quad[i]);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::PopulateUIVertex(UIVertex& v, int i) const {
  if (i >= 0 && i < currentVertCount()) v = verts_[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& v, int i) {
  if (i >= 0 && i < currentVertCount()) verts_[static_cast<size_t>(i)] = v;
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(indices_.size());
  for (int i : indices_)
    if (i >= 0 && i < currentVertCount()) stream.push_back(verts_[static_cast<size_t>(i)]);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  Clear();
  verts_ = stream;
  // One or two vertices left over at the end stay in the mesh without a triangle.
  for (int i = 0; i + 2 < static_cast<int>(stream.size()); i += 3) AddTriangle(i, i + 1, i + 2);
}

// ---- Graphic ----

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
  for (SceneObject* o = gameObject(); o; o = o->parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->enabled()) return c;
  return nullptr;
}

float Graphic::finalAlpha() const {
  return color_.a * rendererAlpha_ * rendererColor_.a * CanvasGroup::GroupAlpha(gameObject());
}

bool Graphic::Raycast(Vector2, const Camera*) { return true; }

void Graphic::Awake() { RectTransform::Ensure(gameObject()); }

VertexHelper Graphic::BuildMesh() {
  VertexHelper vh;
  OnPopulateMesh(vh);
  for (Component* c : gameObject()->components()) {
    auto* effect = dynamic_cast<BaseMeshEffect*>(c);
    if (effect && effect->enabled() && !effect->IsDestroyed()) effect->ModifyMesh(vh);
  }
  return vh;
}

namespace {
// The corners run bottom left, top left, top right, bottom right, the clockwise order
// AddUIVertexQuad splits along the diagonal from the first to the third.
void AddQuad(VertexHelper& vh, Vector2 min, Vector2 max, Color32 c, Vector2 uvMin, Vector2 uvMax) {
  UIVertex q[4] = {
      {{min.x, min.y, 0}, c, {uvMin.x, uvMin.y}},
      {{min.x, max.y, 0}, c, {uvMin.x, uvMax.y}},
      {{max.x, max.y, 0}, c, {uvMax.x, uvMax.y}},
      {{max.x, min.y, 0}, c, {uvMax.x, uvMin.y}},
  };
  vh.AddUIVertexQuad(q);
}
}  // namespace

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  auto* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  AddQuad(vh, {r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, Color32::FromColor(color_), {0, 0}, {1, 1});
}

// ---- Image ----

void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!rt || !sprite_) return;
  // The anchors are brought together first so that the size delta is the whole size; between
  // stretched anchors it would be added to their span.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({sprite_->rect.width, sprite_->rect.height});
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  auto* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  Color32 c = Color32::FromColor(color_);
  if (!sprite_) {
    AddQuad(vh, {r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, c, {0, 0}, {1, 1});
    return;
  }
  const Sprite& s = *sprite_;
  // Sprite rectangles are in texture pixels: in a texture 256 wide, a sprite from 64 to 128 gets u
  // from 0.25 to 0.5. Without a usable texture size the sprite's own size is the divisor.
  float tw = s.texture && s.texture->width > 0 ? static_cast<float>(s.texture->width) : s.rect.width;
  float th = s.texture && s.texture->height > 0 ? static_cast<float>(s.texture->height) : s.rect.height;
  auto uv = [&](float px, float py) { return Vector2{tw > 0 ? px / tw : 0, th > 0 ? py / th : 0}; };
  if (type_ == Type::Simple || (s.border == SpriteBorder{})) {
    AddQuad(vh, {r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, c, uv(s.rect.xMin(), s.rect.yMin()),
            uv(s.rect.xMax(), s.rect.yMax()));
    return;
  }
  // Nine slices: the borders keep their size (in canvas units at 100 pixels per unit),
  // shrunk together when the rectangle is smaller than both borders.
  float unit = s.pixelsPerUnit > 0 ? 100.f / s.pixelsPerUnit : 1.f;
  float bl = s.border.left * unit, br = s.border.right * unit, bb = s.border.bottom * unit,
        bt = s.border.top * unit;
  // Borders of 20 and 40 in a width of 30 give k = 0.5 and shrink to 10 and 20, which leaves the
  // middle column no width.
  if (bl + br > r.width && bl + br > 0) {
    float k = r.width / (bl + br);
    bl *= k;
    br *= k;
  }
  if (bb + bt > r.height && bb + bt > 0) {
    float k = r.height / (bb + bt);
    bb *= k;
    bt *= k;
  }
  float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
  // Texture coordinates use the borders before scaling and shrinking, so a squeezed border still
  // shows all of its art.
  float us[4] = {s.rect.xMin(), s.rect.xMin() + s.border.left, s.rect.xMax() - s.border.right, s.rect.xMax()};
  float vs[4] = {s.rect.yMin(), s.rect.yMin() + s.border.bottom, s.rect.yMax() - s.border.top, s.rect.yMax()};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter_) continue;
      // Skips slices without area, which come from a zero border or from borders that fill the
      // rectangle.
      if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
      AddQuad(vh, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, c, uv(us[x], vs[y]), uv(us[x + 1], vs[y + 1]));
    }
}

// ---- RawImage ----

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  auto* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  AddQuad(vh, {r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, Color32::FromColor(color_),
          {uvRect_.xMin(), uvRect_.yMin()}, {uvRect_.xMax(), uvRect_.yMax()});
}

// ---- masks ----

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  auto* rt = GetComponent<RectTransform>();
  return rt && RectTransform::RectangleContainsScreenPoint(rt, screenPoint, eventCamera);
}

bool Mask::MaskEnabled() const {
  auto* g = GetComponent<Graphic>();
  return g && g->enabled();
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  // A mask that clips nothing must not block hits either, so each point passes. With a live
  // graphic but no rectangle, each point is refused.
  if (!MaskEnabled()) return true;
  auto* rt = GetComponent<RectTransform>();
  return rt && RectTransform::RectangleContainsScreenPoint(rt, screenPoint, eventCamera);
}

}  // namespace engine::ui
