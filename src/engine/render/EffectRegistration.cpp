/*
 * Registers the animation, particle, line, shake and text components with the component registry,
 * each under a name with two functions. The first fills a component from the fields of a
 * FieldReader and reports bad values through it; the second copies the settings of one component
 * to another for cloning. Sorting fields and file loading go through shared helpers, so these
 * behave the same for every component that uses them.
 */
#include "engine/render/EffectRegistration.h"

#include <fmt/format.h>

#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"
#include "engine/render/Animator.h"
#include "engine/render/CameraShake.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {

// Sorting layer and order, as every renderer reads them.
void ReadSorting(Renderer& c, FieldReader& r) {
  // An unknown layer name is reported as an error on the field, and the name is still passed to
  // the renderer.
  std::string layer;
  if (r.Read("sortingLayerName", layer)) {
    if (!SortingLayer::Exists(layer)) r.Error("sortingLayerName", "unknown sorting layer " + layer);
    c.SetSortingLayerName(layer);
  }
  // Starts from the current order, and the setter runs only when the read succeeds.
  int order = c.sortingOrder();
  if (r.Read("sortingOrder", order)) c.SetSortingOrder(order);
}

// The counterpart of ReadSorting for clones: both must cover the same settings, or a cloned
// renderer would sort differently from its source.
void CopySorting(const Renderer& f, Renderer& t) {
  t.SetSortingLayerName(f.sortingLayerName());
  t.SetSortingOrder(f.sortingOrder());
}

// The errors of a loaded file become the field's errors; the part that failed is left out.
template <typename Loaded, typename LoadFn>
Loaded ReadFile(FieldReader& r, std::string_view field, LoadFn load) {
  // Gives null for an unread field or an empty path, without trying to load. Callers test the
  // result, so a null leaves the component's current asset in place. Errors are reported even when
  // the load returns something, since a file may be usable in part.
  std::string path;
  if (!r.Read(field, path) || path.empty()) return nullptr;
  std::vector<std::string> errors;
  Loaded loaded = load(path, &errors);
  for (const std::string& e : errors) r.Error(field, e);
  return loaded;
}

// Shared by the anchor and alignment fields of TextMesh, so both accept the same nine names.
const std::initializer_list<std::pair<std::string_view, ui::TextAnchor>> kAnchors = {
    {"UpperLeft", ui::TextAnchor::UpperLeft},       {"UpperCenter", ui::TextAnchor::UpperCenter},
    {"UpperRight", ui::TextAnchor::UpperRight},     {"MiddleLeft", ui::TextAnchor::MiddleLeft},
    {"MiddleCenter", ui::TextAnchor::MiddleCenter}, {"MiddleRight", ui::TextAnchor::MiddleRight},
    {"LowerLeft", ui::TextAnchor::LowerLeft},       {"LowerCenter", ui::TextAnchor::LowerCenter},
    {"LowerRight", ui::TextAnchor::LowerRight}};

}  // namespace

