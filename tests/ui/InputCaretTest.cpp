// The input field's caret: where it stands (the end of the shown text, for each alignment),
// how it follows typing and deletion, that it shows only while the field has the focus, and
// its blink on the host's stepped time.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/io/Template.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"

namespace uitest {
namespace {

class InputCaretTest : public UiTest {
 protected:
  InputCaretTest() {
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas_ = MakeCanvas();
    box_ = MakeImage(canvas_, "input", {0, 0}, {300, 60});
    field_ = box_->gameObject()->AddComponent<InputField>();
    label_ = MakeRect(box_->gameObject(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0})
                 ->gameObject()
                 ->AddComponent<Text>();
    label_->SetFontSize(26);
    label_->SetAlignment(TextAnchor::MiddleLeft);
    label_->SetColor({0.125f, 0.25f, 0.5f, 1});
    field_->SetTextComponent(label_);
    MakeImage(canvas_, "elsewhere", {0, 200}, {100, 60});
  }
  static Vector2 At(float x, float y) { return {640 + x, 360 + y}; }
  void Click(Vector2 p) {
    host_.input().BeginTouch(1, p);
    host_.Step();
    host_.input().EndTouch(1, p);
    host_.Step();
  }
  void Focus() {
    Click(At(0, 0));
    ASSERT_TRUE(field_->isFocused());
  }
  void Type(const std::string& s) { ASSERT_TRUE(InputField::SendTextToFocused(s)); }
  void Backspace() {
    host_.input().TapKey(KeyCode::Backspace);
    host_.Step();
  }
  // The drawn caret in the text's coordinates, or none when the caret draws nothing.
  std::optional<Rect> Caret() {
    InputFieldCaret* caret = field_->caret();
    if (!caret) return std::nullopt;
    VertexHelper vh = caret->BuildMesh();
    if (vh.currentIndexCount() == 0) return std::nullopt;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const UIVertex& v : vh.vertices()) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
  }
  // The unwrapped width of a string in the label's font and size (trailing spaces aside).
  float WidthOf(const std::string& s) {
    const std::string kept = label_->text();
    label_->SetText(s);
    float w = label_->preferredWidth();
    label_->SetText(kept);
    return w;
  }

  SceneObject* canvas_;
  Image* box_;
  InputField* field_;
  Text* label_;
};

TEST_F(InputCaretTest, StandsAfterTheShownTextForEachAlignmentInTheTextsColour) {
  const Rect r = label_->rectTransform()->rect();
  const float w = WidthOf("138");
  struct Case {
    TextAnchor alignment;
    InputField::ContentType type;
    const char* text;
    float x;  // the caret's left edge
  };
  const Case cases[] = {
      {TextAnchor::MiddleLeft, InputField::ContentType::Standard, "", r.xMin()},
      {TextAnchor::MiddleLeft, InputField::ContentType::Standard, "138", r.xMin() + w},
      {TextAnchor::MiddleCenter, InputField::ContentType::Standard, "", r.center().x},
      {TextAnchor::MiddleCenter, InputField::ContentType::Standard, "138", r.center().x + w / 2},
      // At the right edge the bar stays inside the text's rectangle.
      {TextAnchor::MiddleRight, InputField::ContentType::Standard, "138", r.xMax() - 2},
      // A password's caret follows the stars shown, not the hidden text.
      {TextAnchor::MiddleLeft, InputField::ContentType::Password, "1234567", r.xMin() + WidthOf("*******")},
  };
  Focus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + std::string(" at alignment ") + std::to_string(static_cast<int>(c.alignment)));
    label_->SetAlignment(c.alignment);
    field_->SetContentType(c.type);
    field_->SetText(c.text);
    std::optional<Rect> caret = Caret();
    ASSERT_TRUE(caret);
    EXPECT_NEAR(caret->xMin(), c.x, 0.5f);
    EXPECT_NEAR(caret->width, 2, 0.01f);
    // One line high, centred as the line is.
    EXPECT_GE(caret->height, 26);
    EXPECT_LT(caret->height, 40);
    EXPECT_NEAR(caret->center().y, r.center().y, 1);
  }
  VertexHelper vh = field_->caret()->BuildMesh();
  ASSERT_EQ(vh.currentVertCount(), 4);
  EXPECT_EQ(vh.vertices()[0].color, Color32::FromColor(label_->color()));
  EXPECT_FALSE(field_->caret()->raycastTarget());

  field_->SetCustomCaretColor(true);
  field_->SetCaretColor(Color::red());
  field_->SetCaretWidth(4);
  vh = field_->caret()->BuildMesh();
  ASSERT_EQ(vh.currentVertCount(), 4);
  EXPECT_EQ(vh.vertices()[0].color, Color32::FromColor(Color::red()));
  EXPECT_NEAR(Caret()->width, 4, 0.01f);
}

