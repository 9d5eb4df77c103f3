/*
 * Drives the in-game buttons and the countdown of a time-limited room. A holder component picks
 * the panel kind from the room type, adds it to its own object and then hands it to the game
 * controller. Clicks go out through the controller or open a window. Auto-fire makes a round trip:
 * the panel asks the input to switch, and the buttons change when the input's event comes back.
 * The side list with exit, help, report and settings works on its own and shares no state with the
 * main panel.
 */
#include "game/scene/GameMainPanel.h"

#include <fmt/format.h>

#include "data/DataGame.h"
#include "data/RoomServices.h"
#include "data/DataSwitch.h"
#include "framework/ServiceSource.h"
#include "engine/core/Time.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "ui/WindowManager.h"

namespace {

// The pointer form of any_cast gives null on a type mismatch where the other form throws. Just an
// exact bool counts: an int 1 or an empty param yields the fallback.
bool BoolParam(const std::any& param, bool fallback) {
  if (const bool* b = std::any_cast<bool>(&param)) return *b;
  return fallback;
}

// The click handler keeps a reference, not the bare pointer, so a click that arrives after the
// panel is destroyed does nothing.
template <typename T>
std::function<void()> Call(T* self, void (T::*method)()) {
  engine::Ref<T> ref(self);
  return [ref, method] {
    if (T* p = ref.get()) (p->*method)();
  };
}

}  // namespace

void OpenGameWindow(const std::string& className) {
  WindowManager::AddWindow<WindowBase>(className, "", CreateWinMode::CloseCurWin, true, true);
}

// ---- BaseGameMainPanel ----

void BaseGameMainPanel::onAwake() {
  engine::Transform* t = _transform();
  // The exit button may be left out of a panel's template; the others are expected.
  _btnExit.Reset(ZvButton::initButton(t, "BtnExit", Call(this, &BaseGameMainPanel::onExit)));
  _btnAutoOpen.Reset(
      ZvButton::initButton(t, "LeftListPanel/AutoFire/BtnOpen", Call(this, &BaseGameMainPanel::onOpenAuto)));
  // Auto-fire starts off: the open button shows until the input says otherwise.
  _btnAutoClose.Reset(ZvButton::initButton(t, "LeftListPanel/AutoFire/BtnClose",
                                           Call(this, &BaseGameMainPanel::onCloseAuto), false));
  engine::Ref<BaseGameMainPanel> self(this);
  const bool shop = ZvData::DataSwitch::Instance()->SwitchFlag(SwitchDefine::SHOP_BUTTON, false);
  _btnRecharge.Reset(ZvButton::initButton(
      t, "LeftListPanel/BtnRecharge",
      [self] {
        if (BaseGameMainPanel* p = self.get()) p->OnBtnRechargeClick();
      },
      shop));
  _btnLock.Reset(ZvLib::Extension::FindChildObj(t, "LeftListPanel/BtnLock"));
  Register(Event_GAME::autoFire, ZvLib::OnEventFunc::Of<&BaseGameMainPanel::onAutoFire>(this));
  Register(Event_GAME::autoFireAvailable, ZvLib::OnEventFunc::Of<&BaseGameMainPanel::onAutoFireAvailable>(this));
}

// This belongs in onStart, not onAwake: the input is reached through the controller, which finds
// its input panel in its own onAwake.
void BaseGameMainPanel::onStart() { setAutoFire(false); }

// Touches no button itself. The buttons follow the autoFire event, so they also stay right when
// something other than this panel switches auto-fire.
void BaseGameMainPanel::setAutoFire(bool on) {
  GameController* controller = GameController::Instance();
  if (!controller) return;
  if (IUserInputMgr* input = controller->inputMgr()) input->setAutoFire(on);
}

void BaseGameMainPanel::onExit() {
  if (GameController* controller = GameController::Instance()) controller->exitGameScene(true);
}

void BaseGameMainPanel::OnBtnRechargeClick() { OpenGameWindow("MallWindow"); }

// Shows exactly one of the pair, close while firing and open otherwise. A param without a bool
// counts as off.
void BaseGameMainPanel::onAutoFire(std::int32_t, const std::any& param) {
  const bool on = BoolParam(param, false);
  if (ZvButton* b = _btnAutoClose.get()) b->gameObject()->SetActive(on);
  if (ZvButton* b = _btnAutoOpen.get()) b->gameObject()->SetActive(!on);
}

// Here a param without a bool counts as available. Both buttons are set, the hidden one too, so
// that it is already right when auto-fire switches and it appears.
void BaseGameMainPanel::onAutoFireAvailable(std::int32_t, const std::any& param) {
  const bool available = BoolParam(param, true);
  if (ZvButton* b = _btnAutoOpen.get()) b->SetEnable(available);
  if (ZvButton* b = _btnAutoClose.get()) b->SetEnable(available);
}

// ---- ExperienceGameMainPanel ----

double ExperienceGameMainPanel::Now() { return engine::Time::realtimeAsDouble(); }

void ExperienceGameMainPanel::onAwake() {
  BaseGameMainPanel::onAwake();
  _leftTime = ZvData::DataGame::Instance()->room()->leftTime();
  if (engine::SceneObject* o = ZvLib::Extension::FindChildObj(_transform(), kTimeText)) {
    _timeText.Reset(o->GetComponent<engine::ui::Text>());
    // A text under an inactive parent is not drawn, so the parent is switched on as well.
    if (engine::Transform* parent = o->transform()->parent()) parent->gameObject()->SetActive(true);
  }
}

