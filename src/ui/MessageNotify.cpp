/*
 * Runs a single modal box that is filled for one show at a time. Callers prepare buttons first,
 * each stamped with the current _showIndex; showNotify then reveals those whose stamp matches,
 * lays them out and raises the index, so older preparations no longer count. Every way of closing
 * goes through hide, which empties the box. A button click runs the button's own action, while the
 * close button and the back key run the close callback instead.
 */
#include "ui/MessageNotify.h"

#include <algorithm>
#include <array>
#include <vector>

#include "config/LanguageManager.h"
#include "engine/ui/RectTransform.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/IMainController.h"
#include "resources/ResourceManager.h"
#include "ui/OverlayTools.h"
#include "ui/ScreenInfo.h"
#include "ui/UITools.h"
#include "ui/WaitWindow.h"
#include "ui/ZvButton.h"

using ZvLib::Extension;

// When cloning fails, null is stored and returned, so the next call tries again; callers have to
// check the result.
MessageNotify* MessageNotify::Instance() {
  if (MessageNotify* live = s_instance.get()) return live;
  MessageNotify* box = OverlayTools::CloneUnderGlobalUI<MessageNotify>(kTemplate, true);
  s_instance.Reset(box);
  return box;
}

bool MessageNotify::IsCreatedInstance() { return static_cast<bool>(s_instance); }

void MessageNotify::CButton::Init(engine::Transform* window, const char* buttonPath, const char* textPath) {
  _btn.Reset(Extension::FindChild<ZvButton>(window, buttonPath));
  _btnText.Reset(Extension::FindChild<engine::ui::Text>(window, textPath));
  // The handler captures the bare address of this CButton, so the object must stay where it is for
  // as long as the button can be clicked; it does so as a direct member of the box.
  if (ZvButton* b = _btn.get()) b->SetOnClickFunc([this] { OnClick(); });
  auto* buttonRect = _btn ? _btn->GetComponent<engine::ui::RectTransform>() : nullptr;
  auto* textRect = _btnText ? _btnText->GetComponent<engine::ui::RectTransform>() : nullptr;
  // The home place is read here, before any PlaceAt moves the button. Reading it again after a
  // layout would take the moved place for the template's.
  if (buttonRect) _homeX = buttonRect->anchoredPosition().x;
  // A button at x = 100 with its label at 110 gives an offset of 10, so PlaceAt(40) puts the label
  // at 50.
  if (buttonRect && textRect) _textOffsetX = textRect->anchoredPosition().x - _homeX;
  Clear();
}

void MessageNotify::CButton::PlaceAt(float x) {
  if (auto* r = _btn ? _btn->GetComponent<engine::ui::RectTransform>() : nullptr)
    r->SetAnchoredPosition({x, r->anchoredPosition().y});
  if (auto* r = _btnText ? _btnText->GetComponent<engine::ui::RectTransform>() : nullptr)
    r->SetAnchoredPosition({x + _textOffsetX, r->anchoredPosition().y});
}

void MessageNotify::CButton::Clear() {
  _isInit = false;
  if (auto* b = _btn.get()) b->gameObject()->SetActive(false);
  if (auto* t = _btnText.get()) {
    t->gameObject()->SetActive(false);
    t->SetText("");
  }
  _param.reset();
  _paramFunc = nullptr;
  _func = nullptr;
}

// Preparing a button replaces whatever it held, and an empty label leaves it unprepared. Clear
// also switches the button off at once, so calling this while the box is open hides that button
// until the next show. When paramFunc is given, func is ignored.
void MessageNotify::CButton::Set(int64_t showIndex, const std::string& label, std::function<void()> func,
                                 notifyBtnFunc paramFunc, std::any param) {
  Clear();
  _showIndex = showIndex;
  if (label.empty()) return;
  _isInit = true;
  if (auto* t = _btnText.get()) t->SetText(label);
  if (paramFunc) {
    _paramFunc = std::move(paramFunc);
    _param = std::move(param);
  } else {
    _func = std::move(func);
  }
}

// A button stamped 3 stays for show 3. If the box is shown again without preparing it, Show(4)
// finds the old stamp and clears it, even when hide was not called in between.
void MessageNotify::CButton::Show(int64_t showIndex) {
  if (_showIndex != showIndex) Clear();
  if (auto* b = _btn.get()) b->gameObject()->SetActive(_isInit);
  if (auto* t = _btnText.get()) t->gameObject()->SetActive(_isInit);
}

