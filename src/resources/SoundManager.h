// Sound: one piece of looping music at a time, and short effects on two effect players (the
// user interface's and the game's), with the user's mute, music volume and effect volume kept
// in the settings store. Clips are loaded from the resources under "Sound".
//
// An effect player keeps the clips it loaded by name and reuses its idle sound sources (at
// most 15 kept idle); a sound whose clip is missing takes no source at all.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Routine.h"
#include "framework/ComponentManagerBase.h"
#include "framework/ZvBehaviour.h"

namespace ZvLib {

class SoundConfig {
 public:
  void init();
  bool isMute() const { return _isMute; }
  void setIsMute(bool v);
  float backVolume() const { return _backVolume; }
  void setBackVolume(float v);
  float effectVolume() const { return _effectVolume; }
  void setEffectVolume(float v);

  static constexpr const char* _keyMute = "mute";
  static constexpr const char* _keyBackVolume = "backVolume";
  static constexpr const char* _keyEffectVolume = "effectVolume";
  static constexpr float kDefaultVolume = 0.8f;

 private:
  bool _isMute = false;
  float _backVolume = kDefaultVolume;
  float _effectVolume = kDefaultVolume;
};

// An effect player, on its own scene object; its sound sources are components of that object.
class SoundList : public ZvBehaviour {
 public:
  static constexpr std::size_t kMaxIdle = 15;

  // False (and nothing taken or played) when the clip is missing.
  bool play(const std::string& name, float volume);
  std::shared_ptr<const engine::AudioClip> getClip(const std::string& name);
  void setVolume(float value);
  void setMute(bool isMute);
  void release();

  std::size_t idleCount() const { return _audioList.size(); }
  std::size_t sourceCount() const;

 private:
  engine::Routine PlayProc(engine::Ref<engine::AudioSource> source);

  std::map<std::string, std::shared_ptr<const engine::AudioClip>> _clipList;
  std::vector<engine::Ref<engine::AudioSource>> _audioList;  // idle sources, top at the back
};

class ISoundManager : public IManager {
 public:
  virtual bool isMute() const = 0;
  virtual void setIsMute(bool v) = 0;
  virtual float backVolume() const = 0;
  virtual void setBackVolume(float v) = 0;
  virtual float effectVolume() const = 0;
  virtual void setEffectVolume(float v) = 0;
  virtual void SetMuteNotSave(bool isMute) = 0;
  virtual void playGame(const std::string& name, float volume) = 0;
  virtual void playUI(const std::string& name, float volume) = 0;
  virtual void playBg(const std::string& name, float volume) = 0;
};

class SoundManager : public ComponentManagerBase<SoundManager, ISoundManager> {
 public:
  static constexpr const char* kName = "SoundManager";

  bool isMute() const override { return _config.isMute(); }
  void setIsMute(bool v) override;
  float backVolume() const override { return _config.backVolume(); }
  void setBackVolume(float v) override;
  float effectVolume() const override { return _config.effectVolume(); }
  void setEffectVolume(float v) override;
  void SetMuteNotSave(bool isMute) override;
  void playGame(const std::string& name, float volume) override;
  void playUI(const std::string& name, float volume) override;
  void playBg(const std::string& name, float volume) override;

  void initSound();

  // For tests and tools.
  engine::AudioSource* backAudio() const { return _backAudio.get(); }
  SoundList* uiAudio() const { return _uiAudio.get(); }
  SoundList* gameAudio() const { return _gameAudio.get(); }

  // The clip at "Sound/<name>" through the resource manager (which is then told to unload
  // the path), or null.
  static std::shared_ptr<const engine::AudioClip> LoadClip(const std::string& name);

 protected:
  void onAwake() override;

 private:
  void ApplyMute(bool mute);

  engine::Ref<engine::AudioListener> _listener;
  SoundConfig _config;
  engine::Ref<engine::AudioSource> _backAudio;
  engine::Ref<SoundList> _uiAudio;
  engine::Ref<SoundList> _gameAudio;
};

}  // namespace ZvLib
