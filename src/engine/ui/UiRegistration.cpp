#include "engine/ui/UiRegistration.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// Reads a field into a setter: the value is set only when the field is present.
template <typename V, typename Fn>
void ReadInto(FieldReader& r, std::string_view field, V current, Fn set) {
  if (r.Read(field, current)) set(current);
}

// UI components need a rectangle; a template node without "rect" gets a default one, as
// when the component is added in code to an object that has none.
template <typename T>
void RegisterRect(ComponentRegistry& reg, std::string name, ComponentRegistry::Reader<T> read,
                  ComponentRegistry::Copier<T> copy) {
  reg.RegisterWith<T>(
      std::move(name),
      [](SceneObject& o) -> T* {
        RectTransform::Ensure(&o);
        return o.AddComponent<T>();
      },
      std::move(read), std::move(copy));
}

struct UiFields {
  static void ReadGraphic(Graphic& g, FieldReader& r) {
    ReadInto(r, "color", g.color(), [&](Color c) { g.SetColor(c); });
    ReadInto(r, "raycastTarget", g.raycastTarget(), [&](bool b) { g.SetRaycastTarget(b); });
  }
  static void CopyGraphic(const Graphic& f, Graphic& t) {
    t.SetColor(f.color());
    t.SetRaycastTarget(f.raycastTarget());
    t.SetRendererAlpha(f.rendererAlpha());
  }
  static void ReadSelectable(Selectable& s, FieldReader& r) {
    ReadInto(r, "interactable", s.interactable(), [&](bool b) { s.SetInteractable(b); });
    auto nav = s.navigation();
    if (r.ReadEnum("navigation", nav,
                   {{"None", Selectable::NavigationMode::None},
                    {"Automatic", Selectable::NavigationMode::Automatic}}))
      s.SetNavigation(nav);
    r.ReadRef("targetGraphic", s.targetGraphic_);
  }
  static void CopySelectable(const Selectable& f, Selectable& t, CloneContext& ctx) {
    t.SetInteractable(f.interactable());
    t.SetNavigation(f.navigation());
    t.targetGraphic_ = ctx.Map(f.targetGraphic_);
  }
  static void ReadLayoutGroup(LayoutGroup& g, FieldReader& r) {
    std::vector<int> pad;
    if (r.Read("padding", pad)) {
      if (pad.size() == 4)
        g.padding = {pad[0], pad[1], pad[2], pad[3]};
      else
        r.Error("padding", "not [left, right, top, bottom]");
    }
    ReadAnchor(r, "childAlignment", g.childAlignment);
  }
  static bool ReadAnchor(FieldReader& r, std::string_view field, TextAnchor& out) {
    return r.ReadEnum(field, out,
                      {{"UpperLeft", TextAnchor::UpperLeft},
                       {"UpperCenter", TextAnchor::UpperCenter},
                       {"UpperRight", TextAnchor::UpperRight},
                       {"MiddleLeft", TextAnchor::MiddleLeft},
                       {"MiddleCenter", TextAnchor::MiddleCenter},
                       {"MiddleRight", TextAnchor::MiddleRight},
                       {"LowerLeft", TextAnchor::LowerLeft},
                       {"LowerCenter", TextAnchor::LowerCenter},
                       {"LowerRight", TextAnchor::LowerRight}});
  }
  static void ReadHV(HorizontalOrVerticalLayoutGroup& g, FieldReader& r) {
    ReadLayoutGroup(g, r);
    r.Read("spacing", g.spacing);
    r.Read("childForceExpandWidth", g.childForceExpandWidth);
    r.Read("childForceExpandHeight", g.childForceExpandHeight);
    r.Read("childControlWidth", g.childControlWidth);
    r.Read("childControlHeight", g.childControlHeight);
  }
  static void CopyHV(const HorizontalOrVerticalLayoutGroup& f, HorizontalOrVerticalLayoutGroup& t) {
    t.padding = f.padding;
    t.childAlignment = f.childAlignment;
    t.spacing = f.spacing;
    t.childForceExpandWidth = f.childForceExpandWidth;
    t.childForceExpandHeight = f.childForceExpandHeight;
    t.childControlWidth = f.childControlWidth;
    t.childControlHeight = f.childControlHeight;
  }

