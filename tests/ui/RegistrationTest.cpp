/*
 * Builds a panel from a JSON template and checks that plain fields, enum names, colours and
 * references between nodes arrive in the live UI and render components. The fixture registers the
 * component types, Parse turns the text into a Template, and Instantiate makes scene objects from
 * it. ExpectPanel then runs on the built tree and again on a copy of that tree, so both ways of
 * creating objects are held to the same values. A second template with deliberate mistakes checks
 * the messages instead. Problems from parsing and from instantiating land in the shared errors_
 * list.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/io/Template.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Renderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"

namespace uitest {
namespace {

// The $ref paths start below the root: "window/btnOK", without "Panel". They may point to a parent
// (a tab to its ToggleGroup), to another branch (the input to the title) or to nodes further down
// the text (the list to its Viewport and Content), so a reference cannot be resolved at the moment
// its node is read. Renaming or moving a node here means changing the paths in ExpectPanel too.
constexpr const char* kPanel = R"({"format": "template/1", "root": {
  "name": "Panel", "layer": "UI",
  "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [1280, 720]},
  "components": [
    {"type": "Canvas", "overrideSorting": true, "sortingLayerName": "UI", "sortingOrder": 900},
    {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
  "children": [
    {"name": "window", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "color": "#000000B0", "sprite": {"atlas": "Atlas/Common/Common2", "name": "Icon_Gold"}}],
     "children": [
       {"name": "title", "rect": {"sizeDelta": [300, 40]},
        "components": [{"type": "Text", "text": "Hi", "font": "Fonts/DejaVuSans", "fontSize": 32,
                        "alignment": "MiddleCenter", "horizontalOverflow": "Overflow", "supportRichText": false}]},
       {"name": "btnOK", "rect": {"sizeDelta": [120, 60]},
        "components": [{"type": "Image"}, {"type": "Button", "navigation": "None",
                                           "targetGraphic": {"$ref": "window/btnOK", "component": "Image"}}]},
       {"name": "tabs", "components": [{"type": "ToggleGroup"}, {"type": "HorizontalLayoutGroup", "spacing": 4,
                                                                 "padding": [1, 2, 3, 4], "childAlignment": "UpperCenter"}],
        "children": [
          {"name": "a", "components": [{"type": "Toggle", "isOn": true, "group": {"$ref": "window/tabs"}}]},
          {"name": "b", "components": [{"type": "Toggle", "group": {"$ref": "window/tabs"}}]}]},
       {"name": "list", "components": [{"type": "ScrollRect", "vertical": true, "horizontal": false,
                                        "content": {"$ref": "window/list/Viewport/Content"},
                                        "viewport": {"$ref": "window/list/Viewport"}}],
        "children": [{"name": "Viewport", "components": [{"type": "RectMask2D"}], "children": [
          {"name": "Content", "components": [{"type": "GridLayoutGroup", "cellSize": [200, 80], "constraint": "FixedColumnCount",
                                              "constraintCount": 3},
                                             {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]}]}]},
       {"name": "input", "components": [{"type": "InputField", "contentType": "Pin", "characterLimit": 4,
                                         "textComponent": {"$ref": "window/title"}}]},
       {"name": "fish", "transform": {"localPosition": [1, 2, 0]},
        "components": [{"type": "SpriteRenderer", "sortingLayerName": "fish_body", "sortingOrder": 3}]}
     ]}
  ]}})";

class RegistrationTest : public UiTest {
 protected:
  // GoogleTest makes a new fixture object for each test, so in a full run both registrations
  // happen more than once in the process and have to tolerate that.
  RegistrationTest() {
    RegisterUiComponents();
    RegisterRenderComponents();
  }
  // Empties the list first, so what Errors() returns later belongs to this text and to the
  // Instantiate calls that follow it, which are given the same list.
  std::shared_ptr<const Template> Parse(const char* text) {
    errors_.clear();
    return Template::Parse(text, "UIPanel/Test", &errors_);
  }
  // Joins the messages one per line, so that a test can search them all with one find and print
  // them when an expectation fails.
  std::string Errors() const {
    std::string s;
    for (auto& e : errors_) s += e + "\n";
    return s;
  }
  std::vector<std::string> errors_;
};

// An ASSERT that fails here returns from this helper only; the calling test carries on after it.
// Toggle states are deliberately not compared, since they differ between the first build and the
// later copy.
void ExpectPanel(SceneObject* root) {
  auto* canvas = root->GetComponent<Canvas>();
  ASSERT_TRUE(canvas);
  EXPECT_TRUE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingOrder(), 900);
  EXPECT_FLOAT_EQ(root->GetComponent<CanvasGroup>()->alpha, 0.5f);
  auto* image = root->FindChild("window")->GetComponent<Image>();
  ASSERT_TRUE(image && image->sprite());
  EXPECT_EQ(image->sprite()->name, "Icon_Gold");
  // The last two hex digits of #000000B0 are the alpha: 0xB0 is 176, and 176 / 255 is about 0.69.
  EXPECT_NEAR(image->color().a, 0xB0 / 255.f, 1e-6);
  auto* title = root->FindChild("window/title")->GetComponent<Text>();
  EXPECT_EQ(title->fontSize(), 32);
  EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(title->horizontalOverflow(), HorizontalWrapMode::Overflow);
  ASSERT_TRUE(title->font());
  auto* ok = root->FindChild("window/btnOK");
  // The reference names "Image" because the node holds both an Image and a Button; the result must
  // be the very component on this object, hence the pointer comparison.
  EXPECT_EQ(ok->GetComponent<Button>()->targetGraphic(), ok->GetComponent<Image>());
  EXPECT_EQ(ok->GetComponent<Button>()->navigation(), Selectable::NavigationMode::None);
  auto* tabs = root->FindChild("window/tabs");
  // This reference names no component, yet it has to end at the ToggleGroup and not at the layout
  // group on the same node.
  EXPECT_EQ(root->FindChild("window/tabs/b")->GetComponent<Toggle>()->group(),
            tabs->GetComponent<ToggleGroup>());
  EXPECT_FLOAT_EQ(tabs->GetComponent<HorizontalLayoutGroup>()->spacing, 4);
  // The template's padding is [1, 2, 3, 4], so bottom is the fourth entry.
  EXPECT_EQ(tabs->GetComponent<HorizontalLayoutGroup>()->padding.bottom, 4);
  auto* scroll = root->FindChild("window/list")->GetComponent<ScrollRect>();
  EXPECT_EQ(scroll->content(),
            root->FindChild("window/list/Viewport/Content")->GetComponent<RectTransform>());
  EXPECT_FALSE(scroll->horizontal);
  auto* grid = root->FindChild("window/list/Viewport/Content")->GetComponent<GridLayoutGroup>();
  EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
  auto* input = root->FindChild("window/input")->GetComponent<InputField>();
  EXPECT_EQ(input->contentType(), InputField::ContentType::Pin);
  EXPECT_EQ(input->textComponent(), title);
  auto* fish = root->FindChild("window/fish")->GetComponent<SpriteRenderer>();
  // The layer is written as a name in the template and compared here as its numeric value.
  EXPECT_EQ(fish->sortingLayerValue(), 2);
  EXPECT_EQ(fish->sortingOrder(), 3);
}

TEST_F(RegistrationTest, TemplatesBuildToolkitComponentsWithTheirFieldsAndReferences) {
  auto t = Parse(kPanel);
  ASSERT_TRUE(t) << Errors();
  SceneObject* root = Instantiate(*t, nullptr, &errors_);
  ASSERT_TRUE(root);
  EXPECT_TRUE(errors_.empty()) << Errors();
  ExpectPanel(root);
  // Once active, the group keeps exactly one toggle on.
  host_.Step();
  auto* a = root->FindChild("window/tabs/a")->GetComponent<Toggle>();
  auto* b = root->FindChild("window/tabs/b")->GetComponent<Toggle>();
  EXPECT_TRUE(a->isOn());
  // Turning b on must turn a off through the group both belong to. It also leaves the tree in a
  // state the template does not describe, which the copy below relies on.
  b->SetIsOn(true);
  EXPECT_FALSE(a->isOn());

  // A live copy carries the same fields; its references point into the copy.
  SceneObject* copy = Instantiate(*root, nullptr, &errors_);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(errors_.empty()) << Errors();
  ExpectPanel(copy);
  // ExpectPanel has already matched the copied toggle with the copy's own group; this rules out
  // that both trees share one.
  EXPECT_NE(copy->FindChild("window/tabs/b")->GetComponent<Toggle>()->group(),
            root->FindChild("window/tabs")->GetComponent<ToggleGroup>());
  // The template starts with a on and b off, so b being on shows that the copy was taken from the
  // live state and not from the template.
  EXPECT_TRUE(copy->FindChild("window/tabs/b")->GetComponent<Toggle>()->isOn());
}

// Each child has one mistake, and none of them stops the build: the template still parses and a
// root still comes back, with the mistakes reported only through errors_.
TEST_F(RegistrationTest, UnknownFieldsValuesAndLayersAreNamed) {
  auto t = Parse(R"({"format": "template/1", "root": {"name": "Bad", "children": [
    {"name": "a", "components": [{"type": "Text", "fontSiz": 3}]},
    {"name": "b", "components": [{"type": "Text", "alignment": "Centre"}]},
    {"name": "c", "components": [{"type": "Canvas", "sortingLayerName": "Ui"}]},
    {"name": "d", "components": [{"type": "Image", "sprite": {"atlas": "Atlas/Common/Common2", "name": "nope"}}]}]}})");
  ASSERT_TRUE(t);
  SceneObject* o = Instantiate(*t, nullptr, &errors_);
  ASSERT_TRUE(o);
  std::string all = Errors();
  // The message gives node, component type and field, enough to find the spot in a large template.
  EXPECT_NE(all.find("node a: Text: unknown field fontSiz"), std::string::npos) << all;
  EXPECT_NE(all.find("alignment"), std::string::npos) << all;
  // Layer names are case-sensitive: "UI" is accepted in kPanel, "Ui" is not.
  EXPECT_NE(all.find("unknown sorting layer Ui"), std::string::npos) << all;
  // The atlas is the one kPanel uses, so only the sprite name is wrong.
  EXPECT_NE(all.find("no sprite nope"), std::string::npos) << all;
}

}  // namespace
}  // namespace uitest