// A new setting has to be added to both functions of its component: one missing from the reader
// cannot be set from data, and one missing from the copier is lost in clones. None of the copiers
// here needs its CloneContext.
void RegisterEffectComponents() {
  auto& reg = ComponentRegistry::Instance();
  reg.Register<Animator>(
      "Animator",
      [](Animator& c, FieldReader& r) {
        if (auto controller = ReadFile<AnimatorControllerPtr>(
                r, "controller", [](const std::string& p, std::vector<std::string>* e) {
                  return AnimatorController::Load(p, e);
                }))
          c.SetController(controller);
        float speed = c.speed();
        if (r.Read("speed", speed)) c.SetSpeed(speed);
      },
      [](const Animator& f, Animator& t, CloneContext&) {
        // Only the controller and speed are handed on; the source's parameter values and current
        // state are not, so a clone does not continue from where its source is playing.
        t.SetController(f.controller());
        t.SetSpeed(f.speed());
      });
  reg.Register<Animation>(
      "Animation",
      [](Animation& c, FieldReader& r) {
        if (auto clip = ReadFile<AnimationClipPtr>(
                r, "clip",
                [](const std::string& p, std::vector<std::string>* e) { return AnimationClip::Load(p, e); }))
          c.SetClip(clip);
        r.Read("playAutomatically", c.playAutomatically);
      },
      [](const Animation& f, Animation& t, CloneContext&) {
        t.SetClip(f.clip());
        t.playAutomatically = f.playAutomatically;
      });
  reg.Register<ParticleSystem>(
      "ParticleSystem",
      [](ParticleSystem& c, FieldReader& r) {
        r.Read("duration", c.duration);
        r.Read("loop", c.loop);
        r.Read("playOnAwake", c.playOnAwake);
        r.Read("startLifetime", c.startLifetime);
        r.Read("startSpeed", c.startSpeed);
        r.Read("startSize", c.startSize);
        r.Read("startColor", c.startColor);
        r.Read("gravity", c.gravity);
        r.Read("burstCount", c.burstCount);
        r.Read("rateOverTime", c.rateOverTime);
        // The seed is read as a signed int and converted back, so a negative number is accepted
        // and wraps: -1 becomes the largest unsigned value.
        int seed = static_cast<int>(c.seed);
        if (r.Read("seed", seed)) c.seed = static_cast<unsigned>(seed);
        // The particle limit is private to the component, so it is read into a local and applied
        // through its setter, unlike the plain fields above.
        int max = c.maxParticles();
        if (r.Read("maxParticles", max)) c.SetMaxParticles(max);
        r.ReadSprite("sprite", c.sprite);
        ReadSorting(c, r);
      },
      [](const ParticleSystem& f, ParticleSystem& t, CloneContext&) {
        t.duration = f.duration;
        t.loop = f.loop;
        t.playOnAwake = f.playOnAwake;
        t.startLifetime = f.startLifetime;
        t.startSpeed = f.startSpeed;
        t.startSize = f.startSize;
        t.startColor = f.startColor;
        t.gravity = f.gravity;
        t.burstCount = f.burstCount;
        t.rateOverTime = f.rateOverTime;
        t.seed = f.seed;
        t.SetMaxParticles(f.maxParticles());
        t.sprite = f.sprite;
        CopySorting(f, t);
      });
  reg.Register<LineRenderer>(
      "LineRenderer",
      [](LineRenderer& c, FieldReader& r) {
        // Read as raw JSON because a point may have two or three numbers. The list is taken whole
        // or not at all: [[0, 0], [1, 2, 3]] gives (0, 0, 0) and (1, 2, 3), while one bad point
        // leaves the current positions alone and reports a single error. An empty list is valid
        // and sets no points.
        if (const nlohmann::json* raw = r.Raw("positions")) {
          std::vector<Vector3> points;
          bool ok = raw->is_array();
          // Testing ok in the condition stops at the first bad point.
          for (size_t i = 0; ok && i < raw->size(); ++i) {
            const auto& p = (*raw)[i];
            ok = p.is_array() && (p.size() == 2 || p.size() == 3) &&
                 std::all_of(p.begin(), p.end(), [](const nlohmann::json& v) { return v.is_number(); });
            if (ok)
              points.push_back(
                  {p[0].get<float>(), p[1].get<float>(), p.size() == 3 ? p[2].get<float>() : 0.f});
          }
          if (ok) {
            c.SetPositions(std::move(points));
          } else {
            r.Error("positions", "needs a list of [x, y] or [x, y, z] points");
          }
        }
        // The shared width comes before startWidth and endWidth, so that a value given for one end
        // has the last word. The colours below follow the same order.
        float width = 0;
        if (r.Read("width", width)) c.SetWidth(width);
        r.Read("startWidth", c.startWidth);
        r.Read("endWidth", c.endWidth);
        Color color;
        if (r.Read("color", color)) c.SetColor(color);
        r.Read("startColor", c.startColor);
        r.Read("endColor", c.endColor);
        r.Read("useWorldSpace", c.useWorldSpace);
        ReadSorting(c, r);
      },
      [](const LineRenderer& f, LineRenderer& t, CloneContext&) {
        t.SetPositions(f.positions());
        // Both ends are copied separately, as they may differ and a single width could not carry
        // that.
        t.startWidth = f.startWidth;
        t.endWidth = f.endWidth;
        t.startColor = f.startColor;
        t.endColor = f.endColor;
        t.useWorldSpace = f.useWorldSpace;
        CopySorting(f, t);
      });
  reg.Register<CameraShake>(
      "CameraShake",
      [](CameraShake& c, FieldReader& r) {
        r.Read("duration", c.defaultDuration);
        r.Read("strength", c.defaultStrength);
      },
      [](const CameraShake& f, CameraShake& t, CloneContext&) {
        // Only the settings are copied, so a shake in progress on the source does not carry over
        // to the clone.
        t.defaultDuration = f.defaultDuration;
        t.defaultStrength = f.defaultStrength;
      });
  reg.Register<TextMesh>(
      "TextMesh",
      [](TextMesh& c, FieldReader& r) {
        std::string text;
        if (r.Read("text", text)) c.SetText(text);
        Color color;
        if (r.Read("color", color)) c.SetColor(color);
        int size = c.fontSize();
        if (r.Read("fontSize", size)) c.SetFontSize(size);
        float characterSize = c.characterSize();
        if (r.Read("characterSize", characterSize)) c.SetCharacterSize(characterSize);
        float maxWidth = c.maxWidth();
        if (r.Read("maxWidth", maxWidth)) c.SetMaxWidth(maxWidth);
        ui::TextAnchor anchor = c.anchor();
        if (r.ReadEnum("anchor", anchor, kAnchors)) c.SetAnchor(anchor);
        ui::TextAnchor alignment = c.alignment();
        if (r.ReadEnum("alignment", alignment, kAnchors)) c.SetAlignment(alignment);
        bool rich = c.richText();
        if (r.Read("richText", rich)) c.SetRichText(rich);
        std::shared_ptr<const FontFile> file;
        // The read can succeed and still leave the file null, so both are tested. A file that
        // yields no font is reported, and the current font stays.
        if (r.ReadFont("font", file) && file) {
          if (auto font = ui::Font::FromFontFile(file)) {
            c.SetFont(font);
          } else {
            r.Error("font", "not a font");
          }
        }
        ReadSorting(c, r);
      },
      [](const TextMesh& f, TextMesh& t, CloneContext&) {
        t.SetText(f.text());
        t.SetColor(f.color());
        t.SetFontSize(f.fontSize());
        t.SetCharacterSize(f.characterSize());
        t.SetMaxWidth(f.maxWidth());
        t.SetAnchor(f.anchor());
        t.SetAlignment(f.alignment());
        t.SetRichText(f.richText());
        // When the source shows the default font, the clone gets null instead of that font, so the
        // default is not stored in it as an explicit choice.
        t.SetFont(f.activeFont() == ui::Font::Default() ? nullptr : f.activeFont());
        CopySorting(f, t);
      });
}

}  // namespace engine
