// Pictures put into images from an atlas or a download, and the toggles that show them: tab
// titles that switch their picture and page, toggles that switch an object with them.
#include <memory>

#include "WidgetFixture.h"
#include "engine/core/Console.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"
#include "resources/Atlas.h"
#include "resources/AtlasManager.h"
#include "ui/UITools.h"
#include "ui/ZvButton.h"

namespace widgets {
namespace {

// Drives the picture helpers and the toggles against a small atlas that the fixture writes before
// each test. Six named sprites are cut from one copied sheet, so a test can tell by sprite name
// which picture an image ended up with. The picture tests call ImageEx::setPic on images and
// sprite renderers with good names, missing names and web addresses. The toggle tests build scene
// objects by hand, change their state or tap them, then read back the sprite, the active flags or
// the captured console lines.
class Pictures : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // The tab titles' atlas, drawn on the common sheet's picture.
    CopyAsset("Atlas/Common/Common2.png");
    CopyAsset("Atlas/Common/Transparent.png");
    CopyAsset("Atlas/Common/Transparent.atlas.json");
    std::string sprites;
    const char* names[] = {"Button_Title",     "Button_Title_on", "Button_Title2",
                           "Button_Title2_on", "Button_Title3",   "Button_Title3_on"};
    // Builds the sprite list as JSON, with a comma before every entry but the first. The
    // rectangles sit side by side, 16 units apart: i = 2 gives Button_Title2 the rect [32, 0, 16,
    // 16].
    for (int i = 0; i < 6; ++i)
      sprites += std::string(i ? "," : "") + R"({"name": ")" + names[i] + R"(", "rect": [)" +
                 std::to_string(i * 16) + ", 0, 16, 16]}";
    Write("Atlas/Common/Common2.atlas.json",
          R"({"format": "atlas/1", "image": "Common2.png", "sprites": [)" + sprites + "]}");
    // Cleared after the files are written, so that nothing cached earlier stands in for them.
    engine::Resources::ClearCache();
  }
  engine::ui::Image* MakeImage(const std::string& name) {
    engine::SceneObject* o = engine::SceneObject::Create(name, sceneCanvas_);
    engine::ui::RectTransform::Ensure(o)->SetSizeDelta({100, 40});
    return o->AddComponent<engine::ui::Image>();
  }
  // An image without a sprite reads as "(none)", which lets the tests compare that state like any
  // other name.
  static std::string SpriteName(engine::ui::Image* image) {
    return image->sprite() ? image->sprite()->name : std::string("(none)");
  }
};

TEST_F(Pictures, AnAtlasSpriteIsShownAndAMissingOneLeavesTheImage) {
  engine::ui::Image* image = MakeImage("icon");
  EXPECT_TRUE(ImageEx::setPic(image, "Atlas/Common/Common2", "Button_Title2"));
  EXPECT_EQ(SpriteName(image), "Button_Title2");
  // Both kinds of failure are tried, a missing sprite in a good atlas and a missing atlas. The
  // image must still show Button_Title2 from the first call.
  EXPECT_FALSE(ImageEx::setPic(image, "Atlas/Common/Common2", "NoSuchSprite"));
  EXPECT_FALSE(ImageEx::setPic(image, "Atlas/Common/Missing", "Button_Title"));
  EXPECT_EQ(SpriteName(image), "Button_Title2");

  auto* render = engine::SceneObject::Create("world")->AddComponent<engine::SpriteRenderer>();
  EXPECT_TRUE(ImageEx::setPic(render, "Atlas/Common/Common2", "Button_Title3"));
  ASSERT_TRUE(render->sprite());
  EXPECT_EQ(render->sprite()->name, "Button_Title3");
  // With a sprite renderer, an address in place of a sprite name is expected to fail; the image
  // test below expects a download instead.
  EXPECT_FALSE(ImageEx::setPic(render, "Atlas/Common/Common2", "http://cdn.invalid/pic.png"));
}

TEST_F(Pictures, AnAtlasKeptForReuseIsClearedAfterThePictureIsTaken) {
  // The shared pointer outlives the setPic call below, so the test can still ask the atlas whether
  // it is loaded after its contents were cleared. The cast is needed to reach isLoaded.
  auto kept = std::dynamic_pointer_cast<ZvLib::Atlas>(
      ZvLib::AtlasManager::Instance()->LoadAtlas("Atlas/Common/Common2", true));
  ASSERT_TRUE(kept);
  ASSERT_TRUE(kept->isLoaded());
  EXPECT_TRUE(ImageEx::setPic(MakeImage("icon"), "Atlas/Common/Common2", "Button_Title"));
  EXPECT_FALSE(kept->isLoaded());
  ZvLib::AtlasManager::Instance()->Clear();
}

