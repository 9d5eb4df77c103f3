/*
 * Describes the UI components to the component registry, so that templates can create them and
 * object trees containing them can be cloned. For a component with data to carry, a FieldList ties
 * template keys to setters or data members and is registered under the component's name. The same
 * list serves two paths: a FieldReader fills a component from JSON, and copy steps carry values
 * into a clone, with a CloneContext translating references. Small templates append the fields that
 * related components share, and Register joins these with each component's own.
 * RegisterUiComponents is the way in and also registers the recycling table view.
 */
#include "engine/ui/UiRegistration.h"

#include "engine/io/ComponentFields.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RecyclingTableView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// UI components need a rectangle; a template node without "rect" gets a default one, as
// when the component is added in code to an object that has none.
template <typename T>
void RegisterRect(std::string name, const FieldList<T>& fields) {
  // Wraps RegisterFieldsWith with a factory that prepares the object before adding T. Components
  // that should not bring a rectangle with them go through plain RegisterFields instead, as
  // CanvasScaler, CanvasGroup, ToggleGroup and EventSystem do below.
  RegisterFieldsWith<T>(
      std::move(name),
      [](SceneObject& o) -> T* {
        // The rectangle comes first, so T is added to an object that already has one; swapping the
        // two lines would let T start its life without it.
        RectTransform::Ensure(&o);
        return o.AddComponent<T>();
      },
      fields);
}

