// A one-line or multi-line text entry. It edits while selected (a press on it selects it):
// text arrives through AppendText (the window backend's text input, an on-screen keyboard or
// a test), Backspace deletes the last character and Return ends a single-line edit. Every
// accepted character passes the content type's rule and the character limit (UTF-16 units,
// 0 = none); setting `text` applies both too. The edit ends (onEndEdit with the text) at
// Return, at deselection or by DeactivateInputField.
//
// While it has the focus the field shows a caret at the insertion point, which is always the
// end of the text (typing appends, Backspace takes from the end). The caret is a graphic on an
// object the field makes under its text component at the first focus, so it draws with the
// text, under the same masks and canvas groups; it blinks on the host's unscaled time and
// starts each focus and each edit shown, so it stays in sight while a player types.
#pragma once

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class InputField;

// The caret's graphic: a bar of the field's caret width and line height after the shown
// text's last visible unit, in the caret colour; no vertices while the field shows no caret.
// Its rectangle is the text's own (stretched over it), so the text's layout places it.
class InputFieldCaret : public Graphic {
 public:
  // Pointer presses go to what lies under the caret.
  InputFieldCaret() { raycastTarget_ = false; }
  InputField* field() const { return field_.get(); }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  friend class InputField;
  friend struct UiFields;
  Ref<InputField> field_;
};

class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
 public:
  enum class ContentType {
    Standard = 0,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin,
    Custom
  };
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Filtered and cut to the limit; onValueChanged runs when it changed.
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType t);
  LineType lineType() const { return lineType_; }
  void SetLineType(LineType t) { lineType_ = t; }
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int n);
  bool readOnly() const { return readOnly_; }
  void SetReadOnly(bool on) { readOnly_ = on; }
  char32_t asteriskChar() const { return asterisk_; }
  void SetAsteriskChar(char32_t c) { asterisk_ = c; }

  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* t);
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* g);

  // Blinks per second (0: a steady caret).
  float caretBlinkRate() const { return caretBlinkRate_; }
  void SetCaretBlinkRate(float rate);
  // In the text's units (the design screen's pixels on a scaled canvas).
  int caretWidth() const { return caretWidth_; }
  void SetCaretWidth(int width) { caretWidth_ = width; }
  bool customCaretColor() const { return customCaretColor_; }
  void SetCustomCaretColor(bool on) { customCaretColor_ = on; }
  // The caret's colour: its own when customCaretColor is on, else the text component's.
  Color caretColor() const;
  void SetCaretColor(Color c) { caretColor_ = c; }
  // Whether the caret shows now: focused, and in the shown half of a blink.
  bool caretVisible() const;
  // The caret's graphic once the field has had the focus with a text component, else null.
  InputFieldCaret* caret() const { return caret_.get(); }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // Typed text while focused (ignored otherwise or when read-only).
  void AppendText(std::string_view typed);
  // Typed text for the field selected in the current event system, if it is one and has the
  // focus (the window backend's text input); false when nothing took it.
  static bool SendTextToFocused(std::string_view typed);

  // Whether a character may join the text at the given position under the content type.
  bool IsValidChar(std::u16string_view current, size_t pos, char16_t c) const;

  void OnPointerClick(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnUpdateSelected(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

 protected:
  void OnEnable() override {
    Selectable::OnEnable();
    UpdateLabel();
  }
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct UiFields;  // template field readers (UiRegistration.cpp)
  std::u16string Filter(std::u16string_view in) const;
  void Apply(std::u16string units, bool notify);
  void UpdateLabel();
  // Makes the caret's object under the text component (again, after the text changed).
  void EnsureCaret();
  void RestartBlink();

  std::string text_;
  ContentType contentType_ = ContentType::Standard;
  LineType lineType_ = LineType::SingleLine;
  int characterLimit_ = 0;
  bool readOnly_ = false;
  char32_t asterisk_ = '*';
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  bool focused_ = false;
  float caretBlinkRate_ = 0.85f;
  int caretWidth_ = 2;
  bool customCaretColor_ = false;
  Color caretColor_{50 / 255.f, 50 / 255.f, 50 / 255.f, 1};
  Ref<InputFieldCaret> caret_;
  float blinkStart_ = 0;
};

}  // namespace engine::ui