TEST_F(Pictures, AnAddressInPlaceOfASpriteNameIsDownloadedAndTheAtlasNeverRead) {
  engine::ui::Image* image = MakeImage("avatar");
  // The download shows the transparent placeholder until the picture arrives; the atlas path
  // given does not exist, so reading it would fail the call.
  ImageEx::setPic(image, "Atlas/Common/Missing", "http://127.0.0.1:9/avatar.png");
  // No frame is stepped after setPic, so the placeholder must be in place by the time the call
  // returns.
  EXPECT_EQ(SpriteName(image), "Transparent");
}

// Adds nothing to the fixture; the separate class gives the toggle tests their own suite name over
// the same atlas.
class Toggles : public Pictures {};

TEST_F(Toggles, ATabTitleShowsThePictureOfItsPlaceAndStateAndSwitchesItsPage) {
  struct Case {
    ZvToggle::Location location;
    const char* inactive;
    const char* active;
  };
  const Case cases[] = {
      {ZvToggle::Location::Header, "Button_Title", "Button_Title_on"},
      {ZvToggle::Location::Middle, "Button_Title2", "Button_Title2_on"},
      {ZvToggle::Location::Tailer, "Button_Title3", "Button_Title3_on"},
      {ZvToggle::Location::Unknown, "(none)", "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.location));
    engine::ui::Image* image = MakeImage("tab");
    engine::SceneObject* o = image->gameObject();
    o->AddComponent<ZvButton>();
    engine::SceneObject* page = engine::SceneObject::Create("page", sceneCanvas_);
    auto* tab = o->AddComponent<ZvToggle>();
    tab->location = c.location;
    tab->pageObj.Reset(page);
    // This is the tab's own SetActive, which picks the picture. Location and page are assigned
    // first because the choice depends on the location: Header gives Button_Title_on here and
    // Button_Title after ShowTitle.
    tab->SetActive(true);
    EXPECT_EQ(SpriteName(image), c.active);
    tab->HideTitle();
    EXPECT_FALSE(o->activeSelf());
    tab->ShowTitle();  // back on, with the inactive picture
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(SpriteName(image), c.inactive);
    tab->HidePage();
    EXPECT_FALSE(page->activeSelf());
    tab->ShowPage();
    EXPECT_TRUE(page->activeSelf());
    EXPECT_TRUE(tab->CanShow());  // no switch
    EXPECT_TRUE(tab->isShow());
  }
}

TEST_F(Toggles, AUIToggleSwitchesItsObjectWithTheToggleAndReportsWhatIsMissing) {
  engine::ui::Image* image = MakeImage("sound");
  engine::SceneObject* o = image->gameObject();
  auto* toggle = o->AddComponent<engine::ui::Toggle>();
  toggle->SetIsOnWithoutNotify(true);
  engine::SceneObject* mark = engine::SceneObject::Create("mark", o);
  mark->SetActive(false);
  // The object is switched off while ZvUIToggle is added, so that activityObj is already set when
  // activation creates the component. Otherwise it would start without an object to switch.
  o->SetActive(false);
  auto* ui = o->AddComponent<ZvUIToggle>();
  ui->activityObj.Reset(mark);
  o->SetActive(true);  // created: the object follows the toggle's state at once
  EXPECT_TRUE(mark->activeSelf());
  host_.Step();
  Tap(o);
  EXPECT_FALSE(toggle->isOn());
  // The mark is a child of the toggle's object, so activeSelf is read: it shows the mark's own
  // flag, whatever its parent's state.
  EXPECT_FALSE(mark->activeSelf());
  Tap(o);
  EXPECT_TRUE(mark->activeSelf());

  // Capturing starts here, after the complete toggle is done, so the counts below come from the
  // two incomplete objects: one without a Toggle, one with a Toggle but no activityObj.
  engine::Console::Capture capture;
  engine::SceneObject* bare = engine::SceneObject::Create("bare", sceneCanvas_);
  bare->AddComponent<ZvUIToggle>();
  auto* noObject = MakeImage("noObject")->gameObject();
  auto* t2 = noObject->AddComponent<engine::ui::Toggle>();
  noObject->AddComponent<ZvUIToggle>();
  t2->SetIsOn(true);
  int errors = 0, warnings = 0;
  // Lines are matched by both kind and text, so other console output does not disturb the counts.
  for (auto& line : capture.Lines()) {
    if (line.kind == engine::LogKind::Error && line.text.find("Toggle is not exist!") != std::string::npos)
      ++errors;
    if (line.kind == engine::LogKind::Warning &&
        line.text.find("activityObj is not exist!") != std::string::npos)
      ++warnings;
  }
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 4);  // twice at creation, twice for the change
}

}  // namespace
}  // namespace widgets
