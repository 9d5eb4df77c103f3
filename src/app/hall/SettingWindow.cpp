#include "app/hall/SettingWindow.h"

#include "engine/ui/Selectable.h"
#include "framework/Extension.h"
#include "resources/SoundManager.h"

using ZvLib::Extension;

namespace {
ZvLib::ISoundManager* Sound() { return ZvLib::SoundManager::Instance(); }
}  // namespace

void VolumeSettingPanel::onAwake() {
  engine::Transform* t = _transform();
  music_.Reset(Extension::FindChild<engine::ui::Slider>(t, "BgmVolume/Slider"));
  effects_.Reset(Extension::FindChild<engine::ui::Slider>(t, "EffectsVolume/Slider"));
  mute_.Reset(Extension::FindChild<engine::ui::Toggle>(t, "MuteToggle"));
  muteOn_.Reset(Extension::FindChildObj(t, "MuteToggle/MuteOn"));
  muteOff_.Reset(Extension::FindChildObj(t, "MuteToggle/MuteOff"));
}

void VolumeSettingPanel::onStart() {
  ZvLib::ISoundManager* sound = Sound();
  if (!sound) return;
  // The saved values go in before the listeners, so that no default is written over them.
  if (music_) {
    music_->SetValueWithoutNotify(sound->backVolume());
    music_->onValueChanged.AddListener([](float v) {
      if (ZvLib::ISoundManager* s = Sound()) s->setBackVolume(v);
    });
  }
  if (effects_) {
    effects_->SetValueWithoutNotify(sound->effectVolume());
    effects_->onValueChanged.AddListener([](float v) {
      if (ZvLib::ISoundManager* s = Sound()) s->setEffectVolume(v);
    });
  }
  if (mute_) {
    mute_->SetIsOnWithoutNotify(sound->isMute());
    mute_->onValueChanged.AddListener([this](bool on) {
      if (ZvLib::ISoundManager* s = Sound()) s->setIsMute(on);
      ShowMute(on);
    });
  }
  ShowMute(sound->isMute());
}

void VolumeSettingPanel::ShowMute(bool mute) {
  if (music_) music_->SetInteractable(!mute);
  if (effects_) effects_->SetInteractable(!mute);
  if (muteOn_) muteOn_->SetActive(mute);
  if (muteOff_) muteOff_->SetActive(!mute);
}
