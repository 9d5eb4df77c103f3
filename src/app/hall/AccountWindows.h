// The profile windows: the account window (ID, coins, nick, head picture, change nick,
// change user); the nick window, which asks the server for the new nick and closes when the
// server confirms that change; the choice among the six built-in head pictures; and the paged
// service or privacy agreement.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/WindowManager.h"

namespace engine::ui {
class InputField;
class Text;
class Image;
class Toggle;
class RectTransform;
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

class SystemHeadSelectWindow : public WindowBase {
 public:
  static constexpr const char* kName = "SystemHeadSelectWindow";
  static constexpr int kHeads = 6;
  static constexpr int kNoChoiceText = 171030032;

  // The built-in picture of toggle i (1 to 6).
  static std::string HeadName(int i);
  // The toggle (1 to 6) of a picture; any other picture is toggle 1.
  static int ToggleOf(std::string_view pic);
  void Confirm();

 protected:
  void onAwake() override;
  void onShow() override;

 private:
  void OnAccountChanged(std::int32_t, const std::any&) { Close(); }
  engine::Ref<engine::ui::Toggle> heads_[kHeads];
};

class AgreementWindow : public WindowBase {
 public:
  static constexpr const char* kName = "AgreementWindow";
  enum class AgreementType : int { ServiceProtocol = 0, SecretProtocol = 1 };
  static constexpr int kServiceTitle = 181106001;
  static constexpr int kSecretTitle = 181106002;

  // Shows page n (from 1); a page beyond the rows changes nothing.
  void ShowPage(int n);
  void Prev();
  void Next();
  int page() const { return page_; }
  int pageCount() const { return static_cast<int>(notes_.size()); }

 protected:
  void onAwake() override;
  void onShow() override;
  void onStart() override;

 private:
  engine::Ref<engine::ui::Text> title_;
  engine::Ref<engine::ui::Text> content_;
  engine::Ref<engine::ui::RectTransform> contentArea_;
  engine::Ref<engine::ui::Text> pageText_;
  float areaHeight_ = 0;  // the template's
  float textHeight_ = 0;  // the template's
  AgreementType type_ = AgreementType::ServiceProtocol;
  std::vector<std::string> notes_;
  int page_ = 0;
};
