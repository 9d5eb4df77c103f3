/*
 * Checks that audio components described in a template's JSON are built with their fields set, and
 * that copying the object carries those fields over. Build turns a list of components into a
 * one-object template, parses it and instantiates it, gathering the errors of both steps in one
 * list. A field or clip that cannot be resolved adds an error there, yet the object is still made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenesFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/io/Template.h"

namespace {

class AudioTemplateTest : public scenestest::HostTest {
 protected:
  // The tests use the clip "Sound/ui/button" without writing it, so they do not ask for a package
  // of their own.
  bool UseOwnPackage() const override { return false; }
  void SetUp() override {
    scenestest::HostTest::SetUp();
    // Must run before Build, because the templates name their components only by type strings.
    engine::RegisterAudioComponents();
  }
  // Returns null if the text does not parse. Errors are added to the caller's list, so an object
  // can come back along with complaints, and tests must check both.
  engine::SceneObject* Build(const std::string& components, std::vector<std::string>& errors) {
    const std::string text = R"({"format": "template/1", "root": {"name": "Speaker", "components": [)" +
                             components + "]}}";
    auto t = engine::Template::Parse(text, "UIItem/Speaker", &errors);
    if (!t) return nullptr;
    return engine::Instantiate(*t, nullptr, &errors);
  }
};

TEST_F(AudioTemplateTest, SourceFieldsAreReadAndCopied) {
  std::vector<std::string> errors;
  engine::SceneObject* o = Build(
      R"({"type": "AudioListener"},
         {"type": "AudioSource", "clip": "Sound/ui/button", "loop": true, "volume": 0.25, "mute": true})",
      errors);
  ASSERT_NE(o, nullptr);
  // The streamed message is evaluated only when the check fails, and then the list has a first
  // element, so front() is valid.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_NE(o->GetComponent<engine::AudioListener>(), nullptr);
  auto* s = o->GetComponent<engine::AudioSource>();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->clip(), nullptr);
  EXPECT_GT(s->clip()->length(), 0.0f);
  EXPECT_TRUE(s->loop());
  EXPECT_FLOAT_EQ(s->volume(), 0.25f);
  EXPECT_TRUE(s->mute());

  engine::SceneObject* copy = engine::Instantiate(*o, nullptr, &errors);
  ASSERT_NE(copy, nullptr);
  auto* c = copy->GetComponent<engine::AudioSource>();
  ASSERT_NE(c, nullptr);
  // Same pointer: the copy shares the clip and does not load another.
  EXPECT_EQ(c->clip(), s->clip());
  EXPECT_TRUE(c->loop());
  EXPECT_FLOAT_EQ(c->volume(), 0.25f);
  EXPECT_TRUE(c->mute());
  EXPECT_NE(copy->GetComponent<engine::AudioListener>(), nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(AudioTemplateTest, UnknownFieldsAndMissingClipsAreReported) {
  std::vector<std::string> errors;
  engine::SceneObject* o =
      Build(R"({"type": "AudioSource", "clip": "Sound/none/here", "playOnAwake": true, "volume": 0.5})", errors);
  ASSERT_NE(o, nullptr);
  auto* s = o->GetComponent<engine::AudioSource>();
  ASSERT_NE(s, nullptr);
  // The failed clip stays null while the volume is still applied, so one bad field does not stop
  // the others.
  EXPECT_EQ(s->clip(), nullptr);
  EXPECT_FLOAT_EQ(s->volume(), 0.5f);
  // Looks for a part of a message in the whole list, so the tests depend neither on the order of
  // errors nor on their full wording.
  auto has = [&](const std::string& part) {
    for (const auto& e : errors)
      if (e.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("unknown field playOnAwake"));
  EXPECT_TRUE(has("Sound/none/here"));
}

}  // namespace
