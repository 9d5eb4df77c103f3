/*
 * Plays the effects that accompany a change of scene and the boat's arrival: a wave crossing the
 * screen, a wipe that uncovers the new background from under the old picture, and a banner shown
 * for a fixed time. The wave and boat managers are driven by game events they register for when
 * they awake, while the wipe is started by a call to its manager. Sizes come from ScreenInfo and
 * are taken again when the screen size changes. The wipe and the banner keep one object and show
 * it again, whereas the wave takes its effect through getEffect for each run.
 */
#include "game/effects/SceneEffects.h"

#include "engine/tween/Shortcuts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/PoolManager.h"
#include "game/scene/GameBackPanel.h"
#include "resources/SoundManager.h"
#include "ui/ScreenInfo.h"
#include "ui/UITools.h"

namespace {

int FullWidth() { return ScreenInfo::Instance()->fullWidth(); }
int FullHeight() { return ScreenInfo::Instance()->fullHeight(); }

// The rectangle's anchored position towards `to`: for a rectangle anchored at its parent's
// centre that is its local position, which the canvas's layout pass would otherwise rewrite.
engine::tween::TweenHandle DOAnchorPos(engine::ui::RectTransform* rect, engine::Vector2 to, float duration) {
  using engine::tween::Tween;
  // The caller gets a null handle when there is no rectangle.
  if (!rect) return nullptr;
  // The tween touches its target only while it lives: the calls hold the plain pointer.
  auto tween = engine::tween::MakeTween(
      Tween::ValueGetter([rect]() -> Tween::Value {
        return Tween::Value{rect->anchoredPosition().x, rect->anchoredPosition().y, 0, 0};
      }),
      Tween::ValueSetter([rect](const Tween::Value& v) { rect->SetAnchoredPosition({v[0], v[1]}); }),
      Tween::Value{to.x, to.y, 0, 0}, 2, duration);
  // Ties the tween to the rectangle's life, on which the plain pointers in the two calls depend.
  tween->SetTarget(engine::Ref<engine::Object>(rect));
  return engine::tween::TweenManager::Instance().Add(tween);
}

}  // namespace

// ---- Wave ----

void WaveEffect::Awake() {
  BaseEffect::Awake();
  FitHeight();
  Register(Event_UI::NotifySizeChange, ZvLib::OnEventFunc::Of<&WaveEffect::OnNotifySizeChange>(this));
}

// Only the height follows the screen; the width stays as laid out.
void WaveEffect::FitHeight() {
  if (auto* rect = GetComponent<engine::ui::RectTransform>())
    rect->SetSizeDelta({rect->sizeDelta().x, static_cast<float>(FullHeight())});
}

void WaveEffect::OnNotifySizeChange(std::int32_t, const std::any&) { FitHeight(); }

void WaveEffect::play(const engine::Vector3& from, const engine::Vector3& to, const void*) {
  namespace tw = engine::tween;
  // Fitted again for each run, besides the fitting on waking and on a size change.
  FitHeight();
  engine::Transform* t = transform();
  auto* rect = GetComponent<engine::ui::RectTransform>();
  auto seq = tw::NewSequence();
  seq->SetTarget(engine::Ref<engine::Object>(gameObject()));
  if (rect) {
    // Start and end must be in the same measure: anchored positions with a rectangle, local
    // positions without one.
    rect->SetAnchoredPosition({from.x, from.y});
    seq->Append(DOAnchorPos(rect, {to.x, to.y}, duritation));
  } else {
    t->SetLocalPosition(from);
    seq->Append(tw::DOLocalMove(t, to, duritation));
  }
  seq->OnComplete([this] { hide(); });
  // Without a sound manager already in being the wave runs silently.
  if (ZvLib::SoundManager::IsCreatedInstance())
    if (ZvLib::ISoundManager* s = ZvLib::SoundManager::Instance()) s->playGame("game/wave", 1.0f);
}

void WaveEffectMgr::onAwake() {
  BaseEffectMgr::onAwake();
  Register(Event_GAME::sceneChange, ZvLib::OnEventFunc::Of<&WaveEffectMgr::onChgScene>(this));
}

void WaveEffectMgr::onChgScene(std::int32_t, const std::any&) { playEffect(); }

void WaveEffectMgr::playEffect() { playSync(); }

void WaveEffectMgr::playSync() {
  WaveEffect* wave = getEffect<WaveEffect>("Wave");
  if (!wave) return;
  // Positions count from the screen's centre. At a width of 1280 the wave goes from 640 +
  // rightWidth to -640 + leftWidth.
  const int half = FullWidth() / 2;
  wave->play(engine::Vector3(static_cast<float>(half + rightWidth), 0, 0),
             engine::Vector3(static_cast<float>(-half + leftWidth), 0, 0), nullptr);
}

// ---- Background wipe ----

void SceneChangeBgEffect::Awake() {
  BaseEffect::Awake();
  _transMask = ZvLib::Extension::FindChild<engine::ui::RectTransform>(transform(), "Mask");
  _transMaskImage = ZvLib::Extension::FindChild<engine::ui::RectTransform>(transform(), "Mask/Image");
  _maskImage = ZvLib::Extension::FindChild<engine::ui::Image>(transform(), "Mask/Image");
  // The parts are looked up before this, and the object then stays hidden until play.
  gameObject()->SetActive(false);
  duritation = 5.0f;
  SizeMask();
}

