/*
 * Tells the component registry how to fill and copy cameras and sprite renderers. Each
 * registration gives a name, a function that reads template fields through a FieldReader, and one
 * that copies a component's settings onto its clone. The two functions list the settings
 * separately, so a new setting has to be added to both, or clones will lack it. The effect
 * components are registered at the end by a call of their own.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectRegistration.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// The components offer getters and setters rather than plain fields, so the value is read into the
// local copy `current` and passed to `set` only if Read reports success. Otherwise the setter
// isn't called and the component keeps what it had.
template <typename V, typename Fn>
void ReadInto(FieldReader& r, std::string_view field, V current, Fn set) {
  if (r.Read(field, current)) set(current);
}
}  // namespace

void RegisterRenderComponents() {
  auto& reg = ComponentRegistry::Instance();
  reg.Register<Camera>(
      "Camera",
      [](Camera& c, FieldReader& r) {
        ReadInto(r, "orthographicSize", c.orthographicSize(), [&](float v) { c.SetOrthographicSize(v); });
        ReadInto(r, "depth", c.depth(), [&](float v) { c.SetDepth(v); });
        ReadInto(r, "rect", c.rect(), [&](Rect v) { c.SetRect(v); });
        ReadInto(r, "cullingMask", c.cullingMask(), [&](int v) { c.SetCullingMask(v); });
        ReadInto(r, "backgroundColor", c.backgroundColor(), [&](Color v) { c.SetBackgroundColor(v); });
        ReadInto(r, "clearDepthOnly", c.clearDepthOnly(), [&](bool v) { c.SetClearDepthOnly(v); });
      },
      [](const Camera& f, Camera& t, CloneContext&) {
        t.SetOrthographicSize(f.orthographicSize());
        t.SetDepth(f.depth());
        t.SetRect(f.rect());
        t.SetCullingMask(f.cullingMask());
        t.SetBackgroundColor(f.backgroundColor());
        t.SetClearDepthOnly(f.clearDepthOnly());
      });
  reg.Register<SpriteRenderer>(
      "SpriteRenderer",
      [](SpriteRenderer& c, FieldReader& r) {
        SpritePtr sprite = c.sprite();
        if (r.ReadSprite("sprite", sprite)) c.SetSprite(sprite);
        ReadInto(r, "color", c.color(), [&](Color v) { c.SetColor(v); });
        ReadInto(r, "flipX", c.flipX(), [&](bool v) { c.SetFlipX(v); });
        ReadInto(r, "flipY", c.flipY(), [&](bool v) { c.SetFlipY(v); });
        std::string layer;
        if (r.Read("sortingLayerName", layer)) {
          // An unknown layer is reported, but the name is set all the same; it then sorts with
          // value 0.
          if (!SortingLayer::Exists(layer)) r.Error("sortingLayerName", "unknown sorting layer " + layer);
          c.SetSortingLayerName(layer);
        }
        ReadInto(r, "sortingOrder", c.sortingOrder(), [&](int v) { c.SetSortingOrder(v); });
      },
      [](const SpriteRenderer& f, SpriteRenderer& t, CloneContext&) {
        // Copies the shared handle, so the clone shows the same immutable sprite.
        t.SetSprite(f.sprite());
        t.SetColor(f.color());
        t.SetFlipX(f.flipX());
        t.SetFlipY(f.flipY());
        t.SetSortingLayerName(f.sortingLayerName());
        t.SetSortingOrder(f.sortingOrder());
      });
  RegisterEffectComponents();
}

}  // namespace engine
