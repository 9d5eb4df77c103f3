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

// Checks what the widget code relies on in its built-in templates, then the text helpers. For the
// templates, a table of path, child and component is walked: the template is loaded, instantiated,
// searched for the child and destroyed again. The later tests feed strings to the colour
// converter, a number to NumText, and settings to ZvText, and compare the resulting text, sizes
// and logged errors. Those that need scene objects create their own TestHost first.
struct Expect {
  const char* path;
  const char* child;
  // "Text" (any text), "ZvText", "ZvButton", "Image", "MessageNotify", "WaitWindow" or "".
  const char* component;
};

// Maps the component names used in the table to typed lookups. An empty name asks for no component
// and passes, while a name not listed here fails, so a new kind in the table needs a branch here
// too.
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
  // Templates refer to components by their registered type name, so registration has to come
  // before the first load.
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
    // Fresh for each row and filled by both loading and instantiating, so a template that yields
    // an object but reports a problem still fails.
    std::vector<std::string> errors;
    auto t = engine::Resources::LoadTemplate(e.path, &errors);
    ASSERT_TRUE(t);
    engine::SceneObject* o = engine::Instantiate(*t, nullptr, &errors);
    ASSERT_TRUE(o);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // An empty child path means the root of the template itself.
    engine::SceneObject* child = *e.child ? o->FindChild(e.child) : o;
    ASSERT_TRUE(child);
    EXPECT_TRUE(Has(child, e.component));
    engine::DestroyImmediate(o);
  }
}

}  // namespace

#include "config/LanguageManager.h"
#include "engine/core/Console.h"
#include "ui/TextTools.h"

namespace {

TEST(TextTools, ColourMarkupBecomesColourTagsAndBrokenMarksLeaveTheText) {
  struct Case {
    const char* in;
    const char* out;
    bool error;
  };
  // When an error is expected, the output equals the input in full. In "[ff0000]x[-] tail [ok]"
  // even the well-formed first pair stays unconverted because of the open mark after it.
  const Case cases[] = {
      {"[ff0000]red[-] and [00ff00]green[-]!", "<color=#ff0000>red</color> and <color=#00ff00>green</color>!",
       false},
      {"no marks", "no marks", false},
      // The colour is whatever stands between the first "[" and the first "]".
      {"a [note] b [ff0000]x[-]", "a <color=#note> b [ff0000]x</color>", false},
      {"[ff0000]x[-] tail [ok]", "[ff0000]x[-] tail [ok]", true},  // a later mark never closed
      {"a]b [ff0000]x[-]", "a]b [ff0000]x[-]", true},
      {"[ff0000]never closed", "[ff0000]never closed", true},
      {"[-] before [ff0000]", "[-] before [ff0000]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // A new capture for each case keeps an error logged by one string from counting for the next.
    engine::Console::Capture capture;
    EXPECT_EQ(ColorMarkupConverter::ConvertColor(c.in), c.out);
    bool logged = false;
    for (auto& line : capture.Lines()) logged |= line.kind == engine::LogKind::Error;
    // Compared in both directions: broken markup must log an error, and good markup must log none.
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

namespace {

TEST(TextTools, AZvTextTakesItsLanguageTextOnceAndSizesItselfAndItsCompanion) {
  engine::testing::TestHost host;
  engine::SceneObject* o = engine::SceneObject::Create("label");
  auto* keyed = o->AddComponent<ZvText>();
  keyed->isMultiLanguage = true;
  keyed->langKey = 150236;
  // Set before the first step, so the test can see the language text replace it when the host
  // steps.
  keyed->SetText("template text");
  engine::SceneObject* o2 = engine::SceneObject::Create("plain");
  auto* plain = o2->AddComponent<ZvText>();
  plain->isMultiLanguage = true;  // key 0: the template's text stays
  plain->SetText("stays");
  host.Step();
  EXPECT_EQ(keyed->text(), ZvLib::LanguageManager::Instance()->getString(150236));
  // Guards the comparison above: it shows that the template's text really was replaced.
  EXPECT_NE(keyed->text(), "template text");
  EXPECT_EQ(plain->text(), "stays");

  engine::SceneObject* box = engine::SceneObject::Create("box");
  auto* companion = engine::ui::RectTransform::Ensure(box);
  plain->obj.Reset(companion);
  plain->isAutoLayout = true;
  plain->isWidthVariable = true;
  plain->maxWidth = 50;
  plain->widthSpace = 10;
  plain->heightSpace = 6;
  // The layout settings are made first because setting the text does the sizing; no host step
  // follows before the sizes are read.
  plain->SetText("a text much wider than fifty units");
  // Makes sure the text really exceeds maxWidth; a narrower one would not show that the width is
  // capped at 50.
  ASSERT_GT(plain->preferredWidth(), 50);
  EXPECT_FLOAT_EQ(plain->rectTransform()->sizeDelta().x, 64);  // 50 + 10 + 4
  EXPECT_EQ(companion->sizeDelta(), plain->rectTransform()->sizeDelta());
  plain->isWidthVariable = false;  // the width follows the rectangle, no extra 4
  plain->SetText("short");
  // The companion is still widthSpace wider than the label's rectangle, and its height is the
  // preferred height of the new text plus heightSpace. maxWidth has no part in the expected width
  // here.
  EXPECT_FLOAT_EQ(companion->sizeDelta().x, plain->rectTransform()->rect().width + 10);
  EXPECT_FLOAT_EQ(companion->sizeDelta().y, plain->preferredHeight() + 6);
}

}  // namespace
