#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/SdlMixerBackend.h"
#include "engine/io/Resources.h"

namespace {

// SDL's dummy audio driver mixes without a sound card, so the window backend's audio path
// runs here as it does in a window.
TEST(SdlMixerAudioTest, PlaysStopsAndLoopsAClipOfTheResources) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto backend = engine::SdlMixerAudioBackend::Open();
  if (!backend) GTEST_SKIP() << "no SDL audio driver";
  auto clip = engine::AudioClip::FromFile(engine::Resources::Load<engine::AudioClipFile>("Sound/bgm/BGM1"));
  ASSERT_NE(clip, nullptr);
  const int voice = backend->Play(clip, true, 0.5f);
  ASSERT_NE(voice, 0);
  EXPECT_TRUE(backend->IsPlaying(voice));
  backend->SetVolume(voice, 0);
  backend->Stop(voice);
  EXPECT_FALSE(backend->IsPlaying(voice));
  // Bytes that are no sound do not play.
  auto junk = std::make_shared<engine::AudioClipFile>();
  junk->bytes = {1, 2, 3};
  EXPECT_EQ(backend->Play(engine::AudioClip::FromFile(junk), false, 1), 0);
}

}  // namespace
