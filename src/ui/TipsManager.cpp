/*
 * Messages are shown through pooled items: the manager puts a tip component on an object, and the
 * component fetches, sizes, shows and finally returns the framed text. Creating a tip only stores
 * the message; the pool is asked for an item once Start has set itemPath, at once for toasts and
 * timed tips, at the first press for press tips. Toasts and timed tips lift their siblings under
 * the shared root and later end themselves, while press tips keep their item between presses and
 * switch it on and off. Items go back through Clear, which also runs on destruction.
 */
#include "ui/TipsManager.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"
#include "framework/Extension.h"
#include "framework/IMainController.h"
#include "framework/PoolManager.h"
#include "ui/UITools.h"
#include "ui/ZvText.h"

namespace ZvLib {

namespace {
constexpr const char* kTipsItem = "UIItem/TipsItem";
constexpr const char* kTipsItemCustom = "UIItem/TipsItemCustom";

// The item's local y. A rectangle places its object from its anchored position (the layout
// pass writes the transform from it), so a rectangle moves through that.
float LocalY(engine::SceneObject* o) {
  if (auto* rt = o->GetComponent<engine::ui::RectTransform>()) return rt->anchoredPosition().y;
  return o->transform()->localPosition().y;
}
void SetLocalY(engine::SceneObject* o, float y) {
  if (auto* rt = o->GetComponent<engine::ui::RectTransform>()) {
    engine::Vector2 p = rt->anchoredPosition();
    rt->SetAnchoredPosition({p.x, y});
    return;
  }
  engine::Vector3 p = o->transform()->localPosition();
  p.y = y;
  o->transform()->SetLocalPosition(p);
}

// With removeGO the whole object goes, which suits the objects MakeTimed creates for one tip;
// otherwise only the component goes and its host object stays.
void End(TipItemBase* tip, bool removeGO) {
  if (removeGO)
    engine::Destroy(tip->gameObject());
  else
    engine::Destroy(tip);
}
}  // namespace

void TipsManager::Init() {
  ManagerBase::Init();
  Root();
}

// Null while the main controller or its UI transform is not there yet. Nothing is cached in that
// case, so the next call tries again, and an existing "TipsManager" child is reused before a new
// one is made.
engine::Transform* TipsManager::Root() {
  if (engine::Transform* r = _globalRoot.get()) return r;
  IMainController* main = IMainController::Get();
  engine::Transform* ui = main ? main->GlobalUITrans() : nullptr;
  if (!ui) return nullptr;
  engine::Transform* root = Extension::FindChild<engine::Transform>(ui, "TipsManager");
  if (!root) {
    engine::SceneObject* o = UITools::AddChild(ui, "TipsManager");
    o->transform()->SetAsFirstSibling();
    root = o->transform();
  }
  _globalRoot.Reset(root);
  return root;
}

template <typename T>
T* TipsManager::MakeTimed(const std::string& msg) {
  engine::SceneObject* o = UITools::AddChild(Root(), "TipsItem");
  if (!o) return nullptr;
  auto* tip = o->AddComponent<T>();
  tip->removeGO = true;
  // No label exists yet, so this only stores the string; MakeItem copies it into the label later.
  tip->SetMsg(msg);
  return tip;
}

template <typename T>
T* TipsManager::MakePress(const std::string& msg, engine::Transform* transform) {
  if (Extension::IsNullOrDestroyed(transform)) return nullptr;
  auto* tip = transform->gameObject()->GetComponent<T>();
  // A widget carries one T: a second call on the same transform changes the message of the tip
  // already there.
  if (!tip) tip = transform->gameObject()->AddComponent<T>();
  tip->SetMsg(msg);
  return tip;
}

TipRef TipsManager::CreateToast(const std::string& msg) { return MakeTimed<TipItemToast>(msg); }

TipRef TipsManager::CreateTimeTip(const std::string& msg, float time) {
  TipItemTime* tip = MakeTimed<TipItemTime>(msg);
  // Start hands showTime to Invoke, so it has to be set before Start runs; a later change has no
  // effect.
  if (tip) tip->showTime = time;
  return tip;
}

TipRef TipsManager::CreatePressTip(const std::string& msg, engine::Transform* transform) {
  return MakePress<TipItemDownUp>(msg, transform);
}

TipRef TipsManager::CreatePressTipCustom(const std::string& msg, engine::Transform* transform) {
  return MakePress<TipItemCustom>(msg, transform);
}

// ---- items ----

void TipItemBase::SetMsg(const std::string& msg) {
  _strMsg = msg;
  // A visible label changes at once, but the frame keeps its size until the next Show.
  if (ZvText* t = _txtMsg.get()) t->SetText(msg);
}

bool TipItemBase::MakeItem() {
  // The item is reused for as long as it lives, so repeated presses do not draw on the pool again.
  if (_tipObj) return true;
  if (itemPath.empty()) return false;
  // Before the managers' root exists there are no pools: the tip then shows nothing.
  IPoolManager* pools = PoolManager::Instance();
  if (!pools) return false;
  engine::SceneObject* o = pools->getPooledObject(itemPath, PoolManager::kDefaultCapacity);
  if (!o) return false;
  UITools::AddChild(transform(), o->transform(), true);
  _tipObj.Reset(o);
  _textBackTrans.Reset(Extension::FindChild<engine::ui::RectTransform>(o->transform(), "Frame"));
  _txtMsg.Reset(Extension::FindChild<ZvText>(o->transform(), "Frame/tipInfo"));
  if (ZvText* t = _txtMsg.get()) {
    t->SetText(_strMsg);
    _textTrans.Reset(t->rectTransform());
  }
  return true;
}

// With font size 20, line spacing 1 and no glyphs in the font, "ab\ncde" gives a width of 3 * 22 +
// 20 = 86 and a height of (1 + 20 + 4) * 2 + 20 = 70.
void TipItemBase::calSize() {
  ZvText* t = _txtMsg.get();
  if (!_tipObj || !t) return;
  t->SetText(_strMsg);
  std::shared_ptr<engine::ui::Font> font = t->activeFont();
  const float size = static_cast<float>(t->fontSize());
  float widest = 0;
  int lines = 0;
  std::string_view rest = _strMsg;
  while (true) {
    std::size_t end = rest.find('\n');
    std::u16string line = engine::ui::Utf8ToUtf16(rest.substr(0, end));
    float width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      char32_t cp = line[i];
      // Joins a surrogate pair into one code point so that it counts as one character: D83D DE00
      // gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra ++i skips the second half.
      if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < line.size())
        cp = 0x10000 + ((cp - 0xD800) << 10) + (line[++i] - 0xDC00);
      width += font && font->HasCharacter(cp) ? font->Glyph(cp, size).advance : size + 2;
    }
    widest = std::max(widest, width);
    ++lines;
    // Tested after counting, so an empty message is one line and a trailing newline adds an empty
    // one.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  _width = widest + 20;
  _height = (t->lineSpacing() + size + 4) * static_cast<float>(lines) + 20;
}

