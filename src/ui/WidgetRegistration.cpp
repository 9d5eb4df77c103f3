#include "ui/WidgetRegistration.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "ui/MessageNotify.h"
#include "ui/RedDotManager.h"
#include "ui/UITable.h"
#include "ui/UITools.h"
#include "ui/WaitWindow.h"
#include "ui/WindowManager.h"
#include "ui/ZvButton.h"
#include "ui/TextEffects.h"
#include "ui/UIDepth.h"
#include "ui/ZvHreText.h"
#include "ui/ZvScrollRect.h"
#include "ui/ZvText.h"
#include "ui/ZvTextView.h"

namespace ZvLib {

namespace {

using engine::CloneContext;
using engine::ComponentRegistry;
using engine::FieldReader;

// Reads and copies the fields of the toolkit control a widget extends, through that
// control's own registry entry.
template <typename Base>
void ReadBase(const char* baseName, Base& c, FieldReader& r) {
  if (const engine::ComponentType* t = ComponentRegistry::Instance().Find(baseName))
    if (t->read) t->read(c, r);
}
template <typename Base>
void CopyBase(const char* baseName, const Base& from, Base& to, CloneContext& ctx) {
  if (const engine::ComponentType* t = ComponentRegistry::Instance().Find(baseName))
    if (t->copy) t->copy(from, to, ctx);
}

// UI widgets need a rectangle, like the toolkit's own.
template <typename T>
void RegisterRect(const char* name, ComponentRegistry::Reader<T> read, ComponentRegistry::Copier<T> copy) {
  ComponentRegistry::Instance().RegisterWith<T>(
      name,
      [](engine::SceneObject& o) -> T* {
        engine::ui::RectTransform::Ensure(&o);
        return o.AddComponent<T>();
      },
      std::move(read), std::move(copy));
}

template <typename T>
void RegisterPlain(const char* name) {
  ComponentRegistry::Instance().Register<T>(name, nullptr, [](const T&, T&, CloneContext&) {});
}

void ReadButton(ZvButton& c, FieldReader& r) {
  ReadBase<engine::ui::Button>("Button", c, r);
  r.Read("disableColor", c._disableColor);
}
void CopyButton(const ZvButton& f, ZvButton& t, CloneContext& ctx) {
  CopyBase<engine::ui::Button>("Button", f, t, ctx);
  t._disableColor = f._disableColor;
}

}  // namespace

void RegisterWidgetComponents() {
  RegisterRect<ZvText>(
      "ZvText",
      [](ZvText& c, FieldReader& r) {
        ReadBase<engine::ui::Text>("Text", c, r);
        r.Read("isMultiLanguage", c.isMultiLanguage);
        r.Read("langKey", c.langKey);
        r.Read("isAutoLayout", c.isAutoLayout);
        r.Read("isWidthVariable", c.isWidthVariable);
        r.Read("maxWidth", c.maxWidth);
        r.Read("widthSpace", c.widthSpace);
        r.Read("heightSpace", c.heightSpace);
        r.ReadRef("obj", c.obj);
      },
      [](const ZvText& f, ZvText& t, CloneContext& ctx) {
        CopyBase<engine::ui::Text>("Text", f, t, ctx);
        t.isMultiLanguage = f.isMultiLanguage;
        t.langKey = f.langKey;
        t.isAutoLayout = f.isAutoLayout;
        t.isWidthVariable = f.isWidthVariable;
        t.maxWidth = f.maxWidth;
        t.widthSpace = f.widthSpace;
        t.heightSpace = f.heightSpace;
        t.obj = ctx.Map(f.obj);
      });

  RegisterRect<ZvHreText>(
      "ZvHreText",
      [](ZvHreText& c, FieldReader& r) {
        ReadBase<engine::ui::Text>("Text", c, r);
        r.Read("hreColor", c.m_hreColor);
      },
      [](const ZvHreText& f, ZvHreText& t, CloneContext& ctx) {
        CopyBase<engine::ui::Text>("Text", f, t, ctx);
        t.m_hreColor = f.m_hreColor;
      });
  RegisterRect<ZvTextView>(
      "ZvTextView", [](ZvTextView& c, FieldReader& r) { ReadBase<engine::ui::ScrollRect>("ScrollRect", c, r); },
      [](const ZvTextView& f, ZvTextView& t, CloneContext& ctx) {
        CopyBase<engine::ui::ScrollRect>("ScrollRect", f, t, ctx);
        t._text = f._text;
      });
  RegisterRect<ZvScrollRect>(
      "ZvScrollRect",
      [](ZvScrollRect& c, FieldReader& r) {
        ReadBase<engine::ui::ScrollRect>("ScrollRect", c, r);
        float space = c.pageOffset();
        if (r.Read("space", space)) c.SetPageOffset(space);
      },
      [](const ZvScrollRect& f, ZvScrollRect& t, CloneContext& ctx) {
        CopyBase<engine::ui::ScrollRect>("ScrollRect", f, t, ctx);
        t.SetPageOffset(f.pageOffset());
      });
  ComponentRegistry::Instance().Register<TextSpace>(
      "TextSpace", [](TextSpace& c, FieldReader& r) { r.Read("textSpacing", c._textSpacing); },
      [](const TextSpace& f, TextSpace& t, CloneContext&) { t._textSpacing = f._textSpacing; });
  ComponentRegistry::Instance().Register<Gradient>(
      "Gradient",
      [](Gradient& c, FieldReader& r) {
        engine::Color color;
        if (r.Read("topColor", color)) c.setTopColor(color);
        if (r.Read("bottomColor", color)) c.setBottomColor(color);
      },
      [](const Gradient& f, Gradient& t, CloneContext&) {
        t.topColor = f.topColor;
        t.bottomColor = f.bottomColor;
      });
  ComponentRegistry::Instance().Register<Gradient_V2>(
      "Gradient_V2",
      [](Gradient_V2& c, FieldReader& r) {
        r.ReadEnum("gradientType", c._gradientType,
                   {{"Horizontal", Gradient_V2::Typeg::Horizontal}, {"Vertical", Gradient_V2::Typeg::Vertical}});
        r.ReadEnum("blendMode", c._blendMode,
                   {{"Override", Gradient_V2::Blend::Override},
                    {"Add", Gradient_V2::Blend::Add},
                    {"Multiply", Gradient_V2::Blend::Multiply}});
        r.Read("offset", c._offset);
      },
      [](const Gradient_V2& f, Gradient_V2& t, CloneContext&) {
        t._gradientType = f._gradientType;
        t._blendMode = f._blendMode;
        t._offset = f._offset;
        t._effectGradient = f._effectGradient;
      });
  ComponentRegistry::Instance().Register<UIDepth>(
      "UIDepth",
      [](UIDepth& c, FieldReader& r) {
        int layer = static_cast<int>(c.sortLayerNameKey);
        if (r.Read("sortLayerNameKey", layer) && layer >= 0 && layer <= 9)
          c.sortLayerNameKey = static_cast<UIDepth::SortingLayerName>(layer);
        r.Read("uiOrder", c.uiOrder);
        r.Read("order", c.order);
      },
      [](const UIDepth& f, UIDepth& t, CloneContext&) {
        t.sortLayerNameKey = f.sortLayerNameKey;
        t.uiOrder = f.uiOrder;
        t.order = f.order;
      });

  RegisterRect<ZvButton>("ZvButton", ReadButton, CopyButton);
  RegisterRect<MainButton>(
      "MainButton",
      [](MainButton& c, FieldReader& r) {
        ReadButton(c, r);
        std::string name;
        if (r.Read("panelClassName", name)) c.initPanel(name);
      },
      [](const MainButton& f, MainButton& t, CloneContext& ctx) {
        CopyButton(f, t, ctx);
        t.initPanel(f.panelClassName());
      });

  ComponentRegistry::Instance().Register<ButtonGroup>(
      "ButtonGroup",
      [](ButtonGroup& c, FieldReader& r) {
        r.ReadRef("defaultButton", c.defaultButton);
        r.ReadRef("anchor", c.anchor);
        r.ReadRef("redDot", c.redDot);
        r.ReadRef("container", c.container);
        r.ReadRefList("buttons", c.buttons);
      },
      [](const ButtonGroup& f, ButtonGroup& t, CloneContext& ctx) {
        t.defaultButton = ctx.Map(f.defaultButton);
        t.anchor = ctx.Map(f.anchor);
        t.redDot = ctx.Map(f.redDot);
        t.container = ctx.Map(f.container);
        t.buttons.clear();
        for (auto& b : f.buttons) t.buttons.push_back(ctx.Map(b));
      });
  ComponentRegistry::Instance().Register<ZvToggle>(
      "ZvToggle",
      [](ZvToggle& c, FieldReader& r) {
        r.Read("index", c.index);
        r.ReadEnum("location", c.location,
                   {{"Unknown", ZvToggle::Location::Unknown},
                    {"Header", ZvToggle::Location::Header},
                    {"Middle", ZvToggle::Location::Middle},
                    {"Tailer", ZvToggle::Location::Tailer}});
        r.ReadRef("pageObj", c.pageObj);
        int code = static_cast<int>(c.switchCode);
        if (r.Read("switchCode", code)) c.switchCode = static_cast<SwitchDefine>(code);
      },
      [](const ZvToggle& f, ZvToggle& t, CloneContext& ctx) {
        t.index = f.index;
        t.location = f.location;
        t.pageObj = ctx.Map(f.pageObj);
        t.switchCode = f.switchCode;
      });
  ComponentRegistry::Instance().Register<ZvToggleGroup>(
      "ZvToggleGroup",
      [](ZvToggleGroup& c, FieldReader& r) {
        ReadBase<engine::ui::ToggleGroup>("ToggleGroup", c, r);
        r.ReadRefList("toggleList", c.toggleList);
      },
      [](const ZvToggleGroup& f, ZvToggleGroup& t, CloneContext& ctx) {
        CopyBase<engine::ui::ToggleGroup>("ToggleGroup", f, t, ctx);
        t.toggleList.clear();
        for (auto& ref : f.toggleList) t.toggleList.push_back(ctx.Map(ref));
      });
  ComponentRegistry::Instance().Register<ZvUIToggle>(
      "ZvUIToggle", [](ZvUIToggle& c, FieldReader& r) { r.ReadRef("activityObj", c.activityObj); },
      [](const ZvUIToggle& f, ZvUIToggle& t, CloneContext& ctx) { t.activityObj = ctx.Map(f.activityObj); });

  ComponentRegistry::Instance().Register<UITable>(
      "UITable", [](UITable& c, FieldReader& r) { r.ReadRef("scrollRect", c.scrollRect); },
      [](const UITable& f, UITable& t, CloneContext& ctx) { t.scrollRect = ctx.Map(f.scrollRect); });

  ComponentRegistry::Instance().Register<RedDotRecver>(
      "RedDotRecver",
      [](RedDotRecver& c, FieldReader& r) {
        r.Read("dotType", c._dotType);
        int group = static_cast<int>(c.group);
        if (r.Read("group", group)) c.group = static_cast<RedDotGroup>(group);
        r.Read("pos", c.pos);
      },
      [](const RedDotRecver& f, RedDotRecver& t, CloneContext&) {
        t._dotType = f._dotType;
        t.group = f.group;
        t.pos = f.pos;
      });
  ComponentRegistry::Instance().Register<RedDotTrans>(
      "RedDotTrans", [](RedDotTrans& c, FieldReader& r) { r.ReadRef("redDotTrans", c.redDotTrans); },
      [](const RedDotTrans& f, RedDotTrans& t, CloneContext& ctx) { t.redDotTrans = ctx.Map(f.redDotTrans); });

  ComponentRegistry::Instance().Register<LongPressOrClickEventTrigger>(
      "LongPressOrClickEventTrigger",
      [](LongPressOrClickEventTrigger& c, FieldReader& r) { r.Read("durationThreshold", c.durationThreshold); },
      [](const LongPressOrClickEventTrigger& f, LongPressOrClickEventTrigger& t, CloneContext&) {
        t.durationThreshold = f.durationThreshold;
      });
  RegisterPlain<EventTriggerListener>("EventTriggerListener");

  RegisterPlain<WindowManager>("WindowManager");
  RegisterPlain<WindowBase>("WindowBase");
  RegisterPlain<MessageNotify>("MessageNotify");
  RegisterPlain<WaitWindow>("WaitWindow");
}

}  // namespace ZvLib
