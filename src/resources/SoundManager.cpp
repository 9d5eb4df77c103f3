/*
 * Plays looping music on one source and short effects on two SoundList players, and keeps the
 * user's settings in step with them. onAwake builds the sources and applies the stored settings;
 * later a setter saves its value first and then passes it to the sources. An effect runs from
 * playUI or playGame through SoundList::play to the PlayProc coroutine, which hands the source
 * back when the sound ends. The players are held by Ref and tested at each use, so a missing one
 * is passed over.
 */
#include "resources/SoundManager.h"

#include <algorithm>

#include "framework/Extension.h"
#include "framework/Utility/PathTool.h"
#include "framework/Utility/SettingTool.h"
#include "resources/ResourceManager.h"

namespace ZvLib {

// ---- SoundConfig ----

void SoundConfig::init() {
  // Mute is stored as an integer, and any value but 1 reads as not muted.
  _isMute = Utility::SettingTool::ReadInt(_keyMute, 0) == 1;
  _backVolume = Utility::SettingTool::ReadFloat(_keyBackVolume, kDefaultVolume);
  _effectVolume = Utility::SettingTool::ReadFloat(_keyEffectVolume, kDefaultVolume);
}

void SoundConfig::setIsMute(bool v) {
  _isMute = v;
  Utility::SettingTool::Save(_keyMute, static_cast<std::int32_t>(v ? 1 : 0));
}

void SoundConfig::setBackVolume(float v) {
  // The clamped value is what gets saved: 1.5 is kept and stored as 1.0.
  _backVolume = std::clamp(v, 0.0f, 1.0f);
  Utility::SettingTool::Save(_keyBackVolume, _backVolume);
}

void SoundConfig::setEffectVolume(float v) {
  _effectVolume = std::clamp(v, 0.0f, 1.0f);
  Utility::SettingTool::Save(_keyEffectVolume, _effectVolume);
}

// ---- SoundList ----

std::size_t SoundList::sourceCount() const {
  // Counts the playing sources as well as the idle ones.
  return gameObject()->GetComponents<engine::AudioSource>().size();
}

std::shared_ptr<const engine::AudioClip> SoundList::getClip(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = _clipList.find(name);
  if (it != _clipList.end()) return it->second;
  auto clip = SoundManager::LoadClip(name);
  // A missing clip is not remembered: the next play tries again.
  if (clip) _clipList[name] = clip;
  return clip;
}

bool SoundList::play(const std::string& name, float volume) {
  // The clip first: a missing sound must not take (and strand) a source.
  auto clip = getClip(name);
  if (!clip) return false;
  engine::AudioSource* source = nullptr;
  // Takes the most recently idled source. A Ref whose source has been destroyed gives null and is
  // dropped, so with a live A below a dead B, B is discarded and A is used.
  while (!_audioList.empty() && !source) {
    source = _audioList.back().get();
    _audioList.pop_back();
  }
  if (source) {
    source->SetEnabled(true);
  } else {
    // Reached when no idle source is left. The number of sounds playing at once has no cap here;
    // kMaxIdle limits only what is kept afterwards.
    source = gameObject()->AddComponent<engine::AudioSource>();
    source->SetLoop(false);
  }
  ISoundManager* mgr = SoundManager::Instance();
  source->SetMute(mgr ? mgr->isMute() : false);
  // The caller's volume scales the user's: an effect volume of 0.8 and a volume of 0.5 give 0.4.
  source->SetVolume((mgr ? mgr->effectVolume() : SoundConfig::kDefaultVolume) * volume);
  source->SetClip(clip);
  StartRoutine(PlayProc(engine::Ref<engine::AudioSource>(source)));
  return true;
}

// The source may be destroyed during any wait, so the Ref is tested again after each one before it
// is used.
engine::Routine SoundList::PlayProc(engine::Ref<engine::AudioSource> source) {
  if (!source) co_return;
  source->Play();
  const float length = source->clip() ? source->clip()->length() : 0;
  // Sleeps through the clip's length first, then checks frame by frame until the source has really
  // stopped.
  co_await engine::WaitForSeconds{length};
  while (source && source->isPlaying()) co_await engine::EndOfFrame{};
  engine::AudioSource* s = source.get();
  if (!s) co_return;
  // An idle source holds no clip and stays disabled until play takes it again.
  s->SetClip(nullptr);
  s->SetEnabled(false);
  // If 20 sounds overlap and all end with none started meanwhile, the first 15 sources are kept
  // and the other 5 destroyed.
  if (_audioList.size() < kMaxIdle)
    _audioList.push_back(source);
  else
    engine::Destroy(s);
}

void SoundList::setVolume(float value) {
  for (engine::AudioSource* s : gameObject()->GetComponents<engine::AudioSource>()) s->SetVolume(value);
}

void SoundList::setMute(bool isMute) {
  for (engine::AudioSource* s : gameObject()->GetComponents<engine::AudioSource>()) s->SetMute(isMute);
}

void SoundList::release() {
  _clipList.clear();
  // The routines stop before the sources go, so no PlayProc can put a source back into the idle
  // list. Destroying by component also catches the sources still playing, which are not in that
  // list.
  StopAllRoutines();
  for (engine::AudioSource* s : gameObject()->GetComponents<engine::AudioSource>()) engine::Destroy(s);
  _audioList.clear();
}

// ---- SoundManager ----

std::shared_ptr<const engine::AudioClip> SoundManager::LoadClip(const std::string& name) {
  const std::string path = PathTool::Combine("Sound", name);
  IResourceManager* res = ResourceManager::Instance();
  if (!res) return nullptr;
  auto file = res->getResource<engine::AudioClipFile>(path);
  // The shared pointer in file still holds the asset after the path is unloaded, so the clip can
  // be made from it.
  res->unloadResource(path);
  return engine::AudioClip::FromFile(std::move(file));
}

void SoundManager::onAwake() {
  ComponentManagerBase::onAwake();
  engine::AudioListener* listener = gameObject()->GetComponent<engine::AudioListener>();
  if (!listener) listener = gameObject()->AddComponent<engine::AudioListener>();
  _listener.Reset(listener);
  engine::SceneObject* back = Extension::AddChild(_transform(), "backgroud");
  engine::AudioSource* backSource = back->AddComponent<engine::AudioSource>();
  backSource->SetLoop(true);
  _backAudio.Reset(backSource);
  _uiAudio.Reset(Extension::AddChild(_transform(), "uiSound")->AddComponent<SoundList>());
  _gameAudio.Reset(Extension::AddChild(_transform(), "gameSound")->AddComponent<SoundList>());
  // The settings are read before initSound, which pushes them to the sources just made.
  _config.init();
  initSound();
}

void SoundManager::ApplyMute(bool mute) {
  if (auto* b = _backAudio.get()) b->SetMute(mute);
  if (auto* u = _uiAudio.get()) u->setMute(mute);
  if (auto* g = _gameAudio.get()) g->setMute(mute);
}

void SoundManager::initSound() {
  ApplyMute(isMute());
  if (auto* b = _backAudio.get()) b->SetVolume(backVolume());
  if (auto* u = _uiAudio.get()) u->setVolume(effectVolume());
  if (auto* g = _gameAudio.get()) g->setVolume(effectVolume());
}

void SoundManager::setIsMute(bool v) {
  _config.setIsMute(v);
  ApplyMute(v);
}

void SoundManager::setBackVolume(float v) {
  _config.setBackVolume(v);
  // Reads the value back from the settings, because v itself may lie outside 0 to 1.
  if (auto* b = _backAudio.get()) b->SetVolume(_config.backVolume());
}

void SoundManager::setEffectVolume(float v) {
  _config.setEffectVolume(v);
  if (auto* u = _uiAudio.get()) u->setVolume(_config.effectVolume());
  if (auto* g = _gameAudio.get()) g->setVolume(_config.effectVolume());
}

// Leaves the stored choice alone: isMute keeps its value, and initSound puts it back on the
// sources.
void SoundManager::SetMuteNotSave(bool isMute) { ApplyMute(isMute); }

void SoundManager::playGame(const std::string& name, float volume) {
  if (auto* g = _gameAudio.get()) g->play(name, volume);
}

void SoundManager::playUI(const std::string& name, float volume) {
  if (auto* u = _uiAudio.get()) u->play(name, volume);
}

void SoundManager::playBg(const std::string& name, float volume) {
  auto clip = LoadClip(name);
  if (!clip) return;  // the music playing goes on
  engine::AudioSource* b = _backAudio.get();
  if (!b) return;
  b->SetClip(std::move(clip));
  // The given volume scales this piece only; a later setBackVolume sets the plain user volume.
  b->SetVolume(backVolume() * volume);
  b->Play();
}

}  // namespace ZvLib
