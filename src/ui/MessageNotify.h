// The one modal message box: a title, a content text, up to three buttons (OK, Cancel,
// Confirm) and an optional close button, drawn above everything else.
//
// Buttons are prepared for the next show (setButton) and then the box is shown (showNotify);
// a button shows only when it was prepared since the previous show. The buttons shown stand
// side by side, centred, in the template's order and spacing. Showing the box hides
// the busy overlay. The box lives under "GlobalUI", is created on first use and destroys
// itself on Event_Frame OnRelease. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Text.h"
#include "framework/CancelManager.h"
#include "framework/ZvBehaviour.h"

class ZvButton;

using notifyBtnFunc = std::function<void(const std::any& param)>;

class IMessageNotify {
 public:
  enum class ButtonType : int32_t { OK = 0, Cancel = 1, Confirm = 2 };

  virtual ~IMessageNotify() = default;
  virtual void hide() = 0;
  virtual void showMessageNotify(int32_t keyContext, std::function<void()> func = nullptr) = 0;
  virtual void showMessageNotify(const std::string& message, std::function<void()> func = nullptr) = 0;
  virtual void showMessageNotifyWithParam(const std::string& message, notifyBtnFunc func, std::any param) = 0;
  virtual void showNotify(int32_t keyContext, int32_t keyTitle = 0, bool showClose = false,
                          bool canClickBack = true) = 0;
  virtual void showNotify(const std::string& context, const std::string& title = "", bool showClose = false,
                          bool canClickBack = true) = 0;
  virtual void setButton(ButtonType type, const std::string& btnText, std::function<void()> func = nullptr) = 0;
  virtual void setButtonWithParam(ButtonType type, const std::string& btnText, notifyBtnFunc func,
                                  std::any param) = 0;
  virtual void setButton(ButtonType type, int32_t langkey, std::function<void()> func = nullptr) = 0;
  // Runs once when the box is next closed by its close button or the back key.
  virtual void SetCloseCallback(std::function<void()> func) = 0;
  virtual void SetContextFit(bool isFit) = 0;
  virtual void SetContentAlignment(engine::ui::TextAnchor anchor) = 0;
};

class MessageNotify : public ZvLib::ZvBehaviour, public IMessageNotify {
 public:
  static constexpr const char* kName = "MessageNotify";
  static constexpr const char* kTemplate = "UIPanel/MessageNotify";

  // The live box, cloned and placed as the first child of "GlobalUI" when there is none; null
  // when the template cannot be cloned.
  static MessageNotify* Instance();
  static bool IsCreatedInstance();

  void hide() override;
  void showMessageNotify(int32_t keyContext, std::function<void()> func = nullptr) override;
  void showMessageNotify(const std::string& message, std::function<void()> func = nullptr) override;
  void showMessageNotifyWithParam(const std::string& message, notifyBtnFunc func, std::any param) override;
  void showNotify(int32_t keyContext, int32_t keyTitle = 0, bool showClose = false,
                  bool canClickBack = true) override;
  void showNotify(const std::string& context, const std::string& title = "", bool showClose = false,
                  bool canClickBack = true) override;
  void setButton(ButtonType type, const std::string& btnText, std::function<void()> func = nullptr) override;
  void setButtonWithParam(ButtonType type, const std::string& btnText, notifyBtnFunc func, std::any param) override;
  void setButton(ButtonType type, int32_t langkey, std::function<void()> func = nullptr) override;
  void SetCloseCallback(std::function<void()> func) override { _closeCallBack = std::move(func); }
  void SetContextFit(bool isFit) override;
  void SetContentAlignment(engine::ui::TextAnchor anchor) override;

  bool canClickBack() const { return _canClickBack; }

  // One of the three buttons.
  class CButton {
   public:
    void Init(engine::Transform* window, const char* buttonPath, const char* textPath);
    void Clear();
    void Set(int64_t showIndex, const std::string& label, std::function<void()> func, notifyBtnFunc paramFunc,
             std::any param);
    // Shows the button for this show; a button prepared for another show is cleared first.
    void Show(int64_t showIndex);
    void OnClick();
    bool prepared() const { return _isInit; }
    // Where the template puts the button (the x of its centre on the box).
    float homeX() const { return _homeX; }
    // Moves the button and its label, keeping the label's place on the button.
    void PlaceAt(float x);

   private:
    engine::Ref<engine::ui::Text> _btnText;
    engine::Ref<ZvButton> _btn;
    bool _isInit = false;
    std::any _param;
    notifyBtnFunc _paramFunc;
    std::function<void()> _func;
    int64_t _showIndex = 0;
    float _homeX = 0, _textOffsetX = 0;
  };

 protected:
  void Awake() override;
  void onDestroy() override;

 private:
  CButton* Button(ButtonType type);
  void OnSizeChange(int32_t id, const std::any& param);
  void OnRelease(int32_t id, const std::any& param);
  void CloseAction();
  void OnEscape();
  void LayOutButtons();

  engine::Ref<engine::ui::Text> _context;
  engine::Ref<engine::ui::Text> _title;
  int64_t _showIndex = 0;
  engine::Ref<ZvButton> _buttonClose;
  engine::Ref<engine::SceneObject> _window;
  bool _canClickBack = false;
  std::function<void()> _closeCallBack;
  CButton _btnOk, _btnCancel, _btnConfirm;
  std::shared_ptr<ZvLib::CancelItem> _cancelItem;
  static inline engine::Ref<MessageNotify> s_instance;
};