void MessageNotify::CButton::OnClick() {
  // Read first: hiding clears the button, and the action may show the box again.
  auto param = _param;
  auto paramFunc = _paramFunc;
  auto func = _func;
  if (MessageNotify* box = MessageNotify::Instance()) box->hide();
  if (paramFunc)
    paramFunc(param);
  else if (func)
    func();
}

void MessageNotify::Awake() {
  engine::Transform* root = transform();
  _window.Reset(Extension::FindChildObj(root, "window"));
  engine::Transform* window = _window ? _window->transform() : nullptr;
  _buttonClose.Reset(Extension::FindChild<ZvButton>(window, "Icon/btnClose"));
  if (ZvButton* close = _buttonClose.get()) {
    engine::Ref<MessageNotify> self(this);
    close->SetOnClickFunc([self] {
      if (MessageNotify* m = self.get()) m->CloseAction();
    });
  }
  _title.Reset(Extension::FindChild<engine::ui::Text>(window, "TextInfo/title"));
  _context.Reset(Extension::FindChild<engine::ui::Text>(window, "TextInfo/context"));
  _btnOk.Init(window, "Icon/btnOK", "TextInfo/textOK");
  _btnCancel.Init(window, "Icon/btnCancel", "TextInfo/textCancel");
  _btnConfirm.Init(window, "Icon/btnConfirm", "TextInfo/texConfirm");
  // Comes after the lookups because hide works through the references they fill; it blanks the
  // template's own texts and buttons.
  hide();
  Register(Event_UI::NotifySizeChange, ZvLib::OnEventFunc::Of<&MessageNotify::OnSizeChange>(this));
  Register(Event_Frame::OnRelease, ZvLib::OnEventFunc::Of<&MessageNotify::OnRelease>(this));
}

void MessageNotify::onDestroy() {
  // The escape entry was registered with this object's address, so it has to be withdrawn before
  // the object goes.
  OverlayTools::RemoveEscape(_cancelItem);
}

void MessageNotify::OnSizeChange(int32_t, const std::any&) { OverlayTools::SizeToScreen(this); }

void MessageNotify::OnRelease(int32_t, const std::any&) { engine::Destroy(gameObject()); }


MessageNotify::CButton* MessageNotify::Button(ButtonType type) {
  switch (type) {
    case ButtonType::OK: return &_btnOk;
    case ButtonType::Cancel: return &_btnCancel;
    case ButtonType::Confirm: return &_btnConfirm;
  }
  // A value outside the enum, possible after a cast from another enum type, gives null, and the
  // setters then do nothing.
  return nullptr;
}

void MessageNotify::setButton(ButtonType type, const std::string& btnText, std::function<void()> func) {
  if (CButton* b = Button(type)) b->Set(_showIndex, btnText, std::move(func), nullptr, {});
}

void MessageNotify::setButtonWithParam(ButtonType type, const std::string& btnText, notifyBtnFunc func,
                                       std::any param) {
  if (CButton* b = Button(type)) b->Set(_showIndex, btnText, nullptr, std::move(func), std::move(param));
}

void MessageNotify::setButton(ButtonType type, int32_t langkey, std::function<void()> func) {
  setButton(type, ZvLib::LanguageManager::Instance()->getString(langkey), std::move(func));
}

void MessageNotify::showMessageNotify(int32_t keyContext, std::function<void()> func) {
  showMessageNotify(ZvLib::LanguageManager::Instance()->getString(keyContext), std::move(func));
}

// OK or Cancel buttons prepared since the previous show appear next to Confirm, because they carry
// the same index.
void MessageNotify::showMessageNotify(const std::string& message, std::function<void()> func) {
  setButton(ButtonType::Confirm, ZvLib::LanguageManager::Instance()->getString(ZvLib::LanguageKeyDefine::OK), std::move(func));
  showNotify(message, "", false, true);
}

void MessageNotify::showMessageNotifyWithParam(const std::string& message, notifyBtnFunc func, std::any param) {
  setButtonWithParam(ButtonType::Confirm, ZvLib::LanguageManager::Instance()->getString(ZvLib::LanguageKeyDefine::OK),
                     std::move(func), std::move(param));
  showNotify(message, "", false, true);
}

