/*
 * Fills the settings controls from the sound, language and joystick managers and carries the
 * player's changes back to them. Controls are looked up by path on awake and tested before use, so
 * a panel that lacks a child still runs the rest. Slider and toggle listeners pass sound changes
 * on directly, while the joystick panel gathers its choice in pending_ first. The language list
 * sends its items through UITable to the rows, and a row answers with the OnSelectedLanguage event
 * or with a restart through the login manager.
 */
#include "app/hall/SettingWindow.h"

#include "app/login/LoginManager.h"
#include "config/LanguageManager.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/ServiceSource.h"
#include "resources/SoundManager.h"
#include "ui/ZvButton.h"

using ZvLib::Extension;

namespace {
ZvLib::ISoundManager* Sound() { return ZvLib::SoundManager::Instance(); }
ZvLib::ILanguageManager* Languages() { return ZvLib::LanguageManager::Instance(); }
}  // namespace

// ---- Volume panel -------------------------------------------------------------------------

void VolumeSettingPanel::onAwake() {
  engine::Transform* t = _transform();
  music_.Reset(Extension::FindChild<engine::ui::Slider>(t, "BgmVolume/Slider"));
  effects_.Reset(Extension::FindChild<engine::ui::Slider>(t, "EffectsVolume/Slider"));
  mute_.Reset(Extension::FindChild<engine::ui::Toggle>(t, "MuteToggle"));
  muteOn_.Reset(Extension::FindChildObj(t, "MuteToggle/MuteOn"));
  muteOff_.Reset(Extension::FindChildObj(t, "MuteToggle/MuteOff"));
  language_.Reset(Extension::FindChild<engine::ui::Text>(t, "Language/btnLanguage/Text"));
  languageList_.Reset(Extension::FindChildObj(t, "Language/grpLanList"));
  languageTable_.Reset(Extension::FindChild<UITable>(t, "Language/grpLanList/Viewport/Content"));
  tapOn_.Reset(Extension::FindChildObj(t, "Language/btnTap/On"));
  tapOff_.Reset(Extension::FindChildObj(t, "Language/btnTap/Off"));
  // The template is set once here, because ToggleLanguageList hands the table nothing but row
  // data.
  if (languageTable_) languageTable_->SetItemTemplate(kLanguageItem, "cell");
  ZvButton::initButton(t, "Language/btnTap", [this] { ToggleLanguageList(); });
  // LanguageItemCell::Choose sends this event when the current language is picked, so a row can
  // close the list without knowing the panel.
  Register(Event_UI::OnSelectedLanguage,
           ZvLib::OnEventFunc::Of<&VolumeSettingPanel::OnSelectedLanguage>(this));
}

