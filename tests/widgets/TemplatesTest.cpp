// The built-in overlay and item templates load without errors and hold the children and
// components the code looks up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "framework/PoolManager.h"
#include "ui/MessageNotify.h"
#include "ui/WaitWindow.h"
#include "ui/WidgetRegistration.h"
#include "ui/ZvButton.h"
#include "ui/ZvText.h"

namespace {

struct Expect {
  const char* path;
  const char* child;
  // "Text" (any text), "ZvText", "ZvButton", "Image", "MessageNotify", "WaitWindow" or "".
  const char* component;
};

bool Has(engine::SceneObject* o, const std::string& kind) {
  if (kind.empty()) return true;
  if (kind == "Text") return o->GetComponent<engine::ui::Text>();
  if (kind == "ZvText") return o->GetComponent<ZvText>();
  if (kind == "ZvButton") return o->GetComponent<ZvButton>();
  if (kind == "Image") return o->GetComponent<engine::ui::Image>();
  if (kind == "MessageNotify") return o->GetComponent<MessageNotify>();
  if (kind == "WaitWindow") return o->GetComponent<WaitWindow>();
  return false;
}

TEST(WidgetTemplates, OverlaysAndItemsHoldTheNamedChildren) {
  engine::RegisterUiComponents();
  ZvLib::RegisterPoolComponents();
  ZvLib::RegisterWidgetComponents();
  engine::Resources::ClearCache();
  engine::testing::TestHost host;
  const Expect table[] = {
      {"UIPanel/MessageNotify", "", "MessageNotify"},
      {"UIPanel/MessageNotify", "window", ""},
      {"UIPanel/MessageNotify", "window/TextInfo/title", "Text"},
      {"UIPanel/MessageNotify", "window/TextInfo/context", "Text"},
      {"UIPanel/MessageNotify", "window/TextInfo/textOK", "Text"},
      {"UIPanel/MessageNotify", "window/TextInfo/textCancel", "Text"},
      {"UIPanel/MessageNotify", "window/TextInfo/texConfirm", "Text"},
      {"UIPanel/MessageNotify", "window/Icon/btnOK", "ZvButton"},
      {"UIPanel/MessageNotify", "window/Icon/btnCancel", "ZvButton"},
      {"UIPanel/MessageNotify", "window/Icon/btnConfirm", "ZvButton"},
      {"UIPanel/MessageNotify", "window/Icon/btnClose", "ZvButton"},
      {"UIPanel/WaitWindow", "", "WaitWindow"},
      {"UIPanel/WaitWindow", "window", "Image"},
      {"UIPanel/WaitWindow", "window/Time", "Text"},
      {"UIPanel/WaitWindow", "window/Describe", "ZvText"},
      {"UIItem/TipsItem", "Frame", "Image"},
      {"UIItem/TipsItem", "Frame/tipInfo", "ZvText"},
      {"UIItem/TipsItemCustom", "Frame", "Image"},
      {"UIItem/TipsItemCustom", "Frame/tipInfo", "ZvText"},
      {"UIItem/RedDot", "", "Image"},
      {"UIItem/RedDot", "Text", "Text"},
  };
  for (const Expect& e : table) {
    SCOPED_TRACE(std::string(e.path) + " " + e.child);
    std::vector<std::string> errors;
    auto t = engine::Resources::LoadTemplate(e.path, &errors);
    ASSERT_TRUE(t);
    engine::SceneObject* o = engine::Instantiate(*t, nullptr, &errors);
    ASSERT_TRUE(o);
    EXPECT_TRUE(errors.empty()) << errors.front();
    engine::SceneObject* child = *e.child ? o->FindChild(e.child) : o;
    ASSERT_TRUE(child);
    EXPECT_TRUE(Has(child, e.component));
    engine::DestroyImmediate(o);
  }
}

}  // namespace

#include "engine/core/Console.h"
#include "ui/TextTools.h"

namespace {

TEST(TextTools, ColourMarkupBecomesColourTagsAndBrokenMarksLeaveTheText) {
  struct Case {
    const char* in;
    const char* out;
    bool error;
  };
  const Case cases[] = {
      {"[ff0000]red[-] and [00ff00]green[-]!", "<color=#ff0000>red</color> and <color=#00ff00>green</color>!", false},
      {"no marks", "no marks", false},
      {"a [note] b [ff0000]x[-]", "a [note] b <color=#ff0000>x</color>", false},
      {"[ff0000]never closed", "[ff0000]never closed", true},
      {"[-] before [ff0000]", "[-] before [ff0000]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    engine::Console::Capture capture;
    EXPECT_EQ(ColorMarkupConverter::ConvertColor(c.in), c.out);
    bool logged = false;
    for (auto& line : capture.Lines()) logged |= line.kind == engine::LogKind::Error;
    EXPECT_EQ(logged, c.error);
  }
}

TEST(TextTools, NumbersGetThousandsSeparators) {
  engine::testing::TestHost host;
  engine::SceneObject* o = engine::SceneObject::Create("n");
  auto* text = o->AddComponent<engine::ui::Text>();
  NumText::setNumber(text, 1234567);
  EXPECT_EQ(text->text(), "1,234,567");
}

}  // namespace