TEST_F(InputCaretTest, FollowsTypingAndDeletion) {
  const float left = label_->rectTransform()->rect().xMin();
  Focus();
  ASSERT_TRUE(Caret());
  EXPECT_NEAR(Caret()->xMin(), left, 0.5f);
  Type("138");
  EXPECT_NEAR(Caret()->xMin(), left + WidthOf("138"), 0.5f);
  // A typed space moves the caret too, though the line's measured width ends before it.
  const float afterDigits = Caret()->xMin();
  Type(" ");
  EXPECT_GT(Caret()->xMin(), afterDigits + 3);
  Type("9");
  EXPECT_NEAR(Caret()->xMin(), left + WidthOf("138 9"), 0.5f);
  Backspace();
  Backspace();
  EXPECT_EQ(field_->text(), "138");
  EXPECT_NEAR(Caret()->xMin(), afterDigits, 0.5f);
  for (int i = 0; i < 3; ++i) Backspace();
  EXPECT_EQ(field_->text(), "");
  EXPECT_NEAR(Caret()->xMin(), left, 0.5f);
}

TEST_F(InputCaretTest, ShowsOnlyWhileTheFieldHasTheFocus) {
  field_->SetText("138");
  host_.Step();
  EXPECT_FALSE(Caret()) << "a caret before the field was ever focused";
  struct Way {
    const char* name;
    std::function<void()> leave;
  };
  const Way ways[] = {
      {"Return",
       [this] {
         host_.input().TapKey(KeyCode::Return);
         host_.Step();
       }},
      {"a press elsewhere", [this] { Click(At(0, 200)); }},
      {"DeactivateInputField", [this] { field_->DeactivateInputField(); }},
      {"the field's object turned off",
       [this] {
         box_->gameObject()->SetActive(false);
         host_.Step();
         box_->gameObject()->SetActive(true);
       }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    Focus();
    EXPECT_TRUE(Caret());
    w.leave();
    EXPECT_FALSE(field_->isFocused());
    EXPECT_FALSE(Caret());
    host_.Step(20);
    EXPECT_FALSE(Caret()) << "the caret came back without the focus";
  }
  // Typing goes nowhere once the focus left, and the caret stays away.
  EXPECT_FALSE(InputField::SendTextToFocused("4"));
  EXPECT_FALSE(Caret());
}

TEST_F(InputCaretTest, BlinksOnTheHostsTimeAndShowsAgainAtEachEdit) {
  field_->SetCaretBlinkRate(1);  // shown for the first half second of each second
  Focus();
  // Frames of 1/30 s; each check lies well inside a half period.
  auto shownAt = [&](int frames) {
    host_.Step(frames);
    return Caret().has_value();
  };
  EXPECT_TRUE(shownAt(6));    // 0.2 s after the focus
  EXPECT_FALSE(shownAt(15));  // 0.7 s
  EXPECT_TRUE(shownAt(15));   // 1.2 s
  EXPECT_FALSE(shownAt(15));  // 1.7 s
  // An edit in the hidden half shows the caret at once and starts the blink over.
  Type("1");
  EXPECT_TRUE(Caret());
  EXPECT_TRUE(shownAt(12));  // 0.4 s after the edit
  EXPECT_FALSE(shownAt(6));  // 0.6 s
  Backspace();
  EXPECT_TRUE(Caret());
  // The blink runs on unscaled time: a paused game still blinks.
  Time::SetTimeScale(0);
  EXPECT_FALSE(shownAt(18));  // 0.6 s after the deletion
  EXPECT_TRUE(shownAt(15));   // 1.1 s
  Time::SetTimeScale(1);
  // At rate 0 the caret stays.
  field_->SetCaretBlinkRate(0);
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(shownAt(1)) << "frame " << i;
}

TEST_F(InputCaretTest, AClonedFieldHasOneCaretThatServesTheClone) {
  RegisterUiComponents();
  Focus();
  ASSERT_TRUE(field_->caret());
  std::vector<std::string> errors;
  SceneObject* copy = Instantiate(*box_->gameObject(), canvas_, &errors);
  EXPECT_EQ(errors, std::vector<std::string>{});
  ASSERT_TRUE(copy);
  auto* cloned = copy->GetComponent<InputField>();
  ASSERT_TRUE(cloned && cloned->textComponent());
  const auto carets = cloned->textComponent()->gameObject()->GetComponentsInChildren<InputFieldCaret>();
  ASSERT_EQ(carets.size(), 1u);
  EXPECT_EQ(carets[0]->field(), cloned);
  EXPECT_EQ(cloned->caret(), carets[0]);
  // The clone is not focused: its caret draws nothing while the original's does.
  EXPECT_EQ(carets[0]->BuildMesh().currentIndexCount(), 0);
  EXPECT_TRUE(Caret());
  // A caret cloned without its field serves nobody.
  SceneObject* textCopy = Instantiate(*label_->gameObject(), canvas_, &errors);
  EXPECT_EQ(errors, std::vector<std::string>{});
  ASSERT_TRUE(textCopy);
  auto* orphan = textCopy->GetComponentInChildren<InputFieldCaret>();
  ASSERT_TRUE(orphan);
  EXPECT_EQ(orphan->field(), nullptr);
  EXPECT_EQ(orphan->BuildMesh().currentIndexCount(), 0);
}

}  // namespace
}  // namespace uitest
