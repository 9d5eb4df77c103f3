/*
 * Fits the text's own rectangle, if its width is variable, and the companion to the preferred size
 * whenever the string is set with automatic layout on.
 */
#include "ui/ZvText.h"

#include <algorithm>

#include "config/LanguageManager.h"

void ZvText::SetText(std::string value) {
  Text::SetText(std::move(value));
  if (isAutoLayout) autoLayout();
}

void ZvText::Start() {
  Text::Start();
  // Taken once: a language change restarts the scenes, which build their texts again.
  if (isMultiLanguage && langKey > 0) SetText(ZvLib::LanguageManager::Instance()->getString(langKey));
}

void ZvText::autoLayout() {
  engine::ui::RectTransform* rt = rectTransform();
  float pw = preferredWidth();
  float w = 0;
  float h = preferredHeight() + heightSpace;
  if (isWidthVariable) {
    // A preferred width of 260 with a cap of 200 and a widthSpace of 10 gives 214.
    w = (maxWidth > 0 ? std::min(pw, maxWidth) : pw) + widthSpace + 4;
    h += 4;
    if (rt) rt->SetSizeDelta({w, h});
  } else {
    w = (rt ? rt->rect().width : 0) + widthSpace;
  }
  if (auto* o = obj.get()) o->SetSizeDelta({w, h});
}

int ZvText::id() const { return transform() ? transform()->GetInstanceID() : 0; }