  static void Register() {
    auto& reg = ComponentRegistry::Instance();

    reg.RegisterWith<RectTransform>(
        "RectTransform", [](SceneObject& o) { return RectTransform::Ensure(&o); },
        [](RectTransform& c, FieldReader& r) {
          ReadInto(r, "anchorMin", c.anchorMin(), [&](Vector2 v) { c.SetAnchorMin(v); });
          ReadInto(r, "anchorMax", c.anchorMax(), [&](Vector2 v) { c.SetAnchorMax(v); });
          ReadInto(r, "pivot", c.pivot(), [&](Vector2 v) { c.SetPivot(v); });
          ReadInto(r, "sizeDelta", c.sizeDelta(), [&](Vector2 v) { c.SetSizeDelta(v); });
          ReadInto(r, "anchoredPosition", c.anchoredPosition(), [&](Vector2 v) { c.SetAnchoredPosition(v); });
          ReadInto(r, "anchoredPosition3D", c.anchoredPosition3D(),
                   [&](Vector3 v) { c.SetAnchoredPosition3D(v); });
          ReadInto(r, "offsetMin", c.offsetMin(), [&](Vector2 v) { c.SetOffsetMin(v); });
          ReadInto(r, "offsetMax", c.offsetMax(), [&](Vector2 v) { c.SetOffsetMax(v); });
        },
        [](const RectTransform& f, RectTransform& t, CloneContext&) {
          t.SetAnchorMin(f.anchorMin());
          t.SetAnchorMax(f.anchorMax());
          t.SetPivot(f.pivot());
          t.SetSizeDelta(f.sizeDelta());
          t.SetAnchoredPosition3D(f.anchoredPosition3D());
        });

    RegisterRect<Canvas>(
        reg, "Canvas",
        [](Canvas& c, FieldReader& r) {
          r.ReadEnum("renderMode", c.renderMode_,
                     {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                      {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                      {"WorldSpace", RenderMode::WorldSpace}});
          r.ReadRef("worldCamera", c.worldCamera_);
          r.Read("planeDistance", c.planeDistance_);
          r.Read("overrideSorting", c.overrideSorting_);
          if (r.Read("sortingLayerName", c.sortingLayerName_) && !SortingLayer::Exists(c.sortingLayerName_))
            r.Error("sortingLayerName", "unknown sorting layer " + c.sortingLayerName_);
          r.Read("sortingOrder", c.sortingOrder_);
        },
        [](const Canvas& f, Canvas& t, CloneContext& ctx) {
          t.renderMode_ = f.renderMode_;
          t.worldCamera_ = ctx.Map(f.worldCamera_);
          t.planeDistance_ = f.planeDistance_;
          t.overrideSorting_ = f.overrideSorting_;
          t.sortingLayerName_ = f.sortingLayerName_;
          t.sortingOrder_ = f.sortingOrder_;
        });

    reg.Register<CanvasScaler>(
        "CanvasScaler",
        [](CanvasScaler& c, FieldReader& r) {
          r.ReadEnum("uiScaleMode", c.uiScaleMode,
                     {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                      {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
          r.Read("referenceResolution", c.referenceResolution);
          r.ReadEnum("screenMatchMode", c.screenMatchMode,
                     {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                      {"Expand", CanvasScaler::ScreenMatchMode::Expand},
                      {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
          r.Read("matchWidthOrHeight", c.matchWidthOrHeight);
          r.Read("scaleFactor", c.scaleFactor);
        },
        [](const CanvasScaler& f, CanvasScaler& t, CloneContext&) {
          t.uiScaleMode = f.uiScaleMode;
          t.referenceResolution = f.referenceResolution;
          t.screenMatchMode = f.screenMatchMode;
          t.matchWidthOrHeight = f.matchWidthOrHeight;
          t.scaleFactor = f.scaleFactor;
        });

    reg.Register<CanvasGroup>(
        "CanvasGroup",
        [](CanvasGroup& c, FieldReader& r) {
          r.Read("alpha", c.alpha);
          r.Read("interactable", c.interactable);
          r.Read("blocksRaycasts", c.blocksRaycasts);
          r.Read("ignoreParentGroups", c.ignoreParentGroups);
        },
        [](const CanvasGroup& f, CanvasGroup& t, CloneContext&) {
          t.alpha = f.alpha;
          t.interactable = f.interactable;
          t.blocksRaycasts = f.blocksRaycasts;
          t.ignoreParentGroups = f.ignoreParentGroups;
        });

    RegisterRect<Image>(
        reg, "Image",
        [](Image& c, FieldReader& r) {
          ReadGraphic(c, r);
          SpritePtr sprite = c.sprite();
          if (r.ReadSprite("sprite", sprite)) c.SetSprite(sprite);
          auto type = c.type();
          if (r.ReadEnum("type", type, {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}}))
            c.SetType(type);
          ReadInto(r, "fillCenter", c.fillCenter(), [&](bool b) { c.SetFillCenter(b); });
        },
        [](const Image& f, Image& t, CloneContext&) {
          CopyGraphic(f, t);
          t.SetSprite(f.sprite());
          t.SetType(f.type());
          t.SetFillCenter(f.fillCenter());
        });

    RegisterRect<RawImage>(
        reg, "RawImage",
        [](RawImage& c, FieldReader& r) {
          ReadGraphic(c, r);
          std::string path;
          if (r.Read("texture", path)) {
            auto tex = Resources::Load<TextureAsset>(path);
            if (tex)
              c.SetTexture(tex->texture);
            else
              r.Error("texture", "no picture " + path);
          }
          ReadInto(r, "uvRect", c.uvRect(), [&](Rect v) { c.SetUvRect(v); });
        },
        [](const RawImage& f, RawImage& t, CloneContext&) {
          CopyGraphic(f, t);
          t.SetTexture(f.texture());
          t.SetUvRect(f.uvRect());
        });

    RegisterRect<Text>(
        reg, "Text",
        [](Text& c, FieldReader& r) {
          ReadGraphic(c, r);
          ReadInto(r, "text", c.text(), [&](std::string s) { c.SetText(std::move(s)); });
          std::shared_ptr<const FontFile> file;
          if (r.ReadFont("font", file)) {
            if (auto f = Font::FromFontFile(file))
              c.SetFont(f);
            else
              r.Error("font", "not a font");
          }
          ReadInto(r, "fontSize", c.fontSize(), [&](int v) { c.SetFontSize(v); });
          ReadInto(r, "lineSpacing", c.lineSpacing(), [&](float v) { c.SetLineSpacing(v); });
          auto a = c.alignment();
          if (ReadAnchor(r, "alignment", a)) c.SetAlignment(a);
          auto h = c.horizontalOverflow();
          if (r.ReadEnum("horizontalOverflow", h,
                         {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}}))
            c.SetHorizontalOverflow(h);
          auto v = c.verticalOverflow();
          if (r.ReadEnum(
                  "verticalOverflow", v,
                  {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}}))
            c.SetVerticalOverflow(v);
          ReadInto(r, "resizeTextForBestFit", c.resizeTextForBestFit(),
                   [&](bool b) { c.SetResizeTextForBestFit(b); });
          ReadInto(r, "resizeTextMinSize", c.resizeTextMinSize(), [&](int s) { c.SetResizeTextMinSize(s); });
          ReadInto(r, "resizeTextMaxSize", c.resizeTextMaxSize(), [&](int s) { c.SetResizeTextMaxSize(s); });
          ReadInto(r, "supportRichText", c.supportRichText(), [&](bool b) { c.SetSupportRichText(b); });
        },
        [](const Text& f, Text& t, CloneContext&) { CopyText(f, t); });

    RegisterRect<Mask>(
        reg, "Mask", [](Mask& c, FieldReader& r) { r.Read("showMaskGraphic", c.showMaskGraphic); },
        [](const Mask& f, Mask& t, CloneContext&) { t.showMaskGraphic = f.showMaskGraphic; });
    RegisterRect<RectMask2D>(reg, "RectMask2D", nullptr,
                             [](const RectMask2D&, RectMask2D&, CloneContext&) {});

    RegisterRect<Button>(
        reg, "Button", [](Button& c, FieldReader& r) { ReadSelectable(c, r); },
        [](const Button& f, Button& t, CloneContext& ctx) { CopySelectable(f, t, ctx); });

    RegisterRect<Toggle>(
        reg, "Toggle",
        [](Toggle& c, FieldReader& r) {
          ReadSelectable(c, r);
          r.Read("isOn", c.isOn_);
          r.ReadRef("group", c.group_);
          r.ReadRef("graphic", c.graphic_);
        },
        [](const Toggle& f, Toggle& t, CloneContext& ctx) {
          CopySelectable(f, t, ctx);
          t.isOn_ = f.isOn_;
          t.group_ = ctx.Map(f.group_);
          t.graphic_ = ctx.Map(f.graphic_);
        });

    reg.Register<ToggleGroup>(
        "ToggleGroup", [](ToggleGroup& c, FieldReader& r) { r.Read("allowSwitchOff", c.allowSwitchOff); },
        [](const ToggleGroup& f, ToggleGroup& t, CloneContext&) { t.allowSwitchOff = f.allowSwitchOff; });

    RegisterRect<Slider>(
        reg, "Slider",
        [](Slider& c, FieldReader& r) {
          ReadSelectable(c, r);
          r.Read("minValue", c.min_);
          r.Read("maxValue", c.max_);
          r.Read("wholeNumbers", c.wholeNumbers_);
          float v = c.value_;
          if (r.Read("value", v)) c.SetValueWithoutNotify(v);
          r.ReadEnum("direction", c.direction_,
                     {{"LeftToRight", Slider::Direction::LeftToRight},
                      {"RightToLeft", Slider::Direction::RightToLeft},
                      {"BottomToTop", Slider::Direction::BottomToTop},
                      {"TopToBottom", Slider::Direction::TopToBottom}});
          r.ReadRef("fillRect", c.fillRect_);
          r.ReadRef("handleRect", c.handleRect_);
        },
        [](const Slider& f, Slider& t, CloneContext& ctx) {
          CopySelectable(f, t, ctx);
          t.min_ = f.min_;
          t.max_ = f.max_;
          t.wholeNumbers_ = f.wholeNumbers_;
          t.value_ = f.value_;
          t.direction_ = f.direction_;
          t.fillRect_ = ctx.Map(f.fillRect_);
          t.handleRect_ = ctx.Map(f.handleRect_);
        });

    RegisterRect<InputField>(
        reg, "InputField",
        [](InputField& c, FieldReader& r) {
          ReadSelectable(c, r);
          r.ReadEnum("contentType", c.contentType_,
                     {{"Standard", InputField::ContentType::Standard},
                      {"Autocorrected", InputField::ContentType::Autocorrected},
                      {"IntegerNumber", InputField::ContentType::IntegerNumber},
                      {"DecimalNumber", InputField::ContentType::DecimalNumber},
                      {"Alphanumeric", InputField::ContentType::Alphanumeric},
                      {"Name", InputField::ContentType::Name},
                      {"EmailAddress", InputField::ContentType::EmailAddress},
                      {"Password", InputField::ContentType::Password},
                      {"Pin", InputField::ContentType::Pin},
                      {"Custom", InputField::ContentType::Custom}});
          r.ReadEnum("lineType", c.lineType_,
                     {{"SingleLine", InputField::LineType::SingleLine},
                      {"MultiLineSubmit", InputField::LineType::MultiLineSubmit},
                      {"MultiLineNewline", InputField::LineType::MultiLineNewline}});
          r.Read("characterLimit", c.characterLimit_);
          r.Read("readOnly", c.readOnly_);
          std::string text;
          if (r.Read("text", text)) c.SetTextWithoutNotify(std::move(text));
          r.ReadRef("textComponent", c.textComponent_);
          r.ReadRef("placeholder", c.placeholder_);
        },
        [](const InputField& f, InputField& t, CloneContext& ctx) {
          CopySelectable(f, t, ctx);
          t.contentType_ = f.contentType_;
          t.lineType_ = f.lineType_;
          t.characterLimit_ = f.characterLimit_;
          t.readOnly_ = f.readOnly_;
          t.asterisk_ = f.asterisk_;
          t.text_ = f.text_;
          t.textComponent_ = ctx.Map(f.textComponent_);
          t.placeholder_ = ctx.Map(f.placeholder_);
        });

    RegisterRect<ScrollRect>(
        reg, "ScrollRect",
        [](ScrollRect& c, FieldReader& r) {
          r.ReadRef("content", c.content_);
          r.ReadRef("viewport", c.viewport_);
          r.Read("horizontal", c.horizontal);
          r.Read("vertical", c.vertical);
          r.ReadEnum("movementType", c.movementType,
                     {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                      {"Elastic", ScrollRect::MovementType::Elastic},
                      {"Clamped", ScrollRect::MovementType::Clamped}});
          r.Read("elasticity", c.elasticity);
          r.Read("inertia", c.inertia);
          r.Read("decelerationRate", c.decelerationRate);
        },
        [](const ScrollRect& f, ScrollRect& t, CloneContext& ctx) { CopyScroll(f, t, ctx); });

    RegisterRect<HorizontalLayoutGroup>(
        reg, "HorizontalLayoutGroup", [](HorizontalLayoutGroup& c, FieldReader& r) { ReadHV(c, r); },
        [](const HorizontalLayoutGroup& f, HorizontalLayoutGroup& t, CloneContext&) { CopyHV(f, t); });
    RegisterRect<VerticalLayoutGroup>(
        reg, "VerticalLayoutGroup", [](VerticalLayoutGroup& c, FieldReader& r) { ReadHV(c, r); },
        [](const VerticalLayoutGroup& f, VerticalLayoutGroup& t, CloneContext&) { CopyHV(f, t); });
    RegisterRect<GridLayoutGroup>(
        reg, "GridLayoutGroup",
        [](GridLayoutGroup& c, FieldReader& r) {
          ReadLayoutGroup(c, r);
          r.ReadEnum("startCorner", c.startCorner,
                     {{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                      {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                      {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                      {"LowerRight", GridLayoutGroup::Corner::LowerRight}});
          r.ReadEnum("startAxis", c.startAxis,
                     {{"Horizontal", GridLayoutGroup::Axis::Horizontal},
                      {"Vertical", GridLayoutGroup::Axis::Vertical}});
          r.Read("cellSize", c.cellSize);
          r.Read("spacing", c.spacing);
          r.ReadEnum("constraint", c.constraint,
                     {{"Flexible", GridLayoutGroup::Constraint::Flexible},
                      {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                      {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}});
          r.Read("constraintCount", c.constraintCount);
        },
        [](const GridLayoutGroup& f, GridLayoutGroup& t, CloneContext&) {
          t.padding = f.padding;
          t.childAlignment = f.childAlignment;
          t.startCorner = f.startCorner;
          t.startAxis = f.startAxis;
          t.cellSize = f.cellSize;
          t.spacing = f.spacing;
          t.constraint = f.constraint;
          t.constraintCount = f.constraintCount;
        });
    RegisterRect<ContentSizeFitter>(
        reg, "ContentSizeFitter",
        [](ContentSizeFitter& c, FieldReader& r) {
          std::initializer_list<std::pair<std::string_view, ContentSizeFitter::FitMode>> modes = {
              {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
              {"MinSize", ContentSizeFitter::FitMode::MinSize},
              {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
          r.ReadEnum("horizontalFit", c.horizontalFit, modes);
          r.ReadEnum("verticalFit", c.verticalFit, modes);
        },
        [](const ContentSizeFitter& f, ContentSizeFitter& t, CloneContext&) {
          t.horizontalFit = f.horizontalFit;
          t.verticalFit = f.verticalFit;
        });

    reg.Register<EventSystem>(
        "EventSystem",
        [](EventSystem& c, FieldReader& r) { r.Read("pixelDragThreshold", c.pixelDragThreshold); },
        [](const EventSystem& f, EventSystem& t, CloneContext&) {
          t.pixelDragThreshold = f.pixelDragThreshold;
        });
  }

  static void CopyText(const Text& f, Text& t) {
    CopyGraphic(f, t);
    t.SetText(f.text());
    t.SetFont(f.font());
    t.SetFontSize(f.fontSize());
    t.SetLineSpacing(f.lineSpacing());
    t.SetAlignment(f.alignment());
    t.SetHorizontalOverflow(f.horizontalOverflow());
    t.SetVerticalOverflow(f.verticalOverflow());
    t.SetResizeTextForBestFit(f.resizeTextForBestFit());
    t.SetResizeTextMinSize(f.resizeTextMinSize());
    t.SetResizeTextMaxSize(f.resizeTextMaxSize());
    t.SetSupportRichText(f.supportRichText());
  }
  static void CopyScroll(const ScrollRect& f, ScrollRect& t, CloneContext& ctx) {
    t.content_ = ctx.Map(f.content_);
    t.viewport_ = ctx.Map(f.viewport_);
    t.horizontal = f.horizontal;
    t.vertical = f.vertical;
    t.movementType = f.movementType;
    t.elasticity = f.elasticity;
    t.inertia = f.inertia;
    t.decelerationRate = f.decelerationRate;
  }
};

}  // namespace engine::ui

namespace engine {

void RegisterUiComponents() { ui::UiFields::Register(); }

}  // namespace engine
