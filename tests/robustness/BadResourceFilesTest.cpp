// Downloaded resource files whose members have the wrong kind are rejected or defaulted the way
// other faults in them are; reading them never throws.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../config/TempPackage.h"
#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/core/SceneLoader.h"
#include "engine/io/Resources.h"
#include "engine/testing/TestHost.h"

namespace {

TEST(BadResourceFiles, AtlasSheetWhoseFormatIsNoTextGivesNoSprites) {
  engine::testing::TestHost host;
  fishtest::TempPackage pkg;
  std::filesystem::create_directories(pkg.root() / "assets/Atlas/T");
  std::filesystem::copy_file(std::filesystem::path(FISH_ASSETS_DIR) / "Atlas/Common/Transparent.png",
                             pkg.root() / "assets/Atlas/T/T.png");
  const std::string sprites = R"("image":"T.png","sprites":[{"name":"s","rect":[0,0,1,1]}]})";
  struct Case {
    const char* format;
    bool loads;
  };
  const Case cases[] = {{R"("atlas/1")", true}, {"1", false}, {"null", false}, {R"(["atlas/1"])", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    engine::Resources::ClearCache();
    pkg.Write("Atlas/T/T.atlas.json", std::string(R"({"format":)") + c.format + "," + sprites);
    engine::Console::Capture capture;
    EXPECT_EQ(engine::Resources::FindAtlasSprite("Atlas/T/T", "s") != nullptr, c.loads);
    EXPECT_EQ(capture.Contains(engine::LogKind::Warning, "not an atlas sheet"), !c.loads);
  }
}

TEST(BadResourceFiles, SceneFileWithMembersOfTheWrongKindFailsOrBuildsWithoutThem) {
  engine::testing::TestHost host;
  struct Case {
    const char* text;
    bool loads;
  };
  const Case cases[] = {
      // A format that is no text is no known format.
      {R"({"format":7,"root":{"children":[{"name":"a"}]}})", false},
      // A name that is no text: the template reports it and builds the node unnamed.
      {R"({"format":"template/1","root":{"children":[{"name":3}]}})", true},
      {R"({"format":"template/1","root":{"children":[{"name":"a"}]}})", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Console::Capture capture;
    auto op = engine::SceneLoader::LoadSceneFromTextAsync("Bad" + std::to_string(n++), c.text);
    ASSERT_NE(op, nullptr);
    for (int frame = 0; frame < 10 && !op->isDone(); ++frame) host.Step();
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(op->failed(), !c.loads) << op->error();
  }
}

}  // namespace