void TipItemBase::SizeFrame(float maxWidth) {
  ZvText* t = _txtMsg.get();
  engine::ui::RectTransform* frame = _textBackTrans.get();
  if (!t || !frame) return;
  // A preferred width of 300 gives a frame of 340; one of 900 is held at maxWidth, 800 for the
  // standard tips.
  float w = std::min(t->preferredWidth() + 40, maxWidth);
  frame->SetSizeDelta({w, frame->sizeDelta().y});
  // The height of the text wrapped at the frame's new width.
  float h = t->preferredHeight() + 20;
  frame->SetSizeDelta({w, h});
}

void TipItemBase::Show() {
  // Without an item (no template, or the pool could not load it) the tip shows nothing.
  if (!MakeItem()) return;
  SizeFrame(800);
  if (auto* o = _tipObj.get()) o->SetActive(true);
}

// Runs after Show, because the lift is read from the frame that SizeFrame has just set: a frame 50
// high moves the others by 58. Lifts add up, so the oldest tip ends highest.
void TipItemBase::MakeRoom() {
  // Between one tip's frame and the next one up.
  constexpr float kGap = 8;
  engine::ui::RectTransform* own = frame();
  engine::Transform* parent = transform()->parent();
  if (!own || !parent) return;
  const float lift = own->sizeDelta().y + kGap;
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::SceneObject* o = parent->GetChild(i)->gameObject();
    if (o == gameObject() || !o->activeInHierarchy()) continue;
    auto* tip = o->GetComponent<TipItemBase>();
    // Moves the sibling's own object, not its pooled item. A toast animates the item, so the lift
    // and the float add up instead of overwriting each other.
    if (tip && tip->tipObject() && tip->tipObject()->activeSelf()) SetLocalY(o, LocalY(o) + lift);
  }
}

