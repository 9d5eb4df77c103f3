#include <gtest/gtest.h>

#include "ScenesFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Console.h"
#include "engine/io/Resources.h"
#include "framework/Utility/SettingTool.h"
#include "resources/SoundManager.h"

namespace {

using Settings = ZvLib::Utility::SettingTool;

// The sound tests play the clips of the source tree's resources.
class SoundTest : public scenestest::HostTest {
 protected:
  bool UseOwnPackage() const override { return false; }
  ZvLib::SoundManager* sound() { return static_cast<ZvLib::SoundManager*>(ZvLib::SoundManager::Instance()); }
  engine::NullAudioBackend& backend() {
    return static_cast<engine::NullAudioBackend&>(engine::Audio::Backend());
  }
};

TEST(AudioClipTest, WavLengthComesFromTheHeaderAndDamagedHeadersGiveZero) {
  auto clip = engine::Resources::Load<engine::AudioClipFile>("Sound/bgm/BGM1");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(engine::AudioClip::FromFile(clip)->length(), 0.5f, 1e-4);
  std::vector<std::uint8_t> bytes = clip->bytes;
  bytes.resize(30);  // cut inside the format chunk
  EXPECT_EQ(engine::AudioClip::WavLength(bytes), 0.0f);
  EXPECT_EQ(engine::AudioClip::WavLength({'R', 'I', 'F', 'F'}), 0.0f);
  bytes = clip->bytes;
  bytes[16] = 0xff;  // a format chunk size running past the end
  bytes[17] = 0xff;
  bytes[18] = 0xff;
  bytes[19] = 0x7f;
  EXPECT_EQ(engine::AudioClip::WavLength(bytes), 0.0f);
}

TEST_F(SoundTest, SourcePlaysForTheClipsLengthAndStopsWhenDisabledOrItsBackendChanges) {
  auto clip = engine::AudioClip::FromFile(engine::Resources::Load<engine::AudioClipFile>("Sound/ui/button"));
  ASSERT_NE(clip, nullptr);
  engine::AudioSource* s = engine::SceneObject::Create("speaker")->AddComponent<engine::AudioSource>();
  s->Play();
  EXPECT_FALSE(s->isPlaying());  // no clip yet
  s->SetClip(clip);
  s->SetVolume(1.5f);
  EXPECT_EQ(s->volume(), 1.0f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  host().Step(2);  // 0.067 s of 0.1 s
  EXPECT_TRUE(s->isPlaying());
  host().Step(2);
  EXPECT_FALSE(s->isPlaying());

  s->SetLoop(true);
  s->Play();
  host().Step(10);
  EXPECT_TRUE(s->isPlaying());
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  s->Play();  // a disabled source does not play
  EXPECT_FALSE(s->isPlaying());
  s->SetEnabled(true);
  s->Play();
  engine::Audio::SetBackend(nullptr);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SoundTest, ManagerBuildsItsPlayersAndMusicLoopsAcrossItsLength) {
  ASSERT_NE(sound(), nullptr);
  EXPECT_NE(sound()->gameObject()->GetComponent<engine::AudioListener>(), nullptr);
  for (const char* child : {"backgroud", "uiSound", "gameSound"})
    EXPECT_NE(sound()->gameObject()->transform()->Find(child), nullptr) << child;
  sound()->playBg("bgm/BGM1", 1);
  engine::AudioSource* music = sound()->backAudio();
  ASSERT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop());
  EXPECT_NEAR(music->volume(), 0.8f, 1e-6);
  host().Step(30);  // 1 s: past the clip's length
  EXPECT_TRUE(music->isPlaying());
  // A missing music clip leaves the music as it is.
  auto before = music->clip();
  sound()->playBg("bgm/Missing", 1);
  EXPECT_EQ(music->clip(), before);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundTest, MissingClipPlayedTwiceLeavesNoSourceBehind) {
  engine::Console::Capture capture;
  ZvLib::SoundList* ui = sound()->uiAudio();
  EXPECT_FALSE(ui->play("ui/missing", 1));
  EXPECT_FALSE(ui->play("ui/missing", 1));
  EXPECT_EQ(ui->sourceCount(), 0u);
  EXPECT_EQ(ui->idleCount(), 0u);
  // A clip that exists takes one source, which comes back idle once the sound ended.
  EXPECT_TRUE(ui->play("ui/button", 1));
  EXPECT_EQ(ui->sourceCount(), 1u);
  host().Step(6);
  EXPECT_EQ(ui->idleCount(), 1u);
  EXPECT_TRUE(ui->play("ui/button", 1));
  EXPECT_EQ(ui->sourceCount(), 1u);
  EXPECT_EQ(ui->idleCount(), 0u);
}

TEST_F(SoundTest, SixteenEffectsEndingTogetherKeepFifteenIdleSources) {
  ZvLib::SoundList* game = sound()->gameAudio();
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(game->play("cannon/common_fire", 1));
  EXPECT_EQ(game->sourceCount(), 16u);
  host().Step(6);
  EXPECT_EQ(game->idleCount(), 15u);
  EXPECT_EQ(game->sourceCount(), 15u);
}

TEST_F(SoundTest, MuteAndVolumesReachPlayingEffectsAtOnce) {
  sound()->setIsMute(true);
  ZvLib::SoundList* game = sound()->gameAudio();
  ASSERT_TRUE(game->play("game/wave", 0.5f));
  auto sources = game->gameObject()->GetComponents<engine::AudioSource>();
  ASSERT_EQ(sources.size(), 1u);
  engine::AudioSource* s = sources.front();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(s->mute());
  EXPECT_NEAR(s->volume(), 0.4f, 1e-6);             // 0.8 x 0.5
  EXPECT_EQ(backend().VolumeOf(s->voice()), 0.0f);  // plays silently
  sound()->setIsMute(false);
  EXPECT_FALSE(s->mute());
  EXPECT_NEAR(backend().VolumeOf(s->voice()), 0.4f, 1e-6);
  // A new effect volume replaces the playing effect's volume, without its factor.
  sound()->setEffectVolume(0.3f);
  EXPECT_NEAR(s->volume(), 0.3f, 1e-6);
  // SetMuteNotSave mutes without saving.
  sound()->SetMuteNotSave(true);
  EXPECT_TRUE(s->mute());
  EXPECT_EQ(Settings::ReadInt("mute", -1), 0);
}

TEST_F(SoundTest, VolumesAndMuteAreLimitedSavedAndKeptAcrossARestart) {
  engine::Console::Capture capture;
  // Nothing saved: the defaults, with the store's warnings.
  EXPECT_FALSE(sound()->isMute());
  EXPECT_NEAR(sound()->backVolume(), 0.8f, 1e-6);
  EXPECT_NEAR(sound()->effectVolume(), 0.8f, 1e-6);
  EXPECT_TRUE(capture.Contains("key backVolume no existe!"));

  sound()->setBackVolume(1.2f);
  sound()->setEffectVolume(-0.5f);
  sound()->setIsMute(true);
  EXPECT_EQ(sound()->backVolume(), 1.0f);
  EXPECT_EQ(sound()->effectVolume(), 0.0f);
  EXPECT_EQ(Settings::ReadFloat("backVolume", -1), 1.0f);
  EXPECT_EQ(Settings::ReadFloat("effectVolume", -1), 0.0f);
  EXPECT_EQ(Settings::ReadInt("mute", -1), 1);

  // Release (a language change) destroys the manager; the next one reads the settings.
  sound()->Release();
  host().Step();
  ASSERT_FALSE(ZvLib::SoundManager::IsCreatedInstance());
  EXPECT_TRUE(sound()->isMute());
  EXPECT_EQ(sound()->backVolume(), 1.0f);
  EXPECT_EQ(sound()->effectVolume(), 0.0f);
  EXPECT_TRUE(sound()->backAudio()->mute());

  // A saved "mute" other than 1 reads as not muted.
  Settings::Save("mute", 2);
  sound()->Release();
  host().Step();
  EXPECT_FALSE(sound()->isMute());
}

}  // namespace