void ExperienceGameMainPanel::onStart() {
  BaseGameMainPanel::onStart();
  _isExitRoom = false;
  // The end is kept as a fixed point on the clock, so no error adds up over frames as it would
  // when subtracting frame times. The countdown begins here, not when leftTime was read in
  // onAwake.
  _endTime = Now() + static_cast<double>(_leftTime);
  _started = true;
}

// Before the start this is the full time. Afterwards it rounds up: 59.2 s left gives 60.199, cut
// to 60, so 0 appears only within the last thousandth of a second. The test for 0 also keeps a
// negative value out of the unsigned cast.
std::uint32_t ExperienceGameMainPanel::secondsLeft() const {
  if (!_started) return _leftTime;
  const double left = _endTime - Now();
  return left <= 0 ? 0u : static_cast<std::uint32_t>(left + 0.999);
}

// Minutes are not split into hours: 125 gives "2:05" and 3600 gives "60:00".
std::string ExperienceGameMainPanel::FormatLeft(std::uint32_t seconds) {
  return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

void ExperienceGameMainPanel::Update() {
  if (!_started) return;
  if (engine::ui::Text* text = _timeText.get()) {
    const std::uint32_t left = secondsLeft();
    // The text is set only when the whole second changes, not every frame.
    if (left != _shownSeconds) {
      _shownSeconds = left;
      text->SetText(FormatLeft(left));
    }
  }
  // Now() stays past the end from here on, so without the flag the quit would be requested again
  // every frame. The check stands outside the text block, so the room also ends when the time text
  // is missing.
  if (_isExitRoom || Now() < _endTime) return;
  _isExitRoom = true;
  // The next hall entry offers the shop.
  ZvData::DataGame::Instance()->IsExpRoomTimeOut(true);
  if (GameController* controller = GameController::Instance()) controller->exitGameScene(false);
}

// Here the shop opens in the hall, not over the game: the room is left without a question, and the
// offer is noted for the next hall entry.
void ExperienceGameMainPanel::OnBtnRechargeClick() {
  if (GameController* controller = GameController::Instance()) controller->exitGameScene(false);
  ZvLib::ServiceSource<ZvLib::IHallShopOffer>::Call([](ZvLib::IHallShopOffer& shop) { shop.OpenShopAtHallEntry(); });
}

// ---- GameMainPanel ----

void GameMainPanel::onAwake() {
  // The panel goes on this same object, so its button paths are searched under the same transform.
  // The room type is read once; a later change would not swap the panel.
  engine::SceneObject* o = sceneObject();
  if (ZvData::DataGame::Instance()->room()->roomType() == ZvData::RoomType::Experience)
    _panel.Reset(o->AddComponent<ExperienceGameMainPanel>());
  else
    _panel.Reset(o->AddComponent<NormalGameMainPanel>());
}

void GameMainPanel::onStart() {
  if (GameController* controller = GameController::Instance()) controller->GameMainUI(_panel.get());
}

// ---- BtnListPanel ----

void BtnListPanel::onAwake() {
  engine::Transform* t = _transform();
  _animator.Reset(GetComponent<engine::Animator>());
  _btnExit.Reset(ZvButton::initButton(t, "BtnExit", Call(this, &BtnListPanel::onExit)));
  _btnHelp.Reset(ZvButton::initButton(t, "Help", Call(this, &BtnListPanel::onBtnHelpClick)));
  _btnReport.Reset(ZvButton::initButton(t, "BtnReport", Call(this, &BtnListPanel::onBtnReportClick)));
}

void BtnListPanel::onStart() {
  engine::Transform* parent = _transform()->parent();
  // A button that is already set wins. Otherwise the path is searched from the parent, so it can
  // name a button outside this list; with no parent or an empty path the button stays unset and is
  // skipped below.
  auto bound = [parent](engine::Ref<ZvButton>& button, const std::string& path) {
    if (!button && parent && !path.empty()) button.Reset(ZvLib::Extension::FindChild<ZvButton>(parent, path));
  };
  bound(btnShow, showButtonPath);
  bound(btnSettings, settingsButtonPath);
  if (ZvButton* b = btnShow.get()) b->SetOnClickFunc(Call(this, &BtnListPanel::onBtnShowClick));
  if (ZvButton* b = btnSettings.get()) b->SetOnClickFunc(Call(this, &BtnListPanel::onBtnSettingsClick));
}

void BtnListPanel::onExit() {
  if (GameController* controller = GameController::Instance()) controller->exitGameScene(true);
}

void BtnListPanel::onBtnHelpClick() { OpenGameWindow("HelpWindow"); }
void BtnListPanel::onBtnReportClick() { OpenGameWindow("ReportWindow"); }
void BtnListPanel::onBtnSettingsClick() { OpenGameWindow("SettingWindow"); }

void BtnListPanel::onBtnShowClick() {
  engine::Animator* animator = _animator.get();
  if (!animator) return;
  // The animator's own flag is the only record of whether the list is open, so each click flips
  // whatever state it holds.
  animator->SetBool(kShowParameter, !animator->GetBool(kShowParameter));
}
