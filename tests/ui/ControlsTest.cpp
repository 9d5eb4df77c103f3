/*
 * Plays touches and keys into a test host and checks how toggles, sliders, text input and
 * scrolling respond, and how a control that takes no input is tinted. The fixture first puts an
 * event system and a canvas in the scene. A gesture is then a run of Press, Move and Release with
 * one finger number, each of which steps a frame. Callbacks write to a log or a local list that is
 * emptied between phases, so an expectation covers the latest action alone. Phases inside a test
 * start from the state the previous one left, so their order matters.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

using Log = std::vector<std::string>;

class ControlsTest : public UiTest {
 protected:
  ControlsTest() {
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas_ = MakeCanvas();
  }
  // Turns an offset from the canvas centre into a screen point: (120, 0) becomes (760, 360).
  static Vector2 At(float x, float y) { return {640 + x, 360 + y}; }
  // The touch is only queued by the first call; the step lets the event system see it. Two helpers
  // in a row therefore take two frames.
  void Press(int finger, Vector2 p) {
    host_.input().BeginTouch(finger, p);
    host_.Step();
  }
  void Move(int finger, Vector2 p) {
    host_.input().MoveTouch(finger, p);
    host_.Step();
  }
  void Release(int finger, Vector2 p) {
    host_.input().EndTouch(finger, p);
    host_.Step();
  }
  SceneObject* canvas_;
  Log log_;
};

TEST_F(ControlsTest, ToggleGroupSwitchesTheOthersOffBeforeTheNewOnesCallback) {
  SceneObject* groupObj = SceneObject::Create("tabs", canvas_);
  auto* group = groupObj->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    // The images are 100 wide and 120 apart, so a press at x = 120 lands in the middle of b and
    // touches neither neighbour.
    Image* img = MakeImage(groupObj, std::string(1, static_cast<char>('a' + i)), {i * 120.f, 0}, {100, 50});
    auto* t = img->gameObject()->AddComponent<Toggle>();
    // Captured by copy, since the callback outlives this pass of the loop.
    std::string name = img->GetName();
    t->onValueChanged.AddListener([this, name](bool on) { log_.push_back(name + (on ? ":on" : ":off")); });
    t->SetGroup(group);
    toggles.push_back(t);
  }
  host_.Step();  // the group's first frame turns its first toggle on
  EXPECT_TRUE(toggles[0]->isOn());
  EXPECT_EQ(log_, (Log{"a:on"}));

  struct Step {
    const char* what;
    std::function<void()> act;
    Log expect;
    int on;  // the toggle on afterwards (-1 none)
  };
  // Each step starts from the toggle the last one left on. Clicking the toggle that is on cannot
  // switch it off while the group forbids that, but its callback still runs with "on". The silent
  // setter also switches the other toggle off without a callback. Only with allowSwitchOff may the
  // group end up with none on.
  const Step steps[] = {
      {"click another",
       [&] {
         Press(1, At(120, 0));
         Release(1, At(120, 0));
       },
       {"a:off", "b:on"},
       1},
      {"click the one that is on",
       [&] {
         Press(1, At(120, 0));
         Release(1, At(120, 0));
       },
       {"b:on"},
       1},
      {"set in code", [&] { toggles[2]->SetIsOn(true); }, {"b:off", "c:on"}, 2},
      {"without callbacks", [&] { toggles[0]->SetIsOnWithoutNotify(true); }, {}, 0},
      {"switch-off allowed",
       [&] {
         group->allowSwitchOff = true;
         toggles[0]->SetIsOn(false);
       },
       {"a:off"},
       -1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    log_.clear();
    s.act();
    EXPECT_EQ(log_, s.expect);
    // With -1 no index matches, so every toggle must be off.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(toggles[static_cast<size_t>(i)]->isOn(), i == s.on) << i;
  }
}

TEST_F(ControlsTest, SliderClampsRoundsAndFollowsThePointer) {
  Image* track = MakeImage(canvas_, "slider", {0, 0}, {200, 20});
  auto* slider = track->gameObject()->AddComponent<Slider>();
  auto* fill = MakeRect(track->gameObject(), "fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  slider->SetFillRect(fill);
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  std::vector<float> seen;
  // Added after the range and rounding are set, so only the values set below are recorded.
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider->SetValue(3.6f);
  slider->SetValue(4);
  slider->SetValue(42);
  // 3.6 rounds to 4 and is reported, setting 4 again changes nothing and is not, and 42 is clamped
  // to 10.
  EXPECT_EQ(seen, (std::vector<float>{4, 10}));
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 1);
  seen.clear();
  // A press sets the value at once (no drag threshold), a drag follows, past the end clamps.
  Press(1, At(-40, 0));  // 30 % of the track
  // The track runs from -100 to 100, so the press at -40 gives 60 / 200 of 10, which is 3. At -38
  // the value is 3.1, which rounds to 3 again and causes no callback; 300 lies past the end and
  // gives 10.
  Move(1, At(-38, 0));
  Move(1, At(300, 0));
  Release(1, At(300, 0));
  EXPECT_EQ(seen, (std::vector<float>{3, 10}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}

// Every kind of control shows on its target graphic whether it takes input: the disabled tint
// while it does not (its own flag or a canvas group above), the normal colour again after; the
// graphic's own colour is left alone.
TEST_F(ControlsTest, AControlThatTakesNoInputDrawsItsTargetInTheDisabledTint) {
  const Color normal = Color::white();
  const Color disabled{200.f / 255, 200.f / 255, 200.f / 255, 128.f / 255};
  struct Kind {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; their return type
    // converts each control to the common base.
    Selectable* (*add)(SceneObject*);
  };
  const Kind kinds[] = {
      {"button", [](SceneObject* o) -> Selectable* { return o->AddComponent<Button>(); }},
      {"toggle", [](SceneObject* o) -> Selectable* { return o->AddComponent<Toggle>(); }},
      {"slider", [](SceneObject* o) -> Selectable* { return o->AddComponent<Slider>(); }},
      {"input", [](SceneObject* o) -> Selectable* { return o->AddComponent<InputField>(); }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    // Every kind gets a parent of its own, so the canvas group added to it later affects this one
    // control.
    SceneObject* group =
        MakeRect(canvas_, std::string(k.name) + "Group", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
            ->gameObject();
    Image* img = MakeImage(group, k.name, {0, 0}, {100, 40});
    // Not white, so a tint written into the graphic's own colour would show up below. Its alpha is
    // 1, which makes the final alpha equal to the tint's.
    img->SetColor({1, 0.5f, 0.25f, 1});
    Selectable* c = k.add(img->gameObject());
    EXPECT_EQ(c->disabledColor(), disabled);
    EXPECT_EQ(img->rendererColor(), normal);
    c->SetInteractable(false);
    EXPECT_EQ(img->rendererColor(), disabled);
    EXPECT_EQ(img->color(), (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(img->finalAlpha(), disabled.a);
    c->SetInteractable(true);
    EXPECT_EQ(img->rendererColor(), normal);

    // A canvas group that takes the input away tints from the next frame on.
    auto* cg = group->AddComponent<CanvasGroup>();
    // Assigned as a plain field, where SetInteractable above acted at once, so the control is
    // checked only after a frame has run.
    cg->interactable = false;
    host_.Step();
    EXPECT_EQ(img->rendererColor(), disabled);
    cg->interactable = true;
    host_.Step();
    EXPECT_EQ(img->rendererColor(), normal);

    // Switched off while not interactable, switched on again: the tint comes back with it.
    c->SetInteractable(false);
    // No frame runs between the two calls or before the check, so the tint has to be restored by
    // the activation itself.
    img->gameObject()->SetActive(false);
    img->gameObject()->SetActive(true);
    EXPECT_EQ(img->rendererColor(), disabled);
    // The control's colour, another target, no transition, the control switched off.
    c->SetDisabledColor(Color::red());
    EXPECT_EQ(img->rendererColor(), Color::red());
    Image* other = MakeImage(img->gameObject(), "knob", {0, 0}, {20, 20});
    c->SetTargetGraphic(other);
    // The old target must be given its normal colour back when the control moves on, or it would
    // stay tinted with nothing left to reset it.
    EXPECT_EQ(img->rendererColor(), normal);
    EXPECT_EQ(other->rendererColor(), Color::red());
    c->SetTransition(Selectable::Transition::None);
    EXPECT_EQ(other->rendererColor(), normal);
    // The control is still not interactable, so turning the transition on again applies the tint
    // from the present state at once.
    c->SetTransition(Selectable::Transition::ColorTint);
    EXPECT_EQ(other->rendererColor(), Color::red());
    c->SetEnabled(false);
    EXPECT_EQ(other->rendererColor(), normal);
  }
}

TEST_F(ControlsTest, InputFieldFiltersByContentTypeAndLimitAndEndsEditing) {
  Image* box = MakeImage(canvas_, "input", {0, 0}, {300, 60});
  auto* input = box->gameObject()->AddComponent<InputField>();
  auto* label = MakeRect(box->gameObject(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                    ->gameObject()
                    ->AddComponent<Text>();
  input->SetTextComponent(label);

  struct Case {
    InputField::ContentType type;
    int limit;
    const char* in;
    const char* out;
  };
  // A limit of 0 means none. Characters that the type refuses do not use up the limit: "12a345"
  // loses its letter and is then cut to 1234. A minus counts only in front, and a second point or
  // @ is dropped. A four-byte character takes two places, so 1 + 2 fills a limit of 3, while after
  // "a" a limit of 2 has no room for it.
  const Case cases[] = {
      {InputField::ContentType::Standard, 0, "any <b>text</b>", "any <b>text</b>"},
      {InputField::ContentType::Pin, 4, "12a345", "1234"},
      {InputField::ContentType::IntegerNumber, 0, "-12-3x", "-123"},
      {InputField::ContentType::DecimalNumber, 0, "1.2.3", "1.23"},
      {InputField::ContentType::Alphanumeric, 0, "ab_c 9", "abc9"},
      {InputField::ContentType::EmailAddress, 0, "a@b@c..d", "a@bc.d"},
      {InputField::ContentType::Standard, 3, "\xE4\xB8\xAD\xF0\x9F\x98\x80xy",
       "\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {InputField::ContentType::Standard, 2, "a\xF0\x9F\x98\x80", "a"},  // a pair never splits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // Type and limit go in before the text, because SetText filters by the values in force.
    input->SetContentType(c.type);
    input->SetCharacterLimit(c.limit);
    input->SetText(c.in);
    EXPECT_EQ(input->text(), c.out);
  }
  // Tags the player types are to be shown as typed, not taken as formatting.
  EXPECT_FALSE(label->supportRichText());

  input->SetContentType(InputField::ContentType::Password);
  input->SetCharacterLimit(5);
  input->SetText("");
  std::vector<std::string> ended;
  input->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  input->AppendText("ignored");  // not focused yet
  EXPECT_EQ(input->text(), "");
  Press(1, At(0, 0));
  Release(1, At(0, 0));
  ASSERT_TRUE(input->isFocused());
  // Static, so it reaches whichever field has the focus and reports that one took the text. The
  // limit of 5 cuts "secret!" to "secre"; the label shows one star for each character while text()
  // keeps the real ones.
  EXPECT_TRUE(InputField::SendTextToFocused("secret!"));
  EXPECT_EQ(input->text(), "secre");
  EXPECT_EQ(label->text(), "*****");
  host_.input().TapKey(KeyCode::Backspace);
  host_.Step();
  EXPECT_EQ(input->text(), "secr");
  host_.Step();
  // In this field a newline is not inserted: it ends the editing, drops the focus and hands over
  // the text once.
  input->AppendText("\n");
  EXPECT_FALSE(input->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"secr"}));
}

TEST_F(ControlsTest, ScrollRectDragsStretchesPastTheEndAndSpringsBack) {
  Image* view = MakeImage(canvas_, "view", {0, 0}, {300, 300});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  // Without inertia the content stays where the finger leaves it, so the positions can be checked
  // exactly.
  scroll->inertia = false;
  // Hung from the top edge and 900 high in a view of 300, so 600 is out of sight: y is 0 at the
  // top and 600 at the bottom.
  auto* content = MakeRect(view->gameObject(), "content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 900});
  scroll->SetContent(content);
  std::vector<float> values;
  scroll->onValueChanged.AddListener([&](Vector2 p) { values.push_back(p.y); });
  host_.Step();

  // Up by 100: the content follows the finger once the drag has begun.
  Press(1, At(0, 0));
  // This first move only gets past the drag threshold. The content moves by what comes after it,
  // 120 - 20 = 100.
  Move(1, At(0, 20));
  Move(1, At(0, 120));
  EXPECT_NEAR(content->anchoredPosition().y, 100, 1e-3);
  Release(1, At(0, 120));
  ASSERT_FALSE(values.empty());
  // The normalized position is 1 at the top and 0 at the bottom, so 100 of 600 gives about 0.83.
  EXPECT_NEAR(values.back(), 1 - 100.f / 600.f, 1e-3);

  // Down past the top: it moves less than the finger, then returns to the top.
  Press(1, At(0, 0));
  Move(1, At(0, -20));
  Move(1, At(0, -300));
  // Read while the finger is still down, since the release starts the way back. The content began
  // this drag at 100, so it first had to cover that distance to reach the top.
  float pulled = content->anchoredPosition().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -200);
  Release(1, At(0, -300));
  host_.Step(30);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-2);

  // Clamped stops at the end.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Press(1, At(0, 0));
  Move(1, At(0, -20));
  Move(1, At(0, -300));
  // The same gesture as before, again checked before the release, so the 0 comes from the clamp
  // and not from a spring back.
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
  Release(1, At(0, -300));
}

}  // namespace
}  // namespace uitest