void TipItemBase::Hide() {
  if (auto* o = _tipObj.get()) o->SetActive(false);
}

// The label and frame belong to the pooled object, which may serve another tip next, so their
// handles are dropped with it. A second call finds no item and does nothing, which lets onDestroy
// follow an earlier Clear.
void TipItemBase::Clear() {
  _textBackTrans.Reset();
  _txtMsg.Reset();
  _textTrans.Reset();
  if (engine::SceneObject* o = _tipObj.get())
    if (PoolManager::IsCreatedInstance()) PoolManager::Instance()->recycle(o, 0);
  _tipObj.Reset();
}

void TipItemBase::onDestroy() {
  ZvBehaviour::onDestroy();
  Clear();
}

void TipItemToast::Start() {
  engine::Vector3 s = transform()->localScale();
  engine::Console::Info("toast scale " + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " +
                        std::to_string(s.z));
  itemPath = kTipsItem;
  Show();
  MakeRoom();
  _startTime = engine::Time::time();
  if (auto* o = _tipObj.get()) _startY = LocalY(o);
  _started = true;
}

// With the default values the toast rests for 1 second, then rises 80 units over 2 seconds: at t =
// 2 it stands 40 above _startY, and past t = 3 it ends.
void TipItemToast::Update() {
  if (!_started) return;
  float t = engine::Time::time() - _startTime;
  if (t <= _waitTime) return;
  if (t > _waitTime + _showTime) {
    // Keeps any further Update from ending the toast twice.
    _started = false;
    Clear();
    End(this, removeGO);
    return;
  }
  if (auto* o = _tipObj.get()) SetLocalY(o, _startY + _moveDist * (t - _waitTime) / _showTime);
}

void TipItemTime::Start() {
  itemPath = kTipsItem;
  Show();
  MakeRoom();
  // The delayed call holds a weak handle, so a tip destroyed before its time is up is simply
  // skipped.
  engine::Ref<TipItemTime> self(this);
  Invoke(
      [self] {
        if (TipItemTime* me = self.get()) {
          me->Clear();
          End(me, me->removeGO);
        }
      },
      showTime);
}

void TipItemBase::ListenToPress(const char* path) {
  itemPath = path;
  engine::Ref<TipItemBase> self(this);
  auto* listener = EventTriggerListener::Get(gameObject());
  // Assignment replaces any handlers the object's listener already had, so one press tip per
  // object receives the presses.
  listener->onDown = [self](engine::SceneObject*) {
    if (auto* me = self.get()) me->Show();
  };
  listener->onUp = [self](engine::SceneObject*) {
    if (auto* me = self.get()) me->Hide();
  };
}

void TipItemDownUp::Start() { ListenToPress(kTipsItem); }

}  // namespace ZvLib

void TipItemCustom::Start() { ListenToPress(ZvLib::kTipsItemCustom); }

void TipItemCustom::Show() {
  if (!MakeItem()) return;
  if (ZvText* t = _txtMsg.get()) {
    // The replacement is made on the label's text; _strMsg keeps its spaces.
    std::string s = t->text();
    std::replace(s.begin(), s.end(), ' ', ',');
    t->SetText(s);
  }
  SizeFrame(400);
  if (auto* o = _tipObj.get()) o->SetActive(true);
}
