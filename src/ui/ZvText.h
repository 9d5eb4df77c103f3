// The panels' text: takes its string from a language key before its first frame and can size
// itself (and a companion rectangle) to its content.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class ZvText : public engine::ui::Text {
 public:
  bool isMultiLanguage = false;
  std::int32_t langKey = 0;
  bool isAutoLayout = false;
  bool isWidthVariable = false;
  float maxWidth = 0;  // <= 0: no cap
  float widthSpace = 0;
  float heightSpace = 0;
  engine::Ref<engine::ui::RectTransform> obj;  // sized with the text, may be null

  // Sets the string; with isAutoLayout the layout follows.
  void SetText(std::string value) override;
  void autoLayout();
  int id() const;

 protected:
  void Start() override;
};
