/*
 * Runs a text box that is edited at its end: it holds the text, shows it in a label, and draws a
 * blinking caret. Text set from code goes through Filter and then Apply, which stores it,
 * refreshes the label and raises onValueChanged. Typed text comes in by SendTextToFocused and
 * needs a field that is both selected, which a pointer press does, and focused, which the click
 * does. Return, deselection and disabling end the focus through DeactivateInputField. Text is
 * stored as UTF-8 but edited in UTF-16 units, so surrogate pairs need care throughout.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine::ui {

namespace {
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
}  // namespace

// Decides whether c may stand at pos in cur, the text accepted so far. Filter passes the end of
// its output as pos, so each rule looks back at what is already kept.
bool InputField::IsValidChar(std::u16string_view cur, size_t pos, char16_t c) const {
  if (c == 0) return false;
  bool multiLine = lineType_ != LineType::SingleLine;
  if ((c == '\n' || c == '\r') && !multiLine) return false;
  switch (contentType_) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password:
    case ContentType::Custom:
      return c >= 0x20 || c == '\n' || c == '\t';
    case ContentType::IntegerNumber:
      // The sign must stay in front: no digit may go before an existing minus, and a minus fits
      // only at position 0. Filtering "1-2" therefore gives "12".
      if (IsDigit(c)) return !(pos == 0 && !cur.empty() && cur[0] == '-');
      return c == '-' && pos == 0 && cur.find(u'-') == std::u16string_view::npos;
    case ContentType::DecimalNumber:
      if (IsDigit(c)) return !(pos == 0 && !cur.empty() && cur[0] == '-');
      if (c == '-') return pos == 0 && cur.find(u'-') == std::u16string_view::npos;
      // One point at most: "-1.5.2" filters to "-1.52".
      if (c == '.')
        return cur.find(u'.') == std::u16string_view::npos && !(pos == 0 && !cur.empty() && cur[0] == '-');
      return false;
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsLetter(c);
    case ContentType::Name:
      if (IsLetter(c) || c >= 0x80) return true;
      // A space or apostrophe must follow some other character, so neither can lead the name or
      // come twice in a row: "O''Neil" becomes "O'Neil".
      if (c == ' ' || c == '\'') return pos > 0 && cur[pos - 1] != ' ' && cur[pos - 1] != '\'';
      return false;
    case ContentType::EmailAddress:
      if (IsDigit(c) || IsLetter(c)) return true;
      if (c == '@') return cur.find(u'@') == std::u16string_view::npos;
      // Dots may not be adjacent and a second @ is dropped, so "a..b@c@d" becomes "a.b@cd". The
      // form of the address as a whole is not checked.
      return std::u16string_view(u"!#$%&'*+-/=?^_`{|}~.").find(c) != std::u16string_view::npos &&
             !(c == '.' && pos > 0 && cur[pos - 1] == '.');
  }
  return false;
}

// Rebuilds the text from nothing, dropping units that do not fit rather than refusing the whole
// input. The character limit counts UTF-16 units of the output, so dropped units use none of it,
// and 0 means no limit.
std::u16string InputField::Filter(std::u16string_view in) const {
  std::u16string out;
  for (size_t i = 0; i < in.size(); ++i) {
    char16_t c = in[i];
    if (characterLimit_ > 0 && static_cast<int>(out.size()) >= characterLimit_) break;
    if (IsHighSurrogate(c)) {
      // A pair joins whole or not at all.
      bool pair = i + 1 < in.size() && IsLowSurrogate(in[i + 1]);
      // With a limit of 5 and 4 units kept, a pair is dropped whole, though a single unit after it
      // can still take the last place.
      bool fits = characterLimit_ <= 0 || static_cast<int>(out.size()) + 2 <= characterLimit_;
      bool textual = contentType_ == ContentType::Standard || contentType_ == ContentType::Autocorrected ||
                     contentType_ == ContentType::Password || contentType_ == ContentType::Custom ||
                     contentType_ == ContentType::Name;
      if (pair && fits && textual) {
        out.push_back(c);
        out.push_back(in[i + 1]);
      }
      // Steps over the second half, which would otherwise be looked at again as a lone surrogate.
      if (pair) ++i;
      continue;
    }
    if (IsLowSurrogate(c)) continue;
    if (IsValidChar(out, out.size(), c)) out.push_back(c);
  }
  return out;
}

void InputField::Apply(std::u16string units, bool notify) {
  std::string next = Utf16ToUtf8(units);
  // Unchanged text raises no event, but the label is still refreshed, since the content type may
  // have changed how it is shown.
  if (next == text_) {
    UpdateLabel();
    return;
  }
  text_ = std::move(next);
  // The caret moved with the edit: it shows at its new place before it blinks again.
  RestartBlink();
  UpdateLabel();
  // Raised last, so a listener finds the new text and the updated label in place.
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string value) { Apply(Filter(Utf8ToUtf16(value)), true); }
void InputField::SetTextWithoutNotify(std::string value) { Apply(Filter(Utf8ToUtf16(value)), false); }

void InputField::SetContentType(ContentType t) {
  contentType_ = t;
  // These types take one line. Going back to another type later does not restore the earlier line
  // type.
  if (t == ContentType::IntegerNumber || t == ContentType::DecimalNumber || t == ContentType::Pin ||
      t == ContentType::Alphanumeric || t == ContentType::Name || t == ContentType::EmailAddress)
    lineType_ = LineType::SingleLine;
  Apply(Filter(Utf8ToUtf16(text_)), true);
}

void InputField::SetCharacterLimit(int n) {
  characterLimit_ = n < 0 ? 0 : n;
  // Text already in the field is cut at once: a limit of 3 turns "hello" into "hel" and raises
  // onValueChanged.
  Apply(Filter(Utf8ToUtf16(text_)), true);
}

void InputField::SetTextComponent(Text* t) {
  textComponent_ = Ref<Text>(t);
  UpdateLabel();
  if (focused_) EnsureCaret();
}

void InputField::SetCaretBlinkRate(float rate) {
  caretBlinkRate_ = rate < 0 ? 0 : rate;
  RestartBlink();
}

Color InputField::caretColor() const {
  if (customCaretColor_) return caretColor_;
  Text* t = textComponent_.get();
  return t ? t->color() : caretColor_;
}

bool InputField::caretVisible() const {
  if (!focused_ || !isActiveAndEnabled()) return false;
  // A rate of 0 means a steady caret, and returning here also avoids dividing by it.
  if (caretBlinkRate_ <= 0) return true;
  // Shown for the first half of each period from the last restart.
  const float period = 1 / caretBlinkRate_;
  const float since = std::max(0.f, Time::unscaledTime() - blinkStart_);
  // At a rate of 2 the period is 0.5 seconds, and the caret shows for the first 0.25 of it.
  return std::fmod(since, period) < period / 2;
}

void InputField::RestartBlink() { blinkStart_ = Time::unscaledTime(); }

void InputField::EnsureCaret() {
  Text* text = textComponent_.get();
  InputFieldCaret* caret = caret_.get();
  // A caret already under the current text object is kept. After the text component has changed,
  // the old caret is destroyed and a new one is made under the new text.
  if (caret && text && caret->gameObject()->parent() == text->gameObject()) return;
  if (caret) Destroy(caret->gameObject());
  caret_ = {};
  if (!text) return;
  SceneObject* o = SceneObject::Create(gameObject()->GetName() + " Input Caret", text->gameObject());
  o->SetLayer(text->gameObject()->layer());
  auto* rt = o->AddComponent<RectTransform>();
  // Over the text's rectangle with the same pivot: the text's layout coordinates are the caret's.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  if (RectTransform* textRect = text->rectTransform()) rt->SetPivot(textRect->pivot());
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  caret = o->AddComponent<InputFieldCaret>();
  // The caret reads its position, colour and visibility from the field each time its mesh is
  // built; without this link its mesh stays empty.
  caret->field_ = Ref<InputField>(this);
  caret_ = Ref<InputFieldCaret>(caret);
}

void InputFieldCaret::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  InputField* field = field_.get();
  Text* text = field ? field->textComponent() : nullptr;
  RectTransform* own = rectTransform();
  RectTransform* textRt = text ? text->rectTransform() : nullptr;
  // An empty mesh is how the caret hides, in the dark half of a blink as well as without focus.
  if (!own || !textRt || !field->caretVisible() || field->caretWidth() <= 0) return;
  const TextLayout& layout = text->shownLayout();
  if (layout.characters.empty()) return;
  // The insertion point is the end of the text: the pen after the last visible unit.
  const UICharInfo& at = layout.characters.back();
  const Rect box = textRt->rect();
  const float width = static_cast<float>(field->caretWidth());
  float x0 = at.cursorPos.x;
  // A wrapping text keeps its lines inside its rectangle; so does the caret, also after a line
  // that ends at the right edge or runs on in spaces. Overflowing text takes the caret along.
  if (text->horizontalOverflow() == HorizontalWrapMode::Wrap && box.width >= width)
    x0 = std::clamp(x0, box.xMin(), box.xMax() - width);
  const float top = at.cursorPos.y, bottom = top - layout.lineHeight;
  // The text's coordinates in this rectangle's (the same unless the text's pivot changed since).
  const Rect mine = own->rect();
  // If the text is 100 wide with its pivot in the middle, box starts at -50; a caret pivot at the
  // left edge makes mine start at 0, so x shifts by 50.
  const Vector2 shift{mine.xMin() - box.xMin(), mine.yMin() - box.yMin()};
  const Color32 c = Color32::FromColor(field->caretColor());
  UIVertex q[4] = {
      {{x0 + shift.x, bottom + shift.y, 0}, c, {0, 0}},
      {{x0 + shift.x, top + shift.y, 0}, c, {0, 1}},
      {{x0 + width + shift.x, top + shift.y, 0}, c, {1, 1}},
      {{x0 + width + shift.x, bottom + shift.y, 0}, c, {1, 0}},
  };
  vh.AddUIVertexQuad(q);
}

void InputField::SetPlaceholder(Graphic* g) {
  placeholder_ = Ref<Graphic>(g);
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent_.get()) {
    if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin) {
      // A pin shows its digits hidden like a password.
      std::u16string units = Utf8ToUtf16(text_);
      std::u16string shown;
      for (size_t i = 0; i < units.size(); ++i) {
        // A surrogate pair is one character to the user, so it gets one mask sign, not two.
        if (IsLowSurrogate(units[i]) && i > 0 && IsHighSurrogate(units[i - 1])) continue;
        // A mask character beyond 16 bits would not fit in one unit, so '*' is shown instead.
        shown.push_back(static_cast<char16_t>(asterisk_ <= 0xFFFF ? asterisk_ : '*'));
      }
      t->SetText(Utf16ToUtf8(shown));
    } else {
      t->SetText(text_);
    }
    // Typed text is never markup.
    t->SetSupportRichText(false);
  }
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  // A field that is inactive or not interactable ignores the request; one already focused just
  // restarts its blink.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  RestartBlink();
  EnsureCaret();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so that Return followed by deselection or disabling raises onEndEdit
  // once, and a listener calling back in returns at the check above.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::AppendText(std::string_view typed) {
  if (!focused_ || readOnly_) return;
  std::u16string cur = Utf8ToUtf16(text_);
  for (char16_t c : Utf8ToUtf16(typed)) {
    // Outside MultiLineNewline a line break submits: typing "ab\ncd" adds "ab", ends the edit and
    // drops "cd". The text is applied first, so onValueChanged precedes onEndEdit.
    if ((c == '\n' || c == '\r') && lineType_ != LineType::MultiLineNewline) {
      Apply(cur, true);
      DeactivateInputField();
      return;
    }
    cur.push_back(c);
  }
  // Old and new text are filtered together, because the limit and rules such as a single decimal
  // point depend on what is already there.
  Apply(Filter(cur), true);
}

bool InputField::SendTextToFocused(std::string_view typed) {
  EventSystem* es = EventSystem::current();
  SceneObject* selected = es ? es->currentSelectedGameObject() : nullptr;
  InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
  if (!field || !field->isFocused()) return false;
  field->AppendText(typed);
  // True means a focused field was there to receive the text, even if it is read-only or dropped
  // all of it.
  return true;
}

void InputField::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // SendTextToFocused finds its field through the selection, so without this a clicked field would
  // have focus but get no typing.
  if (auto* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData&) {
  if (!focused_) return;
  if (Input::GetKeyDown(KeyCode::Backspace) && !readOnly_) {
    std::u16string cur = Utf8ToUtf16(text_);
    if (!cur.empty()) {
      // Removes both halves of a surrogate pair, as half of one is not valid text. No new
      // filtering is needed: Filter checks each unit just against those before it, so a shortened
      // text still passes.
      bool pair = cur.size() >= 2 && IsLowSurrogate(cur.back()) && IsHighSurrogate(cur[cur.size() - 2]);
      cur.resize(cur.size() - (pair ? 2 : 1));
      Apply(cur, true);
    }
  }
  if (Input::GetKeyDown(KeyCode::Return) && lineType_ != LineType::MultiLineNewline) DeactivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
  Selectable::OnDeselect(e);
  DeactivateInputField();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // A disabled field must not keep the focus; an edit in progress ends here and raises onEndEdit
  // with the text so far.
  DeactivateInputField();
}

void InputField::OnDestroy() {
  Selectable::OnDestroy();
  // The caret is a child of the text object, not of the field, so it could outlive the field if it
  // were not destroyed here.
  if (InputFieldCaret* caret = caret_.get()) Destroy(caret->gameObject());
}

}  // namespace engine::ui
