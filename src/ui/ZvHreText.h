// A text with clickable links written as <a href=NAME>VALUE</a>: NAME is shown in the link
// colour, VALUE goes to the click listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

class ZvHreText : public engine::ui::Text, public engine::ui::IPointerClickHandler {
 public:
  struct HrefInfo {
    int startIndex = 0;  // first vertex of the link's first glyph (4 per UTF-16 unit)
    int endIndex = 0;    // last vertex of its last glyph
    std::string name;
    std::string url;
    std::vector<engine::Rect> boxes;  // local space, one per line the link covers
  };
  // Listeners get the clicked link's value.
  using HrefClickEvent = engine::ui::UIEvent<const std::string&>;

  engine::Color hreColor() const { return m_hreColor; }
  void SetHreColor(engine::Color c) { m_hreColor = c; }
  HrefClickEvent& onHrefClick() { return m_OnHrefClick; }
  const std::vector<HrefInfo>& hrefInfos() const { return m_HrefInfos; }

  void OnPointerClick(engine::ui::PointerEventData& e) override;
  // Each link shown by its name in the link colour.
  std::string shownText() override { return GetOutputText(); }
  // Sizes of the shown string, so a layout makes room for the names and not the addresses.
  float preferredWidth() override;
  float preferredHeight() override;

  engine::Color m_hreColor{0, 0, 1, 1};

 protected:
  void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

 private:
  // The string with each link replaced by its coloured name; fills the link list.
  std::string GetOutputText();

  static std::string s_TextBuilder;
  std::vector<HrefInfo> m_HrefInfos;
  HrefClickEvent m_OnHrefClick;
};