void VolumeSettingPanel::onStart() {
  // Closes the list whatever state the scene was saved in, and sets the On and Off marks to match.
  ShowLanguageList(false);
  if (ZvLib::ILanguageManager* languages = Languages(); languages && language_)
    if (auto cur = languages->CurLanguageItem()) language_->SetText(cur->name);
  ZvLib::ISoundManager* sound = Sound();
  // Without a sound manager no listener is added, and the sliders, the toggle and the mute marks
  // stay as the scene has them.
  if (!sound) return;
  // The saved values go in before the listeners, so that no default is written over them.
  if (music_) {
    music_->SetValueWithoutNotify(sound->backVolume());
    // Nothing is captured: the manager is fetched again at each change, so the listener holds no
    // pointer that could go stale.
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
  // The toggle was set without notifying, so its listener has not run and the first look must be
  // applied here.
  ShowMute(sound->isMute());
}

// Muting locks the sliders but leaves their values alone, so the same volumes are shown again
// after unmuting.
void VolumeSettingPanel::ShowMute(bool mute) {
  if (music_) music_->SetInteractable(!mute);
  if (effects_) effects_->SetInteractable(!mute);
  if (muteOn_) muteOn_->SetActive(mute);
  if (muteOff_) muteOff_->SetActive(!mute);
}

// The list object's own active flag is the only record of the open state; a missing list counts as
// closed.
bool VolumeSettingPanel::languageListOpen() const { return languageList_ && languageList_->activeSelf(); }

void VolumeSettingPanel::ShowLanguageList(bool open) {
  if (tapOn_) tapOn_->SetActive(open);
  if (tapOff_) tapOff_->SetActive(!open);
  if (languageList_) languageList_->SetActive(open);
}

void VolumeSettingPanel::ToggleLanguageList() {
  const bool open = !languageListOpen();
  ShowLanguageList(open);
  // Closing needs no rows; they are built on opening only, so the list follows what the language
  // manager holds at that moment.
  if (!open || !languageTable_) return;
  std::vector<std::any> rows;
  if (ZvLib::ILanguageManager* languages = Languages())
    for (const auto& item : languages->LanguageItemList()) rows.emplace_back(item);
  // With no language manager the table is still shown, with zero rows.
  languageTable_->ShowTable(rows, false);
}

// ---- Language row -------------------------------------------------------------------------

void LanguageItemCell::OnInitView() {
  text_.Reset(Extension::FindChild<engine::ui::Text>(_transform(), "Text"));
  ZvButton::initButton(_transform(), "BtnBack", [this] { Choose(); });
}

void LanguageItemCell::init(const std::any& data) {
  // The pointer form of any_cast gives null on another type instead of throwing. The std::any must
  // hold exactly a shared_ptr to LanguageItem; anything else leaves item_ null, and show and
  // Choose then do nothing.
  const auto* item = std::any_cast<std::shared_ptr<ZvLib::LanguageItem>>(&data);
  item_ = item ? *item : nullptr;
}

void LanguageItemCell::show() {
  if (item_ && text_) text_->SetText(item_->name);
}

void LanguageItemCell::Choose() {
  if (!item_) return;
  ZvLib::ILanguageManager* languages = Languages();
  auto cur = languages ? languages->CurLanguageItem() : nullptr;
  const std::int32_t type = item_->LanguageType();
  // Languages are compared by type number, not by pointer, so two item objects for one language
  // still match. With no current language known, the click goes on to the restart.
  if (cur && cur->LanguageType() == type) {
    ZvLib::EventSystem::SendEvent(Event_UI::OnSelectedLanguage);
    return;
  }
  // Keeps the number: the restart destroys this row.
  ZvLib::LoginManager::Instance()->RestartBySwitchLanguage(type);
}

// ---- Joystick panel -----------------------------------------------------------------------

namespace {
ZvLib::ISettingManager* Joystick() { return ZvLib::ServiceSource<ZvLib::ISettingManager>::Get(); }
}  // namespace

void JoyStickSettingPanel::Awake() {
  engine::Transform* t = transform();
  checkBox_.Reset(ZvButton::initButton(t, "CheckBox", [this] { ClickCheckBox(); }));
  tick_.Reset(Extension::FindChildObj(t, "CheckBox/Tick"));
  slider_.Reset(Extension::FindChild<engine::ui::Slider>(t, "Slider"));
  // Only moves by the player should arrive here; Refresh therefore sets the value without
  // notifying.
  if (slider_) slider_->onValueChanged.AddListener([this](float v) { OnSlider(v); });
  ZvButton::initButton(t, "BtnCancel", [this] { Cancel(); });
  ZvButton::initButton(t, "BtnConfirm", [this] { Confirm(); });
  // The panel sits two or three levels below the window's root.
  engine::Transform* up = t->parent() ? t->parent()->parent() : nullptr;
  // Tries the grandparent first and then one level higher. If neither carries a SettingWindow,
  // window_ stays null and CloseWindow does nothing.
  SettingWindow* window = up ? up->gameObject()->GetComponent<SettingWindow>() : nullptr;
  if (!window && up && up->parent()) window = up->parent()->gameObject()->GetComponent<SettingWindow>();
  window_.Reset(window);
}

void JoyStickSettingPanel::Start() {
  ZvLib::ISettingManager* settings = Joystick();
  // Edits start from the input type in use; without a setting manager they start from None.
  pending_ = settings ? settings->GetCurInputType() : ZvLib::JoyStickType::None;
  Refresh();
}

void JoyStickSettingPanel::Refresh() {
  const bool on = pending_ != ZvLib::JoyStickType::None;
  if (tick_) tick_->SetActive(on);
  if (!slider_) return;
  slider_->gameObject()->SetActive(on);
  // OnSlider calls Refresh, so a notifying set would lead straight back into OnSlider. Right maps
  // to 1 and Left to 0, the two ends that OnSlider tells apart.
  if (on) slider_->SetValueWithoutNotify(pending_ == ZvLib::JoyStickType::Right ? 1.f : 0.f);
}

void JoyStickSettingPanel::ClickCheckBox() {
  // Ticking starts from Left and does not recall the earlier side: Right, unticked and ticked
  // again, goes Right, None, Left.
  pending_ = pending_ == ZvLib::JoyStickType::None ? ZvLib::JoyStickType::Left : ZvLib::JoyStickType::None;
  Refresh();
}

void JoyStickSettingPanel::OnSlider(float value) {
  // Only the right end is Right; every other place snaps back to the left.
  pending_ = value == 1.f ? ZvLib::JoyStickType::Right : ZvLib::JoyStickType::Left;
  // Moves the handle to the side just chosen: a value of 0.6 gives Left, and the slider is set
  // back to 0.
  Refresh();
}

void JoyStickSettingPanel::Cancel() { CloseWindow(); }

void JoyStickSettingPanel::Confirm() {
  // This is the one place where pending_ reaches the setting manager; until then every click and
  // slide changes the panel alone.
  if (ZvLib::ISettingManager* settings = Joystick()) settings->SetInputType(pending_);
  CloseWindow();
}

void JoyStickSettingPanel::CloseWindow() {
  if (window_) window_->Close();
}
