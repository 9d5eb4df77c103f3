// The profile windows: the account window (ID, coins, nick, head picture, change nick,
// change user) and the nick window, which asks the server for the new nick and closes when
// the server confirms that change.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/WindowManager.h"

namespace engine::ui {
class InputField;
class Text;
class Image;
}  // namespace engine::ui

class AccountWindow : public WindowBase {
 public:
  static constexpr const char* kName = "AccountWindow";

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  engine::Ref<engine::ui::Text> id_;
  engine::Ref<engine::ui::Text> gold_;
  engine::Ref<engine::ui::Text> name_;
  engine::Ref<engine::ui::Image> head_;
};

class NameModifyWindow : public WindowBase {
 public:
  static constexpr const char* kName = "NameModifyWindow";
  static constexpr int kEmptyText = 130073;
  static constexpr int kLengthText = 130400;
  static constexpr int kCharsText = 130471;

  // 0 for a nick the server may be asked for, else the language key of the reason.
  static int CheckNick(std::string_view nick);
  // The length in UTF-16 units (an astral character counts two).
  static std::size_t Utf16Length(std::string_view text);
  // Validates the typed nick and, when it passes, asks for it.
  void Submit();

 protected:
  void onAwake() override;
  void onShow() override;

 private:
  void OnAccountChanged(std::int32_t, const std::any& kind);
  void OnNickCost(std::int32_t, const std::any& cost);
  engine::Ref<engine::ui::InputField> input_;
  engine::Ref<engine::SceneObject> noteText_;
  engine::Ref<engine::SceneObject> noteCoin_;
  bool asked_ = false;
};