// A title key of 0 means no title and is not looked up.
void MessageNotify::showNotify(int32_t keyContext, int32_t keyTitle, bool showClose, bool canClickBack) {
  ZvLib::ILanguageManager* lang = ZvLib::LanguageManager::Instance();
  showNotify(lang->getString(keyContext), keyTitle == 0 ? std::string() : lang->getString(keyTitle), showClose,
             canClickBack);
}

void MessageNotify::showNotify(const std::string& context, const std::string& title, bool showClose,
                               bool canClickBack) {
  if (IWaitWindow* wait = WaitWindow::Instance()) wait->hide();
  _canClickBack = canClickBack;
  gameObject()->SetActive(true);
  if (auto* c = _context.get()) c->SetText(context);
  if (auto* t = _title.get()) t->SetText(title);
  // The three Show calls must precede LayOutButtons: they clear outdated buttons, and the layout
  // counts the ones still prepared.
  _btnOk.Show(_showIndex);
  _btnConfirm.Show(_showIndex);
  _btnCancel.Show(_showIndex);
  LayOutButtons();
  if (auto* close = _buttonClose.get()) close->gameObject()->SetActive(showClose);
  if (auto* w = _window.get()) w->SetActive(true);
  // Raised only after the buttons were matched, so that whatever is prepared from here on belongs
  // to the next show.
  ++_showIndex;
  OverlayTools::RegisterEscape(_cancelItem, this, &MessageNotify::OnEscape);
  OverlayTools::SizeToScreen(this);
}

void MessageNotify::LayOutButtons() {
  // The template's places, left to right, give the order and the spacing; the buttons of this
  // show close up around the middle of those places, so that one or two leave no empty slot.
  std::array<CButton*, 3> order = {&_btnOk, &_btnConfirm, &_btnCancel};
  // Sorting uses the template places, not the current ones, so earlier layouts have no influence.
  // Equal places keep the order OK, Confirm, Cancel.
  std::stable_sort(order.begin(), order.end(),
                   [](const CButton* a, const CButton* b) { return a->homeX() < b->homeX(); });
  // With template places -200, 0 and 200, the centre is 0 and the step 200: two buttons land at
  // -100 and 100, a single one at 0.
  const float centre = (order.front()->homeX() + order.back()->homeX()) / 2;
  const float step = (order.back()->homeX() - order.front()->homeX()) / (order.size() - 1);
  std::vector<CButton*> shown;
  for (CButton* b : order)
    if (b->prepared()) shown.push_back(b);
  for (std::size_t i = 0; i < shown.size(); ++i)
    shown[i]->PlaceAt(centre + (static_cast<float>(i) - static_cast<float>(shown.size() - 1) / 2) * step);
}

// Also returns text fitting and alignment to their defaults, so SetContextFit and
// SetContentAlignment last only until the box is next hidden.
void MessageNotify::hide() {
  gameObject()->SetActive(false);
  if (auto* w = _window.get()) w->SetActive(false);
  _btnOk.Clear();
  _btnCancel.Clear();
  _btnConfirm.Clear();
  if (auto* c = _context.get()) {
    c->SetText("");
    c->SetResizeTextForBestFit(false);
    c->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  }
  if (auto* t = _title.get()) t->SetText("");
  if (auto* close = _buttonClose.get()) close->gameObject()->SetActive(false);
  _canClickBack = false;
  OverlayTools::RemoveEscape(_cancelItem);
  // A close callback belongs to the message it was set for: a box closed by a button or by
  // code does not hand it on to a later, unrelated message.
  _closeCallBack = nullptr;
}

// The callback is taken out before hide, which would drop it, and runs afterwards, so it may open
// the box again without having it closed behind it.
void MessageNotify::CloseAction() {
  auto callback = std::move(_closeCallBack);
  _closeCallBack = nullptr;
  hide();
  if (callback) callback();
}

// With canClickBack false the key press has no effect and the box stays open.
void MessageNotify::OnEscape() {
  if (_canClickBack) CloseAction();
}

void MessageNotify::SetContextFit(bool isFit) {
  if (auto* c = _context.get()) c->SetResizeTextForBestFit(isFit);
}

void MessageNotify::SetContentAlignment(engine::ui::TextAnchor anchor) {
  if (auto* c = _context.get()) c->SetAlignment(anchor);
}
