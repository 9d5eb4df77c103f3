/*
 * Describes each component as a list of template keys tied to its members and enters it in the
 * registry under the name that templates use. A list can inherit the keys of another entry, bind
 * members, references and enum names directly, or go through a setter or custom reader where a
 * value needs checking or converting. The helpers before the main function cover what repeats:
 * widgets that need a rectangle, components without keys, and gradient colours. MainButton builds
 * on the ZvButton entry, so ZvButton is registered ahead of it.
 */
#include "ui/WidgetRegistration.h"

#include "engine/io/ComponentFields.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "ui/MessageNotify.h"
#include "ui/RedDotManager.h"
#include "ui/TextEffects.h"
#include "ui/UIDepth.h"
#include "ui/UITable.h"
#include "ui/UITools.h"
#include "ui/WaitWindow.h"
#include "ui/WindowManager.h"
#include "ui/ZvButton.h"
#include "ui/ZvHreText.h"
#include "ui/ZvScrollRect.h"
#include "ui/ZvText.h"
#include "ui/ZvTextView.h"

namespace ZvLib {

namespace {

using engine::CloneContext;
using engine::FieldList;
using engine::FieldReader;

// UI widgets need a rectangle, like the toolkit's own.
template <typename T>
void RegisterRect(const char* name, const FieldList<T>& fields) {
  // The rectangle is ensured before the component is added, so code that runs as the component is
  // attached already finds it.
  engine::RegisterFieldsWith<T>(
      name,
      [](engine::SceneObject& o) -> T* {
        engine::ui::RectTransform::Ensure(&o);
        return o.AddComponent<T>();
      },
      fields);
}

// For components that take no template keys. The copy step is empty, so state set at run time,
// such as callbacks or a list of open windows, is not carried over by it.
template <typename T>
void RegisterPlain(const char* name) {
  engine::ComponentRegistry::Instance().Register<T>(name, nullptr, [](const T&, T&, CloneContext&) {});
}

// A colour in a colour key: [r, g, b, a] in 0..1 or "#RRGGBB" / "#RRGGBBAA".
bool ParseColor(const nlohmann::json& v, engine::Color& out) {
  // An array of any other length falls through to the string test and is refused there. The output
  // colour is written only once the whole value has been accepted.
  if (v.is_array() && v.size() == 4) {
    for (auto& x : v)
      if (!x.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    return true;
  }
  if (!v.is_string()) return false;
  const std::string& t = v.get_ref<const std::string&>();
  // Seven characters are the # and six digits, nine are the # and eight digits with alpha.
  if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return false;
  unsigned value = 0;
  for (size_t i = 1; i < t.size(); ++i) {
    char ch = t[i];
    // Both letter cases count as hex digits; any other character gives -1 and the whole colour is
    // refused.
    int d = ch >= '0' && ch <= '9'   ? ch - '0'
            : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
            : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                     : -1;
    if (d < 0) return false;
    // Eight digits at four bits each just fill 32 bits, so the value does not overflow:
    // "#FF000080" becomes 0xFF000080.
    value = value * 16 + static_cast<unsigned>(d);
  }
  // Six digits carry no alpha, so the value moves up one byte and full alpha fills the gap:
  // "#00FF00" becomes 0x00FF00FF.
  if (t.size() == 7) value = value << 8 | 0xff;
  // Red is the highest byte and alpha the lowest. An alpha byte of 0x80 gives 128 / 255, about
  // 0.502.
  out = {(value >> 24 & 0xff) / 255.f, (value >> 16 & 0xff) / 255.f, (value >> 8 & 0xff) / 255.f,
         (value & 0xff) / 255.f};
  return true;
}

// The colour keys of a gradient: [{"color": ..., "time": 0..1}, ...] in order.
void ReadColorKeys(Gradient_V2& c, FieldReader& r) {
  // Without the key the component keeps the gradient it has. The new one is built aside and handed
  // over only after every entry has passed, so one bad entry changes nothing.
  const nlohmann::json* v = r.Raw("colorKeys");
  if (!v) return;
  if (!v->is_array()) {
    r.Error("colorKeys", "not a list of colour keys");
    return;
  }
  ColorGradient g;
  // Removes any keys a new gradient starts with, so the result holds just the listed ones. An
  // empty list therefore gives a gradient without colour keys.
  g.colorKeys.clear();
  for (const auto& k : *v) {
    ColorGradient::Key key;
    // The tests depend on their order: indexing a constant JSON object by a key it lacks is
    // undefined, so contains comes before each lookup.
    if (!k.is_object() || !k.contains("color") || !ParseColor(k["color"], key.color) || !k.contains("time") ||
        !k["time"].is_number()) {
      r.Error("colorKeys", "a key is not {\"color\": colour, \"time\": number}");
      return;
    }
    key.time = k["time"].get<float>();
    g.colorKeys.push_back(key);
  }
  c.SetEffectGradient(std::move(g));
}

// Compares colour keys in order and with exact floats; the same keys in another order count as
// different. Other parts of the gradient are not looked at.
bool SameKeys(const Gradient_V2& a, const Gradient_V2& b) {
  const auto& x = a.EffectGradient().colorKeys;
  const auto& y = b.EffectGradient().colorKeys;
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (!(x[i].color == y[i].color) || x[i].time != y[i].time) return false;
  return true;
}

FieldList<ZvButton> ButtonFields() {
  FieldList<ZvButton> f;
  f.Inherit("Button").Member("disableColor", &ZvButton::_disableColor);
  return f;
}

// Typed on the derived widget, so the caller can chain that widget's own members behind the
// inherited text keys.
template <typename T>
FieldList<T> OfText() {
  FieldList<T> f;
  f.Inherit("Text");
  return f;
}

}  // namespace

void RegisterWidgetComponents() {
  RegisterRect<ZvText>("ZvText", OfText<ZvText>()
                                     .Member("isMultiLanguage", &ZvText::isMultiLanguage)
                                     .Member("langKey", &ZvText::langKey)
                                     .Member("isAutoLayout", &ZvText::isAutoLayout)
                                     .Member("isWidthVariable", &ZvText::isWidthVariable)
                                     .Member("maxWidth", &ZvText::maxWidth)
                                     .Member("widthSpace", &ZvText::widthSpace)
                                     .Member("heightSpace", &ZvText::heightSpace)
                                     .Ref("obj", &ZvText::obj, "RectTransform"));
  RegisterRect<ZvHreText>("ZvHreText", OfText<ZvHreText>().Member("hreColor", &ZvHreText::m_hreColor));
  // _text is not a template key; it is only handed on when a view is cloned.
  RegisterRect<ZvTextView>("ZvTextView", FieldList<ZvTextView>()
                                             .Inherit("ScrollRect")
                                             .CopyOnly([](const ZvTextView& f, ZvTextView& t, CloneContext&) {
                                               t._text = f._text;
                                             }));
  // The key "space" goes through the page offset accessors, so a template value passes the setter
  // instead of being written straight into a member.
  RegisterRect<ZvScrollRect>("ZvScrollRect",
                             FieldList<ZvScrollRect>()
                                 .Inherit("ScrollRect")
                                 .Property("space", &ZvScrollRect::pageOffset, &ZvScrollRect::SetPageOffset));
  engine::RegisterFields<TextSpace>("TextSpace",
                                    FieldList<TextSpace>().Member("textSpacing", &TextSpace::_textSpacing));
  // The two colours are stored in another colour type, so the getters convert them and the setters
  // take the engine's colour.
  engine::RegisterFields<Gradient>(
      "Gradient", FieldList<Gradient>()
                      .Property(
                          "topColor", [](const Gradient& g) { return g.topColor.ToColor(); },
                          [](Gradient& g, engine::Color c) { g.setTopColor(c); })
                      .Property(
                          "bottomColor", [](const Gradient& g) { return g.bottomColor.ToColor(); },
                          [](Gradient& g, engine::Color c) { g.setBottomColor(c); }));
  engine::RegisterFields<Gradient_V2>(
      "Gradient_V2",
      FieldList<Gradient_V2>()
          .Enum("gradientType", &Gradient_V2::_gradientType,
                {{"Horizontal", Gradient_V2::Typeg::Horizontal}, {"Vertical", Gradient_V2::Typeg::Vertical}})
          .Enum("blendMode", &Gradient_V2::_blendMode,
                {{"Override", Gradient_V2::Blend::Override},
                 {"Add", Gradient_V2::Blend::Add},
                 {"Multiply", Gradient_V2::Blend::Multiply}})
          .Member("offset", &Gradient_V2::_offset)
          .Custom(
              "colorKeys", ReadColorKeys,
              [](const Gradient_V2& f, Gradient_V2& t, CloneContext&) {
                // The copy uses the same setter as the reader, so a cloned gradient is installed
                // the same way as a loaded one.
                t.SetEffectGradient(f.EffectGradient());
              },
              [](const Gradient_V2&) {
                // The sample covers each accepted colour form: eight digits with alpha, six digits
                // without, and an array of four numbers.
                return nlohmann::json::array({{{"color", "#FF000080"}, {"time", 0}},
                                              {{"color", "#00FF00"}, {"time", 0.5}},
                                              {{"color", {0, 0, 1, 1}}, {"time", 1}}});
              },
              SameKeys));
  engine::RegisterFields<UIDepth>(
      "UIDepth",
      FieldList<UIDepth>()
          .Custom(
              "sortLayerNameKey",
              [](UIDepth& c, FieldReader& r) {
                // Starts from the current value and casts only after the range test, so a failed
                // read or a number outside 0 to 9 leaves the layer as it was.
                int layer = static_cast<int>(c.sortLayerNameKey);
                if (!r.Read("sortLayerNameKey", layer)) return;
                if (layer >= 0 && layer <= 9)
                  c.sortLayerNameKey = static_cast<UIDepth::SortingLayerName>(layer);
                else
                  r.Error("sortLayerNameKey", "not a sorting layer 0 to 9");
              },
              [](const UIDepth& f, UIDepth& t, CloneContext&) { t.sortLayerNameKey = f.sortLayerNameKey; },
              [](const UIDepth& fresh) { return static_cast<int>(fresh.sortLayerNameKey) == 8 ? 9 : 8; },
              [](const UIDepth& a, const UIDepth& b) { return a.sortLayerNameKey == b.sortLayerNameKey; })
          .Member("uiOrder", &UIDepth::uiOrder)
          .Member("order", &UIDepth::order));

  // Registered with a rectangle, its keys being those of the toolkit's button plus the colour for
  // the disabled state.
  RegisterRect<ZvButton>("ZvButton", ButtonFields());
  // The panel name is written through initPanel, so loading the key also runs whatever that call
  // does with the name.
  RegisterRect<MainButton>("MainButton",
                           FieldList<MainButton>()
                               .Inherit("ZvButton")
                               .Property(
                                   "panelClassName", [](const MainButton& b) { return b.panelClassName(); },
                                   [](MainButton& b, const std::string& name) { b.initPanel(name); }));

  engine::RegisterFields<ButtonGroup>("ButtonGroup", FieldList<ButtonGroup>()
                                                         .Ref("defaultButton", &ButtonGroup::defaultButton)
                                                         .Ref("anchor", &ButtonGroup::anchor)
                                                         .Ref("redDot", &ButtonGroup::redDot)
                                                         .Ref("container", &ButtonGroup::container)
                                                         .RefList("buttons", &ButtonGroup::buttons));
  // The location is given by name in a template, while switchCode is a plain number converted to
  // its enum without a range test, so a number that matches no named value is kept.
  engine::RegisterFields<ZvToggle>(
      "ZvToggle", FieldList<ZvToggle>()
                      .Member("index", &ZvToggle::index)
                      .Enum("location", &ZvToggle::location,
                            {{"Unknown", ZvToggle::Location::Unknown},
                             {"Header", ZvToggle::Location::Header},
                             {"Middle", ZvToggle::Location::Middle},
                             {"Tailer", ZvToggle::Location::Tailer}})
                      .Ref("pageObj", &ZvToggle::pageObj)
                      .Custom(
                          "switchCode",
                          [](ZvToggle& c, FieldReader& r) {
                            int code = static_cast<int>(c.switchCode);
                            if (r.Read("switchCode", code)) c.switchCode = static_cast<SwitchDefine>(code);
                          },
                          [](const ZvToggle& f, ZvToggle& t, CloneContext&) { t.switchCode = f.switchCode; },
                          [](const ZvToggle& fresh) { return static_cast<int>(fresh.switchCode) + 7; },
                          [](const ZvToggle& a, const ZvToggle& b) { return a.switchCode == b.switchCode; }));
  engine::RegisterFields<ZvToggleGroup>(
      "ZvToggleGroup",
      FieldList<ZvToggleGroup>().Inherit("ToggleGroup").RefList("toggleList", &ZvToggleGroup::toggleList));
  engine::RegisterFields<ZvUIToggle>("ZvUIToggle",
                                     FieldList<ZvUIToggle>().Ref("activityObj", &ZvUIToggle::activityObj));

  engine::RegisterFields<UITable>("UITable", FieldList<UITable>().Ref("scrollRect", &UITable::scrollRect));

  // The group is read as a number and starts from the current value, so a failed read leaves it
  // alone. The sample is one above a fresh component's group, which makes the two differ.
  engine::RegisterFields<RedDotRecver>(
      "RedDotRecver",
      FieldList<RedDotRecver>()
          .Member("dotType", &RedDotRecver::_dotType)
          .Custom(
              "group",
              [](RedDotRecver& c, FieldReader& r) {
                int group = static_cast<int>(c.group);
                if (r.Read("group", group)) c.group = static_cast<RedDotGroup>(group);
              },
              [](const RedDotRecver& f, RedDotRecver& t, CloneContext&) { t.group = f.group; },
              [](const RedDotRecver& fresh) { return static_cast<int>(fresh.group) + 1; },
              [](const RedDotRecver& a, const RedDotRecver& b) { return a.group == b.group; })
          .Member("pos", &RedDotRecver::pos));
  engine::RegisterFields<RedDotTrans>("RedDotTrans",
                                      FieldList<RedDotTrans>().Ref("redDotTrans", &RedDotTrans::redDotTrans));

  // Only the threshold can come from a template. The callbacks are set in code, and the press
  // state belongs to a press in progress.
  engine::RegisterFields<LongPressOrClickEventTrigger>(
      "LongPressOrClickEventTrigger",
      FieldList<LongPressOrClickEventTrigger>().Member("durationThreshold",
                                                       &LongPressOrClickEventTrigger::durationThreshold));
  // Its members are all callbacks, which a template cannot express, so there is nothing to read or
  // copy.
  RegisterPlain<EventTriggerListener>("EventTriggerListener");

  // These need no reference keys for their parts: WindowManager looks up its window list by name
  // when it wakes, and WindowBase and WaitWindow do the same for their children. A template must
  // therefore keep those child names.
  RegisterPlain<WindowManager>("WindowManager");
  RegisterPlain<WindowBase>("WindowBase");
  RegisterPlain<MessageNotify>("MessageNotify");
  RegisterPlain<WaitWindow>("WaitWindow");
}

}  // namespace ZvLib