void SceneChangeBgEffect::onStart() {
  Register(Event_UI::NotifySizeChange, ZvLib::OnEventFunc::Of<&SceneChangeBgEffect::OnNotifySizeChange>(this));
}

void SceneChangeBgEffect::OnNotifySizeChange(std::int32_t, const std::any&) { SizeMask(); }

void SceneChangeBgEffect::SizeMask() {
  const auto w = static_cast<float>(FullWidth());
  const auto h = static_cast<float>(FullHeight());
  // The mask and its picture are sized apart: the wipe narrows only the mask, and the picture
  // inside keeps the full screen size instead of being squeezed.
  if (_transMask) _transMask->SetSizeDelta({w + rightWidth, h});
  if (_transMaskImage) _transMaskImage->SetSizeDelta({w, h});
}

void SceneChangeBgEffect::play(const engine::SpritePtr& sprite) {
  if (!sprite) return;
  gameObject()->SetActive(true);
  // A first activation runs Awake, which starts hidden.
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  transform()->SetPosition(engine::Vector3::zero());
  // The last wipe left the mask at leftWidth, so it has to be opened to the full width before the
  // new one starts.
  SizeMask();
  if (_maskImage) _maskImage->SetSprite(sprite);
  // An earlier wipe still running would work on the same width and hide the new picture when it
  // ended.
  if (_wipe) _wipe->Kill();
  _wipe.reset();
  if (!_transMask) return;
  _wipe = engine::tween::DOWidth(_transMask, static_cast<float>(leftWidth), duritation);
  if (_wipe) _wipe->OnComplete([this] { hide(); });
}

void SceneChangeBgEffect::hide() {
  _wipe.reset();
  gameObject()->SetActive(false);
}

void SceneChangeBgEffectMgr::onAwake() {
  BaseEffectMgr::onAwake();
  if (engine::SceneObject* child = gameObject()->FindChild("SceneChangeBgEffect"))
    if (auto* e = child->GetComponent<SceneChangeBgEffect>()) _effect.Reset(e);
}

void SceneChangeBgEffectMgr::playEffect(const engine::SpritePtr& sprite) {
  if (SceneChangeBgEffect* e = _effect.get()) e->play(sprite);
}

void SceneChangeBgEffectMgr::playEffect(const std::string& currentPicture) {
  // The panel names its picture; the picture itself is the panel's.
  auto* panel = GetComponent<GameBackPanel>();
  if (!panel) return;
  const int n = GameBackPanel::PictureNumber(currentPicture);
  // Picture numbers start at 1, so number 3 is pictures[2]. A number outside the list shows
  // nothing.
  if (n < 1 || n > static_cast<int>(panel->pictures.size())) return;
  playEffect(panel->pictures[static_cast<std::size_t>(n - 1)]);
}

// ---- Boat banner ----

void PirateBoatEffectMgr::onAwake() {
  Register(Event_GAME::PirateBoatCome, ZvLib::OnEventFunc::Of<&PirateBoatEffectMgr::OnCome>(this));
  Register(Event_GAME::SceneEndChange, ZvLib::OnEventFunc::Of<&PirateBoatEffectMgr::OnSceneChg>(this));
}

// Lets the next boat be announced again. A banner still showing is not touched and ends by its
// timer.
void PirateBoatEffectMgr::OnSceneChg(std::int32_t, const std::any&) { _alreadyShow = false; }

void PirateBoatEffectMgr::OnCome(std::int32_t, const std::any&) {
  // One banner per scene: repeated arrivals are ignored until the scene change has ended.
  if (_alreadyShow) return;
  _alreadyShow = true;
  // Taken from the pool once and kept; later boats only switch the same object on again.
  if (!_effectObj) {
    ZvLib::IPoolManager* pool = ZvLib::PoolManager::Instance();
    engine::SceneObject* o = pool ? pool->getPooledObject(kPath, 20) : nullptr;
    if (!o) return;
    o->SetActive(true);
    UITools::AddChild(transform(), o->transform(), true);
    _effectObj.Reset(o);
  }
  _effectObj->SetActive(true);
  // A boat can come just after a scene change while the last banner still shows. Its old timer
  // would then cut the new showing short.
  if (_hideTimer) CancelInvoke(_hideTimer);
  _hideTimer = Invoke(
      [this] {
        // 0 stands for no timer running, so the next arrival does not cancel one that has already
        // fired.
        _hideTimer = 0;
        hideEffect();
      },
      kShowSeconds);
}

void PirateBoatEffectMgr::hideEffect() {
  if (engine::SceneObject* o = _effectObj.get()) o->SetActive(false);
}

// The banner came from the pool and hangs under this manager, so it is handed back here before the
// reference is dropped.
void PirateBoatEffectMgr::onDestroy() {
  if (engine::SceneObject* o = _effectObj.get())
    if (ZvLib::IPoolManager* pool = ZvLib::PoolManager::Instance()) pool->recycle(o, 0);
  _effectObj.Reset(nullptr);
}
