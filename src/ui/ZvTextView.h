// A scroll view of one long text: the content grows to the text's height and scrolls
// vertically only when the text is taller than the viewport.
#pragma once

#include <string>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class ZvTextView : public engine::ui::ScrollRect {
 public:
  const std::string& text() const { return _text; }
  void SetText(std::string value);

  // The first text inside the content (remembered once found); null without a content.
  // Each read stores the text's anchored y.
  engine::ui::Text* contentText();

  std::string _text;
  float _offsetY = 0;

 protected:
  void Start() override;

 private:
  void Layout();

  engine::Ref<engine::ui::Text> _contentText;
  engine::Ref<engine::ui::RectTransform> _rectTransform;
};