// Groups the field descriptions as static functions; no instance is needed. Many entries take
// pointers to members such as Canvas::renderMode_, and where such a member is not public, its
// class has to grant access to this struct. New fields of that kind therefore belong in here and
// not in a free function.
struct UiFields {
  // The copy of a reference into the cloned tree; null for one that points outside it.
  template <typename T>
  static Ref<T> MappedInside(const CloneContext& ctx, const Ref<T>& source) {
    // Map handing back the very object it was given is the sign that the object has no copy in the
    // cloned tree. If A was cloned to B, Map(A) gives B and B is returned; if A lies outside,
    // Map(A) gives A and the result is an empty reference, so the clone does not hold on to the
    // source's object.
    Ref<T> mapped = ctx.Map(source);
    return mapped.get() == source.get() ? Ref<T>() : mapped;
  }
  template <typename T>
  static FieldList<T>& GraphicFields(FieldList<T>& f) {
    // Appends the Graphic fields to the caller's list and returns that same list for chaining;
    // Image, RawImage and Text start from it. T must derive from Graphic, since the accessors are
    // Graphic's own.
    f.Property("color", &Graphic::color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
        .CopyOnly([](const T& from, T& to, CloneContext&) {
          // The renderer's alpha and colour have no template key, because they are run-time state
          // separate from the "color" property. They are still copied, so a clone of a half-faded
          // graphic starts half faded too.
          to.SetRendererAlpha(from.rendererAlpha());
          to.SetRendererColor(from.rendererColor());
        });
    return f;
  }
  template <typename T>
  static FieldList<T>& SelectableFields(FieldList<T>& f) {
    // Appends what Button, Toggle, Slider and InputField have in common. The first five entries go
    // through Selectable's setters, while targetGraphic is tied directly to the reference member.
    f.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .EnumProperty("navigation", &Selectable::navigation, &Selectable::SetNavigation,
                      {{"None", Selectable::NavigationMode::None},
                       {"Automatic", Selectable::NavigationMode::Automatic}})
        .EnumProperty(
            "transition", &Selectable::transition, &Selectable::SetTransition,
            {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}})
        .Property("normalColor", &Selectable::normalColor, &Selectable::SetNormalColor)
        .Property("disabledColor", &Selectable::disabledColor, &Selectable::SetDisabledColor)
        .Ref("targetGraphic", &Selectable::targetGraphic_, "Image");
    return f;
  }
  // One table for both Text's "alignment" and the layout groups' "childAlignment", so the two
  // accept the same names. It is filled during static initialization, so Register must not be
  // called from another source file's static initializer, where the table could still be empty.
  // The keys are views of string literals and stay valid for the whole run.
  static inline const std::vector<std::pair<std::string_view, TextAnchor>> kAnchors = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
  template <typename T>
  static FieldList<T>& LayoutGroupFields(FieldList<T>& f) {
    // Custom takes a key and four callbacks, an order used throughout this struct: read from a
    // template, copy to a clone, build a sample JSON value that differs from a fresh component's,
    // and compare two components by this field. A change to one callback usually needs the others
    // changed to match.
    f.Custom(
         "padding",
         [](T& g, FieldReader& r) {
           std::vector<int> pad;
           // When Read gives false, the component's present padding stays.
           if (!r.Read("padding", pad)) return;
           // The list must have exactly four numbers: [4, 8, 2, 6] means left 4, right 8, top 2,
           // bottom 6. With another length the error is reported and the padding is left alone
           // instead of being partly filled.
           if (pad.size() == 4)
             g.padding = {pad[0], pad[1], pad[2], pad[3]};
           else
             r.Error("padding", "not [left, right, top, bottom]");
         },
         [](const T& from, T& to, CloneContext&) { to.padding = from.padding; },
         [](const T& fresh) {
           // Each side gets a different offset, so a mix-up of two sides would show: a fresh
           // padding of zeros gives [1, 2, 3, 4], and reading left and right swapped would not
           // compare equal.
           return nlohmann::json{fresh.padding.left + 1, fresh.padding.right + 2, fresh.padding.top + 3,
                                 fresh.padding.bottom + 4};
         },
         [](const T& x, const T& y) {
           return x.padding.left == y.padding.left && x.padding.right == y.padding.right &&
                  x.padding.top == y.padding.top && x.padding.bottom == y.padding.bottom;
         })
        .Enum("childAlignment", &LayoutGroup::childAlignment, kAnchors);
    return f;
  }
  template <typename T>
  static FieldList<T> HVFields() {
    // Builds the complete list for the horizontal and the vertical group, which differ only in T.
    // The list is returned by value because it is local; the chained calls work on f itself, so
    // their returned reference can be dropped.
    FieldList<T> f;
    // "spacing" is added here and not in LayoutGroupFields, because GridLayoutGroup has a spacing
    // member of its own and adds it separately.
    LayoutGroupFields(f)
        .Member("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Member("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Member("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Member("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Member("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    return f;
  }

  // Registers the components one after another; the inner blocks only keep each list's name local.
  // Property and EnumProperty entries go through a getter and a setter, so the setter's side
  // effects happen on load, whereas Member and Enum entries are tied straight to a data member.
  // The strings are what templates contain, so renaming one breaks existing templates even though
  // the code still compiles.
  static void Register() {
    {
      FieldList<RectTransform> f;
      // These five entries carry the whole placement when cloning. The position is listed in its
      // 3D form so that the depth is copied as well, which the two-dimensional spellings below
      // could not do.
      f.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
          .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
          .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
          .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
          .Property("anchoredPosition3D", &RectTransform::anchoredPosition3D,
                    &RectTransform::SetAnchoredPosition3D);
      // Other spellings of the same placement: read, and copied through the fields above.
      f.Custom(
           "anchoredPosition",
           [](RectTransform& c, FieldReader& r) {
             // Starts from the current position and calls the setter only after a successful read,
             // so a template without this key does not disturb a position given through another
             // spelling.
             Vector2 v = c.anchoredPosition();
             if (r.Read("anchoredPosition", v)) c.SetAnchoredPosition(v);
           },
           [](const RectTransform&, RectTransform&, CloneContext&) {},
           [](const RectTransform& fresh) {
             // Different steps for x and y reveal swapped axes: a position of (0, 0) gives [1, 2].
             return nlohmann::json{fresh.anchoredPosition().x + 1, fresh.anchoredPosition().y + 2};
           },
           [](const RectTransform& x, const RectTransform& y) {
             return x.anchoredPosition() == y.anchoredPosition();
           })
          .Custom(
              "offsetMin",
              [](RectTransform& c, FieldReader& r) {
                Vector2 v = c.offsetMin();
                if (r.Read("offsetMin", v)) c.SetOffsetMin(v);
              },
              [](const RectTransform&, RectTransform&, CloneContext&) {},
              [](const RectTransform& fresh) {
                // The minimum is lowered here and the maximum raised further down, so neither
                // sample turns the rectangle inside out. Corners (-50, -50) and (50, 50) give the
                // samples [-55, -56] and [57, 58].
                return nlohmann::json{fresh.offsetMin().x - 5, fresh.offsetMin().y - 6};
              },
              [](const RectTransform& x, const RectTransform& y) { return x.offsetMin() == y.offsetMin(); })
          .Custom(
              "offsetMax",
              [](RectTransform& c, FieldReader& r) {
                Vector2 v = c.offsetMax();
                if (r.Read("offsetMax", v)) c.SetOffsetMax(v);
              },
              [](const RectTransform&, RectTransform&, CloneContext&) {},
              [](const RectTransform& fresh) {
                return nlohmann::json{fresh.offsetMax().x + 7, fresh.offsetMax().y + 8};
              },
              [](const RectTransform& x, const RectTransform& y) { return x.offsetMax() == y.offsetMax(); });
      // Uses Ensure as the factory, the same call RegisterRect makes, so a rectangle described in
      // a template and one required by another component are obtained in the same way.
      RegisterFieldsWith<RectTransform>(
          "RectTransform", [](SceneObject& o) { return RectTransform::Ensure(&o); }, f);
    }

    // The list is a temporary that lives until the end of this whole statement, so the references
    // returned by the chained calls stay valid while RegisterRect runs.
    RegisterRect<Canvas>(
        "Canvas",
        FieldList<Canvas>()
            .Enum("renderMode", &Canvas::renderMode_,
                  {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                   {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                   {"WorldSpace", RenderMode::WorldSpace}})
            .Ref("worldCamera", &Canvas::worldCamera_)
            .Member("planeDistance", &Canvas::planeDistance_)
            .Member("overrideSorting", &Canvas::overrideSorting_)
            .Custom(
                "sortingLayerName",
                [](Canvas& c, FieldReader& r) {
                  // The layer is looked up only after a successful read, so a template without the
                  // key causes no error. The sample switches between two names, "Default" for a
                  // canvas on "UI" and "UI" for one on anything else, and so differs from the
                  // fresh value in both cases.
                  if (r.Read("sortingLayerName", c.sortingLayerName_) &&
                      !SortingLayer::Exists(c.sortingLayerName_))
                    r.Error("sortingLayerName", "unknown sorting layer " + c.sortingLayerName_);
                },
                [](const Canvas& f, Canvas& t, CloneContext&) { t.sortingLayerName_ = f.sortingLayerName_; },
                [](const Canvas& fresh) { return fresh.sortingLayerName_ == "UI" ? "Default" : "UI"; },
                [](const Canvas& x, const Canvas& y) { return x.sortingLayerName_ == y.sortingLayerName_; })
            .Member("sortingOrder", &Canvas::sortingOrder_));

    // Registered without the rectangle step, since the scaler only holds settings here; the canvas
    // on the same object brings the rectangle when its own entry is created.
    RegisterFields<CanvasScaler>(
        "CanvasScaler", FieldList<CanvasScaler>()
                            .Enum("uiScaleMode", &CanvasScaler::uiScaleMode,
                                  {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                   {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}})
                            .Member("referenceResolution", &CanvasScaler::referenceResolution)
                            .Enum("screenMatchMode", &CanvasScaler::screenMatchMode,
                                  {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                                   {"Expand", CanvasScaler::ScreenMatchMode::Expand},
                                   {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}})
                            .Member("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
                            .Member("scaleFactor", &CanvasScaler::scaleFactor));

    RegisterFields<CanvasGroup>("CanvasGroup",
                                FieldList<CanvasGroup>()
                                    .Member("alpha", &CanvasGroup::alpha)
                                    .Member("interactable", &CanvasGroup::interactable)
                                    .Member("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                                    .Member("ignoreParentGroups", &CanvasGroup::ignoreParentGroups));

    {
      FieldList<Image> f;
      // GraphicFields and the calls chained to it extend f in place, which is why f can be
      // registered below although the result of the chain is not stored.
      GraphicFields(f)
          .Custom(
              "sprite",
              [](Image& c, FieldReader& r) {
                // SetSprite runs only when ReadSprite succeeds, otherwise the image keeps the
                // sprite it had. On cloning, the source's sprite is handed over without the
                // CloneContext, because it is an asset and not part of the tree.
                SpritePtr sprite = c.sprite();
                if (r.ReadSprite("sprite", sprite)) c.SetSprite(sprite);
              },
              [](const Image& from, Image& to, CloneContext&) { to.SetSprite(from.sprite()); },
              [](const Image&) {
                // Two pairs that each begin with a string make nlohmann::json build an object,
                // here {"atlas": ..., "name": ...}, and not an array of arrays.
                return nlohmann::json{{"atlas", "Atlas/Common/Common2"}, {"name", "btn_yellow"}};
              },
              [](const Image& x, const Image& y) { return x.sprite() == y.sprite(); })
          // "type" names the component in a template entry, so the image's type is "imageType".
          .EnumProperty("imageType", &Image::type, &Image::SetType,
                        {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}})
          .Property("fillCenter", &Image::fillCenter, &Image::SetFillCenter);
      RegisterRect<Image>("Image", f);
    }
    {
      FieldList<RawImage> f;
      GraphicFields(f)
          .Custom(
              "texture",
              [](RawImage& c, FieldReader& r) {
                std::string path;
                // A missing key ends the read quietly, while a path that loads nothing is reported
                // with its text; in both cases the present texture stays.
                if (!r.Read("texture", path)) return;
                // The component is given the texture inside the loaded asset, not the asset
                // itself, so copying and comparing also work on the texture.
                if (auto tex = Resources::Load<TextureAsset>(path))
                  c.SetTexture(tex->texture);
                else
                  r.Error("texture", "no picture " + path);
              },
              [](const RawImage& from, RawImage& to, CloneContext&) { to.SetTexture(from.texture()); },
              [](const RawImage&) { return nlohmann::json("Atlas/Common/Common2"); },
              [](const RawImage& x, const RawImage& y) { return x.texture() == y.texture(); })
          .Property("uvRect", &RawImage::uvRect, &RawImage::SetUvRect);
      RegisterRect<RawImage>("RawImage", f);
    }
    {
      FieldList<Text> f;
      GraphicFields(f)
          .Property("text", &Text::text, [](Text& c, const std::string& s) { c.SetText(s); })
          .Custom(
              "font",
              [](Text& c, FieldReader& r) {
                // Works in two stages: ReadFont finds the file, then FromFontFile turns it into a
                // usable font. A failure in the second stage is reported here, and the text keeps
                // its earlier font in either case.
                std::shared_ptr<const FontFile> file;
                if (!r.ReadFont("font", file)) return;
                if (auto font = Font::FromFontFile(file))
                  c.SetFont(font);
                else
                  r.Error("font", "not a font");
              },
              [](const Text& from, Text& to, CloneContext&) { to.SetFont(from.font()); },
              [](const Text&) { return nlohmann::json("Fonts/DejaVuSans"); },
              [](const Text& x, const Text& y) { return x.font() == y.font(); })
          .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
          .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
          .EnumProperty("alignment", &Text::alignment, &Text::SetAlignment, kAnchors)
          .EnumProperty("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow,
                        {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}})
          .EnumProperty("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow,
                        {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}})
          .Property("resizeTextForBestFit", &Text::resizeTextForBestFit, &Text::SetResizeTextForBestFit)
          .Property("resizeTextMinSize", &Text::resizeTextMinSize, &Text::SetResizeTextMinSize)
          .Property("resizeTextMaxSize", &Text::resizeTextMaxSize, &Text::SetResizeTextMaxSize)
          .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText);
      RegisterRect<Text>("Text", f);
    }

    RegisterRect<Mask>("Mask", FieldList<Mask>().Member("showMaskGraphic", &Mask::showMaskGraphic));
    {
      // There is no template key to read, and the empty copy step says outright that cloning hands
      // nothing over. The component can still be named in a template and gets its rectangle like
      // the others.
      FieldList<RectMask2D> none;
      RegisterRect<RectMask2D>("RectMask2D",
                               none.CopyOnly([](const RectMask2D&, RectMask2D&, CloneContext&) {}));
    }

    {
      // Button adds no field of its own to the shared Selectable ones.
      FieldList<Button> f;
      RegisterRect<Button>("Button", SelectableFields(f));
    }
    {
      FieldList<Toggle> f;
      // The on state is tied directly to isOn_, so the entry names no Toggle setter. Code that
      // depends on a setter's side effects cannot count on them after a template is loaded.
      SelectableFields(f)
          .Member("isOn", &Toggle::isOn_)
          .Ref("group", &Toggle::group_)
          .Ref("graphic", &Toggle::graphic_, "Image");
      RegisterRect<Toggle>("Toggle", f);
    }
    RegisterFields<ToggleGroup>(
        "ToggleGroup", FieldList<ToggleGroup>().Member("allowSwitchOff", &ToggleGroup::allowSwitchOff));
    {
      FieldList<Slider> f;
      SelectableFields(f)
          .Member("minValue", &Slider::min_)
          .Member("maxValue", &Slider::max_)
          .Member("wholeNumbers", &Slider::wholeNumbers_)
          .Custom(
              "value",
              [](Slider& c, FieldReader& r) {
                // Loading uses the setter that does not notify, so filling in a template does not
                // look like a user moving the slider. Cloning writes value_ directly and so
                // reproduces the source's number exactly.
                float v = c.value_;
                if (r.Read("value", v)) c.SetValueWithoutNotify(v);
              },
              [](const Slider& from, Slider& to, CloneContext&) { to.value_ = from.value_; },
              [](const Slider& fresh) {
                // The sample is the middle of the range, or the maximum if the value is already in
                // the middle. With a range of 0 to 1, a value of 0 gives 0.5 and a value of 0.5
                // gives 1. It differs from the fresh value only while the minimum and maximum are
                // different.
                return (fresh.min_ + fresh.max_) / 2 == fresh.value_ ? fresh.max_
                                                                     : (fresh.min_ + fresh.max_) / 2;
              },
              [](const Slider& x, const Slider& y) { return x.value_ == y.value_; })
          .Enum("direction", &Slider::direction_,
                {{"LeftToRight", Slider::Direction::LeftToRight},
                 {"RightToLeft", Slider::Direction::RightToLeft},
                 {"BottomToTop", Slider::Direction::BottomToTop},
                 {"TopToBottom", Slider::Direction::TopToBottom}})
          .Ref("fillRect", &Slider::fillRect_)
          .Ref("handleRect", &Slider::handleRect_);
      RegisterRect<Slider>("Slider", f);
    }
    {
      FieldList<InputField> f;
      SelectableFields(f)
          .Enum("contentType", &InputField::contentType_,
                {{"Standard", InputField::ContentType::Standard},
                 {"Autocorrected", InputField::ContentType::Autocorrected},
                 {"IntegerNumber", InputField::ContentType::IntegerNumber},
                 {"DecimalNumber", InputField::ContentType::DecimalNumber},
                 {"Alphanumeric", InputField::ContentType::Alphanumeric},
                 {"Name", InputField::ContentType::Name},
                 {"EmailAddress", InputField::ContentType::EmailAddress},
                 {"Password", InputField::ContentType::Password},
                 {"Pin", InputField::ContentType::Pin},
                 {"Custom", InputField::ContentType::Custom}})
          .Enum("lineType", &InputField::lineType_,
                {{"SingleLine", InputField::LineType::SingleLine},
                 {"MultiLineSubmit", InputField::LineType::MultiLineSubmit},
                 {"MultiLineNewline", InputField::LineType::MultiLineNewline}})
          .Member("characterLimit", &InputField::characterLimit_)
          .Member("readOnly", &InputField::readOnly_)
          .Member("caretBlinkRate", &InputField::caretBlinkRate_)
          .Member("caretWidth", &InputField::caretWidth_)
          .Member("customCaretColor", &InputField::customCaretColor_)
          .Member("caretColor", &InputField::caretColor_)
          .Custom(
              "text",
              [](InputField& c, FieldReader& r) {
                // Read into a local first, so that the text enters the field through
                // SetTextWithoutNotify and not behind its back. The copy step sets text_ directly,
                // taking over the source's text as it stands.
                std::string text;
                if (r.Read("text", text)) c.SetTextWithoutNotify(std::move(text));
              },
              [](const InputField& from, InputField& to, CloneContext&) { to.text_ = from.text_; },
              [](const InputField& fresh) { return fresh.text_ + "sample"; },
              [](const InputField& x, const InputField& y) { return x.text_ == y.text_; })
          .Ref("textComponent", &InputField::textComponent_)
          .Ref("placeholder", &InputField::placeholder_, "Text")
          .CopyOnly([](const InputField& from, InputField& to, CloneContext& ctx) {
            // Neither of these two has a template key, so without this step a clone would lose
            // them.
            to.asterisk_ = from.asterisk_;
            // The caret needs MappedInside and not a plain copy: a clone must not share the
            // source's caret object. If the caret was cloned along with the field, the clone gets
            // the new caret; otherwise it starts with none.
            to.caret_ = MappedInside(ctx, from.caret_);
          });
      RegisterRect<InputField>("InputField", f);
    }
    // The caret object a focused field made is cloned with its text; it serves the clone of
    // its field, or nothing when its field lies outside the cloned tree.
    {
      FieldList<InputFieldCaret> f;
      f.CopyOnly([](const InputFieldCaret& from, InputFieldCaret& to, CloneContext& ctx) {
        // The other half of the link set in InputField's copy step. If field F and caret C are
        // cloned together as F2 and C2, F2 points to C2 and C2 back to F2; if only C is cloned, C2
        // has no field and cannot act on F.
        to.field_ = MappedInside(ctx, from.field_);
      });
      RegisterRect<InputFieldCaret>("InputFieldCaret", f);
    }

    // The content and viewport are references to other objects, so templates give them as "$ref"
    // entries; the remaining entries are plain settings tied to public members.
    RegisterRect<ScrollRect>("ScrollRect",
                             FieldList<ScrollRect>()
                                 .Ref("content", &ScrollRect::content_)
                                 .Ref("viewport", &ScrollRect::viewport_)
                                 .Member("horizontal", &ScrollRect::horizontal)
                                 .Member("vertical", &ScrollRect::vertical)
                                 .Enum("movementType", &ScrollRect::movementType,
                                       {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                        {"Elastic", ScrollRect::MovementType::Elastic},
                                        {"Clamped", ScrollRect::MovementType::Clamped}})
                                 .Member("elasticity", &ScrollRect::elasticity)
                                 .Member("inertia", &ScrollRect::inertia)
                                 .Member("decelerationRate", &ScrollRect::decelerationRate));

    // HVFields is called once per type because a list is bound to its component type; a field
    // added there appears in both groups.
    RegisterRect<HorizontalLayoutGroup>("HorizontalLayoutGroup", HVFields<HorizontalLayoutGroup>());
    RegisterRect<VerticalLayoutGroup>("VerticalLayoutGroup", HVFields<VerticalLayoutGroup>());
    {
      FieldList<GridLayoutGroup> f;
      // Takes padding and child alignment from the shared helper but not the HVFields entries,
      // which belong to HorizontalOrVerticalLayoutGroup. Nothing here checks constraintCount
      // against the chosen constraint; the two are read independently.
      LayoutGroupFields(f)
          .Enum("startCorner", &GridLayoutGroup::startCorner,
                {{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                 {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                 {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                 {"LowerRight", GridLayoutGroup::Corner::LowerRight}})
          .Enum("startAxis", &GridLayoutGroup::startAxis,
                {{"Horizontal", GridLayoutGroup::Axis::Horizontal},
                 {"Vertical", GridLayoutGroup::Axis::Vertical}})
          .Member("cellSize", &GridLayoutGroup::cellSize)
          .Member("spacing", &GridLayoutGroup::spacing)
          .Enum("constraint", &GridLayoutGroup::constraint,
                {{"Flexible", GridLayoutGroup::Constraint::Flexible},
                 {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                 {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}})
          .Member("constraintCount", &GridLayoutGroup::constraintCount);
      RegisterRect<GridLayoutGroup>("GridLayoutGroup", f);
    }
    {
      // Both axes share this table, so a new fit mode needs adding only once. The names are views
      // of string literals and outlast this local vector.
      std::vector<std::pair<std::string_view, ContentSizeFitter::FitMode>> modes = {
          {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
          {"MinSize", ContentSizeFitter::FitMode::MinSize},
          {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
      RegisterRect<ContentSizeFitter>("ContentSizeFitter",
                                      FieldList<ContentSizeFitter>()
                                          .Enum("horizontalFit", &ContentSizeFitter::horizontalFit, modes)
                                          .Enum("verticalFit", &ContentSizeFitter::verticalFit, modes));
    }

    // The event system handles input and is not drawn, so it is registered without a rectangle.
    RegisterFields<EventSystem>("EventSystem", FieldList<EventSystem>().Member(
                                                   "pixelDragThreshold", &EventSystem::pixelDragThreshold));
  }
};

}  // namespace engine::ui

namespace engine {

void RegisterUiComponents() {
  // The table view has its own registration function outside UiFields, so a change to its fields
  // is not made in this struct. Both calls are needed for templates to be able to name the full
  // set of components.
  ui::UiFields::Register();
  ui::RegisterRecyclingTableView();
}

}  // namespace engine
